/*
 * Drives the popup manager on a main loop that moves only when a test ticks it. Pages open on a
 * canvas and sit in a stack with one page per type; closing takes a page off the stack at once but
 * destroys it later, so tests can look at the state in between. The loop, the service locator and
 * the UI root are shared by the whole process, and the fixture resets them so that no test
 * inherits pages or timers from another. The last test covers delayed calls and frame listeners
 * that belong to no page.
 */
#include "foundation/GeneralPurposePopupAndStateManager.h"

#include <gtest/gtest.h>

#include "foundation/GameEvents.h"
#include "foundation/GlobalActionRunner.h"
#include "platform/core/Input.h"
#include "platform/core/Loop.h"

using namespace Foundation;

namespace {

class Popup_Message : public Page {
public:
    using Page::Page;
    int resets = 0;
    int preCloses = 0;
    void Reset() override { ++resets; }
    void PreClose() override { ++preCloses; }
};

// Stays open in CloseAllClosablePopup because canForceClose is false, and ignores the back key.
// CloseAllPopups still closes it.
class Popup_Blocking : public Page {
public:
    explicit Popup_Blocking(std::string name) : Page(std::move(name)) {
        canForceClose = false;
        DisableBackButton();
    }
};

// Needs arguments: only a template can make it.
class Popup_Custom : public Page {
public:
    Popup_Custom(std::string name, int v) : Page(std::move(name)), value(v) {}
    int value;
};

class Listener : public EventListener {
public:
    std::vector<std::string> heard;
    void OnEvent(const GameEvent& e, const void*) override { heard.emplace_back(e.TypeName()); }
};

class PopupStackTest : public ::testing::Test {
protected:
    void SetUp() override {
        Platform::Loop::Main().Reset();
        ServiceLocator::Clear();
    }
    void TearDown() override {
        ServiceLocator::Clear();
        Platform::Loop::Main().Reset();
        Platform::Ui::UiRoot::Clear();
    }
    // One tick of 1/30 s, about 33 ms, for work due at the end of a frame; Advance serves for
    // longer waits.
    void Frame() { Platform::Loop::Main().Tick(1.0 / 30); }
};

}  // namespace

TEST_F(PopupStackTest, OpenGetCloseWithDelays) {
    GeneralPurposePopupAndStateManager popups;
    auto* msg = popups.OpenPopup<Popup_Message>();
    ASSERT_NE(msg, nullptr);
    EXPECT_EQ(msg->Path(), "Canvas/Popup_Message");
    EXPECT_EQ(Platform::Ui::UiRoot::Find("Canvas/Popup_Message"), msg);
    EXPECT_EQ(msg->resets, 1);
    EXPECT_EQ(popups.OpenPopup<Popup_Message>(), msg) << "an open page is reused";
    // Reset also runs when an open page is reused, so a second open calls it again without a new
    // page being built.
    EXPECT_EQ(msg->resets, 2);
    EXPECT_EQ(popups.GetPopup<Popup_Message>(), msg);
    EXPECT_EQ(popups.GetPopup<Popup_Blocking>(), nullptr);

    msg->preCloseDelay = 0.5f;
    EXPECT_TRUE(popups.ClosePopup(msg));  // negative delay: the page's own 0.5 s
    EXPECT_FALSE(popups.ClosePopup(msg)) << "already off the stack";
    EXPECT_EQ(msg->preCloses, 1);
    EXPECT_EQ(popups.GetPopup<Popup_Message>(), nullptr);
    // 0.3 s falls short of the page's 0.5 s; the next 0.4 s makes 0.7 s, which is past it.
    Platform::Loop::Main().Advance(0.3);
    EXPECT_NE(Platform::Ui::UiRoot::Find("Canvas/Popup_Message"), nullptr) << "kept while it animates out";
    Platform::Loop::Main().Advance(0.4);
    // msg points to a destroyed page from here on, so the test goes on with the pointer from a new
    // open.
    EXPECT_EQ(Platform::Ui::UiRoot::Find("Canvas/Popup_Message"), nullptr);

    // A page closing itself from its own handler is destroyed at the end of the frame.
    auto* again = popups.OpenPopup<Popup_Message>();
    again->Close();
    EXPECT_EQ(again->Name(), "Popup_Message");  // still alive here
    Frame();
    EXPECT_EQ(Platform::Ui::UiRoot::Find("Canvas/Popup_Message"), nullptr);
}

TEST_F(PopupStackTest, ClosableOnlyBackKeyTemplatesAndParents) {
    GeneralPurposePopupAndStateManager popups;
    popups.RegisterTemplate<Popup_Custom>([] { return std::make_unique<Popup_Custom>("Custom", 9); });
    auto* blocking = popups.OpenPopup<Popup_Blocking>();
    auto* msg = popups.OpenPopup<Popup_Message>();
    // Opening by type_index gives a base pointer, hence the cast. A value of 9 shows that the
    // registered template built the page.
    auto* custom = static_cast<Popup_Custom*>(popups.OpenPopup(std::type_index(typeid(Popup_Custom))));
    ASSERT_NE(custom, nullptr);
    EXPECT_EQ(custom->value, 9);
    EXPECT_EQ(popups.Top(), custom);

    auto& panel = popups.Canvas()->Add("Panel");
    // The page is already open below custom, so the stack changes from blocking, msg, custom to
    // blocking, custom, msg.
    auto* inner = popups.OpenPopupInParent<Popup_Message>(panel);
    EXPECT_EQ(inner, msg) << "one page per type, brought to the top";
    EXPECT_EQ(popups.Top(), msg);

    Platform::Input::RaiseBackKey();
    Frame();
    EXPECT_EQ(popups.Top(), custom) << "the back key closed the top page";

    popups.CloseAllClosablePopup();
    ASSERT_EQ(popups.OpenPages().size(), 1u);
    EXPECT_EQ(popups.Top(), blocking);
    Platform::Input::RaiseBackKey();
    Frame();
    EXPECT_EQ(popups.Top(), blocking) << "its back button is disabled";
    // Closes the blocking page as well, and the explicit 0 lets the next frame destroy it.
    popups.CloseAllPopups(0);
    EXPECT_TRUE(popups.OpenPages().empty());
    Frame();
    EXPECT_EQ(popups.Canvas()->Find("Popup_Blocking"), nullptr);

    EXPECT_EQ(popups.OpenPopup(std::type_index(typeid(int))), nullptr) << "unknown type without a template";
}

TEST_F(PopupStackTest, OpeningWithAnEventPropagatesFirstAndPageTimersDieWithThePage) {
    auto events = std::make_shared<BasicEventManager>();
    // The popup manager is not handed an event manager, so it can reach this one only through the
    // locator.
    ServiceLocator::Register(events);
    Listener listener;
    events->Register(&listener);
    GeneralPurposePopupAndStateManager popups;
    auto* msg = popups.OpenPopup<Popup_Message>(Manager::Events::MatchMakingStateLoaded{});
    ASSERT_NE(msg, nullptr);
    EXPECT_EQ(listener.heard, (std::vector<std::string>{"Manager.Events.MatchMakingStateLoaded"}));

    int fired = 0;
    msg->Wait(1.0, [&] { ++fired; });
    msg->WaitFrame([&] { fired += 10; }, 2);
    Frame();
    Frame();
    Frame();
    // Three frames make 0.1 s, so the two-frame wait has added its 10 while the one-second wait is
    // still pending.
    EXPECT_EQ(fired, 10);
    msg->Wait(1.0, [&] { ++fired; });
    popups.ClosePopup(msg, 0);
    // Two one-second waits are pending when the page closes, and 2 s passes both deadlines; if
    // they outlived the page, fired would be 12.
    Platform::Loop::Main().Advance(2.0);
    EXPECT_EQ(fired, 10) << "a destroyed page's waits never run";
}

TEST_F(PopupStackTest, DelayedCalls) {
    std::vector<std::string> order;
    PrimitiveGameManager::DelayCall(0.5, [&] { order.push_back("primitive"); });
    GlobalActionRunner runner;
    runner.RunAfterDelay(0.2, [&] { order.push_back("runner"); });
    // Due before the other runner action, so its exception must neither escape Advance nor stop
    // the one at 0.2 s.
    runner.RunAfterDelay(0.1, [&] { throw std::runtime_error("bad action"); });
    // At 0.3 s only the 0.2 s action has been recorded; the next 0.3 s brings the total to 0.6 s,
    // past the 0.5 s call that was queued first.
    Platform::Loop::Main().Advance(0.3);
    EXPECT_EQ(order, (std::vector<std::string>{"runner"}));
    Platform::Loop::Main().Advance(0.3);
    EXPECT_EQ(order, (std::vector<std::string>{"runner", "primitive"}));

    PrimitiveGameManager::DelayCall(0.5, [&] { order.push_back("cancelled"); });
    PrimitiveGameManager::CancelAllDelayCalls();
    Platform::Loop::Main().Advance(1.0);
    EXPECT_EQ(order.size(), 2u);

    auto& global = GlobalMonoBehaviour::Instance();
    EXPECT_EQ(&GlobalMonoBehaviour::Instance(), &global);
    // The locator and Instance must give the same object, or a listener added through one could
    // not be removed through the other.
    EXPECT_EQ(ServiceLocator::Find<GlobalMonoBehaviour>().get(), &global);
    int frames = 0;
    // Keep the handle: removal goes by it, since two std::function objects cannot be compared. The
    // third frame comes after removal, so the count stays 2.
    const int h = global.AddUpdateListener([&] { ++frames; });
    Frame();
    Frame();
    global.RemoveUpdateListener(h);
    Frame();
    EXPECT_EQ(frames, 2);
}
