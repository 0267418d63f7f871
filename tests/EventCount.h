#pragma once
// Counts the events of one type raised through an event manager of its own, which it keeps in
// the service locator while it lives.
#include <memory>

#include "foundation/BasicEventManager.h"
#include "foundation/ServiceLocator.h"

namespace TestSupport {

template <typename Event>
class EventCount : public Foundation::EventListener {
public:
    EventCount()
    {
        Foundation::ServiceLocator::Register(events_);
        events_->Register(this);
    }
    ~EventCount() override
    {
        events_->UnRegister(this);
        Foundation::ServiceLocator::UnRegisterInstance(events_.get());
    }
    EventCount(const EventCount&) = delete;
    EventCount& operator=(const EventCount&) = delete;

    void OnEvent(const Foundation::GameEvent& gameEvent, const void* sender) override
    {
        if (!gameEvent.Is<Event>()) return;
        ++count;
        lastSender = sender;
    }

    int count = 0;
    const void* lastSender = nullptr;

private:
    std::shared_ptr<Foundation::BasicEventManager> events_ = std::make_shared<Foundation::BasicEventManager>();
};

}  // namespace TestSupport
