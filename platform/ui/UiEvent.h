#pragma once
// A list of listeners called in the order they were added. Invoke works on a copy of the
// list, so a listener may add or remove listeners, or destroy the widget that owns the event
// (a button that closes its own popup), without harming the call in progress. A listener
// that throws is logged and the next one still runs.
#include <exception>
#include <functional>
#include <string>
#include <utility>
#include <vector>

#include "platform/core/Debug.h"

namespace Platform::Ui {

template <class... Args>
class UiEvent {
public:
    using Listener = std::function<void(Args...)>;

    // Returns a handle for RemoveListener.
    int AddListener(Listener fn) {
        int handle = ++lastHandle_;
        listeners_.push_back({handle, std::move(fn)});
        return handle;
    }
    void RemoveListener(int handle) {
        std::erase_if(listeners_, [handle](const Entry& e) { return e.handle == handle; });
    }
    void RemoveAllListeners() { listeners_.clear(); }
    size_t ListenerCount() const { return listeners_.size(); }

    // Must not touch `this` after the copy: a listener may have destroyed the owner.
    void Invoke(Args... args) const {
        std::vector<Entry> copy = listeners_;
        for (const Entry& e : copy) {
            try {
                e.fn(args...);
            } catch (const std::exception& ex) {
                Debug::LogError(std::string("UI listener threw: ") + ex.what());
            } catch (...) {
                Debug::LogError("UI listener threw an unknown exception");
            }
        }
    }

private:
    struct Entry {
        int handle;
        Listener fn;
    };
    std::vector<Entry> listeners_;
    int lastHandle_ = 0;
};

}  // namespace Platform::Ui
