// The in-match item routes of the local main server, over HTTP on 127.0.0.1.
#include <gtest/gtest.h>

#include <httplib.h>
#ifdef DELETE
#undef DELETE
#endif

#include <nlohmann/json.hpp>

#include "servers/mainserver/MainServer.h"

using Servers::MainServer::ControlPath;
using nlohmann::json;

namespace {

// Gives each test one player with one running match, "m1", and buys items in it over HTTP.
// Register, Wallet and Buy go through Post, which adds the token once there is one.
class MatchItemRoutes : public ::testing::Test {
protected:
    void SetUp() override {
        Servers::MainServer::MainServerOptions o;
        o.testControls = true;
        server = std::make_unique<Servers::MainServer::MainServer>(o);
        ASSERT_TRUE(server->Start()) << server->Error();
        client = std::make_unique<httplib::Client>("127.0.0.1", server->Port());
        client->set_read_timeout(20, 0);
        // Access is still empty here, so Post sends this request without an Authorization header.
        auto pair = Post(ControlPath("tokens"), json::object());
        access = pair.second.value("access", "");
        playerId = pair.second.value("id", int64_t(0));
        uuid = pair.second.value("uuid", "");
        ASSERT_FALSE(access.empty());
        // Must come after uuid is set, since the match is registered with it.
        Register("m1");
    }
    // A match of this player; the one before it ends first.
    void Register(const std::string& match) {
        // Empty only before the first registration, when there is no match to end.
        if (!lastMatch.empty()) {
            ASSERT_EQ(Post(ControlPath("match/" + lastMatch + "/result"), {{"winner_side", 0}, {"players", json::array()}}).first, 200);
        }
        ASSERT_EQ(Post(ControlPath("match"), {{"match_id", match}, {"match_type_id", 1}, {"players", {uuid}}}).first, 200);
        lastMatch = match;
    }
    // The headers are taken by value, so adding the token leaves the caller's set as it was and a
    // test can pass the same key headers twice.
    std::pair<int, json> Post(const std::string& path, const json& body, httplib::Headers headers = {}) {
        if (!access.empty()) headers.emplace("Authorization", "Bearer " + access);
        auto res = client->Post(path, headers, body.dump(), "application/json");
        if (!res) return {0, json()};
        return {res->status, json::parse(res->body, nullptr, false)};
    }
    // Sets both balances instead of adding to them, so a test can fix its starting point at any
    // moment.
    void Wallet(int64_t coins, int64_t gems) {
        ASSERT_EQ(Post(ControlPath("player/" + std::to_string(playerId)), {{"coins", coins}, {"gems", gems}}).first, 200);
    }
    // Buys one unit of item 1; currency 1 is paid in coins and 2 in gems.
    std::pair<int, json> Buy(const std::string& match, int64_t currency, httplib::Headers headers = {}) {
        return Post("/v1/api/match/" + match + "/purchase/item/", {{"match_item_id", 1}, {"currency_id", currency}},
                    std::move(headers));
    }

    std::unique_ptr<Servers::MainServer::MainServer> server;
    std::unique_ptr<httplib::Client> client;
    std::string access;
    std::string uuid;
    std::string lastMatch;
    int64_t playerId = 0;
};

TEST_F(MatchItemRoutes, ItemsListTheExtraSpeechItemAndTheEmotes) {
    auto res = client->Get("/v1/api/match/items", {{"Authorization", "Bearer " + access}});
    ASSERT_TRUE(res);
    ASSERT_EQ(res->status, 200);
    auto items = json::parse(res->body);
    ASSERT_TRUE(items.is_array());
    ASSERT_EQ(items.size(), 10u);
    EXPECT_EQ(items[0]["name"], "Speak10_ExtraTime");
    // Prices differ by purchase index and by currency, so there are more costs than the three
    // units a match allows.
    EXPECT_EQ(items[0]["costs"].size(), 6u);
    EXPECT_EQ(items[0]["limit_per_match"], 3);
    EXPECT_EQ(items[1]["type"], "Emote");
    EXPECT_EQ(client->Get("/v1/api/match/items")->status, 401);
}

TEST_F(MatchItemRoutes, PurchasesPayTheCostOfTheirIndexUntilTheLimit) {
    Wallet(250, 0);
    struct Step {
        const char* match;
        int64_t currency;
        int status;
        std::string code;
        int64_t number, wallet;
    };
    // The steps build on each other. 250 - 100 leaves 150, too little for the second unit at 200.
    // The refused attempts do not use up an index, so the third step still meets the price of
    // index 2.
    const Step steps[] = {
        {"m1", 1, 200, "", 1, 150},                // first unit: 100 coins
        {"m1", 2, 400, "insufficient_gem", 0, 0},   // 4 gems at index 2
        {"m1", 1, 400, "insufficient_coin", 0, 0},  // 200 coins at index 2
        {"m1", 9, 404, "not_found", 0, 0},          // no price in that currency
        {"unregistered", 1, 404, "not_found", 0, 0},
        {"m2", 1, 200, "", 1, 50},                  // another match starts again at index 1
    };
    for (const auto& s : steps) {
        SCOPED_TRACE(std::string(s.match) + " " + std::to_string(s.currency));
        // Done only now because Register ends m1, which the steps before need running. The wallet
        // is set after it, so the purchase leaves 150 - 100 = 50.
        if (std::string(s.match) == "m2") {
            Register("m2");
            Wallet(150, 0);  // the ended match paid its result
        }
        auto [status, body] = Buy(s.match, s.currency);
        EXPECT_EQ(status, s.status) << body;
        if (status == 200) {
            EXPECT_EQ(body["items"][0]["item"], 1);
            EXPECT_EQ(body["items"][0]["purchase_number"], s.number);
            EXPECT_EQ(body["purchase_cost"]["wallet_amount"], s.wallet);
            EXPECT_EQ(body["purchase_cost"]["currency"]["name"], "coin");
        } else {
            EXPECT_EQ(body["code"], s.code);
            EXPECT_FALSE(body.value("detail", "").empty());
        }
    }
    // Enough for the two units left in m1: 1000 - 200 = 800, then 800 - 400 = 400.
    Wallet(1000, 0);
    // m1 has ended; a notice sent late is still taken.
    for (int64_t n : {2, 3}) {
        auto bought = Buy("m1", 1).second;
        // Counting goes on at 2, so neither the refusals nor the purchase in m2 counted for m1.
        EXPECT_EQ(bought["items"][0]["purchase_number"], n);
        EXPECT_EQ(bought["purchase_cost"]["wallet_amount"], n == 2 ? 800 : 400);
    }
    // The fourth unit: three are already bought, the limit per match.
    auto sold = Buy("m1", 1);
    EXPECT_EQ(sold.first, 400);
    EXPECT_EQ(sold.second["code"], "limit_reached");
}

TEST_F(MatchItemRoutes, ARetriedPurchaseWithItsKeyIsBoughtOnceAndBadBodiesAreRefused) {
    Wallet(1000, 0);
    httplib::Headers key{{"Idempotency-Key", "press-1"}};
    auto first = Buy("m1", 1, key);
    // The resent key gets the first answer back word for word, purchase number and wallet
    // included.
    auto again = Buy("m1", 1, key);
    ASSERT_EQ(first.first, 200);
    EXPECT_EQ(again.second, first.second);
    // Without a key it is a new purchase. Number 2 and not 3 proves that the resend bought
    // nothing.
    EXPECT_EQ(Buy("m1", 1).second["items"][0]["purchase_number"], 2);

    // An id sent as text is a malformed body, 400, while a number the route cannot sell is 404.
    // Leaving out the currency is 400 again.
    EXPECT_EQ(Post("/v1/api/match/m1/purchase/item/", {{"match_item_id", "1"}, {"currency_id", 1}}).first, 400);
    EXPECT_EQ(Post("/v1/api/match/m1/purchase/item/", {{"match_item_id", 7}, {"currency_id", 1}}).first, 404);
    EXPECT_EQ(Post("/v1/api/match/m1/purchase/item/", {{"match_item_id", 1}}).first, 400);
}

}  // namespace
