/*
 * Drives the ports that turn game steps into prompts, popups, moderator lines and sounds, and
 * checks the answer each step gives and when. ScreenPorts builds the audio catalogue, moderator,
 * popup stack, manager and popup rows in that order, then the ports on top of them. A test starts
 * a step with a callback, clicks seats or popup buttons, moves the simulated clock and compares
 * the collected answers. ScreenCommonPort adds the common port and a log of shown texts to the
 * same screen. The last test reads the shipped moderator texts and needs no screen.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <any>
#include <set>
#include <memory>
#include <string>
#include <vector>

#include "foundation/GeneralPurposePopupAndStateManager.h"
#include "foundation/GlobalActionRunner.h"
#include "foundation/ServiceLocator.h"
#include "match/screen/MainGamePresenterManager.h"
#include "match/screen/MainGamePresenterManagerPopups.h"
#include "match/screen/popups/MatchPopup.h"
#include "match/screen/popups/Popup_GuessRole.h"
#include "match/screen/popups/Popup_NightDialogue.h"
#include "match/screen/ports/UIAbilityUsePort.h"
#include "match/screen/ports/UICommonPort.h"
#include "match/screen/ports/UIPlayerSelectionPort.h"
#include "platform/core/Debug.h"
#include "platform/core/UtcClock.h"
#include "tests/match/ports/PortTestClock.h"
#include "tests/match/screen/ScreenPlayers.h"
#include "tests/ShippedAssets.h"
#include "ui/AudioManager.h"
#include "ui/Moderator.h"

using namespace BoardGame::Kovra;
using BoardGame::Logic::NightActionState;
using BoardGame::Logic::RoleList;
using Port::UIPortBase;

namespace {

// Five seats, the local player at seat 1, a popup stack, the moderator queue and an audio
// catalogue in which every sound the tests time has a known length.
class ScreenPorts : public PortTest::SimulatedClock {
protected:
    void SetUp() override
    {
        SimulatedClock::SetUp();
        Platform::Ui::UiRoot::Clear();
        // Lengths are in seconds, and tests rely on them: GameStart's 3 s sets the delay in the
        // first test, and StoryTellerConfirm's 2 s holds back the mayor's answer.
        audio = AudioManager::InstantiateTemplate(
            R"({"TypingSound":[{"name":"TypingSound","length":0.5}],"StoryTellerConfirm":[{"name":"StoryTellerConfirm","length":2}],
                "GameStart":[{"name":"GameStart","length":3}],"SelectChancellor":[{"name":"SelectChancellor","length":1}],
                "PresidentChooseToNotExecute":[{"name":"PresidentChooseToNotExecute","length":1}]})");
        // Installing registers the moderator with the service locator; the lookup after it gives
        // the fixture its own shared reference, which TearDown drops before the locator is
        // cleared.
        Moderator_ServiceInstaller().Install();
        moderator = Foundation::ServiceLocator::Find<Moderator>();
        stack = std::make_unique<Foundation::GeneralPurposePopupAndStateManager>();
        // The static holds a raw pointer to a stack this fixture owns, so TearDown has to null it
        // once the stack is gone.
        Foundation::PrimitiveGameManager::PopupAndStateManagerInstance = stack.get();
        // The texts are filled in before the manager is built, because it receives them through
        // its constructor.
        BoardGame::Logic::ModeratorTextConfig texts;
        texts.canNotVote = "رای نداری";
        texts.youKilled = "کشته شدی";
        texts.youTargetedSomeone = "بازیکن {0} را نشانه گرفتی";
        texts.midDaySleep = "خواب نیمروز";
        manager = std::make_unique<Screen::MainGamePresenterManager>(nullptr, BoardGame::Logic::TimersConfig{}, texts);
        ASSERT_TRUE(manager->SetupPresenters(nullptr, 5));
        ASSERT_TRUE(manager->SetupPlayers(ScreenTest::Players(5), 1, nullptr));
        Advance(2);
        BoardGame::Logic::GameUIDataConfigurer configs;
        for (auto state : {NightActionState::GodfatherAction, NightActionState::BeautifulMind,
                           NightActionState::KovraShot, NightActionState::FinalVote,
                           NightActionState::ChancellorCandidate, NightActionState::MayorDecision}) {
            BoardGame::Logic::NightActionOptionModel model;
            model.state = state;
            // The godfather's dialogue needs two buttons, the shot at index 0 and the guess at
            // index 1. The other states here get one.
            model.buttons.resize(state == NightActionState::GodfatherAction ? 2 : 1);
            configs.nightActionOption->nightActionOptionModels.push_back(model);
        }
        // The rows refer to the manager, and the ports to both the manager and the rows. That
        // fixes the order of building here and the reverse order of destruction in TearDown.
        rows = std::make_unique<Screen::MainGamePresenterManagerPopups>(*manager);
        rows->SetConfigs(configs);
        selection = std::make_unique<Port::UIPlayerSelectionPort>(*manager, rows.get());
        ability = std::make_unique<Port::UIAbilityUsePort>(*manager, rows.get());
    }
    void TearDown() override
    {
        // Users go before what they use: ports, rows, manager, then the popup stack. Resetting the
        // manager earlier would leave the ports with a dangling reference.
        ability.reset();
        selection.reset();
        rows.reset();
        manager.reset();
        stack.reset();
        Foundation::PrimitiveGameManager::PopupAndStateManagerInstance = nullptr;
        moderator.reset();
        audio.reset();
        Foundation::ServiceLocator::Clear();
        Platform::Ui::UiRoot::Clear();
        SimulatedClock::TearDown();
    }
    std::vector<std::string> Played() const
    {
        std::vector<std::string> names;
        // Walks source by source, so the names are not in playing order when several sources were
        // used. Ask whether a sound was heard, not which came first.
        for (const auto& source : audio->EffectSources())
            for (const auto& r : source->Records())
                if (!r.clip.empty()) names.push_back(r.clip);
        return names;
    }
    bool Heard(const std::string& sound) const
    {
        auto names = Played();
        return std::find(names.begin(), names.end(), sound) != names.end();
    }
    void ClickSeat(int id) { manager->playerInfoPresenterController.GetSeatById(id)->selectButton.Click(); }
    std::vector<int> Selectable()
    {
        std::vector<int> ids;
        // Keeps the order in which the table lists its seats, and tests compare the result
        // directly with ascending id lists.
        for (auto* s : manager->playerInfoPresenterController.GetAllSeats())
            if (s->selectButton.interactable) ids.push_back(s->playerData.userId);
        return ids;
    }
    // The length of a prompt without a time of its own; tests add or subtract fractions to look
    // just before or after its end.
    float Default() const { return manager->GetTimersConfig().DefaultStartTimer(); }

    std::shared_ptr<AudioManager> audio;
    std::shared_ptr<Moderator> moderator;
    std::unique_ptr<Foundation::GeneralPurposePopupAndStateManager> stack;
    std::unique_ptr<Screen::MainGamePresenterManager> manager;
    std::unique_ptr<Screen::MainGamePresenterManagerPopups> rows;
    std::unique_ptr<Port::UIPlayerSelectionPort> selection;
    std::unique_ptr<Port::UIAbilityUsePort> ability;
};

TEST_F(ScreenPorts, ModeratorLinesSoundsAndDelays)
{
    selection->ShowModeratorText("");
    EXPECT_FLOAT_EQ(selection->writeTime, 0);
    EXPECT_FALSE(Heard("TypingSound")) << "an empty line types nothing";
    selection->ShowModeratorText("سلام");
    // Typing time is 0.07 s per character. The word has four letters but eight bytes in UTF-8, so
    // a count of bytes would give twice the time.
    EXPECT_NEAR(selection->writeTime, 0.07f * 4, 1e-4);
    EXPECT_TRUE(Heard("TypingSound"));
    EXPECT_TRUE(selection->message.empty()) << "the pending message is reset";

    selection->PlaySound(SoundType::GameStart);
    EXPECT_FLOAT_EQ(selection->soundDelay, 3);
    bool ran = false;
    // -1 stands for the delay left by the last PlaySound, here 3 s. The checks at 2.9 and 3.1 s
    // bracket it.
    selection->RunAfterDelay([&] { ran = true; }, -1);
    Advance(2.9);
    EXPECT_FALSE(ran);
    Advance(0.2);
    EXPECT_TRUE(ran) << "-1 waits the last sound's length";
}

TEST_F(ScreenPorts, ModeratorTextsThatDoNotFitAreShownAsWritten)
{
    struct Case {
        std::string text;
        std::vector<std::string> args;
        std::string shown;
        bool logged;
    };
    // A placeholder without an argument, an unclosed brace and a stray closing brace each leave
    // the text untouched and log an error that names the field. A broken text is thus still shown
    // to the player.
    const std::vector<Case> cases = {
        {"بازیکن {0}", {"۳"}, "بازیکن ۳", false},
        {"{0} و {1}", {"۱", "۲"}, "۱ و ۲", false},
        {"بازیکن {2}", {"۳"}, "بازیکن {2}", true},
        {"بازیکن {0", {"۳"}, "بازیکن {0", true},
        {"بازیکن }", {"۳"}, "بازیکن }", true},
        {"بی جا", {}, "بی جا", false},
    };
    for (const auto& c : cases) {
        Platform::LogCapture log;
        EXPECT_EQ(UIPortBase::Format("field", c.text, c.args), c.shown) << c.text;
        EXPECT_EQ(log.Contains(Platform::LogLevel::Error, "field"), c.logged) << c.text;
    }
    // Player ids count from 0 and seat numbers from 1, so ids 1 and 4 are shown as 2 and 5 in
    // Persian digits, joined by the Persian "and".
    EXPECT_EQ(UIPortBase::FormatDeadText({1, 4}, "{0} رفتند"), "۲ و ۵ رفتند");
}

TEST_F(ScreenPorts, DeadPlayersShowOnlyTheNewDeadAndTheLocalOneLearnsFirst)
{
    int done = 0;
    selection->ShowDeadPlayers({2}, true, "{0}", false, [&] { ++done; });
    EXPECT_EQ(done, 0) << "the popup is on screen";
    Advance(10);
    EXPECT_EQ(done, 1);
    EXPECT_TRUE(selection->IsAlreadyDead(2));
    // With the fourth argument false the player counts as dead for later calls, yet the seat table
    // records no execution. The last call passes true and does mark its new dead.
    EXPECT_EQ(manager->playerInfoPresenterController.GetExecutedIds().size(), 0u);

    done = 0;
    selection->ShowDeadPlayers({2}, true, "{0}", true, [&] { ++done; });
    // No time is advanced between the call and this check: with nobody new to show, no popup opens
    // and the callback runs inside the call.
    EXPECT_EQ(done, 1) << "all listed already dead: completes at once";

    // The local player among the new dead: the youKilled popup comes before the completion.
    std::vector<std::string> order;
    selection->moderatorObserver = [&](const std::string& text, bool) { order.push_back(text); };
    // Id 2 was shown before, so the text names id 1 alone, as seat 2. That is the local player,
    // whose own popup has to close before the step completes.
    selection->ShowDeadPlayers({2, 1}, true, "{0}", true, [&] { order.push_back("done"); });
    Advance(20);
    ASSERT_EQ(order.size(), 3u);
    EXPECT_EQ(order[0], "۲") << "only the new dead are named";
    EXPECT_EQ(order[1], "کشته شدی");
    EXPECT_EQ(order[2], "done");
    EXPECT_EQ(manager->playerInfoPresenterController.GetExecutedIds(), std::vector<int>{1})
        << "the dead already shown are not marked again";
}

TEST_F(ScreenPorts, KillerShotIsReportedOneSecondAfterTheChoice)
{
    std::vector<int> answers;
    selection->WaitForKovraShotSelect(0, {0, 2, 3}, false, [&](int id) { answers.push_back(id); }, false);
    EXPECT_TRUE(Selectable().empty()) << "a player who may not act gets no prompt";
    // Waits beyond the prompt and the one-second report delay, so an answer that was merely late
    // would be caught as well.
    Advance(Default() + 2);
    EXPECT_TRUE(answers.empty());

    selection->WaitForKovraShotSelect(0, {0, 2, 3}, true, [&](int id) { answers.push_back(id); }, false);
    EXPECT_EQ(Selectable(), (std::vector<int>{0, 2, 3}));
    ClickSeat(3);
    // A click does not end the prompt. The checks fall at 0.5 s before its end, 0.2 s after it and
    // 1.2 s after it; the report is due 1 s after the end, so only the last one finds the answer.
    Advance(Default() - 0.5);
    EXPECT_TRUE(answers.empty());
    Advance(0.7);
    EXPECT_TRUE(answers.empty()) << "the prompt ended; the report waits one second";
    Advance(1);
    EXPECT_EQ(answers, std::vector<int>{3});
}

TEST_F(ScreenPorts, BeautifulMindWithoutASeatAnswersNoneWithoutTheGuessPopup)
{
    std::vector<std::pair<int, RoleList>> answers;
    selection->WaitForBeautifulMindSelect(0, {0, 3}, {RoleList::Godfather, RoleList::Doctor}, 1,
                                          [&](int id, RoleList role) { answers.emplace_back(id, role); });
    // No seat is clicked while the prompt runs out. Without a seat there is nobody to guess about,
    // so the step answers directly and the role popup must not be on the stack.
    Advance(manager->GetTimersConfig().WaitForBeautifulMindSelect() + 1);
    ASSERT_EQ(answers.size(), 1u);
    EXPECT_EQ(answers[0], std::make_pair(-1, RoleList::None));
    EXPECT_EQ(stack->GetPopup<Screen::Popup_GuessRole>(), nullptr);
}

TEST_F(ScreenPorts, GodfatherShootsOrGuessesOnce)
{
    const std::vector<int> shot = {0, 3};
    const std::vector<int> sense = {2, 4};
    const std::vector<RoleList> roles = {RoleList::Doctor, RoleList::Detective};
    // Finds the dialogue at the moment of the call, so the same helper serves the shot round and
    // the guess round.
    auto dialogue = [&]() -> Screen::Popup_NightDialogue& {
        auto* popup = stack->GetPopup<Screen::Popup_NightDialogue>();
        EXPECT_NE(popup, nullptr);
        return *popup;
    };
    std::vector<std::pair<int, RoleList>> answers;
    auto record = [&](int id, RoleList role) { answers.emplace_back(id, role); };

    // A shot: only the shot list lights up; the answer has no role.
    selection->WaitForGodfatherAction(0, shot, true, sense, roles, record);
    ASSERT_EQ(dialogue().textButtons().size(), 2u);
    // The button decides which seat list lights up: index 0 the shot list, index 1 the sixth-sense
    // list. The two lists share no id, so a mix-up shows at once.
    dialogue().textButtons()[0]->button.Click();
    EXPECT_EQ(Selectable(), shot);
    ClickSeat(3);
    Advance(Default() + 1);
    ASSERT_EQ(answers.size(), 1u);
    EXPECT_EQ(answers[0], std::make_pair(3, RoleList::None));

    // A guess: the sixth-sense seats, then the guess-role popup over the sixth-sense roles.
    answers.clear();
    Advance(3);
    selection->WaitForGodfatherAction(0, shot, true, sense, roles, record);
    dialogue().textButtons()[1]->button.Click();
    EXPECT_EQ(Selectable(), sense);
    ClickSeat(4);
    // The role popup appears once the seat prompt's time is over, not on the click. The chosen
    // role then joins the seat picked before it, giving (4, Detective) as a single answer.
    Advance(Default() + 0.5);
    auto* guess = stack->GetPopup<Screen::Popup_GuessRole>();
    ASSERT_NE(guess, nullptr);
    guess->SelectRoleCallback(RoleList::Detective);
    Advance(1);
    ASSERT_EQ(answers.size(), 1u);
    EXPECT_EQ(answers[0], std::make_pair(4, RoleList::Detective));

    // Nothing chosen: (-1, None); may not act: nothing at all.
    answers.clear();
    Advance(3);
    selection->WaitForGodfatherAction(0, shot, true, sense, roles, record);
    Advance(Default() + 1);
    selection->WaitForGodfatherAction(0, shot, false, sense, roles, record);
    // Two steps ran but one answer is expected: the first times out with (-1, None), and the
    // second, where the player may not act, stays silent.
    Advance(Default() + 1);
    ASSERT_EQ(answers.size(), 1u);
    EXPECT_EQ(answers[0], std::make_pair(-1, RoleList::None));
}

TEST_F(ScreenPorts, ANonVotersFinalVoteAnswersMinusOneWithCanNotVote)
{
    std::vector<int> answers;
    std::vector<std::string> lines;
    // The observer also receives popup texts. They are skipped so that the mid-day popup does not
    // get into the list of spoken lines.
    selection->moderatorObserver = [&](const std::string& text, bool popup) {
        if (!popup) lines.push_back(text);
    };
    selection->WaitForFinalVote(0, {0, 3}, false, [&](int id) { answers.push_back(id); });
    Advance(5);  // the mid-day popup closes, the sleep starts
    EXPECT_NE(std::find(lines.begin(), lines.end(), "رای نداری"), lines.end());
    EXPECT_TRUE(Selectable().empty());
    // The answer of -1 comes when the sleep is over, not when the line is shown, so a non-voter's
    // step takes time as well.
    Advance(manager->GetTimersConfig().MidDaySleep() + 1);
    EXPECT_EQ(answers, std::vector<int>{-1});
}

TEST_F(ScreenPorts, ChancellorPromptTimesOutToARandomValidPlayerAndAWatcherAnswersNothing)
{
    const auto now = Platform::UtcClock::Now();
    std::vector<int> answers;
    selection->WaitForChancellorCandidate(now, -1, false, 1, {0, 2, 3}, [&](int id) { answers.push_back(id); });
    Advance(manager->GetTimersConfig().WaitForChancellorCandidate() + 1);
    EXPECT_TRUE(answers.empty()) << "a player who may not choose answers nothing";

    // The timeout answer is random, so four rounds are played and each must land in the offered
    // list. Ids 1 and 4 are seated but not offered, and would reveal a pick from the whole table.
    for (int round = 0; round < 4; ++round) {
        answers.clear();
        // The start time is read again in every round because the step counts from it; a reused
        // stamp would make the later rounds overdue from the start.
        selection->WaitForChancellorCandidate(Platform::UtcClock::Now(), -1, true, 1, {0, 2, 3},
                                              [&](int id) { answers.push_back(id); });
        Advance(manager->GetTimersConfig().WaitForChancellorCandidate() + 1);
        ASSERT_EQ(answers.size(), 1u);
        EXPECT_TRUE(answers[0] == 0 || answers[0] == 2 || answers[0] == 3) << answers[0];
    }

    // A click is the answer; a step received after its time answers at once and opens nothing.
    answers.clear();
    selection->WaitForChancellorCandidate(Platform::UtcClock::Now(), -1, true, 1, {0, 2, 3},
                                          [&](int id) { answers.push_back(id); });
    ClickSeat(2);
    Advance(manager->GetTimersConfig().WaitForChancellorCandidate() + 1);
    EXPECT_EQ(answers, std::vector<int>{2});
    answers.clear();
    // The step began 5 s longer ago than it lasts, so its time is already over when it arrives.
    // The answer is checked without advancing the clock.
    const auto late = Ago(Platform::UtcClock::Now(), manager->GetTimersConfig().WaitForChancellorCandidate() + 5);
    selection->WaitForChancellorCandidate(late, -1, true, 1, {0, 2, 3}, [&](int id) { answers.push_back(id); });
    EXPECT_EQ(answers.size(), 1u);
    EXPECT_TRUE(Selectable().empty()) << "the late step never offered the seats";
}

TEST_F(ScreenPorts, MayorPromptTimesAndTheAnswerAfterTheConfirmSound)
{
    const float mayor = manager->GetTimersConfig().WaitForMayor();
    std::vector<int> others;
    ability->WaitForMayorAbility(0, {}, false, false, [&](int id) { others.push_back(id); });
    Advance(mayor + 2.5);
    EXPECT_TRUE(others.empty()) << "a player who is not the mayor waits 3 s longer";
    // The whole wait for a non-mayor is the mayor time plus 3 s plus 2 s of sound. The two
    // advances add up to the mayor time plus 5.2 s, just past that.
    Advance(0.5 + 2 + 0.2);  // the prompt's end, then the confirm sound's 2 s
    EXPECT_EQ(others, std::vector<int>{-1});

    std::vector<int> answers;
    ability->WaitForMayorAbility(0, {0, 3}, true, true, [&](int id) { answers.push_back(id); });
    ClickSeat(3);
    // 0.1 s after the prompt ends the confirm sound is playing and the answer is still held back.
    // At 2.2 s after the end the 2 s sound is over and the clicked seat 3 is reported.
    Advance(mayor + 0.1);
    EXPECT_TRUE(answers.empty()) << "the answer follows the confirm sound";
    EXPECT_TRUE(Heard("StoryTellerConfirm"));
    Advance(2.1);
    EXPECT_EQ(answers, std::vector<int>{3});
}

}  // namespace

namespace {

// The common port over the same screen; steps that need no game model.
class ScreenCommonPort : public ScreenPorts {
protected:
    // The base goes first, because the common port is built on the manager and rows it creates.
    void SetUp() override
    {
        ScreenPorts::SetUp();
        common = std::make_unique<Port::UICommonPort>(*manager, rows.get(), nullptr);
        // Stores popups and plain lines in one list under different prefixes, so a test can check
        // which way a text was shown as well as its wording.
        common->moderatorObserver = [this](const std::string& text, bool popup) {
            shown.push_back((popup ? "popup:" : "line:") + text);
        };
    }
    void TearDown() override
    {
        // Dropped before the base tears down, since the port refers to the manager and the rows.
        common.reset();
        ScreenPorts::TearDown();
    }
    bool Shown(const std::string& what) const { return std::find(shown.begin(), shown.end(), what) != shown.end(); }
    std::unique_ptr<Port::UICommonPort> common;
    std::vector<std::string> shown;
};

TEST_F(ScreenCommonPort, FinalVoteReadOutAndTheMayor)
{
    const auto& timers = manager->GetTimersConfig();
    BoardGame::Command::AnnounceFinalVoteResultsCommandData one;
    one.finalVotes = {{2, {0, 3}}};
    int done = 0;
    common->AnnounceFinalVoteResults(one, true, [&] { ++done; });
    // A result with one entry takes the one-defense time and then the final step; the extra 0.2 s
    // covers the frames in between.
    Advance(timers.AnnounceFinalVoteOneDefense() + timers.AnnounceFinalVoteAfterShowResultFinalStep() + 0.2);
    EXPECT_EQ(done, 1);
    EXPECT_TRUE(shown.empty()) << "one entry: no read-out";

    BoardGame::Command::AnnounceFinalVoteResultsCommandData none;
    common->moderatorConfig.announceFinalVote = "نتیجه";
    common->AnnounceFinalVoteResults(none, true, [&] { ++done; });
    Advance(3);  // the read-out popup closes
    // The popup is gone after 3 s, but the count is still that of the first call. The moderator
    // delay and the final step have to pass before the second completion.
    EXPECT_EQ(done, 1) << "then FinalVotesOnModeratorDelay";
    Advance(timers.FinalVotesOnModeratorDelay() + timers.AnnounceFinalVoteAfterShowResultFinalStep() + 0.2);
    EXPECT_EQ(done, 2);
    EXPECT_EQ(shown, std::vector<std::string>{"popup:نتیجه"}) << "the read-out popup, no line for an empty table";

    shown.clear();
    BoardGame::Logic::MayorAbilityData cancel;
    cancel.abilityUsed = true;
    // An ability that was used with -1 as its target means the mayor cancelled the order, and this
    // pair selects the cancel text.
    cancel.selectedId = -1;
    common->moderatorConfig.mayorCancelOrder = "لغو";
    common->AnnounceMayorAction({}, cancel, [&] { ++done; });
    Advance(30);
    EXPECT_EQ(done, 3);
    EXPECT_TRUE(Shown("popup:لغو"));
}

TEST_F(ScreenCommonPort, TargetCardsExecutionsAndDesertersPickTheirTexts)
{
    int done = 0;
    common->AnnounceGreenPath(2, -1, [&] { ++done; });
    // One frame is enough: with -1 as the target there is no card to show, and the step goes on
    // without its usual wait.
    Platform::Loop::Main().Tick(kFrame);
    EXPECT_EQ(done, 1) << "green path to nobody continues at once";

    common->moderatorConfig.AnnounceSelfExecute = "خود";
    // Both ids are 3, so the step takes the self-execution text and the sound for a president who
    // does not execute.
    common->AnnounceExecutedPlayer(3, 3, false, [&] { ++done; });
    EXPECT_TRUE(Heard("PresidentChooseToNotExecute"));
    EXPECT_TRUE(Shown("line:خود"));

    common->moderatorConfig.AnnounceFiredSinglePlayer = "یکی {0}";
    common->moderatorConfig.AnnounceFiredManyPlayers = "چند {0}";
    // One id picks the single-player text, and two or more ids would need the plural one, as the
    // next call does with two. Ids are shown as seat numbers, so 4 becomes 5.
    common->AnnounceDeserterPlayers({4}, [&] { ++done; });
    EXPECT_TRUE(Shown("line:یکی ۵"));
    common->AnnounceDeserterPlayers({0, 2}, [&] { ++done; });
    EXPECT_TRUE(Shown("line:چند ۱ و ۳"));
    Advance(30);
    // Counts the green path, the execution and both deserter calls. The last three were started
    // without waiting for one another, and each must still complete exactly once.
    EXPECT_EQ(done, 4);
}

TEST_F(ScreenCommonPort, UnansweredVetoIsDeclinedAndAnUnansweredDeclarationIsNone)
{
    std::vector<BoardGame::Logic::VetoState> vetoes;
    common->WaitForPresidentVetoDecision(true, Platform::UtcClock::Now(),
                                         [&](const BoardGame::Logic::PolicySelection& s) { vetoes.push_back(s.vetoInfo.state); });
    // Nobody answers, so the prompt's end supplies the decision: a veto has to be confirmed
    // actively, and silence declines it.
    Advance(manager->GetTimersConfig().WaitForPresidentDeclineOrConfirmVeto() + 1);
    EXPECT_EQ(vetoes, std::vector<BoardGame::Logic::VetoState>{BoardGame::Logic::VetoState::Declined});

    std::vector<BoardGame::Logic::PartyType> parties;
    Port::WaitForPresidentDeclaresPlayerPartyTypeUiData data;
    data.canSelectPlayerType = true;
    // Despite its name the field takes a point in time, the start of the step, and not an elapsed
    // duration.
    data.spentTime = Platform::UtcClock::Now();
    common->WaitForPresidentDeclaresPlayerPartyType(data, [&](BoardGame::Logic::PartyType p) { parties.push_back(p); });
    Advance(manager->GetTimersConfig().WaitForSelectPlayerPartyCard() + 1);
    EXPECT_EQ(parties, std::vector<BoardGame::Logic::PartyType>{BoardGame::Logic::PartyType::NoN});

    // The default discard keeps all but the first card.
    BoardGame::Logic::PolicySelection offer;
    // With cards 0, 1 and 2 on offer, card 0 is discarded and cards 1 and 2 are kept, so a
    // president or chancellor who does not choose still yields a complete selection.
    offer.allCards.resize(3);
    for (int i = 0; i < 3; ++i) offer.allCards[static_cast<size_t>(i)].Id = i;
    const auto d = Port::UICommonPort::DefaultPolicySelection(offer);
    ASSERT_EQ(d.discardedCards.size(), 1u);
    EXPECT_EQ(d.discardedCards[0].Id, 0);
    EXPECT_EQ(d.selectedCards.size(), 2u);
}

TEST_F(ScreenCommonPort, LastMoveChoiceIsLongerForWatchersAndFinishGameFinishesAtOnce)
{
    const float wait = manager->GetTimersConfig().WaitForLastMoveSelector();
    BoardGame::Logic::LastMoveStruct card;
    card.lastMove = 2;
    std::vector<int> chosen, watched;
    common->ShowLastMoveCards(0, 2, {{card}, "back"}, true,
                              [&](BoardGame::Command::LastMove m) { chosen.push_back(static_cast<int>(m)); });
    // Nothing is clicked; at the end of the wait the one card on offer, move 2, is the answer.
    Advance(wait + 0.2);
    EXPECT_EQ(chosen, std::vector<int>{2});
    common->ShowLastMoveCards(0, 2, {{card}, "back"}, false,
                              [&](BoardGame::Command::LastMove m) { watched.push_back(static_cast<int>(m)); });
    Advance(wait + 0.2);
    EXPECT_TRUE(watched.empty()) << "a watcher waits 3 s longer";
    // Brings the total to the wait plus 3.2 s, past the watcher's longer time. The watcher then
    // reports the same move 2 as the chooser.
    Advance(3);
    EXPECT_EQ(watched, std::vector<int>{2});

    int finished = 0;
    common->FinishGame(nullptr, 0, [&] { ++finished; }, true, {}, nullptr, nullptr);
    // Checked without advancing the clock, so the callback must run inside the call, even with
    // null and empty arguments.
    EXPECT_EQ(finished, 1);
}

}  // namespace

namespace {

// Both rule sets' moderator texts: every text but `empty` is Persian and formats with the
// seat numbers its callers pass; the image fields name sprites.
TEST(ModeratorContent, EveryTextIsPersianAndFormats)
{
    const auto& assets = TestSupport::ShippedAssets();
    const std::set<std::string> images = {"gameStartImage", "givingCardImage", "mayorExit", "mayorCancel",
                                          "voteResult", "kovraWinImage", "cityWinImage", "radicalWinImage",
                                          "midDaySleepImage"};
    // Both rule sets go through the same checks, so a text added for one must also be filled in
    // for the other.
    for (const auto* config : {assets.nightAndDay.moderatorTextConfig.get(), assets.policyCard.moderatorTextConfig.get()}) {
        ASSERT_NE(config, nullptr);
        std::vector<std::pair<std::string, std::string>> fields;
// The field list macro applies PV_FIELD to its entries, turning each into a pair of name and
// value. A field added to that list is checked here without touching the test; the name is then
// used for the exceptions and the messages.
#define PV_FIELD(field, value) fields.emplace_back(#field, config->field);
        PARDAVEL_MODERATOR_TEXT_FIELDS(PV_FIELD)
#undef PV_FIELD
        for (const auto& [name, text] : fields) {
            if (name == "empty") {
                EXPECT_TRUE(text.empty());
                continue;
            }
            ASSERT_FALSE(text.empty()) << name;
            // Sprite names are not Persian and are not formatted, so they need only be non-empty.
            // A new image field has to be added to the set above, or the letter check will reject
            // it.
            if (images.count(name)) continue;
            // Persian letters are two-byte UTF-8 from 0xD8 to 0xDB.
            EXPECT_TRUE(std::any_of(text.begin(), text.end(), [](char c) {
                // Plain char may be signed, which would make bytes from 0x80 up negative and the
                // comparison with 0xD8 false for every Persian letter.
                const auto b = static_cast<unsigned char>(c);
                return b >= 0xD8 && b <= 0xDB;
            })) << name;
            // A fresh capture per field keeps an earlier field's error out of this check. Two
            // arguments are supplied, so {0} and {1} format, while {2} or an unbalanced brace logs
            // an error under the field's name.
            Platform::LogCapture log;
            UIPortBase::Format(name.c_str(), text, {"۱", "۲"});
            EXPECT_FALSE(log.Contains(Platform::LogLevel::Error, name)) << name << ": " << text;
        }
    }
    EXPECT_NE(assets.nightAndDay.moderatorTextConfig->waitForInitialVote.find("{0}"), std::string::npos)
        << "the night-and-day vote names the player";
    // The policy-card vote text must contain no brace at all: it addresses nobody by number, so a
    // placeholder copied from the other rule set would be wrong here.
    EXPECT_EQ(assets.policyCard.moderatorTextConfig->waitForInitialVote.find('{'), std::string::npos);
}

}  // namespace
