#pragma once
// Our client of the realtime game server's public protocol, the subset the game uses:
// device sign-in and storage listing over REST, and one realtime socket (matchmaker, match
// join and leave, match data, presence events, server calls, ping). Every completion runs on
// the main thread and is called exactly once: socket requests fail when the socket closes or
// their time-out (on the main loop's unscaled clock) runs out.
#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "net/GameServerEnvelope.h"
#include "platform/io/HttpClient.h"
#include "platform/io/Result.h"
#include "platform/net/WebSocketClient.h"

namespace EssentialServices::Network {

struct GameServerSession {
    std::string token;
    std::string refreshToken;
    std::string userId;
    std::string username;
    int64_t expiresAt = 0;
    bool created = false;
};

struct GameServerStorageObject {
    std::string collection;
    std::string key;
    std::string userId;
    std::string value;  // JSON text
};

struct GameServerStoragePage {
    std::vector<GameServerStorageObject> objects;
    std::string cursor;  // empty on the last page
};

class GameServerClient {
public:
    struct Settings {
        std::string scheme = "http";
        std::string host = "127.0.0.1";
        int port = 7350;
        std::string serverKey;
        double requestTimeoutSeconds = 30.0;
    };
    template <class T>
    using Callback = std::function<void(Platform::Result<T>)>;

    explicit GameServerClient(Settings settings);
    ~GameServerClient();
    GameServerClient(const GameServerClient&) = delete;
    GameServerClient& operator=(const GameServerClient&) = delete;

    const Settings& GetSettings() const { return settings_; }

    void AuthenticateDevice(const std::string& deviceId, const std::string& username, bool create,
                            Callback<GameServerSession> done);
    void ListStorageObjects(const GameServerSession& session, const std::string& collection, int limit,
                            const std::string& cursor, Callback<GameServerStoragePage> done);

    // The realtime socket ("lang=en", status as given, the session token).
    void ConnectSocket(const GameServerSession& session, bool appearOnline, double timeoutSeconds,
                       std::function<void(bool connected, const std::string& error)> done);
    bool IsSocketConnected() const;
    void CloseSocket();

    void AddMatchmaker(const std::string& query, int minCount, int maxCount,
                       const std::map<std::string, std::string>& stringProperties,
                       const std::map<std::string, double>& numericProperties, Callback<std::string> done);
    void RemoveMatchmaker(const std::string& ticket, Callback<bool> done);
    void JoinMatch(const std::string& matchId, Callback<MatchInfo> done);
    void LeaveMatch(const std::string& matchId, Callback<bool> done);
    void CreateMatch(Callback<MatchInfo> done);
    // Fire and forget, like the protocol; an empty presence list means the whole match.
    bool SendMatchState(const std::string& matchId, int64_t opCode, const std::string& data,
                        const std::vector<UserPresence>& presences);
    void Rpc(const std::string& id, const std::string& payload, Callback<std::string> done);
    void Ping(Callback<bool> done);

    // Pushed by the server; set before connecting.
    std::function<void(const MatchDataMessage&)> onMatchData;
    std::function<void(const MatchPresenceEvent&)> onMatchPresence;
    std::function<void(const MatchmakerMatchedMessage&)> onMatchmakerMatched;
    std::function<void(const std::string& reason)> onSocketClosed;  // only after it was connected
    std::function<void(const std::string& error)> onSocketError;

    size_t PendingRequestCount() const { return pending_.size(); }

private:
    struct Pending {
        double deadline = 0;
        std::function<void(Platform::Result<GsJson>)> done;
    };
    void Request(GsJson body, std::function<void(Platform::Result<GsJson>)> done);
    void OnSocketMessage(const std::string& text);
    void FailPending(const std::string& reason);
    void CheckDeadlines();
    std::string BaseUrl() const;

    Settings settings_;
    std::shared_ptr<bool> alive_;
    std::unique_ptr<Platform::HttpClient> http_;
    std::unique_ptr<Platform::Net::WebSocketClient> socket_;
    bool socketOpen_ = false;
    std::map<std::string, Pending> pending_;
    uint64_t nextCid_ = 1;
    int frameHook_ = -1;
};

}  // namespace EssentialServices::Network
