// The random match on the local main server over HTTP on 127.0.0.1: the match types, the
// can-join checks in their order, the cooldown and its refresh, registration, kill and kick,
// the room and the one result intake.
#include <gtest/gtest.h>

#include <httplib.h>
#ifdef DELETE
#undef DELETE
#endif

#include <chrono>
#include <map>

#include <nlohmann/json.hpp>

#include "servers/mainserver/MainServer.h"

using Servers::MainServer::ControlPath;
using nlohmann::json;

namespace {

// A default Caller, written as {} in the calls below, has an empty access, which makes Send leave
// out the Authorization header. That is how the tests ask without a login.
struct Caller {
    std::string access, uuid;
    int64_t id = 0;
};

// GoogleTest builds a new fixture for each test, so every test starts its own server and its own
// three players. That is why several tests can use the match id m1 and count from the starting
// 1000 coins.
class MatchRoutes : public ::testing::Test {
protected:
    // The order matters: the client needs the port of the started server, and NewPlayer goes
    // through the client. If Start fails, the ASSERT leaves SetUp and the test body is not run.
    void SetUp() override {
        Servers::MainServer::MainServerOptions o;
        o.testControls = true;
        // This must equal the default key of Internal below, or the internal calls that pass no
        // key of their own get refused.
        o.internalKey = "internal-key-1";
        // CanJoinChecksInOrder looks for this same text in the first server's config of the
        // can-join reply.
        o.gameServerKey = "client-key-1";
        server = std::make_unique<Servers::MainServer::MainServer>(o);
        ASSERT_TRUE(server->Start()) << server->Error();
        client = std::make_unique<httplib::Client>("127.0.0.1", server->Port());
        // The history route without a limit holds its reply back while the caller's last match is
        // unfinished. The timeout has to outlast that wait, or Send would give status 0.
        client->set_read_timeout(20, 0);
        // Uuids indexes this list without a range check, so the tests may name players 0 to 2.
        for (int i = 0; i < 3; ++i) players.push_back(NewPlayer());
    }
    // The caller comes from the reply of the tokens control route. A missing field falls back to
    // its default, but a body that is no JSON object, such as the null of a failed request, makes
    // value() throw and fails the test here.
    Caller NewPlayer() {
        auto r = Send("POST", ControlPath("tokens"), json::object(), {});
        return {r.second.value("access", ""), r.second.value("uuid", ""), r.second.value("id", int64_t(0))};
    }
    // Returns the HTTP status and the parsed body. If no response came at all the status is 0 and
    // the body null, so an expectation on the status fails instead of a null result being read.
    // The body argument is ignored for GET.
    std::pair<int, json> Send(const std::string& verb, const std::string& path, const json& body, const Caller& as,
                              httplib::Headers headers = {}) {
        if (!as.access.empty()) headers.emplace("Authorization", "Bearer " + as.access);
        auto res = verb == "GET" ? client->Get(path, headers) : client->Post(path, headers, body.dump(), "application/json");
        if (!res) return {0, json()};
        // With exceptions off, a reply that is not JSON becomes a discarded value instead of a
        // throw, so a test can still check its status. Code turns it into an empty text.
        return {res->status, json::parse(res->body, nullptr, false)};
    }
    std::pair<int, json> Internal(const std::string& verb, const std::string& path, const json& body,
                                  const std::string& key = "internal-key-1") {
        // No player is sent along: these routes are reached by the key header alone. Passing
        // another key lets a test check the refusal.
        return Send(verb, path, body, {}, {{"X-Internal-Key", key}});
    }
    std::pair<int, json> CanJoin(int type, const Caller& as) { return Send("GET", "/api/match/type/" + std::to_string(type) + "/can_join/", {}, as); }
    // Reads the balance afresh from the wallet route. It gives -1 when there is no coin entry,
    // which cannot be mistaken for an empty purse of 0.
    int64_t Coins(const Caller& as) {
        auto r = Send("GET", "/api/player/wallet/", {}, as);
        for (const auto& c : r.second["wallet"])
            if (c["currency"]["name"] == "coin") return c["amount"].get<int64_t>();
        return -1;
    }
    // A success carries no code and gives an empty text, so comparing with an expected code also
    // fails when a request was let through by mistake.
    std::string Code(const std::pair<int, json>& r) { return r.second.is_object() ? r.second.value("code", "") : ""; }
    // Keeps the order of the indices, which the registration test relies on when it looks for
    // player 1 at place 1 of the reply.
    json Uuids(std::initializer_list<int> which) {
        json a = json::array();
        for (int i : which) a.push_back(players[i].uuid);
        return a;
    }

    std::unique_ptr<Servers::MainServer::MainServer> server;
    // Declared after the server and therefore destroyed before it, so the connection closes while
    // the server still exists.
    std::unique_ptr<httplib::Client> client;
    std::vector<Caller> players;
};

TEST_F(MatchRoutes, TypesAreTheSeededRecordsWithoutTheServersOwnFields) {
    auto r = Send("GET", "/api/match/type/", {}, players[0]);
    ASSERT_EQ(r.first, 200);
    // The seeded types, then the live-ops events' type.
    ASSERT_EQ(r.second.size(), 6u);
    EXPECT_EQ(r.second[5]["name"], "LiveOps");
    EXPECT_FALSE(r.second[5].contains("cooldown_seconds"));
    // The order counts: the type at index i must have the id i + 1, and the tests below name types
    // by these ids.
    const char* names[] = {"simple_8players", "simple_6players", "simple_8players_Radical", "Friendly", "nightday_10players"};
    for (int i = 0; i < 5; ++i) {
        EXPECT_EQ(r.second[i]["id"], i + 1);
        EXPECT_EQ(r.second[i]["name"], names[i]);
        EXPECT_FALSE(r.second[i].contains("cooldown_seconds"));
        EXPECT_TRUE(r.second[i].contains("entry_cost"));
    }
    EXPECT_EQ(Send("GET", "/api/match/type/", {}, {}).first, 401);
}

// The obstacles are piled up and none is cleared, so each new answer proves that its check runs
// before the ones already failing. The order shown, first to last, is maintenance, game server,
// block, unfinished match, cost.
TEST_F(MatchRoutes, CanJoinChecksInOrder) {
    const Caller& p = players[0];
    auto ok = CanJoin(1, p);
    ASSERT_EQ(ok.first, 200);
    ASSERT_EQ(ok.second["servers"].size(), 3u);
    EXPECT_EQ(ok.second["servers"][0]["config"][0]["config"]["key"], "client-key-1");
    EXPECT_EQ(ok.second["servers"][1]["config"][0]["config"], json({{"active", false}}));
    EXPECT_EQ(CanJoin(9, p).first, 404);

    // The cost: 1000 starting coins against a 2000-coin entry.
    ASSERT_EQ(Send("POST", ControlPath("match-type/2"), {{"entry_cost", {{"id", 1}, {"amount", 2000}, {"currency", 1}}}}, {}).first, 200);
    // The player still has his 1000 coins, 1000 short of the raised price. This stays true to the
    // end of the test, so the later codes all win over it.
    EXPECT_EQ(Code(CanJoin(2, p)), "not_enough_credits");
    // In a registered unfinished match.
    ASSERT_EQ(Internal("POST", "/internal/match/", {{"match_id", "m1"}, {"match_type_id", 1}, {"players", Uuids({0})}}).first, 200);
    // The match is of type 1 and the question is about type 2: an unfinished match bars the other
    // types too.
    EXPECT_EQ(Code(CanJoin(2, p)), "ALREADY_IN_GAME");
    // A block comes before it, then the game server, then maintenance.
    ASSERT_EQ(Send("POST", ControlPath("player/" + std::to_string(p.id)), {{"blocked_until", 1900000000}}, {}).first, 200);
    auto blocked = CanJoin(2, p);
    EXPECT_EQ(Code(blocked), "you_are_blocked");
    EXPECT_EQ(blocked.second["block_info"]["un_block_time"], 1900000000);
    // The status of this call and of the maintenance call is not asserted. If one failed, the code
    // expected after it would not come.
    Send("POST", ControlPath("game-server"), {{"down", true}}, {});
    EXPECT_EQ(Code(CanJoin(2, p)), "server_not_available");
    Send("POST", ControlPath("maintenance"), {{"on", true}}, {});
    auto maintenance = CanJoin(2, p);
    EXPECT_EQ(maintenance.first, 503);
    EXPECT_EQ(Code(maintenance), "maintenance_mode");
}

// Follows one cooldown from start to paid end. The coins are set to exact amounts so that the fee
// of 100 can be tested from both sides.
TEST_F(MatchRoutes, FreeTypeCooldownAndItsRefresh) {
    const Caller& p = players[0];
    ASSERT_EQ(Send("POST", ControlPath("player/" + std::to_string(p.id)), {{"coins", 100}}, {}).first, 200);
    // There are 100 coins, enough for the fee, so the 409 is not about money: no match has been
    // played and no cooldown runs yet.
    EXPECT_EQ(Send("POST", "/api/match/type/1/can_join/refresh_time/", json::object(), p).first, 409);
    ASSERT_EQ(Send("POST", ControlPath("match"), {{"match_id", "m1"}, {"match_type_id", 1}, {"players", Uuids({0})}}, {}).first, 200);
    // The report names no players, yet the registered player is settled as a loser: 100 + 10 = 110
    // below.
    ASSERT_EQ(Send("POST", ControlPath("match/m1/result"), {{"winner_side", 0}, {"players", json::array()}}, {}).first, 200);
    EXPECT_EQ(Coins(p), 110);  // the loser's 10
    EXPECT_EQ(Code(CanJoin(1, p)), "cooldown_active");
    auto profile = Send("GET", "/api/player/" + std::to_string(p.id) + "/", {}, p);
    ASSERT_EQ(profile.second["matches_remaining_time"].size(), 1u);
    EXPECT_EQ(profile.second["matches_remaining_time"][0]["match_type"]["id"], 1);
    EXPECT_GT(profile.second["matches_remaining_time"][0]["next_join_time"].get<int64_t>(), 0);
    // The fee with one coin less, then with exactly enough; one key sent twice pays once.
    ASSERT_EQ(Send("POST", ControlPath("player/" + std::to_string(p.id)), {{"coins", 99}}, {}).first, 200);
    EXPECT_EQ(Code(Send("POST", "/api/match/type/1/can_join/refresh_time/", json::object(), p)), "not_enough_credits");
    ASSERT_EQ(Send("POST", ControlPath("player/" + std::to_string(p.id)), {{"coins", 100}}, {}).first, 200);
    // The second call repeats the key of the first. The purse is empty by then and the cooldown
    // gone, so its 200 can only be the first answer given again.
    auto first = Send("POST", "/api/match/type/1/can_join/refresh_time/", json::object(), p, {{"Idempotency-Key", "press-1"}});
    auto again = Send("POST", "/api/match/type/1/can_join/refresh_time/", json::object(), p, {{"Idempotency-Key", "press-1"}});
    EXPECT_EQ(first.first, 200);
    EXPECT_EQ(again.first, 200);
    EXPECT_EQ(Coins(p), 0);
    EXPECT_EQ(CanJoin(1, p).first, 200);
    // A new key is judged afresh. The purse is at 0, so the missing cooldown is noticed before the
    // missing fee.
    EXPECT_EQ(Code(Send("POST", "/api/match/type/1/can_join/refresh_time/", json::object(), p, {{"Idempotency-Key", "press-2"}})),
              "dont_need_refresh");
    EXPECT_EQ(Code(Send("POST", "/api/match/type/2/can_join/refresh_time/", json::object(), p)), "not_refreshable");
}

// Registration is all or nothing and is tied to the match id. The refused attempts use the same id
// m1 as the good one, which shows that a refusal does not use the id up.
TEST_F(MatchRoutes, RegistrationChargesOnceOrRefusesEverything) {
    // Type 2 costs 200 coins a head, as the fall from 1000 to 800 below shows.
    auto reg = [&](const std::string& id, json uuids, const std::string& key = "internal-key-1") {
        return Internal("POST", "/internal/match/", {{"match_id", id}, {"match_type_id", 2}, {"players", uuids}}, key);
    };
    EXPECT_EQ(reg("m1", Uuids({0, 1}), "wrong").first, 403);
    // A penniless player refuses it all: nobody is charged.
    ASSERT_EQ(Send("POST", ControlPath("player/" + std::to_string(players[2].id)), {{"coins", 10}}, {}).first, 200);
    // Player 2 has 10 of the 200 coins. The other two could pay, but their 1000 must stay whole.
    EXPECT_EQ(reg("m1", Uuids({0, 1, 2})).first, 409);
    EXPECT_EQ(reg("m1", json::array({players[0].uuid, "nobody"})).first, 409);
    EXPECT_EQ(Coins(players[0]), 1000);
    auto first = reg("m1", Uuids({0, 1}));
    ASSERT_EQ(first.first, 200);
    ASSERT_EQ(first.second["players"].size(), 2u);
    EXPECT_EQ(first.second["players"][1]["uuid"], players[1].uuid);
    // Registering the same id again gives the same body and takes nothing: the balance is 800
    // afterwards, not 600.
    EXPECT_EQ(reg("m1", Uuids({0, 1})).second, first.second);
    EXPECT_EQ(Coins(players[0]), 800);
    // The room: its players only.
    EXPECT_EQ(Send("GET", "/api/match/m1/", {}, players[1]).second, first.second);
    // An outsider gets 404 for the room and for the rejoin, the same as if there were no such
    // match.
    EXPECT_EQ(Send("GET", "/api/match/m1/", {}, players[2]).first, 404);
    EXPECT_EQ(Send("POST", "/api/match/m1/re_join/", json::object(), players[2]).first, 404);
    EXPECT_EQ(Send("POST", "/api/match/m1/re_join/", json::object(), players[0]).first, 200);
    EXPECT_EQ(Internal("GET", "/internal/player/" + players[0].uuid + "/", {}).second["id"], players[0].id);
    EXPECT_EQ(Internal("GET", "/internal/player/nobody/", {}).first, 404);
    // Not started: refunds.
    ASSERT_EQ(Internal("POST", "/internal/match/m1/end/", {{"not_started", true}}).first, 200);
    // The entry comes back in full: 800 + 200 = 1000. The match also counts as over, so can-join
    // is open again.
    EXPECT_EQ(Coins(players[0]), 1000);
    EXPECT_EQ(CanJoin(2, players[0]).first, 200);
}

TEST_F(MatchRoutes, KillAndKickByWhomAndTheResultBySide) {
    ASSERT_EQ(Internal("POST", "/internal/match/", {{"match_id", "m2"}, {"match_type_id", 5}, {"players", Uuids({0, 1, 2})}}).first, 200);
    // Makes player 0 the host. His kick of player 2 further down is accepted because of this.
    ASSERT_EQ(Internal("POST", "/internal/match/m2/host/", {{"uuid", players[0].uuid}}).first, 200);
    // A stranger's kill and kick change nothing.
    Caller stranger = NewPlayer();
    EXPECT_EQ(Send("POST", "/api/match/m2/kill/", {{"player_uuid", players[1].uuid}}, stranger).first, 403);
    // Player 2 is in the match but is not its host, so he may neither kick another player nor kill
    // him off. The stranger above was not in the match at all.
    EXPECT_EQ(Send("POST", "/api/match/m2/kick/", {{"player_uuid", players[1].uuid}}, players[2]).first, 403);
    EXPECT_EQ(Send("POST", "/api/match/m2/kill/", {{"player_uuid", players[1].uuid}}, players[2]).first, 403);
    // Shows that the three refused calls left player 1 in the match.
    EXPECT_EQ(Code(CanJoin(5, players[1])), "ALREADY_IN_GAME");
    // His own kill: his can-join is allowed at once, no rejoin.
    EXPECT_EQ(Send("POST", "/api/match/m2/kill/", {{"player_uuid", players[1].uuid}}, players[1]).first, 200);
    EXPECT_EQ(CanJoin(5, players[1]).first, 200);
    EXPECT_EQ(Send("POST", "/api/match/m2/re_join/", json::object(), players[1]).first, 404);
    // The host kicks player 2.
    EXPECT_EQ(Send("POST", "/api/match/m2/kick/", {{"player_uuid", players[2].uuid}}, players[0]).first, 200);
    // Roles are reported as numbers or as names, and both forms are accepted. Players 1 and 2 have
    // left, but they are still in the report and are settled with it.
    json report{{"match_status", 1},
                {"winner_side", 1},
                {"players",
                 {{{"uuid", players[0].uuid}, {"role", 3}}, {{"uuid", players[1].uuid}, {"role", 4}}, {{"uuid", players[2].uuid}, {"role", "NormalKovra"}}}},
                {"deserterPlayers", json::array()}};
    ASSERT_EQ(Internal("POST", "/internal/match/m2/end/", report).first, 200);
    // The repeated report is answered with 200 but pays nothing more. Paid twice, the winner would
    // have 1060 coins instead of 980.
    ASSERT_EQ(Internal("POST", "/internal/match/m2/end/", report).first, 200);  // once
    EXPECT_EQ(Coins(players[0]), 1000 - 100 + 80);  // winner
    EXPECT_EQ(Coins(players[1]), 1000 - 100 + 10);  // loser's side
    EXPECT_EQ(Coins(players[2]), 1000 - 100 + 10);  // kicked: the loser's
    auto profile = Send("GET", "/api/player/" + std::to_string(players[0].id) + "/", {}, players[0]);
    EXPECT_EQ(profile.second["cup"], 12);
    // A win for side 1 is counted here, while the history test below wins with side 0 and finds it
    // under liberal_wins.
    EXPECT_EQ(profile.second["fascism_wins"], 1);
}

}  // namespace

namespace {

// Without a limit the route answers with the caller's profile, not with a list. It is asked once
// during a match and once after it, and the coins tell the two states apart.
TEST_F(MatchRoutes, HistoryGivesTheProfileOnceTheLastMatchHasEnded) {
    const Caller& p = players[0];
    // Does for a profile body what Coins does for the wallet route, so the balance checked is the
    // one inside the history reply itself.
    auto coins = [](const json& profile) {
        for (const auto& c : profile["wallet"])
            if (c["currency"]["name"] == "coin") return c["amount"].get<int64_t>();
        return int64_t(-1);
    };
    ASSERT_EQ(Internal("POST", "/internal/match/", {{"match_id", "m3"}, {"match_type_id", 2}, {"players", Uuids({0})}}).first, 200);
    // Unfinished: the profile as it stands once the wait is over.
    auto waited = Send("GET", "/api/match/result/history/", {}, p);
    ASSERT_EQ(waited.first, 200);
    EXPECT_EQ(coins(waited.second), 1000 - 200);
    ASSERT_EQ(Internal("POST", "/internal/match/m3/end/", {{"winner_side", 0}, {"players", {{{"uuid", p.uuid}, {"role", "Liberal"}}}}}).first,
              200);
    auto after = Send("GET", "/api/match/result/history/", {}, p);
    ASSERT_EQ(after.first, 200);
    // The entry stays spent and the win is added: 1000 - 200 + 60 = 860.
    EXPECT_EQ(coins(after.second), 1000 - 200 + 60);  // the winner's package
    EXPECT_EQ(after.second["liberal_wins"], 1);
    EXPECT_EQ(Send("GET", "/api/match/result/history/", {}, {}).first, 401);
}

}  // namespace

namespace {

// With a limit the route lists the caller's finished matches, newest first, without waiting.
TEST_F(MatchRoutes, HistoryWithALimitListsTheLastFinishedMatches) {
    const Caller& p = players[0];
    // Two players, so that the list can be checked for a winner and a loser of the same match.
    ASSERT_EQ(Internal("POST", "/internal/match/", {{"match_id", "h1"}, {"match_type_id", 2}, {"players", Uuids({0, 1})}}).first, 200);
    ASSERT_EQ(Internal("POST", "/internal/match/h1/end/",
                       {{"winner_side", 0}, {"end_time", 1700000000},
                        {"players", {{{"uuid", p.uuid}, {"role", "Liberal"}}, {{"uuid", players[1].uuid}, {"role", 15}}}}})
                  .first,
              200);
    // A match that never started and one still running are no history.
    ASSERT_EQ(Internal("POST", "/internal/match/", {{"match_id", "h2"}, {"match_type_id", 2}, {"players", Uuids({0})}}).first, 200);
    ASSERT_EQ(Internal("POST", "/internal/match/h2/end/", {{"not_started", true}}).first, 200);
    // Possible because h2 has ended. h3 is left running on purpose: without the limit this match
    // would make the route wait.
    ASSERT_EQ(Internal("POST", "/internal/match/", {{"match_id", "h3"}, {"match_type_id", 2}, {"players", Uuids({0})}}).first, 200);

    // A steady clock is not moved by changes of the system time, so the measured span is real.
    const auto started = std::chrono::steady_clock::now();
    auto list = Send("GET", "/api/match/result/history/?limit=10", {}, p);
    EXPECT_LT(std::chrono::steady_clock::now() - started, std::chrono::seconds(4)) << "a list does not wait for the running match";
    ASSERT_EQ(list.first, 200);
    ASSERT_TRUE(list.second.is_array());
    // Of the three matches only h1 was played to its end. On a mismatch the whole list is printed.
    ASSERT_EQ(list.second.size(), 1u) << list.second.dump();
    const json& match = list.second[0]["result"]["match"];
    EXPECT_EQ(match["end_time"], 1700000000);
    EXPECT_EQ(match["match_type"]["id"], 2);
    EXPECT_FALSE(match["match_type"].contains("cooldown_seconds"));
    // Keyed by uuid, so the checks do not depend on the order of the players in the reply. A
    // missing player would give a null entry and fail them.
    std::map<std::string, json> seats;
    for (const auto& s : list.second[0]["result"]["players"]) seats[s["uuid"].get<std::string>()] = s;
    EXPECT_EQ(seats[p.uuid]["won"], true);
    EXPECT_EQ(seats[players[1].uuid]["won"], false);
    EXPECT_EQ(seats[players[1].uuid]["role"], 15);
    // Zero lies just below the range and x is no number. Both are refused instead of being
    // replaced by a default.
    EXPECT_EQ(Send("GET", "/api/match/result/history/?limit=0", {}, p).first, 400);  // 1 to 50
    EXPECT_EQ(Send("GET", "/api/match/result/history/?limit=x", {}, p).first, 400);
}

}  // namespace
