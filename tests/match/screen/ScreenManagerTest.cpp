/*
 * Checks the match screen through its manager: timers on the HUD and on seats, night dialogue
 * callbacks, speaker buttons, queued names, stage and HUD texts. The ScreenManager fixture builds
 * a five-seat screen with local id 1, then tests call the manager and read the widgets' state
 * after moving the simulated clock. Client timers report through the fixture's completions and
 * cancels counters, which lets a test tell an ended timer from a cancelled one. The remaining
 * tests cover the static helpers, the timer type rules and the countdown widget without a manager.
 */
#include <gtest/gtest.h>

#include <any>
#include <memory>
#include <string>
#include <vector>

#include "foundation/ServiceLocator.h"
#include "match/ports/Timer.h"
#include "match/ports/TimerTypePresenter.h"
#include "match/screen/MainGamePresenterManager.h"
#include "match/screen/PresenterUtility.h"
#include "tests/match/ports/PortTestClock.h"

using namespace BoardGame::Kovra::Screen;
namespace T = BoardGame::Kovra::Featurs::Timer;
using BoardGame::Kovra::Presenters::Ports::TimerTypePresenter;
using BoardGame::Logic::PlayerData;

namespace {

class ScreenManager : public PortTest::SimulatedClock {
protected:
    void SetUp() override
    {
        SimulatedClock::SetUp();
        manager = std::make_unique<MainGamePresenterManager>();
        // The presenters are built for five seats before the five players are put on them. A fatal
        // failure here makes the framework skip the test body, so no test runs on a half-built
        // screen.
        ASSERT_TRUE(manager->SetupPresenters(nullptr, 5));
        std::vector<PlayerData> players;
        for (int i = 0; i < 5; ++i) players.emplace_back("p" + std::to_string(i), i, "u", BoardGame::Logic::CosmeticProfileDataModel{}, 0);
        ASSERT_TRUE(manager->SetupPlayers(players, 1, nullptr));
        Advance(2);
    }
    void TearDown() override
    {
        // The manager is destroyed first, while the service locator and the simulated clock still
        // exist for whatever its destructors reach.
        manager.reset();
        Foundation::ServiceLocator::Clear();
        SimulatedClock::TearDown();
    }
    // Builds a client timer whose start lies `ago` seconds in the past, so a duration of 5 with
    // ago 9 is a timer that ended 4 seconds back. The timeout data starts as -1. The callbacks
    // capture the fixture, so a timer must not fire after it is gone.
    std::shared_ptr<T::TimerDto> Client(T::TimerType type, float duration, int playerId, double ago = 0)
    {
        return std::make_shared<T::TimerDto>(Ago(Platform::UtcClock::Now(), ago), std::any(-1), type, false,
                                             [this] { ++completions; }, nullptr, [this] { ++cancels; }, duration,
                                             playerId, false);
    }
    bool HudShown() { return manager->stage.hudPresenter.timerText.ActiveSelf(); }
    // Dereferences the seat without a check, so the id has to be one of the seated players, 0 to
    // 4.
    bool RingShown(int id) { return manager->playerInfoPresenterController.GetSeatById(id)->timer.ActiveSelf(); }

    std::unique_ptr<MainGamePresenterManager> manager;
    int completions = 0, cancels = 0;
};

TEST_F(ScreenManager, WidgetsAreFoundByTheirFieldPaths)
{
    // The search path starts below the root, while Path() on the found widget begins with the
    // root's own name.
    auto* button = manager->Root().Find<Platform::Ui::Button>("playerInfoPresenterController/mainParent/Seat_3/selectButton");
    ASSERT_NE(button, nullptr);
    EXPECT_EQ(button->Path(), "MainGamePresenterManager/playerInfoPresenterController/mainParent/Seat_3/selectButton");
}

TEST_F(ScreenManager, ClientTimersShowByTypeAndOneAlreadyOverShowsNothing)
{
    struct Case {
        T::TimerType type;
        int playerId;
        bool hud, ring;
    };
    // All cases aim at seat 2 while the local player is 1, so the HUD also shows Both timers that
    // belong to someone else. The value 4 matches none of the three types before it and shows
    // nowhere.
    const Case cases[] = {
        {T::TimerType::HUD, 2, true, false},
        {T::TimerType::OnPlayer, 2, false, true},
        {T::TimerType::Both, 2, true, true},
        {static_cast<T::TimerType>(4), 2, false, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(int(c.type));
        manager->StartClientTimer(Client(c.type, 10, c.playerId));
        Advance(0.2);
        EXPECT_EQ(HudShown(), c.hud);
        EXPECT_EQ(RingShown(c.playerId), c.ring);
        manager->CancelTimer<T::IClientTimer>();
        EXPECT_FALSE(HudShown()) << "cancelling stops the HUD countdown";
        // Eleven seconds outlast the 10 s duration, so nothing of this case is left running when
        // the next one starts.
        Advance(11);
    }
    // Zeroed so that the count below belongs to the overdue timer alone. That timer started 9 s
    // ago and lasts 5, and its completion is expected inside StartClientTimer, before any time
    // passes.
    completions = 0;
    manager->StartClientTimer(Client(T::TimerType::Both, 5, 2, 9));
    EXPECT_EQ(completions, 1);
    Advance(0.2);
    EXPECT_FALSE(HudShown());
    EXPECT_FALSE(RingShown(2));
}

TEST_F(ScreenManager, HudCountdownShowsTheTimersSecondsAndFill)
{
    manager->StartClientTimer(Client(T::TimerType::HUD, 10, 1));
    // 6.95 of 10 s are left: the text shows the whole part, 6, and the fill is about 0.695. The
    // extra 0.05 s is what carries the fraction below 0.7, where the colour changes; at exactly 3
    // s the check would sit on the boundary.
    Advance(3.05);
    auto& hud = manager->stage.hudPresenter;
    EXPECT_EQ(hud.timerText.GetText(), "6 ثانیه");
    EXPECT_NEAR(hud.timerFill.FillAmount(), 0.69f, 0.02f);
    EXPECT_EQ(hud.timerFill.color, PresenterUtility::yellow) << "below 0.7 of the time: the second colour";
}

TEST_F(ScreenManager, NightDialogueCallbacksByState)
{
    using NS = BoardGame::Logic::NightActionState;
    auto& table = manager->playerInfoPresenterController;
    std::vector<std::any> reported;
    std::vector<std::any> stored;
    // The first callback supplies the current selection, here 5, the fourth receives stored data
    // and the fifth receives reported data. The others stay null, so the entries exercised below
    // must not need them.
    table.BindSelectionCallbacks([] { return std::any(5); }, nullptr, nullptr,
                                 [&](const std::any& d) { stored.push_back(d); },
                                 [&](const std::any& d, bool) { reported.push_back(d); }, nullptr);
    int shots = 0, guesses = 0;
    table.SetGodfatherDialogueActions([&] { ++shots; }, [&] { ++guesses; });
    struct Case {
        NS state;
        size_t models;
    };
    // The number is how many callbacks a state offers. Heal has none, which stands for a state
    // without a dialogue.
    for (auto c : {Case{NS::YesNoChoice, 2}, Case{NS::AbilityUse, 2}, Case{NS::MayorDecision, 1},
                   Case{NS::GodfatherAction, 2}, Case{NS::ExecutePlayer, 1}, Case{NS::ChangeChancellorCandidate, 2},
                   Case{NS::Heal, 0}})
        EXPECT_EQ(table.GetNightDialogueCallbacks(c.state).size(), c.models) << int(c.state);

    auto ability = table.GetNightDialogueCallbacks(NS::AbilityUse);
    // The second ability button reports a plain true, while the first one carries the selected id
    // as its data. Both pass through std::any, so a changed payload type makes any_cast throw.
    ability[1].action();
    ASSERT_EQ(reported.size(), 1u);
    EXPECT_TRUE(std::any_cast<bool>(reported[0]));
    EXPECT_EQ(std::any_cast<int>(ability[0].data()), 5);
    table.GetNightDialogueCallbacks(NS::MayorDecision)[0].action();
    ASSERT_EQ(stored.size(), 1u);
    // Cancelling stores -2, a different value from the -1 that other tests here use for nothing
    // selected.
    EXPECT_EQ(std::any_cast<int>(stored[0]), -2) << "the mayor's cancel";
    auto godfather = table.GetNightDialogueCallbacks(NS::GodfatherAction);
    godfather[0].action();
    godfather[1].action();
    EXPECT_EQ(shots, 1);
    EXPECT_EQ(guesses, 1);
    // `data` itself is tested, not its result: the second candidate button has no data function to
    // call, so a caller has to check before invoking it.
    EXPECT_FALSE(table.GetNightDialogueCallbacks(NS::ChangeChancellorCandidate)[1].data);
}

TEST_F(ScreenManager, StopNowCancelsAClientTimerButEndsASeatPromptWithItsAnswer)
{
    auto dto = Client(T::TimerType::HUD, 10, 1);
    manager->StartClientTimer(dto);
    manager->StopTimerCallback(std::any(), true);
    Advance(0.5);
    EXPECT_TRUE(HudShown()) << "no data: the timer keeps running";
    manager->StopTimerCallback(std::any(3), true);
    // Runs past the 10 s duration to show that a cancelled timer does not complete later. Its data
    // was still replaced, from -1 to 3.
    Advance(12);
    EXPECT_EQ(cancels, 1);
    EXPECT_EQ(completions, 0);
    EXPECT_EQ(std::any_cast<int>(dto->TimeoutData()), 3);

    int answer = 0;
    // Unlike the client timer, a prompt started with StartTimer treats the stop as its end: the
    // callback gets the 7 passed to the stop instead of the default -1, within the same call and
    // with no frame in between.
    manager->StartTimer(0, 10, std::any(-1), T::TimerType::HUD, [&](const std::any& a) { answer = std::any_cast<int>(a); },
                        nullptr, 1, false);
    EXPECT_TRUE(HudShown());
    manager->StopTimerCallback(std::any(7), true);
    EXPECT_EQ(answer, 7);
    EXPECT_FALSE(HudShown());
}

TEST_F(ScreenManager, TimeoutDataMinusOneClearsTheSelectionWithoutCompleting)
{
    auto dto = Client(T::TimerType::HUD, 10, 1);
    manager->StartClientTimer(dto);
    manager->playerInfoPresenterController.SelectPlayer(3);
    // The flag decides about completion alone. With false the -1 is stored and the seat selection
    // dropped, but the timer goes on; with true below the completion runs before the call returns.
    manager->SetTimeoutDataAndComplete(std::any(-1), false);
    EXPECT_EQ(manager->playerInfoPresenterController.GetSelectedPlayerId(), -1);
    EXPECT_EQ(std::any_cast<int>(dto->TimeoutData()), -1);
    EXPECT_EQ(completions, 0);
    manager->SetTimeoutDataAndComplete(std::any(2), true);
    EXPECT_EQ(completions, 1);
}

TEST_F(ScreenManager, SpeakerRecipesSwitchAllSixGroups)
{
    auto& s = manager->speakerOptionsPresenter;
    struct Case {
        // Recipes are held as member pointers so that one loop can run them all on the same
        // manager.
        void (MainGamePresenterManager::*recipe)();
        bool inReserve, reserve, cancel, inSpeak, skip, waiting;
    };
    const Case cases[] = {
        {&MainGamePresenterManager::ShowReserveOptions, true, true, false, false, false, false},
        {&MainGamePresenterManager::ShowCancelReserveOptions, true, false, true, false, false, false},
        {&MainGamePresenterManager::ShowReserveOnWaitingOptions, true, false, false, false, false, true},
        {&MainGamePresenterManager::ShowInSpeakOptions, false, false, false, true, true, false},
        {&MainGamePresenterManager::TurnOffAllSpeakerOptions, false, false, false, false, false, false},
    };
    for (const Case& c : cases) {
        (manager.get()->*c.recipe)();
        // The cases follow one another on one presenter without a reset, so a recipe also has to
        // switch off what the previous one left on. ShowInSpeakOptions, for example, must hide the
        // waiting group shown just before it.
        EXPECT_EQ(s.inReserveItems.ActiveSelf(), c.inReserve);
        EXPECT_EQ(s.reserveButton.ActiveSelf(), c.reserve);
        EXPECT_EQ(s.cancelButton.ActiveSelf(), c.cancel);
        EXPECT_EQ(s.inSpeakItems.ActiveSelf(), c.inSpeak);
        EXPECT_EQ(s.skipButton.ActiveSelf(), c.skip);
        EXPECT_EQ(s.reserveInWaiting.ActiveSelf(), c.waiting);
    }
    // No voice priority provider for the local id: the reserve options, not a crash.
    manager->ShowReserveStateOptions();
    // The last recipe turned everything off, so an active reserve button can come only from this
    // call.
    EXPECT_TRUE(s.reserveButton.ActiveSelf());
}

TEST_F(ScreenManager, QueuedNamesAndChatControls)
{
    auto& names = manager->parentOfNames;
    manager->AddQueuedPlayerName("a");
    manager->AddQueuedPlayerName("b");
    manager->AddQueuedPlayerName("a");
    // Removing a name that is not queued changes nothing: three tags remain.
    manager->RemoveQueuedPlayerName("missing");
    EXPECT_EQ(names.ChildCount(), 3u);
    // With a, b, a queued, removal takes the first match only and keeps the order, leaving b, a. A
    // name may therefore be queued twice and needs one removal per entry.
    manager->RemoveQueuedPlayerName("a");
    ASSERT_EQ(names.ChildCount(), 2u);
    EXPECT_EQ(dynamic_cast<Platform::Ui::Text&>(names.Child(0)).GetText(), "b");
    EXPECT_EQ(dynamic_cast<Platform::Ui::Text&>(names.Child(1)).GetText(), "a");
    EXPECT_GT(names.Size().y, 0) << "the name list is sized to its tags";

    manager->ShowInGameChat();
    manager->ShowChatItems();
    // Both show calls are expected to leave the chat controls hidden.
    EXPECT_FALSE(manager->chatButton.ActiveSelf());
    EXPECT_FALSE(manager->inGameChatObj.ActiveSelf());
    EXPECT_FALSE(manager->speakerOptionsPresenter.chatItems.ActiveSelf());
}

// ---- stage, HUD, utilities and the countdown widget ----------------------------------------------

TEST_F(ScreenManager, StageAndHud)
{
    auto& stage = manager->stage;
    stage.SetNight(true);
    stage.SetNight(true);
    // The second SetNight(true) repeats the current state and must not start another fade.
    EXPECT_EQ(stage.FadeCount(), 1);

    auto& hud = stage.hudPresenter;
    int changed = -1;
    // `changed` returns how many characters differ from the text before: 4 when "abcd" replaces
    // nothing, then 1 when "abce" differs in its last letter. It starts at -1 so that an unwritten
    // result would show. The one-second advance between the calls leaves ample time for four
    // characters at 0.01 s each.
    hud.WriteMessage("abcd", 0.01f, changed);
    EXPECT_EQ(changed, 4);
    Advance(1);
    hud.WriteMessage("abce", 0.01f, changed);
    EXPECT_EQ(changed, 1);
    Advance(1);
    EXPECT_EQ(hud.gameStateText.GetText(), "abce");

    stage.UpdatePresenter(true, 3);
    EXPECT_EQ(hud.dayCounterPresenter.dayNumber.GetText(), "شب ۳");
    // A negative day number blanks the counter instead of printing it; the 3 above appears as a
    // Persian digit after the word for night.
    stage.UpdatePresenter(false, -1);
    EXPECT_EQ(hud.dayCounterPresenter.dayNumber.GetText(), "");
}

TEST(PresenterUtilities, AspectStickersSelectorsAndTexts)
{
    EXPECT_NEAR(PresenterUtility::SeatScaleForAspect(0.5f), 0.891f, 1e-3);
    auto narrow = PresenterUtility::CalcPresenterScale(0, -313, 0.5f);
    EXPECT_NEAR(narrow.first, 1.111f, 1e-3);
    EXPECT_NEAR(narrow.second, 1.111f, 1e-3);
    auto wide = PresenterUtility::CalcPresenterScale(0, -313, 0.75f);
    EXPECT_NEAR(wide.first, 1.25f, 1e-3);
    EXPECT_NEAR(wide.second, 1.25f, 1e-3);

    struct StickerCase {
        const char* react;
        bool sticker;
    };
    // An empty reaction and the two one-character ones are not stickers; the two-character "12"
    // is.
    for (auto c : {StickerCase{"1", false}, StickerCase{"0", false}, StickerCase{"", false}, StickerCase{"12", true}})
        EXPECT_EQ(PresenterUtility::IsSticker(c.react), c.sticker) << c.react;
    // Exactly 0.7 still gives the first colour. The HUD countdown test above sees the second one
    // just below that value.
    EXPECT_EQ(PresenterUtility::GetColor(0.7f), 1);
    EXPECT_EQ(PresenterUtility::GetColor(0.1f), 3);

    using S = BoardGame::Logic::SelectorType;
    // Different states can share a selector, such as 1 and 22 for ShotTarget or 3 and 23 for
    // Inquiry, so the mapping cannot be turned round. States 7, 25 and 26 give Default.
    const std::pair<int, S> selectors[] = {{0, S::Heal}, {2, S::Heal}, {1, S::ShotTarget}, {22, S::ShotTarget},
                                           {3, S::Inquiry}, {23, S::Inquiry}, {4, S::Silence}, {7, S::Default},
                                           {25, S::Default}, {26, S::Default}};
    for (auto [state, selector] : selectors)
        EXPECT_EQ(ConvertNightStateToSelector(static_cast<BoardGame::Logic::NightActionState>(state)), selector) << state;

    EXPECT_EQ(PresenterUtility::ConvertToPersianNumber("a10"), "a۱۰");
    // The name contains a zero-width non-joiner, written as an escape because it is invisible in
    // an editor and easily lost when the text is retyped.
    EXPECT_EQ(PresenterUtility::TranslateRoleToPersian(BoardGame::Logic::RoleList::Professional), "حرفه\u200cای");
    EXPECT_EQ(PresenterUtility::TranslateRoleToPersian(BoardGame::Logic::RoleList::None), "");
    // Each insertion lands n places on in the text that has grown by the earlier ones.
    EXPECT_EQ(StringExtensionMethod::InsertNewLines("abcdef", 3), "abc\\nd\\nef");
    // The inserted mark is a backslash and the letter n, two characters rather than a line break.
    // In "abcdef" the first goes in at 3 and the second at 6 of the longer text, which is just
    // after the d. A step of 0 returns the text unchanged.
    EXPECT_EQ(StringExtensionMethod::InsertNewLines("abc", 0), "abc");
}

TEST(TimerTypes, BothForAnotherPlayerShowsOnTheSeatOnly)
{
    struct Case {
        T::TimerType type;
        bool mine, hud, seat;
    };
    const Case cases[] = {{T::TimerType::Both, false, false, true}, {T::TimerType::Both, true, true, true},
                          {T::TimerType::OnPlayer, true, false, true}, {T::TimerType::HUD, false, true, false},
                          {T::TimerType::Default, true, true, false}};
    // Ownership matters for Both: it loses the HUD when the timer is not mine and keeps the seat.
    // OnPlayer stays off the HUD even when it is mine, and HUD stays on it even when it is not.
    for (const Case& c : cases) {
        TimerTypePresenter p(c.type, c.mine);
        EXPECT_EQ(p.showInHud, c.hud) << int(c.type);
        EXPECT_EQ(p.showOnSeat, c.seat) << int(c.type);
    }
}

class CountdownWidget : public PortTest::SimulatedClock {};

TEST_F(CountdownWidget, EachCountdownAndWaitCompletesOnce)
{
    BoardGame::Kovra::Presenters::Ports::Timer timer("timer");
    std::vector<bool> done;
    // The countdown starts with its whole time already spent. The completion still waits for a
    // frame, so a caller is not called back from inside StartCountdown.
    timer.StartCountdown(5, 5, true, [&](bool stopped) { done.push_back(stopped); });
    EXPECT_TRUE(done.empty());
    Platform::Loop::Main().Tick(kFrame);
    EXPECT_EQ(done, std::vector<bool>{false}) << "spent time over: done(false) next frame";
    timer.Stop(true);
    EXPECT_EQ(done, std::vector<bool>{false}) << "a finished countdown reports nothing more";

    done.clear();
    timer.StartCountdown(10, 0, true, [&](bool stopped) { done.push_back(stopped); });
    EXPECT_EQ(timer.text.GetText(), "10 ثانیه");
    Advance(3.05);
    // The widget shows 7 with 6.95 s left, while the HUD test above expects 6 after the same 3.05
    // s.
    EXPECT_EQ(timer.text.GetText(), "7 ثانیه") << "the frames drive the text";
    EXPECT_NEAR(timer.timePresenter.FillAmount(), 0.7, 0.02);
    // The argument comes back as the callback's flag: true for a stop, false for running out. The
    // 12 s after it pass the original end and must not add a second report.
    timer.Stop(true);
    Advance(12);
    EXPECT_EQ(done, std::vector<bool>{true});

    std::vector<bool> waits;
    // With no wait running this has to do nothing. The second call comes after the 2 s wait has
    // ended by itself and likewise adds nothing, so the list holds the single false.
    timer.FinishWaitNow();
    timer.StartWait(2, [&](bool early) { waits.push_back(early); });
    Advance(2.5);
    timer.FinishWaitNow();
    EXPECT_EQ(waits, std::vector<bool>{false});

    int host = 0;
    timer.StartHostTimer(3, [&] { ++host; });
    EXPECT_TRUE(timer.IsHostTimerRunning());
    Advance(3.5);
    EXPECT_EQ(host, 1);
    EXPECT_FALSE(timer.IsHostTimerRunning());
}

}  // namespace
