// The main page, headless, on the simulated clock: its set-up steps, icons, live-ops buttons,
// referral, play and rejoin roads and the exit prompt, over recording join flows and the
// features' stand-ins.
#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <memory>
#include <string>
#include <vector>

#include "foundation/BasicEventManager.h"
#include "foundation/DataFields.h"
#include "foundation/DataManager.h"
#include "foundation/FlagsHolder.h"
#include "foundation/GeneralPurposePopupAndStateManager.h"
#include "foundation/GlobalActionRunner.h"
#include "meta/matchmaking/State_Main.h"
#include "meta/startup/AnalyticsEvents.h"
#include "meta/startup/GameStartupEvents.h"
#include "platform/core/Input.h"
#include "platform/core/Loop.h"
#include "platform/core/UtcClock.h"
#include "platform/io/PreferenceStore.h"
#include "platform/vendor/AndroidBridge.h"
#include "ui/LoadingOverlay.h"
#include "ui/MetaNavigationEvents.h"
#include "ui/Popup_Message.h"

namespace {

using namespace Features::LayerThree::MainPage;
namespace Fields = Foundation::DataFields;
namespace Micro = Features::Global::MicroEvents;

// The random match's join flow, answering as set and recording each call.
class RandomFlow : public IRandomMatchJoinFlow {
public:
    // With these defaults a request to play goes through both checks: the rejoin check answers no,
    // then the join check answers yes. Tests change a field before the call they want answered
    // differently.
    bool rejoinable = false, joinable = true, rejoinSucceeds = true;
    std::vector<std::string> calls;
    // The name is recorded before the callback runs, and the callback runs before this method
    // returns. Calls made from inside the callback therefore land later in the list, and a test
    // can compare the whole chain straight after one click, without advancing the loop.
    void CheckIfCanUserCanRejoinAMatch(std::function<void()> yes, std::function<void()> no) override {
        calls.push_back("CheckRejoin");
        rejoinable ? yes() : no();
    }
    void PrepareTheGameplayToRejoin() override { calls.push_back("PrepareRejoin"); }
    // The attempt is recorded before its outcome, so counting "Rejoin" gives attempts, failed ones
    // included.
    void RejoinPreviousMatch(std::function<void()> done, std::function<void()> fail) override {
        calls.push_back("Rejoin");
        rejoinSucceeds ? done() : fail();
    }
    void ChangeToGameplayScene() override { calls.push_back("ToGameplay"); }
    void CheckIfCanUserCanJoinAMatch(std::function<void()> yes, std::function<void()> no) override {
        calls.push_back("CheckJoin");
        joinable ? yes() : no();
    }
    // Entries are compared as whole strings: "Rejoin" does not count "CheckRejoin" or
    // "PrepareRejoin", which the timing checks on the rejoin road depend on.
    int Count(const std::string& c) const { return int(std::count(calls.begin(), calls.end(), c)); }
};

// The friendly flow: the rejoin check answers allowed, refused or not at all (a time-out).
class FriendlyFlow : public IFriendlyMatchJoinFlow {
public:
    // Refused is the default, so a page built with a cached friendly match id loses that id unless
    // the test picks another answer.
    enum class Check { Allowed, Refused, TimedOut } check = Check::Refused;
    std::vector<std::string> calls;
    // The bool handed to the second callback tells a real refusal (true) from a check that got no
    // answer (false). The page relies on it to decide whether to drop the cached match id.
    void CheckIfCanUserRejoinAFriendlyMatch(std::function<void()> yes, std::function<void(bool)> no) override {
        calls.push_back("CheckRejoin");
        if (check == Check::Allowed) yes();
        else no(check == Check::Refused);
    }
    void PrepareTheGameplayToRejoin() override { calls.push_back("PrepareRejoin"); }
    // The failure callback is left unnamed because this rejoin succeeds on every call; only the
    // random flow can play a failed rejoin.
    void RejoinPreviousFriendlyMatch(std::function<void()> done, std::function<void()>) override {
        calls.push_back("Rejoin");
        done();
    }
    void ChangeSceneToGameScene() override { calls.push_back("ToGameplay"); }
    // Only records the call and raises nothing, so the friendly road ends here in these tests.
    void CheckIfCanUserCanJoinFriendlyLobby() override { calls.push_back("CheckLobby"); }
    int Count(const std::string& c) const { return int(std::count(calls.begin(), calls.end(), c)); }
};

// Listens on the same event manager as the page and keeps type names in order of arrival, so tests
// can check both which events were raised and their sequence.
class Recorder : public Foundation::EventListener {
public:
    void OnEvent(const Foundation::GameEvent& e, const void*) override {
        names.emplace_back(e.TypeName());
        // The cast yields null for other event types, so the index holds the target of the latest
        // page change and stays at -1 until one is heard.
        if (auto* change = e.As<ChangePageEvent>()) pageIndex = change->targetIndex;
    }
    std::vector<std::string> names;
    int pageIndex = -1;
};

// Gives each test its own data folder, clock time, services and popup manager, then leaves page
// creation to Build so that fields and flags can be set first. Much of what it touches is
// process-wide, which is why SetUp and TearDown both reset it.
class StateMainTest : public ::testing::Test {
protected:
    void SetUp() override {
        Platform::Loop::Main().Reset();
        // The process id and the test name together keep parallel runs and neighbouring tests out
        // of each other's saved data.
        dir = std::filesystem::temp_directory_path() /
              ("pv-state-main-" + std::to_string(::getpid()) + "-" + ::testing::UnitTest::GetInstance()->current_test_info()->name());
        // A process id can be reused, so a folder left by an interrupted run is emptied before
        // use.
        std::filesystem::remove_all(dir);
        std::filesystem::create_directories(dir);
        // The folder is switched before the stores are reset and the data manager is created, so
        // that saved fields start out from this test's empty folder.
        Platform::SetDataFolder(dir);
        Platform::ResetDefaultStores();
        Foundation::ServiceLocator::Clear();
        Foundation::FlagsHolder::Reset();
        Foundation::FlagsHolder::MustCheckFlurryFromServer = false;  // no analytics request here
        // The play button's guard applies once per process. Without this reset the first test to
        // build a page would use it up and the result would depend on test order.
        State_Main::ResetProcessStateForTests();
        // One hour after the joining date, 3600 of the starter pack's 86400 seconds have passed,
        // so by default its window is open.
        Platform::UtcClock::UseSimulated(std::chrono::system_clock::from_time_t(Joined + 3600));
        events = std::make_shared<Foundation::BasicEventManager>();
        Foundation::ServiceLocator::Register(events);
        data = std::make_shared<Foundation::DataManager>();
        Foundation::ServiceLocator::Register(data);
        Foundation::ServiceLocator::Register(std::make_shared<Foundation::GlobalActionRunner>());
        overlay = std::make_shared<LoadingOverlay>();
        Foundation::ServiceLocator::Register(overlay);
        popups = std::make_unique<Foundation::GeneralPurposePopupAndStateManager>();
        // This is a plain pointer to an object the fixture owns, so TearDown has to null it once
        // the popup manager is gone.
        Foundation::PrimitiveGameManager::PopupAndStateManagerInstance = popups.get();
        auto& bridge = Platform::Vendor::AndroidBridge::Shared();
        bridge.Reset();
        // Granted by default, because a missing microphone permission stops the play road before
        // either join check is made.
        bridge.SetPermissionGranted(Platform::Vendor::RecordAudioPermission, true);
        // The recorder is registered before any page exists, so it also hears events raised during
        // a page's set-up. The manager gets the address of a fixture member, which must be
        // unregistered before the fixture is destroyed.
        events->Register(&rec);
        // The same instant as the Joined constant; change both together, or the window arithmetic
        // in the starter pack test no longer holds.
        Set<Fields::JoinedDate>(std::string("2026-01-01T00:00:00+00:00"));
        // One day, written as days followed by hours, minutes and seconds.
        Set<Fields::StarterPackDuration>(std::string("1 00:00:00"));
    }
    void TearDown() override {
        // The page goes first, while the events, popups and services it was built over still
        // exist.
        page.reset();
        events->UnRegister(&rec);
        popups.reset();
        Foundation::PrimitiveGameManager::PopupAndStateManagerInstance = nullptr;
        Foundation::ServiceLocator::Clear();
        Platform::Loop::Main().Reset();
        Platform::UtcClock::UseSystem();
        Foundation::FlagsHolder::Reset();
        Platform::Vendor::AndroidBridge::Shared().Reset();
        Platform::ResetDefaultStores();
        // Removed last, after the page, the services and the stores that may use the folder have
        // been dropped.
        std::filesystem::remove_all(dir);
    }
    // The value type is deduced from the argument. A bare literal would arrive as a const char
    // pointer, which is why callers wrap text in std::string.
    template <class F, class V>
    void Set(V v) {
        data->SetValueForFieldOfType<F>(v);
    }
    // Returns a copy, so a value read earlier does not follow later changes to the field.
    template <class F>
    auto Get() {
        return data->GetFieldOfType<F>().value;
    }
    // Builds a fresh page over the same flows and features, as when the player returns to the main
    // page. References from an earlier Build are dead after this call, while the recorded calls
    // and open popups carry over and must be cleared by the test where they matter.
    State_Main& Build() {
        // Assigning the new page directly would construct it while the old one was still alive,
        // and both could then react to the same events.
        page.reset();
        page = std::make_unique<State_Main>(random, friendly, features);
        page->Start();
        // Gives set-up a moment of loop time. It counts towards every later delay: a wait of 2.9
        // seconds after Build ends at 2.95.
        Advance(0.05);
        return *page;
    }
    void Advance(double seconds) { Platform::Loop::Main().Advance(seconds, 0.05); }
    // Null both when no popup is open and when the top one is of another type, so tests check the
    // result before using it.
    Popup_Message* TopMessage() const { return dynamic_cast<Popup_Message*>(popups->Top()); }
    // Lists direct children in sibling order and skips inactive ones, so a hidden icon and one
    // that was not built look the same here.
    std::vector<std::string> Children(Platform::Ui::Widget& w) const {
        std::vector<std::string> names;
        for (size_t i = 0; i < w.ChildCount(); ++i)
            if (w.Child(i).ActiveSelf()) names.push_back(w.Child(i).Name());
        return names;
    }

    static constexpr int64_t Joined = 1767225600;  // 2026-01-01T00:00:00Z
    std::filesystem::path dir;
    std::shared_ptr<Foundation::BasicEventManager> events;
    std::shared_ptr<Foundation::DataManager> data;
    std::shared_ptr<LoadingOverlay> overlay;
    std::unique_ptr<Foundation::GeneralPurposePopupAndStateManager> popups;
    // Shared by all pages of one test, so call counts add up across rebuilds.
    std::shared_ptr<RandomFlow> random = std::make_shared<RandomFlow>();
    std::shared_ptr<FriendlyFlow> friendly = std::make_shared<FriendlyFlow>();
    std::shared_ptr<StandInMainPageFeatures> features = std::make_shared<StandInMainPageFeatures>();
    std::unique_ptr<State_Main> page;
    Recorder rec;
};

TEST_F(StateMainTest, RadicalButtonByTheTwoFlagsWithItsCost) {
    // The two flags are independent: the first decides whether the button is visible, the second
    // whether it is interactable or covered by the lock.
    struct Case {
        bool shown, behave;
        int cost;
        bool active, interactable, lockLast;
        const char* costText;
    };
    const Case cases[] = {
        {false, true, 40, false, true, false, "x40"},
        {false, false, 40, false, false, true, "x40"},
        {true, true, 0, true, true, false, "x0"},
        {true, false, 40, true, false, true, "x40"},
    };
    for (const auto& c : cases) {
        // Flags and cost are set before Build because the page applies them during set-up.
        Foundation::FlagsHolder::IsRadialButtonActive = c.shown;
        Foundation::FlagsHolder::IsRadialBehaveActive = c.behave;
        Set<Fields::RadicalMatchEntryCost>(c.cost);
        auto& p = Build();
        auto* button = p.radicalScenarioButton;
        EXPECT_EQ(button->ActiveSelf(), c.active) << c.shown << c.behave;
        // Being interactable is not enough. In the first row the button is interactable but
        // hidden, so the click is refused.
        EXPECT_EQ(button->CanReceiveClick(), c.active && c.interactable);
        EXPECT_EQ(p.startRadicalMatchButtonCost->GetText(), c.costText);
        auto* lock = button->Find("LockOverlay");
        ASSERT_NE(lock, nullptr);
        EXPECT_EQ(lock->ActiveSelf(), c.lockLast);
        // The last sibling index means that no other child comes after the lock. The position only
        // matters while the lock is showing.
        if (c.lockLast) EXPECT_EQ(lock->SiblingIndex(), button->ChildCount() - 1);
    }
}

TEST_F(StateMainTest, PlayIsGuardedForThreeSecondsOnlyOnTheFirstPageOfAProcess) {
    auto& first = Build();
    EXPECT_FALSE(first.playButton->interactable);
    // With the 0.05 from Build this reaches 2.95 seconds, just inside the guard; the next 0.2
    // takes it to 3.15, just past it.
    Advance(2.9);
    EXPECT_FALSE(first.playButton->interactable);
    Advance(0.2);
    EXPECT_TRUE(first.playButton->interactable);
    // This destroys the first page, so its reference must not be used from here on.
    auto& second = Build();
    EXPECT_TRUE(second.playButton->interactable);
    // A page gone before its guard ends is not touched by it.
    State_Main::ResetProcessStateForTests();
    Build();
    // The page is destroyed with its guard still pending, and the clock then runs past three
    // seconds. There is no expectation to check: the test passes if the late callback does no
    // harm.
    page.reset();
    Advance(3.5);
}

TEST_F(StateMainTest, StarterPackOpensByItselfOnlyBelowThreeShowingsAndItsIconFollowsTheWindow) {
    features->starterPackAvailable = true;
    Set<Fields::StarterPackActive>(true);
    // The values sit on both sides of the limit: 0, 1 and 2 open the popup, 3 and 5 do not.
    for (int count : {0, 1, 2, 3, 5}) {
        Set<Fields::StarterPackAutomaticAppearanceCount>(count);
        // Popups belong to the fixture, not the page, so one left from the previous round would be
        // mistaken for an automatic opening.
        popups->CloseAllPopups(0);
        Advance(0.1);
        auto& p = Build();
        const bool automatic = count < 3;
        EXPECT_EQ(popups->GetPopup<Popup_StarterPack>() != nullptr, automatic) << count;
        EXPECT_EQ(Get<Fields::StarterPackAutomaticAppearanceCount>(), count + (automatic ? 1 : 0));
        ASSERT_NE(p.starterPackIcon, nullptr);  // an hour after joining: the window is open
        popups->CloseAllPopups(0);
        Advance(0.1);
        p.starterPackIcon->Click();
        EXPECT_NE(popups->GetPopup<Popup_StarterPack>(), nullptr);
        EXPECT_FALSE(popups->GetPopup<Popup_StarterPack>()->isBackgroundClickable);
        // Opening from the icon also counts as a showing, but the limit does not block it.
        // Starting at 2, the automatic opening makes 3 and the click 4; starting at 3, only the
        // click counts and also makes 4.
        EXPECT_EQ(Get<Fields::StarterPackAutomaticAppearanceCount>(), count + (automatic ? 2 : 1));
    }
    // A one-day window: one second before its end open; at exactly one day closed.
    Platform::UtcClock::UseSimulated(std::chrono::system_clock::from_time_t(Joined + 86399));
    // The end of the window is exclusive: 86399 seconds after joining is still inside, 86400 is
    // not.
    EXPECT_NE(Build().starterPackIcon, nullptr);
    Platform::UtcClock::UseSimulated(std::chrono::system_clock::from_time_t(Joined + 86400));
    auto& closed = Build();
    EXPECT_EQ(closed.starterPackIcon, nullptr);
    // Find also returns inactive children, as the hidden lock in the radical button test shows, so
    // null means the icon was not created rather than hidden.
    EXPECT_EQ(closed.rightSideIconsParent->Find("StarterPackIcon"), nullptr);
}

TEST_F(StateMainTest, SpecialOfferIconNeedsTheActiveFlagButTheFirstTimeOfferOpensAnyway) {
    features->specialOfferAvailable = true;
    features->specialOffer.iconTitle = "تخفیف";
    Set<Fields::OccasionalOfferActive>(false);
    // A one-time flag that set-up consumes. It opens the popup even though the offer is not active
    // and no icon is made.
    Foundation::FlagsHolder::IsFirstTimeGettingOccasionalOffer = true;
    auto& p = Build();
    EXPECT_EQ(p.specialOfferIcon, nullptr);
    EXPECT_NE(popups->GetPopup<Popup_SpecialOffer>(), nullptr);
    EXPECT_FALSE(Foundation::FlagsHolder::IsFirstTimeGettingOccasionalOffer);

    Set<Fields::OccasionalOfferActive>(true);
    auto& q = Build();
    ASSERT_NE(q.specialOfferIcon, nullptr);
    EXPECT_EQ(q.specialOfferIcon->iconTitle->GetText(), "تخفیف");
    // The lucky wheel needs no flag and comes first; the starter pack is missing because this test
    // does not make it available.
    EXPECT_EQ(Children(*q.rightSideIconsParent), (std::vector<std::string>{"LuckyWheelIcon", "SpecialOfferIcon"}));
}

TEST_F(StateMainTest, PurchaseEventsHideOnlyTheirOwnIconAndNothingBeforeItExists) {
    auto& bare = Build();
    // Neither offer icon exists on this page, so the handlers have to cope with null icon
    // pointers.
    events->Propagate(OccasionalSpecialOfferPurchaseSucceeded());
    events->Propagate(StarterPackPurchaseSucceeded());
    EXPECT_EQ(Children(*bare.rightSideIconsParent), std::vector<std::string>{"LuckyWheelIcon"});

    features->specialOfferAvailable = features->starterPackAvailable = true;
    Set<Fields::OccasionalOfferActive>(true);
    Set<Fields::StarterPackActive>(true);
    auto& p = Build();
    ASSERT_TRUE(p.specialOfferIcon && p.starterPackIcon);
    events->Propagate(OccasionalSpecialOfferPurchaseSucceeded());
    // The icon is deactivated, not destroyed, so the page's pointer to it remains valid after the
    // purchase.
    EXPECT_FALSE(p.specialOfferIcon->ActiveSelf());
    EXPECT_TRUE(p.starterPackIcon->ActiveSelf());
    events->Propagate(StarterPackPurchaseSucceeded());
    EXPECT_FALSE(p.starterPackIcon->ActiveSelf());
    EXPECT_TRUE(p.luckyWheelIcon->ActiveSelf());
}

TEST_F(StateMainTest, LiveOpsButtonsKeepTheReplyOrderAndNoneForAnEmptyListOrAFailure) {
    // An empty list stands for a reply without events and a null pointer for a failed request;
    // both must leave the left side empty.
    for (auto list : {std::make_shared<std::vector<LiveOpsEvent>>(), std::shared_ptr<std::vector<LiveOpsEvent>>()}) {
        features->liveOps = list;
        EXPECT_TRUE(Children(*Build().leftSideIconsParent).empty());
    }
    // The ids are deliberately unsorted: ordering by id would give e3, e7, e9 and fail the checks
    // below.
    features->liveOps = std::make_shared<std::vector<LiveOpsEvent>>(std::vector<LiveOpsEvent>{{"e7", "a"}, {"e3", "b"}, {"e9", "c"}});
    features->calls.clear();
    auto& p = Build();
    EXPECT_EQ(Children(*p.leftSideIconsParent), (std::vector<std::string>{"LiveOpsButton0", "LiveOpsButton1", "LiveOpsButton2"}));
    std::vector<std::string> setups;
    // The features record other calls in the same list, so only entries starting with the set-up
    // name are kept. The number after each id must match the number in the button's name.
    for (const auto& c : features->calls)
        if (c.rfind("SetupLiveOpsButton", 0) == 0) setups.push_back(c);
    EXPECT_EQ(setups, (std::vector<std::string>{"SetupLiveOpsButton:e7 0", "SetupLiveOpsButton:e3 1", "SetupLiveOpsButton:e9 2"}));
    // A live-ops button starts the play road.
    random->calls.clear();
    // The tutorial has not been marked as seen here, yet the join checks run at once: this button
    // does not pass through the step guide.
    p.leftSideIconsParent->Find<Platform::Ui::Button>("LiveOpsButton1")->Click();
    EXPECT_EQ(random->calls, (std::vector<std::string>{"CheckRejoin", "CheckJoin"}));
}

TEST_F(StateMainTest, ReferralRewardIsShownAndClearedTransportFailureKeepsRefusalClears) {
    Set<Fields::ReferralActive>(true);
    struct Case {
        StandInMainPageFeatures::ReferralAnswer answer;
        bool kept;
    };
    using A = StandInMainPageFeatures::ReferralAnswer;
    // A transport failure says nothing about the id, so it is kept for a later page. A refusal or
    // a reward settles it, and it is cleared so that it is not sent again.
    for (const Case& c : {Case{A::TransportFailure, true}, Case{A::Refusal, false}, Case{A::Reward, false}}) {
        // Set again in each round, because a settled answer clears the field.
        Set<Fields::OpenedUsingReferralDeepLink>(std::string("TRV-ABC123"));
        features->referralAnswer = c.answer;
        features->calls.clear();
        popups->CloseAllPopups(0);
        Advance(0.1);
        auto& p = Build();
        ASSERT_NE(p.referralIcon, nullptr);
        EXPECT_EQ(features->Count("InvitedPlayerUsingReferralDeepLink:TRV-ABC123"), 1);
        EXPECT_EQ(Get<Fields::OpenedUsingReferralDeepLink>().empty(), !c.kept) << int(c.answer);
        if (c.answer != A::Reward) continue;
        auto* message = TopMessage();
        ASSERT_NE(message, nullptr);
        EXPECT_EQ(message->TitleText().GetText(), "جایزه دعوت");
        EXPECT_EQ(message->ContentText().GetText(),
                  "دعوت شما ثبت شد و جایزه به شما تعلق گرفت. با انجام اولین بازی دوست شما نیز جایزه را دریافت خواهد کرد.");
        message->ConfirmButton().Click();
        EXPECT_EQ(features->Count("OpenRewardResult:coin 100"), 1);
    }
    // An id no link would carry is never sent, and dropped.
    Set<Fields::OpenedUsingReferralDeepLink>(std::string("x\"; DROP"));
    features->calls.clear();
    Build();
    EXPECT_EQ(features->Count("InvitedPlayerUsingReferralDeepLink:x\"; DROP"), 0);
    EXPECT_TRUE(Get<Fields::OpenedUsingReferralDeepLink>().empty());
}

TEST_F(StateMainTest, PlayRoadRaisesFourEventsInOrderOnlyWhenAllowed) {
    // Marked as seen so that the step guide cannot hold up the search.
    Set<Fields::HasSeenProceduralTutorial>(true);
    auto& p = Build();
    rec.names.clear();
    random->calls.clear();
    events->Propagate(Micro::OnMatchStartButtonPressed());
    // The recorder also hears the button press that the test itself raises, so the first name is
    // skipped and only the page's reactions are compared.
    std::vector<std::string> after(rec.names.begin() + 1, rec.names.end());
    EXPECT_EQ(after, (std::vector<std::string>{"Features.Global.MicroEvents.SimpleMatchMakingAttempt",
                                               "Features.Global.MicroEvents.ChangePageEvent", "Manager.Events.MatchMakingStateLoaded",
                                               "Features.Global.MicroEvents.MatchmakingStarted"}));
    EXPECT_EQ(rec.pageIndex, 5);
    EXPECT_EQ(random->calls, (std::vector<std::string>{"CheckRejoin", "CheckJoin"}));

    random->joinable = false;
    rec.names.clear();
    // A request that finds nothing to rejoin goes on to the join check. When that refuses too, the
    // page stays quiet: no event and no popup.
    p.RequestToRejoinMatch();
    EXPECT_TRUE(rec.names.empty());
    EXPECT_EQ(popups->Top(), nullptr);
}

TEST_F(StateMainTest, MicrophoneDeniedShowsThePermissionPopupAndAsksNothingOfTheServer) {
    // Overrides the permission granted in SetUp.
    Platform::Vendor::AndroidBridge::Shared().SetPermissionGranted(Platform::Vendor::RecordAudioPermission, false);
    auto& p = Build();
    // Building a page already runs the automatic rejoin check, so the list is emptied to leave
    // only what the play request causes.
    random->calls.clear();
    p.RequestToFindAMatch();
    EXPECT_TRUE(random->calls.empty());
    auto* message = TopMessage();
    ASSERT_NE(message, nullptr);
    EXPECT_EQ(message->TitleText().GetText(), "عدم دسترسی میکروفون");
    EXPECT_TRUE(message->ConfirmButton().ActiveSelf());
    EXPECT_FALSE(message->CancelButton().ActiveSelf());
    // Confirming asks for the permission, which the bridge then reports as granted. The search
    // itself does not resume.
    message->ConfirmButton().Click();
    EXPECT_TRUE(Platform::Vendor::AndroidBridge::Shared().HasUserAuthorizedPermission(Platform::Vendor::RecordAudioPermission));
    EXPECT_TRUE(random->calls.empty());  // no join until play is pressed again
}

TEST_F(StateMainTest, FirstMatchRunsTheStepGuideWhoseCloseStartsThePlayRoad) {
    auto& p = Build();
    random->calls.clear();
    p.TryFindMatch();
    // The field is set as soon as the guide opens, not when it closes.
    EXPECT_TRUE(Get<Fields::HasSeenProceduralTutorial>());
    EXPECT_TRUE(random->calls.empty());
    auto* guide = popups->GetPopup<Popup_StepGuide>();
    ASSERT_NE(guide, nullptr);
    // Closing the guide is what carries the search on; until then neither check has been made.
    guide->CloseButton().Click();
    EXPECT_EQ(random->calls, (std::vector<std::string>{"CheckRejoin", "CheckJoin"}));
}

TEST_F(StateMainTest, AutomaticRejoinRoads) {
    // Random rejoinable: overlay, rejoin after 5 s, one scene change 1 s later; no friendly check.
    random->rejoinable = true;
    // A friendly id is cached on purpose: the missing friendly check then shows that a random
    // match takes precedence, not that there was nothing to ask about.
    Set<Fields::LastFriendlyMatchID>(std::string("f1"));
    Build();
    EXPECT_TRUE(friendly->calls.empty());
    EXPECT_TRUE(overlay->IsShown());
    EXPECT_EQ(overlay->MessageText().GetText(), State_Main::ConnectingText);
    // Preparation happens at once, while the rejoin itself waits for the delay.
    EXPECT_EQ(random->calls, (std::vector<std::string>{"CheckRejoin", "PrepareRejoin"}));
    // With the 0.05 from Build this is 4.85 seconds, before the rejoin; the next 0.4 takes it to
    // 5.25, after it.
    Advance(4.8);
    EXPECT_EQ(random->Count("Rejoin"), 0);
    Advance(0.4);
    EXPECT_EQ(random->Count("Rejoin"), 1);
    EXPECT_EQ(random->Count("ToGameplay"), 0);
    // Brings the total to 6.35 seconds, past the scene change due at about 6.
    Advance(1.1);
    EXPECT_EQ(random->Count("ToGameplay"), 1);
    // Extra time to show that the scene change is not repeated.
    Advance(5);
    EXPECT_EQ(random->Count("ToGameplay"), 1);

    // A failed random rejoin leaves the page usable.
    random->rejoinSucceeds = false;
    random->calls.clear();
    auto& usable = Build();
    // Longer than the five-second and one-second delays together, so a scene change would have
    // happened by now had the failure not stopped it.
    Advance(7);
    EXPECT_EQ(random->Count("ToGameplay"), 0);
    random->rejoinable = false;
    // With nothing left to rejoin, a new request must reach the join check, which shows that the
    // failed attempt does not leave the page blocked.
    usable.RequestToRejoinMatch();
    EXPECT_EQ(random->Count("CheckJoin"), 1);

    // No cached friendly id: no friendly request.
    Set<Fields::LastFriendlyMatchID>(std::string());
    // The random flow now answers that there is nothing to rejoin, so only the empty id keeps the
    // friendly check from being made.
    friendly->calls.clear();
    Build();
    EXPECT_TRUE(friendly->calls.empty());

    // Friendly rejoinable: overlay, rejoin, one scene change.
    Set<Fields::LastFriendlyMatchID>(std::string("f1"));
    friendly->check = FriendlyFlow::Check::Allowed;
    Build();
    EXPECT_TRUE(overlay->IsShown());
    // 6.25 seconds after Build covers both delays, so the complete road can be compared in one
    // list.
    Advance(6.2);
    EXPECT_EQ(friendly->calls, (std::vector<std::string>{"CheckRejoin", "PrepareRejoin", "Rejoin", "ToGameplay"}));

    // A check that timed out keeps the id; the server's refusal clears it.
    friendly->check = FriendlyFlow::Check::TimedOut;
    // Without an answer the match may still be running, so the id has to survive for the next page
    // to ask again.
    Build();
    EXPECT_EQ(Get<Fields::LastFriendlyMatchID>(), "f1");
    // The id is still "f1" from the round before, so this refusal is what empties it.
    friendly->check = FriendlyFlow::Check::Refused;
    Build();
    EXPECT_EQ(Get<Fields::LastFriendlyMatchID>(), "");
}

TEST_F(StateMainTest, MustFindMatchAutomaticallySearchesOnceAndIsCleared) {
    // Otherwise the step guide could come up in place of the automatic search.
    Set<Fields::HasSeenProceduralTutorial>(true);
    Foundation::FlagsHolder::MustFindMatchAutomatically = true;
    Build();
    EXPECT_EQ(random->Count("CheckJoin"), 1);
    EXPECT_FALSE(Foundation::FlagsHolder::MustFindMatchAutomatically);
    Build();
    // Both pages share one flow, so a count still at 1 means that the second page did not search.
    EXPECT_EQ(random->Count("CheckJoin"), 1);
}

TEST_F(StateMainTest, FriendlyButtonClearsTheSixFieldsAndAsksTheJoinFlow) {
    auto& p = Build();
    // Filled after Build, because set-up would run the friendly rejoin check on a cached match id
    // and the default refusal would already clear it. Each value is different and not empty, so a
    // field that was missed shows up below.
    Set<Fields::LastFriendlyLobbyID>(std::string("1"));
    Set<Fields::LastFriendlyRoomName>(std::string("2"));
    Set<Fields::LastFriendlyMatchID>(std::string("3"));
    Set<Fields::LastMatchID>(std::string("4"));
    Set<Fields::LastFriendlyLobbyOwner>(std::string("5"));
    Set<Fields::LastFriendlyLobbyOwnerName>(std::string("6"));
    p.OnCreateFriendlyMatchButtonPressed();
    EXPECT_EQ(Get<Fields::DesiredMatchTypeName>(), "Friendly");
    for (const std::string& v : {Get<Fields::LastFriendlyLobbyID>(), Get<Fields::LastFriendlyRoomName>(), Get<Fields::LastFriendlyMatchID>(),
                                 Get<Fields::LastMatchID>(), Get<Fields::LastFriendlyLobbyOwner>(), Get<Fields::LastFriendlyLobbyOwnerName>()})
        EXPECT_EQ(v, "");
    EXPECT_EQ(friendly->Count("CheckLobby"), 1);
}

TEST_F(StateMainTest, ExitPromptLeaveQuitsCancelOnlyCloses) {
    auto& bridge = Platform::Vendor::AndroidBridge::Shared();
    int quits = 0;
    // The bridge is shared across tests while the counter is local, so the callback is removed
    // again at the end of the test.
    bridge.onQuit = [&quits] { ++quits; };
    auto& p = Build();
    p.PromptExitApplication();
    auto* message = TopMessage();
    ASSERT_NE(message, nullptr);
    EXPECT_EQ(message->TitleText().GetText(), "خروج از بازی");
    // The roles are swapped: the confirm button carries the text for staying and the cancel button
    // the one for leaving. Handlers must follow the text, not the button's name.
    EXPECT_EQ(message->ConfirmText().GetText(), "انصراف");
    EXPECT_EQ(message->CancelText().GetText(), "خروج");
    message->ConfirmButton().Click();
    // Time for the popup to finish closing before the stack is checked.
    Advance(0.2);
    EXPECT_EQ(popups->Top(), nullptr);
    EXPECT_EQ(quits, 0);
    p.PromptExitApplication();
    TopMessage()->CancelButton().Click();
    EXPECT_EQ(quits, 1);
    bridge.onQuit = nullptr;
}

TEST_F(StateMainTest, SixtyHiddenPressesStillLeaveTheMatchStartWorking) {
    Set<Fields::HasSeenProceduralTutorial>(true);
    auto& p = Build();
    // The presses must only raise the counter; the match start below shows that the page still
    // responds to its events afterwards.
    for (int i = 0; i < 60; ++i) p.Find<Platform::Ui::Button>("HiddenLogoutButton")->Click();
    EXPECT_EQ(p.ebCounter, 60);
    random->calls.clear();
    events->Propagate(Micro::OnMatchStartButtonPressed());
    EXPECT_EQ(random->Count("CheckJoin"), 1);
}

TEST_F(StateMainTest, SetUpEndsWithTheMainMenuLoadedEventAndTheFlag) {
    Build();
    // Searched for anywhere in the list rather than at its end, since set-up raises other events
    // too.
    EXPECT_NE(std::find(rec.names.begin(), rec.names.end(), "Features.Core.Startup.MainMenuLoaded_GameStartupEvent"), rec.names.end());
    EXPECT_TRUE(Foundation::FlagsHolder::IsMainMenuLoaded);
    EXPECT_TRUE(State_Main::IsInited());
}

}  // namespace
