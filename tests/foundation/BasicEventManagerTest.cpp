/*
 * Drives a BasicEventManager with listeners that record the type name of each event and can run an
 * injected action, so one helper template serves for ordering, throwing, removal and destruction
 * in the middle of a delivery. Propagate calls OnEvent on the listeners, and the tests then read
 * heard, the order vector and the captured log. A manager takes one listener per run-time type, so
 * listeners that must be registered together need different Recorder numbers. The last test checks
 * full dotted event names and the downcast from GameEvent.
 */
#include "foundation/BasicEventManager.h"

#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <stdexcept>

#include "foundation/GameEvents.h"
#include "platform/core/Debug.h"

using namespace Foundation;
using Manager::Events::UserLogout;
using Manager::Events::WalletDataWasUpdated;

namespace {

// Each listener class below is a distinct run-time type.
template <int N>
class Recorder : public EventListener {
public:
    // Type names in order of arrival; it stays empty for a listener that was refused or removed
    // before its turn.
    std::vector<std::string> heard;
    // Optional. It runs after the name is recorded, so an action that throws still leaves its
    // event in heard.
    std::function<void(const GameEvent&)> action;
    void OnEvent(const GameEvent& e, const void*) override {
        heard.emplace_back(e.TypeName());
        if (action) action(e);
    }
};

}  // namespace

TEST(BasicEventManager, EveryListenerHearsInOrderAndAThrowDoesNotStopDelivery) {
    BasicEventManager events;
    std::vector<int> order;
    Recorder<1> first;
    Recorder<2> thrower;
    Recorder<3> last;
    first.action = [&](const GameEvent&) { order.push_back(1); };
    thrower.action = [&](const GameEvent&) {
        order.push_back(2);
        // Propagate has to catch this itself: if it escaped, the test would end before order is
        // compared. The what() text is expected at the end of the logged line.
        throw std::runtime_error("boom");
    };
    last.action = [&](const GameEvent& e) {
        order.push_back(3);
        EXPECT_TRUE(e.Is<UserLogout>());
    };
    ASSERT_TRUE(events.Register(&first));
    ASSERT_TRUE(events.Register(&thrower));
    ASSERT_TRUE(events.Register(&last));

    Platform::LogCapture log;
    int sender = 0;
    events.Propagate(UserLogout{}, &sender);
    EXPECT_EQ(order, (std::vector<int>{1, 2, 3}));
    EXPECT_TRUE(log.Contains(Platform::LogLevel::Error, "[BasicEventManager]: Propagate Exception: boom"));
    EXPECT_EQ(last.heard, (std::vector<std::string>{"Manager.Events.UserLogout"}));
}

TEST(BasicEventManager, SecondInstanceOfATypeIsIgnoredUntilTheFirstIsGone) {
    BasicEventManager events;
    Platform::LogCapture log;
    // Held by pointer so that the test can destroy it while the manager and the second instance
    // live on.
    auto firstInstance = std::make_unique<Recorder<1>>();
    Recorder<1> secondInstance;
    EXPECT_TRUE(events.Register(firstInstance.get()));
    // Both objects are Recorder<1>, so the second is refused for its type although its address
    // differs.
    EXPECT_FALSE(events.Register(&secondInstance));
    EXPECT_TRUE(log.Contains("already registered"));
    EXPECT_FALSE(events.Register(nullptr));
    EXPECT_TRUE(log.Contains(Platform::LogLevel::Error, "null listener"));

    events.Propagate(WalletDataWasUpdated{});
    EXPECT_EQ(firstInstance->heard.size(), 1u);
    EXPECT_TRUE(secondInstance.heard.empty());

    // A destroyed listener leaves its slot: the next instance can take it.
    firstInstance.reset();
    // UnRegister is not called for the first instance; its destruction alone takes the count from
    // 1 to 0.
    EXPECT_EQ(events.ListenerCount(), 0u);
    EXPECT_TRUE(events.Register(&secondInstance));
    events.Propagate(WalletDataWasUpdated{});
    EXPECT_EQ(secondInstance.heard.size(), 1u);

    events.UnRegister(&secondInstance);
    events.UnRegister(&secondInstance);  // absent: no effect
    EXPECT_EQ(events.ListenerCount(), 0u);
}

// The remover is registered first, so its action runs while the other listeners are still waiting
// for their turn in the same Propagate call.
TEST(BasicEventManager, ChangesDuringDeliveryAreSafe) {
    BasicEventManager events;
    Recorder<1> remover;
    auto victim = std::make_unique<Recorder<2>>();
    Recorder<3> unregistered;
    Recorder<4> late;
    Recorder<5> self;
    remover.action = [&](const GameEvent&) {
        // Propagate has to notice that this listener is gone before its turn comes, or it would
        // call through a dangling pointer.
        victim.reset();                  // destroyed mid-delivery
        events.UnRegister(&unregistered);  // removed mid-delivery
        events.Register(&late);          // added mid-delivery
    };
    // Removes itself while its own OnEvent is still running. The name is already in heard, so the
    // size is 1 after the first event and stays 1 after the second.
    self.action = [&](const GameEvent&) { events.UnRegister(&self); };
    events.Register(&remover);
    events.Register(victim.get());
    events.Register(&unregistered);
    events.Register(&self);

    events.Propagate(UserLogout{});
    EXPECT_TRUE(unregistered.heard.empty());
    EXPECT_TRUE(late.heard.empty()) << "a listener added during a delivery hears the next event";
    EXPECT_EQ(self.heard.size(), 1u);

    // With the action gone, the second event is a plain delivery to whoever is still registered.
    remover.action = nullptr;
    events.Propagate(UserLogout{});
    EXPECT_EQ(late.heard.size(), 1u);
    EXPECT_EQ(self.heard.size(), 1u);
}

TEST(BasicEventManager, ListenerOutlivingTheManagerIsSafe) {
    Recorder<1> listener;
    {
        BasicEventManager events;
        events.Register(&listener);
    }
    // The listener was never unregistered from the first manager, so this call succeeds only if
    // that manager's end leaves no tie on the listener.
    BasicEventManager other;
    EXPECT_TRUE(other.Register(&listener));
    // destroying `listener` after `other` and after the first manager must not touch freed memory
}

TEST(GameEvents, FullNames) {
    EXPECT_EQ(Manager::Events::MatchFinished{}.TypeName(), "Manager.Events.MatchFinished");
    EXPECT_EQ(Features::Global::MicroEvents::OnUseSticker{}.TypeName(), "Features.Global.MicroEvents.OnUseSticker");
    Features::Global::MicroEvents::ResourceChangedEvent r(Features::Global::MicroEvents::GAResourceFlowType::Sink,
                                                          Features::Global::MicroEvents::ResourceCurrencyType::Gem,
                                                          5.0f, "shop", "gem_1");
    // Going through the base reference makes As find the derived type at run time. The null check
    // must come first, because the line after it dereferences the result.
    const GameEvent& e = r;
    EXPECT_EQ(e.TypeName(), "Features.Global.MicroEvents.ResourceChangedEvent");
    ASSERT_NE(e.As<Features::Global::MicroEvents::ResourceChangedEvent>(), nullptr);
    EXPECT_EQ(e.As<Features::Global::MicroEvents::ResourceChangedEvent>()->ItemId, "gem_1");
}
