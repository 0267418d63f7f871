// The local main server as seen over HTTP: the control interface, the account endpoints, what
// survives a restart, bad starts, and idle or hostile callers. The request layer's own tests use
// it through the C++ calls.
#include <gtest/gtest.h>

#include <httplib.h>
#ifdef DELETE
#undef DELETE
#endif
#include <arpa/inet.h>
#include <ifaddrs.h>
#include <netinet/in.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

#include <nlohmann/json.hpp>

#include <chrono>
#include <filesystem>
#include <fstream>
#include <regex>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

#include <sqlite3.h>

#include "servers/SqliteStatement.h"
#include "servers/mainserver/MainServer.h"
#include "servers/mainserver/MainServerDatabase.h"
#include "ui/InputFieldChecker.h"

using Servers::MainServer::ControlPath;
using Servers::MainServer::MainServer;
using Servers::MainServer::MainServerOptions;
using nlohmann::json;
namespace fs = std::filesystem;

namespace {

// One reply as the tests read it. A status of 0 means that no HTTP reply arrived at all, as after
// a time-out or a refused connection, so a comparison with a real status fails plainly.
struct Answer {
    int status = 0;
    // Holds nlohmann's discarded value when the reply is not JSON. Indexing that value throws, so
    // a test that reads a member also relies on the server answering in JSON.
    json body;
};

// A small JSON client for the loopback address, used for control routes and public routes alike.
// Post and Get both end in Send, so a missing reply and a non-JSON one are treated the same way
// everywhere.
class Http {
public:
    // A reply may take up to 20 s before the client gives up. Tests with slow or stuck servers
    // depend on this bound to fail instead of hanging.
    explicit Http(int port) : client_("127.0.0.1", port) { client_.set_read_timeout(20, 0); }
    Answer Send(const std::string& method, const std::string& path, const std::string& body,
                const httplib::Headers& headers = {}) {
        // The body is sent as it stands, which lets tests pass broken JSON that Post could never
        // produce. A method other than "GET" goes out as a POST.
        httplib::Result res = method == "GET" ? client_.Get(path, headers)
                                              : client_.Post(path, headers, body, "application/json");
        if (!res) return {};
        // The last argument turns parse exceptions off, so a bad body reaches the caller as a
        // discarded value with its status still readable.
        return {res->status, json::parse(res->body, nullptr, false)};
    }
    Answer Post(const std::string& path, const json& body, const httplib::Headers& headers = {}) {
        return Send("POST", path, body.dump(), headers);
    }
    Answer Get(const std::string& path, const httplib::Headers& headers = {}) { return Send("GET", path, "", headers); }

private:
    httplib::Client client_;
};

httplib::Headers Bearer(const std::string& access) { return {{"Authorization", "Bearer " + access}}; }

// Makes an empty folder under the system's temporary directory. The steady clock's tick count in
// the name keeps runs apart; the caller removes the folder.
fs::path FreshFolder(const std::string& name) {
    auto dir = fs::temp_directory_path() /
               ("pv-main-" + name + "-" + std::to_string(std::chrono::steady_clock::now().time_since_epoch().count()));
    fs::create_directories(dir);
    return dir;
}

// Default options with the control interface switched on. Without that flag the control paths
// answer 404, as ControlAndInternalRoutesAreClosedUnlessAskedFor checks.
MainServerOptions Controlled() {
    MainServerOptions o;
    o.testControls = true;
    return o;
}

// googletest builds a new fixture object for each TEST_F, so each test has its own server,
// accounts, counters and clock offset, and no test depends on another having run.
class MainServerHttp : public ::testing::Test {
protected:
    void SetUp() override {
        // The port is known only after Start, so the client is made second. A failed ASSERT here
        // also keeps the test body from running with a null http.
        ASSERT_TRUE(server.Start()) << server.Error();
        http = std::make_unique<Http>(server.Port());
    }
    // Moves the server's clock on (the test's own offset, from the start).
    void Advance(int64_t seconds) {
        // The control route takes the total offset, not a step, so the steps are summed here: two
        // calls with 121 send 121 and then 242.
        clock_ += seconds;
        ASSERT_EQ(http->Post(ControlPath("clock"), {{"offset_seconds", clock_}}).status, 200);
    }
    // Reads the last code sent to a number from the control interface. It returns a value, so it
    // can only use EXPECT: googletest's ASSERT macros need a void function.
    std::string Code(const std::string& mobile) {
        auto sms = http->Get(ControlPath("sms?mobile=") + mobile);
        EXPECT_EQ(sms.status, 200) << sms.body;
        return sms.body.value("code", "");
    }
    // A new account through the code route; the full-profile reply.
    json SignUp(const std::string& mobile, const std::string& device) {
        EXPECT_EQ(http->Post("/api/player/signup/mobile/", {{"mobile_number", mobile}, {"device_id", device}}).status, 200);
        auto verified = http->Post("/api/player/signup/mobile/verify/", {{"mobile_number", mobile}, {"otp", Code(mobile)}});
        EXPECT_EQ(verified.status, 200) << verified.body;
        return verified.body;
    }
    // Declared before http, so it is destroyed after it: the client goes away while the server
    // still exists.
    MainServer server{Controlled()};
    std::unique_ptr<Http> http;
    int64_t clock_ = 0;
};

}  // namespace

TEST_F(MainServerHttp, BindsALoopbackPortOfItsOwn) {
    EXPECT_GT(server.Port(), 0);
    EXPECT_EQ(server.BaseUrl(), "http://127.0.0.1:" + std::to_string(server.Port()));
    // Default options name no port, and two such servers must be able to run side by side.
    MainServer second;
    ASSERT_TRUE(second.Start());
    EXPECT_NE(second.Port(), server.Port());
    // The fixture's server still listens on this port, so Start must return false and leave the
    // reason in Error().
    MainServerOptions taken;
    taken.port = server.Port();
    MainServer clash(taken);
    EXPECT_FALSE(clash.Start());
    EXPECT_NE(clash.Error().find("cannot bind"), std::string::npos);
}

TEST_F(MainServerHttp, TokensProtectRoutesAndExpireOnRequest) {
    // The control route hands out a working pair without any sign-up, which keeps this test about
    // tokens alone.
    auto pair = http->Post(ControlPath("tokens"), json::object()).body;
    std::string access = pair.value("access", "");
    std::string refresh = pair.value("refresh", "");
    ASSERT_FALSE(access.empty());
    ASSERT_NE(access, refresh);

    // A missing header and an unknown token both give 401 but with different codes, so a client
    // can tell "sign in" from "renew the token".
    auto anonymous = http->Get("/api/protected/echo/");
    EXPECT_EQ(anonymous.status, 401);
    EXPECT_EQ(anonymous.body["code"], "not_authenticated");
    auto forged = http->Get("/api/protected/echo/", Bearer("made-up"));
    EXPECT_EQ(forged.status, 401);
    EXPECT_EQ(forged.body["code"], "token_not_valid");
    EXPECT_EQ(forged.body["messages"][0]["token_type"], "access");
    EXPECT_EQ(http->Get("/api/protected/echo/", Bearer(access)).status, 200);

    // Only access tokens are ended by this: the same access token now gets 401, while the refresh
    // token from the same pair still works below.
    EXPECT_EQ(http->Post(ControlPath("expire-tokens"), json::object()).status, 200);
    EXPECT_EQ(http->Get("/api/protected/echo/", Bearer(access)).status, 401);

    // The refresh token still renews; a made-up one gets the refusal that signs in again.
    std::string fresh = http->Post("/api/player/token/refresh/", {{"refresh", refresh}}).body.value("access", "");
    ASSERT_FALSE(fresh.empty());
    EXPECT_EQ(http->Get("/api/protected/echo/", Bearer(fresh)).status, 200);
    auto bad = http->Post("/api/player/token/refresh/", {{"refresh", "r-made-up"}});
    EXPECT_EQ(bad.status, 401);
    // The whole body is compared, so an extra or renamed member fails the test too.
    EXPECT_EQ(bad.body, json::parse(R"({"code":"token_not_valid","detail":"Token is invalid or expired"})"));

    // This refresh token was accepted a moment ago, so the 401 that follows can only come from the
    // switch set here.
    http->Post(ControlPath("refresh-behaviour"), {{"fail", true}, {"delayMs", 0}});
    EXPECT_EQ(http->Post("/api/player/token/refresh/", {{"refresh", refresh}}).status, 401);
    // Refused calls count as well: one renewal, one made-up token and one forced failure make 3.
    EXPECT_EQ(http->Get(ControlPath("stats")).body["refreshCount"], 3);
}

TEST_F(MainServerHttp, ScriptedRepliesServeTheirTimesThenTheRouteAgain) {
    // The scripted body is a string that holds JSON, not a nested object. With "times" at 2 the
    // first two calls get the script and the third reaches the real route.
    http->Post(ControlPath("reply"),
               {{"path", "/api/echo/"}, {"status", 503}, {"body", R"({"code":"busy","detail":"later"})"}, {"times", 2}});
    for (int i = 0; i < 2; ++i) {
        auto res = http->Get("/api/echo/");
        EXPECT_EQ(res.status, 503);
        EXPECT_EQ(res.body["code"], "busy");
    }
    auto route = http->Get("/api/echo/");
    EXPECT_EQ(route.status, 200);
    EXPECT_EQ(route.body["method"], "GET");

    // A delayed reply makes a client with a short time-out give up.
    http->Post(ControlPath("reply"), {{"path", "/api/slow/"}, {"status", 200}, {"body", "{}"}, {"delayMs", 600}, {"times", 1}});
    // A separate client is needed because Http waits 20 s. The second argument is in microseconds,
    // so this one gives up after 200 ms, well before the 600 ms delay ends.
    httplib::Client impatient("127.0.0.1", server.Port());
    impatient.set_read_timeout(0, 200 * 1000);
    EXPECT_FALSE(impatient.Get("/api/slow/"));

    // The control routes cannot be scripted away; reset forgets scripts and counters.
    EXPECT_EQ(http->Post(ControlPath("reply"), {{"path", ControlPath("stats")}, {"status", 500}}).status, 400);
    // This script is still waiting when the reset comes, so the 200 below shows that the reset
    // dropped it.
    http->Post(ControlPath("reply"), {{"path", "/api/echo/"}, {"status", 500}});
    http->Post(ControlPath("reset"), json::object());
    EXPECT_EQ(http->Get("/api/echo/").status, 200);
    // Three calls to this path were made before the reset. A count of 1 means that only the call
    // just above is remembered.
    EXPECT_EQ(server.RequestCount("/api/echo/"), 1);
}

TEST_F(MainServerHttp, CacheAndPushTokenRoutesNeedATokenAndCheckTheirBodies) {
    // The body is valid, so the 401 is about the missing token alone, and the empty cache state
    // shows that the refused call stored nothing.
    EXPECT_EQ(http->Post("/api/cache/", {{"values", {{"k", "v"}}}}).status, 401);
    EXPECT_TRUE(server.CacheState().empty());
    auto bearer = Bearer(http->Post(ControlPath("tokens"), json::object()).body.value("access", ""));
    auto stored = http->Post("/api/cache/", {{"received", true}, {"values", {{"k", "v"}}}}, bearer);
    EXPECT_EQ(stored.body["values"]["k"], "v");
    // Read through the C++ call instead of HTTP, so it checks the server's own state and not just
    // an echoed body.
    EXPECT_EQ(server.CacheState()["received"], true);
    // Two kinds of bad body are kept apart: JSON of the wrong shape is "invalid", text that is not
    // JSON is "parse_error". The second has to go through Send, since Post always writes
    // well-formed JSON.
    EXPECT_EQ(http->Post("/api/cache/", {{"values", "not an object"}}, bearer).body["code"], "invalid");
    EXPECT_EQ(http->Send("POST", "/api/cache/", "{broken", bearer).body["code"], "parse_error");

    EXPECT_EQ(http->Post("/api/fcm/", {{"registration_id", "t"}, {"device_id", "d"}}, bearer).status, 201);
    EXPECT_EQ(http->Post("/api/fcm/", {{"device_id", "d"}}, bearer).status, 400);
}

// One walk over the account endpoints: each main path and each refusal, in the order a
// player meets them.
TEST_F(MainServerHttp, AccountEndpoints) {
    // One account is carried through the whole test. Clock, wallet, name and tokens build up from
    // step to step, so moving or removing a step can change what later ones should see.
    const std::string mobile = "09123456789";
    // One refused or accepted request and what it should give. An empty code stands for a reply
    // without a "code" member, because the checks read it with "" as the default.
    struct Case {
        const char* what;
        json body;
        int status;
        const char* code;
    };
    // The client checks numbers too; the server checks them again.
    for (const Case& c : std::vector<Case>{
             {"ten digits starting with 8", {{"mobile_number", "8123456789"}, {"device_id", "A"}}, 400, "invalid_mobile"},
             {"no device", {{"mobile_number", mobile}}, 400, "invalid"},
             {"a number as a number", {{"mobile_number", 9123456789}, {"device_id", "A"}}, 400, "invalid"},
         }) {
        // A refused request must not start the resend period: the second case uses the same number
        // as the accepted request right after this loop, which still expects 200.
        auto a = http->Post("/api/player/signup/mobile/", c.body);
        EXPECT_EQ(a.status, c.status) << c.what;
        EXPECT_EQ(a.body.value("code", ""), c.code) << c.what;
    }
    // "+98", spaces and Persian digits are one account with "09...".
    const std::string typed = "+98 912 345 \u06F6\u06F7\u06F8\u06F9";
    ASSERT_EQ(http->Post("/api/player/signup/mobile/", {{"mobile_number", typed}, {"device_id", "A"}}).status, 200);
    // The code is looked up under the "09..." form although it was asked for with the typed form,
    // which shows that the number is normalised before it is stored.
    const std::string first = Code(mobile);
    // The first digit is never 0, so codes run from 10000 to 99999 and keep all five digits when
    // sent as a JSON number further down.
    ASSERT_TRUE(std::regex_match(first, std::regex("[1-9][0-9]{4}"))) << first;
    EXPECT_EQ(server.LastCode(mobile), first);

    auto again = http->Post("/api/player/signup/mobile/", {{"mobile_number", mobile}, {"device_id", "A"}});
    EXPECT_EQ(again.status, 429);
    EXPECT_EQ(again.body["code"], "throttled");
    // The pattern takes 1 to 129 seconds. A wait of 0 does not match, since a client told to wait
    // 0 seconds would call again at once.
    EXPECT_TRUE(std::regex_match(again.body.value("detail", ""),
                                 std::regex(R"(Request was throttled\. Expected available in (1[0-2][0-9]|[1-9][0-9]?) seconds\.)")))
        << again.body;

    // Five wrong codes burn it: the right one is then expired.
    const std::string wrong = first == "12345" ? "54321" : "12345";
    // All five tries must say "otp_invalid", the fifth included. Only the try after them is told
    // that the code has expired, even though it carries the right one.
    for (int i = 0; i < 5; ++i) {
        auto a = http->Post("/api/player/signup/mobile/verify/", {{"mobile_number", mobile}, {"otp", wrong}});
        EXPECT_EQ(a.body.value("code", ""), "otp_invalid") << i;
    }
    EXPECT_EQ(http->Post("/api/player/signup/mobile/verify/", {{"mobile_number", mobile}, {"otp", first}}).body["code"],
              "otp_expired");

    // A code 121 s old has expired.
    Advance(121);
    // The step of 121 s also ends the resend period, so a new code is granted. This walk asks for
    // three codes in all, below the five an hour that CodeAndExistenceGates checks.
    ASSERT_EQ(http->Post("/api/player/signup/mobile/", {{"mobile_number", mobile}, {"device_id", "A"}}).status, 200);
    const std::string late = Code(mobile);
    Advance(121);
    EXPECT_EQ(http->Post("/api/player/signup/mobile/verify/", {{"mobile_number", mobile}, {"otp", late}}).body["code"],
              "otp_expired");

    // The first verified code makes the account; the code may come as a number.
    ASSERT_EQ(http->Post("/api/player/signup/mobile/", {{"mobile_number", mobile}, {"device_id", "A"}}).status, 200);
    // std::stoi makes the code a JSON number here, where the earlier tries sent it as a string.
    auto made = http->Post("/api/player/signup/mobile/verify/", {{"mobile_number", mobile}, {"otp", std::stoi(Code(mobile))}});
    ASSERT_EQ(made.status, 200) << made.body;
    json profile = made.body;
    // Only presence is checked, and a member that is null counts as present. That matters for
    // profile_name, which is null until the player picks one.
    for (const char* key : {"uuid", "id", "mobile_number", "credentials", "tarvesk_id", "cohort", "session_number", "cup",
                            "fascism_wins", "liberal_wins", "liberal_loses", "fascism_loses", "is_searchable", "avatar",
                            "frame", "nameplate", "profile_name", "created_time", "mode", "age_range", "live_logging",
                            "ads_count", "date_joined", "wallet", "asset"})
        EXPECT_TRUE(profile.contains(key)) << key;
    // The shape of a random (version 4) UUID: the third group starts with 4 and the fourth with 8,
    // 9, a or b, in lower case.
    EXPECT_TRUE(std::regex_match(profile.value("uuid", ""),
                                 std::regex("[0-9a-f]{8}-[0-9a-f]{4}-4[0-9a-f]{3}-[89ab][0-9a-f]{3}-[0-9a-f]{12}")));
    // The client's own checker is used, so an id made by the server is one that the client
    // accepts.
    EXPECT_TRUE(InputFieldChecker::IsTarveskIdValid(profile.value("tarvesk_id", "")));
    EXPECT_EQ(profile["mobile_number"], mobile);
    EXPECT_TRUE(profile["profile_name"].is_null());
    EXPECT_EQ(profile["age_range"], 0);
    // The time must carry a numeric offset with a colon, such as +03:30; a trailing Z or fractions
    // of a second do not match.
    EXPECT_TRUE(std::regex_match(profile.value("date_joined", ""), std::regex(R"(\d{4}-\d\d-\d\dT\d\d:\d\d:\d\d[+-]\d\d:\d\d)")));
    EXPECT_EQ(profile["wallet"][0]["currency"]["name"], "coin");
    // The starting 1000 coins are exactly the price of one name change, which the wallet checks
    // further down build on.
    EXPECT_EQ(profile["wallet"][0]["amount"], 1000);
    EXPECT_EQ(profile["wallet"][1]["amount"], 0);
    const json creds = profile["credentials"];
    for (const char* key : {"access", "refresh", "jwt", "token"}) EXPECT_FALSE(creds.value(key, "").empty()) << key;
    const int64_t id = profile["id"];
    // The sign-up access token is used to the end of the test, so neither the refresh nor the new
    // sign-in below may end it.
    const auto me = Bearer(creds["access"]);

    // Existence, and the resend route for a number nobody has.
    EXPECT_EQ(http->Get("/api/player/exists/mobile/?mobile_number=%2B989123456789").body["detail"], true);
    EXPECT_EQ(http->Get("/api/player/exists/mobile/?mobile_number=09120000000").body["detail"], false);
    EXPECT_EQ(http->Post("/api/player/resend/mobile/", {{"mobile_number", "09120000000"}, {"device_id", "A"}}).body["code"],
              "account_not_found");

    // The refresh token is bound to its device; the password token too.
    auto otherDevice = http->Post("/api/player/token/refresh/", {{"refresh", creds["refresh"]}, {"device_id", "B"}});
    EXPECT_EQ(otherDevice.status, 401);
    EXPECT_EQ(otherDevice.body["detail"], "Token is invalid or expired");
    // The refusal for device B must not use up the token: the same one still renews for device A.
    EXPECT_EQ(http->Post("/api/player/token/refresh/", {{"refresh", creds["refresh"]}, {"device_id", "A"}}).status, 200);
    auto badPassword = http->Post("/api/player/signin/mobile/",
                                  {{"mobile_number", mobile}, {"password", "nope"}, {"device_id", "A"}, {"bundle_id", 1}});
    EXPECT_EQ(badPassword.status, 401);
    EXPECT_EQ(badPassword.body["code"], "authentication_failed");
    // The right password from the wrong device gets the same code as a wrong password, so the
    // reply does not tell which of the two was at fault.
    EXPECT_EQ(http->Post("/api/player/signin/mobile/",
                         {{"mobile_number", mobile}, {"password", creds["token"]}, {"device_id", "B"}, {"bundle_id", 1}})
                  .body["code"],
              "authentication_failed");
    auto signedIn = http->Post("/api/player/signin/mobile/",
                               {{"mobile_number", mobile}, {"password", creds["token"]}, {"device_id", "A"}, {"bundle_id", 1}},
                               {{"version", "1.2.3"}, {"zone", "Asia/Tehran"}});
    ASSERT_EQ(signedIn.status, 200);
    // Exactly one more than at sign-up: the token refresh and the two failed sign-ins above must
    // not count as sessions.
    EXPECT_EQ(signedIn.body["session_number"], profile["session_number"].get<int>() + 1);
    EXPECT_TRUE(signedIn.body["credentials"].contains("refresh"));

    // A profile fetch has fresh access and jwt only.
    auto own = http->Get("/api/player/" + std::to_string(id) + "/", me);
    ASSERT_EQ(own.status, 200);
    // The long-lived credentials are handed out at sign-up and sign-in only, so fetching a profile
    // cannot be used to collect them.
    EXPECT_FALSE(own.body["credentials"].contains("refresh"));
    EXPECT_FALSE(own.body["credentials"].contains("token"));
    EXPECT_NE(own.body["credentials"].value("access", ""), creds["access"]);

    // Another player: only the public keys; and no writes to him.
    auto other = http->Post(ControlPath("player"), {{"mobile_number", "09350000000"}}).body;
    // The second account is made through the control route and needs no code. Its id is read as
    // int64 so that a large one is not cut.
    const std::string otherPath = "/api/player/" + std::to_string(other["id"].get<int64_t>()) + "/";
    auto seen = http->Get(otherPath, me);
    ASSERT_EQ(seen.status, 200);
    // These members belong to the owner alone. A key that is present but null would fail too,
    // since contains() looks only at the name.
    for (const char* key : {"credentials", "mobile_number", "wallet", "asset", "uuid", "session_number"})
        EXPECT_FALSE(seen.body.contains(key)) << key;
    EXPECT_TRUE(InputFieldChecker::IsTarveskIdValid(seen.body.value("tarvesk_id", "")));
    auto update = http->Post(otherPath + "update/", {{"age_range", 1}}, me);
    EXPECT_EQ(update.status, 403);
    EXPECT_EQ(update.body["code"], "permission_denied");

    // Own updates: each member is checked.
    const std::string mine = "/api/player/" + std::to_string(id) + "/";
    // The refused cases run first and the accepted one last, so the values read back below come
    // from that last body. Its name is sent with a space on each side and must be stored trimmed,
    // as "Ali_1".
    for (const Case& c : std::vector<Case>{
             {"age 3", {{"age_range", 3}}, 400, "invalid"},
             {"a frame not owned", {{"frame", "99"}}, 400, "invalid"},
             {"a one-letter name", {{"profile_name", "a"}}, 400, "invalid"},
             {"a zero-width non-joiner", {{"profile_name", "\u0645\u06CC\u200C\u0631\u0648\u0645"}}, 400, "invalid"},
             {"name, avatar and age", {{"profile_name", " Ali_1 "}, {"avatar", {{"current", "3"}}}, {"age_range", 2}}, 200, ""},
         }) {
        auto a = http->Post(mine + "update/", c.body, me);
        EXPECT_EQ(a.status, c.status) << c.what << " " << a.body;
        EXPECT_EQ(a.body.value("code", ""), c.code) << c.what;
    }
    auto named = http->Get(mine, me).body;
    EXPECT_EQ(named["profile_name"], "Ali_1");
    EXPECT_EQ(named["avatar"]["current"], "3");

    // The name change: its cost, one debit for one key, and a reused key with another body.
    EXPECT_EQ(http->Get(mine + "change/profile_name/", me).body, json::parse(R"({"amount":1000})"));
    // A copy, so that me stays without the key and can later send a change that is not taken for a
    // repeat.
    httplib::Headers keyed = me;
    keyed.emplace("Idempotency-Key", "k-1");
    auto changed = http->Post(mine + "change/profile_name/", {{"profile_name", "Reza"}}, keyed);
    ASSERT_EQ(changed.status, 200) << changed.body;
    auto replay = http->Post(mine + "change/profile_name/", {{"profile_name", "Reza"}}, keyed);
    EXPECT_EQ(replay.status, 200);
    EXPECT_EQ(replay.body["profile_name"], "Reza");
    // The repeat gives back the wallet of the first reply. A second debit would have to show here
    // or be refused, as only 1000 coins were there to begin with.
    EXPECT_EQ(replay.body["wallet"], changed.body["wallet"]);
    // 1000 at the start less one change at 1000 leaves 0. So setting the first name through the
    // update route was free, and the replay cost nothing.
    EXPECT_EQ(http->Get("/api/player/wallet/", me).body["wallet"][0]["amount"], 0);
    // The balance is already 0 here, yet the answer is about the key: a reused key is noticed
    // before the cost is looked at.
    auto reused = http->Post(mine + "change/profile_name/", {{"profile_name", "Sara"}}, keyed);
    EXPECT_EQ(reused.status, 422);
    EXPECT_EQ(reused.body["code"], "idempotency_key_reused");
    // Without a key this is a new purchase, and 0 coins do not cover 1000.
    auto poor = http->Post(mine + "change/profile_name/", {{"profile_name", "Sara"}}, me);
    EXPECT_EQ(poor.body["code"], "not_enough_credits");

    // Bad bodies write nothing.
    EXPECT_EQ(http->Send("POST", mine + "update/", R"({"age_range": 1,)", me).body["code"], "parse_error");
    // Well-formed, with an allowed age_range and 71,680 bytes of padding, so its size is the only
    // reason to refuse it.
    const std::string big = json{{"age_range", 1}, {"pad", std::string(70 * 1024, 'x')}}.dump();
    auto tooLarge = http->Send("POST", mine + "update/", big, me);
    EXPECT_EQ(tooLarge.status, 413);
    EXPECT_EQ(tooLarge.body["code"], "too_large");
    auto after = http->Get(mine, me).body;
    // Both bad bodies asked for age_range 1. The 2 set earlier shows that neither was applied, not
    // even in part.
    EXPECT_EQ(after["age_range"], 2);
    EXPECT_EQ(after["profile_name"], "Reza");

    // No header, and a deleted account.
    EXPECT_EQ(http->Get(mine).body["code"], "not_authenticated");
    ASSERT_EQ(http->Post(ControlPath("player/" + std::to_string(id)), {{"deleted", true}}).status, 200);
    // The access token has not expired. The refusal comes from the account's deleted state and so
    // has its own code.
    EXPECT_EQ(http->Get(mine, me).body["code"], "user_not_found");
}

TEST_F(MainServerHttp, CodeAndExistenceGates) {
    const std::string mobile = "09121111111";
    auto send = [&] { return http->Post("/api/player/signup/mobile/", {{"mobile_number", mobile}, {"device_id", "A"}}); };
    // One code a resend period, five an hour.
    for (int i = 0; i < 5; ++i) {
        // Each round asks twice: the first gets a code, the second falls into the resend period,
        // and the step of 121 s ends that period for the next round.
        EXPECT_EQ(send().status, 200) << i;
        EXPECT_EQ(send().status, 429) << i;
        Advance(121);
    }
    // At 605 s the resend period is over, so this refusal comes from the hourly limit: five codes
    // have gone out since 0 s.
    auto sixth = send();
    EXPECT_EQ(sixth.status, 429);
    EXPECT_EQ(sixth.body["code"], "throttled");
    // The clock is now at 4205 s and the last code was sent at 484 s, 3721 s ago, so none of the
    // five lies within the past hour.
    Advance(3600);
    EXPECT_EQ(send().status, 200);

    for (int i = 0; i < 20; ++i)
        EXPECT_EQ(http->Get("/api/player/exists/mobile/?mobile_number=0912222222" + std::to_string(i % 10)).status, 200) << i;
    // The loop used the twenty lookups allowed, over ten numbers asked twice; the next one is
    // refused.
    EXPECT_EQ(http->Get("/api/player/exists/mobile/?mobile_number=09122222220").status, 429);
    // A malformed number is still told so while lookups are being refused, so its form is checked
    // before the limit.
    EXPECT_EQ(http->Get("/api/player/exists/mobile/?mobile_number=0812").body["code"], "invalid_mobile");
}

TEST(MainServerStore, ARestartLosesNothingAndTheFileHoldsNoSecret) {
    const fs::path dir = FreshFolder("restart");
    MainServerOptions options = Controlled();
    // Both servers and the direct look into the database below use this one file.
    options.db = (dir / "main.db").string();
    std::vector<std::string> secrets;
    // These live outside the first block because the second server is tested with what the first
    // one gave out.
    json creds;
    int64_t id = 0;
    {
        // The braces end this server's life, so its file is closed before the next server opens
        // it.
        MainServer server(options);
        ASSERT_TRUE(server.Start()) << server.Error();
        Http http(server.Port());
        ASSERT_EQ(http.Post("/api/player/signup/mobile/", {{"mobile_number", "09124444444"}, {"device_id", "D"}}).status, 200);
        const std::string code = server.LastCode("09124444444");
        auto made = http.Post("/api/player/signup/mobile/verify/", {{"mobile_number", "09124444444"}, {"otp", code}});
        ASSERT_EQ(made.status, 200);
        creds = made.body["credentials"];
        id = made.body["id"];
        // An account made through the control route is included, so its credentials are searched
        // for as well as those of the code route.
        auto testPlayer = http.Post(ControlPath("player"), json::object()).body;
        for (const auto& [k, v] : testPlayer["credentials"].items()) secrets.push_back(v);
        for (const auto& [k, v] : creds.items()) secrets.push_back(v);
        secrets.push_back(code);
    }
    {
        MainServer server(options);
        ASSERT_TRUE(server.Start()) << server.Error();
        Http http(server.Port());
        // The refresh token comes from the first server, so accepting it means that both the token
        // and its tie to device "D" were read back from the file.
        auto renewed = http.Post("/api/player/token/refresh/", {{"refresh", creds["refresh"]}, {"device_id", "D"}});
        ASSERT_EQ(renewed.status, 200);
        auto profile = http.Get("/api/player/" + std::to_string(id) + "/", Bearer(renewed.body["access"]));
        ASSERT_EQ(profile.status, 200);
        EXPECT_EQ(profile.body["wallet"][0]["amount"], 1000);
        // The password token must survive as well, since a player may have nothing else left to
        // sign in with.
        EXPECT_EQ(http.Post("/api/player/signin/mobile/",
                            {{"mobile_number", "09124444444"}, {"password", creds["token"]}, {"device_id", "D"}})
                      .status,
                  200);
    }
    // Tokens and codes are kept as hashes only: no stored value is one, and no file of the
    // database holds one.
    {
        Servers::MainServer::MainServerDatabase db(options.db);
        ASSERT_TRUE(db.IsOpen()) << db.Error();
        std::vector<std::string> tables;
        for (Servers::Statement t(db.Handle(), "SELECT name FROM sqlite_master WHERE type = 'table';"); t.Step();)
            tables.push_back(t.Text(0));
        // Guards against an empty check: with no tables listed, the loops below would pass without
        // having compared anything.
        EXPECT_GE(tables.size(), 5u);
        size_t values = 0;
        for (const auto& table : tables) {
            // The names come from the file's own schema, not from outside.
            Servers::Statement rows(db.Handle(), ("SELECT * FROM \"" + table + "\";").c_str());
            while (rows.Step()) {
                // Each column of each row is compared as text, so a secret is found whatever its
                // column is called, and new tables are covered without a change here.
                for (int c = 0; c < sqlite3_column_count(rows.Handle()); ++c) {
                    const std::string value = rows.Text(c);
                    ++values;
                    for (const auto& secret : secrets) EXPECT_NE(value, secret) << table << " holds a secret";
                }
            }
        }
        EXPECT_GT(values, 0u);
    }
    // The raw bytes of each file in the folder are searched too. This reaches what a SELECT does
    // not show, such as deleted rows left in free pages or a journal beside the database.
    for (const auto& entry : fs::directory_iterator(dir)) {
        std::ifstream in(entry.path(), std::ios::binary);
        std::stringstream bytes;
        bytes << in.rdbuf();
        for (const auto& secret : secrets) {
            // A five-digit code turns up by chance inside hex hashes; only texts long enough
            // to be unmistakable are looked for byte by byte.
            if (secret.size() < 16) continue;
            // The message gives the file and the secret's length but not the secret, so a failure
            // does not print it in the test log.
            EXPECT_EQ(bytes.str().find(secret), std::string::npos) << entry.path() << " holds " << secret.size() << " bytes of a secret";
        }
    }
    fs::remove_all(dir);
}

// Runs the real program, since exit codes and messages on the command line cannot be seen through
// the C++ class.
TEST(MainServerStart, BadStartsExitTwoNamingWhatIsWrong) {
    const fs::path dir = FreshFolder("start");
    const fs::path bin = fs::path(PARDAVEL_BINARY_DIR) / "pardavel-mainserver";
    ASSERT_TRUE(fs::exists(bin));
    // Runs the program once with the extra arguments, puts everything it printed into output and
    // returns its exit code.
    auto run = [&](const std::string& args, std::string& output) {
        const fs::path out = dir / "out.txt";
        // args comes last on the command line, so a flag given without a value really has nothing
        // after it. Both output streams go to one file, which each run overwrites.
        const std::string command = bin.string() + " --port 0 --db " + (dir / "m.db").string() + " " + args + " >" +
                                    out.string() + " 2>&1";
        const int status = std::system(command.c_str());
        std::ifstream in(out);
        std::stringstream text;
        text << in.rdbuf();
        output = text.str();
        // std::system gives a wait status, not an exit code. A run that did not exit normally
        // becomes -1 and so cannot pass for the expected 2.
        return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    };
    // Starts from a copy of the shipped accounts.json and adds the given files, so the added file
    // is the only thing that can be wrong with the folder.
    auto seedFolder = [&](const std::string& name, const std::vector<std::pair<std::string, std::string>>& files) {
        const fs::path folder = dir / name;
        fs::create_directories(folder);
        std::ifstream shipped(fs::path(PARDAVEL_SOURCE_DIR) / "servers/mainserver/seed/accounts.json");
        std::stringstream accounts;
        accounts << shipped.rdbuf();
        std::ofstream(folder / "accounts.json") << accounts.str();
        // Each stream is a temporary that is closed at the end of its statement, so the files are
        // complete on disk before the program reads them.
        for (const auto& [file, text] : files) std::ofstream(folder / file) << text;
        return folder.string();
    };
    // A start that must fail, and the words that must all appear in what it prints.
    struct Case {
        const char* what;
        std::string args;
        std::vector<std::string> named;
    };
    // The shipped seed with one number turned into a string. The pattern must match the seed's
    // text exactly; if the cost or its spacing changes there, nothing is replaced and the last
    // check loses its bad value.
    std::string text = std::regex_replace(
        [&] {
            std::ifstream shipped(fs::path(PARDAVEL_SOURCE_DIR) / "servers/mainserver/seed/accounts.json");
            std::stringstream s;
            s << shipped.rdbuf();
            return s.str();
        }(),
        std::regex(R"("name_change_cost": 1000)"), R"("name_change_cost": "a lot")");
    // The seed folders are written while this list is built, before the first run. In the "repeat"
    // case accounts.json already has an "accounts" section, so zz.json brings a second one.
    const std::vector<Case> cases = {
        {"an unknown flag", "--no-test-control", {"--no-test-control", "usage"}},
        {"a missing value", "--access-ttl", {"--access-ttl"}},
        {"a bad ttl", "--access-ttl 0", {"--access-ttl"}},
        {"a repeated section", "--seed " + seedFolder("repeat", {{"zz.json", R"({"accounts": {}})"}}), {"zz.json", "accounts"}},
        {"malformed JSON", "--seed " + seedFolder("broken", {{"b.json", "{"}}), {"b.json", "malformed"}},
    };
    for (const auto& c : cases) {
        std::string output;
        EXPECT_EQ(run(c.args, output), 2) << c.what << ": " << output;
        for (const auto& n : c.named) EXPECT_NE(output.find(n), std::string::npos) << c.what << ": " << output;
    }
    fs::create_directories(dir / "wrongtype");
    std::ofstream(dir / "wrongtype" / "accounts.json") << text;
    std::string output;
    EXPECT_EQ(run("--seed " + (dir / "wrongtype").string(), output), 2);
    // The message must give the file and the dotted path of the member, so that whoever edits a
    // seed can find the wrong value.
    EXPECT_NE(output.find("accounts.json: accounts.name_change_cost"), std::string::npos) << output;
    fs::remove_all(dir);
}

namespace {

// A non-loopback address of this machine, or "".
std::string OwnOutsideAddress() {
    ifaddrs* list = nullptr;
    // On failure there is no list to free, and "" makes the caller skip its last part.
    if (getifaddrs(&list) != 0) return "";
    std::string found;
    for (auto* a = list; a && found.empty(); a = a->ifa_next) {
        // An interface can have no address, so the null check comes first. The family check must
        // come before the cast below, as only AF_INET entries are a sockaddr_in.
        if (!a->ifa_addr || a->ifa_addr->sa_family != AF_INET) continue;
        char buf[INET_ADDRSTRLEN];
        inet_ntop(AF_INET, &reinterpret_cast<sockaddr_in*>(a->ifa_addr)->sin_addr, buf, sizeof buf);
        // rfind from position 0 is a prefix test, so the whole 127.x.x.x range counts as loopback.
        // The first other address ends the loop.
        if (std::string(buf).rfind("127.", 0) != 0) found = buf;
    }
    freeifaddrs(list);
    return found;
}

}  // namespace

TEST(MainServerControl, ControlAndInternalRoutesAreClosedUnlessAskedFor) {
    // With default options both groups of routes answer 404, just like a path that does not exist,
    // while an ordinary route still works.
    MainServer plain;
    ASSERT_TRUE(plain.Start());
    Http http(plain.Port());
    EXPECT_EQ(http.Post(ControlPath("tokens"), json::object()).status, 404);
    EXPECT_EQ(http.Post("/internal/token/verify", {{"token", "x"}}).status, 404);
    EXPECT_EQ(http.Get("/api/echo/").status, 200);

    MainServerOptions keyed = Controlled();
    keyed.internalKey = "k-internal";
    MainServer server(keyed);
    ASSERT_TRUE(server.Start());
    Http controlled(server.Port());
    auto tokens = controlled.Post(ControlPath("tokens"), json::object()).body;
    EXPECT_EQ(controlled.Post("/internal/token/verify", {{"token", tokens["access"]}}).status, 403);
    // A wrong key gets the same 403 as no key. With the right key a bad token gives 401, so 403 is
    // about the caller and 401 about the token.
    EXPECT_EQ(controlled.Post("/internal/token/verify", {{"token", tokens["access"]}}, {{"X-Internal-Key", "k-wrong"}}).status,
              403);
    auto verified =
        controlled.Post("/internal/token/verify", {{"token", tokens["access"]}}, {{"X-Internal-Key", "k-internal"}});
    ASSERT_EQ(verified.status, 200);
    EXPECT_EQ(verified.body["uuid"], tokens["uuid"]);
    EXPECT_EQ(controlled.Post("/internal/token/verify", {{"token", "made-up"}}, {{"X-Internal-Key", "k-internal"}}).status,
              401);

    // A caller that is not on the loopback address never reaches the controls.
    const std::string outside = OwnOutsideAddress();
    // The checks above have already run by now; only the part that needs a second address is
    // skipped.
    if (outside.empty()) GTEST_SKIP() << "no address off the loopback";
    MainServerOptions open = Controlled();
    // Listens on all interfaces, so the same server can be called from the loopback address and
    // from the outside one.
    open.address = "0.0.0.0";
    MainServer wide(open);
    ASSERT_TRUE(wide.Start());
    // A connection to the machine's own outside address has that address as its source too, so the
    // server sees a caller that is not on the loopback although nothing leaves the machine.
    httplib::Client far(outside, wide.Port());
    far.set_read_timeout(20, 0);
    auto refused = far.Post(ControlPath("tokens"), "{}", "application/json");
    ASSERT_TRUE(refused);
    EXPECT_EQ(refused->status, 404);
    // The same server answers 200 to a loopback caller, which shows that the 404 depends on where
    // the call came from and not on the options.
    EXPECT_EQ(Http(wide.Port()).Post(ControlPath("tokens"), json::object()).status, 200);
}

namespace {

// Opens a loopback connection and sends nothing on it. The caller owns the descriptor and closes
// it; -1 means that the connection failed.
int IdleConnection(int port) {
    int fd = ::socket(AF_INET, SOCK_STREAM, 0);
    sockaddr_in addr{};
    addr.sin_family = AF_INET;
    addr.sin_port = htons(uint16_t(port));
    addr.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    if (::connect(fd, reinterpret_cast<sockaddr*>(&addr), sizeof addr) != 0) {
        ::close(fd);
        return -1;
    }
    return fd;
}

// True once the server has closed the connection, after whatever it answered first (bounded
// against a hang).
bool ClosedByServer(int fd, int waitMs) {
    for (;;) {
        pollfd p{fd, POLLIN, 0};
        // waitMs bounds each wait, not the whole call. With 0 this is a single look that returns
        // false at once when nothing has arrived.
        if (::poll(&p, 1, waitMs) <= 0) return false;
        char buf[512];
        const ssize_t n = ::recv(fd, buf, sizeof buf, 0);
        // 0 is an orderly close and a negative result an error such as a reset; both count as
        // closed. Bytes that did arrive are dropped and the wait starts again.
        if (n <= 0) return true;
    }
}

}  // namespace

TEST(MainServerCallers, IdleCallersNeitherBlockHonestOnesNorStayForever) {
    MainServerOptions options;
    options.readTimeoutSeconds = 60;  // idle callers stay for the whole first part
    options.keepAliveTimeoutSeconds = 60;
    MainServer server(options);
    ASSERT_TRUE(server.Start());
    std::vector<int> idle;
    // Enough silent connections to show whether a waiting caller ties up something that an honest
    // request needs.
    for (int i = 0; i < 32; ++i) idle.push_back(IdleConnection(server.Port()));
    // A half-sent request too.
    const char partial[] = "GET /api/echo/ HTTP/1.1\r\nHost: x\r\n";
    ::send(idle.back(), partial, sizeof partial - 1, 0);
    // The last of the 32 has sent a request line and one header but not the blank line that ends
    // the headers, so the server is still waiting for the rest.
    Http http(server.Port());
    // This client gives up after 20 s, while the idle ones may stay for 60 s. If they blocked the
    // server, the status would be 0 here instead of the request getting through late.
    EXPECT_EQ(http.Get("/api/echo/").status, 200);
    for (int fd : idle) {
        EXPECT_FALSE(ClosedByServer(fd, 0));  // still held: the honest caller was served beside them
        ::close(fd);
    }

    MainServerOptions quick;
    // One second for both time-outs, so that the server itself ends the silent connection and the
    // half-sent request.
    quick.readTimeoutSeconds = 1;
    quick.keepAliveTimeoutSeconds = 1;
    MainServer closing(quick);
    ASSERT_TRUE(closing.Start());
    int silent = IdleConnection(closing.Port());
    int slow = IdleConnection(closing.Port());
    ::send(slow, partial, sizeof partial - 1, 0);
    // 30 s is only a ceiling for a slow machine: the call returns as soon as the close is seen,
    // which the time-outs above put at about a second.
    EXPECT_TRUE(ClosedByServer(silent, 30000));
    EXPECT_TRUE(ClosedByServer(slow, 30000));
    ::close(silent);
    ::close(slow);
}

TEST(MainServerCallers, UnknownPathsLeaveNoStatistics) {
    MainServer server(Controlled());
    ASSERT_TRUE(server.Start());
    Http http(server.Port());
    // Each path is different, so if unknown paths were counted there would be 200 new entries in
    // the statistics.
    for (int i = 0; i < 200; ++i) EXPECT_EQ(http.Get("/api/nothing-" + std::to_string(i) + "/").status, 404);
    http.Get("/api/echo/");
    auto stats = http.Get(ControlPath("stats")).body["requests"];
    // The known route is counted once, so the missing entries below are not due to counting being
    // off.
    EXPECT_EQ(stats.value("/api/echo/", 0), 1);
    for (const auto& [path, count] : stats.items()) EXPECT_EQ(path.find("nothing"), std::string::npos) << path;
    EXPECT_EQ(server.RequestCount("/api/nothing-1/"), 0);
}
