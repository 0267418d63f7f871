// The host's steps of the policy-card flow inside a running match of bots that never answer,
// so the host waits at every choice: repairs of bad answers, the defaults, once-only steps.
#include <gtest/gtest.h>

#include <algorithm>

#include "match/commands/policy/ElectionCommands.h"
#include "match/commands/policy/ExecutiveCommands.h"
#include "match/commands/policy/LegislativeCommands.h"
#include "platform/core/Debug.h"
#include "tests/sim/PolicySimHarness.h"

namespace PolicySim {
namespace {

using Command::OpCode;

template <typename T>
std::shared_ptr<T> LastOf(PolicyMatchSim& sim)
{
    const auto& history = sim.Agent(sim.HostSeat())->gameModel->commandManager.GetHistory();
    for (auto it = history.rbegin(); it != history.rend(); ++it)
        if (auto typed = std::dynamic_pointer_cast<T>(*it)) return typed;
    return nullptr;
}

struct WaitingTable {
    WaitingTable() : sim(7, 3, Options()) { Platform::Debug::SetEnabled(true); }
    static SimOptions Options()
    {
        SimOptions options;
        options.silent = true;
        return options;
    }
    Logic::PolicyCardFlow& Flow() { return *sim.Match(sim.HostSeat())->flow; }
    Logic::GameModel& HostModel() { return *sim.Agent(sim.HostSeat())->gameModel; }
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
    ASSERT_TRUE(t.sim.RunUntil([&] { return LastOf<Command::AnnounceElectionResultCommand>(t.sim) != nullptr; }));
    auto result = LastOf<Command::AnnounceElectionResultCommand>(t.sim);
    const auto& votes = result->GetData().votes;
    EXPECT_EQ(static_cast<int>(votes.size()), 7);
    EXPECT_TRUE(std::all_of(votes.begin(), votes.end(), [](const Command::PlayerVoteData& v) { return v.IsYes; }));

    Platform::LogCapture log;
    const int sent = t.Flow().SentFlowCommands();
    t.Flow().AnnounceElectionResult();
    EXPECT_TRUE(log.Contains("[HostRotation] Election has already been announced."));
    EXPECT_EQ(t.Flow().SentFlowCommands(), sent);
}

TEST(PolicyFlow, AnUnansweredExecutionExecutesThePresident)
{
    int executions = 0;
    for (uint64_t seed = 1; seed <= 12 && executions == 0; ++seed) {
        PolicyMatchSim sim(8, seed, WaitingTable::Options());
        sim.Run();
        int president = -1;
        for (const auto& command : sim.Agent(sim.HostSeat())->gameModel->commandManager.GetHistory()) {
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
    again->Execute();
    EXPECT_FALSE(again->Enacted());
}

}  // namespace
}  // namespace PolicySim
