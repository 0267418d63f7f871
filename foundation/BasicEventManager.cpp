/*
 * Delivers each event to the registered listeners and keeps two mirrored lists in step: the
 * manager's slots and each listener's list of managers. Register adds to both and Forget removes
 * from both, so whichever side is destroyed first can detach itself from the other. Propagate
 * walks a snapshot of the slots and uses their serials to tell which are still registered.
 */
#include "foundation/BasicEventManager.h"

#include <algorithm>
#include <exception>
#include <typeinfo>

#include "platform/core/Debug.h"

namespace Foundation {

EventListener::~EventListener() {
    // Copy: Forget edits managers_.
    const auto managers = managers_;
    for (BasicEventManager* m : managers) m->Forget(this);
}

BasicEventManager::~BasicEventManager() {
    // Without this, a listener that outlives the manager would call Forget through a dangling
    // pointer in its own destructor.
    for (const Slot& s : listeners_) {
        auto& back = s.listener->managers_;
        back.erase(std::remove(back.begin(), back.end(), this), back.end());
    }
}

bool BasicEventManager::Register(EventListener* listener) {
    if (listener == nullptr) {
        Platform::Debug::LogError("[BasicEventManager]: Cannot register a null listener.");
        return false;
    }
    const std::type_index type(typeid(*listener));
    // Compares the exact run-time type, so a listener and one of a class derived from it can both
    // register. Registering the same instance again also returns false, but without the log line.
    for (const Slot& s : listeners_) {
        if (std::type_index(typeid(*s.listener)) == type) {
            if (s.listener != listener)
                Platform::Debug::Log("[BasicEventManager]: A listener of type " + Foundation::TypeName(typeid(*listener)) +
                                     " is already registered; this one is ignored.");
            return false;
        }
    }
    listeners_.push_back({listener, nextSerial_++});
    listener->managers_.push_back(this);
    return true;
}

void BasicEventManager::UnRegister(EventListener* listener) {
    if (listener == nullptr) return;
    Forget(listener);
}

void BasicEventManager::Forget(EventListener* listener) {
    listeners_.erase(std::remove_if(listeners_.begin(), listeners_.end(),
                                    [&](const Slot& s) { return s.listener == listener; }),
                     listeners_.end());
    auto& back = listener->managers_;
    back.erase(std::remove(back.begin(), back.end(), this), back.end());
}

// Serials are compared because a new listener may get the address of a destroyed one. A listener
// removed and registered again during a delivery has a new serial, so its old snapshot entry is
// skipped.
bool BasicEventManager::Alive(uint64_t serial) const {
    return std::any_of(listeners_.begin(), listeners_.end(), [&](const Slot& s) { return s.serial == serial; });
}

bool BasicEventManager::IsRegistered(const EventListener* listener) const {
    return std::any_of(listeners_.begin(), listeners_.end(), [&](const Slot& s) { return s.listener == listener; });
}

bool EventManager::PropagateIfRegistered(const GameEvent& gameEvent, const void* sender) {
    auto manager = ServiceLocator::TryFind<EventManager>();
    if (manager) manager->Propagate(gameEvent, sender);
    return manager != nullptr;
}

void BasicEventManager::Propagate(const GameEvent& gameEvent, const void* sender) {
    // OnEvent may register or unregister listeners, which would invalidate iterators into
    // listeners_ itself.
    const std::vector<Slot> snapshot = listeners_;
    for (const Slot& s : snapshot) {
        // Unregistered (or destroyed) by an earlier listener of this delivery.
        if (!Alive(s.serial)) continue;
        try {
            s.listener->OnEvent(gameEvent, sender);
        } catch (const std::exception& e) {
            Platform::Debug::LogError(std::string("[BasicEventManager]: Propagate Exception: ") + e.what());
        } catch (...) {
            Platform::Debug::LogError("[BasicEventManager]: Propagate Exception: unknown exception");
        }
    }
}

}  // namespace Foundation
