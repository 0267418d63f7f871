// The second transport's sandbox: members with bot seats play through the local room service
// on 127.0.0.1, and a member refuses what does not come from the master or the room.
#include <chrono>
#include <cstdlib>
#include <map>
#include <memory>
#include <string>
#include <thread>
#include <vector>

#include <gtest/gtest.h>

#include "devtools/dev/scenes/ChangeName.h"
#include "devtools/dev/scenes/PhotonTestMonoBehaviour.h"
#include "platform/core/GameObject.h"
#include "platform/room/RoomNetworkedObject.h"
#include "match/engine/GameModel.h"
#include "match/engine/GameplayControllers.h"
#include "match/engine/ICommand.h"
#include "platform/core/Debug.h"
#include "platform/core/Loop.h"
#include "platform/core/Random.h"
#include "platform/core/UtcClock.h"
#include "servers/roomserver/RoomServer.h"
#include "tests/sim/NightDaySimHarness.h"

using Devtools::Dev::PhotonTestMonoBehaviour;
using Devtools::Dev::RoomSandboxSettings;

namespace {

// Plays whole matches between room members and a local room server, and also hands single members
// made-up events to see which they accept. Pump drives the members by ticking the main loop, and
// after each tick Record stores a snapshot for every member that has moved on. The tests then
// compare those recordings with the ones of member 0, who joins first and is the master. SetUp has
// to come before any member is made, since it resets the loop and the clock they run on.
std::unique_ptr<PhotonTestMonoBehaviour> Member(const std::string& url, const std::string& user)
{
    auto member = std::make_unique<PhotonTestMonoBehaviour>(url, RoomSandboxSettings{},
                                                            BoardGame::Kovra::Port::BotPortsFactory());
    member->userUniqeId = user;
    return member;
}

// Every member's state after each of the host's commands it executed.
struct Recorder {
    // Keyed by command number. Record looks once per tick, so if a tick executes commands 7 and 8,
    // only 8 gets an entry.
    std::map<int, std::string> states;
    // The highest command number seen, not a count of commands.
    int executed = 0;
};

class RoomSandbox : public ::testing::Test {
protected:
    void SetUp() override
    {
        Platform::Loop::Main().Reset();
        Platform::UtcClock::UseSimulated(std::chrono::system_clock::time_point(std::chrono::seconds(1767225600)));
        // The members' logs are long; SANDBOX_DEBUG=1 shows them.
        Platform::Debug::SetStderrSink(std::getenv("SANDBOX_DEBUG") != nullptr);
    }
    void TearDown() override
    {
        // Members go first, while the server and the loop they use still exist. The server is null
        // in tests that never call StartRoom. The seeded test also calls this by hand, so Stop can
        // run twice on one server.
        members.clear();
        if (server) server->Stop();
        Platform::Loop::Main().Reset();
        Platform::UtcClock::UseSystem();
        Platform::Debug::SetStderrSink(true);
    }

    void StartRoom(int players)
    {
        Servers::RoomServer::RoomServerOptions options;
        // Port 0 lets the system pick a free port, so the url can only be built after Start has
        // succeeded.
        options.port = 0;
        options.players = players;
        server = std::make_unique<Servers::RoomServer::RoomServer>(options);
        ASSERT_TRUE(server->Start()) << server->Error();
        url = "ws://127.0.0.1:" + std::to_string(server->Port());
        for (int i = 0; i < players; ++i) {
            members.push_back(Member(url, "U" + std::to_string(i + 1)));
            if (i == 0) members[0]->Awake();
        }
        // Pump calls Record, which indexes recorders by member, so they must be sized before the
        // first Pump. Assigning also wipes the recordings of an earlier seed.
        recorders.assign(size_t(players), {});
        // The master first, so that it is the room's first member.
        for (auto& m : members) {
            // Each member is in the room before the next one connects, so the join order follows
            // the index in members.
            m->ConnectToPhotonServer();
            ASSERT_TRUE(Pump([&] { return m->startButtonShown; }));
            m->OnStartButtonPressed();
            ASSERT_TRUE(Pump([&] { return m->Client().InRoom(); }));
        }
    }

    // Ticks the simulated clock until pred holds; the real-time bound only guards against a hang.
    bool Pump(const std::function<bool()>& pred, double frame = 0.1, double realSeconds = 120)
    {
        // Measured on the steady clock, because the simulated one moves with the ticks and would
        // not notice a hang.
        const auto end = std::chrono::steady_clock::now() + std::chrono::milliseconds(int64_t(realSeconds * 1000));
        while (!pred()) {
            if (std::chrono::steady_clock::now() > end) return false;
            Platform::Loop::Main().Tick(frame);
            Record();
            // Leaves real time for the traffic with the server. A 0.1 second frame per 0.3 ms
            // pause runs the match at most about 333 times faster than real time.
            std::this_thread::sleep_for(std::chrono::microseconds(300));
        }
        return true;
    }

    void Record()
    {
        for (size_t i = 0; i < members.size(); ++i) {
            auto* model = members[i]->gameModel;
            // There is no model until the member's match has been built.
            if (!model) continue;
            const auto& history = model->commandManager.GetHistory();
            int n = 0;
            // Op codes 32 and 43 do not count towards the number: with commands 1, 2 and 3 in the
            // history and 3 having op code 43, n is 2.
            for (const auto& c : history)
                if (c->GetCommandOpCode() != 32 && c->GetCommandOpCode() != 43) n = std::max(n, c->Number());
            auto& r = recorders[i];
            // Only a higher number is recorded, so a model rebuilt after a rejoin adds nothing
            // until it passes the point reached before.
            if (n > r.executed) {
                r.executed = n;
                r.states[n] = NightDaySim::Table::Snapshot(*model);
            }
        }
    }

    // The first command after which a member's state differs from the master's, or -1.
    int FirstDisagreement(size_t member) const
    {
        const auto& host = recorders[0].states;
        // The map runs in ascending order, so the first mismatch found is also the earliest.
        for (const auto& [number, state] : recorders[member].states) {
            if (number < 2) continue;  // the master alone shuffles the roles at set-up
            // A number the host has no snapshot for is skipped, as the two may have batched their
            // commands differently. With 5 and 7 here and 5, 6 and 8 at the host, only 5 is
            // compared.
            auto it = host.find(number);
            if (it != host.end() && it->second != state) return number;
        }
        return -1;
    }

    bool AllFinished() const
    {
        for (const auto& m : members)
            if (!m->isGameFinished) return false;
        return true;
    }

    std::unique_ptr<Servers::RoomServer::RoomServer> server;
    std::string url;
    std::vector<std::unique_ptr<PhotonTestMonoBehaviour>> members;
    std::vector<Recorder> recorders;
};

}  // namespace

TEST_F(RoomSandbox, SeededMatchesReachAResultWithEveryMemberAgreeingWithTheMaster)
{
    for (uint64_t seed : {3u, 8u}) {
        SCOPED_TRACE("seed " + std::to_string(seed));
        // Seeded before the room is built, so that set-up draws from the seeded generator too.
        Platform::Random::Shared().Seed(seed);
        StartRoom(6);
        ASSERT_TRUE(Pump([&] { return AllFinished(); })) << "the master executed " << recorders[0].executed;
        EXPECT_TRUE(members[0]->Client().IsMasterClient());
        EXPECT_NE(members[0]->gameModel->winnerSide, -1);
        for (size_t i = 1; i < members.size(); ++i) {
            EXPECT_EQ(FirstDisagreement(i), -1) << "member " << i;
            // FirstDisagreement compares only numbers both sides recorded, so a member that
            // stopped early would pass it; this catches that.
            EXPECT_EQ(recorders[i].executed, recorders[0].executed) << "member " << i;
            EXPECT_EQ(members[i]->gameModel->winnerSide, members[0]->gameModel->winnerSide);
        }
        // Every member acknowledged the load and the room info.
        int roomInfoAcks = 0;
        for (const auto& ack : server->Acknowledgements()) roomInfoAcks += ack.code == 161;
        EXPECT_EQ(roomInfoAcks, 6);
        // Gives the next seed a fresh loop, clock and set of members. SetUp follows because the
        // framework runs its own TearDown after the last seed.
        TearDown();
        SetUp();
    }
}

TEST_F(RoomSandbox, AMemberThatLeavesIsMarkedLeftRejoinsAndFinishesWithTheOthers)
{
    Platform::Random::Shared().Seed(5);
    StartRoom(6);
    auto& master = *members[0];
    auto& away = *members[4];
    ASSERT_TRUE(Pump([&] { return recorders[0].executed >= 12; }));
    away.LeaveLobby();
    // Reads the master's model, not the absent member's. Seat 4 is members[4], as the seats follow
    // the join order.
    auto offline = [&] {
        const auto ids = master.gameModel->playerController->GetOfflinePlayerIds();
        return std::find(ids.begin(), ids.end(), 4) != ids.end();
    };
    ASSERT_TRUE(Pump(offline)) << "164 marks the seat left";
    const int before = recorders[0].executed;
    // The match has to move on during the absence, so there is something to catch up with; it may
    // also end before four more commands.
    ASSERT_TRUE(Pump([&] { return recorders[0].executed >= before + 4 || master.isGameFinished; }));
    // Taken before Rejoin, so that the wait below sees a new match and not the old one.
    const int built = away.matchesBuilt;
    away.Rejoin();
    ASSERT_TRUE(Pump([&] { return away.matchesBuilt == built + 1 && away.gameModel && !away.gameModel->IsInPendingMode(); }))
        << "165 rebuilds the match and the master's state catches it up";
    EXPECT_FALSE(offline()) << "198 clears the mark";
    ASSERT_TRUE(Pump([&] { return AllFinished(); }));
    EXPECT_EQ(away.gameModel->winnerSide, master.gameModel->winnerSide);
    // Compares the whole final state, which also covers the commands executed while the member was
    // away.
    EXPECT_EQ(NightDaySim::Table::Snapshot(*away.gameModel), NightDaySim::Table::Snapshot(*master.gameModel));
}

TEST_F(RoomSandbox, AMemberTakesMatchStateFromTheMasterAndRoomEventsFromTheRoomOnly)
{
    // This member is never told to connect; the events are handed straight to OnEvent.
    auto member = Member("ws://127.0.0.1:1", "U2");
    member->Awake();
    int matchState = 0, specific = 0;
    member->RegisterMatchStateReceivedCallback([&](int, const std::string&) { ++matchState; });
    member->RegisterSpecificOpcodeReceivedCallback([&](int, const std::string&) { ++specific; });
    const std::string info = R"({"userModels":[{"lobbyId":0,"userId":"U1"},{"lobbyId":1,"userId":"U2"}]})";
    Platform::LogCapture log;
    // The last field is the sender: 0 is the room, 3 another member.
    member->OnEvent({5, "{}", 3});    // match state from a member that is not the master
    member->OnEvent({161, info, 3});  // a room event raised by a member
    // Codes 200 and 230 must reach neither callback, even with the room as sender.
    member->OnEvent({200, "{}", 0});
    member->OnEvent({230, info, 0});
    EXPECT_EQ(matchState, 0);
    EXPECT_EQ(specific, 0);
    EXPECT_FALSE(member->IsMatchRunning());
    EXPECT_TRUE(log.Contains(Platform::LogLevel::Warning, "not the master; dropped"));
    EXPECT_TRUE(log.Contains(Platform::LogLevel::Warning, "not the room; dropped"));

    // A room info that does not name this user sets nothing up.
    member->userId = "U9";
    member->OnEvent({161, info, 0});
    EXPECT_FALSE(member->IsMatchRunning());
    EXPECT_TRUE(log.Contains(Platform::LogLevel::Error, "no player with user id \"U9\""));
    EXPECT_EQ(specific, 1) << "the room's own event is forwarded after handling";
}

TEST_F(RoomSandbox, ASecondRoomInfoReplacesTheMatchAndStopsTheFirstOnesRoutines)
{
    auto member = Member("ws://127.0.0.1:1", "U2");
    member->Awake();
    member->userId = "U2";
    const std::string info = R"({"userModels":[{"lobbyId":0,"userId":"U1"},{"lobbyId":1,"userId":"U2"},)"
                             R"({"lobbyId":2,"userId":"U3"},{"lobbyId":3,"userId":"U4"},)"
                             R"({"lobbyId":4,"userId":"U5"},{"lobbyId":5,"userId":"U6"}]})";
    member->OnEvent({161, info, 0});
    ASSERT_TRUE(member->IsMatchRunning());
    // The id is the lobbyId of the entry whose userId is U2, and the count is the number of
    // entries.
    EXPECT_EQ(member->playerId, 1);
    EXPECT_EQ(member->playerCount, 6);
    member->OnEvent({161, info, 0});
    ASSERT_TRUE(member->IsMatchRunning());
    EXPECT_EQ(member->matchesBuilt, 2);
    // The member's model pointer must follow the replacement and point into the new controller's
    // agent.
    EXPECT_EQ(member->gameModel, member->Controller()->GetAgent(0)->gameModel.get());
    // The first match's routines are gone with it: ticking touches only the second.
    for (int i = 0; i < 30; ++i) Platform::Loop::Main().Tick(0.1);
    // After 30 ticks, 3 simulated seconds, the second match still has its single agent.
    EXPECT_EQ(member->Controller()->agents.size(), 1u);
}

TEST_F(RoomSandbox, ANetworkedObjectIsNamedAfterItsOwnerWhenItStarts)
{
    auto& object = Platform::GameObject::Create("Player(Clone)");
    object.AddComponent<Platform::Room::RoomNetworkedObject>(4);
    object.AddComponent<Devtools::Dev::ChangeName>();
    // The name is checked after a tick because the component sets it on starting, not on being
    // added.
    Platform::Loop::Main().Tick(0.1);
    EXPECT_EQ(object.Name(), "ActorNumber 4");
    // The reference owns nothing, so the test ends the object itself.
    Platform::GameObject::DestroyImmediate(&object);
}
