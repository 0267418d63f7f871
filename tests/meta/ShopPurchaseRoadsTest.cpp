// Real-money purchases end to end: the store stand-ins pay through the local server's market,
// the coordinator verifies on the ledger and consumes; each road counts the callbacks, reads the
// wallet and runs the audit.
#include "tests/meta/ShopFixture.h"

#include "meta/startup/DeepLinkManager.h"
#include "platform/net/Url.h"
#include "platform/vendor/AndroidBridge.h"

namespace ShopTest {
namespace {

namespace Verification = Shop::PaymentVerification;

// One source for the verification endpoint, so scripted replies, request counts, injected faults
// and direct calls all hit the path that the production request declares.
std::string VerifyPath() { return Verification::DefaultPurchaseVerifierRequest::Path; }

// Runs the same purchase through three markets in one fixture. The wallet outlives Boot(), so each
// row compares with its own starting balance instead of a fixed total. The hillapay row has to
// stay last, because the checks after the loop read its token and its vendor calls.
TEST_F(ShopOnServer, StoreRoadsCreditOnceAndConsume) {
    struct Row {
        const char* name;
        int market;
        // Stands in for the Google Play market type; -1 leaves the configured market in force.
        int googlePlay;
        const char* marketName;
    };
    for (const Row& row : {Row{"bazaar", Shop::BazaarMarket, -1, "bazaar"}, Row{"myket", Shop::MyketMarket, -1, "myket"},
                           Row{"hillapay", Shop::HillapayMarket, Shop::HillapayMarket, "hillapay"}}) {
        SCOPED_TRACE(row.name);
        googlePlayMarketType = row.googlePlay;
        Boot();
        const int64_t before = Balance("coin");
        // Emptied in every row, so that after the loop the log holds the calls of the last row
        // alone and the check for exactly one HillaPay payment can hold.
        Platform::Vendor::VendorCallLog::Shared().Clear();
        auto o = Buy(row.market);
        EXPECT_EQ(o.success, 1);
        EXPECT_EQ(o.fail, 0);
        EXPECT_EQ(o.sku, "coin_pack_3");
        EXPECT_EQ(Balance("coin"), before + 1000);
        EXPECT_EQ(MarketState(row.marketName, lastToken), "consumed");
        // An empty journal means that nothing is left for a later Resume() to pick up: the record
        // goes once the store has consumed the token.
        EXPECT_TRUE(Shop::PurchaseCoordinator::Installed()->Journal().Entries().empty());
        EXPECT_TRUE(AuditClean());
    }
    // HillaPay was asked the price in rial, with an order number it reported back in decimal.
    auto payments = Platform::Vendor::VendorCallLog::Shared().CallsOf("HillaPay", "Payment");
    ASSERT_EQ(payments.size(), 1u);
    // Ten rial make one toman: the pack that other tests here start at 50000 has to reach HillaPay
    // as 500000.
    EXPECT_EQ(payments[0].args["amount"], 500000);
    const int64_t orderId = payments[0].args["order_id"].get<int64_t>();
    EXPECT_GE(orderId, 0);
    // Without this flag a purchase list that lacks the token would pass, since the order number is
    // compared only inside the matching branch.
    bool found = false;
    for (const auto& p : ControlGet("market/hillapay/purchases"))
        if (p["token"] == lastToken) {
            found = true;
            EXPECT_EQ(p["order_id"], std::to_string(orderId));
        }
    EXPECT_TRUE(found);
}

// The first three rows end in the store; in the last one the store is paid and the server refuses
// the verification with a 400. The caller has to see the same result in all four: one failure, no
// success, no coins.
TEST_F(ShopOnServer, StoreFailuresEndInOneFailureAndNoCredit) {
    struct Row {
        const char* name;
        std::function<void()> script;
    };
    // The refused verification stays last, since the check after the loop looks up lastToken and
    // expects the payment of that row.
    const Row rows[] = {
        {"cancel", [] { BillingPlugin::Bazaar().ScriptPurchase({StoreOutcome::Cancel}); }},
        {"store failure", [] { BillingPlugin::Bazaar().ScriptPurchase({StoreOutcome::Fail}); }},
        {"no connectivity", [] { BillingPlugin::Bazaar().ScriptPurchase({StoreOutcome::NoConnectivity, 3}); }},
        {"refused verification", [this] { server->SetReply(VerifyPath(), {400, R"({"code":"invalid_purchase"})", 0, 1}); }},
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(row.name);
        const int64_t before = Balance("coin");
        row.script();
        auto o = Buy(Shop::BazaarMarket);
        EXPECT_EQ(o.success, 0);
        EXPECT_EQ(o.fail, 1);
        EXPECT_EQ(Balance("coin"), before);
        // A definite refusal clears the record as well. A 503 is treated differently: the
        // stop-and-resume test below shows that such a purchase is kept and finished at the next
        // start.
        EXPECT_TRUE(Shop::PurchaseCoordinator::Installed()->Journal().Entries().empty());
    }
    // The refused one was never consumed in the store.
    EXPECT_EQ(MarketState("bazaar", lastToken), "paid");
    EXPECT_TRUE(AuditClean());
}

// The coins come with the verification, so a store that then refuses to consume no longer changes
// what the player is told. What remains is a debt towards the store, kept in the journal until a
// later start settles it.
TEST_F(ShopOnServer, ConsumeFailureIsASuccessAndTheNextStartConsumes) {
    BillingPlugin::Bazaar().ScriptConsume(false);
    auto o = Buy(Shop::BazaarMarket);
    EXPECT_EQ(o.success, 1);
    EXPECT_EQ(o.fail, 0);
    EXPECT_EQ(Balance("coin"), 1000);
    // The kept record says "verified" while the store still says "paid". Resume() works from this
    // difference: it has to consume, but must not credit again, so the balance below stays at
    // 1000.
    auto entries = Shop::PurchaseCoordinator::Installed()->Journal().Entries();
    ASSERT_EQ(entries.size(), 1u);
    EXPECT_EQ(entries[0].state, "verified");
    EXPECT_EQ(MarketState("bazaar", lastToken), "paid");

    Boot();  // the next start
    bool resumed = false;
    // Boot() alone does not finish old purchases. Resume() does, and it reports through its
    // callback some ticks later, hence the wait before the checks.
    Shop::PurchaseCoordinator::Installed()->Resume([&] { resumed = true; });
    ASSERT_TRUE(TickUntil([&] { return resumed; }));
    EXPECT_EQ(MarketState("bazaar", lastToken), "consumed");
    EXPECT_TRUE(Shop::PurchaseCoordinator::Installed()->Journal().Entries().empty());
    EXPECT_EQ(Balance("coin"), 1000);
    EXPECT_TRUE(AuditClean());
}

// Covers a token that the server has already credited under a different key. The client can't
// count on a stored reply for its own key here, yet it has to end in success, add no coins and
// leave the token consumed.
TEST_F(ShopOnServer, AnEarlierVerificationWithAnotherKeyEndsInSuccess) {
    // The market's token was verified before (another key); once consumed too.
    for (bool consumedBefore : {false, true}) {
        SCOPED_TRACE(consumedBefore ? "you_have_consumed_before" : "you_should_consume");
        // Pays at the market directly, past the client, so that no journal record exists for this
        // token.
        auto token = Control("market/bazaar/purchase", {{"sku", "coin_pack_3"}, {"package_name", "com.pardavel.game"}})["token"]
                         .get<std::string>();
        auto first = Call("POST", VerifyPath(),
                          {{"market_name", "bazaar"}, {"shop_package_sku", "coin_pack_3"}, {"transaction_id", token},
                           {"game_package_name", "com.pardavel.game"}},
                          "earlier-" + token);
        ASSERT_TRUE(first && first->status == 200);
        // Read after the direct verification, so it already includes this token's coins; the
        // purchase below must leave it unchanged.
        const int64_t credited = Balance("coin");
        if (consumedBefore) Control("market/bazaar/consume", {{"token", token}});
        presetToken = token;
        // The log keeps growing over both rounds, so the later check asks for an increase and not
        // for a fixed count.
        const int refreshes = log.Count("Manager.Events.WalletDataWasUpdated");
        auto o = Buy(Shop::BazaarMarket);
        EXPECT_EQ(o.success, 1);
        EXPECT_EQ(o.fail, 0);
        EXPECT_EQ(Balance("coin"), credited);
        EXPECT_EQ(MarketState("bazaar", token), "consumed");
        // Required only when the token had been consumed before; for the other reply this test
        // says nothing about a wallet refresh.
        if (consumedBefore) EXPECT_GT(log.Count("Manager.Events.WalletDataWasUpdated"), refreshes);
    }
    EXPECT_TRUE(AuditClean());
}

TEST_F(ShopOnServer, StrayAndRepeatedStoreEventsAreDropped) {
    // A duplicate success verifies once.
    BillingPlugin::Bazaar().ScriptPurchase({StoreOutcome::Duplicate});
    auto o = Buy(Shop::BazaarMarket);
    EXPECT_EQ(o.success, 1);
    // The balance alone would not reveal a second verification that the server answered without
    // crediting, so the requests are counted too.
    EXPECT_EQ(server->RequestCount(VerifyPath()), 1);
    EXPECT_EQ(Balance("coin"), 1000);

    // A success for another sku is not the open purchase's: nothing is verified, it stays open.
    BillingPlugin::Bazaar().ScriptPurchase({StoreOutcome::OtherSku, 0, "gem_pack_6"});
    auto open = Start(Shop::BazaarMarket, "coin_pack_3", 50000, 11);
    // Nothing is expected to happen, so there is no condition to wait for; the ticks give a wrong
    // reaction time to show up.
    Settle(60);
    EXPECT_EQ(open->Total(), 0);
    // Still the one request from the first purchase: the stray success added none.
    EXPECT_EQ(server->RequestCount(VerifyPath()), 1);
    EXPECT_TRUE(Shop::PurchaseCoordinator::Installed()->HasOpenPurchase());

    // A second purchase while one is open fails at once; the open one goes on.
    auto second = Start(Shop::BazaarMarket, "coin_pack_5", 150000, 12);
    // Checked without a tick in between, so the refusal has to arrive from within the call that
    // starts the purchase.
    EXPECT_EQ(second->fail, 1);
    EXPECT_EQ(second->success, 0);
    EXPECT_TRUE(Shop::PurchaseCoordinator::Installed()->HasOpenPurchase());
    EXPECT_EQ(Balance("Gem"), 0);
    EXPECT_TRUE(AuditClean());
}

// The client can't tell whether a verification without a reply was carried out, so it asks again.
// Two requests with a single credit of 1000 show that the repeat is recognised as the same one.
TEST_F(ShopOnServer, ALostVerificationReplyIsAskedAgainWithItsKey) {
    Control("fault", {{"path", VerifyPath()}, {"mode", "drop_reply"}});
    auto o = Buy(Shop::BazaarMarket);
    EXPECT_EQ(o.success, 1);
    EXPECT_EQ(o.fail, 0);
    EXPECT_EQ(server->RequestCount(VerifyPath()), 2);
    EXPECT_EQ(Balance("coin"), 1000);
    EXPECT_EQ(MarketState("bazaar", lastToken), "consumed");
    EXPECT_TRUE(AuditClean());
}

TEST_F(ShopOnServer, AStopAfterPaymentOrAfterVerificationResumesOnTheSameFiles) {
    // Stopped after payment, before the verification answered.
    server->SetReply(VerifyPath(), {503, R"({"code":"market_unavailable"})", 0, 1});
    auto first = Start(Shop::BazaarMarket, "coin_pack_3", 50000, 11);
    ASSERT_TRUE(TickUntil([&] { return server->RequestCount(VerifyPath()) == 1; }));
    Settle(5);
    // Copied now, because the second purchase below overwrites lastToken.
    const std::string token = lastToken;
    Boot();
    // The callbacks of a purchase cut off by a restart are not called; the resumed one reports
    // through Resume() instead.
    EXPECT_EQ(first->Total(), 0);
    bool resumed = false;
    Shop::PurchaseCoordinator::Installed()->Resume([&] { resumed = true; });
    ASSERT_TRUE(TickUntil([&] { return resumed; }));
    EXPECT_EQ(Balance("coin"), 1000);
    EXPECT_EQ(MarketState("bazaar", token), "consumed");

    // Stopped after verification, before the store's consume answered.
    BillingPlugin::Bazaar().ScriptConsume(true, -1);
    auto second = Start(Shop::BazaarMarket, "coin_pack_3", 50000, 11);
    ASSERT_TRUE(TickUntil([&] {
        auto e = Shop::PurchaseCoordinator::Installed()->Journal().Entries();
        // The journal can still be empty in the first ticks, so the size is tested before the
        // first entry is read.
        return !e.empty() && e[0].state == "verified";
    }));
    const std::string token2 = lastToken;
    Boot();
    // Still "paid" after the restart, which shows that the consume further down is the work of
    // Resume().
    EXPECT_EQ(MarketState("bazaar", token2), "paid");
    resumed = false;
    Shop::PurchaseCoordinator::Installed()->Resume([&] { resumed = true; });
    ASSERT_TRUE(TickUntil([&] { return resumed; }));
    EXPECT_EQ(Balance("coin"), 2000);  // one credit each
    EXPECT_TRUE(Shop::PurchaseCoordinator::Installed()->Journal().Entries().empty());
    EXPECT_EQ(MarketState("bazaar", token2), "consumed");
    EXPECT_TRUE(AuditClean());
}

// Here the payment happens on a web page and the player returns by a link. The link only prompts
// the client to ask the server; the server's record of the payment decides between success and
// failure. Each round therefore goes: start, open the relay, complete, activate the link, wait.
TEST_F(ShopOnServer, ZarinPalPaysThroughTheRelayAndTheServerSaysSo) {
    googlePlayMarketType = Shop::ZarinPalMarket;
    Boot();
    Foundation::FlagsHolder::IsMainMenuLoaded = true;
    // Opens the relay page the client asked for: the address decodes to the six keys.
    auto openRelay = [&]() -> std::string {
        auto opened = Platform::Vendor::VendorCallLog::Shared().CallsOf("Android", "OpenURL");
        if (opened.empty()) return "";
        const std::string url = opened.back().args["url"];
        const std::string path = url.substr(server->BaseUrl().size());
        httplib::Client client("127.0.0.1", server->Port());
        auto page = client.Get(path);
        EXPECT_TRUE(page && page->status == 200) << path;
        auto query = url.substr(url.find('?') + 1);
        EXPECT_NE(query.find("userId=" + std::to_string(tokens.id)), std::string::npos);
        EXPECT_NE(query.find("packageId=11"), std::string::npos);
        EXPECT_NE(query.find("market=QDV_ZARINPAL"), std::string::npos);
        return data->GetFieldOfType<Fields::ZarinPalSecretKey>().value;
    };
    // Plays the payment provider: settles the payment on the server and returns the redirect
    // target. The HTTP client doesn't follow redirects by default, so the Location header can be
    // read here.
    auto complete = [&](const std::string& key, bool ok) {
        httplib::Client client("127.0.0.1", server->Port());
        auto res = client.Post("/test/market/zarinpal/" + key + "/complete?ok=" + (ok ? "1" : "0"), "", "application/json");
        return res ? res->get_header_value("Location") : std::string();
    };
    auto links = std::make_shared<Features::Core::DeepLink::DeepLinkManager>();
    Foundation::ServiceLocator::Register(links);
    // The web address carries the app's own link percent-encoded behind "/api/dl/?", which is 9
    // characters long; the rest is decoded. Text that can't be decoded gives an empty string.
    auto appLink = [](const std::string& web) {
        auto decoded = Platform::Net::UrlDecode(web.substr(web.find("/api/dl/?") + 9));
        return decoded ? *decoded : std::string();
    };
    std::string lastLink;
    // Two payments in a row: both credited, both reported.
    for (int round = 1; round <= 2; ++round) {
        SCOPED_TRACE(round);
        Platform::Vendor::VendorCallLog::Shared().Clear();
        auto o = Start(Shop::ZarinPalMarket, "coin_pack_3", 50000, 11);
        const std::string key = openRelay();
        ASSERT_EQ(key.size(), 20u);
        lastLink = appLink(complete(key, true));
        ASSERT_FALSE(lastLink.empty());
        links->OnDeepLinkActivated(lastLink);
        ASSERT_TRUE(TickUntil([&] { return o->Total() > 0; }, 60));
        EXPECT_EQ(o->success, 1);
        EXPECT_EQ(o->fail, 0);
        EXPECT_EQ(Balance("coin"), 1000 * round);
    }
    // The link replayed: nothing.
    links->OnDeepLinkActivated(lastLink);
    Settle(60);
    EXPECT_EQ(Balance("coin"), 2000);
    EXPECT_FALSE(Shop::PurchaseCoordinator::Installed()->HasOpenPurchase());

    // A success link before the server has the payment: a failure, the payment kept for later.
    auto early = Start(Shop::ZarinPalMarket, "coin_pack_3", 50000, 11);
    // Read from the saved field instead of through openRelay(), so the relay page stays unvisited
    // and the payment unpaid for now.
    const std::string key = data->GetFieldOfType<Fields::ZarinPalSecretKey>().value;
    ASSERT_FALSE(key.empty());
    // Builds a link that claims success for the right key although nobody has paid.
    links->OnDeepLinkActivated(appLink(links->GenerateDeepLinkUrl(Foundation::DeepLinkType::ZarinpalShop, {{"purchase", "OK"}, {"id", key}})));
    ASSERT_TRUE(TickUntil([&] { return early->Total() > 0; }, 60));
    EXPECT_EQ(early->fail, 1);
    auto kept = Shop::PurchaseCoordinator::Installed()->Journal().Entries();
    ASSERT_EQ(kept.size(), 1u);
    // The caller was told of a failure, but the record stays under its key, because the money can
    // still arrive.
    EXPECT_EQ(kept[0].nonce, key);
    // Paid later at the relay: the next start finds it paid and drops it.
    openRelay();
    complete(key, true);
    Boot();
    bool resumed = false;
    Shop::PurchaseCoordinator::Installed()->Resume([&] { resumed = true; });
    ASSERT_TRUE(TickUntil([&] { return resumed; }));
    EXPECT_TRUE(Shop::PurchaseCoordinator::Installed()->Journal().Entries().empty());
    // Three paid visits at 1000 coins each; resuming adds nothing on top.
    EXPECT_EQ(Balance("coin"), 3000);
    EXPECT_TRUE(AuditClean());
}

}  // namespace
}  // namespace ShopTest
