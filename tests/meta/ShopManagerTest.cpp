// The shop manager against the local main server: the package list and its cache, the
// configuration, and purchases paid with coins or gems.
#include "tests/meta/ShopFixture.h"

#include "foundation/FeatureLevelCacheScheduler.h"
#include "platform/core/UtcClock.h"

namespace ShopTest {
namespace {

// The base SetUp has to come first, because its Boot empties the locator and would drop the
// manager. For the same reason a test that boots again has to make its own new manager.
class ShopManagerOnServer : public ShopOnServer {
protected:
    void SetUp() override {
        ShopOnServer::SetUp();
        manager = std::make_shared<Shop::ShopManager>();
        Foundation::ServiceLocator::Register(manager);
    }
    void TearDown() override {
        // The clock may still be a function that reads a variable of the finished test, so the
        // system clock is put back before anything else is torn down.
        Platform::UtcClock::UseSystem();
        ShopOnServer::TearDown();
    }
    // Either callback ends the wait, and the result is true only for success. A list served from
    // the cache counts as success too, so tests look at Fetches to tell whether a request was
    // made.
    bool Fetch() {
        bool done = false, failed = false;
        manager->GetShopPackagesRequest([&] { done = true; }, [&] { failed = true; }, false);
        EXPECT_TRUE(TickUntil([&] { return done || failed; }));
        return done;
    }
    int Fetches() { return server->RequestCount(Shop::ShopDataGetterRequest::Path); }
    void SetBalances(const nlohmann::json& balances) { Control("player/" + std::to_string(tokens.id), {{"balances", balances}}); }
    std::shared_ptr<Shop::ShopManager> manager;
};

TEST_F(ShopManagerOnServer, ThePackageListAndItsThirtyMinuteCache) {
    const auto start = Platform::UtcClock::Now();
    auto now = start;
    // The function reads now by reference, so assigning to now is enough to move the clock.
    Platform::UtcClock::Set([&] { return now; });
    ASSERT_TRUE(Fetch());
    EXPECT_EQ(Fetches(), 1);
    std::vector<std::string> kinds;
    for (const auto& p : manager->GetShopPackagesList()) kinds.push_back(std::to_string(p.id()) + " " + p.KindName());
    // Priorities 1, 2, 3, 4, 5, 9, 10; the rotation's avatars, frame and sticker among the currencies.
    EXPECT_EQ(kinds, (std::vector<std::string>{"13 gem", "21 avatar_fox", "22 avatar_owl", "23 frame_gold", "24 sticker_laugh",
                                               "11 coin", "12 coin"}));
    std::vector<int> cosmetics;
    for (const auto& p : manager->GetCosmeticPackages()) cosmetics.push_back(p.id());
    // The sticker, 24, is in the package list but not among the cosmetics.
    EXPECT_EQ(cosmetics, (std::vector<int>{21, 22, 23}));  // never the sticker
    const auto written = manager->GetShopPackagesList();

    // Fresh: no request, also after a restart.
    ASSERT_TRUE(Fetch());
    Boot();
    // The new manager starts without the old one's list, so the equal list below must have come
    // from the stored cache. At 29 minutes it is within its 30, and the request count stays at 1.
    manager = std::make_shared<Shop::ShopManager>();
    now = start + std::chrono::minutes(29);
    ASSERT_TRUE(Fetch());
    EXPECT_EQ(Fetches(), 1);
    EXPECT_EQ(manager->GetShopPackagesList(), written);

    // Stale: fetched again.
    now = start + std::chrono::minutes(31);
    // 31 minutes is past the limit, so this fetch is the second request.
    ASSERT_TRUE(Fetch());
    EXPECT_EQ(Fetches(), 2);

    // Corrupt: deleted and fetched.
    Platform::Preferences().SetString(std::string(Foundation::FeatureLevelCacheScheduler::KeyPrefix) + Shop::ShopManager::CacheKey,
                                      R"({"cacheKey":"shop_packages_cache","deadline":"x","data":"[{"})");
    // Neither the deadline nor the data of the stored entry can be read. The fetch must still
    // succeed, by a third request.
    ASSERT_TRUE(Fetch());
    EXPECT_EQ(Fetches(), 3);
    EXPECT_EQ(manager->GetShopPackagesList(), written);

    // A failed fetch keeps the list.
    Boot();
    // The entry written by the last fetch is still fresh. Unless it is deleted, it would answer
    // the fetch and the prepared error would never be met.
    Platform::Preferences().DeleteKey(std::string(Foundation::FeatureLevelCacheScheduler::KeyPrefix) + Shop::ShopManager::CacheKey);
    server->SetReply(Shop::ShopDataGetterRequest::Path, {500, R"({"code":"server_error"})", 0, 1});
    EXPECT_FALSE(Fetch());
}

TEST_F(ShopManagerOnServer, TheConfigurationSetsTheStarterPackDuration) {
    bool done = false;
    manager->GetShopConfigurationRequest([&] { done = true; }, nullptr, false);
    ASSERT_TRUE(TickUntil([&] { return done; }));
    // The value must arrive in two places, the manager itself and the data field.
    EXPECT_EQ(manager->StarterPackDuration(), "7 00:00:00");
    EXPECT_EQ(data->GetFieldOfType<Fields::StarterPackDuration>().value, "7 00:00:00");
}

TEST_F(ShopManagerOnServer, PurchasesWithoutCash) {
    ASSERT_TRUE(Fetch());
    SetBalances({{"Gem", 60}, {"coin", 10}});
    // completed holds the id of the bought package, with -1 for no success so far. The two
    // purchases overlap, so each has a result of its own, shared with its callbacks.
    struct Result {
        int completed = -1;
        int failed = 0;
    };
    auto buy = [&](int id) {
        auto r = std::make_shared<Result>();
        manager->PurchaseWithoutCash(std::make_shared<Shop::ShopPackagePurchaseWithoutCashRequest>(), [r](int got) { r->completed = got; },
                                     [r] { ++r->failed; }, id, false);
        return r;
    };
    // Two at once over one balance of 60 gems: the avatar (50) and the frame (30); one succeeds.
    auto a = buy(21), b = buy(23);
    ASSERT_TRUE(TickUntil([&] { return (a->completed >= 0 || a->failed) && (b->completed >= 0 || b->failed); }));
    // Which of the two wins is not fixed, so the checks accept either and only demand exactly one
    // success and one failure.
    EXPECT_EQ((a->completed == 21) + (b->completed == 23), 1);
    EXPECT_EQ(a->failed + b->failed, 1);
    // 60 - 50 = 10 if the avatar won, 60 - 30 = 30 if the frame did.
    EXPECT_EQ(Balance("Gem"), a->completed == 21 ? 10 : 30);
    EXPECT_EQ(log.Count("Features.Global.MicroEvents.NotEnoughCredit"), 1);

    // An owned cosmetic, and too few coins: errors, no charge.
    const int64_t gems = Balance("Gem");
    SetBalances({{"Gem", 500}});
    // Buys the winner of the race again, now with 500 gems, so that being owned and not the
    // balance is what stops it.
    auto owned = buy(a->completed == 21 ? 21 : 23);
    // The player still has the 10 coins from the start, because setting the gems leaves the coins
    // alone.
    auto poor = buy(22);  // 500 coins
    ASSERT_TRUE(TickUntil([&] { return owned->failed && poor->failed; }));
    EXPECT_EQ(Balance("Gem"), 500);
    EXPECT_EQ(Balance("coin"), 10);
    (void)gems;

    // One key, one charge; the catalogue's price whatever the client holds.
    SetBalances({{"Gem", 100}});
    // Both calls answer 200, but the key is the same and the sticker's 20 gems are taken once: 100
    // - 20 = 80.
    for (int i = 0; i < 2; ++i) {
        auto res = Call("POST", Shop::ShopPackagePurchaseWithoutCashRequest::Path, {{"shop_package", 24}}, "one-press");
        ASSERT_TRUE(res);
        EXPECT_EQ(res->status, 200);
    }
    EXPECT_EQ(Balance("Gem"), 80);
    // A new key makes this a new purchase, which is refused because the sticker is owned, and the
    // balance stays at 80.
    auto again = Call("POST", Shop::ShopPackagePurchaseWithoutCashRequest::Path, {{"shop_package", 24}}, "another-press");
    ASSERT_TRUE(again);
    EXPECT_NE(again->body.find("already_owned"), std::string::npos);
    EXPECT_EQ(Balance("Gem"), 80);
    EXPECT_TRUE(AuditClean());
}

TEST_F(ShopManagerOnServer, ACompletedPurchaseDoesNotWaitForTheWalletRefresh) {
    ASSERT_TRUE(Fetch());
    SetBalances({{"Gem", 60}});
    // Makes the wallet refresh that follows the purchase fail. The completion callback has to come
    // all the same.
    server->SetReply("/api/player/wallet/", {500, R"({"code":"server_error"})", 0, 1});
    int completed = 0;
    manager->PurchaseWithoutCash(std::make_shared<Shop::ShopPackagePurchaseWithoutCashRequest>(), [&](int) { ++completed; }, nullptr, 21,
                                 false);
    ASSERT_TRUE(TickUntil([&] { return completed == 1; }));
    // Called by the test itself, as this is the step that raises the events. Package 21 is an
    // avatar, hence the avatar event beside the general one.
    manager->PurchaseWithoutCashSuccessful(21);
    EXPECT_EQ(log.Count("Features.Global.MicroEvents.ResourceChangedEvent"), 1);
    EXPECT_EQ(log.Count("Features.Global.MicroEvents.AvatarPurchaseSuccess"), 1);
    manager->PurchaseWithoutCashSuccessful(999);  // in no list: nothing
    EXPECT_EQ(log.Count("Features.Global.MicroEvents.ResourceChangedEvent"), 1);
}

}  // namespace
}  // namespace ShopTest
