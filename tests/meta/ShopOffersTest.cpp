// The special offer and starter pack records and their first-receipt flags, the coin and gem tile,
// and the in-match currency shop against the local main server.
#include "tests/meta/ShopFixture.h"

#include "foundation/FlagsHolder.h"
#include "foundation/GeneralPurposePopupAndStateManager.h"
#include "foundation/GlobalActionRunner.h"
#include "match/screen/InventoryStickerContainer.h"
#include "meta/economy/ShopTiles.h"
#include "meta/economy/SpecialOfferPopups.h"
#include "meta/matchmaking/MainPageServices.h"
#include "ui/LoadingOverlay.h"
#include "ui/MessagePopupTitleAndContentContainer.h"
#include "ui/Popup_Message.h"
#include "meta/economy/SpecialOffers.h"
#include "meta/startup/AnalyticsEvents.h"
#include "ui/ToastController.h"

namespace ShopTest {
namespace {

namespace Offer = Features::LayerThree::SpecialOffer;
using Foundation::Json;

TEST(SpecialOfferRecords, ItemsPricesAndTheOfferId) {
    // The sample mixes "Coin" with "coin", has both a price and a display price, and ends with an
    // entry that is no object. The reader must match the name in either case and skip the entry
    // without rejecting the offer.
    auto offer = Offer::SpecialOfferData::Read(Json::parse(R"({"id":41,"price":100000,"display_price":49999.9,"sku":"s",
        "expired_at":99,"image":{"offer_id":"41x","popup_title":"t"},
        "items":[{"currency":{"name":"Coin","image":{"id":"c"}},"amount":5},{"currency":{"name":"avatar_a","image":{"id":"7"}},"amount":1},
                 {"currency":{"name":"sticker_b","image":{"id":"s1"}},"amount":1},{"currency":{"name":"avatar_c","image":{"id":"8"}},"amount":1},
                 {"currency":{"name":"coin"},"amount":9},"junk"]})"),
                                                 "expired_at");
    ASSERT_TRUE(offer);
    EXPECT_EQ(offer->coinAmount, 9);  // a later coin item wins
    // The ids come from each item's image and not from the currency's name, and they keep the
    // order of the list.
    EXPECT_EQ(offer->avatarIds, (std::vector<std::string>{"7", "8"}));
    EXPECT_EQ(offer->stickerIds, (std::vector<std::string>{"s1"}));
    // The display price is the one used, not the 100000, and its fraction is cut off: 49999.9
    // gives 49999, not 50000.
    EXPECT_EQ(offer->Price(), 49999);  // charged and reported as the integer
    EXPECT_EQ(offer->expireAt, 99);
    EXPECT_EQ(offer->remainingTime, 99);
    EXPECT_TRUE(offer->isAvatarActive);
    // "41x" is refused as a whole; the leading 41 is not taken.
    EXPECT_EQ(offer->OfferIdAsInt(), -1);  // not a number
    // A negative price and a document that is not an object both give no record at all, so callers
    // must test the result before using it.
    EXPECT_FALSE(Offer::SpecialOfferData::Read(Json::parse(R"({"price":-1})"), "expired_at"));
    EXPECT_FALSE(Offer::SpecialOfferData::Read(Json::parse("[1]"), "expired_at"));
}

TEST(SpecialOfferItemView, CurrenciesShowAnIconAndSeveralPicturesTakeTurns) {
    Platform::Loop::Main().Reset();
    auto stickers = std::make_shared<BoardGame::Kovra::Screen::InventoryStickerContainer>();
    // The container is registered before the views are set up, since they look up sticker ids in
    // it.
    Foundation::ServiceLocator::Register(stickers);
    stickers->Add(Foundation::StickerAsset("still", "spr_still"));
    // This sticker has a skeleton and an animation in place of a sprite, which is what selects the
    // spine presenter below.
    Foundation::StickerAsset dance("dance", "");
    dance.skeletonData = "skel";
    dance.animationName = "play";
    stickers->Add(dance);
    // Steps of 0.05 s, so one second is 20 ticks. The small margin keeps a rounding error in the
    // sum from adding one tick more.
    auto tick = [](double seconds) {
        for (double t = 0; t < seconds - 1e-9; t += 0.05) Platform::Loop::Main().Tick(0.05);
    };
    Offer::SpecialOfferSingleItem coins("coins");
    coins.Setup({Offer::SpecialOfferItemType::Coin, 2000, {}});
    EXPECT_EQ(coins.BackgroundArt(), "GoldBackArt");
    ASSERT_EQ(coins.ItemsHolder().ChildCount(), 1u);
    EXPECT_EQ(coins.ItemsHolder().Child(0).Rect().anchoredPosition.y, 35);
    // The currency icon sits in the holder but is not counted among the views that take turns.
    EXPECT_TRUE(coins.Views().empty());
    // Stickers: one view of the kind each known sticker needs; an unknown one is left out.
    Offer::SpecialOfferSingleItem one("stickers");
    one.Setup({Offer::SpecialOfferItemType::Sticker, 3, {"still", "gone", "dance"}});
    EXPECT_EQ(one.BackgroundArt(), "BlueBackArt");
    // Three ids were given and "gone" is unknown, so two views are made. The count text shows the
    // amount passed in and stays X3.
    ASSERT_EQ(one.Views().size(), 2u);
    EXPECT_NE(dynamic_cast<Foundation::StickerSpriteItemPresenter*>(one.Views()[0]), nullptr);
    EXPECT_NE(dynamic_cast<Foundation::StickerSpineItemPresenter*>(one.Views()[1]), nullptr);
    EXPECT_EQ(one.CountText().GetText(), "X3");
    Offer::SpecialOfferSingleItem single("single");
    single.Setup({Offer::SpecialOfferItemType::Sticker, 1, {"still"}});
    tick(1);
    EXPECT_EQ(single.Views()[0]->Rect().anchoredPosition.y, 0);  // one view stands still
    // Two avatars: the first slides in, stays, slides out; then the second.
    Offer::SpecialOfferSingleItem avatars("avatars");
    avatars.Setup({Offer::SpecialOfferItemType::Avatar, 2, {"7", "8"}});
    ASSERT_EQ(avatars.Views().size(), 2u);
    auto* first = avatars.Views()[0];
    auto* second = avatars.Views()[1];
    // The views start scaled down, before the first tick has run.
    EXPECT_FLOAT_EQ(first->Rect().localScale.x, 0.4f);
    tick(1);
    EXPECT_NEAR(first->Rect().anchoredPosition.y, 0, 1e-3);
    // The second avatar waits 200 below the centre while the first is on show.
    EXPECT_NEAR(second->Rect().anchoredPosition.y, -200, 1e-3);
    tick(4.4);  // 5.4 s: sliding out
    EXPECT_GT(first->Rect().anchoredPosition.y, 0);
    tick(2);  // 7.4 s: the second is in
    // After leaving at the top, the first is back at the waiting place below. The ticks add up to
    // 1 + 4.4 + 2 = 7.4 s.
    EXPECT_NEAR(first->Rect().anchoredPosition.y, -200, 1e-3);
    EXPECT_NEAR(second->Rect().anchoredPosition.y, 0, 1e-3);
    Foundation::ServiceLocator::Clear();
    Platform::Loop::Main().Reset();
}

TEST(ShopTile, BadgesPriceAndDiscount) {
    // The item's two amounts differ, 120 and 100, so the tile also shows the second one. In the
    // plain package below both are 10 and that part stays hidden.
    Shop::ShopPackage best(1, "1", "Best Selling", "", 150000, "shopitem_c", "coin_1",
                           {Shop::ShopItem(120, 100, "", "coin", 1, 0)}, "t", "", "n");
    Shop::ShopPackagePresenter tile;
    std::vector<std::string> pressed;
    tile.Setup(best, [&](const std::string& sku) { pressed.push_back(sku); });
    EXPECT_TRUE(tile.bestSellingBadge->ActiveSelf());
    EXPECT_FALSE(tile.mostPopularBadge->ActiveSelf());
    // Thousands are grouped, so 150000 reads 150,000, while 999 further down has no separator.
    EXPECT_EQ(tile.purchaseButtonText->GetText(), "150,000 ت");
    EXPECT_EQ(tile.amountText->GetText(), "120");
    EXPECT_TRUE(tile.displayReducedAmountContent->ActiveSelf());
    EXPECT_EQ(tile.displayAmountText->GetText(), "100");
    tile.purchaseButton->onClick.Invoke();
    // The press reports the sku and not the package's id.
    EXPECT_EQ(pressed, (std::vector<std::string>{"coin_1"}));
    Shop::ShopPackage plain(2, "1", "Cheapest", "", 999, "g", "gem_1", {Shop::ShopItem(10, 10, "", "gem", 2, 0)}, "t", "", "n");
    Shop::ShopPackagePresenter other;
    other.Setup(plain, nullptr);
    EXPECT_FALSE(other.bestSellingBadge->ActiveSelf());
    EXPECT_FALSE(other.mostPopularBadge->ActiveSelf());
    EXPECT_FALSE(other.displayReducedAmountContent->ActiveSelf());
    EXPECT_EQ(other.purchaseButtonText->GetText(), "999 ت");
}

// The first-receipt flag is global to the process, so it is lowered after each test or the next
// one could see it raised.
class OffersOnServer : public ShopOnServer {
protected:
    void TearDown() override {
        Foundation::FlagsHolder::IsFirstTimeGettingOccasionalOffer = false;
        ShopOnServer::TearDown();
    }
};

TEST_F(OffersOnServer, TheOfferIsSeenOnceAndAnEmptyListClearsIt) {
    Offer::SpecialOfferManager offers;
    for (int round = 0; round < 2; ++round) {
        bool done = false;
        // Lowered at the start of each round, so that in the second round a raised flag could only
        // come from the second receipt.
        Foundation::FlagsHolder::IsFirstTimeGettingOccasionalOffer = false;
        offers.GetSpecialOfferItemsRequest([&] { done = true; }, nullptr, false);
        ASSERT_TRUE(TickUntil([&] { return done; }));
        ASSERT_TRUE(offers.IsSpecialOfferAvailable());
        EXPECT_EQ(offers.GetSpecialOfferData()->coinAmount, 2000);
        EXPECT_EQ(offers.GetSpecialOfferData()->gemAmount, 20);
        EXPECT_EQ(offers.GetSpecialOfferData()->OfferIdAsInt(), 41);
        // The first receipt raises the flag; the same id again does not.
        EXPECT_EQ(Foundation::FlagsHolder::IsFirstTimeGettingOccasionalOffer, round == 0);
    }
    EXPECT_EQ(data->GetFieldOfType<Fields::LastOccasionalOfferId>().value, "41");
    // Bought: the list is empty and the record is gone.
    server->SetReply(Offer::SpecialOfferRequest::Path, {200, "[]", 0, 1});
    bool done = false;
    offers.GetSpecialOfferItemsRequest([&] { done = true; }, nullptr, false);
    ASSERT_TRUE(TickUntil([&] { return done; }));
    EXPECT_FALSE(offers.IsSpecialOfferAvailable());
    // The remembered id outlives the record, so the client still knows which offer it has already
    // seen.
    EXPECT_EQ(data->GetFieldOfType<Fields::LastOccasionalOfferId>().value, "41");
    // A failed fetch keeps what there was.
    bool starter = false, failed = false;
    offers.GetStarterPackItemsRequest([&] { starter = true; }, nullptr, false);
    ASSERT_TRUE(TickUntil([&] { return starter; }));
    ASSERT_TRUE(offers.IsStarterPackAvailable());
    // The starter pack was loaded just before, so the check after this error shows that a failed
    // fetch does not clear it. An empty list, as above, does.
    server->SetReply(Offer::StarterPackRequest::Path, {500, R"({"code":"server_error"})", 0, 1});
    offers.GetStarterPackItemsRequest(nullptr, [&] { failed = true; }, false);
    ASSERT_TRUE(TickUntil([&] { return failed; }));
    EXPECT_TRUE(offers.IsStarterPackAvailable());
    EXPECT_GT(offers.GetStarterPackData()->remainingTime, 0);
}

TEST_F(OffersOnServer, TheInMatchShopSellsThroughTheFlowAndReportsOnce) {
    auto shop = std::make_shared<Shop::ShopManager>();
    Foundation::ServiceLocator::Register(shop);
    auto toasts = std::make_shared<ToastController>();
    Foundation::ServiceLocator::Register(toasts);
    Shop::GamePlayCurrencyShopHandler handler;
    // Not loaded: the toast, no popup.
    server->SetReply(Shop::GamePlayShopPackageRetrieverRequest::Path, {500, R"({"code":"server_error"})", 0, 1});
    bool failed = false;
    handler.GetGamePlayShopPackagesData(nullptr, [&] { failed = true; });
    ASSERT_TRUE(TickUntil([&] { return failed; }));
    EXPECT_EQ(handler.OpenGamePlayCurrencyShop(), nullptr);
    // The two labels are joined because the text may be in either one. The comparison also demands
    // that the other is empty.
    EXPECT_EQ(toasts->TopToast().GetText() + toasts->BottomToast().GetText(), Shop::GamePlayCurrencyShopHandler::NotAvailableToast);

    bool loaded = false;
    handler.GetGamePlayShopPackagesData([&] { loaded = true; }, nullptr);
    ASSERT_TRUE(TickUntil([&] { return loaded; }));
    ASSERT_EQ(handler.Packages().size(), 2u);
    const int before = log.Count("Features.Global.MicroEvents.ShopPurchaseSuccessEvent");
    handler.RequestToPurchaseAPackage("coin_ingame_1");
    // The purchase is started without a callback, so the success event is what the test waits for.
    // The frames that follow would bring out a second one.
    ASSERT_TRUE(TickUntil([&] { return log.Count("Features.Global.MicroEvents.ShopPurchaseSuccessEvent") > before; }));
    Settle();
    EXPECT_EQ(log.Count("Features.Global.MicroEvents.ShopPurchaseSuccessEvent"), before + 1);
    EXPECT_EQ(Balance("coin"), 500);
    handler.RequestToPurchaseAPackage("unknown_sku");  // nothing
    Settle();
    // An unknown sku must not leave a purchase open in the coordinator.
    EXPECT_FALSE(Shop::PurchaseCoordinator::Installed()->HasOpenPurchase());
}

TEST(SpecialOfferPopup, TheCountdownSplitsDaysHoursMinutes) {
    // 90061 = 86400 + 3600 + 60 + 1, one day, one hour and one minute. The leftover second is
    // dropped, so 59 seconds show as all zeros.
    EXPECT_EQ(Offer::Popup_SpecialOffer::Split(90061), (std::array<int64_t, 3>{1, 1, 1}));
    EXPECT_EQ(Offer::Popup_SpecialOffer::Split(59), (std::array<int64_t, 3>{0, 0, 0}));
}

// Adds the offer manager, the loading overlay and a popup manager to the server fixture, all after
// the base SetUp because Boot empties the locator.
class OfferPopupOnServer : public OffersOnServer {
protected:
    void SetUp() override {
        OffersOnServer::SetUp();
        manager = std::make_shared<Offer::SpecialOfferManager>();
        Foundation::ServiceLocator::Register(manager);
        Foundation::ServiceLocator::Register(std::make_shared<LoadingOverlay>());
        popups = std::make_unique<Foundation::GeneralPurposePopupAndStateManager>();
        Foundation::PrimitiveGameManager::PopupAndStateManagerInstance = popups.get();
    }
    void TearDown() override {
        // The global pointer is cleared before the popup manager is destroyed, and the popups go
        // before the base class drops the services and stops the server.
        Foundation::PrimitiveGameManager::PopupAndStateManagerInstance = nullptr;
        popups.reset();
        OffersOnServer::TearDown();
    }
    // Null when no popup is open or when the top one is of another type, so it also serves as a
    // wait condition.
    Popup_Message* Message() { return dynamic_cast<Popup_Message*>(popups->Top()); }
    // Setup starts loading the offer, so any prepared reply has to be in place before this call.
    // The popup belongs to the manager, and the pointer is of use only while it is open.
    Offer::Popup_SpecialOffer* Open() {
        auto* popup = popups->OpenPopup<Offer::Popup_SpecialOffer>();
        popup->Setup();
        return popup;
    }
    std::shared_ptr<Offer::SpecialOfferManager> manager;
    std::unique_ptr<Foundation::GeneralPurposePopupAndStateManager> popups;
};

TEST_F(OfferPopupOnServer, ItemsThenAPurchaseThatEndsTheOffer) {
    auto* popup = Open();
    ASSERT_TRUE(TickUntil([&] { return popup->ItemsParent().ChildCount() > 0; }));
    ASSERT_EQ(popup->ItemsParent().ChildCount(), 2u);  // coins, then gems
    auto* coins = dynamic_cast<Offer::SpecialOfferSingleItem*>(&popup->ItemsParent().Child(0));
    ASSERT_NE(coins, nullptr);
    EXPECT_EQ(coins->BackgroundArt(), "GoldBackArt");
    EXPECT_EQ(coins->CountText().GetText(), "X2000");
    // One divider for two items: it stands between them.
    EXPECT_EQ(popup->ItemsDivider().ChildCount(), 1u);
    EXPECT_EQ(popup->DiscountedValue().GetText(), "79000 تومان");
    EXPECT_FALSE(popup->Days().GetText().empty());
    popup->BuyButton().onClick.Invoke();
    // Checked before any tick, so the button is locked by the press itself and not by the answer.
    // A second press cannot start a second purchase.
    EXPECT_FALSE(popup->BuyButton().interactable);
    ASSERT_TRUE(TickUntil([&] { return Message() != nullptr; }));
    EXPECT_EQ(Message()->ContentText().GetText(), MessagePopupTitleAndContentContainer::message_ShopPurchaseSuccessful);
    Message()->ConfirmButton().onClick.Invoke();
    Settle();
    // A bought offer raises two different events, each once: the occasional offer's own and the
    // general one.
    EXPECT_EQ(log.Count("Features.Global.MicroEvents.OccasionalSpecialOfferPurchaseSucceeded"), 1);
    EXPECT_EQ(log.Count("Features.Global.MicroEvents.SpecialOfferPurchaseSuccess"), 1);
    EXPECT_EQ(Balance("coin"), 2000);
    EXPECT_EQ(Balance("Gem"), 20);
    EXPECT_TRUE(AuditClean());
}

TEST_F(OfferPopupOnServer, AnEndedOrEmptyOfferSaysSoAndEndsOnlyItsIcon) {
    for (const char* reply : {R"([{"id":41,"display_price":10,"sku":"offer_occasional_1","expired_at":5,"image":{"offer_id":"41"}}])", "[]"}) {
        SCOPED_TRACE(reply);
        // Both rounds expect exactly one event, so the names from the round before have to go.
        log.names.clear();
        server->SetReply(Offer::SpecialOfferRequest::Path, {200, reply, 0, 1});
        Open();
        ASSERT_TRUE(TickUntil([&] { return Message() != nullptr; }));
        EXPECT_EQ(Message()->ContentText().GetText(), Offer::Popup_SpecialOffer::TimeEndedText);
        Message()->ConfirmButton().onClick.Invoke();
        Settle();
        // The event comes although nothing was bought, since it is what ends the offer's icon. The
        // starter pack's event must stay away.
        EXPECT_EQ(log.Count("Features.Global.MicroEvents.OccasionalSpecialOfferPurchaseSucceeded"), 1);
        EXPECT_EQ(log.Count("Features.Global.MicroEvents.StarterPackPurchaseSucceeded"), 0);
        // Closes what the round left open, so that the next round's wait cannot be met by an old
        // message.
        popups->CloseAllPopups(0);
        Settle();
    }
}

}  // namespace
}  // namespace ShopTest
