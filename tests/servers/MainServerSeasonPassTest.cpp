// The season pass routes of the local main server, over HTTP on 127.0.0.1.
#include <gtest/gtest.h>

#include <httplib.h>
#ifdef DELETE
#undef DELETE
#endif

#include <future>
#include <nlohmann/json.hpp>

#include "servers/mainserver/MainServer.h"

using Servers::MainServer::ControlPath;
using nlohmann::json;

namespace {

// Each test starts a server of its own and one player on it, made through a control route.
// Requests go through Send as that player unless a test needs another token, a raw body or a
// second connection. Claim acts, SetStatus moves the player's score and subscription, and Balance
// and Status read the result back from the server, so the checks rest on what a client would see.
class SeasonPassRoutes : public ::testing::Test {
protected:
    void SetUp() override {
        Servers::MainServer::MainServerOptions o;
        o.testControls = true;
        // Sixty days against the 30 days the tests move the clock. With a shorter life, a call
        // after the move could fail on its token before the season's end was looked at.
        o.accessTtlSeconds = 60 * 86400;  // tokens outlive the clock moves below
        server = std::make_unique<Servers::MainServer::MainServer>(o);
        // Port() is read after a successful start. A failed assertion in SetUp also keeps gtest
        // from running the test body.
        ASSERT_TRUE(server->Start()) << server->Error();
        client = std::make_unique<httplib::Client>("127.0.0.1", server->Port());
        client->set_read_timeout(20, 0);
        // The access string is still empty here, so Send leaves the Authorization header out of
        // this first call.
        auto pair = Send("POST", ControlPath("player"), json::object());
        access = pair.second["credentials"].value("access", "");
        playerId = pair.second.value("id", int64_t(0));
        uuid = pair.second.value("uuid", "");
        // Send drops the header for an empty token, so without this check later calls would go out
        // as nobody's and fail for a misleading reason.
        ASSERT_FALSE(access.empty());
    }
    // Returns the status with the parsed body, or status 0 and a null body when no reply came. The
    // token is a pointer so that two cases stay apart: null means the fixture's own token, while a
    // pointer to an empty string sends no token at all. A verb other than GET is posted.
    std::pair<int, json> Send(const std::string& verb, const std::string& path, const json& body = json(),
                              httplib::Headers headers = {}, const std::string* token = nullptr) {
        const std::string& t = token ? *token : access;
        if (!t.empty()) headers.emplace("Authorization", "Bearer " + t);
        // A null body goes out as an empty string, since dump() would turn it into the text
        // "null".
        auto res = verb == "GET" ? client->Get(path, headers)
                                 : client->Post(path, headers, body.is_null() ? std::string() : body.dump(), "application/json");
        if (!res) return {0, json()};
        // With exceptions off, a reply that is not JSON becomes a discarded value. Code then sees
        // that it is no object and gives "".
        return {res->status, json::parse(res->body, nullptr, false)};
    }
    static std::string Code(const std::pair<int, json>& r) { return r.second.is_object() ? r.second.value("code", "") : ""; }
    std::pair<int, json> Claim(int64_t reward, httplib::Headers headers = {}, int64_t season = 1) {
        return Send("POST", "/api/season_pass/" + std::to_string(season) + "/reward/" + std::to_string(reward) + "/claim/", json(),
                    std::move(headers));
    }
    // The body is taken by value, so adding the player leaves the caller's json alone. A failed
    // ASSERT leaves this helper, not the test that called it.
    void SetStatus(json body) {
        body["player"] = playerId;
        ASSERT_EQ(Send("POST", ControlPath("season_pass/score"), body).first, 200);
    }
    // A currency the wallet does not list counts as 0, the same as one listed with nothing in it.
    int64_t Balance(const std::string& currency) {
        auto w = Send("GET", "/api/player/wallet/").second;
        for (const auto& c : w["wallet"])
            if (c["currency"]["name"] == currency) return c["amount"].get<int64_t>();
        return 0;
    }
    json Status() { return Send("GET", "/api/season_pass/1/my-status/").second; }

    // Members are destroyed in reverse order, so the client goes before the server it is connected
    // to.
    std::unique_ptr<Servers::MainServer::MainServer> server;
    std::unique_ptr<httplib::Client> client;
    std::string access, uuid;
    int64_t playerId = 0;
};

TEST_F(SeasonPassRoutes, TheRunningSeasonItsLevelsAndAFreshStatus) {
    auto list = Send("GET", "/api/season_pass/");
    ASSERT_EQ(list.first, 200);
    EXPECT_EQ(list.second["id"], 1);
    ASSERT_TRUE(list.second["start_date"].is_string());
    EXPECT_EQ(list.second["duration"], 30 * 86400);
    EXPECT_TRUE(list.second["season_pass"]["config"].contains("mainPage"));
    EXPECT_EQ(list.second["plans"][1]["shop_packages"][0]["sku"], "pardavel.seasonpass.premium");
    EXPECT_EQ(list.second["plans"][1]["shop_packages"][0]["price"], 120000);
    // The date is text holding seconds since the epoch, hence the string check above before it is
    // converted.
    const int64_t start = std::stoll(list.second["start_date"].get<std::string>());
    const int64_t now = std::chrono::duration_cast<std::chrono::seconds>(std::chrono::system_clock::now().time_since_epoch()).count();
    // The season began one day before the server started, give or take a minute. With a duration
    // of 30 days, 29 are left.
    EXPECT_NEAR(double(now - start), 86400.0, 60.0);

    auto detail = Send("GET", "/api/season_pass/1");
    ASSERT_EQ(detail.first, 200);
    ASSERT_EQ(detail.second["levels"].size(), 10u);
    // Level numbers count from 0 to 9 in list order. The size assertion above keeps the indexing
    // within the array.
    for (size_t i = 0; i < 10; ++i) EXPECT_EQ(detail.second["levels"][i]["level_number"], int(i));
    const auto& item = detail.second["levels"][0]["rewards"][0]["reward_package"]["items"][0];
    EXPECT_TRUE(item["currency"].contains("type"));
    EXPECT_TRUE(item["currency"]["image"].contains("id"));

    // Whole objects are compared, so an extra field in the status fails as well as a wrong one.
    EXPECT_EQ(Status(), json({{"score", 0}, {"subscription_type", 0}, {"claimed_rewards", json::array()}}));
    // An unknown season, a word and a number with a letter after it all count as not found; "1x"
    // must not be read as season 1.
    for (const char* path : {"/api/season_pass/2", "/api/season_pass/2/my-status/", "/api/season_pass/abc", "/api/season_pass/1x/my-status/"})
        EXPECT_EQ(Code(Send("GET", path)), "not_found") << path;
    const std::string none;
    EXPECT_EQ(Send("GET", "/api/season_pass/", json(), {}, &none).first, 401);
    // Kept for the end, because the fixture's token is refused from here on.
    server->ExpireAccessTokens();
    EXPECT_EQ(Code(Send("GET", "/api/season_pass/")), "token_not_valid");
}

TEST_F(SeasonPassRoutes, NoSeasonOnceTheClockPassesItsEnd) {
    // The season is already one day old, so this puts the clock on day 31 of 30. The answer is
    // still 200, with an empty object instead of an error.
    server->SetClockOffset(30 * 86400);
    auto list = Send("GET", "/api/season_pass/");
    ASSERT_EQ(list.first, 200);
    EXPECT_EQ(list.second, json::object());
}

TEST_F(SeasonPassRoutes, ClaimsAreCheckedAndGrantOnce) {
    // Level 0 free: 100 coin; level 3 free: a chest of 200 coin and avatar 21; level 1 premium: 10 Gem.
    const int64_t coins = Balance("coin");
    auto first = Claim(1001, {{"Idempotency-Key", "k1"}});
    ASSERT_EQ(first.first, 200);
    EXPECT_EQ(first.second, json({{"reward_id", 1001}}));
    EXPECT_EQ(Balance("coin"), coins + 100);
    // The same key replays the first reply; another key is refused.
    EXPECT_EQ(Claim(1001, {{"Idempotency-Key", "k1"}}), first);
    // A new key does not open the reward again: the claim itself is remembered, not just the key.
    EXPECT_EQ(Code(Claim(1001, {{"Idempotency-Key", "k2"}})), "reward_already_claimed");
    EXPECT_EQ(Balance("coin"), coins + 100);

    struct Case {
        int64_t season, reward;
        int status;
        const char* code;
    };
    const Case forged[] = {
        {1, 1007, 400, "level_not_reached"},  // level 3 at 300, score 0
        {1, 1004, 403, "premium_required"},   // level 1 premium
        {2, 1001, 404, "not_found"},          // a reward under another season
        {1, 99999, 404, "not_found"},
    };
    // These run at score 0 without a subscription and send no key, so each refusal comes from the
    // claim itself. The balance and the claimed list are then checked to be unmoved.
    for (const auto& c : forged) {
        auto r = Claim(c.reward, {}, c.season);
        EXPECT_EQ(r.first, c.status) << c.reward;
        EXPECT_EQ(Code(r), c.code) << c.reward;
    }
    EXPECT_EQ(Balance("coin"), coins + 100);
    EXPECT_EQ(Status()["claimed_rewards"], json::array({1001}));

    // A score of 300 is exactly level 3's threshold, so reaching it is enough.
    SetStatus({{"score", 300}, {"subscription_type", 1}});
    ASSERT_EQ(Claim(1007).first, 200);
    ASSERT_EQ(Claim(1004).first, 200);
    // 100 from level 0 and 200 from the chest make 300; the premium reward pays in Gem and leaves
    // coin alone.
    EXPECT_EQ(Balance("coin"), coins + 300);
    auto wallet = Send("GET", "/api/player/wallet/").second;
    bool avatar = false;
    for (const auto& a : wallet["asset"]["avatar"]) avatar = avatar || a["currency"]["id"] == 21;
    EXPECT_TRUE(avatar);
    // The claims were made in the order 1001, 1007, 1004, yet the list comes back sorted by id.
    EXPECT_EQ(Status()["claimed_rewards"], json::array({1001, 1004, 1007}));

    server->SetClockOffset(30 * 86400);
    // Reward 1003 has not been claimed before, so the refusal cannot stem from an earlier claim.
    EXPECT_EQ(Code(Claim(1003)), "season_not_active");
}

TEST_F(SeasonPassRoutes, TwoConcurrentClaimsGrantOnce) {
    const int64_t coins = Balance("coin");
    // Each call builds its own client, so the two requests can be under way at once instead of
    // queueing on one connection. No key is sent, so neither can be a replay of the other.
    auto claim = [this] {
        httplib::Client c("127.0.0.1", server->Port());
        c.set_read_timeout(20, 0);
        auto res = c.Post("/api/season_pass/1/reward/1001/claim/", {{"Authorization", "Bearer " + access}}, "", "application/json");
        return res ? res->status : 0;
    };
    // The async policy forces a thread for each; the default one may put the work off until get()
    // and run the claims in turn.
    auto a = std::async(std::launch::async, claim);
    auto b = std::async(std::launch::async, claim);
    std::vector<int> statuses = {a.get(), b.get()};
    // Either claim may win, so the statuses are sorted before they are compared.
    std::sort(statuses.begin(), statuses.end());
    EXPECT_EQ(statuses, (std::vector<int>{200, 400}));
    EXPECT_EQ(Balance("coin"), coins + 100);
}

TEST_F(SeasonPassRoutes, AMalformedBodyIsAParseError) {
    httplib::Headers h = {{"Authorization", "Bearer " + access}};
    // The client is used directly because Send can only post well-formed JSON.
    auto res = client->Post("/api/season_pass/1/reward/1001/claim/", h, "{nope", "application/json");
    ASSERT_TRUE(res);
    EXPECT_EQ(res->status, 400);
    EXPECT_EQ(json::parse(res->body)["code"], "parse_error");
    // This body parses, but its score is text where a number belongs.
    auto bad = client->Post(ControlPath("season_pass/score"), "{\"player\": 1, \"score\": \"lots\"}", "application/json");
    ASSERT_TRUE(bad);
    EXPECT_EQ(bad->status, 400);
}

TEST_F(SeasonPassRoutes, AMatchResultRaisesTheScoreNotTheWallet) {
    // The match must exist under its id before a result can be posted to that id.
    ASSERT_EQ(Send("POST", ControlPath("match"), {{"match_id", "sp1"}, {"match_type_id", 1}, {"players", json::array({uuid})}}).first, 200);
    ASSERT_EQ(Send("POST", ControlPath("match/sp1/result"),
                   {{"winner_side", 0}, {"players", json::array({{{"uuid", uuid}, {"role", "Liberal"}}})}})
                  .first,
              200);
    EXPECT_GT(Status()["score"].get<int64_t>(), 0);
    EXPECT_EQ(Balance("seasonpass"), 0);
}

}  // namespace
