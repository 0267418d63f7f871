// The shop's routes of the local main server over HTTP on 127.0.0.1: forged purchase claims are
// refused with nothing granted, a (market, transaction) is credited once to its first player,
// the offers' windows, and the shop seed's checks.
#include <gtest/gtest.h>

#include <httplib.h>
#ifdef DELETE
#undef DELETE
#endif

#include <filesystem>
#include <fstream>

#include <nlohmann/json.hpp>

#include "servers/mainserver/MainServer.h"
#include "servers/mainserver/MainServerSeed.h"
#include "tests/foundation/TempFolder.h"

using Servers::MainServer::ControlPath;
using nlohmann::json;

namespace {

// Status 0 with a null body means that no reply came.
struct Answer {
    int status = 0;
    json body;
};

// Each test gets its own server and two players with empty wallets. A purchase takes two steps:
// Paid has a market record a payment and hands back its token, and Verify presents a token as one
// of the players. Because the steps are separate, a test can pay for one thing and claim another.
// Coins and Clean then show what the server made of it.
class ShopServer : public ::testing::Test {
protected:
    void SetUp() override {
        Servers::MainServer::MainServerOptions o;
        o.testControls = true;
        o.accessTtlSeconds = 30 * 86400;  // the clock moves days ahead
        server = std::make_unique<Servers::MainServer::MainServer>(o);
        ASSERT_TRUE(server->Start()) << server->Error();
        alice = server->IssueTokens();
        bob = server->IssueTokens();
        // Both wallets are set to zero, so the tests can compare with plain amounts such as 1000
        // instead of differences.
        for (auto id : {alice.id, bob.id})
            Send("POST", ControlPath("player/" + std::to_string(id)), {{"balances", {{"coin", 0}, {"Gem", 0}}}});
    }
    // A new client is made for every call, so no connection is shared between the players. An
    // empty access or key leaves its header out instead of sending it blank.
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
    // Fields in extra are written last and so replace the defaults or add to them, as the amount
    // of 5000 does below. A refused request gives an empty token.
    std::string Paid(const std::string& market, const std::string& sku, json extra = json::object()) {
        json body = {{"sku", sku}, {"package_name", "com.pardavel.game"}};
        for (auto& [k, v] : extra.items()) body[k] = v;
        return Send("POST", ControlPath("market/" + market + "/purchase"), body).body.value("token", "");
    }
    // The market, sku and package name are what the player claims; the token stands for what was
    // really paid. Nothing here makes them agree.
    Answer Verify(const std::string& access, const std::string& market, const std::string& sku, const std::string& token,
                  const std::string& key, const std::string& packageName = "com.pardavel.game") {
        return Send("POST", "/api/player/verify/payment/",
                    {{"market_name", market}, {"shop_package_sku", sku}, {"transaction_id", token}, {"game_package_name", packageName}},
                    access, key);
    }
    int64_t Coins(const std::string& access) {
        const auto wallet = Send("GET", "/api/player/wallet/", {}, access).body;
        for (const auto& e : wallet["wallet"])
            if (e["currency"]["name"] == "coin") return e["amount"];
        // A wallet without a coin entry gives -1, so a missing entry cannot pass for an empty
        // balance.
        return -1;
    }
    // A reply without the field counts as not clean, so a failed audit call cannot pass.
    bool Clean() { return Send("GET", ControlPath("audit")).body.value("clean", false); }

    std::unique_ptr<Servers::MainServer::MainServer> server;
    Servers::MainServer::MainServer::TokenPair alice, bob;
};

TEST_F(ShopServer, ForgedClaimsAreRefusedAndNothingIsGranted) {
    const std::string bazaar = Paid("bazaar", "coin_pack_3");
    const std::string hilla = Paid("hillapay", "coin_pack_3", {{"amount", 5000}});  // asked a tenth of the price
    // Each row departs from a valid claim in one point, which ties its refusal to that point.
    struct Row {
        const char* name;
        std::string market, sku, token, packageName;
    };
    for (const Row& r : {Row{"unknown token", "bazaar", "coin_pack_3", "nope", "com.pardavel.game"},
                         Row{"another sku", "bazaar", "coin_pack_5", bazaar, "com.pardavel.game"},
                         Row{"another market", "myket", "coin_pack_3", bazaar, "com.pardavel.game"},
                         Row{"another package name", "bazaar", "coin_pack_3", bazaar, "com.other.game"},
                         Row{"lowered amount", "hillapay", "coin_pack_3", hilla, "com.pardavel.game"},
                         Row{"unknown market", "zarinpal", "coin_pack_3", bazaar, "com.pardavel.game"}}) {
        // Every row has its own key, so no answer can be a replay of the row before.
        auto a = Verify(alice.access, r.market, r.sku, r.token, std::string("k-") + r.name, r.packageName);
        EXPECT_EQ(a.status, 400) << r.name;
        // All six get the same code, so the reply does not tell which check failed.
        EXPECT_EQ(a.body.value("code", ""), "invalid_purchase") << r.name;
    }
    EXPECT_EQ(Coins(alice.access), 0);

    // The first player to verify owns it; the same key replays; another key is told to consume.
    auto first = Verify(alice.access, "bazaar", "coin_pack_3", bazaar, "a1");
    // The refused attempts above named this same token and did not use it up.
    ASSERT_EQ(first.status, 200);
    EXPECT_TRUE(first.body["first_purchase"]);
    EXPECT_TRUE(first.body["coin_first_purchase"]);
    EXPECT_FALSE(first.body["gem_first_purchase"]);
    EXPECT_EQ(Verify(alice.access, "bazaar", "coin_pack_3", bazaar, "a1").body, first.body);
    // Bob gets the code of a forged claim and is not told that the token belongs to someone else.
    EXPECT_EQ(Verify(bob.access, "bazaar", "coin_pack_3", bazaar, "b1").body.value("code", ""), "invalid_purchase");
    EXPECT_EQ(Verify(alice.access, "bazaar", "coin_pack_3", bazaar, "a2").body.value("code", ""), "you_should_consume");
    // Consuming at the market changes the refusal: before it alice is told to consume, after it
    // that she already has.
    Send("POST", ControlPath("market/bazaar/consume"), {{"token", bazaar}});
    EXPECT_EQ(Verify(alice.access, "bazaar", "coin_pack_3", bazaar, "a3").body.value("code", ""), "you_have_consumed_before");
    // One pack is worth 1000. Four verifications by alice, counting the replay, and one by bob
    // have paid it out once.
    EXPECT_EQ(Coins(alice.access), 1000);
    EXPECT_EQ(Coins(bob.access), 0);

    // A second coin purchase is no first one any more.
    auto second = Verify(alice.access, "bazaar", "coin_pack_5", Paid("bazaar", "coin_pack_5"), "a4");
    ASSERT_EQ(second.status, 200);
    // This sku is new to alice, so first_purchase is still true, while her first purchase of coin
    // is already behind her.
    EXPECT_TRUE(second.body["first_purchase"]);
    EXPECT_FALSE(second.body["coin_first_purchase"]);

    // A relay payment for an unknown package records nothing.
    httplib::Client client("127.0.0.1", server->Port());
    // The payment's key travels inside the link: decoded, it ends in "purchase!OK?id!ABC", and ABC
    // is the key the next two requests ask for. Package 999 is the unknown one.
    auto page = client.Get("/api/v2/zarinpal/pay?deepLink=pardavel%3A%2F%2Fgame%3Fzarinpal_shop%3Fpurchase%21OK%3Fid%21ABC&"
                           "errorDeepLink=x&userId=" + std::to_string(alice.id) + "&packageName=com.pardavel.game&packageId=999&market=QDV_ZARINPAL");
    ASSERT_TRUE(page);
    EXPECT_EQ(page->status, 404);
    // A payment recorded in spite of the 404 would show up here or in the player's own query
    // below.
    EXPECT_EQ(Send("POST", ControlPath("market/zarinpal/ABC/complete"), {{"ok", true}}).status, 404);
    EXPECT_EQ(Send("GET", "/api/player/zarinpal/payment/?key=ABC", {}, alice.access).status, 404);
    EXPECT_TRUE(Clean());
}

TEST_F(ShopServer, TheRelayCreditsOnceAndOnlyItsPayerMayAsk) {
    httplib::Client client("127.0.0.1", server->Port());
    // The payer is named by userId in the query, since a page opened in a browser carries no
    // player token. K1 at the end of the link becomes the payment's key.
    auto page = client.Get("/api/v2/zarinpal/pay?deepLink=pardavel%3A%2F%2Fgame%3Fzarinpal_shop%3Fpurchase%21OK%3Fid%21K1&"
                           "errorDeepLink=pardavel%3A%2F%2Fnok&userId=" + std::to_string(alice.id) +
                           "&packageName=com.pardavel.game&packageId=11&market=QDV_ZARINPAL");
    ASSERT_TRUE(page);
    ASSERT_EQ(page->status, 200);
    EXPECT_NE(page->body.find("50000"), std::string::npos);
    EXPECT_EQ(Send("GET", "/api/player/zarinpal/payment/?key=K1", {}, alice.access).body.value("state", ""), "pending");
    // Bob gets a 404, as for a key that does not exist, so he cannot learn that the payment is
    // there.
    EXPECT_EQ(Send("GET", "/api/player/zarinpal/payment/?key=K1", {}, bob.access).status, 404);
    // The second completion stands for a reloaded page. It is sent on to the game like the first,
    // but the balance below is 1000 and not 2000.
    for (int i = 0; i < 2; ++i) {
        auto res = client.Post(ControlPath("market/zarinpal/K1/complete"), R"({"ok":true})", "application/json");
        ASSERT_TRUE(res);
        // httplib does not follow redirects unless told to, so the 302 itself can be checked.
        EXPECT_EQ(res->status, 302);
        // The target is the deepLink given at the start, with its percent signs decoded.
        EXPECT_EQ(res->get_header_value("Location"), "pardavel://game?zarinpal_shop?purchase!OK?id!K1");
    }
    auto state = Send("GET", "/api/player/zarinpal/payment/?key=K1", {}, alice.access).body;
    EXPECT_EQ(state.value("state", ""), "paid");
    EXPECT_EQ(state.value("shop_package", 0), 11);
    EXPECT_EQ(Coins(alice.access), 1000);
    EXPECT_TRUE(Clean());
}

TEST_F(ShopServer, OffersByWindowAndOnceBought) {
    auto occasional = Send("GET", "/v1/api/shop/package/occasional/", {}, alice.access);
    ASSERT_EQ(occasional.status, 200);
    // An assertion, because the next lines index the first entry.
    ASSERT_EQ(occasional.body.size(), 1u);
    EXPECT_EQ(occasional.body[0]["display_price"], 79000);
    EXPECT_EQ(occasional.body[0]["image"]["offer_id"], "41");
    auto starter = Send("GET", "/v1/api/shop/package/starter_pack/", {}, alice.access);
    ASSERT_EQ(starter.status, 200);
    // More than six days are left now, and the clock moves eight days further below.
    EXPECT_GT(starter.body.value("remaining_time", 0), 6 * 86400);
    // Bought: gone.
    ASSERT_EQ(Verify(alice.access, "bazaar", "offer_occasional_1", Paid("bazaar", "offer_occasional_1"), "o1").status, 200);
    EXPECT_TRUE(Send("GET", "/v1/api/shop/package/occasional/", {}, alice.access).body.empty());
    // Outside the player's window.
    Send("POST", ControlPath("clock"), {{"offset_seconds", 8 * 86400}});
    // Bob has bought nothing, so it is the time that closed the offer. His token lives 30 days and
    // is still good after the move.
    EXPECT_EQ(Send("GET", "/v1/api/shop/package/starter_pack/", {}, bob.access).status, 404);
}

TEST(ShopSeed, ASkuWithTwoContentsIsRefusedNamingFileAndKey) {
    FoundationTest::TempFolder folder;
    const auto seed = std::filesystem::path(Servers::MainServer::DefaultSeedFolder());
    // The whole default seed is copied, so the other files stay valid and the default folder is
    // not touched when shop.json is changed.
    for (const auto& f : std::filesystem::directory_iterator(seed)) std::filesystem::copy(f.path(), folder.Path() / f.path().filename());
    auto shop = json::parse(std::ifstream(folder.Path() / "shop.json"));
    // The seed already sells coin_pack_3 with another content, so this entry makes one sku stand
    // for two things.
    shop["shop"]["products"].push_back({{"sku", "coin_pack_3"}, {"price", 50000}, {"content", {{{"currency", "coin"}, {"amount", 9}}}}});
    // The temporary stream is closed at the end of the statement, so the file is complete before
    // LoadSeed reads it.
    std::ofstream(folder.Path() / "shop.json") << shop.dump();
    auto loaded = Servers::MainServer::LoadSeed(folder.Path().string());
    EXPECT_FALSE(loaded.seed);
    EXPECT_NE(loaded.error.find("shop.json"), std::string::npos) << loaded.error;
    EXPECT_NE(loaded.error.find("coin_pack_3 names two contents"), std::string::npos) << loaded.error;
}

// This server runs on default options instead of the fixture's, so testControls is not switched
// on. The tokens come straight from IssueTokens, which needs no control route.
TEST(ShopSeed, WithoutTheControlInterfaceNoMarketAnswers) {
    Servers::MainServer::MainServer server;
    ASSERT_TRUE(server.Start()) << server.Error();
    auto tokens = server.IssueTokens();
    httplib::Client client("127.0.0.1", server.Port());
    auto res = client.Post("/api/player/verify/payment/", {{"Authorization", "Bearer " + tokens.access}},
                           R"({"market_name":"bazaar","shop_package_sku":"coin_pack_3","transaction_id":"t","game_package_name":"com.pardavel.game"})",
                           "application/json");
    ASSERT_TRUE(res);
    // A 503 and not a 400: with no market to ask, the claim is not judged at all.
    EXPECT_EQ(res->status, 503);
    EXPECT_NE(res->body.find("market_unavailable"), std::string::npos);
}

}  // namespace
