// The game server with a main server behind it: accounts are main-server players, a matchmade
// match is registered before it may start (161 with the room records, or 187), the host and the
// one accepted result are reported, and a match that never started is refunded.
#include <gtest/gtest.h>

#include <httplib.h>
#ifdef DELETE
#undef DELETE
#endif

#include "servers/mainserver/MainServer.h"
#include "tests/servers/GameServerTestSupport.h"

using namespace GameServerTesting;
using Servers::MainServer::ControlPath;

namespace {

// Ends in a space so that another clause can be appended, as the test with two match types does.
const std::string kQuery = "+properties.game:kovra ";

// A main-server account as the tests see it. A default one has no access token, so Call sends it
// without authorization.
struct Player {
    std::string access, uuid;
    int64_t id = 0;
};

// Runs a real main server next to the game server, so the tests can act through game messages and
// check the outcome in wallets and match routes over HTTP.
class GameServerWithMainServer : public GameServerFixture {
protected:
    // The main server is started in here because the game server's options need its port. Both
    // sides are given the same internal key; change one literal and the other must follow.
    void Configure(Servers::GameServer::GameServerOptions& o) override
    {
        Servers::MainServer::MainServerOptions m;
        m.testControls = true;
        m.internalKey = "internal-key-7";
        m.gameServerHost = "127.0.0.1";
        m.gameServerPort = 1;
        main_ = std::make_unique<Servers::MainServer::MainServer>(m);
        ASSERT_TRUE(main_->Start()) << main_->Error();
        http_ = std::make_unique<httplib::Client>("127.0.0.1", main_->Port());
        http_->set_read_timeout(20, 0);
        o.mainServerUrl = "http://127.0.0.1:" + std::to_string(main_->Port());
        o.internalKey = "internal-key-7";
        // Read when Configure runs, so a derived fixture has to change readyTimeout_ before it
        // calls this method.
        o.readyTimeoutSeconds = readyTimeout_;
    }
    // The game server goes down first, since it is the one that calls the other. The pointer is
    // null if the setup failed before creating the server, and one test has already stopped it by
    // the time this runs.
    void TearDown() override
    {
        GameServerFixture::TearDown();
        if (main_) main_->Stop();
    }

    // Any verb but "GET" is sent as a POST, and a GET ignores the body. No response gives status 0
    // with null; a body that is not JSON gives a discarded value instead of an exception.
    std::pair<int, nlohmann::json> Call(const std::string& verb, const std::string& path, const Player& as,
                                        const nlohmann::json& body = nlohmann::json::object())
    {
        httplib::Headers headers;
        if (!as.access.empty()) headers.emplace("Authorization", "Bearer " + as.access);
        auto res = verb == "GET" ? http_->Get(path, headers) : http_->Post(path, headers, body.dump(), "application/json");
        if (!res) return {0, nullptr};
        return {res->status, nlohmann::json::parse(res->body, nullptr, false)};
    }
    Player NewPlayer()
    {
        auto r = Call("POST", ControlPath("tokens"), {});
        return {r.second.value("access", ""), r.second.value("uuid", ""), r.second.value("id", int64_t(0))};
    }
    // Returns -1 if the wallet has no coin entry, a value that none of the expected balances can
    // match.
    int64_t Coins(const Player& p)
    {
        auto r = Call("GET", "/api/player/wallet/", p);
        for (const auto& c : r.second["wallet"])
            if (c["currency"]["name"] == "coin") return c["amount"].get<int64_t>();
        return -1;
    }
    // Folds the reply into one word: "ok" for 200, otherwise the error code, or an empty string if
    // the reply carries none.
    std::string CanJoinCode(int type, const Player& p)
    {
        auto r = Call("GET", "/api/match/type/" + std::to_string(type) + "/can_join/", p);
        return r.first == 200 ? "ok" : r.second.is_object() ? r.second.value("code", "") : "";
    }

    // Players of `type` matched and joined; returns the match id.
    std::string MatchAndJoin(std::vector<Peer*> peers, int type)
    {
        // Both counts are the number of peers, so a match needs exactly this group and cannot form
        // early with fewer.
        for (auto* p : peers)
            Matchmake(*p, kQuery, int(peers.size()), int(peers.size()), {{"game", "kovra"}}, {{"matchType", type}});
        EXPECT_TRUE(PumpUntil([&] {
            return std::all_of(peers.begin(), peers.end(), [](Peer* p) { return !p->matched.empty(); });
        }));
        // After a timeout the list may be empty; the empty id then lets the test go on to a
        // reported failure instead of indexing nothing.
        const std::string id = peers[0]->matched.empty() ? "" : peers[0]->matched[0].matchId;
        for (auto* p : peers) EXPECT_TRUE(Join(*p, id).IsOk());
        return id;
    }
    // The payload is encoded twice: a JSON string literal whose content is the JSON text of the
    // room, hence two parses. It returns null until a 161 has arrived, which lets the tests poll
    // it, and later reads the newest one.
    static nlohmann::json RoomOf(const Peer& p)
    {
        auto list = p.WithOp(161);
        if (list.empty()) return nullptr;
        auto literal = nlohmann::json::parse(list.back().data, nullptr, false);
        if (!literal.is_string()) return nullptr;
        return nlohmann::json::parse(literal.get<std::string>(), nullptr, false);
    }

    double readyTimeout_ = 30;
    std::unique_ptr<Servers::MainServer::MainServer> main_;
    std::unique_ptr<httplib::Client> http_;
};

TEST_F(GameServerWithMainServer, ANewAccountMustBeAMainServerPlayer)
{
    Player known = NewPlayer();
    GameServerClient client(ClientSettings());
    // The account name is a player uuid followed by a suffix. The main server does not know this
    // uuid, and its 401 must show up in the error text.
    auto stranger = SignIn(client, "device-stranger-0001", "not-a-player___abc12");
    ASSERT_FALSE(stranger.IsOk());
    EXPECT_NE(stranger.Error().find("401"), std::string::npos) << stranger.Error();
    auto odd = SignIn(client, "device-odd-000001", "../../x___abc12");
    EXPECT_FALSE(odd.IsOk());
    // The same client and the same suffix succeed with a real uuid, so the uuid is what decided
    // the two refusals above.
    auto ok = SignIn(client, "device-known-00001", known.uuid + "___abc12");
    EXPECT_TRUE(ok.IsOk()) << ok.Error();
}

TEST_F(GameServerWithMainServer, RegisteredMatchHandsOutRoomsReportsTheHostAndCreditsTheResultOnce)
{
    Player a = NewPlayer(), b = NewPlayer();
    // A name outside ASCII, with a space, to be compared again after both decodings of the room
    // record.
    ASSERT_EQ(Call("POST", "/api/player/" + std::to_string(a.id) + "/change/profile_name/", a, {{"profile_name", "علی رضا"}}).first, 200);
    ASSERT_EQ(Call("POST", ControlPath("player/" + std::to_string(a.id)), {}, {{"coins", 1000}}).first, 200);  // the name's price back
    Peer& pa = AddPeer(a.uuid);
    Peer& pb = AddPeer(b.uuid);
    const std::string id = MatchAndJoin({&pa, &pb}, 2);
    ASSERT_TRUE(PumpUntil([&] { return !RoomOf(pa).is_null() && !RoomOf(pb).is_null(); }));
    EXPECT_EQ(RoomOf(pb)["players"][0]["profile_name"], "علی رضا");  // whole UTF-8 through the string literal
    // Whole records, the cost charged once, the match known to the main server.
    for (Peer* p : {&pa, &pb}) {
        auto room = RoomOf(*p);
        ASSERT_EQ(room["players"].size(), 2u);
        EXPECT_EQ(room["players"][0]["uuid"], a.uuid);
        EXPECT_EQ(room["players"][1]["uuid"], b.uuid);
    }
    // 1000 coins less type 2's cost of 200. A second charge would leave 600.
    EXPECT_EQ(Coins(a), 800);
    // The registration holds the player in the match; the same call answers "ok" further down,
    // once the result has been accepted.
    EXPECT_EQ(CanJoinCode(2, a), "ALREADY_IN_GAME");
    // The main server knows the match by the part of the id before the dot. An id without a dot is
    // used whole, because find then returns npos.
    const std::string clean = id.substr(0, id.find('.'));
    EXPECT_EQ(Call("GET", "/api/match/" + clean + "/", b).first, 200);

    for (Peer* p : {&pa, &pb}) p->client->SendMatchState(id, 142, "", {});
    ASSERT_TRUE(PumpUntil([&] { return !pa.WithOp(143).empty() && !pb.WithOp(143).empty(); }));
    // The host the game server chose may kick; the other may not.
    auto table = nlohmann::json::parse(pa.WithOp(9090).back().data);
    // Which of the two becomes host is not fixed, so it is read from the table: the row with
    // user_stat 2 is the host's. The roles for the rest of the test follow from it.
    const bool aHosts = std::any_of(table.begin(), table.end(), [&](const nlohmann::json& r) {
        return r["user_id"] == pa.session.userId && r["user_stat"] == 2;
    });
    Peer& host = aHosts ? pa : pb;
    const Player& hostPlayer = aHosts ? a : b;
    const Player& other = aHosts ? b : a;
    // Only the refusal is tried, so both players are still in the match when the result is sent.
    EXPECT_EQ(Call("POST", "/api/match/" + clean + "/kick/", other, {{"player_uuid", hostPlayer.uuid}}).first, 403);

    // A record naming a stranger is dropped unanswered; the host's true record is credited once.
    nlohmann::json forged = {{"match_status", 1}, {"winner_side", 0}, {"end_time", 1},
                             {"players", {{{"uuid", "someone-else"}, {"role", 4}}}}, {"deserterPlayers", nlohmann::json::array()}};
    host.client->SendMatchState(id, 6969, forged.dump(), {});
    nlohmann::json record = {{"match_status", 1}, {"winner_side", 0}, {"end_time", 1},
                             {"players", {{{"uuid", a.uuid}, {"role", 4}}, {{"uuid", b.uuid}, {"role", 3}}}},
                             {"deserterPlayers", nlohmann::json::array()}};
    host.client->SendMatchState(id, 6969, record.dump(), {});
    // Exactly one answer although two records were sent, so the one naming a stranger got none.
    ASSERT_TRUE(PumpUntil([&] { return host.WithOp(6970).size() == 1; }));
    // A repeated record is answered again, so a sender that missed the first reply is not left
    // waiting, but it must not pay again: a second credit would put a at 800 + 60 + 60 = 920.
    host.client->SendMatchState(id, 6969, record.dump(), {});
    ASSERT_TRUE(PumpUntil([&] { return host.WithOp(6970).size() == 2; }));
    ASSERT_TRUE(PumpUntil([&] { return CanJoinCode(2, a) == "ok"; }, 10));
    EXPECT_EQ(Coins(a), 800 + 60);  // the town won: type 2's winner package
    EXPECT_EQ(Coins(b), 800 + 10);  // and its loser package
}

TEST_F(GameServerWithMainServer, PlayersOfTwoTypesAreMatchedAndRegisteredEachWithTheirOwn)
{
    Player a = NewPlayer(), b = NewPlayer(), c = NewPlayer(), d = NewPlayer();
    Peer& pa = AddPeer(a.uuid);
    Peer& pc = AddPeer(c.uuid);
    Peer& pb = AddPeer(b.uuid);
    Peer& pd = AddPeer(d.uuid);
    // As the client asks: its type in the query and as a property.
    const std::vector<std::pair<Peer*, int>> asks = {{&pa, 2}, {&pc, 5}, {&pb, 2}, {&pd, 5}};
    for (const auto& ask : asks)
        Matchmake(*ask.first, kQuery + "+properties.matchType:" + std::to_string(ask.second), 2, 2, {{"game", "kovra"}},
                  {{"matchType", ask.second}});
    ASSERT_TRUE(PumpUntil([&] {
        return std::all_of(asks.begin(), asks.end(), [](const auto& ask) { return !ask.first->matched.empty(); });
    }));
    // Everybody has to join the match they were given before the room records are awaited.
    for (const auto& ask : asks) EXPECT_TRUE(Join(*ask.first, ask.first->matched[0].matchId).IsOk());
    ASSERT_TRUE(PumpUntil([&] {
        return std::all_of(asks.begin(), asks.end(), [](const auto& ask) { return !RoomOf(*ask.first).is_null(); });
    }));
    ASSERT_FALSE(pa.matched.empty() || pc.matched.empty());
    // Same match within a type and different matches across types; the wallets then show that each
    // match was registered with its own cost.
    EXPECT_EQ(pa.matched[0].matchId, pb.matched[0].matchId);
    EXPECT_EQ(pc.matched[0].matchId, pd.matched[0].matchId);
    EXPECT_NE(pa.matched[0].matchId, pc.matched[0].matchId);
    EXPECT_EQ(Coins(a), 1000 - 200);  // type 2's cost
    EXPECT_EQ(Coins(c), 1000 - 100);  // type 5's
}

TEST_F(GameServerWithMainServer, ARefusedRegistrationFailsTheStartForEveryPlayer)
{
    Player a = NewPlayer(), b = NewPlayer();
    // Raises the cost to 5000 coins, more than the 1000 a new player has, so the main server has
    // to refuse the registration.
    ASSERT_EQ(Call("POST", ControlPath("match-type/2"), {}, {{"entry_cost", {{"id", 12}, {"amount", 5000}, {"currency", 1}}}}).first, 200);
    Peer& pa = AddPeer(a.uuid);
    Peer& pb = AddPeer(b.uuid);
    const std::string id = MatchAndJoin({&pa, &pb}, 2);
    ASSERT_TRUE(PumpUntil([&] { return !pa.WithOp(187).empty() && !pb.WithOp(187).empty(); }));
    EXPECT_TRUE(pa.WithOp(161).empty());
    // Still the full amount: a refused registration takes nothing from the players.
    EXPECT_EQ(Coins(a), 1000);
    // Asked for type 1, because type 2 is now too expensive for this player. "ok" shows that the
    // failed match does not keep the player occupied.
    EXPECT_EQ(CanJoinCode(1, a), "ok");
    // A late join of that match still hears it.
    Peer& late = pa;
    // The late joiner is the first peer again. Its record is emptied so that the 187 found
    // afterwards can only be a new one.
    late.data.clear();
    EXPECT_TRUE(Join(late, id).IsOk());
    EXPECT_TRUE(PumpUntil([&] { return !late.WithOp(187).empty(); }));
}

// The main server gone when the match is made: the registration cannot be made, so the start
// fails for every player (187) and no room record is handed out.
TEST_F(GameServerWithMainServer, AMainServerDownAtMatchingFailsTheStart)
{
    Player a = NewPlayer(), b = NewPlayer();
    Peer& pa = AddPeer(a.uuid);
    Peer& pb = AddPeer(b.uuid);
    // Stopped only after both peers were added, since a new account must first be confirmed by the
    // main server.
    main_->Stop();
    // Matching and joining still succeed with the main server gone; the helper expects that
    // itself, and only the start fails.
    MatchAndJoin({&pa, &pb}, 2);
    ASSERT_TRUE(PumpUntil([&] { return !pa.WithOp(187).empty() && !pb.WithOp(187).empty(); }));
    EXPECT_TRUE(pa.WithOp(161).empty());
    EXPECT_TRUE(pb.WithOp(161).empty());
}

// The same two servers with a ready timeout of 1 in place of 30, so that a test can wait for it to
// run out.
class GameServerWithMainServerShortWait : public GameServerWithMainServer {
protected:
    void Configure(Servers::GameServer::GameServerOptions& o) override
    {
        // Has to come before the base call, which copies the value into the game server's options.
        readyTimeout_ = 1;
        GameServerWithMainServer::Configure(o);
    }
};

TEST_F(GameServerWithMainServerShortWait, AMatchNobodyStartedIsRefundedAndFreesThePlayers)
{
    Player a = NewPlayer(), b = NewPlayer();
    Peer& pa = AddPeer(a.uuid);
    Peer& pb = AddPeer(b.uuid);
    MatchAndJoin({&pa, &pb}, 2);
    // The room record arrives only after the registration, so the cost is already taken when the
    // wallet is read: 1000 - 200 = 800.
    ASSERT_TRUE(PumpUntil([&] { return !RoomOf(pa).is_null(); }));
    EXPECT_EQ(Coins(a), 800);
    // Nobody says ready: 186 (everyone joined), then the main server refunds.
    ASSERT_TRUE(PumpUntil([&] { return !pa.WithOp(186).empty(); }, 10));
    // The refund follows the 186 with some delay, so the balances are polled until both players
    // have their 200 back.
    ASSERT_TRUE(PumpUntil([&] { return Coins(a) == 1000 && Coins(b) == 1000; }, 10));
    // The refund must also release the player, who could otherwise not enter another match.
    EXPECT_EQ(CanJoinCode(2, a), "ok");
}

}  // namespace
