// The leaderboard and live-ops event routes of the local main server, over HTTP on 127.0.0.1:
// the seeded boards and periods, history once the clock passes a period's end, the total board,
// scores from the match-result intake (once per match), and the events by state with their
// tickets and winners.
#include <gtest/gtest.h>

#include <httplib.h>
#ifdef DELETE
#undef DELETE
#endif

#include <chrono>
#include <nlohmann/json.hpp>

#include "servers/mainserver/MainServer.h"

using Servers::MainServer::ControlPath;
using nlohmann::json;

namespace {

// Each test gets its own server on a local port and one player made through the control route,
// whose token Send puts on each request. The helpers feed one another: PlayAndWin registers a
// match and calls EndMatch, and MoveClock moves only the server's time. Boards 1 and up are seeded
// by the server, so a test's scores are the ones its own matches add.
class LeaderboardRoutes : public ::testing::Test {
protected:
    void SetUp() override {
        Servers::MainServer::MainServerOptions o;
        o.testControls = true;
        o.accessTtlSeconds = 400 * 86400;  // tokens outlive the clock moves below
        server = std::make_unique<Servers::MainServer::MainServer>(o);
        // A fatal failure in SetUp keeps the test body from running, so no test talks to a server
        // that did not start. The port is read only after Start.
        ASSERT_TRUE(server->Start()) << server->Error();
        client = std::make_unique<httplib::Client>("127.0.0.1", server->Port());
        client->set_read_timeout(20, 0);
        // This first request goes out while access is still empty, so its Authorization header
        // carries no token. The control route must answer without one.
        auto pair = Send("POST", ControlPath("player"), json::object());
        access = pair.second["credentials"].value("access", "");
        playerId = pair.second.value("id", int64_t(0));
        uuid = pair.second.value("uuid", "");
        ASSERT_FALSE(access.empty());
    }
    // Returns the status and the parsed body. Any verb other than GET is sent as a POST, and a
    // null body becomes an empty string instead of the text "null".
    std::pair<int, json> Send(const std::string& verb, const std::string& path, const json& body = json()) {
        httplib::Headers headers{{"Authorization", "Bearer " + access}};
        auto res = verb == "GET" ? client->Get(path, headers)
                                 : client->Post(path, headers, body.is_null() ? std::string() : body.dump(), "application/json");
        // Status 0 is no HTTP status, so a lost connection fails a status check instead of
        // crashing on an empty result.
        if (!res) return {0, json()};
        return {res->status, json::parse(res->body, nullptr, false)};
    }
    // Registers a match of this player and reports it won (side 0 wins).
    int PlayAndWin(const std::string& matchId, int64_t type) {
        // EXPECT and not ASSERT, because ASSERT returns without a value and this method returns an
        // int.
        EXPECT_EQ(Send("POST", ControlPath("match"), {{"match_id", matchId}, {"match_type_id", type}, {"players", {uuid}}}).first, 200);
        return EndMatch(matchId);
    }
    // Kept apart from PlayAndWin so that a test can report the same match a second time.
    int EndMatch(const std::string& matchId) {
        // The three braces make a list holding one object; with two, "players" would become the
        // object itself.
        return Send("POST", ControlPath("match/" + matchId + "/result"), {{"winner_side", 0}, {"players", {{{"uuid", uuid}, {"side", 0}}}}})
            .first;
    }
    void MoveClock(int64_t seconds) { ASSERT_EQ(Send("POST", ControlPath("clock"), {{"offset_seconds", seconds}}).first, 200); }
    // The suffix picks a sub-route: Board(1, "history/") asks /api/leaderboard/1/history/. The
    // status is dropped, so a refusal shows up only in the body's fields.
    json Board(int64_t id, const std::string& suffix = "") { return Send("GET", "/api/leaderboard/" + std::to_string(id) + "/" + suffix).second; }
    // Reads the real clock, which MoveClock does not touch, so it matches the server's time only
    // while no offset is set.
    static int64_t Now() {
        return std::chrono::duration_cast<std::chrono::seconds>(std::chrono::system_clock::now().time_since_epoch()).count();
    }

    // Declared before the client, so the client is destroyed first and the server outlives its
    // connection.
    std::unique_ptr<Servers::MainServer::MainServer> server;
    std::unique_ptr<httplib::Client> client;
    std::string access, uuid;
    int64_t playerId = 0;
};

TEST_F(LeaderboardRoutes, TheFourBoardsWithTheirCurrentPeriods) {
    auto list = Send("GET", "/api/leaderboard/");
    ASSERT_EQ(list.first, 200);
    ASSERT_EQ(list.second.size(), 4u);
    // Taken after the reply, so a start the server computed from its own clock cannot lie ahead of
    // it.
    const int64_t now = Now();
    struct Case {
        const char* name;
        int64_t duration;
    };
    // In the order the route lists the boards, since the loop compares by index. 36500 * 86400 is
    // 3153600000, more than a 32-bit int holds, hence the LL.
    const Case cases[] = {{"Daily Leaderboard", 86400}, {"Weekly Leaderboard", 7 * 86400}, {"Monthly Leaderboard", 30 * 86400},
                          {"Total Leaderboard", 36500 * 86400LL}};
    for (size_t i = 0; i < 4; ++i) {
        const auto& b = list.second[i];
        EXPECT_EQ(b["leaderboard_type"]["name"], cases[i].name);
        EXPECT_EQ(b["leaderboard_type"]["duration"], cases[i].duration);
        // The period is half open: start <= now < start + duration. A start one full duration back
        // would belong to the period before.
        const int64_t start = b["start_datetime"];
        EXPECT_LE(start, now);
        EXPECT_GT(start + cases[i].duration, now) << cases[i].name;
    }
    // Days begin at midnight UTC, so a daily start is a whole multiple of 86400.
    EXPECT_EQ(list.second[0]["start_datetime"].get<int64_t>() % 86400, 0);
    // Weekly periods start on a Saturday (1970-01-03 was one).
    EXPECT_EQ((list.second[1]["start_datetime"].get<int64_t>() - 2 * 86400) % (7 * 86400), 0);

    auto weekly = Board(list.second[1]["id"]);
    ASSERT_EQ(weekly["top_players"].size(), 30u);
    EXPECT_EQ(weekly["top_players"][0]["rank"], 1);
    // Starts at 1 to compare each entry with the one above it; equal scores may stand side by
    // side.
    for (size_t i = 1; i < weekly["top_players"].size(); ++i)
        EXPECT_GE(weekly["top_players"][i - 1]["score"].get<int64_t>(), weekly["top_players"][i]["score"].get<int64_t>());
    EXPECT_TRUE(weekly["leaderboard"]["banner"]["is_active"].get<bool>());
    // The third entry starts at rank 4 and not 3, so the rewards are not simply one entry per
    // rank.
    EXPECT_EQ(weekly["leaderboard_rewards"][2]["from_rank"], 4);
    // A player without a score gets the text "-" as rank, not a number or null, and a score of 0.
    EXPECT_EQ(weekly["player_rank"], "-");
    EXPECT_EQ(weekly["player_score"], 0);
    // The daily board leaves the banner key out altogether.
    EXPECT_FALSE(Board(list.second[0]["id"])["leaderboard"].contains("banner"));
    EXPECT_EQ(Send("GET", "/api/leaderboard/999/").first, 404);
}

TEST_F(LeaderboardRoutes, AMatchMovesThePlayerUpOnceAndTheClosedPeriodBecomesHistory) {
    auto daily = Board(1);
    const int64_t before = daily["top_players"].size();
    ASSERT_GT(before, 0);
    // The simple match type's winner package holds cups.
    ASSERT_EQ(PlayAndWin("m1", 1), 200);
    auto after = Board(1);
    // Fatal, because std::stoll below throws on "-".
    ASSERT_NE(after["player_rank"], "-");
    // Kept as the unit for the later checks, so they hold whatever one win is worth: two wins must
    // give 2 * score.
    const int64_t score = after["player_score"];
    EXPECT_GT(score, 0);
    // The rank is 0-based here; the top list agrees with it.
    const int64_t rank0 = std::stoll(after["player_rank"].get<std::string>());
    // The top list is taken to hold 30 entries, so only ranks 0 to 29 can be looked up in it.
    if (rank0 < 30) {
        EXPECT_EQ(after["top_players"][rank0]["id"], playerId);
    }
    // Reported twice: counted once.
    EXPECT_EQ(EndMatch("m1"), 200);
    EXPECT_EQ(Board(1)["player_score"], score);
    ASSERT_EQ(PlayAndWin("m2", 1), 200);
    EXPECT_EQ(Board(1)["player_score"], 2 * score);
    // While the first day still runs, the player has no closed period to show.
    EXPECT_EQ(Board(1, "history/")["player_rank"], "-");

    // The total board sums the same two wins, because the player is new and has no other score.
    auto total = Send("GET", "/api/leaderboard/total/").second;
    EXPECT_EQ(total["player_score"], 2 * score);
    EXPECT_NE(total["player_rank"], "+10000");

    // The next day: the day's board starts empty for the player, and yesterday's is history.
    const int64_t finalRank0 = std::stoll(Board(1)["player_rank"].get<std::string>());
    // The rank had to be read before this step: afterwards the daily board answers "-", which
    // cannot be parsed. 86400 seconds is exactly one daily period.
    MoveClock(86400);
    auto next = Board(1);
    EXPECT_EQ(next["player_rank"], "-");
    auto history = Board(1, "history/");
    ASSERT_NE(history["player_rank"], "-");
    // History counts ranks from 1 while the running board counts from 0: a final "4" there reads
    // "5" here.
    EXPECT_EQ(history["player_rank"], std::to_string(finalRank0 + 1));
    EXPECT_EQ(history["player_score"], 2 * score);
}

// No match is played, so the player gets the placeholder rank "+10000", the value the match test
// above requires to be gone after a win.
TEST_F(LeaderboardRoutes, TheTotalBoardWithoutAScore) {
    auto total = Send("GET", "/api/leaderboard/total/").second;
    EXPECT_EQ(total["player_rank"], "+10000");
    EXPECT_EQ(total["player_score"], 0);
    ASSERT_FALSE(total["top_players"].empty());
    EXPECT_EQ(total["top_players"][0]["rank"], 1);
}

// Finds the events by state instead of by position, then plays a match of the active event's type
// and follows it to the ticket and the event's board.
TEST_F(LeaderboardRoutes, EventsByStateWithTicketsAndWinners) {
    auto events = Send("GET", "/api/event/").second["results"];
    ASSERT_EQ(events.size(), 3u);
    std::map<int, json> byState;
    // A second event in the same state would overwrite the first, so the size check after the loop
    // proves three different states.
    for (const auto& e : events) byState[e["state"].get<int>()] = e;
    ASSERT_EQ(byState.size(), 3u);
    for (const auto& [state, e] : byState) {
        EXPECT_TRUE(e["start_datetime"].is_number_integer());
        EXPECT_TRUE(e["duration"].is_number_integer());
        ASSERT_EQ(e["match_type"].size(), 1u);
        EXPECT_EQ(e["match_type"][0]["name"], "LiveOps");
        EXPECT_TRUE(e["config"].contains("sponsorData"));
    }
    // State 1 is used as the running event and state 2 as the finished one.
    const int64_t active = byState[1]["id"], finished = byState[2]["id"];
    const int64_t typeId = byState[1]["match_type"][0]["id"];
    EXPECT_EQ(Send("GET", "/api/event/" + std::to_string(active) + "/").second["id"], active);
    auto missing = Send("GET", "/api/event/999/");
    EXPECT_EQ(missing.first, 404);
    EXPECT_EQ(missing.second["code"], "not_found");
    // The match types list the event's type, and a player may ask to join it.
    bool listed = false;
    for (const auto& t : Send("GET", "/api/match/type/").second) listed = listed || t["name"] == "LiveOps";
    EXPECT_TRUE(listed);

    const std::string tickets = "/api/event/" + std::to_string(active) + "/tickets/";
    EXPECT_EQ(Send("GET", tickets).second, json::array());
    ASSERT_EQ(Send("POST", ControlPath("player/" + std::to_string(playerId)), {{"coins", 1000}}).first, 200);
    ASSERT_EQ(PlayAndWin("e1", typeId), 200);
    // The same result sent again: the single ticket and the score of 3 below show that it counted
    // once.
    EXPECT_EQ(EndMatch("e1"), 200);
    auto mine = Send("GET", tickets).second;
    ASSERT_EQ(mine.size(), 1u);
    EXPECT_EQ(mine[0]["event_result"], 3);
    EXPECT_FALSE(mine[0]["ticket"].get<std::string>().empty());
    // An event names its own board, which is read through the same route as the seeded ones.
    auto board = Board(byState[1]["leaderboard_id"]);
    EXPECT_EQ(board["player_score"], 3);
    // The running event has no results yet; the finished one's last entry holds its ranking.
    EXPECT_EQ(Send("GET", "/api/event/" + std::to_string(active) + "/results").second, json::array());
    auto results = Send("GET", "/api/event/" + std::to_string(finished) + "/results").second;
    ASSERT_EQ(results.size(), 1u);
    // back() needs a non-empty list, which the size check before it ensures.
    auto winners = results.back()["winners"];
    ASSERT_EQ(winners.size(), 6u);
    // The first two winners are tied at 30.
    EXPECT_EQ(winners[0]["score"], 30);
    EXPECT_EQ(winners[1]["score"], 30);
    EXPECT_TRUE(winners[0]["avatar"].contains("current"));
    // The ticket won above belongs to the active event and must not appear under this one.
    EXPECT_EQ(Send("GET", "/api/event/" + std::to_string(finished) + "/tickets/").second, json::array());
}

}  // namespace
