/*
 * Carries pause and focus changes from any thread to listeners on the main loop. Raise only queues
 * a change under the mutex; the input-phase system takes the queue, updates paused or focused and
 * calls the listeners of that kind. Only the queue is locked, so the getters and the listener
 * calls belong on the main loop's thread.
 */
#include "platform/core/ApplicationFocus.h"

#include <map>
#include <mutex>
#include <utility>
#include <vector>

#include "platform/core/Loop.h"

namespace Platform {
namespace {

enum class Kind { Pause, Focus };

struct FocusState {
    std::mutex mutex;
    std::vector<std::pair<Kind, bool>> raised;  // guarded by mutex
    bool paused = false, focused = true;
    std::map<int, std::pair<Kind, std::function<void(bool)>>> listeners;
    int nextHandle = 1;

    FocusState() {
        Loop::Main().AddSystem(
            Loop::Phase::Input,
            [this] {
                std::vector<std::pair<Kind, bool>> changes;
                {
                    std::lock_guard lock(mutex);
                    // Swapping the queue out frees the mutex before listeners run, so a listener
                    // may raise a change without deadlock; that change is delivered next frame.
                    changes.swap(raised);
                }
                // Changes are not merged: pause true then false within one frame gives the
                // listeners both calls, and IsPaused ends up false.
                for (const auto& change : changes) {
                    const Kind kind = change.first;
                    const bool on = change.second;
                    (kind == Kind::Pause ? paused : focused) = on;
                    auto copy = listeners;  // a listener may remove itself
                    for (auto& item : copy) {
                        auto& entry = item.second;
                        if (entry.first == kind) Loop::Guard(kind == Kind::Pause ? "pause listener" : "focus listener", [&] { entry.second(on); });
                    }
                }
            },
            [this] {
                std::lock_guard lock(mutex);
                raised.clear();
                paused = false;
                focused = true;
                // nextHandle runs on, so a handle from before the reset cannot remove a listener
                // added after it.
                listeners.clear();
            });
    }
};

FocusState& State() {
    static FocusState state;
    return state;
}
// Builds the state during static initialisation, so the loop system does not wait for the first
// Raise, which may come from another thread.
[[maybe_unused]] const bool registered = (State(), true);

void Raise(Kind kind, bool on) {
    auto& s = State();
    std::lock_guard lock(s.mutex);
    s.raised.emplace_back(kind, on);
}

int Add(Kind kind, std::function<void(bool)> listener) {
    auto& s = State();
    const int h = s.nextHandle++;
    s.listeners.emplace(h, std::make_pair(kind, std::move(listener)));
    return h;
}

}  // namespace

void ApplicationFocus::RaisePause(bool paused) { Raise(Kind::Pause, paused); }
void ApplicationFocus::RaiseFocus(bool hasFocus) { Raise(Kind::Focus, hasFocus); }
bool ApplicationFocus::IsPaused() { return State().paused; }
bool ApplicationFocus::HasFocus() { return State().focused; }
int ApplicationFocus::AddPauseListener(std::function<void(bool)> listener) { return Add(Kind::Pause, std::move(listener)); }
int ApplicationFocus::AddFocusListener(std::function<void(bool)> listener) { return Add(Kind::Focus, std::move(listener)); }
void ApplicationFocus::RemoveListener(int handle) { State().listeners.erase(handle); }

}  // namespace Platform
