#pragma once
// The local game server: the subset of the realtime game server's public protocol that the
// game uses (device sign-in over REST, the realtime websocket with matchmaker, matches, match
// data, presence events and server calls, and storage), plus the match logic the game
// expects the server to run: the presence table (9090), ready and start (142/143), the
// not-set-up time-out (151/186), host pings (173/174) and host moves, termination (185),
// rejoin (198/199), the statistics (6969) and the command history in storage.
// It runs on its own thread; Start and Stop are called from any one thread.
#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>

namespace Servers::GameServer {

struct GameServerOptions {
    std::string address = "127.0.0.1";
    uint16_t port = 0;  // 0 picks a free port (see Port())
    std::string dbPath = "gameserver.db";
    std::string serverKey = "defaultkey";
    std::string nodeName = "nakama-node-1";  // match ids are "<uuid>.<node>"
    size_t maxMessageSize = size_t(1) << 20; // inbound websocket message and HTTP body cap
    int64_t tokenLifetimeSeconds = 7 * 24 * 3600;
    double matchmakerWaitSeconds = 10.0;     // then a group at the minimum count is formed
    double readyTimeoutSeconds = 60.0;       // from creation to 143; else 151 or 186
    double pingIntervalSeconds = 5.0;        // 173 to the host while the match runs
    int missedPingsToMoveHost = 3;
    double terminateGraceSeconds = 30.0;     // fewer than two players online this long: 185
    double endedMatchLingerSeconds = 420.0;  // longer than the after-match chat's 360 s
    double tickSeconds = 0.05;
    size_t writerThreads = 4;                // threads that put outgoing messages on the wire
    // What one peer may hold or send: a peer that stops reading is closed once its outgoing
    // queue passes either cap; match data above the rate (a token bucket of `matchDataBurst`)
    // is dropped, 0 lifts the limit.
    size_t maxOutboxMessages = 4096;
    size_t maxOutboxBytes = size_t(8) << 20;
    double matchDataPerSecond = 200;
    double matchDataBurst = 400;
    // Rooms and relayed matches one session may have open, and how long a room nobody is in lives.
    size_t maxMatchesPerSession = 8;
    double emptyRoomSeconds = 120.0;
    // The main server that registers matchmade matches, knows the accounts and takes the end
    // reports; without both the server runs on its own.
    std::string mainServerUrl;
    std::string internalKey;
};

class GameServer {
public:
    explicit GameServer(GameServerOptions options);
    ~GameServer();
    GameServer(const GameServer&) = delete;
    GameServer& operator=(const GameServer&) = delete;

    // Opens the database and the listening socket and starts the server thread.
    bool Start();
    void Stop();
    uint16_t Port() const;
    const std::string& Error() const;

    // What the server holds in memory now, read on its own thread.
    struct Load {
        size_t sessions = 0;
        size_t matches = 0;
    };
    Load CurrentLoad();

    struct Impl;

private:
    std::unique_ptr<Impl> impl_;
};

}  // namespace Servers::GameServer
