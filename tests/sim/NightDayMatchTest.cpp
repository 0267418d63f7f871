#include <gtest/gtest.h>

#include <cstdlib>
#include <map>
#include <set>
#include <string>

#include "match/rules/MatchStatsData.h"
#include "tests/sim/NightDaySimHarness.h"

using namespace NightDaySim;
using namespace BoardGame::Command::NightDay;
using BoardGame::Command::Json;
using R = BoardGame::Logic::RoleList;

namespace {

// What a role's night ability looks like when used: a target, or the die-hard's yes.
std::string AbilityOf(const BoardGame::Command::RoleActionsData& action)
{
    if (action.role == R::DieHard) return action.selectedId == 1 ? "DieHard" : "";
    if (action.selectedId < 0) return "";
    if (action.role == R::Godfather && action.selectedRole != R::None) return "SixthSense";
    return std::string(RoleListName(action.role));
}

void CheckRecord(Table& table, const std::string& trace)
{
    SCOPED_TRACE(trace);
    // Only the host reports, once; every seat is listed once with the winner the model holds.
    for (int i = 1; i < table.count; ++i) EXPECT_TRUE(table.results[i].sent.empty()) << "client " << i << " sent";
    ASSERT_EQ(table.results[0].sent.size(), 1u);
    EXPECT_EQ(table.results[0].sent[0].opCode, 6969);
    auto parsed = Json::parse(table.results[0].sent[0].text);
    BoardGame::Logic::MatchStatsData record;
    ASSERT_TRUE(record.FromJson(parsed));
    EXPECT_EQ(record.winner_side, table.Host().winnerSide);
    std::set<std::string> uuids;
    for (const auto& player : record.players) uuids.insert(player.uuid);
    EXPECT_EQ(uuids.size(), static_cast<size_t>(table.count));
    EXPECT_EQ(record.players.size(), static_cast<size_t>(table.count));
}

// 50 seeds a seat count; PV_SIM_SEEDS narrows it while working on one case.
uint64_t Seeds()
{
    const char* text = std::getenv("PV_SIM_SEEDS");
    return text ? std::strtoull(text, nullptr, 10) : 50;
}

}  // namespace

class NightDaySeats : public ::testing::TestWithParam<int> {};

TEST_P(NightDaySeats, FiftySeedsReachAResultWithClientsAgreeing)
{
    const int seats = GetParam();
    const auto* roleSet = NightAndDayConfig().GetSuitableRoles(seats);
    ASSERT_NE(roleSet, nullptr);
    std::set<std::string> abilities;
    std::map<int, int> wins;
    for (uint64_t seed = 1; seed <= Seeds(); ++seed) {
        const std::string trace = std::to_string(seats) + " seats, seed " + std::to_string(seed);
        SCOPED_TRACE(trace);
        Table table(seats, seed);
        table.Start();
        ASSERT_TRUE(table.Run()) << "no result: " << table.HostTail();
        const int winner = table.Host().winnerSide;
        EXPECT_TRUE(winner == 0 || winner == 1);
        ++wins[winner];
        for (int client = 1; client < seats; ++client) {
            std::string detail;
            const int at = table.FirstDisagreement(client, &detail);
            ASSERT_EQ(at, -1) << "client " << client << " differs after command " << at << "\n" << detail;
            EXPECT_EQ(Table::FullSnapshot(table.Model(client)), Table::FullSnapshot(table.Host()))
                << "client " << client << " at the end";
        }
        CheckRecord(table, trace);
        for (const auto* update : table.HostCommands<UpdateNightActionSelectionCommand>())
            abilities.insert(AbilityOf(update->data.roleActionsData));
        for (const auto* card : table.HostCommands<AnnounceLastMoveCommand>())
            abilities.insert("card" + std::to_string(static_cast<int>(card->data.selectorLastMove.second)));
        // Bots answer every day: none of them may die by absence.
        for (const auto* day : table.HostCommands<DayAnnouncementCommand>()) EXPECT_TRUE(day->data.deadOfflines.empty());
    }
    // Every night ability of the table's roles and every card across the seeds; the mayor's
    // decision is never taken by a bot.
    std::set<std::string> expected = {"TempKovra", "card0", "card1", "card2", "card3", "card4", "card5"};
    for (const auto& entry : roleSet->GetRoles()) {
        const R role = entry.GetRole();
        if (role != R::Mayor && role != R::NormalCitizen) expected.insert(std::string(RoleListName(role)));
    }
    if (Seeds() >= 50) {
        for (const auto& ability : expected) EXPECT_TRUE(abilities.count(ability)) << ability << " never used";
        EXPECT_GT(wins[0], 0);
        EXPECT_GT(wins[1], 0);
    }
}

INSTANTIATE_TEST_SUITE_P(EverySeatCount, NightDaySeats, ::testing::ValuesIn(NightAndDayConfig().SupportedPlayerCounts()),
                         [](const ::testing::TestParamInfo<int>& info) { return std::to_string(info.param) + "Seats"; });

TEST(NightDayMatch, TimeOutsOnlyStillFinish)
{
    // Nobody answers anything: every wait runs out and takes its default; silent players die
    // by absence after two whole rounds, so the match ends.
    for (int seats : {6, 9}) {
        SCOPED_TRACE(std::to_string(seats) + " seats");
        Table table(seats, 3, /*bots=*/false);
        table.Start();
        ASSERT_TRUE(table.Run()) << "no result: " << table.HostTail();
        EXPECT_TRUE(table.Host().winnerSide == 0 || table.Host().winnerSide == 1);
        EXPECT_TRUE(table.HostCommands<UpdateNightActionSelectionCommand>().empty());
        EXPECT_TRUE(table.HostCommands<UpdateInitialVotesCommand>().empty());
        for (int client = 1; client < seats; ++client) EXPECT_EQ(table.FirstDisagreement(client), -1);
    }
}

namespace {

// The doctor's port: always the same patient, the first other player it is offered.
struct SamePatient : BoardGame::Kovra::Port::AIPlayerSelectionPort {
    using AIPlayerSelectionPort::AIPlayerSelectionPort;
    int patient = -1;
    void WaitForHealSelect(float, const std::vector<int>& available, BoardGame::Kovra::Port::IntAction done) override
    {
        if (patient < 0 || std::find(available.begin(), available.end(), patient) == available.end())
            for (int id : available)
                if (id != self) {
                    patient = id;
                    break;
                }
        if (done) done(patient);
    }
    int self = -1;
};

}  // namespace

TEST(NightDayMatch, DoctorHealsTheSamePlayerOnTwoNights)
{
    // The second heal has the same kind and payload as the first; it must count on its night.
    bool seen = false;
    for (uint64_t seed = 1; seed <= 20 && !seen; ++seed) {
        Table table(8, seed);
        std::vector<std::unique_ptr<SamePatient>> ports;
        for (int i = 0; i < 8; ++i) {
            auto port = std::make_unique<SamePatient>(table.bots[static_cast<size_t>(i)]->presenter, BotBehaviours());
            port->self = i;
            auto& model = table.Model(i);
            model.SetPorts(model.commonPort, port.get(), model.abilityUsePort);
            ports.push_back(std::move(port));
        }
        table.Start();
        ASSERT_TRUE(table.Run()) << "no result: " << table.HostTail();
        // Nights (by day number) on which the heal was echoed and resolved as used.
        std::map<int, int> patientOfNight;
        for (const auto* update : table.HostCommands<UpdateNightActionSelectionCommand>())
            if (update->data.roleActionsData.role == R::Doctor)
                patientOfNight[update->data.dayNumber] = update->data.roleActionsData.selectedId;
        std::map<int, int> resolvedHeals;  // patient -> nights
        for (const auto* end : table.HostCommands<EndOfTheNightCommand>()) {
            BoardGame::Logic::Kovra::NightResultsData results;
            ASSERT_TRUE(results.FromJson(end->data.nightResults.value));
            auto it = patientOfNight.find(end->data.dayNumber);
            if (it != patientOfNight.end() && results.doctorSuccess && results.doctorSuccess->isUsed)
                ++resolvedHeals[it->second];
        }
        for (const auto& [patient, nights] : resolvedHeals)
            if (nights >= 2) seen = true;
    }
    EXPECT_TRUE(seen) << "no seed had the doctor heal one player on two nights";
}

TEST(NightDayMatch, HostChangeMidMatchFinishesWithTheClientsAgreeing)
{
    // The host leaves at chosen points: in the first day's speeches, in a vote, at night.
    int finished = 0;
    for (int leaveAt : {12, 40, 75}) {
        for (uint64_t seed = 1; seed <= 3; ++seed) {
            SCOPED_TRACE("leave at " + std::to_string(leaveAt) + ", seed " + std::to_string(seed));
            Table table(8, seed);
            table.Start();
            if (table.Run(6 * 3600.0, [&] { return table.HostExecuted() >= leaveAt; })) continue;  // over early
            table.HostLeaves();
            ASSERT_EQ(table.hostIndex, 1);
            ASSERT_TRUE(table.Run()) << "no result after the host change: " << table.HostTail();
            ++finished;
            EXPECT_TRUE(table.Host().winnerSide == 0 || table.Host().winnerSide == 1);
            for (int client = 2; client < 8; ++client) {
                std::string detail;
                EXPECT_EQ(table.FirstDisagreement(client, &detail), -1) << "client " << client << "\n" << detail;
                EXPECT_EQ(Table::FullSnapshot(table.Model(client)), Table::FullSnapshot(table.Host()));
            }
            // The new host reports; the old one is gone.
            EXPECT_EQ(table.results[1].sent.size(), 1u);
        }
    }
    EXPECT_GT(finished, 0);
}

TEST(NightDayMatch, RejoinedClientEndsInTheSameState)
{
    int rejoined = 0;
    for (uint64_t seed = 1; seed <= 4; ++seed) {
        SCOPED_TRACE("seed " + std::to_string(seed));
        Table table(7, seed);
        table.Start();
        if (table.Run(6 * 3600.0, [&] { return table.HostExecuted() >= 50; })) continue;
        // A seat still in the game drops and comes back built from the host's game data.
        int seat = -1;
        for (int i = 1; i < 7 && seat < 0; ++i)
            if (table.Host().playerController->IsPlayerInGame(i)) seat = i;
        ASSERT_GE(seat, 0);
        table.Rejoin(seat);
        ASSERT_TRUE(table.Run()) << "no result after the rejoin: " << table.HostTail();
        Platform::Loop::Main().Advance(10.0, Table::kFrame);
        ++rejoined;
        EXPECT_FALSE(table.Model(seat).IsInPendingMode());
        EXPECT_EQ(Table::Snapshot(table.Model(seat)), Table::Snapshot(table.Host()));
        EXPECT_EQ(Table::FullSnapshot(table.Model(seat)), Table::FullSnapshot(table.Host()));
    }
    EXPECT_GT(rejoined, 0);
}

TEST(NightDayMatch, AHostMadeAfterTheEndSendsNothing)
{
    // Players leave at different times after the end: whatever ran then would reach some only.
    Table table(7, 5);
    table.Start();
    ASSERT_TRUE(table.Run()) << table.HostTail();
    std::map<int, int> before;  // the host's commands each seat has run (messages aside)
    for (int i = 1; i < 7; ++i) before[i] = table.Executed(i);
    table.HostLeaves();
    Platform::Loop::Main().Advance(30.0, Table::kFrame);
    for (const auto& [seat, had] : before)
        EXPECT_EQ(table.Executed(seat), had) << "seat " << seat << ": " << table.HostTail();
}
