// The host's steps of the policy-card flow inside a running match of bots that never answer,
// so the host waits at every choice: repairs of bad answers, the defaults, once-only steps.
#include <gtest/gtest.h>

#include <algorithm>

#include "match/commands/CommandRegistry.h"
#include "match/commands/policy/ElectionCommands.h"
#include "match/commands/policy/ExecutiveCommands.h"
#include "match/commands/policy/LegislativeCommands.h"
#include "match/commands/policy/MatchSetupCommands.h"
#include "platform/core/Debug.h"
#include "tests/sim/PolicySimHarness.h"

namespace PolicySim {
namespace {

using Command::OpCode;

// Searches the current host's history from the newest command back and returns the first whose
// dynamic type is T, or null when none matches. A command type that ran several times therefore
// yields its latest run, and RunUntil predicates can use the null result as "not yet".
template <typename T>
std::shared_ptr<T> LastOf(PolicyMatchSim& sim)
{
    const auto& history = sim.Agent(sim.HostSeat())->gameModel->commandManager.GetHistory();
    for (auto it = history.rbegin(); it != history.rend(); ++it)
        if (auto typed = std::dynamic_pointer_cast<T>(*it)) return typed;
    return nullptr;
}

// Seven seats with seed 3 and silent bots: each choice stays open until a test answers it through
// Flow() or its time-out supplies the default.
struct WaitingTable {
    // The member is built before this body runs, so logging is on at the end whatever building the
    // simulation set. The tests need that to find their lines through LogCapture.
    WaitingTable() : sim(7, 3, Options()) { Platform::Debug::SetEnabled(true); }
    static SimOptions Options()
    {
        SimOptions options;
        options.silent = true;
        return options;
    }
    // Looked up through HostSeat() on each call, so the reference belongs to the seat that hosts
    // at that moment.
    Logic::PolicyCardFlow& Flow() { return *sim.Match(sim.HostSeat())->flow; }
    Logic::GameModel& HostModel() { return *sim.Agent(sim.HostSeat())->gameModel; }
    // Returns as soon as the flow names this step as its current one. Tests that go on to read the
    // history or the model usually run one more Frame() first.
    bool RunToStep(OpCode op)
    {
        return sim.RunUntil([&] { return Flow().CurrentStep() == op; });
    }
    PolicyMatchSim sim;
};

TEST(PolicyFlow, AForbiddenCandidateIsReplacedByARandomEligiblePlayer)
{
    WaitingTable t;
    ASSERT_TRUE(t.RunToStep(OpCode::WaitForChancellorCandidate));
    Platform::LogCapture log;
    // The sitting president is the bad answer here: he is named as his own chancellor, and the
    // flow has to pick someone else.
    const int president = t.HostModel().governmentCabinetModel.presidentId;
    t.Flow().AnnounceChancellorCandidate(president);
    ASSERT_TRUE(t.RunToStep(OpCode::AnnounceChancellorCandidate));
    t.sim.Frame();
    EXPECT_TRUE(log.Contains("Client sent invalid request so I wanted to random select!"));
    auto announced = LastOf<Command::AnnounceChancellorCandidateCommand>(t.sim);
    ASSERT_TRUE(announced);
    const int chosen = announced->GetData().selectedChancellor;
    EXPECT_NE(chosen, president);
    EXPECT_TRUE(t.HostModel().playerController->IsPlayerInGame(chosen));
    // The step is over: a late answer starts nothing.
    const int sent = t.Flow().SentFlowCommands();
    t.Flow().AnnounceChancellorCandidate(chosen);
    EXPECT_EQ(t.Flow().SentFlowCommands(), sent);
}

TEST(PolicyFlow, MissingVotesCountAsYesAndTheElectionIsAnnouncedOnce)
{
    WaitingTable t;
    // No bot votes, so the result can only come from the defaults filled in when the wait ends:
    // seven entries, one for each seat, all yes.
    ASSERT_TRUE(t.sim.RunUntil([&] { return LastOf<Command::AnnounceElectionResultCommand>(t.sim) != nullptr; }));
    auto result = LastOf<Command::AnnounceElectionResultCommand>(t.sim);
    const auto& votes = result->GetData().votes;
    EXPECT_EQ(static_cast<int>(votes.size()), 7);
    EXPECT_TRUE(std::all_of(votes.begin(), votes.end(), [](const Command::PlayerVoteData& v) { return v.IsYes; }));

    Platform::LogCapture log;
    const int sent = t.Flow().SentFlowCommands();
    // Called by hand after the result is already in the history, this second announcement must
    // only log and leave the sent count as it was.
    t.Flow().AnnounceElectionResult();
    EXPECT_TRUE(log.Contains("[HostRotation] Election has already been announced."));
    EXPECT_EQ(t.Flow().SentFlowCommands(), sent);
}

TEST(PolicyFlow, AnUnansweredExecutionExecutesThePresident)
{
    int executions = 0;
    // Not every match reaches an execution, so seeds 1 to 12 are tried until one does. The check
    // after the loop keeps the test from passing without having compared anything.
    for (uint64_t seed = 1; seed <= 12 && executions == 0; ++seed) {
        PolicyMatchSim sim(8, seed, WaitingTable::Options());
        sim.Run();
        int president = -1;
        for (const auto& command : sim.Agent(sim.HostSeat())->gameModel->commandManager.GetHistory()) {
            // History runs in order, so the president remembered here is the one asked just before
            // the execution that follows. An execution without an earlier wait would be compared
            // with -1 and fail.
            if (auto wait = std::dynamic_pointer_cast<Command::WaitForExecutePlayerCommand>(command))
                president = wait->GetData().presidentId;
            if (auto executed = std::dynamic_pointer_cast<Command::AnnounceExecuteCommand>(command)) {
                EXPECT_EQ(executed->GetData().executedPlayerId, president) << "seed " << seed;
                ++executions;
            }
        }
    }
    EXPECT_GT(executions, 0) << "no seed reached an execution";
}

TEST(PolicyFlow, ASecondEnactmentWithinSixCommandsIsIgnored)
{
    WaitingTable t;
    ASSERT_TRUE(t.sim.RunUntil([&] { return LastOf<Command::EnactPolicyCommand>(t.sim) != nullptr; }));
    t.sim.Frame();
    auto first = LastOf<Command::EnactPolicyCommand>(t.sim);
    ASSERT_TRUE(first->Enacted());
    // The same enactment again, as a host that took over might resend it.
    auto again = Command::EnactPolicyCommand::Create(t.HostModel(), first->GetData().cards);
    // Run directly instead of through the command manager, so no further commands come between the
    // two enactments and the repeat falls inside the six-command window.
    again->Execute();
    EXPECT_FALSE(again->Enacted());
}

TEST(PolicyFlow, AVoterMayChangeHisVoteButARepeatIsDropped)
{
    WaitingTable t;
    ASSERT_TRUE(t.RunToStep(OpCode::WaitForElectChancellor));
    t.sim.Frame();
    // Counts the vote updates that reached the host's history; a repeat dropped by the flow never
    // gets there.
    auto updates = [&] {
        int n = 0;
        for (const auto& c : t.HostModel().commandManager.GetHistory())
            if (c->GetOpCode() == OpCode::UpdateVotes) ++n;
        return n;
    };
    const int before = updates();
    Platform::LogCapture log;
    t.Flow().UpdateVote({1, true});
    t.Flow().UpdateVote({1, true});   // a repeat, before the first echo has run
    t.Flow().UpdateVote({1, false});  // a change
    t.sim.Frame();
    t.sim.Frame();
    t.Flow().UpdateVote({1, false});  // a repeat of the recorded vote
    t.sim.Frame();
    // Four calls give two commands: yes is sent, the second yes is dropped, no is sent as a
    // change, and the last no matches the recorded vote and is dropped.
    EXPECT_EQ(updates() - before, 2);
    EXPECT_TRUE(log.Contains("repeated vote of 1"));
    const auto& votes = t.HostModel().electionDataModel.allPlayerVoteData;
    auto it = std::find_if(votes.begin(), votes.end(), [](const Command::PlayerVoteData& v) { return v.PlayerId == 1; });
    ASSERT_NE(it, votes.end());
    EXPECT_FALSE(it->IsYes) << "the later vote replaced the earlier one";
}

TEST(PolicyFlow, AConversationFinishWithNoFinisherGoesOnAsTheDiscussionItEnded)
{
    // The discussion before the election ends with its state lost: logged, and the president
    // is asked for the candidate change as after that discussion, not left waiting.
    WaitingTable t;
    ASSERT_TRUE(t.RunToStep(OpCode::FinishConversation));
    // With the state set to Null no finisher matches the conversation, so the flow has to fall
    // back on the discussion it remembers.
    t.HostModel().conversationGameStateModel.SetState(Logic::ConversationStateEnum::Null);
    Platform::LogCapture log;
    ASSERT_TRUE(t.RunToStep(OpCode::WaitForChangeChancellor));
    EXPECT_TRUE(log.Contains(Platform::LogLevel::Error, "finished with no way on"));
    EXPECT_EQ(t.Flow().ConversationOfLastDiscussion(), Logic::ConversationStateEnum::ElectionChancellor);

    // After an enactment the same loss leads to the board actions.
    ASSERT_TRUE(t.sim.RunUntil([&] { return LastOf<Command::EnactPolicyCommand>(t.sim) != nullptr; }));
    // Only the remembered discussion is checked in this half; it must have moved on from
    // ElectionChancellor once a policy was enacted.
    EXPECT_EQ(t.Flow().ConversationOfLastDiscussion(), Logic::ConversationStateEnum::EnactPolicyCard);
}

TEST(PolicyFlow, AHostWhoseRolesCannotBeAppliedDoesNotStartTheMatch)
{
    WaitingTable t;
    ASSERT_TRUE(t.RunToStep(OpCode::StartGame));
    auto* match = t.sim.Match(t.sim.HostSeat());
    Platform::LogCapture log;
    // A start whose dealt roles do not fit the table of seven.
    auto start = Command::StartGameCommand::Create(t.HostModel(), {Logic::RoleList::Liberal}, {0}, t.HostModel().deckModel);
    start->Execute();
    EXPECT_TRUE(match->HasSetupFailed());
    EXPECT_TRUE(log.Contains(Platform::LogLevel::Error, "set-up failed"));
    EXPECT_TRUE(t.HostModel().IsGameEnded());
    const int sent = t.Flow().SentFlowCommands();
    // Thirty frames give a step or time-out still pending a chance to send something, which the
    // count would show.
    for (int i = 0; i < 30; ++i) t.sim.Frame();
    EXPECT_EQ(t.Flow().SentFlowCommands(), sent) << "the flow sends nothing after a failed set-up";

    // A client logs it and asks for the host's state.
    const int client = (t.sim.HostSeat() + 1) % 7;
    auto* clientMatch = t.sim.Match(client);
    int asked = 0;
    // Replaces the request with a counter, so the test sees that the client asked exactly once.
    // The failed flag stays unset on a client, since it can still be given the host's state.
    clientMatch->requestHostState = [&] { ++asked; };
    auto& clientModel = *t.sim.Agent(client)->gameModel;
    Command::StartGameCommand::Create(clientModel, {Logic::RoleList::Liberal}, {0}, clientModel.deckModel)->Execute();
    EXPECT_EQ(asked, 1);
    EXPECT_FALSE(clientMatch->HasSetupFailed());
}

TEST(PolicyFlow, TheConfiguredChatValidatorsAndTheFinishManagerAreWhatTheMatchRuns)
{
    WaitingTable t;
    auto* match = t.sim.Match(t.sim.HostSeat());
    ASSERT_TRUE(match->chatActivation && match->finishConversations && match->stateChecker);
    EXPECT_EQ(match->chatActivation->ValidatorCount(), 3u) << "the shipped list";
    auto& players = *t.HostModel().playerController;
    players.isBot = true;
    EXPECT_FALSE(match->IsChatActivationAllowed());
    // The configuration decides: with no validators listed even a bot may chat.
    match->chatActivation = std::make_unique<Logic::ChatActivationEvaluator>(
        std::make_shared<Logic::ChatActivationValidatorFactory>(Logic::ChatActivationValidatorConfigRepository{},
                                                                t.HostModel()));
    EXPECT_TRUE(match->IsChatActivationAllowed());

    // The finish of a discussion goes through the manager's finishers.
    struct Recording : Logic::IFinishConversation {
        // Keeps a reference to the caller's counter, so that counter must outlive the manager that
        // owns this finisher.
        explicit Recording(int& count) : count(count) {}
        Logic::ConversationStateEnum GetConversationState() const override
        {
            return Logic::ConversationStateEnum::ElectionChancellor;
        }
        void CreateActionCommand(Logic::IConversationFinishFlow& flow) override
        {
            ++count;
            // The finisher itself has to send the next step; the wait for WaitForChangeChancellor
            // below depends on this call.
            flow.SendWaitForChangeChancellorCandidate();
        }
        int& count;
    };
    int finished = 0;
    std::vector<std::unique_ptr<Logic::IFinishConversation>> finishers;
    finishers.push_back(std::make_unique<Recording>(finished));
    match->finishConversations = std::make_unique<Logic::FinishConversationsManager>(std::move(finishers));
    // A new manager starts without model or flow, so both are handed over before the match runs on
    // and a discussion can finish.
    match->finishConversations->SetupGameModel(t.HostModel());
    match->finishConversations->SetFinishFlow(match->flow.get());
    ASSERT_TRUE(t.RunToStep(OpCode::WaitForChangeChancellor));
    EXPECT_EQ(finished, 1);

    // The state checker compares whole-state exports.
    match->stateChecker->UpdateState(match->stateChecker->BackupGameData());
    EXPECT_FALSE(match->stateChecker->IsStateChanged());
    // One changed field of the model is enough to make the new export differ from the baseline
    // stored just above.
    t.HostModel().governmentCabinetModel.previousChancellorId = 5;
    EXPECT_TRUE(match->stateChecker->IsStateChanged());
}

TEST(PolicyFlow, AStepWithNoWayOnTakesTheStepItsTimeOutTakes)
{
    // A step the flow has no continuation for would leave the match waiting: logged as an
    // error, and the command's own time-out moves it on.
    struct NoWayOn : Command::ChangeGameStateCommand {
        using ChangeGameStateCommand::ChangeGameStateCommand;
        // Counts and sends nothing, so the test can tell that the flow called the time-out, and
        // that it did so once.
        void OnHostTimeout() override { ++timedOut; }
        int timedOut = 0;
    };
    WaitingTable t;
    ASSERT_TRUE(t.RunToStep(OpCode::WaitForChancellorCandidate));
    t.sim.Frame();
    auto& model = t.HostModel();
    auto data = Command::CommandRegistry::MakeData<Command::ChangeGameStateCommandData>(
        OpCode::ChangeGameState, t.Flow().CurrentStepNumber(), model.GetDayCounter(),
        model.commandManager.recieveCommandNumber);
    // The next state is the present one, so the step itself changes no game state and only its
    // ending matters.
    data.nextGameState = model.commandChecker.GetGameState();
    auto step = std::make_shared<NoWayOn>(&model, data);
    // As the host's router runs the copy of a step it sent: its end drives the flow on.
    std::weak_ptr<Command::ICommand> weak = step;
    // The step owns this callback. Capturing it by shared pointer would make it own itself and
    // never be freed, hence the weak pointer that is locked when the step ends.
    step->SetOnComplete([&model, weak] {
        if (auto c = weak.lock()) model.commandFlow->OnCommandFinished(*c);
    });
    Platform::LogCapture log;
    model.commandManager.AddCommand(step);
    ASSERT_TRUE(t.sim.RunUntil([&] { return step->timedOut > 0; }));
    EXPECT_EQ(step->timedOut, 1);
    EXPECT_TRUE(log.Contains(Platform::LogLevel::Error, "no step follows opcode 45"));
}

}  // namespace
}  // namespace PolicySim
