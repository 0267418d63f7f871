/*
 * Feeds JSON presence tables to a manager and checks the slots, ids, host and change list it
 * builds from them. The fixture supplies the own user and the match-running flag as callbacks, and
 * Row and FourPlayers write the JSON. A table goes in through NakamaMatchPresenceUpdateCallback,
 * and PresenceStatusRules is then asked about the stored rows. Since the manager keeps its rows
 * from one table to the next, the order of the calls inside a test matters.
 */
#include <gtest/gtest.h>

#include "net/NakamaMatchPresenceManager.h"
#include "platform/core/Debug.h"

using namespace EssentialServices::Network;

namespace {

// Pastes uid and name in unescaped, so they must hold no quotes or backslashes. Row("u0", "name0",
// 0, 1, 0) gives a user_stat of 1 and a prev_user_stat of 0, which the rules read as a client that
// has just joined.
std::string Row(const std::string& uid, const std::string& name, int logical, int stat, int prev)
{
    return R"({"user_id":")" + uid + R"(","user_username":")" + name + R"(","logical_id":)" + std::to_string(logical) +
           R"(,"user_stat":)" + std::to_string(stat) + R"(,"prev_user_stat":)" + std::to_string(prev) + "}";
}

class PresenceTableTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        manager.thisUserUid = [] { return std::string("u2"); };
        manager.thisUserBaseName = [] { return std::string("name2"); };
        // Reads the flag at call time, so a test can start the match between two tables by setting
        // running.
        manager.isMatchRunning = [this] { return running; };
    }
    // Only the row of u0 varies. FourPlayers() is four new clients without a host; FourPlayers(2,
    // 1) turns u0 from client into host.
    std::string FourPlayers(int hostStat = 1, int hostPrev = 0)
    {
        return "[" + Row("u0", "name0", 0, hostStat, hostPrev) + "," + Row("u1", "name1", 1, 1, 0) + "," +
               Row("u2", "name2", 2, 1, 0) + "," + Row("u3", "name3", 3, 1, 0) + "]";
    }
    NakamaMatchPresenceManager manager{false};
    bool running = false;
};

TEST(PresenceStatusRulesTest, ComputeAgentStatusChangeFollowsTheTable)
{
    struct Case {
        AgentStatus current;
        // An empty value stands for having no row at all, which is passed as a null pointer and
        // differs from a row whose previous status is Nil.
        std::optional<AgentStatus> previous;
        AgentStatusChange expected;
    };
    // NonHost after Nil is JustJoined, but NonHost without a row is WasClientIsClient. An Empty
    // current status is treated like Offline: after Host it gives WasHostIsOffline.
    const Case cases[] = {
        {AgentStatus::Host, AgentStatus::NonHost, AgentStatusChange::WasClientIsHost},
        {AgentStatus::Host, AgentStatus::Host, AgentStatusChange::WasHostIsHost},
        {AgentStatus::Host, std::nullopt, AgentStatusChange::WasHostIsHost},
        {AgentStatus::NonHost, AgentStatus::Nil, AgentStatusChange::JustJoined},
        {AgentStatus::NonHost, AgentStatus::NonHost, AgentStatusChange::WasClientIsClient},
        {AgentStatus::NonHost, AgentStatus::Host, AgentStatusChange::WasHostIsClient},
        {AgentStatus::NonHost, AgentStatus::Offline, AgentStatusChange::WasOfflineIsClient},
        {AgentStatus::NonHost, AgentStatus::Empty, AgentStatusChange::WasClientIsClient},
        {AgentStatus::NonHost, std::nullopt, AgentStatusChange::WasClientIsClient},
        {AgentStatus::Offline, AgentStatus::NonHost, AgentStatusChange::WasClientIsOffline},
        {AgentStatus::Empty, AgentStatus::Host, AgentStatusChange::WasHostIsOffline},
        {AgentStatus::Nil, AgentStatus::Offline, AgentStatusChange::NoChange},
        {AgentStatus::Offline, std::nullopt, AgentStatusChange::NoChange},
    };
    for (const auto& c : cases) {
        std::optional<MatchPresenceTableItem> row;
        // The optional owns the row for the length of the check, so the pointer taken from it
        // below stays valid.
        if (c.previous) row.emplace(0, "u", "n", c.current, *c.previous);
        EXPECT_EQ(PresenceStatusRules::ComputeAgentStatusChange(c.current, row ? &*row : nullptr), c.expected)
            << AgentStatusName(c.current) << " after " << (c.previous ? AgentStatusName(*c.previous) : "no row");
    }
}

TEST_F(PresenceTableTest, FirstTableFillsSlotsAndRepeatListsTouchedSlots)
{
    manager.NakamaMatchPresenceUpdateCallback(FourPlayers());
    // Stops the test here on a wrong size, because the loop below indexes and dereferences four
    // slots.
    ASSERT_EQ(manager.GetLobbySize(), 4);
    for (int i = 0; i < 4; ++i) EXPECT_EQ(manager.GetUserPresencesTable()[size_t(i)]->uid, "u" + std::to_string(i));
    EXPECT_EQ(manager.GetThisUserID(), 2) << "own row found by base user name";
    EXPECT_EQ(manager.GetMyLogicalId(), 2) << "and by user id";
    EXPECT_EQ(manager.GetHostId(), -1) << "no host row yet";

    manager.NakamaMatchPresenceUpdateCallback(FourPlayers(2, 1));
    EXPECT_EQ(manager.GetLobbySize(), 4);
    EXPECT_EQ(manager.GetHostId(), 0);
    // The rows of u1 to u3 are the same in both tables, yet their slots are listed: a slot counts
    // as touched when the table names it, not when its values differ.
    EXPECT_EQ(manager.GetTable().tableIndexesWithChangedStats, (std::vector<int>{0, 1, 2, 3}));
    EXPECT_TRUE(PresenceStatusRules::HasHostChanged(manager.GetUserPresencesTable()));
}

TEST_F(PresenceTableTest, MissingPlayerLosesSlotOnlyBeforeTheMatchRuns)
{
    manager.NakamaMatchPresenceUpdateCallback(FourPlayers());
    // Leaves out u1, the player in slot 1.
    std::string withoutOne = "[" + Row("u0", "name0", 0, 1, 1) + "," + Row("u2", "name2", 2, 1, 1) + "," +
                             Row("u3", "name3", 3, 1, 1) + "]";
    manager.NakamaMatchPresenceUpdateCallback(withoutOne);
    EXPECT_FALSE(manager.GetUserPresencesTable()[1].has_value());
    EXPECT_EQ(manager.GetLobbySize(), 4) << "the emptied slot still counts";
    // A newcomer takes the first empty slot.
    manager.NakamaMatchPresenceUpdateCallback("[" + Row("u0", "name0", 0, 1, 1) + "," + Row("u4", "name4", 1, 1, 0) + "," +
                                              Row("u2", "name2", 2, 1, 1) + "," + Row("u3", "name3", 3, 1, 1) + "]");
    ASSERT_TRUE(manager.GetUserPresencesTable()[1].has_value());
    EXPECT_EQ(manager.GetUserPresencesTable()[1]->uid, "u4");

    running = true;
    // This table lacks u4, now in slot 1. The same kind of gap emptied the slot earlier, so only
    // the running flag makes the difference.
    manager.NakamaMatchPresenceUpdateCallback(withoutOne);
    EXPECT_TRUE(manager.GetUserPresencesTable()[1].has_value()) << "rows stay while the match runs";
    manager.NakamaMatchPresenceUpdateCallback("[" + Row("u3", "name3", 3, 3, 1) + "]");
    // A copy, so these rows keep the state after u3 left; the rejoin check below asks the manager
    // again.
    auto rows = manager.GetUserPresencesTable();
    // The table before named one player, so the first entry has to be the slot of u3. With an
    // empty list, at() throws and the test fails instead of reading past the end.
    int slot = manager.GetTable().tableIndexesWithChangedStats.at(0);
    EXPECT_TRUE(PresenceStatusRules::IsRowLeft(rows, slot));
    manager.NakamaMatchPresenceUpdateCallback("[" + Row("u3", "name3", 3, 1, 3) + "]");
    EXPECT_TRUE(PresenceStatusRules::IsRowRejoined(manager.GetUserPresencesTable(), slot));
}

TEST_F(PresenceTableTest, MalformedTablesAreDroppedWhole)
{
    manager.NakamaMatchPresenceUpdateCallback(FourPlayers());
    int calls = 0;
    // Registered after the good table, so calls counts only what the bad ones trigger.
    manager.RegisterCallBackForMatchPresenceUpdate([&](const MatchPresencesTableDataStructure&) { ++calls; });
    Platform::LogCapture log;
    // In turn: an object instead of an array, text that is no JSON, a numeric user id, logical ids
    // below and above the range, an unknown status, a logical id given as a string, and elements
    // that are not objects.
    const char* bad[] = {
        "{}",
        "not json",
        R"([{"user_id":5}])",
        R"([{"user_id":"u0","user_username":"name0","logical_id":-1}])",
        R"([{"user_id":"u0","user_username":"name0","logical_id":100}])",
        R"([{"user_id":"u0","user_username":"name0","logical_id":0,"user_stat":9}])",
        R"([{"user_id":"u0","user_username":"name0","logical_id":"0"}])",
        R"([1,2])",
    };
    for (const char* text : bad) manager.NakamaMatchPresenceUpdateCallback(text);
    EXPECT_EQ(calls, 0);
    EXPECT_EQ(manager.GetLobbySize(), 4);
    // Exactly one error for each refused text.
    EXPECT_EQ(log.Count(Platform::LogLevel::Error), std::size(bad));
    // Missing keys take their defaults.
    auto decoded = DecodePresenceTable(R"([{"user_id":"x"}])");
    ASSERT_TRUE(decoded.IsOk());
    EXPECT_EQ(decoded.Value()[0].logicalId, 0);
    EXPECT_EQ(decoded.Value()[0].status, AgentStatus::Nil);
}

TEST_F(PresenceTableTest, OutOfRangeChangedSlotsNameNobody)
{
    manager.NakamaMatchPresenceUpdateCallback(FourPlayers());
    const auto& rows = manager.GetUserPresencesTable();
    EXPECT_FALSE(PresenceStatusRules::IsRowLeft(rows, 40));
    EXPECT_FALSE(PresenceStatusRules::IsRowRejoined(rows, -1));
    // Slot 3 holds u3 with status 1 after 0, so a valid slot does get a positive answer.
    EXPECT_TRUE(PresenceStatusRules::IsRowJustJoined(rows, 3));
}

TEST_F(PresenceTableTest, ListenerAddedDuringDispatchWaitsForTheNextTable)
{
    int late = 0;
    // Adds one more inner listener per table. After the second table two exist, but only the one
    // from the first table has been called, hence late is 1 and not 2.
    manager.RegisterCallBackForMatchPresenceUpdate([&](const MatchPresencesTableDataStructure&) {
        manager.RegisterCallBackForMatchPresenceUpdate([&](const MatchPresencesTableDataStructure&) { ++late; });
    });
    manager.NakamaMatchPresenceUpdateCallback(FourPlayers());
    EXPECT_EQ(late, 0);
    manager.NakamaMatchPresenceUpdateCallback(FourPlayers());
    EXPECT_EQ(late, 1);
}

TEST_F(PresenceTableTest, LogicalIdsConvertToKnownPresencesOnly)
{
    manager.NakamaMatchPresenceUpdateCallback(FourPlayers());
    // The answer follows the order of the table, not that of the ids asked for.
    EXPECT_EQ(manager.ConvertLogicalIdsToUserIds({3, 1}), (std::vector<std::string>{"u1", "u3"}));
    manager.AddPresenceInMatch({"u1", "s1", "name1___a"});
    // The replacement is matched by user id, as the session id is what changes.
    manager.ReplacePresenceInMatch({"u1", "s1b", "name1___a"});
    // u3 has a row in the table but no presence was added for it, so it is left out of the result.
    auto presences = manager.ConvertUserIdsToPresences({"u1", "u3"});
    ASSERT_EQ(presences.size(), 1u);
    EXPECT_EQ(presences[0].sessionId, "s1b");
    EXPECT_EQ(manager.LogicalIdOfUser("u3"), 3);
    EXPECT_EQ(manager.LogicalIdOfUser("nobody"), -1);
}

}  // namespace
