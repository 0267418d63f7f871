/*
 * Runs a game server and its clients in the test's own process and waits on them by ticking the
 * main loop. SetUp fills the options, lets a subclass change them and starts the server; AddPeer
 * then signs a client in, hooks its callbacks and connects its socket. The request helpers start
 * an asynchronous call and pump until its callback has filled a local optional. Pushes are
 * collected in Peer as the callbacks run, so a test has to keep pumping to see them.
 */
#pragma once
// A local game server on 127.0.0.1 with a fresh database, and protocol clients that the test
// drives by ticking the main loop until what it waits for has arrived.
#include <gtest/gtest.h>

#include <chrono>
#include <filesystem>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <thread>
#include <vector>

#include "net/GameServerClient.h"
#include "platform/core/Loop.h"
#include "servers/gameserver/GameServer.h"

namespace GameServerTesting {

using namespace EssentialServices::Network;

// Ticks the main loop (10 ms frames) until pred holds or `seconds` of real time pass.
inline bool PumpUntil(const std::function<bool()>& pred, double seconds = 5.0)
{
    auto end = std::chrono::steady_clock::now() + std::chrono::milliseconds(int64_t(seconds * 1000));
    // The condition is tested before the deadline, so one that already holds returns true without
    // a tick, even with zero seconds.
    while (!pred()) {
        if (std::chrono::steady_clock::now() > end) return false;
        // Each pass hands the loop a fixed 0.01 s and then sleeps at least 1 ms, so loop time is
        // not tied to real time and can run ahead of the deadline's clock.
        Platform::Loop::Main().Tick(0.01);
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
    return true;
}

// A condition that never holds makes PumpUntil run to its deadline, which suits checks that
// nothing arrives.
inline void PumpFor(double seconds)
{
    PumpUntil([] { return false; }, seconds);
}

inline std::filesystem::path FreshFolder(const std::string& name)
{
    // The clock count in the name keeps this folder apart from earlier ones, so a test does not
    // open an old database.
    auto dir = std::filesystem::temp_directory_path() /
               ("pv-" + name + "-" + std::to_string(std::chrono::steady_clock::now().time_since_epoch().count()));
    std::filesystem::create_directories(dir);
    return dir;
}

// The key must match the default of ClientSettings, or the clients of AddPeer would present a
// different one.
inline Servers::GameServer::GameServerOptions FastOptions(const std::filesystem::path& folder)
{
    Servers::GameServer::GameServerOptions o;
    o.dbPath = (folder / "game.db").string();
    o.serverKey = "test-key";
    o.matchmakerWaitSeconds = 30;
    o.readyTimeoutSeconds = 30;
    o.pingIntervalSeconds = 30;
    o.terminateGraceSeconds = 30;
    o.tickSeconds = 0.01;
    return o;
}

// One player: a protocol client, its session and everything the server pushed to it.
struct Peer {
    std::unique_ptr<GameServerClient> client;
    GameServerSession session;
    std::vector<MatchDataMessage> data;
    std::vector<MatchPresenceEvent> presenceEvents;
    std::vector<MatchmakerMatchedMessage> matched;
    bool closed = false;

    std::vector<MatchDataMessage> WithOp(int64_t op) const
    {
        std::vector<MatchDataMessage> out;
        for (const auto& m : data)
            if (m.opCode == op) out.push_back(m);
        return out;
    }
};

class GameServerFixture : public ::testing::Test {
protected:
    void SetUp() override
    {
        Platform::Loop::Main().Reset();
        folder_ = FreshFolder("gameserver");
        options_ = FastOptions(folder_);
        // Changes have to be made here, because StartServer constructs the server from options_.
        Configure(options_);
        StartServer();
    }
    void TearDown() override
    {
        // Clients go before the server, and the loop is reset once both are gone.
        peers_.clear();
        if (server_) server_->Stop();
        server_.reset();
        Platform::Loop::Main().Reset();
        std::error_code ec;
        // The error_code overload does not throw, so a folder that cannot be removed does not fail
        // the test.
        std::filesystem::remove_all(folder_, ec);
    }
    virtual void Configure(Servers::GameServer::GameServerOptions&) {}

    void StartServer()
    {
        server_ = std::make_unique<Servers::GameServer::GameServer>(options_);
        ASSERT_TRUE(server_->Start()) << server_->Error();
        // ClientSettings reads this port, and a restart asks for the same one along with the same
        // database path.
        options_.port = server_->Port();
    }
    void RestartServer()
    {
        server_->Stop();
        // StartServer constructs the new server before assigning it, so without this reset the old
        // object would still exist beside it.
        server_.reset();
        StartServer();
    }

    GameServerClient::Settings ClientSettings(const std::string& key = "test-key") const
    {
        GameServerClient::Settings s;
        s.host = "127.0.0.1";
        s.port = options_.port;
        s.serverKey = key;
        s.requestTimeoutSeconds = 5;
        return s;
    }

    Platform::Result<GameServerSession> SignIn(GameServerClient& client, const std::string& deviceId,
                                               const std::string& username)
    {
        std::optional<Platform::Result<GameServerSession>> result;
        client.AuthenticateDevice(deviceId, username, true, [&](Platform::Result<GameServerSession> r) { result = std::move(r); });
        EXPECT_TRUE(PumpUntil([&] { return result.has_value(); }));
        if (!result) return Platform::Result<GameServerSession>::Failure("no answer");
        return *result;
    }

    // A signed-in, connected player recording every push.
    Peer& AddPeer(const std::string& name)
    {
        auto peer = std::make_unique<Peer>();
        peer->client = std::make_unique<GameServerClient>(ClientSettings());
        // The name determines the identity: "ann" signs in as device-ann-0001 with username
        // ann___abc12, so reusing a name reuses the device id.
        auto session = SignIn(*peer->client, "device-" + name + "-0001", name + "___abc12");
        EXPECT_TRUE(session.IsOk()) << session.Error();
        if (session) peer->session = session.Value();
        Peer* p = peer.get();
        // Handlers are set before ConnectSocket so that no early push is missed. They hold the
        // Peer's heap address, which stays valid when peers_ grows, as does the returned reference
        // until TearDown.
        p->client->onMatchData = [p](const MatchDataMessage& m) { p->data.push_back(m); };
        p->client->onMatchPresence = [p](const MatchPresenceEvent& e) { p->presenceEvents.push_back(e); };
        p->client->onMatchmakerMatched = [p](const MatchmakerMatchedMessage& m) { p->matched.push_back(m); };
        p->client->onSocketClosed = [p](const std::string&) { p->closed = true; };
        std::optional<bool> connected;
        p->client->ConnectSocket(p->session, false, 5, [&](bool ok, const std::string&) { connected = ok; });
        EXPECT_TRUE(PumpUntil([&] { return connected.has_value(); }));
        EXPECT_TRUE(connected.value_or(false));
        peers_.push_back(std::move(peer));
        return *p;
    }

    // Returns the ticket, or an empty string after recording a test failure. A match is reported
    // separately, as a push into p.matched.
    std::string Matchmake(Peer& p, const std::string& query, int min, int max,
                          std::map<std::string, std::string> strings, std::map<std::string, double> numbers)
    {
        std::optional<Platform::Result<std::string>> ticket;
        p.client->AddMatchmaker(query, min, max, strings, numbers, [&](Platform::Result<std::string> r) { ticket = std::move(r); });
        EXPECT_TRUE(PumpUntil([&] { return ticket.has_value(); }));
        EXPECT_TRUE(ticket && ticket->IsOk());
        return ticket && ticket->IsOk() ? ticket->Value() : "";
    }

    Platform::Result<MatchInfo> Join(Peer& p, const std::string& matchId)
    {
        std::optional<Platform::Result<MatchInfo>> result;
        p.client->JoinMatch(matchId, [&](Platform::Result<MatchInfo> r) { result = std::move(r); });
        EXPECT_TRUE(PumpUntil([&] { return result.has_value(); }));
        if (!result) return Platform::Result<MatchInfo>::Failure("no answer");
        return *result;
    }

    std::filesystem::path folder_;
    Servers::GameServer::GameServerOptions options_;
    std::unique_ptr<Servers::GameServer::GameServer> server_;
    std::vector<std::unique_ptr<Peer>> peers_;
};

}  // namespace GameServerTesting
