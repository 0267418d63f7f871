#pragma once
// The event manager: listeners register once, every propagated event reaches every listener
// (each tests the event's type itself), synchronously, in registration order, on the calling
// thread. Only one listener of a run-time type is registered at a time: the first instance is
// the one that reacts, later ones are ignored (and logged). A listener leaves every manager
// when it is destroyed, so a destroyed listener is never called and does not keep its slot.
#include <cstdint>
#include <string_view>
#include <typeindex>
#include <vector>

#include "foundation/ServiceLocator.h"

namespace Foundation {

// Base of every event object. Each event class names itself with a stable full type name,
// namespace included ("Features.Global.MicroEvents.MatchStart"), which the analytics keys on.
class GameEvent {
public:
    virtual ~GameEvent() = default;
    virtual std::string_view TypeName() const = 0;

    template <typename E>
    bool Is() const { return dynamic_cast<const E*>(this) != nullptr; }
    template <typename E>
    const E* As() const { return dynamic_cast<const E*>(this); }
};

// Helper base: `struct MatchStart : Event<MatchStart> { static constexpr std::string_view
// FullName = "Features.Global.MicroEvents.MatchStart"; };`
template <typename Derived>
class Event : public GameEvent {
public:
    std::string_view TypeName() const override { return Derived::FullName; }
};

class EventManager;

// A listener; its registrations end with it.
class EventListener {
public:
    EventListener() = default;
    EventListener(const EventListener&) : EventListener() {}  // a copy starts unregistered
    EventListener& operator=(const EventListener&) { return *this; }
    virtual ~EventListener();

    virtual void OnEvent(const GameEvent& gameEvent, const void* sender) = 0;

private:
    friend class BasicEventManager;
    std::vector<class BasicEventManager*> managers_;
};

// The interface the game finds in the service locator.
class EventManager {
public:
    virtual ~EventManager() = default;
    // False when refused (null) or ignored (a listener of that run-time type is registered).
    virtual bool Register(EventListener* listener) = 0;
    // No effect when the listener is not registered.
    virtual void UnRegister(EventListener* listener) = 0;
    virtual void Propagate(const GameEvent& gameEvent, const void* sender = nullptr) = 0;
    // Through the event manager of the service locator; false when none is registered.
    static bool PropagateIfRegistered(const GameEvent& gameEvent, const void* sender = nullptr);
};

class BasicEventManager : public IService, public EventManager {
public:
    BasicEventManager() = default;
    BasicEventManager(const BasicEventManager&) = delete;
    BasicEventManager& operator=(const BasicEventManager&) = delete;
    ~BasicEventManager() override;

    bool Register(EventListener* listener) override;
    void UnRegister(EventListener* listener) override;
    // A listener that throws is logged ("[BasicEventManager]: Propagate Exception: ...") and
    // delivery goes on. A listener unregistered or destroyed during the delivery is skipped;
    // one registered during it first hears the next event.
    void Propagate(const GameEvent& gameEvent, const void* sender = nullptr) override;

    bool IsRegistered(const EventListener* listener) const;
    size_t ListenerCount() const { return listeners_.size(); }

private:
    friend class EventListener;
    struct Slot {
        EventListener* listener;
        uint64_t serial;
    };
    void Forget(EventListener* listener);
    bool Alive(uint64_t serial) const;

    std::vector<Slot> listeners_;
    uint64_t nextSerial_ = 1;
};

}  // namespace Foundation
