// Advanced and limited offers' data: the offer reader, the adapter and the converter over the
// edge cases, one bad offer among good ones, the bought cache, the limited reply parser, and both
// managers against the local main server.
#include "tests/meta/ShopFixture.h"

#include "meta/economy/AdvancedOffers.h"
#include "meta/economy/LimitedOffers.h"

namespace ShopTest {
namespace {

namespace Alo = Features::LayerThree::Shop::AdvancedLimitedOffer;
namespace Lim = Features::LayerThree::Shop::LimitedOffer;
using Foundation::Json;

// A good offer; `patch` is merged onto it.
Json Offer(const Json& patch = Json::object()) {
    Json o = Json::parse(R"({"id":12,"start_offer_at":"1000","end_offer_at":"2000","total_use_limit":50,"per_player_use_limit":1,
      "next_offer_time":"","advanced_offer_shop_package":{"id":212,"badge":"hot","display_price":12.5,"priority":3,"sku":"",
      "type_display_value":"coin_free","name":"free","market":[1,3],
      "items":[{"currency":{"id":"5","name":"Avatar_Gold","image":{"id":"77"}},"name":"gold","amount":1,"display_amount":1,
                "unit":{"name":"gem"}}],
      "image":{"reward_info":{"set_from_client":true},"payment_info":{"discount_percentage":0},"supporter_info":{}}}})");
    // merge_patch merges objects key by key, removes a key whose patch value is null, and replaces
    // arrays whole. A null in a patch therefore tests a missing key, and a patch for `items` has
    // to repeat all the item parts it needs. Nulls inside such an array stay as real nulls.
    o.merge_patch(patch);
    return o;
}

// Tells the two stages of failure apart: "unreadable" when the reader rejects the JSON, the
// adapter's own message when a needed part is missing or malformed, and an empty string when the
// offer adapts.
std::string AdaptError(Json offer) {
    auto r = Alo::AdvancedOfferResponse::Read(offer);
    if (!r) return "unreadable";
    try {
        Alo::AdvancedOfferResponseAdapter::AdaptResponseData(&*r, false);
    } catch (const Alo::AdapterError& e) {
        return e.what();
    }
    return "";
}

TEST(AdvancedOfferAdapter, EdgeCases) {
    struct Row {
        const char* name;
        Json patch;
        std::function<void(const Alo::ALOModel&)> check;
    };
    const Row rows[] = {
        {"limited", {{"total_use_limit", 29999}},
         [](const Alo::ALOModel& m) {
             // 29999 is the last limited value; the next row's 30000 already means unlimited.
             EXPECT_TRUE(m.QuantityLimit->IsLimitedQuantitiesOffer);
             EXPECT_EQ(m.QuantityLimit->RemainingQuantity, 29999);
         }},
        {"unlimited", {{"total_use_limit", 30000}}, [](const Alo::ALOModel& m) { EXPECT_FALSE(m.QuantityLimit->IsLimitedQuantitiesOffer); }},
        {"no turn", Json::object(),
         [](const Alo::ALOModel& m) {
             // Without `offer_turn` the offer counts as turn 1 of 1, and the period is still
             // filled in. An explicit 1 of 1 is not periodic either.
             EXPECT_FALSE(m.Period->IsPeriodic);
             EXPECT_EQ(m.Period->CurrentPeriod, 1);
             EXPECT_EQ(m.Period->PeriodsCount, 1);
         }},
        {"one turn", {{"offer_turn", {{"total_offers", 1}, {"turn", 1}}}}, [](const Alo::ALOModel& m) { EXPECT_FALSE(m.Period->IsPeriodic); }},
        {"turn 2 of 3", {{"offer_turn", {{"total_offers", 3}, {"turn", 2}}}},
         [](const Alo::ALOModel& m) {
             EXPECT_TRUE(m.Period->IsPeriodic);
             EXPECT_EQ(m.Period->CurrentPeriod, 2);
             EXPECT_EQ(m.Period->PeriodsCount, 3);
         }},
        {"next undeclared", Json::object(), [](const Alo::ALOModel& m) { EXPECT_FALSE(m.TimeLimit->IsNextOfferStartTimeDeclared); }},
        {"next abc", {{"next_offer_time", "abc"}},
         [](const Alo::ALOModel& m) {
             // Text that is not a number still counts as declared, with a start of 0. Only the
             // empty text in the base offer means undeclared.
             EXPECT_TRUE(m.TimeLimit->IsNextOfferStartTimeDeclared);
             EXPECT_EQ(m.TimeLimit->NextOfferStartTime, 0);
         }},
        {"times", {{"next_offer_time", "3000"}},
         [](const Alo::ALOModel& m) {
             // The reply carries these times as text; the model holds them as numbers.
             EXPECT_EQ(m.TimeLimit->OfferStartTime, 1000);
             EXPECT_EQ(m.TimeLimit->OfferEndTime, 2000);
             EXPECT_EQ(m.TimeLimit->NextOfferStartTime, 3000);
         }},
        {"avatar kind", Json::object(),
         [](const Alo::ALOModel& m) {
             // The kind comes from the currency's name, "Avatar_Gold", whatever its case. The
             // asset id is the image's id, 77, and not the currency's, 5.
             EXPECT_EQ(m.Reward->AssetType, "avatar");
             EXPECT_EQ(m.Reward->AssetId, "77");
         }},
        {"no kind word", {{"advanced_offer_shop_package", {{"items", {{{"currency", {{"name", "bomb"}, {"image", {{"id", "9"}}}}}}}}}}},
         [](const Alo::ALOModel& m) {
             // A name without a known kind word gives an empty kind, but the image id is kept.
             EXPECT_EQ(m.Reward->AssetType, "");
             EXPECT_EQ(m.Reward->AssetId, "9");
         }},
        {"two items", {{"advanced_offer_shop_package", {{"items", {{{"currency", {{"name", "coin"}, {"image", {{"id", "c"}}}}}}, {{"currency", {{"name", "gem"}}}}}}}}},
         [](const Alo::ALOModel& m) { EXPECT_EQ(m.Reward->AssetType, "package"); }},
        {"unit GEM", Json::object(), [](const Alo::ALOModel& m) { EXPECT_EQ(m.Payment->Currency, Alo::CurrencyType::Gem); }},
        {"unit empty", {{"advanced_offer_shop_package", {{"items", {{{"currency", {{"name", "coin"}, {"image", {{"id", "c"}}}}}, {"unit", {{"name", ""}}}}}}}}},
         [](const Alo::ALOModel& m) { EXPECT_EQ(m.Payment->Currency, Alo::CurrencyType::HardCurrency); }},
        {"unit unknown", {{"advanced_offer_shop_package", {{"items", {{{"currency", {{"name", "coin"}, {"image", {{"id", "c"}}}}}, {"unit", {{"name", "toman"}}}}}}}}},
         [](const Alo::ALOModel& m) { EXPECT_EQ(m.Payment->Currency, Alo::CurrencyType::HardCurrency); }},
        {"12.5", Json::object(), [](const Alo::ALOModel& m) { EXPECT_EQ(m.Payment->NormalPrice, 12); }},
        {"13.5 truncated", {{"advanced_offer_shop_package", {{"display_price", 13.5}}}},
         [](const Alo::ALOModel& m) {
             // 13.5 settles how prices are cut. 12.5 gives 12 both by truncation and by rounding
             // half to even, whereas 13.5 would round to 14 and only truncation gives 13.
             EXPECT_EQ(m.Payment->NormalPrice, 13);
             EXPECT_EQ(m.Payment->PriceAfterDiscount, 13);
         }},
        {"discount", {{"advanced_offer_shop_package", {{"image", {{"payment_info", {{"discount_percentage", 20}}}}}}}},
         [](const Alo::ALOModel& m) {
             // The percentage alone turns on both flags; the patch gives no price before the
             // discount.
             EXPECT_TRUE(m.Payment->HasDiscount);
             EXPECT_TRUE(m.Payment->ShowDiscountBadgeOnButton);
         }},
        {"supporter", {{"advanced_offer_shop_package", {{"has_supporter", true}, {"support_type", "gold"}}}},
         [](const Alo::ALOModel& m) {
             // These come from the package's `has_supporter` and `support_type`, not from the
             // image's `supporter_info`, which is empty in the base offer.
             EXPECT_TRUE(m.SupporterInfo->IsSupporterActive);
             EXPECT_EQ(m.SupporterInfo->SupporterType, "gold");
         }},
    };
    for (const auto& r : rows) {
        SCOPED_TRACE(r.name);
        auto offer = Alo::AdvancedOfferResponse::Read(Offer(r.patch));
        // The adapter gets a pointer into this optional, so the offer is kept in a local that
        // lives until the check has run.
        ASSERT_TRUE(offer);
        r.check(Alo::AdvancedOfferResponseAdapter::AdaptResponseData(&*offer, false));
    }

    // An empty end is reported as missing.
    EXPECT_EQ(AdaptError(Offer({{"end_offer_at", ""}})), "EndOfferAt is missing in the response");
    // The whole text has to be a number: "12a" is refused and not read as 12. The next start is
    // more lenient, as the "next abc" row shows.
    EXPECT_EQ(AdaptError(Offer({{"end_offer_at", "12a"}})), "Invalid EndOfferAt format: 12a");
    // The null removes the key from the base offer, so this is an absent start.
    EXPECT_EQ(AdaptError(Offer({{"start_offer_at", nullptr}})), "StartOfferAt is missing in the response");
    EXPECT_EQ(AdaptError(Offer({{"advanced_offer_shop_package", nullptr}})), "AdvancedOfferShopPackage is missing in the response");
    EXPECT_EQ(AdaptError(Offer({{"advanced_offer_shop_package", {{"image", nullptr}}}})), "AloModel is missing in the response");
    // The base offer carries an empty `supporter_info` because the adapter insists on the section,
    // even with nothing in it.
    EXPECT_EQ(AdaptError(Offer({{"advanced_offer_shop_package", {{"image", {{"supporter_info", nullptr}}}}}})),
              "SupporterInfo is missing in the response");
    EXPECT_THROW(Alo::AdvancedOfferResponseAdapter::AdaptResponseData(nullptr, false), Alo::AdapterError);
    // A value of the wrong type makes the offer unreadable.
    EXPECT_EQ(AdaptError(Offer({{"total_use_limit", "many"}})), "unreadable");
    // A wrong type deep inside the image is enough to reject the whole offer.
    EXPECT_EQ(AdaptError(Offer({{"advanced_offer_shop_package", {{"image", {{"theme_info", 3}}}}}})), "unreadable");
}

TEST(AdvancedOfferAdapter, ConvertsToAShopPackage) {
    // The patch replaces both items, so the second currency's null id reaches the reader as a
    // null.
    auto offer = Alo::AdvancedOfferResponse::Read(Offer({{"advanced_offer_shop_package",
                                                          {{"display_price", 13.5},
                                                           {"start_time", "2030-01-01T00:00:00Z"},
                                                           {"items", {{{"currency", {{"id", "1001"}, {"name", "coin"}, {"image", {{"id", "c1"}}}}}, {"name", "c"}, {"amount", 7}},
                                                                      {{"currency", {{"id", nullptr}, {"name", "Avatar_x"}}}, {"amount", 1}}}}}}}));
    ASSERT_TRUE(offer);
    const auto p = Alo::AdvancedOfferShopPackageAdapter::ToShopPackage(&*offer->advancedOfferShopPackage);
    EXPECT_EQ(p.id(), 212);
    EXPECT_EQ(p.price(), 13);
    // The number 3 becomes text, as the shop package keeps its priority in a string.
    EXPECT_EQ(p.priority(), "3");
    EXPECT_EQ(p.badgeName(), "hot");
    // -1 stands for a package without a count; a given count of 4 passes through below.
    EXPECT_EQ(p.count(), -1);
    // The package's image has no id here, so the picture is the one of the first item.
    EXPECT_EQ(p.imageId(), "c1");
    // The ISO time becomes Unix milliseconds: 1,893,456,000 seconds times 1000.
    EXPECT_EQ(p.offerStartTime(), 1893456000000LL);
    ASSERT_EQ(p.items().size(), 2u);
    EXPECT_EQ(p.items()[0].currencyID(), 1001);
    // Neither item has a unit, and the currency's name decides: "coin" gives Coin and "Avatar_x"
    // falls back to Cash.
    EXPECT_EQ(p.items()[0].unitName(), int(Shop::CurrencyName::Coin));
    // A null currency id becomes 0.
    EXPECT_EQ(p.items()[1].currencyID(), 0);
    EXPECT_EQ(p.items()[1].unitName(), int(Shop::CurrencyName::Cash));
    auto nullBadge = Alo::AdvancedOfferResponse::Read(Offer({{"advanced_offer_shop_package", {{"badge", nullptr}, {"count", 4}}}}));
    const auto q = Alo::AdvancedOfferShopPackageAdapter::ToShopPackage(&*nullBadge->advancedOfferShopPackage);
    EXPECT_EQ(q.badgeName(), "");
    EXPECT_EQ(q.count(), 4);
    EXPECT_THROW(Alo::AdvancedOfferShopPackageAdapter::ToShopPackage(nullptr), Alo::AdapterError);
}

TEST(AdvancedOfferReply, ABadOfferIsSkippedAndTheOthersLoad) {
    // Four ways to be left out stand between two good offers: a missing market list, a wrong type,
    // an entry that is no object and another market's offer. Offer 5 after them shows that reading
    // goes on past each one.
    Json reply = Json::array({Offer({{"id", 1}}), Offer({{"id", 2}, {"advanced_offer_shop_package", {{"market", nullptr}}}}),
                              Offer({{"id", 3}, {"total_use_limit", "x"}}), Json("junk"),
                              Offer({{"id", 4}, {"advanced_offer_shop_package", {{"market", {2}}}}}), Offer({{"id", 5}})});
    Alo::GetAllAdvancedLimitedOffersResponse forThree(reply, 3);
    std::vector<int> ids;
    for (const auto& o : forThree.GetAllAdvancedLimitedOfferResponses()) ids.push_back(o->Id);
    EXPECT_EQ(ids, (std::vector<int>{1, 5}));
    // For market 2 only offer 4 is left, since 1 and 5 list markets 1 and 3.
    EXPECT_EQ(Alo::GetAllAdvancedLimitedOffersResponse(reply, 2).GetAllAdvancedLimitedOfferResponses().size(), 1u);
    EXPECT_TRUE(Alo::GetAllAdvancedLimitedOffersResponse(Json::array(), 3).GetAllAdvancedLimitedOfferResponses().empty());
}

TEST(AdvancedOfferModel, WritesOnlyItsKeysAndReadsThemBack) {
    auto model = Alo::ALOModel::Read(Json::parse(R"({"theme_info":{"use_default_theme":true,"default_theme_id":2,
        "background":{"image_url":"http://x/b.png","fade_image_url":null}},"title_info":{"title":"t"},"unknown":5,
        "payment_info":{"discount_percentage":20,"price_before_discount":50,"NormalPrice":99}})"));
    ASSERT_TRUE(model);
    EXPECT_EQ(model->Payment->NormalPrice, 0);  // a client field is never read
    // What is written shows what was read: the unknown key and the client-side payment fields must
    // not come back out.
    const Json out = model->ToJson();
    EXPECT_FALSE(out["payment_info"].contains("NormalPrice"));
    EXPECT_FALSE(out["payment_info"].contains("HasBought"));
    // A section absent from the input is written as null and not left out.
    EXPECT_TRUE(out["reward_info"].is_null());
    EXPECT_EQ(out["theme_info"]["default_theme_id"], 2);
    auto again = Alo::ALOModel::Read(out);
    ASSERT_TRUE(again);
    // Comparing the JSON of both passes shows that nothing more is lost after the first.
    EXPECT_EQ(again->ToJson(), out);
    std::string where;
    EXPECT_FALSE(Alo::ALOModel::Read(Json::parse(R"({"title_info":{"title":{}}})"), &where));
    // The reader names the path of the value it refused, starting from "image", the key under
    // which the model sits in an offer.
    EXPECT_EQ(where, "image.title_info.title");
}

class OffersData : public ShopOnServer {};

TEST_F(OffersData, TheBoughtCacheFollowsTheRecordsAndThePurchases) {
    Alo::AdvancedLimitedOfferManager m;
    Alo::AdvancedOfferResponse a, b;
    a.Id = 12, b.Id = 40;
    auto& prefs = Platform::Preferences();
    EXPECT_FALSE(m.IsOfferBought(a));
    m.SaveToBoughtOfferId(a);
    m.SaveToBoughtOfferId(a);
    // Saving appends without looking for the id first, so a repeated purchase is listed twice. The
    // bought check still works.
    EXPECT_EQ(prefs.GetString("BoughtOffers"), "[12,12]");
    EXPECT_TRUE(m.IsOfferBought(a));
    EXPECT_FALSE(m.IsOfferBought(b));
    // The server's records replace the cache whole, so an empty list clears purchases saved on the
    // device.
    m.HandleResponse(Alo::GetPurchasedAdvancedLimitedOffersRecordsResponse(Json::parse("[]")));
    EXPECT_EQ(prefs.GetString("BoughtOffers"), "[]");
    EXPECT_FALSE(m.IsOfferBought(a));
    // No records at all is stored as the text "null", which reads as nothing bought.
    m.UpdateCache(std::nullopt);
    EXPECT_EQ(prefs.GetString("BoughtOffers"), "null");
    EXPECT_FALSE(m.IsOfferBought(a));
    m.SaveToBoughtOfferId(b);  // an unreadable cache counts as empty
    EXPECT_EQ(prefs.GetString("BoughtOffers"), "[40]");
    // A reply that is not a list leaves the cache as it was, unlike the empty list above.
    m.HandleResponse(Alo::GetPurchasedAdvancedLimitedOffersRecordsResponse(Json::parse(R"({"not":"a list"})")));
    EXPECT_EQ(prefs.GetString("BoughtOffers"), "[40]");

    // Against the server: a purchase's record replaces the cache at the next fetch.
    Control("player/" + std::to_string(tokens.id), {{"balances", {{"Gem", 100}}}});
    // The purchase names the package, 210, while the record and the cache hold the offer's
    // schedule id, 110.
    ASSERT_EQ(Call("POST", "/api/player/advanced_offer_purchase_without_cash/", {{"shop_package", 210}}, "k1")->status, 200);
    bool done = false;
    m.GetAllPurchasedAdvancedLimitedOffersFromServer([&] { done = true; }, nullptr, false);
    ASSERT_TRUE(TickUntil([&] { return done; }));
    // The 40 saved earlier is gone, because the server has no record of it.
    EXPECT_EQ(prefs.GetString("BoughtOffers"), "[110]");
}

TEST_F(OffersData, TheManagerKeepsTheBuildsMarketsOffers) {
    Alo::AdvancedLimitedOfferManager m;
    EXPECT_FALSE(m.IsThereAnyAdvancedLimitedOffer());
    bool done = false;
    m.GetAllAdvancedLimitedOffersFromServer([&] { done = true; }, nullptr, false);
    ASSERT_TRUE(TickUntil([&] { return done; }));
    ASSERT_TRUE(m.GetAdvancedLimitedOffers());
    EXPECT_TRUE(m.IsThereAnyAdvancedLimitedOffer());
    std::set<int> ids;
    for (const auto& o : *m.GetAdvancedLimitedOffers()) ids.insert(o->Id);
    EXPECT_TRUE(ids.count(110));
    EXPECT_TRUE(ids.count(117));  // readable; its end fails only when adapted
    // Offer 116 belongs to market 2 alone, so the expected count depends on the market this build
    // is made for.
    EXPECT_EQ(ids.count(116), Shop::ShopManager::MarketServerId() == 2 ? 1u : 0u);

    // A failed fetch keeps the list.
    server->SetReply(Alo::GetAdvancedLimitedOfferPackageRequest::Path, {500, "{}"});
    bool failed = false;
    m.GetAllAdvancedLimitedOffersFromServer(nullptr, [&] { failed = true; }, false);
    ASSERT_TRUE(TickUntil([&] { return failed; }));
    EXPECT_EQ(m.GetAdvancedLimitedOffers()->size(), ids.size());
}

TEST(LimitedOfferReply, EdgeCases) {
    const Json reply = Json::parse(R"([
      {"id":1,"market":[1,3],"price":19.9,"count":4,"start_time":100,"expired_at":200,"image":{"id":"17"},
       "items":[{"currency":{"id":5,"name":"Coin","image":{"id":"c"}},"amount":10,"unit":{"name":"GEM"}}]},
      {"id":2,"market":[1,3],"image":{"id":"shopitem_17"},"items":[{"currency":{"name":"coin"},"amount":1}]},
      {"id":3,"market":[1,3],"items":[{"currency":{"name":"avatar_1","image":{"id":"a1"}},"unit":{"name":"coin"}},
                                       {"currency":{"name":"sticker_2","image":{"id":"s2"}}}]},
      {"id":4,"items":[{"currency":{"name":"avatar_1"}}]},
      {"id":5,"market":[1,3],"items":[]},
      {"id":6,"market":[2],"items":[{"currency":{"name":"avatar_1"}}]}])");
    // For market 3 the first three remain. Offer 4 has no market list, 5 has no items and 6 is for
    // market 2.
    Lim::GetAllLimitedOffersResponse parsed(reply, 3);
    const auto& list = parsed.GetShopItems();
    ASSERT_EQ(list.size(), 3u);
    // Truncated like the advanced offers' prices: 19.9 gives 19.
    EXPECT_EQ(list[0].price(), 19);
    EXPECT_EQ(list[0].count(), 4);
    // Numeric times are passed on unchanged.
    EXPECT_EQ(list[0].offerStartTime(), 100);
    EXPECT_EQ(list[0].offerEndTime(), 200);
    // A currency package's picture id gets the "shopitem_" prefix, and the second offer, which
    // already has it, does not get it twice.
    EXPECT_EQ(list[0].imageId(), "shopitem_17");
    // The item's unit wins over the currency's name: "GEM" gives Gem although the currency is
    // "Coin".
    EXPECT_EQ(list[0].items()[0].unitName(), int(Shop::CurrencyName::Gem));
    EXPECT_EQ(list[0].items()[0].currencyID(), 5);
    EXPECT_EQ(list[1].imageId(), "shopitem_17");
    // A missing count is 0 here, where the advanced offers' converter gives -1.
    EXPECT_EQ(list[1].count(), 0);
    EXPECT_EQ(list[2].imageId(), "s2");  // the last sticker or avatar item wins
    EXPECT_EQ(list[2].items()[0].unitName(), int(Shop::CurrencyName::Coin));
    EXPECT_EQ(Lim::GetAllLimitedOffersResponse(reply, 2).GetShopItems().size(), 1u);
    EXPECT_TRUE(Lim::GetAllLimitedOffersResponse::isShopPackageIsCurrency("gem"));
    // The comparison is case-sensitive, so a caller has to pass the name in lower case.
    EXPECT_FALSE(Lim::GetAllLimitedOffersResponse::isShopPackageIsCurrency("Gem"));
    EXPECT_EQ(Lim::GetAllLimitedOffersResponse::EnsureShopItemPrefix("9"), "shopitem_9");
}

TEST_F(OffersData, TheLimitedOffersReachTheShopManager) {
    Shop::ShopManager_ServiceInstaller().Install();
    Lim::LimitedOfferManager_ServiceInstaller().Install();
    auto shop = Foundation::ServiceLocator::TryFind<Shop::ShopManager>();
    auto limited = Foundation::ServiceLocator::TryFind<Lim::LimitedOfferManager>();
    ASSERT_TRUE(shop && limited);
    bool done = false;
    // The fetch is asked of the shop manager, yet the limited offer manager must hold the result
    // too, so both have to be installed first.
    shop->GetAllLimitedOffersFromServer([&] { done = true; }, nullptr, false);
    ASSERT_TRUE(TickUntil([&] { return done; }));
    EXPECT_TRUE(limited->IsThereAnyLimittedOffer());
    std::map<int, int> counts;
    for (const auto& p : shop->GetLimitedOffers()) counts[p.id()] = p.count();
    EXPECT_EQ(counts[71], 3);
    EXPECT_EQ(counts[74], 0);
    // A purchase lowers the stock seen at the next fetch.
    Control("player/" + std::to_string(tokens.id), {{"balances", {{"Gem", 30}}}});
    ASSERT_EQ(Call("POST", "/api/player/purchase_with_out_cash/", {{"shop_package", 71}}, "k1")->status, 200);
    // Without this reset the wait would end at once, and the old stock of 3 would be read.
    done = false;
    shop->GetAllLimitedOffersFromServer([&] { done = true; }, nullptr, false);
    ASSERT_TRUE(TickUntil([&] { return done; }));
    for (const auto& p : shop->GetLimitedOffers())
        if (p.id() == 71) EXPECT_EQ(p.count(), 2);
    EXPECT_TRUE(AuditClean());
}

}  // namespace
}  // namespace ShopTest
