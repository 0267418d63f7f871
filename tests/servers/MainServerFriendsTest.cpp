// Friendships on the local main server: requests by player id, in-house id or mobile number
// (hidden players found by player id only), the refusals, answering only one's own requests,
// the limits and the hourly allowance, unfriending both ways, recent playmates and the match
// history list with its cups and coins.
#include <gtest/gtest.h>

#include <httplib.h>
#ifdef DELETE
#undef DELETE
#endif

#include <nlohmann/json.hpp>

#include <string>
#include <vector>

#include "servers/mainserver/MainServer.h"

using Servers::MainServer::ControlPath;
using Servers::MainServer::MainServer;
using Servers::MainServer::MainServerOptions;
using nlohmann::json;

namespace {

// Given to the server as its internal key and sent back in the X-Internal-Key header, so the two
// must stay the same.
constexpr const char* Key = "internal-test-key";

// Status 0 stands for a request without any reply.
struct Answer {
    int status = 0;
    json body;
};

// auth is kept with the player rather than in the client, so one client can speak for many players
// in turn.
struct Player {
    int64_t id = 0;
    std::string uuid, tarvesk, mobile;
    httplib::Headers auth;
};

class FriendServer : public ::testing::Test {
protected:
    void SetUp() override {
        MainServerOptions o;
        o.testControls = true;
        o.internalKey = Key;
        server = std::make_unique<MainServer>(o);
        ASSERT_TRUE(server->Start()) << server->Error();
        client = std::make_unique<httplib::Client>("127.0.0.1", server->Port());
        client->set_read_timeout(30, 0);
    }
    // The headers decide who is speaking: a player's token, the internal key, or nobody for the
    // control routes. A null body, which is what {} becomes, is posted as an empty JSON object; a
    // GET ignores it.
    Answer Call(const std::string& method, const std::string& path, const json& body, const httplib::Headers& headers) {
        httplib::Result r = method == "GET" ? client->Get(path, headers)
                                            : client->Post(path, headers, body.is_null() ? "{}" : body.dump(), "application/json");
        if (!r) return {};
        return {r->status, json::parse(r->body, nullptr, false)};
    }
    Answer Get(const std::string& path, const Player& p) { return Call("GET", path, {}, p.auth); }
    Answer Post(const std::string& path, const json& body, const Player& p) { return Call("POST", path, body, p.auth); }
    // The counter gives each player another number: the first gets 09121000001, the second
    // 09121000002.
    Player NewPlayer(bool searchable = true) {
        const std::string mobile = "0912" + std::to_string(1000000 + ++made);
        auto r = Call("POST", ControlPath("player"), {{"mobile_number", mobile}}, {}).body;
        // Filled in member order. The in-house id stays empty for now, because reading the profile
        // that holds it needs the token set here.
        Player p{r["id"].get<int64_t>(), r["uuid"], "", r["number"], {{"Authorization", "Bearer " + r["credentials"]["access"].get<std::string>()}}};
        p.tarvesk = Get("/api/player/" + std::to_string(p.id) + "/", p).body["tarvesk_id"];
        // Hidden only by this update, so the player is searchable until it succeeds.
        if (!searchable)
            EXPECT_EQ(Post("/api/player/" + std::to_string(p.id) + "/update/", {{"is_searchable", false}}, p).status, 200);
        return p;
    }
    // Goes through a control route, so setting up many friends sends no friendship requests and
    // uses up nobody's hourly allowance.
    void Befriend(const Player& a, const Player& b) {
        ASSERT_EQ(Call("POST", ControlPath("friendship"), {{"a", a.id}, {"b", b.id}}, {}).status, 200);
    }
    Answer Request(const Player& from, const json& body) { return Post("/api/player/friendship/request/", body, from); }
    // Keeps the server's order, which some tests compare. A null key reads the id of the nested
    // sender instead of a field of the entry.
    std::vector<int64_t> Ids(const std::string& path, const Player& p, const char* key = "id") {
        std::vector<int64_t> out;
        for (const auto& e : Get(path, p).body) out.push_back(key ? e[key].get<int64_t>() : e["sender"]["id"].get<int64_t>());
        return out;
    }
    std::vector<int64_t> Friends(const Player& p) { return Ids("/api/social/friendship/", p); }
    std::vector<int64_t> Senders(const Player& p) { return Ids("/api/social/friendship/request/", p, nullptr); }
    // Takes the first request listed, so it is meant for a player with exactly one pending, as in
    // every use here.
    int64_t PendingId(const Player& to) { return Get("/api/social/friendship/request/", to).body[0]["id"].get<int64_t>(); }
    // Only events after the given cursor; take that cursor from OutboxEnd before the action under
    // test.
    json Events(int64_t after) {
        return Call("GET", "/internal/social/events?after=" + std::to_string(after) + "&wait_ms=0", {}, {{"X-Internal-Key", Key}}).body["events"];
    }
    int64_t OutboxEnd() { return Call("GET", "/internal/social/events", {}, {{"X-Internal-Key", Key}}).body["cursor"].get<int64_t>(); }

    // Declared before the client, so the client is destroyed first.
    std::unique_ptr<MainServer> server;
    std::unique_ptr<httplib::Client> client;
    // Counts the players of one test; the fixture and its server are new for each test, so it may
    // start again at 0.
    int made = 0;
};

TEST_F(FriendServer, ARequestFindsItsTargetOnlyByTheFormsThatMayFindHim) {
    Player me = NewPlayer(), open = NewPlayer(), hidden = NewPlayer(false);
    struct Case {
        const char* name;
        json body;
        int status;
        std::string code;
    };
    // The cases run in order against one server, and "the same again" needs the request sent just
    // before it. The +98 form drops the leading 0, so 09121000001 becomes +989121000001 and must
    // still be recognised as the sender's own number.
    const std::vector<Case> cases = {
        {"oneself by id", {{"player_id", me.id}}, 400, "invalid_request"},
        {"oneself by number in another form", {{"mobile_number", "+98" + me.mobile.substr(1)}}, 400, "invalid_request"},
        {"unknown player", {{"player_id", 999999}}, 404, "not_found"},
        {"unknown in-house id", {{"tarvesk_id", "TRV-ZZZZZZ"}}, 404, "not_found"},
        {"nothing named", json::object(), 400, "invalid_request"},
        {"hidden by in-house id", {{"tarvesk_id", hidden.tarvesk}}, 404, "not_found"},
        {"hidden by number", {{"mobile_number", hidden.mobile}}, 404, "not_found"},
        {"open by number with a space", {{"mobile_number", open.mobile.substr(0, 4) + " " + open.mobile.substr(4)}}, 200, "sent"},
        {"the same again by in-house id", {{"tarvesk_id", open.tarvesk}}, 200, "sent"},
        {"hidden by player id", {{"player_id", std::to_string(hidden.id)}}, 200, "sent"},
    };
    for (const auto& c : cases) {
        auto r = Request(me, c.body);
        EXPECT_EQ(r.status, c.status) << c.name << ": " << r.body.dump();
        EXPECT_EQ(r.body["code"], c.code) << c.name;
    }
    // The repeat did not make a second request.
    EXPECT_EQ(Senders(open), std::vector<int64_t>{me.id});
    EXPECT_EQ(Senders(hidden), std::vector<int64_t>{me.id});
}

TEST_F(FriendServer, AcceptingMakesTheFriendshipAndTellsTheSender) {
    Player a = NewPlayer(), b = NewPlayer(), stranger = NewPlayer();
    // Marked before the request, so the count below covers only what this friendship caused.
    const int64_t start = OutboxEnd();
    ASSERT_EQ(Request(a, {{"player_id", b.id}}).status, 200);
    const int64_t request = PendingId(b);
    // Only the addressee may answer it: the sender and a stranger do not find it.
    for (const Player* p : {&a, &stranger}) {
        // Both tries must also leave the request pending, since the addressee accepts it right
        // after.
        EXPECT_EQ(Post("/api/social/friendship/request/" + std::to_string(request) + "/accept/", {}, *p).status, 404);
        EXPECT_EQ(Post("/api/social/friendship/request/" + std::to_string(request) + "/ignore/", {}, *p).status, 404);
    }
    auto accepted = Post("/api/social/friendship/request/" + std::to_string(request) + "/accept/", {}, b);
    ASSERT_EQ(accepted.status, 200) << accepted.body.dump();
    EXPECT_EQ(accepted.body["id"], request);
    // The reply is seen from the accepting side, so the second player is the one who asked.
    EXPECT_EQ(accepted.body["second_player"]["id"], a.id);
    EXPECT_EQ(Friends(a), std::vector<int64_t>{b.id});
    EXPECT_EQ(Friends(b), std::vector<int64_t>{a.id});
    EXPECT_TRUE(Senders(b).empty());
    EXPECT_EQ(Request(a, {{"player_id", b.id}}).body["code"], "already_friend");
    // Accepting used the request up, so a second accept finds nothing.
    EXPECT_EQ(Post("/api/social/friendship/request/" + std::to_string(request) + "/accept/", {}, b).status, 404);

    json events = Events(start);
    // Read after all the refused calls, so exactly two events also shows that none of those told
    // anyone anything.
    ASSERT_EQ(events.size(), 2u) << events.dump();
    EXPECT_EQ(events[0]["event"], "friend_request_received");
    // Each event goes to the other side: the request to its addressee, the acceptance to its
    // sender.
    EXPECT_EQ(events[0]["player"], b.id);
    EXPECT_EQ(events[0]["payload"]["sender"]["id"], a.id);
    EXPECT_EQ(events[1]["event"], "friend_request_accepted");
    EXPECT_EQ(events[1]["player"], a.id);

    // The friend keys both the friends tab and the lobby's picker read.
    const json f = Get("/api/social/friendship/", a).body[0];
    for (const char* key : {"id", "username", "first_name", "last_name", "tarvesk_id", "avatar", "frame", "nameplate", "profile_name",
                            "level", "xp", "cup", "liberal_wins", "fascism_loses", "city_wins", "kovra_loses", "created_time", "status"})
        EXPECT_TRUE(f.contains(key)) << key;
    EXPECT_TRUE(f["avatar"].contains("current"));
}

// A request that meets one in the opposite direction counts as its acceptance: no accept call is
// made, and both inboxes end up empty.
TEST_F(FriendServer, CrossedRequestsMakeTheFriendshipAndIgnoringDropsTheRequest) {
    Player a = NewPlayer(), b = NewPlayer(), c = NewPlayer();
    ASSERT_EQ(Request(a, {{"player_id", b.id}}).status, 200);
    auto crossed = Request(b, {{"player_id", a.id}});
    EXPECT_EQ(crossed.status, 200);
    EXPECT_EQ(crossed.body["code"], "friendship_made");
    EXPECT_EQ(Friends(a), std::vector<int64_t>{b.id});
    EXPECT_TRUE(Senders(a).empty());
    EXPECT_TRUE(Senders(b).empty());

    ASSERT_EQ(Request(c, {{"player_id", a.id}}).status, 200);
    EXPECT_EQ(Post("/api/social/friendship/request/" + std::to_string(PendingId(a)) + "/ignore/", {}, a).status, 200);
    EXPECT_TRUE(Senders(a).empty());
    // Ignoring c's request leaves the friendship with b alone and adds none with c.
    EXPECT_EQ(Friends(a), std::vector<int64_t>{b.id});
}

TEST_F(FriendServer, UnfriendRemovesBothDirectionsAndBotsAreRealFriends) {
    Player a = NewPlayer(), bot = NewPlayer();
    // One player exists before the bot and one is made after it, so both ways of becoming its
    // friend are covered.
    ASSERT_EQ(Call("POST", ControlPath("bot"), {{"player", bot.id}}, {}).status, 200);
    Player later = NewPlayer();
    // The bot knows every player, the leaderboard's seeded ones too; only this test's are looked at.
    auto mine = [&](std::vector<int64_t> ids) {
        // The list is taken by value, so filtering it changes only this copy.
        std::erase_if(ids, [&](int64_t id) { return id != a.id && id != later.id; });
        return ids;
    };
    EXPECT_EQ(mine(Friends(bot)), (std::vector<int64_t>{a.id, later.id}));
    EXPECT_EQ(Post("/api/player/unfriend/", {{"player_id", bot.id}}, a).status, 200);
    EXPECT_TRUE(Friends(a).empty());
    // Only the pair that parted is affected; the bot keeps its other friend.
    EXPECT_EQ(mine(Friends(bot)), std::vector<int64_t>{later.id});
    auto again = Post("/api/player/unfriend/", {{"player_id", bot.id}}, a);
    EXPECT_EQ(again.status, 400);
    EXPECT_EQ(again.body["code"], "friendship_not_found");
    // Once no longer friends, the two cannot chat.
    auto chat = Call("POST", "/internal/social/chat", {{"sender", a.id}, {"recipient", std::to_string(bot.id)}, {"message", "hi"}},
                     {{"X-Internal-Key", Key}});
    EXPECT_EQ(chat.status, 403);
}

TEST_F(FriendServer, TheInboxAndFriendLimitsAndTheHourlyAllowanceHold) {
    Player target = NewPlayer();
    // Each request comes from a new player, so the senders' hourly allowance can't interfere with
    // the inbox limit.
    for (int i = 0; i < 50; ++i) ASSERT_EQ(Request(NewPlayer(), {{"player_id", target.id}}).status, 200);
    auto full = Request(NewPlayer(), {{"player_id", target.id}});
    EXPECT_EQ(full.status, 400);
    EXPECT_EQ(full.body["code"], "reach_max_friendship_request_received");

    // 100 friends: no accept either way.
    Player popular = NewPlayer(), asker = NewPlayer();
    // Made directly, since 100 requests to one player would run into the inbox limit of 50 if left
    // unanswered.
    for (int i = 0; i < 100; ++i) Befriend(popular, NewPlayer());
    // A full friend list doesn't stop the request; the refusal comes when it is accepted.
    ASSERT_EQ(Request(asker, {{"player_id", popular.id}}).status, 200);
    auto limit = Post("/api/social/friendship/request/" + std::to_string(PendingId(popular)) + "/accept/", {}, popular);
    EXPECT_EQ(limit.status, 400);
    EXPECT_EQ(limit.body["code"], "you_have_reach_friend_limit");

    // Each attempt counts, found or not: the 31st in an hour is refused.
    Player flooder = NewPlayer();
    // 29 unknown players and then one real request make 30 attempts, all within the allowance.
    for (int i = 0; i < 29; ++i) ASSERT_NE(Request(flooder, {{"player_id", 900000 + i}}).status, 429);
    EXPECT_EQ(Request(flooder, {{"player_id", asker.id}}).status, 200);
    // This target's inbox is full, which alone would give 400. Getting 429 shows that the
    // allowance is checked first.
    auto throttled = Request(flooder, {{"player_id", target.id}});
    EXPECT_EQ(throttled.status, 429);
    EXPECT_EQ(throttled.body["code"], "throttled");
    // One second past the hour, so that all the earlier attempts have expired.
    ASSERT_EQ(Call("POST", ControlPath("clock"), {{"offset_seconds", 3601}}, {}).status, 200);
    // Only "not throttled" is asked for, since this target already has 100 friends and other
    // refusals aren't the point here.
    EXPECT_NE(Request(flooder, {{"player_id", popular.id}}).status, 429);
}

// Player 0 meets 3 and 2 in the newer match and 1 and 2 in the older one. The expected list is 2,
// 3, 1: player 2 appears once, at the place of the newer match.
TEST_F(FriendServer, PlaymatesAndHistoryComeFromFinishedMatches) {
    std::vector<Player> p;
    for (int i = 0; i < 6; ++i) p.push_back(NewPlayer());
    auto uuids = [&](std::vector<int> which) {
        json out = json::array();
        for (int i : which) out.push_back(p[i].uuid);
        return out;
    };
    auto internal = [&](const std::string& path, const json& body) {
        return Call("POST", path, body, {{"X-Internal-Key", Key}}).status;
    };
    ASSERT_EQ(internal("/internal/match/", {{"match_id", "old"}, {"match_type_id", 1}, {"players", uuids({0, 1, 2})}}), 200);
    // The end report names only players 0 and 1, and the next match's only player 0. The others
    // are still expected as playmates, so those must come from the list given at the start.
    ASSERT_EQ(internal("/internal/match/old/end/", {{"winner_side", 0},
                                                    {"players", {{{"uuid", p[0].uuid}, {"role", 2}}, {{"uuid", p[1].uuid}, {"role", 1}}}}}),
              200);
    // Puts ten seconds between the matches, so "newest first" has a definite order.
    ASSERT_EQ(Call("POST", ControlPath("clock"), {{"offset_seconds", 10}}, {}).status, 200);
    ASSERT_EQ(internal("/internal/match/", {{"match_id", "new"}, {"match_type_id", 2}, {"players", uuids({0, 3, 2})}}), 200);
    ASSERT_EQ(internal("/internal/match/new/end/", {{"winner_side", 0}, {"players", {{{"uuid", p[0].uuid}, {"role", 2}}}}}), 200);

    // Newest match first, each player once, never the caller.
    EXPECT_EQ(Ids("/api/player/recently_playmate/", p[0]), (std::vector<int64_t>{p[2].id, p[3].id, p[1].id}));
    EXPECT_EQ(Get("/api/player/recently_playmate/", p[0]).body[0]["status"], 0);

    auto history = Get("/api/match/result/history/?limit=10", p[0]);
    ASSERT_EQ(history.status, 200);
    // The newest comes first, so the cups and coins checked below are those of match type 2.
    ASSERT_EQ(history.body.size(), 2u) << history.body.dump();
    const json& newest = history.body[0]["result"];
    // The two times differ in form: the start is text, the end a whole number.
    EXPECT_TRUE(newest["match"]["start_time"].is_string());
    EXPECT_TRUE(newest["match"]["end_time"].is_number_integer());
    const json& type = newest["match"]["match_type"];
    EXPECT_EQ(type["win_cup"], 12);
    EXPECT_EQ(type["lose_cup"], 0);
    EXPECT_EQ(type["entry_cost"]["amount"], 200);
    EXPECT_EQ(type["winner_package"]["items"]["amount"], 60);
    EXPECT_EQ(type["loser_package"]["items"]["amount"], 10);
    // Without this flag, a reply that left the caller out would pass, because the checks inside
    // the loop would never run.
    bool foundMe = false;
    for (const auto& player : newest["players"])
        if (player["uuid"] == p[0].uuid) {
            foundMe = true;
            EXPECT_EQ(player["role"], 2);
            EXPECT_TRUE(player["won"].get<bool>());
            EXPECT_TRUE(player["avatar"].contains("current"));
        }
    EXPECT_TRUE(foundMe);
    EXPECT_EQ(Get("/api/match/result/history/?limit=1", p[0]).body.size(), 1u);
    // The limits 10 and 1 were accepted above; zero, 51 and a word are refused rather than
    // adjusted.
    for (const char* bad : {"0", "51", "x"}) EXPECT_EQ(Get(std::string("/api/match/result/history/?limit=") + bad, p[0]).status, 400) << bad;
    // Without a limit: the profile.
    EXPECT_EQ(Get("/api/match/result/history/", p[0]).body["id"], p[0].id);
}

}  // namespace
