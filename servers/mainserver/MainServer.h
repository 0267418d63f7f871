#pragma once
// The local main server: accounts, tokens and a few meta endpoints over HTTP, kept in SQLite.
// Tests start it in-process on a free port (port 0) and steer it through the C++ calls below;
// with testControls it also serves the control routes under ControlPath to loopback callers.
//
// Control routes (POST unless marked, JSON bodies):
//   tokens             -> a new test player's {"access","refresh","id","uuid"}
//   expire-tokens      {player?, kind?: "access" | "refresh" | "all"} tokens stop being valid
//   reply              {"path","status","body","delayMs","times"}: scripted replies
//   refresh-behaviour  {"fail","delayMs"}
//   reset              forgets scripts and counters and empties the database
//   GET stats          {"refreshCount","requests":{path:count}}
//   GET sms?mobile=    the last code sent to that number
//   player             {mobile_number?, device_id?} -> {id, uuid, number, credentials}
//   player/{id}        {coins, gems, blocked_until, age_range, deleted}
//   clock              {offset_seconds}: moves every expiry, cooldown and day
//   maintenance        {on}: can-join and the common configuration answer "maintenance_mode"
//   game-server        {down}: can-join answers "server_not_available"
//   match-type/{id}    fields merged into that match type
//   match              {match_id, match_type_id, players: [uuid]} registers a match
//   match/{id}/result  {winner_side, players: [{uuid, role}], deserterPlayers} ends it
//   season_pass/score  {player: id or uuid, score?, subscription_type?} in the running season
//   config             {key: value, json_config: [entries], startup_popups: [popups]} merged into
//                      the common configuration
//   fault              {path, mode: exit_before_commit | exit_after_commit | drop_reply, times}
//   market/{bazaar|myket|hillapay}/purchase  {sku, package_name, amount?, order_id?, player?} -> {token}
//   market/{market}/consume, /refund  {token};  GET market/{market}/purchases
//   market/zarinpal/{payment}/complete  {ok} (or ?ok=1): credits once, 302 to the app's link
#include <cstdint>
#include <map>
#include <memory>
#include <string>
#include <string_view>

#include <nlohmann/json.hpp>

namespace Servers::MainServer {

// The control routes share one prefix, which scripted replies may not take over.
inline std::string ControlPath(std::string_view name) { return "/test/" + std::string(name); }

struct MainServerOptions {
    std::string address = "127.0.0.1";
    int port = 0;  // 0 = any free port
    std::string db = ":memory:";
    std::string seedFolder;  // empty: the shipped seed
    bool testControls = false;
    std::string internalKey;  // empty: no /internal/ routes
    std::string smsOut;       // empty: codes go to standard output
    int64_t accessTtlSeconds = 15 * 60;
    int64_t refreshTtlSeconds = 30 * 24 * 3600;
    // Idle and slow callers: how long a connection may sit without a whole request, and the
    // workers that serve requests meanwhile.
    int readTimeoutSeconds = 5;
    int keepAliveTimeoutSeconds = 5;
    int workerThreads = 64;
    // The game server named in the match-join replies.
    std::string gameServerHost = "127.0.0.1";
    int gameServerPort = 7350;
    std::string gameServerScheme = "http";
    std::string gameServerKey;  // empty: $PARDAVEL_GAMESERVER_KEY
    // With matchPlayersOverride, the seats of every match type (the matchmaker's minimum and
    // maximum); otherwise each type keeps its seeded seats.
    bool matchPlayersOverride = false;
    // The social server ("socket_social" of the common configuration); empty: none named.
    std::string socialUrl;
    int matchMinPlayer = 5;
    int matchMaxPlayer = 5;
};

struct MainServerImpl;

class MainServer {
public:
    struct ScriptedReply {
        int status = 200;
        std::string body;
        int delayMs = 0;
        int times = -1;  // -1 = until cleared
    };
    struct TokenPair {
        std::string access;
        std::string refresh;
        int64_t id = 0;
        std::string uuid;
    };

    explicit MainServer(MainServerOptions options = {});
    ~MainServer();
    MainServer(const MainServer&) = delete;
    MainServer& operator=(const MainServer&) = delete;

    // Opens the database, reads the seed and binds; false with Error() otherwise.
    bool Start();
    void Stop();
    int Port() const;
    std::string BaseUrl() const;
    const std::string& Error() const;

    // ---- control ----
    // A new test player's tokens; its refresh token is bound to no device.
    TokenPair IssueTokens();
    void ExpireAccessTokens();
    void ExpireRefreshTokens();
    // Replies to `path` (any verb) with this instead of its route.
    void SetReply(const std::string& path, ScriptedReply reply);
    void SetRefreshBehaviour(bool fail, int delayMs);
    void SetImage(const std::string& name, std::string bytes);
    void Reset();
    int RefreshCount() const;
    // Requests to `path` of a known route (or a scripted one).
    int RequestCount(const std::string& path) const;
    // The key-value cache the client sent, with its "received" mark.
    nlohmann::ordered_json CacheState() const;
    // Headers of the last request to `path` (lower-case names).
    std::map<std::string, std::string> LastHeaders(const std::string& path) const;
    // The last code sent to a canonical number, or "".
    std::string LastCode(const std::string& mobile) const;
    // Seconds added to the server's clock.
    void SetClockOffset(int64_t seconds);

    // The reply of an access check that failed, as the real server words it.
    static std::string TokenNotValidBody(const std::string& tokenType);

private:
    std::unique_ptr<MainServerImpl> impl_;
};

}  // namespace Servers::MainServer
