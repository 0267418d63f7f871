// The economy's grant and charge routes of the local main server, over HTTP on 127.0.0.1: each
// grant or charge is written once, whatever the keys, retries, races and crashes around it, and
// every balance stays equal to the sum of its ledger entries.
#include <gtest/gtest.h>

#include <httplib.h>
#ifdef DELETE
#undef DELETE
#endif

#include <arpa/inet.h>
#include <fcntl.h>
#include <netinet/in.h>
#include <signal.h>
#include <sys/socket.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <filesystem>
#include <fstream>
#include <functional>
#include <thread>

#include <nlohmann/json.hpp>

#include "servers/mainserver/MainServer.h"

using Servers::MainServer::ControlPath;
using nlohmann::json;
namespace fs = std::filesystem;

namespace {

// Status 0 means that no HTTP reply came at all. The crash test depends on this, since a server
// that exits in mid-request leaves just this default value behind.
struct Answer {
    int status = 0;
    json body;
};

// One server, reached by address; in-process or a child process.
class Api {
public:
    // A reply may take up to 20 seconds and a connection 5. Past either limit the call ends as "no
    // reply", so a stuck server fails a test rather than hanging it.
    explicit Api(int port) : client_("127.0.0.1", port) {
        client_.set_read_timeout(20, 0);
        client_.set_connection_timeout(5, 0);
    }
    // Neither a lost connection nor a body that isn't JSON throws here: the first gives the
    // default Answer, the second a discarded json value next to the real status.
    Answer Send(const std::string& verb, const std::string& path, const json& body = json::object(),
                const std::string& key = "") {
        httplib::Headers headers;
        // Before NewPlayer has run, access is empty and the request goes out without a token.
        if (!access.empty()) headers.emplace("Authorization", "Bearer " + access);
        // An empty key sends no header at all, so the tests can tell an unkeyed request from a
        // keyed one.
        if (!key.empty()) headers.emplace("Idempotency-Key", key);
        // Anything but "GET" goes out as a POST. A GET drops the body, so the routes that claim by
        // GET carry their whole meaning in the path, the token and the key.
        auto res = verb == "GET" ? client_.Get(path, headers) : client_.Post(path, headers, body.dump(), "application/json");
        if (!res) return {};
        return {res->status, json::parse(res->body, nullptr, false)};
    }
    // A new player; this client then speaks for him.
    void NewPlayer() {
        // The old token must go first, or the request for a new player would still carry the
        // former player's Authorization header.
        access.clear();
        auto p = Send("POST", ControlPath("tokens"));
        // A field missing from the reply object becomes empty or 0 here, so the trouble shows up
        // in the first request made with it.
        access = p.body.value("access", "");
        id = p.body.value("id", int64_t(0));
        uuid = p.body.value("uuid", "");
    }
    // Looks through the wallet list, then the token list. The name must match in exact case, as
    // "Bomb_Coupon". A currency in neither list gives -1, which keeps "not listed" apart from a
    // balance of 0.
    int64_t Balance(const std::string& name) {
        auto wallet = Send("GET", "/api/player/wallet/").body;
        for (const char* list : {"wallet", "token"}) {
            // The token list sits one level deeper, under "asset". A list the reply lacks reads as
            // null and loops zero times. The name is wrapped in std::string because == on two char
            // pointers would compare addresses.
            const json& entries = std::string(list) == "wallet" ? wallet["wallet"] : wallet["asset"]["token"];
            for (const auto& e : entries)
                if (e["currency"]["name"] == name) return e["amount"].get<int64_t>();
        }
        return -1;
    }
    void SetBalances(const json& balances) {
        // A failed ASSERT returns from this helper only; the calling test records the failure and
        // runs on.
        ASSERT_EQ(Send("POST", ControlPath("player/" + std::to_string(id)), {{"balances", balances}}).status, 200);
    }
    // Gives the id of this player's own reward, which is what the claim route takes, not the
    // package number. It is 0 when the reply has no id.
    int64_t Reward(int64_t package) {
        return Send("POST", ControlPath("reward"), {{"player", id}, {"package", package}}).body.value("id", int64_t(0));
    }
    // Moves the server's time so that no test has to sleep. The reply isn't checked: a refused
    // change shows only in the assertions that follow.
    void Clock(int64_t offset) { Send("POST", ControlPath("clock"), {{"offset_seconds", offset}}); }
    json Audit() { return Send("GET", ControlPath("audit")).body; }

    // Public so that a second client can take over the token and act as the same player, as the
    // race in EachGrantAndChargeIsWrittenOnce needs.
    std::string access;
    int64_t id = 0;
    std::string uuid;

private:
    httplib::Client client_;
};

// One grant or charge route: what a request needs first, the request, and the balance it moves.
struct Route {
    std::string name;
    // Passed to Balance as it stands, so its case must be that of the wallet reply: "coin" but
    // "Gem".
    std::string currency;
    // Signed, so one formula, before + n * delta, serves grants and charges alike: 0 + 1 * 100 =
    // 100 for a reward, 1000 + 2 * -50 = 900 for two purchases.
    int64_t delta;  // one grant or charge
    // Prepares a player; the request then sends what the preparation gave.
    std::function<std::function<Answer(Api&, const std::string& key)>(Api&)> prepare;
    // It also sets what the race expects: two successes when empty, one otherwise.
    std::string secondCode;  // the answer to a second try with another key ("" = a second charge)
};

// Each entry works in two steps. prepare sets up a fresh player and returns a closure that holds
// what the request needs, such as the reward id. That closure takes the client as an argument, so
// the same request can be sent again or through another client. A new route added here goes
// through every check of the once-only test.
std::vector<Route> Routes() {
    std::vector<Route> routes;
    routes.push_back({"reward claim", "coin", +100,
                      [](Api& api) {
                          api.SetBalances({{"coin", 0}});
                          const int64_t reward = api.Reward(1);
                          // The id is captured by value because the closure outlives this
                          // preparation and its locals.
                          return std::function<Answer(Api&, const std::string&)>([reward](Api& a, const std::string& key) {
                              return a.Send("POST", "/api/player/claim/reward/", {{"player_reward_id", reward}}, key);
                          });
                      },
                      "already_claimed"});
    // The permit has to be asked for before the clock moves, as the claim counts the seconds since
    // then. Four seconds are refused in RefusalsChangeNothing, and six are enough here.
    routes.push_back({"video claim", "coin", +30,
                      [](Api& api) {
                          api.SetBalances({{"coin", 0}});
                          // All rounds of a test share one server, and an earlier round left its
                          // clock at 6.
                          api.Clock(0);
                          EXPECT_EQ(api.Send("GET", "/api/reward/package/can_watch_video/").status, 200);
                          api.Clock(6);  // past min_video_seconds
                          // Nothing to capture: the request names only the package, and the server
                          // knows the player by his token.
                          return std::function<Answer(Api&, const std::string&)>([](Api& a, const std::string& key) {
                              return a.Send("GET", "/api/reward/package/401/claim_watch_video/", {}, key);
                          });
                      },
                      "not_allowed"});
    routes.push_back({"link reward", "Gem", +1,
                      [](Api& api) {
                          api.SetBalances({{"Gem", 0}});
                          return std::function<Answer(Api&, const std::string&)>([](Api& a, const std::string& key) {
                              return a.Send("GET", "/api/media_link/2/reward", {}, key);
                          });
                      },
                      "already_claimed"});
    // 1000 coins cover the most that one round buys, two items at 50 each, so no purchase here can
    // fail for lack of money.
    routes.push_back({"match-item purchase", "coin", -50,
                      [](Api& api) {
                          api.SetBalances({{"coin", 1000}});
                          // The player's uuid keeps the match id unique, since the test prepares
                          // this route for several players on one server.
                          const std::string match = "econ-" + api.uuid;
                          // The buyer must be listed in the match; an outsider's purchase is
                          // answered with "not_found".
                          EXPECT_EQ(api.Send("POST", ControlPath("match"),
                                             {{"match_id", match}, {"match_type_id", 1}, {"players", {api.uuid}}})
                                        .status,
                                    200);
                          return std::function<Answer(Api&, const std::string&)>([match](Api& a, const std::string& key) {
                              return a.Send("POST", "/v1/api/match/" + match + "/purchase/item/",
                                            {{"match_item_id", 11}, {"currency_id", 1}}, key);  // the emote "egg"
                          });
                      },
                      ""});
    return routes;
}

// GoogleTest builds a new fixture for each test, so every test starts its own server, while the
// rounds within a test share one.
class EconomyLedger : public ::testing::Test {
protected:
    void SetUp() override {
        Servers::MainServer::MainServerOptions o;
        // The helpers for players, balances, rewards, matches, the clock and the audit all go
        // through ControlPath routes, which belong to these controls.
        o.testControls = true;
        server = std::make_unique<Servers::MainServer::MainServer>(o);
        ASSERT_TRUE(server->Start()) << server->Error();
        // The port is read after Start has succeeded, so the client is aimed at the running
        // server.
        api = std::make_unique<Api>(server->Port());
    }
    void ExpectCleanAudit() {
        auto audit = api->Audit();
        EXPECT_EQ(audit["clean"], true) << audit.dump();
    }
    // Declared before api, so it is destroyed after it: the client closes before its server goes
    // away.
    std::unique_ptr<Servers::MainServer::MainServer> server;
    std::unique_ptr<Api> api;
};

// Every round takes a new player, so no claim, permit or key from one round can decide the next.
// The balance is read after prepare, so the amount that the preparation sets isn't counted as a
// grant.
TEST_F(EconomyLedger, EachGrantAndChargeIsWrittenOnce) {
    for (const auto& route : Routes()) {
        SCOPED_TRACE(route.name);
        // Once.
        api->NewPlayer();
        auto send = route.prepare(*api);
        int64_t before = api->Balance(route.currency);
        auto first = send(*api, "");
        // Fatal on purpose: the balance checks below mean nothing if the first request failed.
        ASSERT_EQ(first.status, 200) << first.body;
        EXPECT_EQ(api->Balance(route.currency), before + route.delta);
        ExpectCleanAudit();

        // Twice with one key: one grant, the same reply.
        api->NewPlayer();
        send = route.prepare(*api);
        before = api->Balance(route.currency);
        auto keyed = send(*api, "press-1");
        auto replayed = send(*api, "press-1");
        ASSERT_EQ(keyed.status, 200) << keyed.body;
        EXPECT_EQ(replayed.status, 200);
        // The whole body is compared, so a repeat answered with an error or with other totals
        // fails even if the balance is right.
        EXPECT_EQ(replayed.body, keyed.body);
        EXPECT_EQ(api->Balance(route.currency), before + route.delta);
        ExpectCleanAudit();

        // Twice with two keys: the reference refuses a second grant; a purchase is a second one.
        auto other = send(*api, "press-2");
        // Third request of the same player. A purchase is charged again, 1000 - 2 * 50 = 900,
        // while a reward claim is refused and the balance stays at 100.
        if (route.secondCode.empty()) {
            EXPECT_EQ(other.status, 200);
            EXPECT_EQ(api->Balance(route.currency), before + 2 * route.delta);
        } else {
            EXPECT_EQ(other.status, 400);
            EXPECT_EQ(other.body.value("code", ""), route.secondCode);
            EXPECT_EQ(api->Balance(route.currency), before + route.delta);
        }
        ExpectCleanAudit();

        // Two at once without a key: one grant (a purchase: each one of its own tier).
        api->NewPlayer();
        send = route.prepare(*api);
        before = api->Balance(route.currency);
        // A client of its own gives the second request its own connection, so the two can overlap
        // in the server.
        Api second(server->Port());
        // With the same token, both requests come from one player and compete for the same grant.
        second.access = api->access;
        Answer a, b;
        // Each thread writes only its own Answer, and both are read after the joins, so the test
        // itself has no data race.
        std::thread t1([&] { a = send(*api, ""); });
        std::thread t2([&] { b = send(second, ""); });
        t1.join();
        t2.join();
        // Each success counts 1. The balance is then checked against the number of replies that
        // claimed success, so a grant written behind a refusal, or a success without its entry,
        // fails too.
        const int granted = (a.status == 200) + (b.status == 200);
        EXPECT_EQ(granted, route.secondCode.empty() ? 2 : 1);
        EXPECT_EQ(api->Balance(route.currency), before + granted * route.delta);
        ExpectCleanAudit();
    }
}

TEST_F(EconomyLedger, RefusalsChangeNothing) {
    api->NewPlayer();
    // A charge over the balance.
    api->SetBalances({{"coin", 49}, {"Gem", 0}});
    const std::string match = "poor-" + api->uuid;
    // The match must exist with this player in it, or the purchases would be refused for that
    // reason and never reach the balance check.
    ASSERT_EQ(api->Send("POST", ControlPath("match"), {{"match_id", match}, {"match_type_id", 1}, {"players", {api->uuid}}}).status, 200);
    struct Case {
        int64_t item, currency;
        std::string code;
    };
    // One item in two currencies and another in a third, so that each of the three refusal codes
    // is reached.
    for (const Case& c : {Case{11, 1, "insufficient_coin"}, Case{11, 2, "insufficient_gem"}, Case{10, 12, "insufficient_token"}}) {
        auto r = api->Send("POST", "/v1/api/match/" + match + "/purchase/item/", {{"match_item_id", c.item}, {"currency_id", c.currency}});
        EXPECT_EQ(r.status, 400);
        EXPECT_EQ(r.body.value("code", ""), c.code);
    }
    EXPECT_EQ(api->Balance("coin"), 49);
    // Another player's match.
    Api stranger(server->Port());
    stranger.NewPlayer();
    // With 1000 coins the stranger could pay, so his refusal can only come from the match.
    stranger.SetBalances({{"coin", 1000}});
    EXPECT_EQ(stranger.Send("POST", "/v1/api/match/" + match + "/purchase/item/", {{"match_item_id", 11}, {"currency_id", 1}})
                  .body.value("code", ""),
              "not_found");
    EXPECT_EQ(stranger.Balance("coin"), 1000);

    // A video claim without a permit, then before min_video_seconds.
    api->Clock(0);
    // No permit has been asked for yet; the next claim has one but comes only 4 seconds after it.
    EXPECT_EQ(api->Send("GET", "/api/reward/package/401/claim_watch_video/").body.value("code", ""), "not_allowed");
    ASSERT_EQ(api->Send("GET", "/api/reward/package/can_watch_video/").status, 200);
    api->Clock(4);
    EXPECT_EQ(api->Send("GET", "/api/reward/package/401/claim_watch_video/").body.value("code", ""), "not_allowed");
    EXPECT_EQ(api->Balance("coin"), 49);

    // Rewards: another player's, one not claimable, one unknown.
    const int64_t mine = api->Reward(2);
    EXPECT_EQ(stranger.Send("POST", "/api/player/claim/reward/", {{"player_reward_id", mine}}).body.value("code", ""), "not_found");
    // The inner Reward call finishes before the claim is sent, so one client serves both. The
    // reward is the player's own, which leaves the package as the only ground for refusal.
    EXPECT_EQ(api->Send("POST", "/api/player/claim/reward/", {{"player_reward_id", api->Reward(4)}}).body.value("code", ""),
              "not_claimable");
    EXPECT_EQ(api->Send("POST", "/api/player/claim/reward/", {{"player_reward_id", 99999}}).status, 404);
    EXPECT_EQ(api->Balance("Gem"), 0);
    auto audit = api->Audit();
    EXPECT_EQ(audit["clean"], true) << audit.dump();
}

// The steps build on each other: the permit, 6 seconds later the claim, and only then the
// cool-down that the claim started.
TEST_F(EconomyLedger, VideoStateFollowsThePermitTheCoolDownAndTheDay) {
    api->NewPlayer();
    api->Clock(0);
    auto can = api->Send("GET", "/api/reward/package/can_watch_video/").body;
    EXPECT_EQ(can["ads_count"], 5);
    EXPECT_TRUE(can["id"].is_number_integer());
    api->Clock(6);
    auto claim = api->Send("GET", "/api/reward/package/402/claim_watch_video/").body;
    EXPECT_EQ(claim["items"][0]["currency"]["name"], "Gem");
    EXPECT_EQ(claim["items"][0]["amount"], 1);
    ASSERT_TRUE(claim["wallet"].is_array());
    // The cool-down: a time to wait, and no claim.
    auto cooling = api->Send("GET", "/api/reward/package/can_watch_video/").body;
    ASSERT_TRUE(cooling.contains("next_ads_video_time")) << cooling;
    // Only a positive wait is required, so the length of the cool-down may change without breaking
    // this.
    EXPECT_GT(cooling["next_ads_video_time"].get<int64_t>(), 0);
    // Refused although the same request was granted a moment ago.
    EXPECT_EQ(api->Send("GET", "/api/reward/package/402/claim_watch_video/").body.value("code", ""), "not_allowed");
    // The video list: only its type-4 packages, with the keys the client reads.
    auto list = api->Send("GET", "/api/reward/package/list_with_item/").body;
    ASSERT_EQ(list.size(), 2u);
    EXPECT_EQ(list[0]["type"], 4);
    EXPECT_TRUE(list[0].contains("priorty"));
    EXPECT_EQ(list[1]["items"][0]["unit"]["name"], "Gem");
}

TEST_F(EconomyLedger, WalletPackagesAndLinksCarryTheKeysTheClientReads) {
    api->NewPlayer();
    api->SetBalances({{"coin", 20}, {"Gem", 3}, {"bomb_coupon", 2}});  // any case finds the seed's currency
    // The two assets are looked for below in different lists: 1001 among the avatars, 4002 as the
    // single sticker.
    ASSERT_EQ(api->Send("POST", ControlPath("player/" + std::to_string(api->id)), {{"assets", {1001, 4002}}}).status, 200);
    auto wallet = api->Send("GET", "/api/player/wallet/").body;
    // Only coin and Gem are listed here; the bomb coupons appear among the tokens under "asset".
    ASSERT_EQ(wallet["wallet"].size(), 2u);
    EXPECT_EQ(wallet["wallet"][0]["currency"]["name"], "coin");
    EXPECT_EQ(wallet["wallet"][1]["amount"], 3);
    for (const char* key : {"id", "type", "name", "priority", "image"}) EXPECT_TRUE(wallet["wallet"][0]["currency"].contains(key)) << key;
    bool bomb = false;
    // The balance was set as "bomb_coupon", yet the reply must carry the seed's own spelling.
    for (const auto& t : wallet["asset"]["token"]) bomb = bomb || (t["currency"]["name"] == "Bomb_Coupon" && t["amount"] == 2);
    EXPECT_TRUE(bomb) << wallet["asset"]["token"];
    bool fox = false;
    for (const auto& a : wallet["asset"]["avatar"]) fox = fox || (a["currency"]["id"] == 1001 && a["currency"]["image"]["id"] == "7");
    EXPECT_TRUE(fox);
    EXPECT_EQ(wallet["asset"]["sticker"].size(), 1u);

    // A package list with one claimed; the claim reply's totals and items.
    const int64_t first = api->Reward(3);
    // Never claimed, so the package list below has an unclaimed entry next to the claimed one.
    api->Reward(4);
    auto claimed = api->Send("POST", "/api/player/claim/reward/", {{"player_reward_id", first}}).body;
    EXPECT_EQ(claimed["package_claim_result"]["package"]["items"].size(), 2u);
    bool coin70 = false;
    // updated_wallet holds new totals, not the amounts granted: 20 coins before and 50 from the
    // package make 70.
    for (const auto& e : claimed["updated_wallet"]) coin70 = coin70 || (e["currency"]["name"] == "coin" && e["amount"] == 70);
    EXPECT_TRUE(coin70) << claimed;
    // The package's second item: 2 coupons before, 4 after.
    EXPECT_EQ(api->Balance("Bomb_Coupon"), 4);
    auto packages = api->Send("GET", "/api/player/reward/package/").body;
    ASSERT_EQ(packages.size(), 2u);
    // The rewards are listed in the order they were given, so the claimed one comes first.
    EXPECT_EQ(packages[0]["is_claimed"], true);
    EXPECT_EQ(packages[1]["package"]["is_claimable"], false);
    EXPECT_EQ(packages[0]["package"]["items"][0]["currency"]["name"], "coin");

    // Links: the claimed one is listed as claimed.
    EXPECT_EQ(api->Send("GET", "/api/media_link/1/reward").status, 200);
    auto links = api->Send("GET", "/api/media_link/").body;
    ASSERT_EQ(links["links"].size(), 2u);
    EXPECT_EQ(links["links"][0]["url"], "tg://resolve?domain=pardavel");
    EXPECT_EQ(links["already_media_link_claimed"], json::array({1}));
    EXPECT_EQ(api->Send("GET", "/api/media_link/9/reward").status, 404);
}

// ---- crashes around the commit, against the pardavel-mainserver program ----

int FreePort() {
    int s = socket(AF_INET, SOCK_STREAM, 0);
    sockaddr_in a{};
    a.sin_family = AF_INET;
    a.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    bind(s, reinterpret_cast<sockaddr*>(&a), sizeof a);
    socklen_t len = sizeof a;
    getsockname(s, reinterpret_cast<sockaddr*>(&a), &len);
    const int port = ntohs(a.sin_port);
    close(s);
    return port;
}

// Owns one run of the server program. Several runs can follow each other on one database file, and
// that is how a test restarts the server.
class ServerProcess {
public:
    ServerProcess(const fs::path& db, int port, const fs::path& log) {
        const std::string bin = (fs::path(PARDAVEL_BINARY_DIR) / "pardavel-mainserver").string();
        pid_ = fork();
        if (pid_ == 0) {
            // Opened for appending, so a restarted server adds to the log of the run before it.
            int fd = open(log.c_str(), O_WRONLY | O_CREAT | O_APPEND, 0644);
            dup2(fd, STDOUT_FILENO);
            dup2(fd, STDERR_FILENO);
            close(fd);
            const std::string p = std::to_string(port);
            // execl takes a variable argument list, so the end marker must be a real null pointer;
            // hence the cast.
            execl(bin.c_str(), bin.c_str(), "--port", p.c_str(), "--db", db.c_str(), "--test-controls", (char*)nullptr);
            // Reached only if execl failed. _exit skips the exit handlers and stdio buffers that
            // the child copied from the test process.
            _exit(127);
        }
    }
    ~ServerProcess() {
        // The wait after the signal reaps the child, so no zombie is left and the port is free
        // again on return.
        if (Running()) kill(pid_, SIGTERM), waitpid(pid_, nullptr, 0);
    }
    // Also reaps: once waitpid reports the exit, the pid is forgotten, so later calls can't signal
    // or wait for a reused one.
    bool Running() {
        if (pid_ <= 0) return false;
        if (waitpid(pid_, &status_, WNOHANG) == pid_) pid_ = -1;
        return pid_ > 0;
    }
    // Waits for its exit (bounded against a hang); its exit code.
    int Wait() {
        if (pid_ > 0) {
            waitpid(pid_, &status_, 0);
            pid_ = -1;
        }
        // A child already reaped by Running still has its status here. Death by a signal gives -1,
        // which no exit code equals.
        return WIFEXITED(status_) ? WEXITSTATUS(status_) : -1;
    }

private:
    pid_t pid_ = -1;
    int status_ = 0;
};

// Any HTTP reply counts, whatever its status. Refused connections are tried again up to 2000
// times, 10 ms apart, so a slow start gets at least 20 seconds.
bool Ready(int port) {
    for (int i = 0; i < 2000; ++i) {
        httplib::Client c("127.0.0.1", port);
        c.set_connection_timeout(1, 0);
        if (auto r = c.Get("/api/echo/")) return true;
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
    }
    return false;
}

// Both modes run on one database and port. The second mode therefore starts with the first one's
// data, but with a new player of its own.
TEST(EconomyLedgerCrash, AGrantSurvivesAnExitAroundItsCommitOnce) {
    const fs::path bin = fs::path(PARDAVEL_BINARY_DIR) / "pardavel-mainserver";
    if (!fs::exists(bin)) GTEST_SKIP() << bin << " is not built";
    const fs::path dir = fs::temp_directory_path() / ("pv-econ-" + std::to_string(getpid()));
    // The process id keeps test runs at the same time apart, and clearing first removes what an
    // earlier run with that id left.
    fs::remove_all(dir);
    fs::create_directories(dir);
    const fs::path db = dir / "main.db";
    const int port = FreePort();
    for (const std::string mode : {"exit_after_commit", "exit_before_commit"}) {
        SCOPED_TRACE(mode);
        auto child = std::make_unique<ServerProcess>(db, port, dir / "log.txt");
        ASSERT_TRUE(Ready(port));
        Api api(port);
        api.NewPlayer();
        api.SetBalances({{"coin", 0}});
        const int64_t reward = api.Reward(1);
        // The fault is set for the claim path only, so the requests that prepare the player pass
        // normally.
        ASSERT_EQ(api.Send("POST", ControlPath("fault"), {{"path", "/api/player/claim/reward/"}, {"mode", mode}}).status, 200);
        auto lost = api.Send("POST", "/api/player/claim/reward/", {{"player_reward_id", reward}}, "claim-1");
        EXPECT_EQ(lost.status, 0);  // no reply: the process ended
        // Tells the planned exit from a failed start (127) and from death by a signal (-1).
        EXPECT_EQ(child->Wait(), 75);
        // The old object is destroyed only after the new child has started. That is harmless
        // because Wait has already cleared its pid, so it has nothing to stop.
        child = std::make_unique<ServerProcess>(db, port, dir / "log.txt");
        ASSERT_TRUE(Ready(port));
        // Same token, same key, new process. After exit_after_commit the grant is already in the
        // database; after exit_before_commit this retry writes it. The caller must see 200 either
        // way.
        auto retried = api.Send("POST", "/api/player/claim/reward/", {{"player_reward_id", reward}}, "claim-1");
        EXPECT_EQ(retried.status, 200) << retried.body;
        EXPECT_TRUE(retried.body.contains("updated_wallet"));
        auto again = api.Send("POST", "/api/player/claim/reward/", {{"player_reward_id", reward}}, "claim-1");
        EXPECT_EQ(again.body, retried.body);
        // Three sends of one claim add up to 100, not 200 or 300.
        EXPECT_EQ(api.Balance("coin"), 100);
        EXPECT_EQ(api.Audit()["clean"], true);
    }
    fs::remove_all(dir);
}

}  // namespace
