// A whole match of a small poll game, run by N agents in one process on the offline message
// bus and the simulated clock: the host sets the phase, opens a vote for each player in turn,
// every agent's bot answers after a delay as a player message, the host echoes each accepted
// vote as an update and moves on when all are in or its time-out fires, then finishes. A
// second run moves the host mid-round: the new host resumes from the last command it received.
// The rule sets' flows are built on the same machinery.
#include <gtest/gtest.h>

#include <map>
#include <set>
#include <memory>
#include <string>
#include <tuple>
#include <vector>

#include "match/commands/CommandRegistry.h"
#include "match/commands/MatchSetupCommandData.h"
#include "match/commands/PlayerMessageCommandData.h"
#include "match/commands/VotingCommandData.h"
#include "match/engine/CommandFactory.h"
#include "match/engine/CommandFlow.h"
#include "match/engine/CommandTime.h"
#include "match/engine/GameplayControllers.h"
#include "platform/core/Loop.h"
#include "tests/match/engine/EngineTestCommands.h"

using namespace BoardGame::Logic;
using BoardGame::Command::GameStates;
using BoardGame::Command::OpCode;
using Platform::Loop;
namespace Cmd = BoardGame::Command;

namespace {

// Rounds are numbered 0 to 2, and the round number is also the seat being voted on, so a table
// needs at least three seats.
constexpr int kRounds = 3;
// The last seat must not be the one voted on in this round, or it would have no vote to withhold.
// With three seats, seat 1 is voted on and seat 2 stays silent.
constexpr int kSilentRound = 1;       // the last seat's bot does not answer in this round
// Must stay above the longest bot delay of 3 seconds, so that only a missing vote can run a round
// into the time-out.
constexpr double kHostTimeout = 10.0;  // seconds the host waits for missing votes

// Gives the commands below one constructor to inherit, taking a model and a record, which is the
// call MakerOf makes.
template <typename TData>
struct Typed : Cmd::BasicCommand<TData> {
    Typed(GameModel* model, const TData& record) : Cmd::BasicCommand<TData>(model, record) {}
};

// What every agent executes.
struct ChangeState : Typed<Cmd::ChangeGameStateCommandData> {
    using Typed::Typed;
    void Execute() override
    {
        gameModel->commandChecker.SetGameState(data.nextGameState);
        Finish();
    }
};

struct WaitForVote : Typed<Cmd::WaitForInitialVoteCommandData> {
    using Typed::Typed;
    // Static because each agent executes its own command objects while the tests read the results
    // in one place. SetUp clears both containers, since they would otherwise carry over from one
    // test to the next.
    static inline std::vector<float> spentSeen;
    static inline std::map<const GameModel*, int> roundSeen;  // the last round each agent opened
    void Execute() override
    {
        Finish();  // a prompt: the queue moves on, the answer comes back as a message
        GameModel& model = *gameModel;
        // Recorded before the voter check below, so the seat being voted on notes the round too.
        // The second test depends on this: agent 1 takes over in round 1, where it is itself the
        // target and returns early. Recording later would leave it at round 0, and Recover would
        // reopen the wrong round.
        roundSeen[&model] = data.toBeVoted;
        const int me = model.playerController->localPlayerId;
        if (std::find(data.remianToBeVoted.begin(), data.remianToBeVoted.end(), me) == data.remianToBeVoted.end())
            return;
        const int round = data.toBeVoted;
        if (round == kSilentRound && me == model.playerCount - 1) return;
        // Measures from the time the host stamped into the record to this execution. The first
        // test expects each value to stay below half a second.
        spentSeen.push_back(CommandTime::SpentSecondsSince(data.utcNow));
        const int target = data.toBeVoted;
        // Gives a fixed but mixed pattern of votes: seat 2 voting on seat 1 gives 3 % 2 = 1, seat
        // 3 gives 0.
        const int vote = (me + target) % 2;
        auto* router = model.agentCommandRouter;
        // Captures plain values and the router pointer rather than this, because the answer runs
        // after Execute has returned and must not depend on the command still existing.
        auto answer = [router, me, target, vote] {
            Cmd::Json payload = Cmd::Json::object();
            payload["Item1"] = vote;
            payload["Item2"] = me;
            payload["Item3"] = target;
            router->SendPlayerMessage(MessageOpcodes::InitialVote, payload.dump(), true);
        };
        // Bots think for a second or three, each seat differently.
        model.commandInvoker->CallActionsByDelay({[] {}, answer}, 1.0 + me % 3);
    }
};

struct UpdateVote : Typed<Cmd::UpdateInitialVotesCommandData> {
    using Typed::Typed;
    void Execute() override
    {
        gameModel->SetInitialVote(data.voteOfPlayerToPlayer);
        Finish();
    }
};

struct FinishMatch : Typed<Cmd::FinishGameCommandData> {
    using Typed::Typed;
    void Execute() override
    {
        gameModel->winnerSide = data.isKovraWon;
        gameModel->SetGameEnded();
        Finish();
    }
};

// The host's side of the poll: its flow and its reading of player messages.
struct PollHost {
    // Each agent gets its own PollHost, but its round stays at -1 until startStep or Recover sets
    // it. Until then OnMessage drops any vote for a real seat, because no target matches -1.
    explicit PollHost(GameModel& m) : model(m) {}
    GameModel& model;
    int round = -1;  // no round until this agent starts the match or takes it over
    std::set<int> votersThisRound;
    std::vector<int> acceptedVoters;
    int refusedSenders = 0;
    int accepted = 0;
    int timeouts = 0;
    bool finished = false;
    // Checked by the next-step handler and by the pending time-out, the two ways in which an agent
    // that has left could still push the match forward.
    bool active = true;  // false once this agent has left the match

    // Everyone but the seat being voted on. The number does not shrink when a seat leaves, so
    // after the host change no round can fill up and each one ends by time-out.
    int Voters() const { return model.playerCount - 1; }

    // The new host's recovery: reopen the round its last wait command opened.
    bool Recover()
    {
        // Falls back to round 0 if this agent has not executed a wait command yet. Votes the old
        // host had accepted are not carried over: the round is opened afresh and the bots are
        // asked again.
        round = WaitForVote::roundSeen.count(&model) ? WaitForVote::roundSeen[&model] : 0;
        OpenRound();
        return true;
    }

    template <typename TData>
    void Send(OpCode code, const std::function<void(TData&)>& fill)
    {
        // The numbers are drawn first and put into the record by MakeData, so fill only has to set
        // the fields particular to the opcode.
        auto n = model.commandFlow->NextNumbers();
        auto data = Cmd::CommandRegistry::MakeData<TData>(code, n.commandNumber, n.dayNumber, n.receiveCommandNumber);
        fill(data);
        auto command = std::make_shared<RecordCommand>(std::make_unique<TData>(data),
                                                       std::string(Cmd::CommandRegistry::Find(code)->commandName), true);
        // ASSERT_TRUE needs a function returning void and leaves only Send on failure, so the
        // caller carries on with its own next statement.
        ASSERT_TRUE(model.commandFlow->SendCommandToAll(command)) << "refused opcode " << static_cast<int>(code);
    }

    void OpenRound()
    {
        // Cleared before the state change goes out, so votes from the previous round cannot count
        // towards this one. The prompt for votes is not sent here but in NextStep, once the state
        // change is done.
        votersThisRound.clear();
        Send<Cmd::ChangeGameStateCommandData>(OpCode::ChangeGameState,
                                              [](auto& d) { d.nextGameState = GameStates::Voting; });
    }

    void NextStep(Cmd::ICommand& done)
    {
        // One round runs as a chain: a finished ChangeGameState sends the wait command and starts
        // the time-out, and each finished vote update checks whether the round is full. The wait
        // command itself falls to default, so the flow then rests until a vote or the time-out
        // arrives. FinishGame also falls to default, which ends the chain.
        switch (done.GetOpCode()) {
        case OpCode::ChangeGameState: {
            // A copy for the time-out to keep, since the member moves on when the round closes.
            const int thisRound = round;
            Send<Cmd::WaitForInitialVoteCommandData>(OpCode::WaitForInitialVote, [&](auto& d) {
                d.toBeVoted = thisRound;
                for (int id = 0; id < model.playerCount; ++id)
                    if (id != thisRound) d.remianToBeVoted.push_back(id);
                d.utcNow = CommandTime::ServerNow();
            });
            // The time-out is not cancelled when a round closes early; it fires anyway and finds
            // out that it is stale. If round 0 fills after 3 seconds, its time-out still runs at
            // 10 seconds, sees round 1 and returns. Without the comparison it would cut round 1
            // short.
            model.commandInvoker->CallActionsByDelay({[] {}, [this, thisRound] {
                                                          if (round != thisRound || finished || !active) return;
                                                          ++timeouts;
                                                          CloseRound();
                                                      }},
                                                     kHostTimeout);
            break;
        }
        case OpCode::AnnounceInitialVote:
            // Tested when an update has been executed rather than when a message arrives, so the
            // host has applied a vote before that vote can close the round.
            if (static_cast<int>(votersThisRound.size()) == Voters()) CloseRound();
            break;
        default:
            break;
        }
    }

    void CloseRound()
    {
        // The round advances before anything is sent, which turns late votes and the old time-out
        // stale at once. After round 2 the counter becomes 3, the test fails and the match is
        // finished instead.
        if (++round < kRounds) {
            OpenRound();
            return;
        }
        finished = true;
        Send<Cmd::FinishGameCommandData>(OpCode::FinishGame, [](auto& d) { d.isKovraWon = 0; });
    }

    void OnMessage(const Cmd::MessageCommandData& message, int sender)
    {
        PlayerMessageInfo info{message.messageOpcode, message.message, message.dayNumber,
                               message.receiveCommandNumber, sender};
        // The checker judges the message against this agent's current receive number and day. What
        // it turns down is dropped without being counted in refusedSenders.
        if (!model.commandChecker.AcceptMessage(info, model.commandManager.recieveCommandNumber,
                                                model.GetDayCounter()))
            return;
        auto payload = Cmd::Json::parse(message.message);
        const int voter = payload["Item2"].get<int>();
        // Compares the seat claimed in the payload with the sender delivered alongside the
        // message. It comes before the insert below, so a forged vote cannot use up the real
        // seat's place in the round.
        if (voter != sender) {
            ++refusedSenders;
            return;
        }
        if (payload["Item3"].get<int>() != round) return;  // a late answer to a closed round
        if (!votersThisRound.insert(voter).second) return;  // resent to a new host, or asked twice
        ++accepted;
        acceptedVoters.push_back(voter);
        // Same order as the payload: vote, voter, target. Seat 2 voting 1 on seat 1 becomes (1, 2,
        // 1).
        const auto triple = std::make_tuple(payload["Item1"].get<int>(), voter, payload["Item3"].get<int>());
        Send<Cmd::UpdateInitialVotesCommandData>(OpCode::AnnounceInitialVote,
                                                 [&](auto& d) { d.voteOfPlayerToPlayer = triple; });
    }
};

struct HostMessage : Typed<Cmd::MessageCommandData> {
    HostMessage(GameModel* model, const Cmd::MessageCommandData& record, int sender, PollHost* host)
        : Typed(model, record), sender_(sender), host_(host) {}
    void Execute() override
    {
        // Finished before the hand-over, so this message is already done when OnMessage sends an
        // update of its own.
        Finish();
        host_->OnMessage(data, sender_);
    }
    bool HasHostTimeout() const override { return false; }

private:
    int sender_;
    PollHost* host_;
};

template <typename TCommand, typename TData>
CommandFactory::Maker MakerOf()
{
    // The cast is unchecked, so TData must be the record type that belongs to the opcode the maker
    // is registered under. The sender is ignored here, which is why HostMessage needs a maker of
    // its own.
    return [](GameModel& model, std::unique_ptr<Cmd::CommandData> record, int) -> CommandPtr {
        return std::make_shared<TCommand>(&model, static_cast<const TData&>(*record));
    };
}

std::vector<PlayerData> Seats(int count)
{
    std::vector<PlayerData> seats;
    for (int i = 0; i < count; ++i) {
        PlayerData p;
        p.playerName = "seat" + std::to_string(i);
        p.userId = i;
        seats.push_back(p);
    }
    return seats;
}

// The host commands an agent executed: (number, opcode), player messages left out.
std::vector<std::pair<int, int>> HostCommands(SingleAgentGameplayController& agent)
{
    std::vector<std::pair<int, int>> seen;
    for (auto& command : agent.GetCommandManager().GetHistory())
        if (command->GetOpCode() != OpCode::MessageCommand)
            seen.emplace_back(command->Number(), command->GetCommandOpCode());
    return seen;
}

class OfflineMatch : public ::testing::TestWithParam<int> {
protected:
    void SetUp() override
    {
        // The loop is shared by the whole process, so actions left from an earlier test must be
        // gone before new agents are built.
        Loop::Main().Reset();
        WaitForVote::spentSeen.clear();
        WaitForVote::roundSeen.clear();
        makers.emplace_back(std::make_unique<EngineTest::ScopedMaker>(
            OpCode::ChangeGameState, MakerOf<ChangeState, Cmd::ChangeGameStateCommandData>()));
        makers.emplace_back(std::make_unique<EngineTest::ScopedMaker>(
            OpCode::WaitForInitialVote, MakerOf<WaitForVote, Cmd::WaitForInitialVoteCommandData>()));
        makers.emplace_back(std::make_unique<EngineTest::ScopedMaker>(
            OpCode::AnnounceInitialVote, MakerOf<UpdateVote, Cmd::UpdateInitialVotesCommandData>()));
        makers.emplace_back(std::make_unique<EngineTest::ScopedMaker>(
            OpCode::FinishGame, MakerOf<FinishMatch, Cmd::FinishGameCommandData>()));
        makers.emplace_back(std::make_unique<EngineTest::ScopedMaker>(
            OpCode::MessageCommand,
            [this](GameModel& model, std::unique_ptr<Cmd::CommandData> record, int sender) -> CommandPtr {
                // The poll is looked up when a message command is made, not when the maker is
                // registered, so it does not matter that polls is filled further down. A model
                // without an entry would make at() throw.
                return std::make_shared<HostMessage>(&model, static_cast<const Cmd::MessageCommandData&>(*record),
                                                     sender, polls.at(&model).get());
            }));

        const int count = GetParam();
        match = std::make_unique<MultipleAgentGameplayController>(count, true);
        ASSERT_EQ(match->agents.size(), static_cast<size_t>(count));
        for (auto& agent : match->agents) {
            GameModel* model = agent->gameModel.get();
            model->SetPlayers(Seats(count));
            auto poll = std::make_unique<PollHost>(*model);
            // The callbacks below keep this raw pointer. It stays valid after the move, because
            // only ownership passes to the map and the object does not change its address.
            PollHost* host = poll.get();
            polls[model] = std::move(poll);
            // Runs on the agent whose StartMatch is called; the other agents' polls stay at round
            // -1.
            model->commandFlow->startStep = [host] {
                host->round = 0;
                host->OpenRound();
            };
            model->commandFlow->nextStepHandler = [host](Cmd::ICommand& done) {
                if (host->active) host->NextStep(done);
            };
            // The command passed in is ignored, as Recover goes by the round this agent last noted
            // in roundSeen.
            agent->router->hostRotationRecovery = [host](const CommandPtr&) { return host->Recover(); };
            // After every command on every agent: backup, restore and backup again give the same text.
            auto* state = &model->gameStateDataManager;
            agent->GetCommandManager().onExecuted = [this, state](const Cmd::ICommand&) {
                ++executed;
                const std::string once = state->BackupAllData();
                // A failed restore counts as a mismatch and skips the second backup. The restore
                // works on the live state in the middle of the match, so a field altered on the
                // way would also show up in the later comparisons.
                if (!state->RestoreAllData(once) || state->BackupAllData() != once) ++backupMismatches;
            };
        }
    }
    void TearDown() override
    {
        // The match goes first because its callbacks point into polls. No frame runs between here
        // and the loop reset, so actions still pending cannot reach destroyed agents through a
        // tick.
        match.reset();
        polls.clear();
        makers.clear();
        Loop::Main().Reset();
    }

    PollHost& Poll(int agent) { return *polls.at(match->GetAgent(agent)->gameModel.get()); }

    // Runs frames until the acting host has finished, then lets the clients drain.
    void Run(int actingHost, const std::function<void()>& eachFrame)
    {
        auto& model = *match->GetAgent(actingHost)->gameModel;
        // Capped at 2700 frames, or 90 simulated seconds, so a match that gets stuck ends in
        // failed expectations rather than an endless loop. It stops when the acting host has
        // executed the finish command, not when it has merely sent it.
        for (int frame = 0; frame < 30 * 90 && !model.IsGameEnded(); ++frame) {
            // Called before the tick, so whatever the test injects is in place when the frame
            // runs.
            if (eachFrame) eachFrame();
            Loop::Main().Tick(1.0 / 30);
        }
        for (int frame = 0; frame < 10; ++frame) Loop::Main().Tick(1.0 / 30);
    }

    // Every agent from `first` on agrees with the acting host.
    void ExpectClientsAgree(int actingHost, int first)
    {
        auto& hostAgent = *match->GetAgent(actingHost);
        const auto hostSequence = HostCommands(hostAgent);
        const auto& hostModel = *hostAgent.gameModel;
        // Starting at first leaves out seats that have left the match, whose history and state
        // stop early.
        for (int i = first; i < GetParam(); ++i) {
            if (i == actingHost) continue;
            SCOPED_TRACE("agent " + std::to_string(i));
            auto& client = *match->GetAgent(i);
            const auto& model = *client.gameModel;
            EXPECT_EQ(HostCommands(client), hostSequence);
            EXPECT_TRUE(model.IsGameEnded());
            EXPECT_EQ(model.commandChecker.GetGameState(), GameStates::Finished);
            EXPECT_EQ(model.initialVotes, hostModel.initialVotes);
            EXPECT_EQ(model.initialVoteCount, hostModel.initialVoteCount);
            EXPECT_EQ(model.commandManager.recieveCommandNumber, hostModel.commandManager.recieveCommandNumber);
            EXPECT_EQ(model.playerController->disconnectedPlayers, hostModel.playerController->disconnectedPlayers);
            EXPECT_EQ(model.gameStateDataManager.BackupAllData(), hostModel.gameStateDataManager.BackupAllData());
            EXPECT_TRUE(model.commandManager.IsIdle());
        }
        // Unlike the checks above, this covers every agent, including one that has left.
        EXPECT_EQ(backupMismatches, 0);
    }

    std::vector<std::unique_ptr<EngineTest::ScopedMaker>> makers;
    std::unique_ptr<MultipleAgentGameplayController> match;
    // Keyed by model because that is what a maker is handed when it has to find the agent's poll.
    std::map<const GameModel*, std::unique_ptr<PollHost>> polls;
    int backupMismatches = 0;
    int executed = 0;
};

TEST_P(OfflineMatch, WholeMatchRunsOnTheBusAndEveryClientAgreesWithTheHost)
{
    const int count = GetParam();
    auto& hostAgent = *match->GetAgent(0);
    PollHost& host = Poll(0);
    hostAgent.gameModel->StartMatch(hostAgent.invoker.get());

    const double start = Loop::Main().Time();
    bool forged = false;
    Run(0, [&] {
        // The callback runs on every frame, so the flag limits it to one forged message, sent once
        // voting is open. Agent 1 claims to be seat 2, a seat that exists at every table size
        // used.
        if (!forged && hostAgent.gameModel->commandChecker.GetGameState() == GameStates::Voting) {
            // A bot that claims another seat's vote is caught by the sender the bus delivers.
            match->GetAgent(1)->router->SendPlayerMessage(MessageOpcodes::InitialVote,
                                                          R"({"Item1":1,"Item2":2,"Item3":0})", true);
            forged = true;
        }
    });

    ASSERT_TRUE(host.finished);
    EXPECT_EQ(host.timeouts, 1) << "only the round with a silent bot waits for the time-out";
    EXPECT_GE(Loop::Main().Time() - start, kHostTimeout) << "the time-out ran on the simulated clock";
    EXPECT_EQ(host.refusedSenders, 1);
    // Every voter in every round, less the one silent bot: three seats give 3 * 2 - 1 = 5 and ten
    // give 3 * 9 - 1 = 26. The forged message adds nothing, and seat 2's own vote still counts.
    EXPECT_EQ(host.accepted, kRounds * (count - 1) - 1);
    // A lower bound showing that the backup check really ran. With three seats, each agent
    // executes 3 state changes, 3 waits, 5 updates and 1 finish, so 36 in all against a bound of
    // 27.
    EXPECT_GT(executed, count * kRounds * 3);
    for (float spent : WaitForVote::spentSeen) EXPECT_LT(spent, 0.5f) << "no agent is late in one process";
    ExpectClientsAgree(0, 1);
}

TEST_P(OfflineMatch, HostLeavesMidRoundAndTheNewHostResumesFromItsLastCommand)
{
    const int count = GetParam();
    auto& oldHost = *match->GetAgent(0);
    auto& newHost = *match->GetAgent(1);
    oldHost.gameModel->StartMatch(oldHost.invoker.get());

    int highestOldNumber = 0;
    bool moved = false;
    // Run watches agent 1 from the start, because agent 0 is off the bus before the match ends.
    Run(1, [&] {
        // Waits until the old host has accepted a vote in the silent round. The silent bot keeps
        // that round open until the time-out, so the change surely falls in the middle of a round.
        if (moved || Poll(0).round != kSilentRound || Poll(0).votersThisRound.empty()) return;
        moved = true;
        highestOldNumber = oldHost.GetCommandManager().GetLastCommandNumber();
        // The old host drops out: off the bus, its flow silent.
        Poll(0).active = false;
        match->Bus()->Unsubscribe(0);
        // Every agent, the departed one included, has the new host id before any of them is
        // notified of the change.
        for (auto& agent : match->agents) agent->network->SetHostLogicalId(1);
        newHost.network->NotifyBecameHost();
        newHost.network->NotifyLeaveForHost(0);
        for (int i = 2; i < count; ++i) match->GetAgent(i)->network->NotifyLeaveForClient(0);
    });

    ASSERT_TRUE(moved);
    PollHost& host = Poll(1);
    ASSERT_TRUE(host.finished) << "the new host finished the match";
    EXPECT_TRUE(newHost.IsHost());
    EXPECT_TRUE(newHost.gameModel->hostChanged);
    EXPECT_GE(host.timeouts, 1) << "the departed seat never answers the new host";
    // Seat 0 voted under the old host only, so none of its votes may appear among those the new
    // host accepted.
    EXPECT_EQ(std::count(host.acceptedVoters.begin(), host.acceptedVoters.end(), 0), 0);
    EXPECT_EQ(Poll(0).timeouts, 0) << "the old host's pending time-out did nothing";

    const auto sequence = HostCommands(newHost);
    for (size_t i = 1; i < sequence.size(); ++i)
        EXPECT_LT(sequence[i - 1].first, sequence[i].first) << "numbering runs on past the old host's";
    ASSERT_FALSE(sequence.empty());
    EXPECT_GT(sequence.back().first, highestOldNumber);
    EXPECT_EQ(sequence.back().second, static_cast<int>(OpCode::FinishGame));
    // The rounds opened are 0, 1, 1 and 2, which makes four state changes for three rounds.
    EXPECT_EQ(std::count_if(sequence.begin(), sequence.end(),
                            [](const auto& c) { return c.second == static_cast<int>(OpCode::ChangeGameState); }),
              kRounds + 1)
        << "the round the old host left open is opened once more, the others once";
    // The acting host is skipped in the loop, so the comparison really begins at agent 2, and the
    // departed agent 0 is left out.
    ExpectClientsAgree(1, 1);
}

// Three is the smallest table that works: rounds 0 to 2 each need a seat to vote on, and the
// silent last seat must differ from seat 1.
INSTANTIATE_TEST_SUITE_P(TableSizes, OfflineMatch, ::testing::Values(3, 6, 10));

}  // namespace
