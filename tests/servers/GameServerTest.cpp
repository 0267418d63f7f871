/*
 * Drives a local game server through real client connections, from sign-in and matchmaking to
 * relayed messages, stored history, host changes, restarts and timeouts. StartMatch takes new
 * peers as far as a joined or started match; the tests then send opcodes and look at what each
 * Peer has recorded. Answers are awaited with PumpUntil, and a message that must not arrive is
 * ruled out by a later marker or some more pumping. Opcode 9090 carries the presence table, read
 * through LastTable and RowOf, where user_stat is 0 for Nil, 1 for NonHost, 2 for Host and 3 for
 * Offline.
 */
#include <gtest/gtest.h>

#include "platform/core/Debug.h"
#include "platform/net/Url.h"
#include "platform/net/WebSocketClient.h"
#include "servers/gameserver/GameServerDatabase.h"
#include "tests/servers/GameServerTestSupport.h"

using namespace GameServerTesting;

namespace {

// Each clause with a plus must hold for the other ticket, so a ticket using this query also has to
// carry game "kovra" and matchType 1 as its own properties to be matched.
const std::string kQuery = "+properties.game:kovra +properties.matchType:1 ";

// The newest table the peer has received. It is an empty array when none came or the text does not
// parse, so a wait may poll it before the first table arrives.
GsJson LastTable(const Peer& p)
{
    auto tables = p.WithOp(9090);
    if (tables.empty()) return GsJson::array();
    auto parsed = GameServerCodec::Parse(tables.back().data);
    return parsed ? *parsed : GsJson::array();
}

// A user without a row yields a null value. Reading "user_stat" from that gives null, which equals
// no number, so a polling condition simply stays false.
GsJson RowOf(const GsJson& table, const std::string& userId)
{
    for (const auto& row : table)
        if (row["user_id"] == userId) return row;
    return GsJson();
}

// Shared steps for playing a match. StartMatch names its players p0, p1 and so on, and in a test
// that adds no peer before it, peers_[i] is player i.
class GameServerTest : public GameServerFixture {
protected:
    // n players matched, joined and, when `start`, ready and started; returns the match id.
    std::string StartMatch(int n, bool start = true)
    {
        std::vector<Peer*> players;
        for (int i = 0; i < n; ++i) players.push_back(&AddPeer("p" + std::to_string(i)));
        // Minimum and maximum are both n, so the tickets can only form one group holding all the
        // players.
        for (auto* p : players) Matchmake(*p, kQuery, n, n, {{"game", "kovra"}}, {{"matchType", 1}});
        EXPECT_TRUE(PumpUntil([&] {
            for (auto* p : players)
                if (p->matched.empty()) return false;
            return true;
        }));
        // An EXPECT that failed above does not leave this function, so an unmatched first player
        // must not be indexed; the id is then empty and the joins below fail instead.
        std::string matchId = players[0]->matched.empty() ? "" : players[0]->matched[0].matchId;
        for (auto* p : players) EXPECT_TRUE(Join(*p, matchId).IsOk());
        if (start) {
            // Opcode 142 reports a player ready and 143 announces the start. Each player has to
            // send the first, and the wait ends when each has received the second. With `start`
            // false the match stays joined but not ready.
            for (auto* p : players) p->client->SendMatchState(matchId, 142, "", {});
            EXPECT_TRUE(PumpUntil([&] {
                for (auto* p : players)
                    if (p->WithOp(143).empty()) return false;
                return true;
            }));
        }
        return matchId;
    }
    // Finds the peer behind the row whose user_stat is 2, or the first peer if there is none, so
    // at least one peer must exist. Peers are searched from the oldest: if an account was added
    // twice, the earlier client is returned, even when its socket is closed.
    Peer& HostOf(const GsJson& table)
    {
        for (const auto& row : table)
            if (row["user_stat"] == 2)
                for (auto& p : peers_)
                    if (p->session.userId == row["user_id"]) return *p;
        return *peers_.front();
    }
    // Follows the cursor from page to page until it comes back empty. `pages` counts the pages
    // that were read. On a failure the loop stops, the objects read so far are returned and
    // `error`, if given, receives the reason; a timeout leaves `error` untouched.
    std::vector<GameServerStorageObject> ReadHistory(Peer& reader, const std::string& matchId, int& pages,
                                                     std::string* error = nullptr)
    {
        std::vector<GameServerStorageObject> all;
        std::string cursor;
        pages = 0;
        do {
            // Declared inside the loop so that the answer for the previous page cannot end the
            // wait for this one.
            std::optional<Platform::Result<GameServerStoragePage>> page;
            reader.client->ListStorageObjects(reader.session, matchId, 100, cursor,
                                              [&](Platform::Result<GameServerStoragePage> r) { page = std::move(r); });
            EXPECT_TRUE(PumpUntil([&] { return page.has_value(); }));
            if (!page || !page->IsOk()) {
                if (error && page) *error = page->Error();
                break;
            }
            ++pages;
            for (auto& o : page->Value().objects) all.push_back(o);
            cursor = page->Value().cursor;
        } while (!cursor.empty());
        return all;
    }
};

TEST_F(GameServerTest, DeviceSignInCreatesOnceAndSurvivesRestart)
{
    GameServerClient client(ClientSettings());
    auto first = SignIn(client, "stable-device-0001", "player___x1");
    ASSERT_TRUE(first.IsOk()) << first.Error();
    EXPECT_TRUE(first.Value().created);
    EXPECT_EQ(first.Value().username, "player___x1");
    // The same device with another name must lead to the same account: the device id identifies
    // it, and the new name is ignored.
    auto again = SignIn(client, "stable-device-0001", "player___zz9");
    ASSERT_TRUE(again.IsOk());
    EXPECT_FALSE(again.Value().created);
    EXPECT_EQ(again.Value().userId, first.Value().userId);
    EXPECT_EQ(again.Value().username, "player___x1") << "an existing account keeps its name";

    GameServerClient wrongKey(ClientSettings("not-the-key"));
    auto refused = SignIn(wrongKey, "stable-device-0002", "other___1");
    EXPECT_FALSE(refused.IsOk());
    EXPECT_NE(refused.Error().find("401"), std::string::npos) << refused.Error();
    EXPECT_FALSE(SignIn(client, "short", "short___1").IsOk()) << "device ids are 10 to 128 bytes";
    EXPECT_FALSE(SignIn(client, "another-device-01", "player___x1").IsOk()) << "user names are unique";
    EXPECT_FALSE(SignIn(client, "another-device-02", "bad\xff___x1").IsOk()) << "user names are whole UTF-8";

    RestartServer();
    GameServerClient afterRestart(ClientSettings());
    auto restored = SignIn(afterRestart, "stable-device-0001", "player___q");
    ASSERT_TRUE(restored.IsOk());
    EXPECT_EQ(restored.Value().userId, first.Value().userId);
    std::optional<bool> connected;
    // Uses the session from before the restart, not `restored`, whose token is newer and would
    // prove nothing about old ones.
    afterRestart.ConnectSocket(first.Value(), false, 5, [&](bool ok, const std::string&) { connected = ok; });
    ASSERT_TRUE(PumpUntil([&] { return connected.has_value(); }));
    EXPECT_TRUE(*connected) << "a session token issued before the restart still opens the socket";

    GameServerSession forged = first.Value();
    // Only the token differs from a session that has just been accepted, so the refusal can come
    // from nothing else in it.
    forged.token += "x";
    GameServerClient third(ClientSettings());
    // Without the reset, the result of the earlier connection would end the wait at once and be
    // checked in place of this one.
    connected.reset();
    third.ConnectSocket(forged, false, 5, [&](bool ok, const std::string&) { connected = ok; });
    ASSERT_TRUE(PumpUntil([&] { return connected.has_value(); }));
    EXPECT_FALSE(*connected);
}

TEST_F(GameServerTest, MatchmakerGroupsOnlyCompatibleTickets)
{
    Peer& a = AddPeer("a");
    Peer& b = AddPeer("b");
    Peer& other = AddPeer("other");
    Peer& c = AddPeer("c");
    Matchmake(a, kQuery, 3, 3, {{"game", "kovra"}}, {{"matchType", 1}});
    Matchmake(b, kQuery, 3, 3, {{"game", "kovra"}}, {{"matchType", 1}});
    // Added before c on purpose: a, b and this ticket already make three, so a matchmaker that
    // ignored the properties could group them here. It also accepts two players, which makes it
    // the easiest ticket to place wrongly.
    Matchmake(other, "+properties.game:kovra +properties.matchType:2 ", 2, 3, {{"game", "kovra"}}, {{"matchType", 2}});
    Matchmake(c, kQuery, 3, 3, {{"game", "kovra"}}, {{"matchType", 1}});
    ASSERT_TRUE(PumpUntil([&] { return !a.matched.empty() && !b.matched.empty() && !c.matched.empty(); }));
    EXPECT_EQ(a.matched[0].matchId, b.matched[0].matchId);
    EXPECT_EQ(a.matched[0].matchId, c.matched[0].matchId);
    EXPECT_EQ(a.matched[0].users.size(), 3u);
    EXPECT_NE(a.matched[0].matchId.find(".nakama-node-1"), std::string::npos);
    // The group of three is complete by now; the extra time would let a late match for the fourth
    // ticket show up.
    PumpFor(0.2);
    EXPECT_TRUE(other.matched.empty()) << "a ticket of another match type joined the group";

    // The minimum counts once the wait is over.
    std::optional<Platform::Result<std::string>> bad;
    other.client->AddMatchmaker(kQuery, 1, 3, {}, {}, [&](Platform::Result<std::string> r) { bad = std::move(r); });
    ASSERT_TRUE(PumpUntil([&] { return bad.has_value(); }));
    EXPECT_FALSE(bad->IsOk()) << "a minimum below two is refused";
}

TEST_F(GameServerTest, PresenceTableNamesHostAndRelaysWithSender)
{
    std::string matchId = StartMatch(3);
    Peer& p0 = *peers_[0];
    GsJson table = LastTable(p0);
    ASSERT_EQ(table.size(), 3u);
    for (int i = 0; i < 3; ++i) {
        EXPECT_EQ(table[i]["logical_id"], i);
        EXPECT_EQ(table[i]["user_username"], "p" + std::to_string(i)) << "the base user name, before ___";
    }
    EXPECT_EQ(table[0]["user_stat"], 2) << "the lowest logical id hosts";
    // The pair of fields records a change: 1 then 2 is NonHost becoming Host, while 1 and 1 in the
    // next row means no change.
    EXPECT_EQ(table[0]["prev_user_stat"], 1);
    EXPECT_EQ(table[1]["user_stat"], 1);
    EXPECT_EQ(table[1]["prev_user_stat"], 1);
    // The first table is needed here, not the latest: the step from 0 to 1 shows only there, and
    // later tables already give 1 as the previous state.
    auto firstTables = peers_[2]->WithOp(9090);
    auto firstOwn = RowOf(*GameServerCodec::Parse(firstTables.front().data), peers_[2]->session.userId);
    EXPECT_EQ(firstOwn["prev_user_stat"], 0) << "a first table shows Nil -> NonHost";
    EXPECT_EQ(firstOwn["user_stat"], 1);
    EXPECT_FALSE(firstTables.front().presence.has_value()) << "tables come from the server";

    Peer& host = HostOf(table);
    Peer& guest = *peers_[1];
    Peer& third = *peers_[2];
    // A guest's command is dropped; its player message to the host goes to the host only.
    guest.client->SendMatchState(matchId, 5, R"({"forged":true})", {});
    guest.client->SendMatchState(matchId, 32, R"({"m":1})", {UserPresence{host.session.userId, "", ""}});
    ASSERT_TRUE(PumpUntil([&] { return !host.WithOp(32).empty(); }));
    // The forged 5 went out before the 32 on the same socket, so once the 32 has arrived a relayed
    // 5 would be here too.
    EXPECT_TRUE(host.WithOp(5).empty());
    ASSERT_TRUE(host.WithOp(32)[0].presence.has_value());
    EXPECT_EQ(host.WithOp(32)[0].presence->userId, guest.session.userId);

    // Reactions must name their real sender in Item2.
    guest.client->SendMatchState(matchId, 43, R"({"ids":{"Item1":0,"Item2":2},"react":"1"})", {});
    // The guest has logical id 1. The reaction above claims 2, the third player's id, and is
    // dropped; this one and the marker pass, which makes the two expected below.
    guest.client->SendMatchState(matchId, 43, R"({"ids":{"Item1":0,"Item2":1},"react":"0"})", {});
    // A client's presence table is never relayed.
    guest.client->SendMatchState(matchId, 9090, "[]", {});
    // One socket keeps its order: once this marker arrived, everything the guest sent before it was handled.
    guest.client->SendMatchState(matchId, 43, R"({"ids":{"Item1":0,"Item2":1},"react":"marker"})", {});
    host.client->SendMatchState(matchId, 7, R"({"cmd":7})", {});
    // The host's command travels on a different socket from the guest's reactions, so either may
    // arrive first and both are awaited.
    ASSERT_TRUE(PumpUntil([&] { return !third.WithOp(7).empty() && third.WithOp(43).size() >= 2; }));
    ASSERT_EQ(third.WithOp(43).size(), 2u);
    EXPECT_NE(third.WithOp(43)[0].data.find("\"Item2\":1"), std::string::npos);
    EXPECT_NE(third.WithOp(43)[1].data.find("marker"), std::string::npos);
    EXPECT_EQ(third.WithOp(7)[0].presence->userId, host.session.userId);
    EXPECT_EQ(third.WithOp(7)[0].data, R"({"cmd":7})");
    EXPECT_TRUE(third.WithOp(32).empty()) << "a targeted message reached another player";
    // Had the guest's "[]" been relayed, it would now be the newest 9090 message and LastTable
    // would return an empty array.
    EXPECT_EQ(LastTable(third), table) << "no table but the server's";
    EXPECT_TRUE(host.WithOp(7).empty()) << "the sender never gets its own message";
}

TEST_F(GameServerTest, HistoryKeepsHostCommandsInSendOrderAndPages)
{
    std::string matchId = StartMatch(2);
    Peer& host = HostOf(LastTable(*peers_[0]));
    Peer& guest = &host == peers_[0].get() ? *peers_[1] : *peers_[0];
    // Every opcode 0-49, five rounds (the host's own reactions lack a valid Item2 and drop).
    for (int i = 0; i < 250; ++i) {
        int op = i % 50;
        host.client->SendMatchState(matchId, op, R"({"n":)" + std::to_string(i) + "}", {});
    }
    // The last message is number 249 with opcode 249 % 50 = 49. All were sent on one socket, so
    // its arrival means the earlier 249 have been handled.
    ASSERT_TRUE(PumpUntil([&] { return !guest.WithOp(49).empty() && guest.WithOp(49).back().data == R"({"n":249})"; }, 10));
    int pages = 0;
    auto history = ReadHistory(guest, matchId, pages);
    // Opcodes 32, 39 and 43 are not history.
    std::vector<std::string> expected;
    for (int i = 0; i < 250; ++i)
        if (int op = i % 50; op != 32 && op != 39 && op != 43) expected.push_back(R"({"n":)" + std::to_string(i) + "}");
    ASSERT_EQ(history.size(), expected.size());
    // Three of the 50 opcodes are left out in each of five rounds: 250 - 15 = 235 entries, read as
    // pages of 100, 100 and 35.
    EXPECT_EQ(pages, 3);
    for (size_t i = 0; i < expected.size(); ++i) {
        auto value = GameServerCodec::Parse(history[i].value);
        ASSERT_TRUE(value);
        EXPECT_EQ((*value)["data"], expected[i]) << "at " << i;
    }

    // A command that is not text is neither stored nor relayed, and the match goes on.
    host.client->SendMatchState(matchId, 5, "\xff\xfe", {});
    host.client->SendMatchState(matchId, 6, R"({"after":1})", {});
    ASSERT_TRUE(PumpUntil([&] { return !guest.WithOp(6).empty() && guest.WithOp(6).back().data == R"({"after":1})"; }));
    // Opcode 5 came once in each of the five rounds; a sixth would be the invalid bytes. The
    // opcode 6 message sent after them on the same socket shows they were already handled.
    EXPECT_EQ(guest.WithOp(5).size(), 5u) << "the bytes that are not text were relayed";
    // Exactly one entry more than before: opcode 6 was stored and the invalid opcode 5 was not.
    EXPECT_EQ(ReadHistory(guest, matchId, pages).size(), expected.size() + 1);

    Peer& stranger = AddPeer("stranger");
    std::string error;
    ReadHistory(stranger, matchId, pages, &error);
    EXPECT_NE(error.find("403"), std::string::npos) << "only the match's players read its history: " << error;
}

TEST_F(GameServerTest, HostLeavingMovesHostAndRejoinComesBack)
{
    std::string matchId = StartMatch(3);
    Peer& host = *peers_[0];
    std::string hostId = host.session.userId;
    host.client->CloseSocket();
    Peer& p1 = *peers_[1];
    // Tables are sent again as the match changes, so the wait polls the newest one until the old
    // host's row says Offline. The row itself stays, which is what keeps the logical id for a
    // return.
    ASSERT_TRUE(PumpUntil([&] { return RowOf(LastTable(p1), hostId)["user_stat"] == 3; }));
    GsJson table = LastTable(p1);
    EXPECT_EQ(RowOf(table, hostId)["prev_user_stat"], 2) << "Host -> Offline";
    EXPECT_EQ(table[1]["user_stat"], 2) << "the next row hosts";
    EXPECT_EQ(table[1]["prev_user_stat"], 1);
    ASSERT_FALSE(p1.presenceEvents.empty());
    EXPECT_EQ(p1.presenceEvents.back().leaves.size(), 1u);

    // The same account comes back on a new client: Offline -> NonHost, same logical id.
    Peer& back = AddPeer("p0");
    ASSERT_EQ(back.session.userId, hostId);
    ASSERT_TRUE(Join(back, matchId).IsOk());
    // The returning player is NonHost even though its logical id 0 is the lowest: hosting does not
    // go back to it.
    ASSERT_TRUE(PumpUntil([&] { return RowOf(LastTable(p1), hostId)["user_stat"] == 1; }));
    EXPECT_EQ(RowOf(LastTable(p1), hostId)["prev_user_stat"], 3);
    EXPECT_EQ(RowOf(LastTable(p1), hostId)["logical_id"], 0);

    back.client->SendMatchState(matchId, 198, "2", {});  // not its logical id
    back.client->SendMatchState(matchId, 198, "0", {});
    ASSERT_TRUE(PumpUntil([&] { return !p1.WithOp(199).empty() && !back.WithOp(199).empty(); }));
    // The request with the wrong id was sent first on the same socket, so an answer to it would
    // make this two. One 199 carrying "0" means only the player's own id was accepted.
    EXPECT_EQ(p1.WithOp(199).size(), 1u);
    EXPECT_EQ(p1.WithOp(199)[0].data, "0");

    // A stranger cannot join a running match.
    Peer& stranger = AddPeer("stranger");
    auto refused = Join(stranger, matchId);
    ASSERT_FALSE(refused.IsOk());
    EXPECT_NE(refused.Error().find("Match join rejected"), std::string::npos);
    // The same client asks for an id that does not exist, to show that the two refusals can be
    // told apart by their text.
    auto missing = Join(stranger, "no-such-match.nakama-node-1");
    EXPECT_NE(missing.Error().find("Match not found"), std::string::npos);
}

TEST_F(GameServerTest, HostStatisticsAreStoredOnceAndAcknowledgedToTheHostOnly)
{
    std::string matchId = StartMatch(3);
    Peer& host = HostOf(LastTable(*peers_[0]));
    Peer& guest = &host == peers_[0].get() ? *peers_[1] : *peers_[0];
    // The guest reports too, on its own socket. Its text must not end up as the stored result,
    // which the database check at the end would reveal.
    guest.client->SendMatchState(matchId, 6969, R"({"by":"guest"})", {});
    host.client->SendMatchState(matchId, 6969, R"({"by":"host"})", {});
    ASSERT_TRUE(PumpUntil([&] { return !host.WithOp(6970).empty(); }));
    // Copied, because the record of received messages keeps growing while the test pumps.
    auto ack = host.WithOp(6970)[0];
    EXPECT_FALSE(ack.presence.has_value()) << "the acknowledgement is the server's own message";
    // Both sides are compared as JSON values, so the order of the keys in the message does not
    // matter.
    EXPECT_EQ(*GameServerCodec::Parse(ack.data), (GsJson{{"stored", true}, {"matchId", matchId}}));

    // A resend after a lost answer is answered again and keeps the first record.
    host.client->SendMatchState(matchId, 6969, R"({"by":"host-again"})", {});
    ASSERT_TRUE(PumpUntil([&] { return host.WithOp(6970).size() == 2; }));
    for (auto& p : peers_) {
        if (p.get() != &host) {
            // Neither the report nor its acknowledgement may reach a guest; the second answer to
            // the host has arrived by now, so both reports were handled.
            EXPECT_TRUE(p->WithOp(6970).empty() && p->WithOp(6969).empty());
        }
    }
    // Opens the server's database file a second time while the server runs, so the check sees what
    // was really stored and not the server's memory.
    Servers::GameServer::GameServerDatabase db(options_.dbPath);
    EXPECT_EQ(db.FindMatchResult(matchId).value_or(""), R"({"by":"host"})");
}

TEST_F(GameServerTest, RestartedServerResumesARunningMatchFromItsStoredState)
{
    std::string matchId = StartMatch(3);
    Peer& host = HostOf(LastTable(*peers_[0]));
    host.client->SendMatchState(matchId, 5, R"({"n":1})", {});
    host.client->SendMatchState(matchId, 6969, R"({"result":"first"})", {});
    // The command went out before the statistics on one socket, so this acknowledgement shows that
    // both were handled before the restart.
    ASSERT_TRUE(PumpUntil([&] { return !host.WithOp(6970).empty(); }));
    // The seats are noted by user id now, since the peers added after the restart are new objects
    // and only the account links them to their old rows.
    std::map<std::string, int> seats;
    for (const auto& row : LastTable(host)) seats[row["user_id"]] = row["logical_id"];

    RestartServer();
    // p2 comes back first and hosts once it read the history (its rejoin request); p0's row
    // waits Offline until p0 is back.
    Peer& p2 = AddPeer("p2");
    ASSERT_TRUE(Join(p2, matchId).IsOk()) << "the match did not survive the restart";
    // Joining alone brings p2 from Offline to NonHost; it becomes Host only after sending opcode
    // 198 with its own logical id below.
    ASSERT_TRUE(PumpUntil([&] { return RowOf(LastTable(p2), p2.session.userId)["user_stat"] == 1; }));
    EXPECT_EQ(RowOf(LastTable(p2), p2.session.userId)["prev_user_stat"], 3);
    p2.client->SendMatchState(matchId, 198, std::to_string(seats[p2.session.userId]), {});
    ASSERT_TRUE(PumpUntil([&] { return RowOf(LastTable(p2), p2.session.userId)["user_stat"] == 2; }));
    EXPECT_EQ(RowOf(LastTable(p2), p2.session.userId)["prev_user_stat"], 1);
    GsJson table = LastTable(p2);
    ASSERT_EQ(table.size(), 3u);
    for (const auto& row : table) {
        EXPECT_EQ(row["logical_id"], seats[row["user_id"]]) << "every seat keeps its logical id";
        if (row["user_id"] != p2.session.userId) {
            EXPECT_EQ(row["user_stat"], 3);
        }
    }
    Peer& p0 = AddPeer("p0");
    ASSERT_TRUE(Join(p0, matchId).IsOk());
    // p2 is already hosting, so p0 comes back as NonHost.
    ASSERT_TRUE(PumpUntil([&] { return RowOf(LastTable(p2), p0.session.userId)["user_stat"] == 1; }));
    EXPECT_EQ(RowOf(LastTable(p2), p0.session.userId)["prev_user_stat"], 3);

    // The history goes on after what was stored, and the result stays the first one.
    p2.client->SendMatchState(matchId, 6, R"({"n":2})", {});
    p2.client->SendMatchState(matchId, 6969, R"({"result":"second"})", {});
    ASSERT_TRUE(PumpUntil([&] { return !p2.WithOp(6970).empty() && !p0.WithOp(6).empty(); }));
    int pages = 0;
    auto history = ReadHistory(p0, matchId, pages);
    // One command from before the restart and one from after it; the two 6969 reports are not part
    // of the history.
    ASSERT_EQ(history.size(), 2u);
    EXPECT_EQ((*GameServerCodec::Parse(history[0].value))["data"], R"({"n":1})");
    EXPECT_EQ((*GameServerCodec::Parse(history[1].value))["data"], R"({"n":2})");
    Servers::GameServer::GameServerDatabase db(options_.dbPath);
    EXPECT_EQ(db.FindMatchResult(matchId).value_or(""), R"({"result":"first"})");
}

TEST_F(GameServerTest, ServerLogsCarryNoPayloadTokenOrKey)
{
    // Capturing starts before the players are added, so the log lines for sign-in, matchmaking and
    // joining are searched as well.
    Platform::LogCapture log;
    std::string matchId = StartMatch(2);
    Peer& host = HostOf(LastTable(*peers_[0]));
    Peer& guest = &host == peers_[0].get() ? *peers_[1] : *peers_[0];
    const std::string secret = "seat-1-is-the-godfather";
    // The same secret goes through several paths: a relayed host command, a dropped guest command,
    // a targeted message, a message naming a sender id that no seat in a match of two has, and the
    // stored statistics.
    host.client->SendMatchState(matchId, 50, R"({"night":")" + secret + R"("})", {});
    guest.client->SendMatchState(matchId, 5, secret, {});  // a forged command, dropped
    guest.client->SendMatchState(matchId, 32, secret, {UserPresence{host.session.userId, "", ""}});
    guest.client->SendMatchState(matchId, 320, R"({"message":")" + secret + R"(","sender":{"logicalId":9}})", {});
    host.client->SendMatchState(matchId, 6969, R"({"roles":")" + secret + R"("})", {});
    ASSERT_TRUE(PumpUntil([&] { return !guest.WithOp(50).empty() && !host.WithOp(32).empty() && !host.WithOp(6970).empty(); }));
    size_t serverLines = 0;
    for (const auto& line : log.Lines()) {
        // Lines from other parts of the process land in the same capture; only those with the
        // server's prefix are judged.
        if (line.text.rfind("[GameServer", 0) != 0) continue;
        ++serverLines;
        for (const std::string& hidden : {secret, options_.serverKey, host.session.token, host.session.refreshToken,
                                          guest.session.token, guest.session.refreshToken})
            EXPECT_EQ(line.text.find(hidden), std::string::npos) << line.text;
    }
    // Without this count, a changed log prefix would make the loop skip every line and the test
    // pass without checking anything.
    EXPECT_GT(serverLines, 5u) << "the server logged nothing to look at";
}

TEST_F(GameServerTest, ServerCallsAnswer)
{
    std::string matchId = StartMatch(2, false);
    Peer& p = *peers_[0];
    // Waits for the answer and returns it as a Result. A timeout becomes a Failure, so callers can
    // use the value without testing an optional.
    auto call = [&](const std::string& id, const std::string& payload) {
        std::optional<Platform::Result<std::string>> r;
        p.client->Rpc(id, payload, [&](Platform::Result<std::string> x) { r = std::move(x); });
        EXPECT_TRUE(PumpUntil([&] { return r.has_value(); }));
        return r.value_or(Platform::Result<std::string>::Failure("no answer"));
    };
    auto time = call("get_utc_time", "");
    ASSERT_TRUE(time.IsOk());
    auto raw = (*GameServerCodec::Parse(time.Value()))["raw_time"].get<int64_t>();
    EXPECT_NEAR(double(raw), double(std::time(nullptr)), 60.0);
    EXPECT_EQ(call("get_match_alive", GsJson{{"match_id", matchId}}.dump()).Value(), R"({"is_alive":true})");
    EXPECT_EQ(call("get_match_alive", R"({"match_id":"gone"})").Value(), R"({"is_alive":false})");
    EXPECT_FALSE(call("no_such_call", "").IsOk());
    auto room = call("create_room", R"({"scenario":1,"roomSize":2,"availableRoles":[]})");
    ASSERT_TRUE(room.IsOk());
    std::string roomId = (*GameServerCodec::Parse(room.Value()))["match_id"];
    // The second player needs no matchmaking for this room: the id from the answer is enough to
    // join.
    EXPECT_TRUE(Join(*peers_[1], roomId).IsOk());
    EXPECT_FALSE(call("create_room", R"({"roomSize":"many"})").IsOk());
}

TEST_F(GameServerTest, MalformedAndOversizedEnvelopesAreDropped)
{
    Peer& p = AddPeer("solo");
    Platform::LogCapture log;
    // A bare websocket is used to send text that is not a proper envelope. It opens with the same
    // token as p, whose own client keeps its separate connection.
    Platform::Net::WebSocketClient raw;
    bool open = false, closed = false;
    std::vector<std::string> replies;
    raw.SetHandlers({[&] { open = true; }, [&](const std::string& t) { replies.push_back(t); },
                     [&](int, const std::string&) { closed = true; }, nullptr});
    raw.SetMaxMessageSize(size_t(4) << 20);
    raw.Connect("ws://127.0.0.1:" + std::to_string(options_.port) + "/ws?lang=en&status=false&token=" +
                Platform::Net::UrlEncode(p.session.token));
    ASSERT_TRUE(PumpUntil([&] { return open; }));
    raw.Send("{not json");
    raw.Send("[1,2,3]");
    raw.Send(std::string(100, '[') + std::string(100, ']'));
    raw.Send(R"({"cid":"9","match_data_send":{"match_id":"x","op_code":"abc"}})");
    raw.Send(R"({"cid":"10","ping":{}})");
    // Five texts were sent and the wait asks for at least four replies. The ping was the last to
    // go out, so its pong is expected at the end.
    ASSERT_TRUE(PumpUntil([&] { return replies.size() >= 4; }));
    EXPECT_NE(replies.back().find("pong"), std::string::npos) << "the session goes on after bad envelopes";

    // Ten bytes above the server's limit. Unlike the bad envelopes before it, this has to close
    // the connection.
    raw.Send(std::string(options_.maxMessageSize + 10, 'x'));
    ASSERT_TRUE(PumpUntil([&] { return closed; }));
    // The server still serves others.
    std::optional<Platform::Result<bool>> pong;
    p.client->Ping([&](Platform::Result<bool> r) { pong = std::move(r); });
    ASSERT_TRUE(PumpUntil([&] { return pong.has_value(); }));
    EXPECT_TRUE(pong->IsOk());
}

// Runs the same match steps with waits cut to fractions of a second. At one ping every 0.1 s and
// two missed pings allowed, a silent host is replaced well within the three seconds the test
// waits. StartMatch then also has only 0.3 s to get its players ready.
class GameServerTimingTest : public GameServerTest {
protected:
    void Configure(Servers::GameServer::GameServerOptions& o) override
    {
        o.readyTimeoutSeconds = 0.3;
        o.pingIntervalSeconds = 0.1;
        o.missedPingsToMoveHost = 2;
        o.terminateGraceSeconds = 0.3;
    }
};

TEST_F(GameServerTimingTest, SilentHostIsReplacedAndLonePlayerTerminated)
{
    std::string matchId = StartMatch(3);
    Peer& host = *peers_[0];
    Peer& p1 = *peers_[1];
    Peer& p2 = *peers_[2];
    // p1 answers as host once it is named; the first host never answers.
    bool p1Hosting = false;
    // This replaces the handler that records messages, so it has to add each one to p1.data
    // itself; otherwise WithOp and LastTable would find nothing new for p1.
    p1.client->onMatchData = [&](const MatchDataMessage& m) {
        p1.data.push_back(m);
        if (m.opCode == 9090) p1Hosting = RowOf(*GameServerCodec::Parse(m.data), p1.session.userId)["user_stat"] == 2;
        // Opcode 173 is the server's ping and 174 the answer. p1 answers only while the newest
        // table names it host.
        if (m.opCode == 173 && p1Hosting) p1.client->SendMatchState(matchId, 174, "", {});
    };
    // p2 may read the new table a moment after p1 does.
    ASSERT_TRUE(PumpUntil([&] { return p1Hosting && RowOf(LastTable(p2), p1.session.userId)["user_stat"] == 2; }, 3));
    GsJson table = LastTable(p2);
    EXPECT_EQ(RowOf(table, host.session.userId)["user_stat"], 1) << "a silent host goes back to NonHost";
    EXPECT_EQ(RowOf(table, host.session.userId)["prev_user_stat"], 2);
    // Half a second covers about five pings, more than the two misses that cost the first host its
    // place. A further change of host would send a table that clears p1Hosting.
    PumpFor(0.5);
    EXPECT_TRUE(p1Hosting) << "a host that answers keeps hosting";

    host.client->CloseSocket();
    p2.client->CloseSocket();
    // With both others gone p1 is alone, and after the 0.3 s of grace it is told with opcode 185
    // that the match is over.
    ASSERT_TRUE(PumpUntil([&] { return !p1.WithOp(185).empty(); }, 3));
    std::optional<Platform::Result<std::string>> alive;
    p1.client->Rpc("get_match_alive", GsJson{{"match_id", matchId}}.dump(),
                   [&](Platform::Result<std::string> r) { alive = std::move(r); });
    ASSERT_TRUE(PumpUntil([&] { return alive.has_value(); }));
    EXPECT_EQ(alive->Value(), R"({"is_alive":false})");
}

TEST_F(GameServerTimingTest, ResumedMatchNobodyComesBackToEndsAndIsNotResumedAgain)
{
    std::string matchId = StartMatch(2);
    RestartServer();
    // This account is not one of the match's players. It only asks whether the match is alive, so
    // its presence does not keep the match going.
    Peer& late = AddPeer("late");
    auto alive = [&] {
        std::optional<Platform::Result<std::string>> r;
        late.client->Rpc("get_match_alive", GsJson{{"match_id", matchId}}.dump(),
                         [&](Platform::Result<std::string> x) { r = std::move(x); });
        EXPECT_TRUE(PumpUntil([&] { return r.has_value(); }));
        return r && r->IsOk() && r->Value() == R"({"is_alive":true})";
    };
    EXPECT_TRUE(alive()) << "the running match was not resumed";
    // Each turn of the wait makes a new call and pumps inside `alive` until it is answered. The
    // match has to end by itself, since none of its players returns.
    ASSERT_TRUE(PumpUntil([&] { return !alive(); }, 5)) << "a resumed match without players did not end";
    // The second restart shows whether the end was stored too: a match that had ended only in
    // memory would be resumed again.
    RestartServer();
    Peer& back = AddPeer("p0");
    // p0 did play in this match, so a refusal for being a stranger does not apply; the text must
    // say that the match does not exist.
    auto refused = Join(back, matchId);
    ASSERT_FALSE(refused.IsOk());
    EXPECT_NE(refused.Error().find("Match not found"), std::string::npos) << "an ended match came back";
}

TEST_F(GameServerTimingTest, ReadyTimeOutTellsWhyTheMatchDidNotStart)
{
    // Everybody joined, one never ready: 186. Then a late ready gets 187.
    std::string matchId = StartMatch(2, false);
    peers_[0]->client->SendMatchState(matchId, 142, "", {});
    // One of two players is ready, so the 0.3 s run out and the ready one gets 186; the check
    // below makes sure that no start was announced to it.
    ASSERT_TRUE(PumpUntil([&] { return !peers_[0]->WithOp(186).empty(); }, 3));
    EXPECT_TRUE(peers_[0]->WithOp(143).empty());
    peers_[1]->client->SendMatchState(matchId, 142, "", {});
    ASSERT_TRUE(PumpUntil([&] { return !peers_[1]->WithOp(187).empty(); }, 3));

    // Not everybody joined: 151.
    Peer& a = AddPeer("late-a");
    Peer& b = AddPeer("late-b");
    Matchmake(a, kQuery, 2, 2, {{"game", "kovra"}}, {{"matchType", 1}});
    Matchmake(b, kQuery, 2, 2, {{"game", "kovra"}}, {{"matchType", 1}});
    ASSERT_TRUE(PumpUntil([&] { return !a.matched.empty(); }));
    // Only a joins, while b is matched and stays away. That separates this case, answered with
    // 151, from the one above where both had joined.
    ASSERT_TRUE(Join(a, a.matched[0].matchId).IsOk());
    ASSERT_TRUE(PumpUntil([&] { return !a.WithOp(151).empty(); }, 3));
}

}  // namespace
