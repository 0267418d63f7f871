// The room logic of the second transport's sandbox, frame by frame, and the room service with
// its client over a socket on 127.0.0.1.
#include <map>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "foundation/JsonSerializer.h"
#include "platform/core/Debug.h"
#include "platform/room/RoomClient.h"
#include "servers/roomserver/RoomServer.h"
#include "tests/servers/GameServerTestSupport.h"

using namespace Servers::RoomServer;
using Json = Foundation::Json;

namespace {

// What each connection received, parsed.
struct Inbox {
    // Keyed by recipient, so a test can check who got a frame as well as what was in it.
    std::map<ConnId, std::vector<Json>> frames;
    void Take(const std::vector<Outgoing>& out)
    {
        // Text that is not valid JSON throws here, so each frame the room sends is also checked
        // for being well formed.
        for (const auto& o : out) frames[o.to].push_back(Json::parse(o.text));
    }
    // The events (code, payload, sender) a connection got, in order.
    std::vector<std::tuple<int, std::string, int>> Events(ConnId c) const
    {
        std::vector<std::tuple<int, std::string, int>> events;
        // Uses find and not the index operator, which would add an empty entry for a connection
        // that got nothing; a test relies on the map staying empty.
        auto it = frames.find(c);
        if (it == frames.end()) return events;
        for (const auto& f : it->second)
            if (f["op"] == "event") events.emplace_back(f["code"].get<int>(), f["payload"].get<std::string>(), f["sender"].get<int>());
        return events;
    }
    void Clear() { frames.clear(); }
};

// Drives the room logic without sockets: each frame goes straight into OnFrame, and whatever the
// room returns is filed in the inbox under its recipient.
struct Room3 {
    RoomLogic room{3};
    Inbox inbox;
    void Frame(ConnId c, const Json& frame) { inbox.Take(room.OnFrame(c, frame.dump())); }
    void Raise(ConnId c, int code, const std::string& payload)
    {
        Frame(c, Json{{"op", "raise"}, {"code", code}, {"payload", payload}});
    }
    void Join(ConnId c, const std::string& user, const char* op = "join")
    {
        // The user is named before the room is asked for. Each step is answered, so the reply to
        // the auth is frame 0 of a connection and the reply to the join is frame 1.
        Frame(c, Json{{"op", "auth"}, {"userId", user}});
        Frame(c, Json{{"op", op}, {"room", "TEST_ROOM"}, {"lobby", "random_2"}});
    }
    // The order matters: connections 1, 2 and 3 become actors 1, 2 and 3 with lobby ids 0, 1 and
    // 2, and actor 1 is the master.
    void Fill()
    {
        Join(1, "U1");
        Join(2, "U2");
        Join(3, "U3");
    }
};

std::vector<int> Codes(const std::vector<std::tuple<int, std::string, int>>& events)
{
    std::vector<int> codes;
    for (const auto& e : events) codes.push_back(std::get<0>(e));
    return codes;
}

}  // namespace

TEST(RoomLogic, AFullRoomLoadsTheSceneThenNamesItsPlayersInJoinOrder)
{
    Room3 r;
    r.Fill();
    // Index 1 is the join reply, after the auth reply at index 0.
    EXPECT_EQ(r.inbox.frames[1][1]["master"], 1) << "the first member is the master";
    EXPECT_EQ(r.inbox.frames[3][1]["actor"], 3);
    for (ConnId c : {1, 2, 3}) {
        auto events = r.inbox.Events(c);
        ASSERT_EQ(Codes(events), (std::vector<int>{163, 161})) << c;
        EXPECT_EQ(std::get<2>(events[1]), 0) << "raised by the room itself";
        auto info = Json::parse(std::get<1>(events[1]));
        // The lobby id counts from 0 in join order, one below the actor number.
        EXPECT_EQ(info["userModels"], Json::parse(R"([{"lobbyId":0,"userId":"U1"},{"lobbyId":1,"userId":"U2"},)"
                                                  R"({"lobbyId":2,"userId":"U3"}])"));
    }
    // A fourth is refused.
    r.Join(4, "U4");
    EXPECT_EQ(r.inbox.frames[4].back()["op"], "joinFailed");
}

TEST(RoomLogic, MembersTalkToTheMasterAndTheMasterBelowOneHundredToEverybodyElse)
{
    Room3 r;
    r.Fill();
    // Drops the frames from filling the room, so that the lists below can be compared whole.
    r.inbox.Clear();
    r.Raise(2, 32, "vote");
    r.Raise(3, 5, "a member's match state");
    r.Raise(1, 7, "command");
    r.Raise(1, 150, "the master's room-range code");
    // Both members' codes reach the master alone, whatever their number, since the check on 2 and
    // 3 below finds neither of them. The master's 150 appears in no list, as only its codes below
    // one hundred are passed on.
    EXPECT_EQ(r.inbox.Events(1), (std::vector<std::tuple<int, std::string, int>>{{32, "vote", 2}, {5, "a member's match state", 3}}));
    for (ConnId c : {2, 3})
        EXPECT_EQ(r.inbox.Events(c), (std::vector<std::tuple<int, std::string, int>>{{7, "command", 1}})) << c;
}

TEST(RoomLogic, LeavingAndRejoiningWithTheSnapshotOfTheRelayedSetUp)
{
    Room3 r;
    r.Fill();
    // The master's set-up and start commands, as the match sends them.
    Json seats = Json::array();
    for (int i = 0; i < 3; ++i) seats.push_back(Json{{"playerName", "p"}, {"userId", i}});
    // The room picks the seats and the voice room id out of this payload as it relays it; they
    // come back in the snapshot checked further down.
    r.Raise(1, 0, Json{{"opCode", 0}, {"users", Json::array()}, {"playersData", seats}, {"roomId", "voice-1"}}.dump());
    // Roles are listed by seat, so seat 1 is dealt 5, the value the snapshot must show as its
    // roleType.
    r.Raise(1, 1, Json{{"opCode", 1}, {"playerRoles", {3, 5, 0}}, {"playersWhoCanSpeak", {1, 2, 0}}}.dump());
    r.inbox.Clear();

    // Connection 3 is actor 3, so the others are told of playerID 2.
    r.inbox.Take(r.room.OnClosed(3));
    for (ConnId c : {1, 2}) {
        ASSERT_EQ(Codes(r.inbox.Events(c)), std::vector<int>{164});
        EXPECT_EQ(Json::parse(std::get<1>(r.inbox.Events(c)[0])), Json::parse(R"({"playerID":2})"));
    }
    // Raised while the seat is empty. It is not replayed later: the returning client gets the 165
    // snapshot and nothing else.
    r.Raise(1, 9, "missed");
    r.inbox.Clear();
    // The same user on a new connection: the seat belongs to the user id and not to the connection
    // number.
    r.Join(5, "U3", "join");
    EXPECT_EQ(r.inbox.frames[5].back()["op"], "joinFailed") << "a seat left is taken back by rejoining";
    // Only the room request is sent again, because connection 5 has already named its user inside
    // Join.
    r.Frame(5, Json{{"op", "rejoin"}, {"room", "TEST_ROOM"}, {"lobby", "random_2"}});
    auto mine = r.inbox.Events(5);
    ASSERT_EQ(Codes(mine), std::vector<int>{165});
    const Json snapshot = Json::parse(std::get<1>(mine[0]));
    EXPECT_EQ(snapshot["playerId"], 2);
    EXPECT_EQ(snapshot["roomId"], "voice-1");
    EXPECT_EQ(snapshot["playersData"], seats);
    ASSERT_EQ(snapshot["players"].size(), 3u);
    EXPECT_EQ(snapshot["players"][1]["playerData"], seats[1]);
    EXPECT_EQ(snapshot["players"][1]["roleModelData"]["roleType"], 5) << "the dealt role of the seat";
    EXPECT_EQ(snapshot["playerRoles"], Json::parse("[3,5,0]"));
    EXPECT_EQ(snapshot["whoCanSpeak"], Json::parse("[1,2,0]"));
    EXPECT_EQ(snapshot["spectatorsId"], Json::array());
    for (ConnId c : {1, 2}) {
        ASSERT_EQ(Codes(r.inbox.Events(c)), std::vector<int>{198});
        // The seat comes back with its old numbers, actor 3 and player 2, although the connection
        // is now 5.
        EXPECT_EQ(Json::parse(std::get<1>(r.inbox.Events(c)[0])), Json::parse(R"({"actorNumber":3,"playerId":2})"));
    }
    // Back in: the master's commands reach it again.
    r.inbox.Clear();
    r.Raise(1, 10, "again");
    EXPECT_EQ(Codes(r.inbox.Events(5)), std::vector<int>{10});
}

TEST(RoomLogic, AcknowledgementsAreRecordedAndMalformedFramesDropped)
{
    Room3 r;
    r.Fill();
    r.inbox.Clear();
    // Code 174 carries the acknowledged code as text. The room stores it as a number with the
    // sender's user id and relays nothing, which the empty inbox at the end confirms.
    r.Raise(2, 174, "161");
    r.Raise(1, 174, "163");
    ASSERT_EQ(r.room.Acknowledgements().size(), 2u);
    EXPECT_EQ(r.room.Acknowledgements()[0].userId, "U2");
    EXPECT_EQ(r.room.Acknowledgements()[0].code, 161);
    Platform::LogCapture log;
    // In turn: no JSON, no object, an op that is not a string, an unknown op, a code out of range,
    // a missing payload, an acknowledgement that is not a number, and an auth without a user.
    // Connection 2 is a seated member, so each is dropped for its content and not for its sender.
    for (const char* bad : {"not json", "[]", R"({"op":7})", R"({"op":"fly"})", R"({"op":"raise","code":300,"payload":""})",
                            R"({"op":"raise","code":3})", R"({"op":"raise","code":174,"payload":"x"})",
                            R"({"op":"auth"})"}) {
        SCOPED_TRACE(bad);
        EXPECT_TRUE(r.room.OnFrame(2, bad).empty());
    }
    EXPECT_TRUE(r.room.OnFrame(9, R"({"op":"raise","code":3,"payload":""})").empty()) << "outside any room";
    EXPECT_TRUE(log.Contains(Platform::LogLevel::Warning, "[RoomServer] frame dropped"));
    // Still two: the acknowledgement with payload "x" left no record.
    EXPECT_EQ(r.room.Acknowledgements().size(), 2u);
    EXPECT_TRUE(r.inbox.frames.empty());
}

TEST(RoomServer, ClientsMeetInARoomOnTheLoopback)
{
    RoomServerOptions options;
    // Port 0 lets the system choose a free port, so the real number can only be read from Port()
    // after Start.
    options.port = 0;
    options.players = 2;
    RoomServer server(options);
    ASSERT_TRUE(server.Start()) << server.Error();
    const std::string url = "ws://127.0.0.1:" + std::to_string(server.Port());

    Platform::Room::RoomClient a, b;
    std::vector<Platform::Room::RoomEvent> aEvents, bEvents;
    std::vector<int> aLeft;
    int joined = 0;
    for (auto [client, events] : {std::pair{&a, &aEvents}, std::pair{&b, &bEvents}}) {
        Platform::Room::RoomCallbacks callbacks;
        // The join is asked for from the connected callback, so ConnectUsingSettings alone takes a
        // client all the way into the room.
        callbacks.onConnectedToMaster = [client] { client->JoinOrCreateRoom("TEST_ROOM", "random_2"); };
        callbacks.onJoinedRoom = [&joined] { ++joined; };
        callbacks.onEvent = [events](const Platform::Room::RoomEvent& e) { events->push_back(e); };
        if (client == &a) callbacks.onPlayerLeft = [&aLeft](int actor) { aLeft.push_back(actor); };
        client->SetCallbacks(std::move(callbacks));
    }
    ASSERT_TRUE(a.ConnectUsingSettings(url, {"U1"}));
    // Waiting for the first join before the second client connects fixes U1 as actor 1 and master.
    ASSERT_TRUE(GameServerTesting::PumpUntil([&] { return joined == 1; }));
    ASSERT_TRUE(b.ConnectUsingSettings(url, {"U2"}));
    // With two seats the second join fills the room, and each client gets 163 and then 161. The
    // later waits count on from these two.
    ASSERT_TRUE(GameServerTesting::PumpUntil([&] { return aEvents.size() == 2 && bEvents.size() == 2; }));
    EXPECT_TRUE(a.IsMasterClient());
    EXPECT_FALSE(b.IsMasterClient());
    EXPECT_EQ(b.ActorUsers().at(1), "U1");
    EXPECT_EQ(aEvents[1].code, 161);

    ASSERT_TRUE(b.RaiseEvent(32, "{\"vote\":1}"));
    ASSERT_TRUE(GameServerTesting::PumpUntil([&] { return aEvents.size() == 3; }));
    EXPECT_EQ(aEvents[2].payload, "{\"vote\":1}");
    EXPECT_EQ(aEvents[2].sender, 2);

    b.LeaveRoom();
    // A departure reaches the other client twice over, as event 164 and through onPlayerLeft, so
    // both are waited for.
    ASSERT_TRUE(GameServerTesting::PumpUntil([&] { return aEvents.size() == 4 && !aLeft.empty(); }));
    EXPECT_EQ(aEvents[3].code, 164);
    EXPECT_EQ(aLeft, std::vector<int>{2});
    ASSERT_TRUE(b.RejoinRoom());
    // The returning client gets 165 as its third event, while the one that stayed gets 198 as its
    // fifth, after 163, 161, 32 and 164.
    ASSERT_TRUE(GameServerTesting::PumpUntil([&] { return bEvents.size() == 3 && aEvents.size() == 5; }));
    EXPECT_EQ(bEvents[2].code, 165);
    EXPECT_EQ(aEvents[4].code, 198);

    b.RaiseEvent(174, "165");
    // An acknowledgement brings no event back to the client, so the wait looks at the server's own
    // record.
    ASSERT_TRUE(GameServerTesting::PumpUntil([&] { return server.Acknowledgements().size() == 1; }));
    EXPECT_EQ(server.Acknowledgements()[0].code, 165);
    server.Stop();
}
