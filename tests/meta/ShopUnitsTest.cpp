// The shop's records and parsers, the purchase framework, the market-type rule, the first-purchase
// analytics, the journal's text and the package cache.
#include <gtest/gtest.h>

#include <cstring>

#include "foundation/BasicEventManager.h"
#include "foundation/DataFields.h"
#include "foundation/DataManager.h"
#include "foundation/FeatureLevelCacheScheduler.h"
#include "foundation/ServiceLocator.h"
#include "meta/economy/ShopCenter.h"
#include "meta/economy/ShopManager.h"
#include "meta/economy/ShopPurchase.h"
#include "meta/economy/ShopRecords.h"
#include "platform/core/LocalTimeZone.h"
#include "platform/core/UtcClock.h"
#include "platform/io/PreferenceStore.h"
#include "tests/foundation/TempFolder.h"
#include "tests/meta/ShopFixture.h"

namespace {

namespace Shop = Features::LayerThree::Shop;
namespace Core = Olvex::Foundation::ShopManagement::Core;
using Foundation::Json;

// Builds one package as the server sends it. The price 1500.9 has a fraction so that a test can
// see it cut to 1500, and the default market list holds 1, the market the parsers are asked for.
// Entries in extra are written last and replace defaults of the same name, such as image or price.
Json Package(int id, const std::string& priority, Json items, Json market = Json::array({1}), Json extra = Json::object()) {
    Json p = {{"id", id}, {"priority", priority}, {"price", 1500.9}, {"market", market}, {"image", {{"id", "img" + std::to_string(id)}}},
              {"sku", "sku" + std::to_string(id)}, {"badge", {{"name", "Best Selling"}}}, {"items", items}};
    for (auto& [k, v] : extra.items()) p[k] = v;
    return p;
}
// A null unit leaves the "unit" key out altogether, which is a different case from an empty name.
// Without an image, the id is made from the name: "coin" gives "coin_img". Different values for
// amount and display_amount are what make a package count as discounted.
Json Item(const std::string& name, Json unit = nullptr, double amount = 10, double display = 10, const std::string& image = "") {
    Json i = {{"currency", {{"name", name}, {"id", 7}, {"image", {{"id", image.empty() ? name + "_img" : image}}}}},
              {"amount", amount}, {"display_amount", display}};
    if (!unit.is_null()) i["unit"] = {{"name", unit}};
    return i;
}
// Reduces a list to its ids in order, so one comparison checks both which packages remain and how
// they are sorted.
std::vector<int> Ids(const std::vector<Shop::ShopPackage>& list) {
    std::vector<int> out;
    for (const auto& p : list) out.push_back(p.id());
    return out;
}

// One reply holds a package for each reason to be dropped, next to the ones that stay. Of the shop
// entries 1, 2 and 6 remain; 3, 4, 5, 7 and 8 fall out, the last for its negative price. The
// rotation adds 20, 21 and 22 from both its "selected" and "purchased" lists.
TEST(ShopParsers, TheShopReplyFiltersClassifiesAndSorts) {
    Json reply = {
        {"shop", Json::array({
                     Package(1, "10", Json::array({Item("coin", nullptr, 120, 100)})),
                     Package(2, "9", Json::array({Item("Gem")}), Json::array({1}), {{"image", {{"id", "shopitem_gem"}}}}),
                     Package(3, "1", Json::array({Item("coin")}), Json::array({2})),  // another market
                     Package(4, "1", Json::array()),                                  // no items
                     Package(5, "1", Json::array({Item("coupon")})),                  // no known kind
                     Package(6, "2", Json::array({Item("sticker_a"), Item("avatar_b", "coin", 1, 1, "av")})),
                     Package(7, "1", Json::array({Item("coin")}), nullptr),  // no market list
                     Package(8, "1", Json::array({Item("coin")}), Json::array({1}), {{"price", -5}}),
                 })},
        {"rotation",
         {{"avatar", {{"selected", Json::array({{{"package", Package(20, "3", Json::array({Item("avatar_x", "Gem")}))}}})},
                      {"purchased", Json::array({{{"package", Package(21, "4", Json::array({Item("avatar_y")}))}}})}}},
          {"frame", {{"selected", Json::array({{{"package", Package(22, "11", Json::array({Item("frame_z")}))}}})}}}}}};
    Shop::GetShopPackagesShopResponse parsed(reply, 1);
    const auto& list = parsed.GetShopItems();
    // Integer priorities: 2, 3, 4, 9, 10, 11.
    EXPECT_EQ(Ids(list), (std::vector<int>{6, 20, 21, 2, 1, 22}));
    const auto& coin = list[4];
    // The id "img1" gets the prefix "shopitem_", while package 2 below already has it and must not
    // get it twice.
    EXPECT_EQ(coin.imageId(), "shopitem_img1");
    EXPECT_EQ(coin.price(), 1500);
    EXPECT_EQ(coin.badgeName(), "Best Selling");
    // 120 coins against a displayed 100; package 2 has 10 for both and is not discounted.
    EXPECT_TRUE(coin.IsPackageDiscounted());
    // The reply gives no count for this package, which reads as -1 and not as 0.
    EXPECT_EQ(coin.count(), -1);
    EXPECT_EQ(list[3].imageId(), "shopitem_gem");  // the prefix once
    EXPECT_FALSE(list[3].IsPackageDiscounted());
    EXPECT_EQ(list[0].imageId(), "av");  // the last cosmetic item's image
    EXPECT_EQ(list[0].items()[1].unitName(), int(Shop::CurrencyName::Coin));
    EXPECT_EQ(list[1].items()[0].unitName(), int(Shop::CurrencyName::Gem));  // "Gem"
    // An item without a unit counts as priced in gems.
    EXPECT_EQ(list[2].items()[0].unitName(), int(Shop::CurrencyName::Gem));  // no unit
}

TEST(ShopParsers, PrioritiesAndTheOtherMembers) {
    struct Row {
        std::vector<std::string> priorities;
        std::vector<int> order;
    };
    // "9", "10", "1" sorts by number to 1, 9, 10, hence ids 3, 1, 2; by text it would be 3, 2, 1.
    // With "b", "a", "10" the text decides and "10" comes first. Equal priorities keep the order
    // of the reply.
    for (const Row& row : {Row{{"9", "10", "1"}, {3, 1, 2}}, Row{{"2", "10", "1"}, {3, 1, 2}}, Row{{"b", "a", "10"}, {3, 2, 1}},
                           Row{{"5", "5", "5"}, {1, 2, 3}}}) {
        Json list = Json::array();
        // The id is the position plus one, so the expected order can be read straight from the
        // row.
        for (size_t i = 0; i < row.priorities.size(); ++i) list.push_back(Package(int(i) + 1, row.priorities[i], Json::array({Item("coin")})));
        EXPECT_EQ(Ids(Shop::GamePlayShopPackagesResponse(list, 1).GetShopItems()), row.order) << row.priorities[0];
    }
    // The in-match list keeps only currencies; the list variant takes integer priorities.
    Json mixed = Json::array({Package(1, "1", Json::array({Item("avatar_a")})), Package(2, "1", Json::array({Item("gem")}))});
    EXPECT_EQ(Ids(Shop::GamePlayShopPackagesResponse(mixed, 1).GetShopItems()), (std::vector<int>{2}));
    Json numbered = Json::array({Package(1, "x", Json::array({Item("frame_a")})), Package(2, "x", Json::array({Item("coin")}))});
    // Replaces the text priority with a JSON number, which reads back as the text "3" below.
    numbered[1]["priority"] = 3;
    Shop::ShopPackagesListWithItemResponse listed(numbered, 1);
    // Stops the test here if the list is not as expected, since the next line reads its first
    // element.
    ASSERT_EQ(Ids(listed.GetShopItems()), (std::vector<int>{2}));  // frames are not of this list
    EXPECT_EQ(listed.GetShopItems()[0].priority(), "3");
    // Replies of the wrong shape give nothing and do not throw.
    for (const char* text : {"null", "[]", "{\"shop\":5}", "{\"shop\":[1,\"x\",{}],\"rotation\":[]}"})
        EXPECT_TRUE(Shop::GetShopPackagesShopResponse(Json::parse(text), 1).GetShopItems().empty()) << text;
}

// The round trip uses an amount of 12.5, so a writer that rounds would be noticed, and both a
// currency and a cosmetic item.
TEST(ShopParsers, ACachedListReadsBackEqualAndABadOneIsRefused) {
    Json reply = {{"shop", Json::array({Package(1, "1", Json::array({Item("coin", "coin", 12.5, 10)})),
                                        Package(2, "2", Json::array({Item("sticker_q")}))})}};
    const auto list = Shop::GetShopPackagesShopResponse(reply, 1).GetShopItems();
    auto back = Shop::ReadPackageList(Shop::WritePackageList(list));
    ASSERT_TRUE(back);
    EXPECT_EQ(*back, list);
    // One incomplete entry is enough to refuse the whole text: "[{}]" and an entry with nothing
    // but an id give no list at all, not a shorter one.
    for (const char* bad : {"", "{}", "[{}]", "[{\"id\":1}]", "not json"}) EXPECT_FALSE(Shop::ReadPackageList(bad)) << bad;
}

// ---- the framework ----
struct Base : Core::ShopPackage {
    // Counts instead of setting a flag, so a package applied twice can be told from one applied
    // once.
    int applied = 0;
    void Apply() override { ++applied; }
};
// Gets no handler of its own in the test, so it can only be served through the one for Base.
struct Derived : Base {};
// Shares only the interface with Base, so a handler for Base must not serve it and clearing Base
// must not remove it.
struct Other : Core::ShopPackage {
    void Apply() override {}
};
// A handler with a fixed outcome that answers before Purchase() returns, which lets the tests
// check results without waiting. It notes each package before it answers, so refused ones are
// recorded too.
struct Recorder : Core::PurchaseHandler {
    explicit Recorder(bool succeed) : succeed(succeed) {}
    void Purchase(std::shared_ptr<Core::ShopPackage> p, Core::SuccessCallback s, Core::FailureCallback f) override {
        seen.push_back(p);
        if (succeed) s(Shop::PaymentVerification::SuccessPurchase{});
        else f(Shop::PaymentVerification::FailedPurchase{});
    }
    void RemoveListenerCallbacks() override {}
    bool succeed;
    std::vector<std::shared_ptr<Core::ShopPackage>> seen;
};

TEST(ShopCenter, HandlersByClassAndTheOrderOfApplyAndCallbacks) {
    Core::BasicShopCenter center;
    auto first = std::make_shared<Recorder>(true), second = std::make_shared<Recorder>(true), failing = std::make_shared<Recorder>(false);
    center.AssignPurchaseHandler<Core::ShopPackage>(failing);  // an interface target serves nothing
    center.AssignPurchaseHandler<Base>(first);
    // A second handler for the same class: the first one keeps serving it, as the empty list of
    // the second shows below.
    center.AssignPurchaseHandler<Base>(second);
    auto derived = std::make_shared<Derived>();
    // Starts at -1 so that a callback that never ran differs from one that ran before the package
    // was applied, which would leave 0.
    int appliedWhenTold = -1, globals = 0;
    center.SetPurchaseSuccessCallback([&](Core::ShopPackage&, const Core::PurchaseSuccessResult&) { ++globals; });
    // The callback copies the counter at the moment it is called; the 1 proves that Apply() ran
    // before the caller was told. The missing failure callback has to be accepted.
    center.Purchase(derived, [&](const Core::PurchaseSuccessResult&) { appliedWhenTold = derived->applied; }, nullptr);
    EXPECT_EQ(appliedWhenTold, 1);
    EXPECT_EQ(globals, 1);
    EXPECT_EQ(first->seen.size(), 1u);
    EXPECT_TRUE(second->seen.empty());
    EXPECT_TRUE(failing->seen.empty());
    // All three handlers are of this type and the first one assigned is returned, even though it
    // serves no package.
    EXPECT_EQ(center.GetPurchaseHandlerOfType<Recorder>(), failing);

    // No handler: a failure at once, nothing applied.
    int failures = 0;
    // Also passes no success callback, which must not matter when the purchase fails.
    center.Purchase(std::make_shared<Other>(), nullptr, [&](const Core::PurchaseFailureResult&) { ++failures; });
    EXPECT_EQ(failures, 1);
    Core::BasicShopCenter refusing;
    refusing.AssignPurchaseHandler<Base>(failing);
    auto base = std::make_shared<Base>();
    refusing.Purchase(base, nullptr, [&](const Core::PurchaseFailureResult&) { ++failures; });
    // The counter carries on from the case above: one failure without a handler plus one from the
    // refusing handler.
    EXPECT_EQ(failures, 2);
    EXPECT_EQ(base->applied, 0);

    // Packages of a type, in order; clearing one type keeps the others in order.
    auto o1 = std::make_shared<Other>(), o2 = std::make_shared<Other>();
    // The elements of a braced list in a range loop must share one type, so each pointer is
    // converted to the interface first.
    for (std::shared_ptr<Core::ShopPackage> p : {std::shared_ptr<Core::ShopPackage>(o1), std::shared_ptr<Core::ShopPackage>(base),
                                                 std::shared_ptr<Core::ShopPackage>(o2), std::shared_ptr<Core::ShopPackage>(derived)})
        center.AddPackage(p);
    auto bases = center.PackagesOfType<Base>();
    ASSERT_EQ(bases.size(), 2u);
    EXPECT_EQ(bases[0], base);
    EXPECT_EQ(bases[1], derived);
    // Removes derived along with base, since a package matches a type through inheritance as well.
    center.Clear<Base>();
    ASSERT_EQ(center.Packages().size(), 2u);
    EXPECT_EQ(center.Packages()[0], o1);
    EXPECT_EQ(center.Packages()[1], o2);

    // The same package is added twice and is applied twice. It stood at 0 after the refused
    // purchase, so 2 comes from the composite alone; applying the empty one does nothing.
    Core::CompositeShopPackage composite, empty;
    composite.Add(base);
    composite.Add(base);
    composite.Apply();
    empty.Apply();
    EXPECT_EQ(base->applied, 2);
}

TEST(ShopPurchaseRules, TheEffectiveMarketType) {
    struct Row {
        int configured, googlePlay, effective;
    };
    // The Google Play value counts only when the configured type is 2 or 3, and then only if it is
    // itself 2 or 3: configured 2 with 3 gives 3, and 3 with 2 gives 2. Configured 0 or 1 stays as
    // it is, and -1 or 0 from Google Play changes nothing.
    for (const Row& r : {Row{0, -1, 0}, Row{0, 2, 0}, Row{1, 3, 1}, Row{2, -1, 2}, Row{2, 0, 2}, Row{2, 2, 2}, Row{2, 3, 3},
                         Row{3, -1, 3}, Row{3, 0, 3}, Row{3, 2, 2}, Row{3, 3, 3}})
        EXPECT_EQ(Shop::ShopPurchaseFlowHandler::OverrideGooglePlayMarketType(r.configured, r.googlePlay), r.effective)
            << r.configured << " " << r.googlePlay;
}

TEST(ShopPurchaseRules, FirstPurchaseAnalyticsAndTheVerificationReply) {
    // The locator is shared by the whole process, so services left by another test are dropped
    // before this one registers its event manager.
    Foundation::ServiceLocator::Clear();
    auto events = std::make_shared<Foundation::BasicEventManager>();
    Foundation::ServiceLocator::Register(events);
    ShopTest::EventLog log;
    events->Register(&log);
    struct Row {
        std::string sku;
        bool package, coin, gem;
        std::vector<std::string> sent;
    };
    const std::string ns = "Features.Global.MicroEvents.";
    // A first purchase of a package sends an event named after its currency and number, but only
    // for known pairs: gem_pack_6 has one, coin_pack_6 has none. The coin or gem flag adds a
    // "Total" event after it. With no flag set nothing is sent, even for a known package.
    for (const Row& r : {Row{"coin_pack_3", true, false, false, {ns + "ShopFirstPurchaseCoin3"}},
                         Row{"coin_pack_5", true, true, false, {ns + "ShopFirstPurchaseCoin5", ns + "ShopFirstPurchaseCoinTotal"}},
                         Row{"coin_pack_6", true, false, false, {}}, Row{"gem_pack_6", true, false, true,
                                                                         {ns + "ShopFirstPurchaseGem6", ns + "ShopFirstPurchaseGemTotal"}},
                         Row{"coin_pack_x", true, false, false, {}}, Row{"coin_pack_3", false, false, false, {}}}) {
        log.names.clear();
        Shop::PaymentVerification::VerifyPurchaseResponseData d;
        d.isPackageFirstPurchase = r.package, d.isCoinFirstPurchase = r.coin, d.isGemFirstPurchase = r.gem;
        Shop::ShopPurchaseFlowHandler::SendAnalyticEvents(d, r.sku);
        EXPECT_EQ(log.names, r.sent) << r.sku;
    }
    // Traced: coin is read as 5 and then replaced by 8, so the last entry wins. "Coin" and "GEM"
    // match whatever their case, coupon is ignored, and the gem entry with the amount "x" is
    // skipped, leaving 7. A flag counts only as a real boolean: the text "yes" reads as false,
    // just like the missing coin flag.
    auto read = Shop::PaymentVerification::VerifyPurchaseResponseData::Read(Json::parse(
        R"({"updated_wallet":[{"amount":5,"currency":{"name":"Coin"}},{"amount":9,"currency":{"name":"coupon"}},
            {"amount":"x","currency":{"name":"gem"}},{"amount":7,"currency":{"name":"GEM"}},{"amount":8,"currency":{"name":"coin"}}],
            "first_purchase":true,"gem_first_purchase":"yes"})"));
    EXPECT_EQ(read.cointCount, 8);
    EXPECT_EQ(read.gemCount, 7);
    EXPECT_TRUE(read.isPackageFirstPurchase);
    EXPECT_FALSE(read.isCoinFirstPurchase);
    EXPECT_FALSE(read.isGemFirstPurchase);
    // The log is a local object, so it has to leave the event manager before it goes out of scope.
    events->UnRegister(&log);
    Foundation::ServiceLocator::Clear();
}

TEST(ShopPurchaseRules, TheVerificationBodyAndTheOrderNumber) {
    Shop::PaymentVerification::DefaultPurchaseVerifierRequest r;
    // An empty order number must leave "order_id" out of the body instead of sending it empty.
    for (const char* order : {"", "123"}) {
        r.SetRequestData("bazaar", "coin_pack_3", "tok", "com.pardavel.game", order);
        Foundation::JsonObject body;
        r.AddParametersToJsonObject(body);
        // Compares the exact text, so the order of the keys is checked as well as their values.
        EXPECT_EQ(body.ToJsonString(), std::string(R"({"market_name":"bazaar","shop_package_sku":"coin_pack_3","transaction_id":"tok",)") +
                                           R"("game_package_name":"com.pardavel.game")" + (*order ? R"(,"order_id":"123"})" : "}"));
    }
    // The 16 bytes are read as one signed number with the lowest byte first: 123 in bytes[0] gives
    // 123. The sign is dropped, so all bits set, which is -1, gives 1.
    unsigned char bytes[16] = {};
    EXPECT_EQ(Shop::PaymentVerification::HillaPayInterface::OrderIdFromBytes(bytes), 0);
    bytes[0] = 123;
    EXPECT_EQ(Shop::PaymentVerification::HillaPayInterface::OrderIdFromBytes(bytes), 123);
    std::memset(bytes, 0xff, sizeof bytes);  // -1 as a signed integer
    EXPECT_EQ(Shop::PaymentVerification::HillaPayInterface::OrderIdFromBytes(bytes), 1);
    bytes[15] = 0x7f;  // 2^127 - 1
    // This value doesn't fit into 64 bits, so only the range is checked: the result must be
    // neither negative nor the largest int64_t.
    const int64_t big = Shop::PaymentVerification::HillaPayInterface::OrderIdFromBytes(bytes);
    EXPECT_GE(big, 0);
    EXPECT_LT(big, INT64_MAX);
    EXPECT_EQ(::ZarinPalPurchaseHandler::NewNonce().size(), 20u);
    // Every value of the relay's address is percent-encoded.
    const std::string address = ::ZarinPalPurchaseHandler::RelayAddress("https://relay", "pardavel://game?a!b&c", "x y", "7",
                                                                            "com.pardavel.game", 11);
    EXPECT_EQ(address.find(' '), std::string::npos);
    EXPECT_EQ(address.find("a!b&c"), std::string::npos);
    EXPECT_NE(address.find("&packageId=11&market=QDV_ZARINPAL"), std::string::npos);
}

// Covers the whole life of a record: numbered, stored, read by a second journal, refused when
// malformed.
TEST(ShopPurchaseRules, TheJournalReadsBackAndRefusesBadText) {
    FoundationTest::TempFolder folder;
    Platform::PreferenceStore store(folder.Path() / "credentials.json", true);
    Shop::PurchaseJournal journal(&store);
    Shop::JournalEntry e;
    // The number comes from the journal and not from the caller; it is taken before Put() so that
    // the entry is complete when stored.
    e.number = journal.TakeNumber();
    e.market = 1, e.sku = "coin_pack_3", e.packageId = 11, e.verificationPath = "/api/player/verify/payment/";
    e.token = "t", e.key = "k", e.state = "paid", e.created = 5, e.updated = 6;
    journal.Put(e);
    // A second journal on the same store stands for the next start: it can know the entry only
    // from the stored text.
    Shop::PurchaseJournal reopened(&store);
    ASSERT_EQ(reopened.Entries().size(), 1u);
    EXPECT_EQ(reopened.Entries()[0], e);
    // The counter is stored too, so a number handed out before a restart is not given out again.
    EXPECT_GT(reopened.TakeNumber(), e.number);
    // In order: not a list, an entry that is no object, missing fields, an unknown market 9, and
    // an unknown state "lost". The last two have all their fields, so the one bad value alone
    // causes the refusal.
    for (const char* bad : {"{}", "[1]", R"([{"number":1}])",
                            R"([{"number":1,"market":9,"sku":"","package_id":1,"verification_path":"","token":"","order_id":"","key":"","nonce":"","state":"paid","created":0,"updated":0}])",
                            R"([{"number":1,"market":0,"sku":"","package_id":1,"verification_path":"","token":"","order_id":"","key":"","nonce":"","state":"lost","created":0,"updated":0}])"})
        EXPECT_FALSE(Shop::PurchaseJournal::Decode(bad)) << bad;
    // An unreadable journal is set aside, not overwritten.
    store.SetString(Shop::PurchaseJournal::Key, "[{]");
    EXPECT_TRUE(reopened.Entries().empty());
    EXPECT_EQ(store.GetString(std::string(Shop::PurchaseJournal::Key) + "_unreadable"), "[{]");
}

TEST(ShopManagerRules, TheHomeTimeZone) {
    struct Row {
        Platform::TimeZoneInfo zone;
        bool home;
    };
    // Each home row matches through a different text: the zone id, the long name, and "+0330" as a
    // name. The second and third have an offset of 0, so the words decide and not the offset.
    for (const Row& r : {Row{Platform::TimeZoneInfo::Fixed("Asia/Tehran", "IRST", std::chrono::minutes(210)), true},
                         Row{Platform::TimeZoneInfo::Fixed("Etc/X", "Iran Standard Time", std::chrono::minutes(0), "x"), true},
                         Row{Platform::TimeZoneInfo::Fixed("Etc/Y", "+0330", std::chrono::minutes(0), "y"), true},
                         Row{Platform::TimeZoneInfo::Fixed("Europe/Berlin", "CET", std::chrono::minutes(60)), false}}) {
        Platform::LocalTimeZone::Set(r.zone);
        EXPECT_EQ(Shop::ShopManager::IsInCorrectTimeZone(), r.home) << r.zone.id;
    }
    Platform::LocalTimeZone::Set(Platform::TimeZoneInfo::Fixed("Europe/Berlin", "CET", std::chrono::minutes(60)));
    // The word list is shared and returned by reference, so this assignment changes the rule for
    // the whole process. With these words the Berlin zone refused above becomes home, matched
    // although its id is capitalised.
    Shop::ShopManager::HomeZoneWords() = {"berlin", "germany"};
    EXPECT_TRUE(Shop::ShopManager::IsInCorrectTimeZone());
    // Puts the words and the system's zone back, since later tests in the same process would
    // otherwise run with the changed ones.
    Shop::ShopManager::HomeZoneWords() = {"tehran", "iran"};
    Platform::LocalTimeZone::UseSystem();
}

}  // namespace
