// Friendly lobbies on the local main server over HTTP: allowance, lobby, members, invitations,
// the paid start (once for a resent key, all or nothing) and every forged claim refused.
#include <gtest/gtest.h>

#include <httplib.h>
#ifdef DELETE
#undef DELETE
#endif

#include <nlohmann/json.hpp>

#include <string>
#include <vector>

#include "platform/net/Url.h"
#include "servers/mainserver/MainServer.h"

using Servers::MainServer::ControlPath;
using Servers::MainServer::MainServer;
using Servers::MainServer::MainServerOptions;
using nlohmann::json;

namespace {

// What Call brings back. A status of 0 means no reply came; a body that is not JSON is a discarded
// value, not an exception. Location is empty unless the reply had that header.
struct Answer {
    int status = 0;
    json body;
    std::string location;
};

// A test's handle on one account: id and uuid name the player inside request bodies, while auth
// decides who is making the request. Forged claims are made by mixing one player's auth with
// another's id.
struct Player {
    int64_t id = 0;
    std::string uuid;
    httplib::Headers auth;
};

// Runs a fresh server for each test and lets several players act on it. Unlike a fixture with one
// token, each call is given its caller's headers, so the same request can be repeated as owner,
// friend or stranger. Control routes are called with no headers.
class LobbyServer : public ::testing::Test {
protected:
    void SetUp() override {
        MainServerOptions o;
        o.testControls = true;
        // The start test sends this same value as X-Internal-Key to read a match back.
        o.internalKey = "internal-test-key";
        o.gameServerHost = "127.0.0.1";
        o.gameServerPort = 7350;
        server = std::make_unique<MainServer>(o);
        ASSERT_TRUE(server->Start()) << server->Error();
        client = std::make_unique<httplib::Client>("127.0.0.1", server->Port());
        client->set_read_timeout(20, 0);
    }
    // Any method other than GET and DELETE is sent as a POST. A body written as {} at the call
    // site arrives here as null, and is posted as an empty JSON object.
    Answer Call(const std::string& method, const std::string& path, const json& body, const httplib::Headers& headers) {
        httplib::Result r = method == "GET"      ? client->Get(path, headers)
                            : method == "DELETE" ? client->Delete(path, headers)
                                                 : client->Post(path, headers, body.is_null() ? "{}" : body.dump(), "application/json");
        if (!r) return {};
        return {r->status, json::parse(r->body, nullptr, false), r->get_header_value("Location")};
    }
    Answer Post(const std::string& path, const json& body, const Player& p) { return Call("POST", path, body, p.auth); }
    Answer Get(const std::string& path, const Player& p) { return Call("GET", path, {}, p.auth); }
    // Makes an account through the control route, then sets its wallet to exactly the given coins,
    // so that later balances can be worked out. The check is an EXPECT because the method returns
    // a value.
    Player NewPlayer(int64_t coins) {
        auto made = Call("POST", ControlPath("tokens"), json::object(), {}).body;
        Player p{made["id"].get<int64_t>(), made["uuid"], {{"Authorization", "Bearer " + made["access"].get<std::string>()}}};
        EXPECT_EQ(Call("POST", ControlPath("player/" + std::to_string(p.id)), {{"coins", coins}}, {}).status, 200);
        return p;
    }
    // Reads the balance from the player's own profile with his own token. -1 means no coin entry
    // was found, which keeps that apart from an empty wallet of 0.
    int64_t Coins(const Player& p) {
        auto me = Get("/api/player/" + std::to_string(p.id) + "/", p).body;
        for (const auto& w : me["wallet"])
            if (w["currency"]["name"] == "coin") return w["amount"].get<int64_t>();
        return -1;
    }
    void Befriend(const Player& a, const Player& b) {
        ASSERT_EQ(Call("POST", ControlPath("friendship"), {{"a", a.id}, {"b", b.id}}, {}).status, 200);
    }
    // Opens a lobby of the friendly match type, 4. The "{id}" in the link is a placeholder the
    // server fills with the new lobby's id, and the name is the uuid plus a node suffix, by which
    // the internal match route is asked later.
    json CreateLobby(const Player& owner, bool shared, const std::string& uuid) {
        auto made = Post("/api/lobby/",
                         {{"match_type", 4}, {"owner", owner.id}, {"shared", shared}, {"visibility", 0},
                          {"link", "http://x/api/dl/?pardavel://game?join_lobby?id!{id}"}, {"name", uuid + ".nakama-node-1"},
                          {"uuid", uuid}, {"servers", {"nakama2", "photon_voice"}}},
                         owner);
        EXPECT_EQ(made.status, 201) << made.body.dump();
        return made.body;
    }
    // An empty tail gives the lobby's own path, such as /api/lobby/12/, which is the one to
    // DELETE.
    std::string LobbyPath(const json& lobby, const std::string& tail) {
        return "/api/lobby/" + std::to_string(lobby["id"].get<int64_t>()) + "/" + tail;
    }

    std::unique_ptr<MainServer> server;
    std::unique_ptr<httplib::Client> client;
};

TEST_F(LobbyServer, AllowanceAnswersWithServersOrTheOwnedLobbyOrARefusal) {
    // Wallets chosen at the edges: 800 is exactly the whole entry cost, 100 exactly one share and
    // 99 one coin short of it.
    Player owner = NewPlayer(800), poor = NewPlayer(99), splitter = NewPlayer(100);
    auto allowed = Post("/api/match/type/4/can_create_friendly/", {{"shared", false}}, owner);
    ASSERT_EQ(allowed.status, 200);
    ASSERT_EQ(allowed.body["servers"].size(), 2u);
    EXPECT_EQ(allowed.body["servers"][0]["type"]["name"], "nakama2");
    EXPECT_EQ(allowed.body["servers"][0]["config"][0]["name"], "nakama2_client_key");
    EXPECT_EQ(allowed.body["servers"][1]["type"]["name"], "photon_voice");
    EXPECT_EQ(allowed.body["servers"][1]["is_active"], false);

    // Entry cost 800, one share of 8: 100.
    EXPECT_EQ(Post("/api/match/type/4/can_create_friendly/", {{"shared", true}}, poor).body["code"], "NOT_ENOUGH_CREDIT");
    // The same 100 coins are too few to pay 800 for the whole table, but enough for the share
    // asked for in the next check.
    EXPECT_EQ(Post("/api/match/type/4/can_create_friendly/", {{"shared", false}}, splitter).body["code"], "NOT_ENOUGH_CREDIT");
    EXPECT_EQ(Post("/api/match/type/4/can_create_friendly/", {{"shared", true}}, splitter).status, 200);

    const json lobby = CreateLobby(owner, false, "room-a");
    // Only the placeholder changes: for lobby 57 the link ends in "id!57".
    EXPECT_EQ(lobby["link"], "http://x/api/dl/?pardavel://game?join_lobby?id!" + std::to_string(lobby["id"].get<int64_t>()));
    // An owner with an open lobby gets 208 and that lobby instead of a new allowance, even though
    // he now asks for a shared one and the open one is not.
    auto again = Post("/api/match/type/4/can_create_friendly/", {{"shared", true}}, owner);
    EXPECT_EQ(again.status, 208);
    EXPECT_EQ(again.body["lobby"]["id"], lobby["id"]);
    EXPECT_EQ(again.body["lobby"]["servers"].size(), 2u);

    // The match types name the friendly one with its prices.
    bool found = false;
    // Binding to the body member keeps the whole temporary Answer alive for the loop.
    for (const auto& t : Get("/api/match/type/", owner).body)
        if (t["name"] == "Friendly") {
            found = true;
            EXPECT_EQ(t["id"], 4);
            EXPECT_EQ(t["entry_cost"]["amount"], 800);
            // 800 / 8.0 gives the share of 100 used above.
            EXPECT_EQ(t["shared_ratio"], 8.0);
        }
    // Without this, a list lacking the friendly type would pass, as the checks inside the loop
    // would not run.
    EXPECT_TRUE(found);
}

// Sends claims that are each wrong in one way, then reads the wallets and the lobby back to show
// that none of them had an effect.
TEST_F(LobbyServer, ForgedClaimsAreRefusedAndChangeNothing) {
    Player owner = NewPlayer(5000), friendOne = NewPlayer(5000), stranger = NewPlayer(5000);
    Befriend(owner, friendOne);
    // A lobby for someone else.
    auto forged = Post("/api/lobby/", {{"owner", friendOne.id}, {"uuid", "u"}, {"name", "n"}, {"link", ""}}, owner);
    EXPECT_EQ(forged.status, 403);
    // 200 and not 208: the refused request did not leave this player owning a lobby.
    EXPECT_EQ(Post("/api/match/type/4/can_create_friendly/", {{"shared", false}}, friendOne).status, 200);

    const json lobby = CreateLobby(owner, false, "room-b");
    const int64_t lobbyId = lobby["id"];
    // Invitations: owner to a friend only.
    EXPECT_EQ(Post("/api/lobby/invitation/", {{"lobby", lobbyId}, {"invitee", stranger.id}}, owner).body["code"],
              "permission_denied");
    EXPECT_EQ(Post("/api/lobby/invitation/", {{"lobby", lobbyId}, {"invitee", owner.id}}, friendOne).body["code"],
              "permission_denied");
    // The one invitation that holds: sent by the lobby's owner, to his friend.
    auto invite = Post("/api/lobby/invitation/", {{"lobby", lobbyId}, {"invitee", friendOne.id}}, owner);
    ASSERT_EQ(invite.status, 201);
    const std::string invitation = std::to_string(invite.body["invitation"].get<int64_t>());
    EXPECT_EQ(Get("/api/lobby/invitation/", stranger).body.size(), 0u);
    // Only the invitee may accept; neither an outsider nor the owner who sent it can.
    EXPECT_EQ(Post("/api/lobby/invitation/" + invitation + "/accept/", {}, stranger).status, 403);
    EXPECT_EQ(Post("/api/lobby/invitation/" + invitation + "/accept/", {}, owner).status, 403);
    auto pending = Get("/api/lobby/invitation/", friendOne).body;
    ASSERT_EQ(pending.size(), 1u);
    EXPECT_EQ(pending[0]["lobby"]["owner"], owner.id);
    EXPECT_EQ(pending[0]["inviter"]["id"], owner.id);

    // A start by a non-owner, or naming a stranger or someone who never joined: nothing paid.
    EXPECT_EQ(Post(LobbyPath(lobby, "can_join/"), {}, friendOne).status, 200);
    // This player has joined and names only members, so his not being the owner is all that is
    // wrong here.
    EXPECT_EQ(Post("/api/match/friendly/", {{"lobby", lobbyId}, {"players", {friendOne.uuid, owner.uuid}}}, friendOne).status, 403);
    EXPECT_EQ(Post("/api/match/friendly/", {{"lobby", lobbyId}, {"players", {owner.uuid, stranger.uuid}}}, owner).status, 403);
    // Naming the owner twice does not count as two players.
    EXPECT_EQ(Post("/api/match/friendly/", {{"lobby", lobbyId}, {"players", {owner.uuid, owner.uuid}}}, owner).status, 403);
    // The owner must be among the players he starts with.
    EXPECT_EQ(Post("/api/match/friendly/", {{"lobby", lobbyId}, {"players", {friendOne.uuid}}}, owner).status, 403);
    EXPECT_EQ(Call("DELETE", LobbyPath(lobby, ""), {}, friendOne.auth).status, 403);
    // Both wallets are still whole after the four refused starts.
    EXPECT_EQ(Coins(owner), 5000);
    EXPECT_EQ(Coins(friendOne), 5000);
    // 208 shows the lobby is still open, so neither the refused starts nor the member's DELETE
    // closed it.
    EXPECT_EQ(Post("/api/match/type/4/can_create_friendly/", {{"shared", false}}, owner).status, 208);

    EXPECT_EQ(Post("/api/lobby/invitation/" + invitation + "/decline/", {}, friendOne).status, 204);
    EXPECT_EQ(Post("/api/lobby/invitation/" + invitation + "/accept/", {}, friendOne).status, 403);  // answered
    EXPECT_EQ(Call("DELETE", LobbyPath(lobby, ""), {}, owner.auth).status, 204);
    // A deleted lobby and an id that never existed get the same answer.
    EXPECT_EQ(Post(LobbyPath(lobby, "can_join/"), {}, friendOne).body["code"], "LOBBY_NOT_FOUND");
    EXPECT_EQ(Post("/api/lobby/999/can_join/", {}, friendOne).body["code"], "LOBBY_NOT_FOUND");
}

// Plays the full table of eight twice on one server, first with the owner paying 800 and then with
// eight shares of 100. Each round has its own players, room and key, so nothing carries over.
TEST_F(LobbyServer, StartingChargesOnceForTheTableOrEachShareAllOrNothing) {
    for (bool shared : {false, true}) {
        SCOPED_TRACE(shared ? "split" : "owner pays");
        Player owner = NewPlayer(1000);
        std::vector<Player> guests;
        // In the split round the last guest holds exactly his share, so paying must leave him at
        // 0.
        for (int i = 0; i < 7; ++i) guests.push_back(NewPlayer(i == 6 && shared ? 100 : 150));
        // The owner and seven guests fill the eight places, which makes this player the ninth.
        Player late = NewPlayer(1000);
        const json lobby = CreateLobby(owner, shared, shared ? "room-split" : "room-paid");
        const int64_t lobbyId = lobby["id"];
        json players = json::array({owner.uuid});
        for (const auto& g : guests) {
            // Joining is needed first: a start that names someone outside the lobby is refused.
            ASSERT_EQ(Post(LobbyPath(lobby, "can_join/"), {}, g).status, 200);
            players.push_back(g.uuid);
        }
        EXPECT_EQ(Post(LobbyPath(lobby, "can_join/"), {}, late).body["code"], "permission_denied");  // 8 in the lobby

        if (shared) {
            // The last guest spends his share meanwhile: nobody pays.
            ASSERT_EQ(Call("POST", ControlPath("player/" + std::to_string(guests[6].id)), {{"coins", 99}}, {}).status, 200);
            EXPECT_EQ(Post("/api/match/friendly/", {{"lobby", lobbyId}, {"players", players}}, owner).body["code"],
                      "not_enough_credits");
            // The owner and the first guest could pay, yet keep their coins because one of the
            // eight could not.
            EXPECT_EQ(Coins(owner), 1000);
            EXPECT_EQ(Coins(guests[0]), 150);
            ASSERT_EQ(Call("POST", ControlPath("player/" + std::to_string(guests[6].id)), {{"coins", 100}}, {}).status, 200);
        }
        // A copy, so that the key goes only with the start requests and not with the owner's other
        // calls.
        httplib::Headers keyed = owner.auth;
        keyed.emplace("Idempotency-Key", shared ? "press-2" : "press-1");
        // The same request with the same key, sent twice. Both must succeed with the same match,
        // and the balances below allow for one charge only.
        for (int send = 0; send < 2; ++send) {
            auto started = Call("POST", "/api/match/friendly/", {{"lobby", lobbyId}, {"players", players}}, keyed);
            ASSERT_EQ(started.status, 200) << started.body.dump();
            EXPECT_EQ(started.body["uuid"], shared ? "room-split" : "room-paid");
        }
        // Owner pays: 1000 - 800 = 200 and guests keep 150. Split: 1000 - 100 = 900, 150 - 100 =
        // 50 and 100 - 100 = 0. A second charge in the split round would leave the owner 800.
        EXPECT_EQ(Coins(owner), shared ? 900 : 200);
        EXPECT_EQ(Coins(guests[0]), shared ? 50 : 150);
        EXPECT_EQ(Coins(guests[6]), shared ? 0 : 150);

        // Asked with the internal key instead of a player's token, and by the lobby's full name
        // with its node suffix, although the start answered with the bare uuid.
        auto match = Call("GET", "/internal/match/" + std::string(shared ? "room-split" : "room-paid") + ".nakama-node-1/", {},
                          {{"X-Internal-Key", "internal-test-key"}});
        ASSERT_EQ(match.status, 200);
        EXPECT_EQ(match.body["players"].size(), 8u);
        EXPECT_EQ(match.body["host"], owner.uuid);
        EXPECT_EQ(Call("GET", "/internal/match/room-paid/", {}, {{"X-Internal-Key", "wrong"}}).status, 403);
    }
}

TEST_F(LobbyServer, FriendsListAndTheBotEveryoneKnows) {
    Player a = NewPlayer(0), b = NewPlayer(0), c = NewPlayer(0), bot = NewPlayer(0);
    Befriend(a, b);
    EXPECT_EQ(Call("POST", ControlPath("bot"), {{"player", bot.id}}, {}).status, 200);
    // Keeps the order of the reply, so the comparisons below check the order as well as the
    // members.
    auto ids = [&](const Player& p) {
        std::vector<int64_t> out;
        for (const auto& f : Get("/api/social/friendship/", p).body) out.push_back(f["id"]);
        return out;
    };
    EXPECT_EQ(ids(a), (std::vector<int64_t>{b.id, bot.id}));
    // This player has no friends of his own and still sees the bot.
    EXPECT_EQ(ids(c), (std::vector<int64_t>{bot.id}));
    // The bot knows every player, the leaderboard's seeded ones too; these three among them.
    std::vector<int64_t> known;
    // The bot's list is cut down to the three players made here, because its full length depends
    // on how many are seeded.
    for (int64_t id : ids(bot))
        if (id == a.id || id == b.id || id == c.id) known.push_back(id);
    EXPECT_EQ(known, (std::vector<int64_t>{a.id, b.id, c.id}));
    EXPECT_TRUE(Get("/api/social/friendship/", a).body[0].contains("tarvesk_id"));
}

TEST_F(LobbyServer, AppLinksAreSentOnOnlyWhenWellFormed) {
    struct Case {
        const char* query;
        int status;
    };
    // The accepted links are a lobby with a numeric id and a friend invitation with a code.
    // Refused are a lobby id in letters, an unknown action, another scheme and an empty query.
    for (const Case& c : std::vector<Case>{{"pardavel://game?join_lobby?id!57", 302},
                                           {"pardavel://game?invite_friend?id!TRV-a1B2c3", 302},
                                           {"pardavel://game?join_lobby?id!abc", 400},
                                           {"pardavel://game?open?id!1", 400},
                                           {"javascript:alert(1)", 400},
                                           {"", 400}}) {
        // The whole link is encoded as the query itself, without a key name, and no token is sent.
        // The client does not follow redirects by default, so the 302 itself is seen.
        auto r = Call("GET", "/api/dl/?" + Platform::Net::UrlEncode(c.query), {}, {});
        EXPECT_EQ(r.status, c.status) << c.query << " " << r.body.dump();
        // The link must come back decoded and unchanged.
        if (c.status == 302) EXPECT_EQ(r.location, c.query);
    }
}

}  // namespace
