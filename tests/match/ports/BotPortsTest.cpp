/*
 * Tests for the ports through which a bot plays: waiting and announcing, choosing targets, and
 * confirming abilities. Time is simulated, so a test starts a wait, advances the clock and checks
 * when and how often the completion ran. The fixture holds one behaviour repository and a lone bot
 * seat; tests that need messages or several players build a match of agents on top. Random choices
 * are checked over many runs against a seeded generator. Failing callbacks stand where a bot must
 * stay silent.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <set>
#include <string>
#include <vector>

#include "match/commands/messages/MessageCommand.h"
#include "match/commands/messages/PlayerMessageRecords.h"
#include "match/engine/GameplayControllers.h"
#include "match/ports/AIAbilityUsePort.h"
#include "match/ports/AICommonPort.h"
#include "match/ports/AIPlayerSelectionPort.h"
#include "match/ports/BotPorts.h"
#include "match/engine/CommandFlow.h"
#include "tests/match/engine/EngineTestCommands.h"
#include "platform/core/Random.h"
#include "tests/match/ports/PortTestClock.h"

using namespace BoardGame::Kovra::Port;
using namespace BoardGame::Logic;
using BoardGame::Command::MessageCommand;
using BoardGame::Command::MessageCommandData;

namespace {

// Names and ids follow the seat index, p0 with id 0 and so on, so a seat number can be compared
// directly with a sender's id.
std::vector<PlayerData> Seats(int count)
{
    std::vector<PlayerData> seats;
    for (int i = 0; i < count; ++i) {
        PlayerData p;
        p.playerName = "p" + std::to_string(i);
        p.userId = i;
        seats.push_back(p);
    }
    return seats;
}

// One bot's ports over its own presenter manager.
struct BotSeat {
    explicit BotSeat(const AIBehaviorRepository* repository)
        : common(presenter, repository), selection(presenter, repository), ability(presenter, repository)
    {
    }
    // Has to stay the first member: members are built in declaration order, and the three ports
    // below are constructed from it.
    MainGamePresenterManager presenter;
    AICommonPort common;
    AIPlayerSelectionPort selection;
    AIAbilityUsePort ability;
};

class BotPortsTest : public PortTest::SimulatedClock {
protected:
    void SetUp() override
    {
        SimulatedClock::SetUp();
        // A fixed seed makes the random choices repeat from run to run, which the tests with count
        // limits rely on.
        Platform::Random::Shared().Seed(7);
        AIBehaviorConfig config;
        config.configId = 0;
        // Seat 2 is the preferred chancellor and the election vote is yes; later tests expect
        // exactly these values.
        config.nominatedChancellor.constant = 2;
        config.electionVote.constant = true;
        // Configured with cards of its own, not the ones a phase will offer.
        config.presidentPolicySelection =
            PolicySelection({}, {FascistCardModel(902)}, {LiberalCardModel(900), LiberalCardModel(901)});
        config.chancellorPolicySelection = PolicySelection({}, {FascistCardModel(911)}, {LiberalCardModel(910)});
        repository._behaviorConfig.push_back(config);
        // Built after the configuration is in the repository, so the bot finds its behaviour
        // there.
        seat = std::make_unique<BotSeat>(&repository);
    }
    void TearDown() override
    {
        seat.reset();
        // The agents' models hold plain pointers to the ports in bots, so the match has to go
        // first. Left to the fixture's destructor, the order would be the reverse, since bots is
        // declared after match.
        match.reset();
        SimulatedClock::TearDown();
    }
    // Agents on the offline bus, each with bot ports; agent 0 hosts.
    void MakeMatch(int count)
    {
        match = std::make_unique<MultipleAgentGameplayController>(count, true, MatchRuleSet::PolicyCard);
        // One role for everyone keeps the deal irrelevant to what the bots do.
        std::vector<RoleList> roles(static_cast<size_t>(count), RoleList::Liberal);
        // A failed ASSERT in here leaves only this helper, not the test that called it. Each agent
        // needs its players and roles before it gets ports and a game screen.
        for (int i = 0; i < count; ++i) {
            auto* agent = match->GetAgent(i);
            agent->gameModel->SetPlayers(Seats(count));
            agent->gameModel->roleSelector->SetShuffledRoles(roles);
            ASSERT_TRUE(agent->gameModel->playerController->AssignRoles(0));
            bots.push_back(std::make_unique<BotSeat>(&repository));
            auto& bot = *bots.back();
            agent->gameModel->SetPorts(&bot.common, &bot.selection, &bot.ability);
            bot.common.SetupGameScreen(*agent->gameModel, nullptr);
        }
        // Only agent 0 is listened to, so the list shows what reached the host. Commands other
        // than messages are filtered out by the cast.
        match->GetAgent(0)->gameModel->commandManager.onExecuted = [this](const BoardGame::Command::ICommand& c) {
            if (auto* m = dynamic_cast<const MessageCommand*>(&c)) hostGot.push_back({m->GetMessageCommandData(), m->SenderLogicalId()});
        };
    }

    AIBehaviorRepository repository;
    std::unique_ptr<BotSeat> seat;
    std::unique_ptr<MultipleAgentGameplayController> match;
    std::vector<std::unique_ptr<BotSeat>> bots;
    struct Received {
        MessageCommandData data;
        int sender;
    };
    std::vector<Received> hostGot;
};

TEST_F(BotPortsTest, WaitsThatDidNothingNowCompleteOnTheSimulatedClock)
{
    // -1 means the callback has not run, as elapsed time is never negative. The time is taken
    // inside the callback, so advancing well past the due moment does not blur the result.
    double waited = -1, ran = -1;
    seat->common.WaitForSeconds(1.0f, [&] { waited = Elapsed(); });
    seat->common.WaitAndRun(2.5f, [&] { ran = Elapsed(); });
    Advance(0.5);
    EXPECT_EQ(waited, -1) << "not before its time";
    Advance(3);
    EXPECT_NEAR(waited, 1.0, 0.05);
    EXPECT_NEAR(ran, 2.5, 0.05);
}

TEST_F(BotPortsTest, StepsWithoutABotBehaviourStillComplete)
{
    MakeMatch(2);
    auto& port = bots[1]->common;
    // Six completions share this counter: the four announcements, the restored screen and the
    // election wait. A step that swallowed its completion would leave the match waiting.
    int done = 0;
    auto count = [&] { ++done; };
    port.AnnounceGreenPath(1, 0, count);
    port.AnnounceRedCarpet(1, 0, count);
    port.AnnouncePresidentVetoConfirmStatus(count, true);
    port.AnnounceBeautifulMind({0, RoleList::Mayor}, 1, true, count);
    port.RestoreGameScreen(*match->GetAgent(1)->gameModel, 1, GameData{}, BoardGame::Command::GameStates::InPlay,
                           count, nullptr, nullptr, nullptr, nullptr, nullptr, nullptr, nullptr, {}, 0, 1, nullptr,
                           nullptr, nullptr, {}, false);
    int votes = 0;
    // Yes adds 1 and no adds 100, so a total of 1 can only mean a single yes.
    port.WaitForElectChancellor(0, 1, Platform::UtcClock::Now(), [&](bool yes) { votes += yes ? 1 : 100; }, count,
                                true, false);
    EXPECT_EQ(done, 6) << "every completion runs, once";
    EXPECT_EQ(votes, 1) << "the configured election vote";
    // No timer may still be pending that would run a completion a second time.
    Advance(30);
    EXPECT_EQ(done, 6);
}

TEST_F(BotPortsTest, GodfatherShootsTheOtherSideOrGuessesAndStaysSilentWhenHeMayNotAct)
{
    // Seat 1 can be shot but not guessed, so a guess drawn from the wrong list would show up.
    const std::vector<int> town = {1, 2, 4};
    const std::vector<int> guessable = {2, 4};
    const std::vector<RoleList> roles = {RoleList::Doctor, RoleList::Detective};
    int shots = 0, guesses = 0;
    for (int i = 0; i < 200; ++i) {
        // A fresh counter per round, checked right after the call: the bot has to answer exactly
        // once before the call returns.
        int answers = 0;
        seat->selection.WaitForGodfatherAction(0, town, true, guessable, roles, [&](int target, RoleList guess) {
            ++answers;
            // RoleList::None marks a plain shot; any other role is a guess and must come from the
            // offered roles.
            if (guess == RoleList::None) {
                EXPECT_TRUE(std::count(town.begin(), town.end(), target));
                ++shots;
            } else {
                EXPECT_TRUE(std::count(guessable.begin(), guessable.end(), target));
                EXPECT_TRUE(std::count(roles.begin(), roles.end(), guess));
                ++guesses;
            }
        });
        EXPECT_EQ(answers, 1);
    }
    EXPECT_GT(shots, guesses);
    EXPECT_GT(guesses, 0) << "now and then a sixth-sense guess";
    // With the acting flag off, the same lists must produce no answer at all, not even -1.
    seat->selection.WaitForGodfatherAction(0, town, false, guessable, roles,
                                           [](int, RoleList) { ADD_FAILURE() << "only an acting player answers"; });
    seat->selection.WaitForKovraShotSelect(0, town, false, [](int) { ADD_FAILURE() << "no shot when he may not act"; },
                                           false);
}

TEST_F(BotPortsTest, ConversationEndsOnBotsAfterItsAnnouncement)
{
    int ended = 0;
    double at = -1;
    FinishConversationUiData data;
    // The wait is measured from this moment, so setting it to now gives the announcement its full
    // length.
    data.SpentTime = Platform::UtcClock::Now();
    data.DoneAction = [&] { ++ended, at = Elapsed(); };
    seat->common.FinishConversation(data);
    float announce = seat->presenter.GetTimersConfig().AnnounceFinishConversation();
    RunUntil([&] { return ended > 0; }, 30);
    EXPECT_EQ(ended, 1);
    EXPECT_NEAR(at, announce, 0.05);
    // Ten more seconds show that the conversation is not ended twice.
    Advance(10);
    EXPECT_EQ(ended, 1);
}

TEST_F(BotPortsTest, EachBotReservesItsOwnTurnThroughItsOwnAbilities)
{
    MakeMatch(3);
    StartConversationUiData data;
    data.SpentTime = Platform::UtcClock::Now();
    data.IsAbleToReserve = true;
    bots[1]->common.StartConversation(data);
    bots[2]->common.StartConversation(data);
    // The same record is reused for all three bots; the flag has to change before bot 0's call and
    // after the others.
    data.IsAbleToReserve = false;  // a deserter or spectator does not reserve
    bots[0]->common.StartConversation(data);
    // Just under the one-second minimum; the next five seconds leave room for the random thinking
    // time.
    Advance(0.9);
    EXPECT_TRUE(hostGot.empty()) << "a bot thinks at least a second";
    Advance(5);
    std::set<int> reservers;
    for (const auto& m : hostGot) {
        ASSERT_EQ(m.data.messageOpcode, MessageOpcodes::ReserveVoiceChat);
        auto payload = BoardGame::Command::FromPayloadText<BoardGame::Command::ReserveVoiceChatMessageData>(m.data.message);
        ASSERT_TRUE(payload);
        // The payload carries the id as text and the sender as a number. Comparing the two catches
        // a bot that speaks through another bot's connection.
        EXPECT_EQ(payload->playerId, std::to_string(m.sender)) << "each asks for himself";
        reservers.insert(m.sender);
    }
    // A set compares who reserved, not how often, and bot 0 must be missing from it.
    EXPECT_EQ(reservers, (std::set<int>{1, 2}));
}

TEST_F(BotPortsTest, BotHostTimesOutAPlayerWhoDoesNotAnswerAndStopsOnAPhaseChange)
{
    int timeouts = 0;
    double at = -1;
    bool host = true;
    // The first callback is the time-out itself; the second tells the port whether this seat is
    // the host at the moment.
    seat->common.SetHostTimeoutCallbacks([&] { ++timeouts, at = Elapsed(); }, [&] { return host; });
    PolicySelection offered({}, {}, {});
    offered.allCards = {FascistCardModel(1), LiberalCardModel(2), LiberalCardModel(3)};
    // Another player holds the step: the bot only watches, and keeps the host timer.
    seat->common.WaitForPresidentDiscardCard(Platform::UtcClock::Now(), false, offered,
                                             [](const PolicySelection&) { ADD_FAILURE() << "a watcher answers nothing"; });
    float duration = seat->presenter.GetTimersConfig().WaitForPresidentDiscardCard();
    // Runs only until the first time-out, with 60 s as the limit, so a timer that never fires ends
    // in a failed check and not in a hang.
    RunUntil([&] { return timeouts > 0; }, 60);
    EXPECT_EQ(timeouts, 1);
    EXPECT_NEAR(at, duration + 2 + 1, 0.1) << "duration + 2 s, completed a second after";

    // The phase-change command stops it; so does the final-vote prompt.
    seat->common.WaitForPresidentDiscardCard(Platform::UtcClock::Now(), false, offered, nullptr);
    // The wait above has just armed a new timer; stopping it at once must keep the count at one.
    seat->common.StopHostTimer();
    StartConversationUiData talk;
    talk.SpentTime = Platform::UtcClock::Now();
    talk.IsAbleToReserve = false;
    seat->common.StartConversation(talk);
    seat->selection.WaitForFinalVote(0, {1}, true, [](int chosen) { EXPECT_EQ(chosen, -1); });
    // The total has to stay at one through all of this, whichever step had a timer running.
    Advance(40);
    EXPECT_EQ(timeouts, 1);
}

TEST_F(BotPortsTest, BotKeepsOnlyCardsItWasOfferedWithItsConfiguredChoice)
{
    PolicySelection offered;
    offered.allCards = {LiberalCardModel(1), FascistCardModel(2), LiberalCardModel(3)};
    std::optional<PolicySelection> president;
    seat->common.WaitForPresidentDiscardCard(Platform::UtcClock::Now(), true, offered,
                                             [&](const PolicySelection& s) { president = s; });
    float wait = seat->presenter.GetTimersConfig().WaitForPresidentDiscardCard();
    // Half a second before the deadline there must be no answer; the next full second passes the
    // deadline and must bring one.
    Advance(wait - 0.5);
    EXPECT_FALSE(president) << "the bot waits the configured time first";
    Advance(1);
    ASSERT_TRUE(president);
    ASSERT_EQ(president->discardedCards.size(), 1u);
    // The configuration discards a fascist card, and card 2 is the only one offered. Its own ids,
    // 900 to 902, must not appear; only the party type is matched.
    EXPECT_EQ(president->discardedCards[0].Id, 2) << "the configured discard type, taken from the offer";
    std::set<int> kept;
    for (const auto& c : president->selectedCards) kept.insert(c.Id);
    EXPECT_EQ(kept, (std::set<int>{1, 3}));

    struct Case {
        std::vector<PolicyCardModel> cards;
        bool vetoActive;
        int enacted;
        VetoState veto;
    };
    // The bot discards a fascist card if it can and enacts the other: from 5 and 6 it enacts
    // liberal 6. When both cards are of one party, the first is discarded and the second enacted,
    // so 7 and 8 give 8, and 9 and 10 give 10.
    const Case cases[] = {
        {{FascistCardModel(5), LiberalCardModel(6)}, false, 6, VetoState::None},
        {{FascistCardModel(7), FascistCardModel(8)}, false, 8, VetoState::None},
        {{LiberalCardModel(9), LiberalCardModel(10)}, false, 10, VetoState::None},
    };
    for (const auto& c : cases) {
        PolicySelection choice;
        choice.allCards = c.cards;
        choice.vetoInfo.isAbilityActive = c.vetoActive;
        std::optional<PolicySelection> chancellor;
        seat->common.WaitForChancellorEnactPolicy(choice, Platform::UtcClock::Now(), true,
                                                  [&](const PolicySelection& s) { chancellor = s; });
        Advance(seat->presenter.GetTimersConfig().WaitChancellorPassLaw() + 0.1);
        ASSERT_TRUE(chancellor);
        ASSERT_EQ(chancellor->selectedCards.size(), 1u);
        ASSERT_EQ(chancellor->discardedCards.size(), 1u);
        std::set<int> offeredIds{c.cards[0].Id, c.cards[1].Id};
        EXPECT_TRUE(offeredIds.count(chancellor->selectedCards[0].Id));
        EXPECT_TRUE(offeredIds.count(chancellor->discardedCards[0].Id));
        // Both cards are accounted for: one enacted, the other discarded, never the same card
        // twice.
        EXPECT_NE(chancellor->selectedCards[0].Id, chancellor->discardedCards[0].Id);
        EXPECT_EQ(chancellor->selectedCards[0].Id, c.enacted);
        EXPECT_EQ(chancellor->vetoInfo.state, c.veto);
    }
    // A configured veto request is made only while the veto is on offer.
    repository._behaviorConfig[0].chancellorPolicySelection.vetoInfo.state = VetoState::Requested;
    // A new seat is created after the change, so that it starts out with the veto request
    // configured.
    BotSeat vetoer(&repository);
    for (bool active : {true, false}) {
        PolicySelection choice;
        choice.allCards = {FascistCardModel(12), LiberalCardModel(13)};
        choice.vetoInfo.isAbilityActive = active;
        std::optional<PolicySelection> answer;
        vetoer.common.WaitForChancellorEnactPolicy(choice, Platform::UtcClock::Now(), true,
                                                   [&](const PolicySelection& s) { answer = s; });
        Advance(vetoer.presenter.GetTimersConfig().WaitChancellorPassLaw() + 0.1);
        ASSERT_TRUE(answer);
        EXPECT_EQ(answer->vetoInfo.state, active ? VetoState::Requested : VetoState::None);
    }
    PolicySelection none;
    seat->common.WaitForChancellorEnactPolicy(none, Platform::UtcClock::Now(), false,
                                              [](const PolicySelection&) { ADD_FAILURE() << "a watcher enacts nothing"; });
    // Gives a late answer the time to show itself before the test ends.
    Advance(20);
}

TEST_F(BotPortsTest, TargetsComeFromTheOfferedListOnly)
{
    const std::vector<int> offered = {3, 5};
    for (int i = 0; i < 50; ++i) {
        // Lives for one pass of the loop and is captured by reference, so the answers have to
        // arrive within the calls.
        auto in = [&](int id) { return id == 3 || id == 5; };
        seat->selection.WaitForHealSelect(0, offered, [&](int id) { EXPECT_TRUE(in(id)); });
        seat->selection.WaitForVertigoSelect(0, offered, [&](int id) { EXPECT_TRUE(in(id)) << "seat 0 only when offered"; });
        seat->selection.WaitForHandshakeSelect(0, offered, [&](int id) { EXPECT_TRUE(in(id)); }, 1, true);
        // The configured candidate 2 is not on offer, so the bot picks from the list, and
        // president 5 may not name himself; only 3 remains.
        seat->selection.WaitForChancellorCandidate(Platform::UtcClock::Now(), -1, true, 5, offered,
                                                   [&](int id) { EXPECT_EQ(id, 3) << "not the president"; });
        ExecutePlayerData execute;
        execute.canSelect = true;
        execute.avaiableplayer = offered;
        seat->selection.WaitForExecuteSelect(execute, [&](int id) { EXPECT_TRUE(in(id)); });
    }
    seat->selection.WaitForInquirySelect(0, {}, [](int id) { EXPECT_EQ(id, -1) << "an empty list answers nobody"; });
    // The configured candidate when he is eligible.
    seat->selection.WaitForChancellorCandidate(Platform::UtcClock::Now(), -1, true, 0, {1, 2, 3},
                                               [](int id) { EXPECT_EQ(id, 2); });
    seat->selection.WaitForChancellorCandidate(Platform::UtcClock::Now(), -1, false, 0, {1, 2},
                                               [](int) { ADD_FAILURE() << "only the president nominates"; });
}

// A game-flow command that counts its host time-outs.
struct CountingCommand : BoardGame::Command::EmptyCommand {
    using EmptyCommand::EmptyCommand;
    // Shared by all instances, because each agent runs its own copy of the command; it has to be
    // set to zero before use.
    static inline int timeouts = 0;
    void OnHostTimeout() override { ++timeouts; }
};

TEST_F(BotPortsTest, AttachedBotHostTimesOutTheRoutersLastCommand)
{
    // While this object lives, records with this opcode are turned into CountingCommand, so copies
    // that agents build from the bus count time-outs too.
    EngineTest::ScopedMaker maker(
        BoardGame::Command::OpCode::EmptyCommand,
        [](GameModel& model, std::unique_ptr<BoardGame::Command::CommandData> record, int) -> CommandPtr {
            BoardGame::Command::EmptyCommandData data;
            // Copies only the common part of the record; an empty command has no fields of its own
            // to fill.
            static_cast<BoardGame::Command::CommandData&>(data) = *record;
            return std::make_shared<CountingCommand>(&model, data);
        });
    CountingCommand::timeouts = 0;
    auto agents = std::make_unique<MultipleAgentGameplayController>(2, true, MatchRuleSet::PolicyCard);
    std::vector<std::unique_ptr<BotPorts>> seats;
    for (int i = 0; i < 2; ++i) {
        auto* agent = agents->GetAgent(i);
        agent->gameModel->SetPlayers(Seats(2));
        agent->gameModel->roleSelector->SetShuffledRoles({RoleList::Liberal, RoleList::Fascist});
        ASSERT_TRUE(agent->gameModel->playerController->AssignRoles(0));
        seats.push_back(std::make_unique<BotPorts>(&repository));
        // Does in one call what MakeMatch does by hand, and gives the router its abilities as
        // well.
        seats.back()->Attach(*agent);
        EXPECT_EQ(agent->gameModel->commonPort, &seats.back()->common);
        EXPECT_NE(agent->router->asyncAbilities, nullptr);
    }
    auto& host = *agents->GetAgent(0)->gameModel;
    // The host's next step does nothing, so no further command follows and the counting command
    // stays the last one.
    host.commandFlow->nextStepHandler = [](BoardGame::Command::ICommand&) {};
    auto n = host.commandFlow->NextNumbers();
    ASSERT_TRUE(host.commandFlow->SendCommandToAll(
        std::make_shared<CountingCommand>(n.commandNumber, n.dayNumber, n.receiveCommandNumber, &host)));
    // Lets the sent command be delivered and run before the waits begin.
    Advance(0.2);
    PolicySelection offered;
    offered.allCards = {LiberalCardModel(1), FascistCardModel(2), LiberalCardModel(3)};
    // Both agents watch a step the absent president holds; only the host's timer acts.
    for (auto& seat : seats) seat->common.WaitForPresidentDiscardCard(Platform::UtcClock::Now(), false, offered, nullptr);
    // The host's time-out falls 3 s after the step's duration, so 4 s is enough to see it.
    Advance(seat->presenter.GetTimersConfig().WaitForPresidentDiscardCard() + 4);
    // Two agents were waiting, so a count of 2 would mean that a client's timer had acted too.
    EXPECT_EQ(CountingCommand::timeouts, 1);
    seats.clear();
    agents.reset();
}

TEST_F(BotPortsTest, KeptBotHabitsNoFinalVoteNoMayorDecisionAlwaysTheAbilityNeverSeatZero)
{
    for (int i = 0; i < 300; ++i) {
        // A first argument of 0 gives no vote even when voting is allowed, and the next line shows
        // the same for seat 3 when it is not allowed.
        seat->common.WaitForVote(0, 1, true, 0, [](int vote) { EXPECT_EQ(vote, 0); }, {true, {}}, 1, 0);
        seat->common.WaitForVote(3, 1, false, 0, [](int vote) { EXPECT_EQ(vote, 0); }, {true, {}}, 1, 0);
    }
    int yes = 0;
    for (int i = 0; i < 300; ++i) seat->common.WaitForVote(3, 1, true, 0, [&](int vote) { yes += vote; }, {true, {}}, 1, 0);
    // Votes are 0 or 1, so the sum counts the yes votes: between 60 and 180 of 300 is a share of
    // 20 to 60 percent.
    EXPECT_GT(yes, 60);
    EXPECT_LT(yes, 180);
    // -1 means nobody, although two targets are on offer; the mayor's prompts below get the same
    // answer.
    seat->selection.WaitForFinalVote(0, {1, 2}, true, [](int chosen) { EXPECT_EQ(chosen, -1); });
    seat->ability.WaitForMayorAbility(0, {1, 2}, true, true, [](int chosen) { EXPECT_EQ(chosen, -1); });
    seat->ability.WaitForTimedMayorAbility(0, {1, 2}, true, true, [](int chosen) { EXPECT_EQ(chosen, -1); }, 5);
    int confirmed = 0;
    // The sum is 1 only if the bot confirms once; a refusal would give 0 and a double answer 2.
    seat->ability.WaitForAbilityUseConfirm(0, [&](bool use) { confirmed += use; });
    EXPECT_EQ(confirmed, 1);
}

TEST_F(BotPortsTest, ProfessionalShootsAboutAThirdOfTheNights)
{
    int none = 0, kovra = 0, citizen = 0;
    for (int i = 0; i < 1000; ++i)
        seat->selection.WaitForProfessionalShotSelect(0, {1}, {2}, [&](int id) {
            (id == -1 ? none : id == 2 ? kovra : citizen)++;
        });
    // The three centres add up to the 1000 nights: 670 without a shot and 330 with one, about
    // three in four of them at the kovra side. The margins absorb random spread.
    EXPECT_NEAR(none, 670, 60);
    EXPECT_NEAR(kovra, 250, 50);
    EXPECT_NEAR(citizen, 80, 35);
}

}  // namespace
