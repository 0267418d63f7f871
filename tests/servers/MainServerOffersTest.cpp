// The offers' routes of the local main server over HTTP on 127.0.0.1: the replies' shapes and
// windows on the server clock, the in-game purchase's checks in their order, one last unit sold
// once, one grant per tap, and the real-money offer's verification. The ledger stays clean.
#include <gtest/gtest.h>

#include <httplib.h>
#ifdef DELETE
#undef DELETE
#endif

#include <thread>

#include <nlohmann/json.hpp>

#include "servers/mainserver/MainServer.h"

using Servers::MainServer::ControlPath;
using nlohmann::json;

namespace {

// If no response came, the status stays 0 and the body null, so a check for 200 fails.
struct Answer {
    int status = 0;
    json body;
};

// Every test has its own server with its own stock, clock and ledger, so sales and clock moves do
// not reach the next test.
class OffersServer : public ::testing::Test {
protected:
    void SetUp() override {
        Servers::MainServer::MainServerOptions o;
        o.testControls = true;
        // The tokens are issued before the clock moves. The longest jump below is 8 days, well
        // inside these 30, so alice stays logged in.
        o.accessTtlSeconds = 30 * 86400;  // the clock moves days ahead
        server = std::make_unique<Servers::MainServer::MainServer>(o);
        ASSERT_TRUE(server->Start()) << server->Error();
        alice = server->IssueTokens();
        bob = server->IssueTokens();
        // Both balances start at zero, so the amounts the tests expect are exactly what they set,
        // bought or were granted.
        for (auto id : {alice.id, bob.id}) SetPlayer(id, {{"balances", {{"coin", 0}, {"Gem", 0}}}});
    }
    // The answer is dropped. A call that failed would show up in the balances or codes checked
    // later.
    void SetPlayer(int64_t id, const json& body) { Send("POST", ControlPath("player/" + std::to_string(id)), body); }
    // Opens a client of its own for each call, so the two threads of the last-unit test share no
    // connection. An empty access or key leaves its header out.
    Answer Send(const std::string& verb, const std::string& path, const json& body = json::object(), const std::string& access = "",
                const std::string& key = "") {
        httplib::Client client("127.0.0.1", server->Port());
        httplib::Headers h;
        if (!access.empty()) h.emplace("Authorization", "Bearer " + access);
        if (!key.empty()) h.emplace("Idempotency-Key", key);
        auto res = verb == "GET" ? client.Get(path, h) : client.Post(path, h, body.dump(), "application/json");
        if (!res) return {};
        return {res->status, json::parse(res->body, nullptr, false)};
    }
    // Takes the id of the package, not of the schedule that puts it on sale. Package 210, for
    // example, is shown and recorded under schedule 110.
    Answer BuyAdvanced(const std::string& access, int64_t package, const std::string& key) {
        return Send("POST", "/api/player/advanced_offer_purchase_without_cash/", {{"shop_package", package}}, access, key);
    }
    // Also sends its id as shop_package, but to another route, so mixing up the two helpers would
    // buy from the wrong list.
    Answer BuyLimited(const std::string& access, int64_t id, const std::string& key) {
        return Send("POST", "/api/player/purchase_with_out_cash/", {{"shop_package", id}}, access, key);
    }
    // Gives -1 for a currency the wallet does not list, which differs from a balance of 0.
    int64_t Amount(const std::string& access, const std::string& currency) {
        const auto wallet = Send("GET", "/api/player/wallet/", {}, access).body;
        for (const auto& e : wallet["wallet"])
            if (e["currency"]["name"] == currency) return e["amount"];
        return -1;
    }
    // Finds an offer by its schedule id in the list as alice gets it. Null means that it is not
    // shown at present, and the tests check for that too.
    json Advanced(int64_t scheduleId) {
        // The loop runs over a member of a temporary reply. Binding to that member keeps the whole
        // reply alive until the loop ends.
        for (const auto& o : Send("GET", "/api/shop/package/shop/advanced-offer", {}, alice.access).body)
            if (o["id"] == scheduleId) return o;
        return json();
    }
    json Limited(int64_t id) {
        for (const auto& o : Send("GET", "/api/shop/package/shop/limited", {}, alice.access).body)
            if (o["id"] == id) return o;
        return json();
    }
    // The offset replaces the one before and does not add to it, so MoveClock(0) returns to the
    // present.
    void MoveClock(int64_t seconds) { Send("POST", ControlPath("clock"), {{"offset_seconds", seconds}}); }
    // A reply without the field counts as not clean.
    bool Clean() { return Send("GET", ControlPath("audit")).body.value("clean", false); }

    std::unique_ptr<Servers::MainServer::MainServer> server;
    Servers::MainServer::MainServer::TokenPair alice, bob;
};

TEST_F(OffersServer, RepliesCarryTheCurrentTurnsStockAndPicturesOnTheServerClock) {
    auto list = Send("GET", "/api/shop/package/shop/advanced-offer", {}, alice.access);
    ASSERT_EQ(list.status, 200);
    ASSERT_TRUE(list.body.is_array());
    // One turn of the series: the second, running, its next turn undeclared.
    int trio = 0;
    // contains gives a bool that adds 0 or 1, so this counts the offers that belong to a series.
    for (const auto& o : list.body) trio += o.contains("offer_turn");
    EXPECT_EQ(trio, 1);
    const json second = Advanced(102);
    ASSERT_TRUE(second.is_object());
    EXPECT_EQ(second["offer_turn"], (json{{"total_offers", 3}, {"turn", 2}}));
    EXPECT_EQ(second["next_offer_time"], "");
    EXPECT_TRUE(second["start_offer_at"].is_string());
    EXPECT_EQ(Advanced(117)["end_offer_at"], "12a");
    EXPECT_FALSE(Advanced(118)["advanced_offer_shop_package"]["image"].contains("supporter_info"));
    EXPECT_EQ(Advanced(115)["advanced_offer_shop_package"]["image"]["theme_info"]["use_default_theme"], true);
    EXPECT_GE(Advanced(111)["total_use_limit"].get<int>(), 30000);
    const json fox = Advanced(110)["advanced_offer_shop_package"];
    EXPECT_EQ(fox["items"][0]["currency"]["id"], "1001");  // text, not the picture's id
    EXPECT_EQ(fox["items"][0]["currency"]["image"]["id"], "7");
    EXPECT_EQ(fox["items"][0]["unit"]["name"], "Gem");
    // This item has no unit, and the key is left out rather than sent as null.
    EXPECT_FALSE(Advanced(114)["advanced_offer_shop_package"]["items"][0].contains("unit"));

    // Theme pictures are served by this server.
    const std::string url = fox["image"]["theme_info"]["background"]["image_url"];
    const std::string prefix = "http://127.0.0.1:" + std::to_string(server->Port());
    // Searching backwards from position 0 can match only at the very start, so this checks that
    // the address begins with this server's own.
    ASSERT_EQ(url.rfind(prefix, 0), 0u) << url;
    httplib::Client client("127.0.0.1", server->Port());
    auto png = client.Get(url.substr(prefix.size()));
    ASSERT_TRUE(png);
    EXPECT_EQ(png->status, 200);
    // A PNG begins with one byte that is not text, followed by these three letters.
    EXPECT_EQ(png->body.substr(1, 3), "PNG");

    // A day and a half back, the first turn shows, its next turn declared at the second's start.
    MoveClock(-36 * 3600);
    const json first = Advanced(101);
    ASSERT_TRUE(first.is_object());
    EXPECT_TRUE(Advanced(102).is_null());
    // second was read before the clock moved. The declared time must be that same start.
    EXPECT_EQ(first["next_offer_time"], second["start_offer_at"]);
    // Past the second's end and the third's start, the third.
    MoveClock(2 * 86400 + 60);
    EXPECT_EQ(Advanced(103)["offer_turn"]["turn"], 3);

    // The clock is still two days and a minute ahead here, and the offer is still listed. The next
    // test finds it expired at three days.
    const json owl = Limited(71);
    ASSERT_TRUE(owl.is_object());
    EXPECT_EQ(owl["count"], 3);
    // The limited list gives this id as a number, while the advanced list above gives it as text.
    EXPECT_EQ(owl["items"][0]["currency"]["id"], 1002);
    EXPECT_EQ(owl["items"][0]["unit"]["name"], "Gem");
    EXPECT_LT(owl["start_time"].get<int64_t>(), owl["expired_at"].get<int64_t>());
    // A sold-out offer stays in the list with a count of 0.
    EXPECT_EQ(Limited(74)["count"], 0);
}

// Each row gives the purchase one or more reasons to fail and names the code that must win. No
// refusal may change a balance or the ledger.
TEST_F(OffersServer, InGamePurchaseChecksComeInTheirOrder) {
    struct Row {
        const char* name;
        bool limited;
        int64_t id;
        json player;  // the player's state before
        int64_t clock;
        const char* code;
    };
    const json none = json::object();
    const json rich = {{"balances", {{"coin", 5000}, {"Gem", 500}}}};
    const json owner = {{"assets", {1001, 4001}}};
    // The rows with several faults fix the order. Offer 74 is sold out, owned and too dear, and
    // must say out_of_stock. Package 210 is owned and too dear, and must say already_owned.
    for (const Row& r : {
             Row{"unknown", false, 9999, rich, 0, "not_found"},
             Row{"a turn not on sale", false, 203, rich, 0, "not_found"},
             Row{"real money", false, 214, rich, 0, "invalid_purchase"},
             Row{"before the start", true, 73, rich, 0, "coming_soon"},
             Row{"after the end", true, 71, rich, 3 * 86400, "expired"},
             Row{"none left, owned, poor", true, 74, owner, 0, "out_of_stock"},
             Row{"owned and poor", false, 210, owner, 0, "already_owned"},
             Row{"no gems", false, 210, none, 0, "insufficient_gem"},
             Row{"no coins", false, 211, none, 0, "insufficient_coin"},
             Row{"no coins for a limited one", true, 72, none, 0, "insufficient_coin"},
         }) {
        SCOPED_TRACE(r.name);
        // A new player for each row, so assets or money given in one row cannot change the code of
        // the next.
        auto player = server->IssueTokens();
        SetPlayer(player.id, {{"balances", {{"coin", 0}, {"Gem", 0}}}});
        if (!r.player.empty()) SetPlayer(player.id, r.player);
        const int64_t coins = Amount(player.access, "coin"), gems = Amount(player.access, "Gem");
        // The clock is moved for the purchase alone and put back at once. Otherwise the row after
        // the three-day jump would run at the wrong time.
        MoveClock(r.clock);
        auto a = r.limited ? BuyLimited(player.access, r.id, std::string("k-") + r.name) : BuyAdvanced(player.access, r.id, std::string("k-") + r.name);
        MoveClock(0);
        EXPECT_GE(a.status, 400);
        EXPECT_EQ(a.body.value("code", ""), r.code);
        EXPECT_EQ(Amount(player.access, "coin"), coins);
        EXPECT_EQ(Amount(player.access, "Gem"), gems);
        EXPECT_TRUE(Clean());
    }
    // The limit is the player's: the free coins once each.
    SetPlayer(alice.id, rich);
    ASSERT_EQ(BuyAdvanced(alice.access, 21, "free-1").status, 200);
    // Alice is rich and the key is new, so neither money nor a replay explains the refusal. Bob's
    // purchase right after shows that her limit is not his.
    EXPECT_EQ(BuyAdvanced(alice.access, 21, "free-2").body.value("code", ""), "player_usage_limit");
    EXPECT_EQ(BuyAdvanced(bob.access, 21, "free-b").status, 200);
    EXPECT_TRUE(Clean());
}

TEST_F(OffersServer, AGemOfferDebitsGrantsAndRecordsOnce) {
    SetPlayer(alice.id, {{"balances", {{"Gem", 50}}}});
    auto a = BuyAdvanced(alice.access, 210, "fox-1");
    ASSERT_EQ(a.status, 200) << a.body.dump();
    // The price is 40 gems: 50 - 40 = 10. A second debit would not be covered any more.
    EXPECT_EQ(Amount(alice.access, "Gem"), 10);
    EXPECT_EQ(BuyAdvanced(alice.access, 210, "fox-1").body, a.body);  // the same tap replayed
    EXPECT_EQ(Amount(alice.access, "Gem"), 10);
    EXPECT_EQ(Advanced(110)["total_use_limit"], 4);
    auto records = Send("GET", "/api/player/advanced-offer-record", {}, alice.access).body;
    // The record names the schedule, 110, not the package bought, 210. Its count is 1 although the
    // purchase was sent twice.
    EXPECT_EQ(records, (json::array({{{"advanced_offer_schedule_id", 110}, {"count", 1}}})));
    EXPECT_EQ(Send("GET", "/api/player/advanced-offer-record", {}, bob.access).body, json::array());
    // The avatar is owned now.
    SetPlayer(alice.id, {{"balances", {{"Gem", 50}}}});
    // The gems are filled up again, so money is no obstacle. The avatar is owned as well, so the
    // player's limit is checked before ownership.
    EXPECT_EQ(BuyAdvanced(alice.access, 210, "fox-2").body.value("code", ""), "player_usage_limit");

    // A limited cosmetic through the shop's road lowers its stock shown.
    SetPlayer(bob.id, {{"balances", {{"Gem", 30}}}});
    ASSERT_EQ(BuyLimited(bob.access, 71, "owl-1").status, 200);
    EXPECT_EQ(Limited(71)["count"], 2);
    // The price is exactly what bob had: 30 - 30 = 0.
    EXPECT_EQ(Amount(bob.access, "Gem"), 0);
    EXPECT_TRUE(Clean());
}

TEST_F(OffersServer, TheLastUnitIsSoldOnceAndADoubleTapGrantsOnce) {
    SetPlayer(alice.id, {{"balances", {{"Gem", 100}}}});
    SetPlayer(bob.id, {{"balances", {{"Gem", 100}}}});
    ASSERT_EQ(BuyAdvanced(alice.access, 213, "pack-a1").status, 200);  // one of two left
    Answer a, b;
    // Each thread writes its own answer, and both are read after the joins, so no lock is needed.
    std::thread ta([&] { a = BuyAdvanced(alice.access, 213, "pack-a2"); });
    std::thread tb([&] { b = BuyAdvanced(bob.access, 213, "pack-b1"); });
    ta.join();
    tb.join();
    // Which of the two wins is left open. The sums of bools demand one success and one
    // out_of_stock in either case.
    EXPECT_EQ((a.status == 200) + (b.status == 200), 1);
    EXPECT_EQ((a.body.value("code", "") == "out_of_stock") + (b.body.value("code", "") == "out_of_stock"), 1);
    EXPECT_EQ(Advanced(113)["total_use_limit"], 0);
    // Two packs of 1000 coins were sold in all, so the sum is 2000 whoever got the second.
    EXPECT_EQ(Amount(alice.access, "coin") + Amount(bob.access, "coin"), 2000);

    // Two taps of the free offer, one key each: one grant, the second refused.
    const auto first = BuyAdvanced(bob.access, 21, "free-tap-1");
    const auto again = BuyAdvanced(bob.access, 21, "free-tap-1");
    const auto second = BuyAdvanced(bob.access, 21, "free-tap-2");
    EXPECT_EQ(first.status, 200);
    EXPECT_EQ(again.body, first.body);
    EXPECT_EQ(second.body.value("code", ""), "player_usage_limit");
    // The free offer gives 200 coins once. Bob has 1000 more if he won the race, so the
    // expectation follows its outcome.
    EXPECT_EQ(Amount(bob.access, "coin"), 200 + (b.status == 200 ? 1000 : 0));
    EXPECT_TRUE(Clean());
}

TEST_F(OffersServer, ARealMoneyOfferIsVerifiedAndCreditedEvenPastItsWindow) {
    auto paid = [&] {
        return Send("POST", ControlPath("market/bazaar/purchase"), {{"sku", "gem_pack_6"}, {"package_name", "com.pardavel.game"}})
            .body.value("token", "");
    };
    // The token stands for the payment and the key for the request. Keeping them apart lets the
    // test repeat either one alone.
    auto verify = [&](const std::string& token, const std::string& key, const std::string& sku = "gem_pack_6") {
        return Send("POST", "/api/player/verify/advanced-offer-payment/",
                    {{"market_name", "bazaar"}, {"shop_package_sku", sku}, {"transaction_id", token}, {"game_package_name", "com.pardavel.game"}},
                    alice.access, key);
    };
    // A sku that no advanced offer sells is refused here.
    const std::string coins = Send("POST", ControlPath("market/bazaar/purchase"), {{"sku", "coin_pack_3"}, {"package_name", "com.pardavel.game"}})
                                  .body.value("token", "");
    // The token belongs to a purchase of this very sku, so the refusal comes from the sku and not
    // from a missing payment.
    EXPECT_EQ(verify(coins, "c1", "coin_pack_3").body.value("code", ""), "invalid_purchase");

    const std::string token = paid();
    auto a = verify(token, "v1");
    ASSERT_EQ(a.status, 200) << a.body.dump();
    EXPECT_EQ(verify(token, "v1").body, a.body);
    // A new key does not make a spent token good again. The balance below stays at one credit of
    // 100 gems.
    EXPECT_EQ(verify(token, "v2").body.value("code", ""), "you_should_consume");
    EXPECT_EQ(Amount(alice.access, "Gem"), 100);
    EXPECT_EQ(Advanced(114)["total_use_limit"], 9);
    EXPECT_EQ(Send("GET", "/api/player/advanced-offer-record", {}, alice.access).body,
              (json::array({{{"advanced_offer_schedule_id", 114}, {"count", 1}}})));

    // Paid while the window ran out: credited all the same.
    MoveClock(8 * 86400);
    // paid() makes a new purchase with a new token, so this is a second credit and not a replay:
    // 100 + 100 = 200.
    ASSERT_EQ(verify(paid(), "v3").status, 200);
    EXPECT_EQ(Amount(alice.access, "Gem"), 200);
    EXPECT_TRUE(Clean());
}

}  // namespace
