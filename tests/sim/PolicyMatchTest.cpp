// Whole policy-card matches of bots on the offline bus: every seat count, many seeds; matches
// where nobody answers; a host change and a rejoin in the middle of a match.
#include <gtest/gtest.h>

#include <algorithm>
#include <map>
#include <set>
#include <tuple>

#include "tests/sim/PolicySimHarness.h"

namespace PolicySim {
namespace {

using Command::OpCode;

std::vector<int> SeatCounts()
{
    std::vector<int> counts;
    for (int n : PolicyCardConfig()->SupportedPlayerCounts())
        if (n >= 5 && n <= 10) counts.push_back(n);
    return counts;
}

void ExpectFinishedInAgreement(PolicyMatchSim& sim, const std::string& what)
{
    EXPECT_TRUE(sim.IsFinished()) << what << ": no result after " << sim.HostCommandCount() << " commands;"
                                  << sim.HostTail();
    EXPECT_GE(sim.Winner(), 0) << what;
    EXPECT_LE(sim.Winner(), 2) << what;
    EXPECT_TRUE(sim.Desync().empty()) << what << ": " << sim.Desync().substr(0, 4000);
    EXPECT_GT(sim.ComparedSnapshots(), 0) << what;
    for (int seat = 0; seat < sim.PlayerCount(); ++seat) {
        auto* agent = sim.Agent(seat);
        if (!agent) continue;
        EXPECT_EQ(agent->gameModel->winnerSide, sim.Winner()) << what << " seat " << seat;
        // The statistics record goes out once, from the host.
        EXPECT_EQ(sim.Match(seat)->statsSender->HasSent(), seat == sim.HostSeat()) << what << " seat " << seat;
    }
}

// (seat count, block of ten seeds): fifty seeds per seat count, in blocks that each stay short.
class PolicyMatchBySeats : public ::testing::TestWithParam<std::tuple<int, int>> {};

TEST_P(PolicyMatchBySeats, SeededBotMatchesReachAResultInAgreement)
{
    const auto [players, block] = GetParam();
    for (uint64_t seed = block * 10 + 1; seed <= static_cast<uint64_t>(block * 10 + 10); ++seed) {
        PolicyMatchSim sim(players, seed);
        sim.Run();
        ExpectFinishedInAgreement(sim, std::to_string(players) + " players, seed " + std::to_string(seed));
        if (HasFailure()) return;
    }
}

INSTANTIATE_TEST_SUITE_P(SeatCounts, PolicyMatchBySeats,
                         ::testing::Combine(::testing::ValuesIn(SeatCounts()), ::testing::Range(0, 5)));

TEST(PolicyMatchCoverage, SeededMatchesReachEveryBranchOfTheFlow)
{
    const std::set<OpCode> wanted = {
        OpCode::AnnounceChaosReachedToMaximumCommand, OpCode::WaitForSpecialElection,
        OpCode::AnnounceTop3StorageCardsToPresident,  OpCode::WaitForSelectPlayerForInspect,
        OpCode::WaitForPresidentSelectPlayerPartyType, OpCode::WaitForExecutePlayer,
        OpCode::WaitForPresidentConfirmVeto,          OpCode::AnnounceZulmekZone,
        OpCode::CalculateDeserterPlayers,             OpCode::FinishGame};
    std::set<OpCode> reached;
    std::set<int> winners;
    for (uint64_t seed = 1; seed <= 12 && !std::includes(reached.begin(), reached.end(), wanted.begin(), wanted.end());
         ++seed)
        for (int players : SeatCounts()) {
            SimOptions options;
            options.contrary = seed % 2 == 0;  // every other round with naysayers and vetoes
            PolicyMatchSim sim(players, 500 + seed, options);
            sim.Run();
            ExpectFinishedInAgreement(sim, "coverage, " + std::to_string(players) + " players");
            for (auto op : sim.HostOpCodes()) reached.insert(op);
            winners.insert(sim.Winner());
        }
    for (OpCode op : wanted) EXPECT_TRUE(reached.count(op)) << "no match reached opcode " << static_cast<int>(op);
    EXPECT_GE(winners.size(), 2u) << "every match ended the same way";
}

TEST(PolicyMatch, NobodyAnswersAndTheDefaultsFinishTheMatch)
{
    for (int players : SeatCounts()) {
        for (uint64_t seed = 1; seed <= 3; ++seed) {
            SimOptions options;
            options.silent = true;
            PolicyMatchSim sim(players, seed, options);
            sim.Run();
            ExpectFinishedInAgreement(sim, "silent, " + std::to_string(players) + " players, seed " + std::to_string(seed));
            if (HasFailure()) return;
        }
    }
}

TEST(PolicyMatch, TheSameSeedReplaysTheSameMatch)
{
    auto play = [] {
        PolicyMatchSim sim(7, 42);
        sim.Run();
        return std::make_pair(sim.Winner(), sim.HostCommandCount());
    };
    EXPECT_EQ(play(), play());
}

TEST(PolicyMatch, HostChangeAtChosenCommandsFinishesInAgreement)
{
    for (int at : {12, 40, 90, 160}) {
        PolicyMatchSim sim(7, 100 + at);
        ASSERT_TRUE(sim.RunUntil([&] { return sim.HostCommandCount() >= at; })) << "match ended before " << at;
        sim.ChangeHost();
        EXPECT_EQ(sim.HostSeat(), 1);
        sim.Run();
        ExpectFinishedInAgreement(sim, "host change at " + std::to_string(at));
        if (HasFailure()) return;
    }
}

TEST(PolicyMatch, TwoHostChangesInOneMatch)
{
    PolicyMatchSim sim(8, 7);
    ASSERT_TRUE(sim.RunUntil([&] { return sim.HostCommandCount() >= 30; }));
    sim.ChangeHost();
    ASSERT_TRUE(sim.RunUntil([&] { return sim.HostCommandCount() >= 80; }));
    sim.ChangeHost();
    EXPECT_EQ(sim.HostSeat(), 2);
    sim.Run();
    ExpectFinishedInAgreement(sim, "two host changes");
}

TEST(PolicyMatch, RejoinedClientEndsInTheSameStateAsTheOthers)
{
    PolicyMatchSim sim(6, 11);
    ASSERT_TRUE(sim.RunUntil([&] { return sim.HostCommandCount() >= 40; }));
    sim.DropClient(3);
    // Back while the host waits on a time-out, so nothing is sent between the serve and the data.
    ASSERT_TRUE(sim.RunUntil([&] {
        auto* host = sim.Match(sim.HostSeat());
        return host->flow->CurrentStep() == OpCode::WaitForChangeChancellor;
    })) << sim.HostTail();
    sim.RejoinClient(3);
    ASSERT_TRUE(sim.RunUntil([&] { return !sim.Agent(3)->gameModel->IsInPendingMode(); }))
        << "the host never served the rejoin";
    sim.Run();
    ExpectFinishedInAgreement(sim, "rejoin");
    // The rejoined seat took part from its restored state on.
    EXPECT_EQ(sim.Agent(3)->gameModel->playerController->PlayerCount(), 6);
}

TEST(PolicyMatch, NothingIsSentOrCountedAfterTheEnd)
{
    // Players leave at different times after the end: whatever ran then would reach some only.
    PolicyMatchSim sim(6, 3);
    ASSERT_TRUE(sim.Run()) << sim.HostTail();
    // The host's commands each seat has run (players' messages resent to a new host aside).
    auto executed = [&](int seat) {
        const auto& history = sim.Agent(seat)->gameModel->commandManager.GetHistory();
        return size_t(std::count_if(history.begin(), history.end(), [](const auto& c) {
            return c->GetOpCode() != OpCode::MessageCommand && c->GetOpCode() != OpCode::SendReact;
        }));
    };
    const int host = sim.HostSeat();
    const size_t hostHad = executed(host);
    sim.Match(host)->flow->SyncData();  // as a rejoin served after the end would ask
    for (int i = 0; i < 10; ++i) sim.Frame();
    EXPECT_EQ(executed(host), hostHad) << sim.HostTail();

    std::map<int, std::pair<size_t, int>> before;  // seat -> (commands run, enactment distance)
    for (int seat = 0; seat < sim.PlayerCount(); ++seat)
        if (seat != host) before[seat] = {executed(seat), sim.Match(seat)->Distance()};
    sim.ChangeHost();  // the host leaves first; the next seat has nothing to take over
    for (int i = 0; i < 20; ++i) sim.Frame();
    for (const auto& [seat, was] : before) {
        EXPECT_EQ(executed(seat), was.first) << "seat " << seat << ":" << sim.HostTail();
        EXPECT_EQ(sim.Match(seat)->Distance(), was.second) << "seat " << seat;
    }
}

}  // namespace
}  // namespace PolicySim
