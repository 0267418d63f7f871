// The daily reward and gift-code routes of the local main server, over HTTP on 127.0.0.1, with
// the server's clock moved through the control interface.
#include <gtest/gtest.h>

#include <httplib.h>
#ifdef DELETE
#undef DELETE
#endif

#include <atomic>
#include <chrono>
#include <thread>
#include <vector>

#include <nlohmann/json.hpp>

#include "servers/mainserver/MainServer.h"

using Servers::MainServer::ControlPath;
using nlohmann::json;

namespace {

// Each test gets its own server and a new player whose token is the default for the request
// helpers. Days are counted from a noon in the server's shifted time, and tests compare balances
// before and after instead of assuming a starting amount.
class DailyRewardRoutes : public ::testing::Test {
protected:
    void SetUp() override {
        Servers::MainServer::MainServerOptions o;
        o.testControls = true;
        o.accessTtlSeconds = 400 * 86400;  // the clock moves a month on
        server = std::make_unique<Servers::MainServer::MainServer>(o);
        ASSERT_TRUE(server->Start()) << server->Error();
        client = std::make_unique<httplib::Client>("127.0.0.1", server->Port());
        client->set_read_timeout(20, 0);
        // The token is issued before the clock is first moved, so by day 32 it is up to 33.5 days
        // old and needs the long lifetime set above.
        access = NewPlayer();
        ASSERT_FALSE(access.empty());
        // Noon of a UTC day, so that a day's moves never cross midnight by accident.
        const int64_t now = std::chrono::duration_cast<std::chrono::seconds>(std::chrono::system_clock::now().time_since_epoch()).count();
        // Goes to the next midnight and 12 hours on. At 15:00 UTC, now % 86400 is 54000, so the
        // offset is 86400 - 54000 + 43200 = 75600, or 21 hours, which lands on noon tomorrow.
        baseOffset = 86400 - now % 86400 + 12 * 3600;
        SetDay(0);
    }
    std::string NewPlayer() {
        auto res = client->Post(ControlPath("tokens"), "{}", "application/json");
        return res ? json::parse(res->body).value("access", "") : "";
    }
    // The offset is computed from baseOffset each time and not from the previous call: day 3 sends
    // baseOffset + 259200, whichever day was set before.
    void SetDay(int day) {
        auto res = client->Post(ControlPath("clock"), json{{"offset_seconds", baseOffset + int64_t(day) * 86400}}.dump(), "application/json");
        ASSERT_TRUE(res && res->status == 200);
    }
    httplib::Headers Auth(const std::string& token, httplib::Headers more = {}) {
        more.emplace("Authorization", "Bearer " + token);
        return more;
    }
    // An empty token means the fixture's player. Status 0 with null JSON means no response came,
    // and a body that does not parse gives a discarded value instead of an exception.
    std::pair<int, json> Get(const std::string& path, httplib::Headers more = {}, std::string token = {}) {
        auto res = client->Get(path, Auth(token.empty() ? access : token, std::move(more)));
        if (!res) return {0, json()};
        // Each answered Get overwrites this, including the one inside Balances, so a test must
        // check it before asking for balances.
        lastCacheControl = res->get_header_value("Cache-Control");
        return {res->status, json::parse(res->body, nullptr, false)};
    }
    std::pair<int, json> Redeem(const std::string& code, std::string token = {}) {
        auto res = client->Post("/api/player/gift-code/", Auth(token.empty() ? access : token), json{{"code", code}}.dump(),
                                "application/json");
        if (!res) return {0, json()};
        return {res->status, json::parse(res->body, nullptr, false)};
    }
    // Returns -1 for a currency that is not listed, which keeps it distinct from a balance of
    // zero.
    static int64_t Amount(const json& wallet, const std::string& name) {
        for (const auto& e : wallet["wallet"])
            if (e["currency"]["name"] == name) return e["amount"].get<int64_t>();
        return -1;
    }
    // The pair is coins first, then gems.
    std::pair<int64_t, int64_t> Balances(std::string token = {}) {
        auto w = Get("/api/player/wallet/", {}, std::move(token)).second;
        return {Amount(w, "coin"), Amount(w, "Gem")};
    }
    static int64_t LastStep(const json& tracks, const std::string& type) {
        for (const auto& t : tracks)
            if (t["daily_reward_definition"]["type"] == type) return t["last_step"].get<int64_t>();
        return -1;
    }

    // Declared before client, so the client is destroyed first, while the server object still
    // exists.
    std::unique_ptr<Servers::MainServer::MainServer> server;
    std::unique_ptr<httplib::Client> client;
    std::string access, lastCacheControl;
    int64_t baseOffset = 0;
};

TEST_F(DailyRewardRoutes, TracksBeforeTheFirstClaimAndTheTokenRule) {
    auto [status, tracks] = Get("/api/daily_reward/");
    ASSERT_EQ(status, 200);
    EXPECT_EQ(lastCacheControl, "no-store");
    ASSERT_EQ(tracks.size(), 2u);
    for (const auto& t : tracks) {
        EXPECT_EQ(t["last_step"], 0);
        EXPECT_TRUE(t["last_step_update_time"].is_null());
    }
    EXPECT_EQ(tracks[0]["daily_reward_definition"]["type"], "1");
    EXPECT_EQ(tracks[0]["daily_reward_set"]["packages"].size(), 7u);
    EXPECT_EQ(tracks[1]["daily_reward_definition"]["type"], "2");
    EXPECT_EQ(tracks[1]["daily_reward_definition"]["number_of_steps"], 30);
    std::vector<int> steps;
    for (const auto& p : tracks[1]["daily_reward_set"]["packages"]) steps.push_back(p["step"]);
    // The milestone track has 30 steps but only these four carry a package, so other steps advance
    // it without paying.
    EXPECT_EQ(steps, (std::vector<int>{7, 14, 21, 30}));

    // Calls the client directly because Get would add an Authorization header.
    EXPECT_EQ(client->Get("/api/daily_reward/")->status, 401);
    auto bad = Get("/api/daily_reward/claim/", {}, "not-a-token");
    EXPECT_EQ(bad.first, 401);
    EXPECT_EQ(bad.second["code"], "token_not_valid");
}

TEST_F(DailyRewardRoutes, OneClaimADayAndAReplayedKeyGrantsNothingMore) {
    const auto before = Balances();
    auto first = Get("/api/daily_reward/claim/", {{"Idempotency-Key", "k-1"}});
    ASSERT_EQ(first.first, 200) << first.second.dump();
    EXPECT_EQ(lastCacheControl, "no-store");
    EXPECT_EQ(LastStep(first.second, "1"), 1);
    EXPECT_EQ(LastStep(first.second, "2"), 1);
    EXPECT_TRUE(first.second[0]["last_step_update_time"].is_number_integer());
    // Step 1 of the streak pays 50 coins; step 1 of the milestone pays nothing.
    EXPECT_EQ(Balances(), std::make_pair(before.first + 50, before.second));

    // Repeating the key on the same day returns 200 with the first body, while the claim after it,
    // sent without a key, is refused with 400.
    auto replayed = Get("/api/daily_reward/claim/", {{"Idempotency-Key", "k-1"}});
    EXPECT_EQ(replayed.first, 200);
    EXPECT_EQ(replayed.second, first.second);
    auto again = Get("/api/daily_reward/claim/");
    EXPECT_EQ(again.first, 400);
    EXPECT_EQ(again.second["code"], "daily_reward_already_claimed");
    EXPECT_EQ(lastCacheControl, "no-store");
    EXPECT_EQ(Balances(), std::make_pair(before.first + 50, before.second));
}

TEST_F(DailyRewardRoutes, NextDayMissedDayAndTheEndsOfBothTracks) {
    const auto start = Balances();
    ASSERT_EQ(Get("/api/daily_reward/claim/").first, 200);
    SetDay(1);
    // A claim made yesterday still counts before today's, so the streak reads 1 here and the claim
    // takes it to 2.
    EXPECT_EQ(LastStep(Get("/api/daily_reward/").second, "1"), 1);
    auto second = Get("/api/daily_reward/claim/");
    EXPECT_EQ(LastStep(second.second, "1"), 2);
    EXPECT_EQ(LastStep(second.second, "2"), 2);

    // Two days without a claim: the streak shows day 1 again, the milestone keeps its step.
    SetDay(3);
    // Day 2 went by unclaimed, and a plain read already shows the streak at 0. The next claim
    // therefore pays step 1 again, giving 50 + 80 + 50 coins so far.
    auto shown = Get("/api/daily_reward/").second;
    EXPECT_EQ(LastStep(shown, "1"), 0);
    EXPECT_EQ(LastStep(shown, "2"), 2);
    auto third = Get("/api/daily_reward/claim/");
    EXPECT_EQ(LastStep(third.second, "1"), 1);
    EXPECT_EQ(LastStep(third.second, "2"), 3);
    EXPECT_EQ(Balances(), std::make_pair(start.first + 50 + 80 + 50, start.second));

    // Every day from here: the streak runs 1..7 and starts again; the milestone stops at 30.
    const auto mid = Balances();
    // The milestone stood at 3 after day 3, so in this loop its step equals the day number: it
    // reaches 30 on day 30 and day 31 adds nothing. The streak takes steps 2 to 7 on days 4 to 9
    // and is back at step 1 on day 31.
    for (int day = 4; day <= 31; ++day) {
        SetDay(day);
        ASSERT_EQ(Get("/api/daily_reward/claim/").first, 200) << day;
    }
    // 28 claims. Streak: days 2..7 (80+120+500 coins, 2+5+10 gems), three weeks of 1..7 (750, 17 each), day 1 (50).
    // Milestone: steps 4..30 pay days 7, 14, 21 and 30 (3100 coins, 55 gems).
    auto end = Get("/api/daily_reward/").second;
    EXPECT_EQ(LastStep(end, "2"), 30);
    EXPECT_EQ(LastStep(end, "1"), 1);
    // In total 700 + 2250 + 50 + 3100 = 6100 coins and 17 + 51 + 55 = 123 gems.
    EXPECT_EQ(Balances(), std::make_pair(mid.first + 700 + 3 * 750 + 50 + 3100, mid.second + 17 + 3 * 17 + 55));
    const auto atEnd = Balances();
    SetDay(32);
    auto past = Get("/api/daily_reward/claim/");
    EXPECT_EQ(LastStep(past.second, "2"), 30);
    EXPECT_EQ(Balances(), std::make_pair(atEnd.first + 80, atEnd.second));  // streak day 2 only
}

TEST_F(DailyRewardRoutes, GiftCodes) {
    const auto before = Balances();
    // Whitespace around a code is ignored, but a space inside it makes a different code, as the
    // third redeem shows.
    auto ok = Redeem("  NOROOZ1406 \t");
    ASSERT_EQ(ok.first, 200) << ok.second.dump();
    // The answer carries the updated wallet under "inventory", in the shape Amount reads.
    EXPECT_EQ(Amount(ok.second["inventory"], "coin"), before.first + 250);
    EXPECT_EQ(Redeem("NOROOZ1406").second["code"], "code_already_used");
    EXPECT_EQ(Redeem("NOROOZ 1406").second["code"], "gift_code_not_found");
    EXPECT_EQ(Redeem("YALDA1404").second["code"], "gift_code_not_found");  // expired
    EXPECT_EQ(Redeem("nothing").first, 400);
    // The refused attempts above must leave the balance at the single grant of 250.
    EXPECT_EQ(Balances(), std::make_pair(before.first + 250, before.second));

    const std::string other = NewPlayer();
    EXPECT_EQ(Redeem("NOROOZ1406", other).first, 200);  // multi-use: once per player
    // The other player takes the single-use code first, so the fixture's player is refused without
    // ever having redeemed it.
    EXPECT_EQ(Redeem("FIRST-ONLY", other).first, 200);
    EXPECT_EQ(Redeem("FIRST-ONLY").second["code"], "code_already_used");  // single-use, used up
    EXPECT_EQ(Balances().second, before.second);
}

// Six simultaneous requests with one player's token must produce one grant, so checking for
// earlier use and recording the new one have to act as a single step on the server.
TEST_F(DailyRewardRoutes, ConcurrentRedeemsOfOneCodeGrantOnce) {
    const auto before = Balances();
    std::atomic<int> granted{0}, refused{0};
    std::vector<std::thread> threads;
    const int port = server->Port();
    for (int i = 0; i < 6; ++i)
        threads.emplace_back([&, port] {
            // Each thread has its own client and connection, so the requests are not queued behind
            // one another in a shared client.
            httplib::Client c("127.0.0.1", port);
            c.set_read_timeout(20, 0);
            auto res = c.Post("/api/player/gift-code/", {{"Authorization", "Bearer " + access}}, json{{"code", "NOROOZ1406"}}.dump(),
                              "application/json");
            // A missing response or any other status is counted in neither total, so it shows up
            // as a sum below six.
            if (res && res->status == 200) ++granted;
            else if (res && res->status == 400) ++refused;
        });
    // All threads must finish before the totals and the balance are read.
    for (auto& t : threads) t.join();
    EXPECT_EQ(granted.load(), 1);
    EXPECT_EQ(refused.load(), 5);
    EXPECT_EQ(Balances().first, before.first + 250);
}

}  // namespace
