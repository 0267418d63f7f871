#pragma once
// Inside of GameServer: everything runs on the server's one io_context thread, so the state
// below needs no locks. Only the socket writes run on writer threads (see WriterPool).
#include <boost/asio/io_context.hpp>
#include <boost/asio/ip/tcp.hpp>
#include <boost/asio/steady_timer.hpp>
#include <chrono>
#include <deque>
#include <map>
#include <memory>
#include <optional>
#include <random>
#include <set>
#include <string>
#include <string_view>
#include <thread>
#include <vector>

#include "platform/net/GameServerCodec.h"
#include "servers/gameserver/GameServer.h"
#include "servers/gameserver/GameServerDatabase.h"
#include "servers/gameserver/MainServerLink.h"
#include "servers/gameserver/MatchmakerQuery.h"

namespace Servers::GameServer {

using Json = EssentialServices::Network::GsJson;
using Clock = std::chrono::steady_clock;

class WsConnection;
class WriterPool;

// One outgoing message text, encoded once and shared by every recipient's queue.
using SharedText = std::shared_ptr<const std::string>;

struct Presence {
    std::string userId;
    std::string sessionId;
    std::string username;
};

struct ClientSession {
    std::string id;
    std::string userId;
    std::string username;
    std::shared_ptr<WsConnection> connection;
    std::set<std::string> matches;
    // Match data it may still send now (a token bucket), and the drops not logged yet.
    double matchDataTokens = 0;
    Clock::time_point refilled;
    Clock::time_point lastDropLog;
    size_t unloggedDrops = 0;
};

struct Ticket {
    std::string id;
    std::string sessionId;
    std::string userId;
    std::string username;
    MatchmakerQuery query;
    MatchmakerProperties properties;
    Json stringProperties;
    Json numericProperties;
    int minCount = 2;
    int maxCount = 2;
    Clock::time_point created;
};

// Row statuses of the presence table, as numbers on the wire.
enum class RowStatus { Nil = 0, NonHost = 1, Host = 2, Offline = 3, Empty = 4 };

struct Row {
    std::string userId;
    std::string username;
    std::string baseName;   // the user name before "___"
    std::string sessionId;  // empty while offline
    int logicalId = 0;
    RowStatus status = RowStatus::NonHost;
    RowStatus sentStatus = RowStatus::Nil;  // the status in the last table sent
    bool ready = false;
    bool caughtUp = true;  // holds the running match: false from a rejoin until its rejoin request (198)
    bool Online() const { return !sessionId.empty(); }
};

enum class MatchKind { Matchmade, Room, Relayed };
// A matchmade match on the main server: none without one, then asked, then registered or refused.
enum class Registration { None = 0, Pending = 1, Done = 2, Failed = 3 };
enum class MatchPhase { Gathering, Running, Ended };

struct Match {
    std::string id;
    MatchKind kind = MatchKind::Matchmade;
    size_t capacity = 0;
    std::set<std::string> expectedUsers;  // matchmade matches: who may join
    std::vector<Row> rows;                // by logical id
    std::vector<Presence> relayed;        // relayed matches: presences without a table
    MatchPhase phase = MatchPhase::Gathering;
    Clock::time_point created;
    Clock::time_point endedAt;
    std::optional<Clock::time_point> lowSince;
    std::optional<Clock::time_point> fullSince;
    Clock::time_point nextPing;
    bool awaitingPong = false;
    int missedPings = 0;
    bool statsSaved = false;
    int64_t historySequence = 0;
    // Friendly rooms: who created it, each member's last lobby record (201/210), the start.
    std::string creatorUserId;
    std::string creatorSessionId;  // rooms and relayed matches: counted against that session's cap
    std::optional<Clock::time_point> emptySince;  // rooms: nobody in since
    std::map<std::string, Json> lobbyPlayers;
    std::optional<int64_t> lobbyId;
    bool lobbyStarted = false;
    std::deque<std::string> chatHistory;  // the last chat messages (320), oldest first
    Json settings = Json::object();       // how it was made; kept with the match's stored state
    Registration registration = Registration::None;
    std::string roomData;     // what 161 carries once registered
    std::string reportedHost; // the host's base name the main server was last told

    Row* FindRow(const std::string& userId);
    Row* Host();
    size_t OnlineCount() const;
};

struct GameServer::Impl {
    explicit Impl(GameServerOptions o);
    ~Impl();  // where WriterPool is whole (GameServer.cpp)

    GameServerOptions options;
    std::string error;
    boost::asio::io_context ioc;
    std::unique_ptr<WriterPool> writers;  // put outgoing messages on the wire (GameServer.cpp)
    std::optional<boost::asio::ip::tcp::acceptor> acceptor;
    std::optional<boost::asio::steady_timer> ticker;
    std::thread thread;
    std::unique_ptr<GameServerDatabase> db;
    std::unique_ptr<MainServerLink> mainServer;  // null: no main server
    std::mt19937_64 rng;
    uint16_t port = 0;
    bool running = false;

    std::map<std::string, ClientSession> sessions;
    std::vector<Ticket> tickets;
    std::map<std::string, Match> matches;
    std::set<std::shared_ptr<WsConnection>> connections;
    std::set<std::string> changed;  // matches whose stored state is behind, saved when the event ends

    // Network (GameServer.cpp).
    void Accept();
    void ScheduleTick();
    std::string NewId();
    std::string RandomToken(size_t bytes);
    static int64_t UnixNow();

    // Realtime (GameServerRealtime.cpp).
    void OnSocketOpen(const std::shared_ptr<WsConnection>& connection);
    void OnSocketMessage(const std::shared_ptr<WsConnection>& connection, std::string_view text);
    void OnSocketClosed(const std::shared_ptr<WsConnection>& connection);
    void Tick();

    // Stored match state (GameServerRealtime.cpp): every event that changes a match marks it, and
    // the event's end writes all it marked in one transaction, so a kill leaves a whole step.
    void Changed(const Match& match);
    void SaveChanged();
    void LoadMatches();

    void Reply(ClientSession& session, const std::string& cid, Json body);
    void ReplyError(ClientSession& session, const std::string& cid, int code, const std::string& message);
    void SendTo(const std::string& sessionId, const Json& envelope);

    void HandleMatchmakerAdd(ClientSession& s, const std::string& cid, const Json& body);
    void HandleMatchmakerRemove(ClientSession& s, const std::string& cid, const Json& body);
    void HandleMatchCreate(ClientSession& s, const std::string& cid);
    void HandleMatchJoin(ClientSession& s, const std::string& cid, const Json& body);
    void HandleMatchLeave(ClientSession& s, const std::string& cid, const Json& body);
    void HandleMatchDataSend(ClientSession& s, const Json& body);
    void HandleRpc(ClientSession& s, const std::string& cid, const Json& body);

    void TryMatchmake(Clock::time_point now);
    Match& CreateMatch(MatchKind kind, size_t capacity);
    Json MatchJson(const Match& match, const ClientSession& self) const;
    Json PresenceJson(const Presence& p) const;
    Presence RowPresence(const Row& row) const;
    void LeaveMatch(ClientSession& s, const std::string& matchId);
    void HandleKovraData(Match& match, Row& sender, int64_t opCode, const std::string& data, const Json& targets);
    void Relay(Match& match, const Presence& sender, int64_t opCode, const std::string& data, const Json& targets);
    void ServerSend(Match& match, int64_t opCode, const std::string& data, const std::string& onlySession = "");
    void BroadcastTable(Match& match);
    void ChooseHost(Match& match, const Row* previousHost);
    void CheckStart(Match& match);
    void EndMatch(Match& match, int64_t opCode);
    bool StoreHistory(Match& match, const std::string& data);  // false: not stored
    void HandleLobby(Match& match, Row& sender, int64_t opCode, const std::string& data, const Json& targets);
    void SendLobbyPlayers(Match& match);
    void SendLobbyReadiness(Match& match);
    void HandleChat(Match& match, Row& sender, int64_t opCode, const std::string& data);
    bool TakeMatchDataToken(ClientSession& s);
    bool MayCreateMatch(ClientSession& s, const std::string& cid);

    // The main server's side of a matchmade match (GameServerMainServer.cpp).
    void RegisterWithMainServer(Match& match, const std::vector<Ticket>& group);
    void ResumeRegistration(Match& match);  // a stored match the main server had not answered for
    void OnRegistered(const std::string& matchId, const MainServerLink::Answer& answer);
    void ReportHost(Match& match);
    bool ForwardResult(Match& match, const std::string& data);  // false: the record names a stranger
    void ReportNotStarted(Match& match);
    void SendRoomData(Match& match, const std::string& onlySession = "");
    static std::string MainServerMatchId(const std::string& matchId);
};

// One websocket peer; it reads and writes on the server thread.
class WsConnection : public std::enable_shared_from_this<WsConnection> {
public:
    virtual ~WsConnection() = default;
    virtual void Send(SharedText text) = 0;
    virtual void Close() = 0;
    std::string sessionId;
    std::string userId;
    std::string username;
};

}  // namespace Servers::GameServer
