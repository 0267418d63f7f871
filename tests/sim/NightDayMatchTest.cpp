#include <gtest/gtest.h>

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

}  // namespace

TEST(NightDayMatch, EverySeatCountFiftySeedsReachesAResultWithClientsAgreeing)
{
    std::set<std::string> abilities;
    std::map<int, int> wins;
    const auto counts = NightAndDayConfig().SupportedPlayerCounts();
    ASSERT_FALSE(counts.empty());
    for (int seats : counts) {
        for (uint64_t seed = 1; seed <= 50; ++seed) {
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
            }
            CheckRecord(table, trace);
            for (const auto* update : table.HostCommands<UpdateNightActionSelectionCommand>())
                abilities.insert(AbilityOf(update->data.roleActionsData));
            for (const auto* card : table.HostCommands<AnnounceLastMoveCommand>())
                abilities.insert("card" + std::to_string(static_cast<int>(card->data.selectorLastMove.second)));
        }
    }
    // Every night ability and every card across the seeds; the mayor's decision is never
    // taken by a bot.
    for (const char* role : {"Doctor", "Detective", "Professional", "Psychiatrist", "DieHard", "Godfather",
                             "NormalKovra", "DrLecter", "TempKovra", "card0", "card1", "card2", "card3", "card4",
                             "card5"})
        EXPECT_TRUE(abilities.count(role)) << role << " never used";
    EXPECT_GT(wins[0], 0);
    EXPECT_GT(wins[1], 0);
}
