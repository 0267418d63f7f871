#pragma once
#include <functional>
#include <memory>

namespace EssentialServices::Network {

// A listener's registration with a longer-lived object: destroying (or resetting) it removes
// the listener, and outliving that object is harmless. Owners that capture `this` keep one
// as a member.
class ListenerHandle {
public:
    ListenerHandle() = default;
    ListenerHandle(std::weak_ptr<bool> ownerAlive, std::function<void()> remove)
        : ownerAlive_(std::move(ownerAlive)), remove_(std::move(remove))
    {
    }
    ~ListenerHandle() { Reset(); }
    ListenerHandle(ListenerHandle&& other) noexcept { *this = std::move(other); }
    ListenerHandle& operator=(ListenerHandle&& other) noexcept
    {
        if (this != &other) {
            Reset();
            ownerAlive_ = std::move(other.ownerAlive_);
            remove_ = std::move(other.remove_);
            other.remove_ = nullptr;
        }
        return *this;
    }
    ListenerHandle(const ListenerHandle&) = delete;
    ListenerHandle& operator=(const ListenerHandle&) = delete;
    void Reset()
    {
        if (remove_ && !ownerAlive_.expired()) remove_();
        remove_ = nullptr;
    }

private:
    std::weak_ptr<bool> ownerAlive_;
    std::function<void()> remove_;
};

}  // namespace EssentialServices::Network
