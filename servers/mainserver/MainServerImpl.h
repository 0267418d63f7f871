#pragma once
// The main server's insides, shared by its source files (not for other areas).
#include <httplib.h>
// <arpa/nameser_compat.h>, pulled in by httplib, defines DELETE; the request verbs need the name.
#ifdef DELETE
#undef DELETE
#endif

#include <atomic>
#include <cstdint>
#include <ctime>
#include <deque>
#include <functional>
#include <map>
#include <memory>
#include <mutex>
#include <optional>
#include <string>
#include <thread>
#include <vector>

#include <nlohmann/json.hpp>

#include "platform/core/Debug.h"
#include "servers/mainserver/MainServer.h"
#include "servers/mainserver/MainServerDatabase.h"
#include "servers/mainserver/MainServerSeed.h"

namespace Servers::MainServer {

using Json = nlohmann::ordered_json;

struct Reply {
    int status = 200;
    Json body = Json::object();
    // Kept even though the reply is an error (counters of wrong codes).
    bool commitAnyway = false;
    std::string location;  // a redirect's target
};

// What a market says of a purchase token (for its sku, package name and amount).
enum class MarketState { Unknown, Paid, Consumed, Refunded };
class IMarketValidator {
public:
    virtual ~IMarketValidator() = default;
    virtual MarketState Check(const std::string& market, const std::string& token, const std::string& sku,
                              const std::string& packageName, int64_t amountRial) = 0;
};
bool IsLoopbackAddress(const std::string& address);

// A seed section read by `read`: T{} when the seed has none, null (logged) when it is unusable.
template <class T>
std::optional<T> ReadSection(const Seed& seed, const char* name, T (*read)(const Json&)) {
    auto it = seed.sections.find(name);
    if (it == seed.sections.end()) return T{};
    try {
        return read(it->second);
    } catch (const std::exception& e) {
        Platform::Debug::LogError(std::string("[MainServer]: seed section \"") + name + "\" is unusable: " + e.what());
        return std::nullopt;
    }
}

inline Reply Ok(Json body) {
    Reply r;
    r.body = std::move(body);
    return r;
}

// An instant as the replies write it: UTC, to the second.
inline std::string IsoSeconds(int64_t unixSeconds) {
    std::time_t t = std::time_t(unixSeconds);
    std::tm tm{};
    gmtime_r(&t, &tm);
    char buf[40];
    std::strftime(buf, sizeof buf, "%Y-%m-%dT%H:%M:%S+00:00", &tm);
    return buf;
}

inline void WriteJson(httplib::Response& res, int status, const Json& body) {
    res.status = status;
    res.set_content(body.dump(), "application/json");
}

inline Reply Error(int status, const std::string& code, const std::string& detail, Json extra = Json::object()) {
    Reply r;
    r.status = status;
    r.body = Json{{"code", code}, {"detail", detail}};
    for (auto& [k, v] : extra.items()) r.body[k] = v;
    return r;
}

struct Player {
    int64_t id = 0;
    std::string uuid;
    std::optional<std::string> mobile;
    std::string tarveskId;
    std::optional<std::string> profileName;
    std::string avatar, frame, nameplate;
    int64_t ageRange = 0;
    bool isSearchable = true;
    int64_t cup = 0, liberalWins = 0, liberalLoses = 0, fascismWins = 0, fascismLoses = 0;
    int64_t sessionNumber = 0;
    int64_t createdTime = 0;
    int64_t lastRequest = 0;
    int64_t blockedUntil = 0;
    bool deleted = false;
};

// One request on its way through a route.
struct Call {
    explicit Call(const httplib::Request& r) : req(r) {}
    const httplib::Request& req;
    Json body = Json::object();  // a POST's JSON object
    std::optional<Player> player;  // the caller, on routes that need one
    std::string deviceId;          // the caller's token's device
    int64_t previousRequest = 0;   // the caller's request before this one
    std::vector<std::function<void()>> afterCommit;
};

// A friendly lobby as stored.
struct Lobby {
    int64_t id = 0, owner = 0, matchType = 0;
    std::string uuid, name, link;
    bool shared = false, active = false;
    Json servers = Json::array();
};

// The friendly match type's prices, from its seeded match type.
struct FriendlySettings {
    static constexpr int64_t MatchTypeId = 4;
    FriendlySettings() = default;
    explicit FriendlySettings(const Json* matchType);
    int64_t entryCost = 0;
    double sharedRatio = 0;
    // One member's share of a split entry cost (0 for an unusable ratio).
    int64_t Share() const;
};

enum class GrantResult { Granted, AlreadyGranted, Refused };

// A scripted fault of the /test/ interface: the process exits at that stage of a request.
struct ServerFault {
    std::string mode;
    int times = 1;
};

struct RouteOptions {
    bool auth = false;         // a valid access token is required
    bool idempotent = false;   // honours Idempotency-Key
    bool control = false;      // loopback callers only
    bool refreshDelay = false; // waits the scripted refresh delay first, outside the lock
};

struct MainServerImpl {
    using Handler = std::function<Reply(Call&)>;
    using RawHandler = std::function<void(const httplib::Request&, httplib::Response&)>;

    explicit MainServerImpl(MainServerOptions o);

    // ---- plumbing (MainServer.cpp) ----
    void Get(const std::string& pattern, RouteOptions options, Handler handler);
    void Post(const std::string& pattern, RouteOptions options, Handler handler);
    void Raw(const std::string& verb, const std::string& pattern, RawHandler handler);
    httplib::Server::Handler Wrap(const std::string& pattern, RouteOptions options, Handler handler);
    void Serve(const std::string& route, const RouteOptions& options, const Handler& handler,
               const httplib::Request& req, httplib::Response& res);
    void CountRequest(const httplib::Request& req);
    std::optional<Reply> Authenticate(Call& call);
    int64_t Now() const;
    void Sleep(int ms);

    void Routes();
    void MiscRoutes();
    void MatchRoutes();
    void ControlRoutes();
    void AccountRoutes();  // MainServerAccounts.cpp
    void MatchItemRoutes();  // MainServerMatchItems.cpp
    // ---- economy (MainServerEconomy.cpp); callers hold the lock inside a transaction ----
    void EconomyRoutes();
    void EconomyControlRoutes();
    const Json& Economy(const char* key) const;
    Json CurrencyJson(const std::string& name) const;
    std::string CurrencyName(const std::string& name) const;  // the seed's spelling
    static int64_t Answered(int64_t amount);                  // clamped to what the client holds
    Json ItemsJson(const Json& items) const;
    Json WalletList(int64_t playerId, int type);  // type 1 currencies, 2 tokens
    // Writes `reference` once, then each item's amount times `sign`; Refused leaves the
    // transaction to be rolled back.
    GrantResult GrantOnce(int64_t playerId, const std::string& reference, const std::string& kind, const Json& items,
                          int sign);
    bool Granted(const std::string& reference);
    void Fault(const std::string& path, const char* stage);
    // A scripted "drop_reply" fault: the reply is committed and never sent.
    bool DropReply(const std::string& path);
    std::optional<Reply> ApplyTestEconomy(int64_t playerId, const Json& body);
    void InternalRoutes();
    // MainServerMatches.cpp
    void MatchInternalRoutes();
    void MatchControlRoutes();
    void LoadMatchTypes();
    const Json* MatchType(int64_t id) const;
    Json PublicMatchTypes() const;
    Json ServersReply() const;
    int64_t NextJoinTime(int64_t playerId, int64_t matchTypeId);
    // The profile's "matches_remaining_time": the running cooldowns.
    Json RemainingTimes(int64_t playerId);
    std::optional<int64_t> PlayerIdByUuid(const std::string& uuid);
    std::string RunningMatchOf(int64_t playerId);
    // stillIn: not killed or kicked.
    bool IsMatchPlayer(const std::string& matchId, int64_t playerId, bool stillIn);
    Json RoomRecord(const Player& p);
    Reply RegisterMatch(const Json& body);
    Reply EndMatch(const std::string& matchId, const Json& body);
    // The one intake of a match's result: once per match, each player's package by his side.
    Reply ApplyMatchResult(const std::string& matchId, const Json& report);
    // True when the bearer's last registered match has ended (or there is none, or no such token).
    bool LastMatchEnded(const std::string& authorization);
    Json MatchHistory(int64_t playerId, int64_t limit);
    // ---- common configuration, cohorts, analytics records (MainServerCommon.cpp) ----
    void CommonRoutes();
    void CommonControlRoutes();
    Json CommonConfiguration() const;
    // The seed's cohort of a player (stable by a hash of the id); the default one for none.
    Json CohortFor(std::optional<int64_t> playerId) const;
    std::string CohortNameFor(int64_t playerId) const;
    void LobbyRoutes();  // MainServerLobbies.cpp
    // ---- season pass (MainServerSeasonPass.cpp); callers hold the lock inside a transaction ----
    void SeasonPassRoutes();
    void SeasonPassControlRoutes(const RouteOptions& control);
    void SeedSeasonPass();
    std::optional<int64_t> RunningSeasonId();
    // A match's "seasonpass" item: the player's score in the running season.
    bool AddSeasonPassScore(int64_t playerId, int64_t amount);
    // A verified purchase of the running season's premium sku: subscription type 1 (false for another sku).
    bool FulfilSeasonPassPurchase(int64_t playerId, const std::string& sku);
    void LogRoutes(), LogControlRoutes();  // MainServerLogs.cpp; MaxBodyFor: 64 KB, the log route 2 MB
    static size_t MaxBodyFor(const std::string& path), LargestBody();
    void DailyRewardRoutes();  // MainServerDailyReward.cpp (and gift codes)
    // ---- shop (MainServerShop.cpp); callers hold the lock inside a transaction ----
    void ShopRoutes();
    void ShopControlRoutes(const RouteOptions& control);
    const Json& Shop(const char* key) const;
    const Json* ShopProduct(const std::string& sku) const;
    const Json* ShopPackageById(int64_t id) const;
    int64_t MarketServerId(const std::string& market) const;
    bool OwnsAsset(int64_t playerId, int64_t assetId);
    bool BoughtPackage(int64_t playerId, int64_t packageId);
    Json ShopPackageJson(const Json& package) const;
    Json OfferJson(const Json& package, const char* timeKey, int64_t time) const;
    int64_t StarterPackSeconds() const;
    Json WalletReplyList(int64_t playerId);
    using Fulfilment = std::function<bool(int64_t playerId, const std::string& sku)>;
    // Credits a verified purchase once by `reference`, with its fulfilments (and `extra`, the
    // route's own) and first-purchase flags.
    Reply CreditStorePurchase(int64_t playerId, const std::string& reference, const std::string& sku,
                              const Fulfilment& extra = {});
    // A store purchase's checks against the market for a sku that `soldIn` sells in the market's id.
    Reply VerifyStorePurchase(Call& call, const std::function<bool(const std::string& sku, int64_t marketId)>& soldIn,
                              const Fulfilment& fulfil);
    // ---- limited and advanced offers (MainServerOffers.cpp); callers hold the lock inside a transaction ----
    void OfferRoutes();
    const Json& Offers(const char* key) const;
    int64_t OfferTime(const Json& offer, const char* key) const;  // a seed window's end in server seconds
    int64_t OfferStock(const std::string& kind, const Json& offer);
    int64_t OfferPurchases(int64_t playerId, const std::string& kind, int64_t offerId);
    const Json* OfferAsset(int64_t assetId) const;
    Json OfferItemJson(const Json& item, const std::string& unit, bool idAsText) const;
    Json LimitedOfferJson(const Json& offer);
    Json AdvancedOfferJson(const Json& schedule);
    std::vector<const Json*> ShownAdvancedOffers() const;
    const Json* FindOffer(const std::string& kind, int64_t id) const;
    Reply PurchaseOffer(Call& call, const std::string& kind, int64_t id);
    bool RecordOfferPurchase(int64_t playerId, const std::string& kind, int64_t offerId);
    // Nothing when `id` is no limited offer (the shop's packages answer it).
    std::optional<Reply> PurchaseLimitedOffer(Call& call, int64_t id);
    bool FulfilAdvancedOffer(int64_t playerId, const std::string& sku);
    void EngagementRoutes();  // MainServerEngagement.cpp: inbox, reports, lucky wheel, referral
    void SocialRoutes();  // MainServerSocial.cpp, with its internal and control routes
    // ---- leaderboards and live-ops events (MainServerLeaderboards.cpp); callers hold the lock ----
    void LeaderboardRoutes();
    void SeedLeaderboards();
    // The events' match types join the seeded ones (LoadMatchTypes).
    void AddEventMatchTypes();
    // A player's share of one match: cups to the cup boards' current periods; with a running
    // event of the match's type, its stars to the event's board and one ticket.
    bool AddLeaderboardScores(int64_t playerId, int64_t matchTypeId, const std::string& matchId, int64_t cups, int64_t stars);
    // A live event for the social server, written in the caller's transaction.
    void SocialEvent(int64_t player, const std::string& event, const Json& payload);
    int SocialStatus(int64_t playerId);  // 2 in a running match, 1 connected, else 0
    Json SocialChatUser(const Player& p);  // a player as live events name him
    void LobbyControlRoutes(const RouteOptions& control);

    // ---- friendly lobbies (MainServerLobbies.cpp); callers hold the lock inside a transaction ----
    Json FriendlyServers() const;
    std::optional<Lobby> FindLobby(int64_t id);
    std::vector<int64_t> LobbyMembers(int64_t lobbyId);
    Json LobbyJson(const Lobby& lobby);
    Json UserJson(const Player& player);
    // ---- friendships and requests (MainServerFriends.cpp); callers hold the lock inside a transaction ----
    void FriendRoutes();
    bool AreFriends(int64_t a, int64_t b);
    int64_t FriendCount(int64_t player);
    // Makes the friendship (once) and answers the pending requests between the two.
    void MakeFriends(int64_t a, int64_t b);
    // A new account befriends the bots every account knows.
    void BefriendEveryoneFriend(int64_t player);
    // A friend, playmate or request sender with every key the friends screens read.
    Json SocialUserJson(const Player& p, int64_t createdTime, int status);

    // ---- accounts (MainServerAccounts.cpp); callers hold the lock inside a transaction ----
    std::optional<Player> FindPlayer(int64_t id);
    std::optional<Player> FindPlayerByMobile(const std::string& mobile);
    std::optional<Player> CreatePlayer(const std::optional<std::string>& mobile);
    std::string IssueToken(int64_t playerId, const std::string& deviceId, const std::string& kind, int64_t ttl);
    std::string NewPasswordToken(int64_t playerId, const std::string& deviceId);
    // access and jwt always; refresh and token on sign-in.
    Json Credentials(int64_t playerId, const std::string& deviceId, bool signIn);
    Json FullProfile(const Player& p, Json credentials);
    Json OtherProfile(const Player& p);
    Json Wallet(int64_t playerId);
    int64_t Balance(int64_t playerId, const std::string& currency);
    // False when the balance would go below zero.
    bool ChangeBalance(int64_t playerId, const std::string& currency, int64_t delta, const std::string& reason,
                       const std::string& reference);
    void ExpireTokens(std::optional<int64_t> player, const std::string& kind);
    std::string HashCode(const std::string& mobile, const std::string& code) const;
    std::optional<Reply> ThrottleCodes(const std::string& mobile);
    void SendCode(Call& call, const std::string& mobile, const std::string& deviceId);

    MainServerOptions options;
    httplib::Server server;
    std::thread thread;
    std::atomic<bool> stopping{false};
    int port = -1;
    std::string error;

    mutable std::mutex mutex;
    std::unique_ptr<MainServerDatabase> db;
    Seed seed;
    FriendlySettings friendly;
    std::string salt;
    int64_t clockOffset = 0;

    std::map<std::string, std::deque<MainServer::ScriptedReply>> scripts;
    std::map<std::string, int> requests;
    std::map<std::string, std::map<std::string, std::string>> lastHeaders;
    std::map<std::string, std::string> images;
    Json cache = Json::object();
    std::map<std::string, std::string> lastCodes;
    Json matchTypes = Json::array();
    bool maintenance = false;
    bool gameServerDown = false;
    // Called inside the intake's transaction, once per match (season pass, leaderboards).
    std::vector<std::function<void(const std::string& matchId, const Json& report)>> matchResultHooks;
    int refreshCount = 0;
    bool refreshFails = false;
    int refreshDelayMs = 0;
    Json commonOverrides = Json::object();
    std::map<int64_t, int64_t> flurryReadMark;
    std::map<std::string, ServerFault> faults;
    mutable std::map<std::string, Json> economyCache;
    mutable std::map<std::string, Json> shopCache;
    mutable std::map<std::string, Json> offersCache;
    int64_t offersEpoch = 0;  // the server's start: seed windows count from it
    // Null without the control interface: verification answers "market_unavailable".
    std::unique_ptr<IMarketValidator> marketValidator;
    // Run for every credited store purchase, in its transaction; false rolls it back. Features
    // whose products are more than currency (the season pass, offers) add theirs.
    std::vector<std::function<bool(int64_t playerId, const std::string& sku)>> purchaseFulfilments;  // last ledger row read, per player
};

}  // namespace Servers::MainServer
