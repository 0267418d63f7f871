// The advanced offers on the headless shop page against the local main server: cards in
// priority order with the bad offers left out, ownership by asset id, the gem offer through the
// preview, the free offer at once (matched among the advanced offers while a shop package has
// its id), the real-money offer through the store stand-in, a refusal's popup, and the rebuild.
#include "tests/meta/ShopFixture.h"

#include "foundation/FeatureLevelCacheScheduler.h"
#include "foundation/GeneralPurposePopupAndStateManager.h"
#include "foundation/GlobalActionRunner.h"
#include "match/screen/InventoryStickerContainer.h"
#include "meta/economy/AdvancedOfferShopPage.h"
#include "meta/economy/ShopPage.h"
#include "meta/economy/ShopPreview.h"
#include "platform/core/Screen.h"
#include "server/ImageLoadManager.h"
#include "ui/LoadingOverlay.h"
#include "ui/MessagePopupTitleAndContentContainer.h"
#include "ui/Popup_Message.h"

namespace ShopTest {
namespace {

namespace Alo = Features::LayerThree::Shop::AdvancedLimitedOffer;

class AdvancedOffersOnPage : public ShopOnServer {
protected:
    void SetUp() override {
        ShopOnServer::SetUp();
        Shop::ShopManager_ServiceInstaller().Install();
        Alo::AdvancedLimitedOfferManager_ServiceInstaller().Install();
        Alo::InstallShopPageAdvancedOffers();
        Foundation::ServiceLocator::Register(std::make_shared<LoadingOverlay>());
        Foundation::ServiceLocator::Register(std::make_shared<ImageLoadManager>(Platform::CacheFolder(folder / "images")));
        Foundation::ServiceLocator::Register(std::make_shared<BoardGame::Kovra::Screen::InventoryStickerContainer>());
        popups = std::make_unique<Foundation::GeneralPurposePopupAndStateManager>();
        Foundation::PrimitiveGameManager::PopupAndStateManagerInstance = popups.get();
        Platform::Preferences().DeleteKey(std::string(Foundation::FeatureLevelCacheScheduler::KeyPrefix) + Shop::ShopManager::CacheKey);
        page = std::make_unique<Shop::Shop_Page>();
        page->OnBeforeStateChange(nullptr);
    }
    void TearDown() override {
        page.reset();
        Shop::Shop_Page::AdvancedOffers() = nullptr;
        Foundation::PrimitiveGameManager::PopupAndStateManagerInstance = nullptr;
        popups.reset();
        ShopOnServer::TearDown();
    }
    Alo::ALO_Shop_Page_Adapter* Adapter() const { return dynamic_cast<Alo::ALO_Shop_Page_Adapter*>(page->AdvancedOfferAdapter()); }
    // Opens the page and waits until every card shown has its sprites and set-up.
    void OpenAndWait(size_t cards) {
        page->targetSection = "Discount";
        page->PrepareState(nullptr);
        ASSERT_TRUE(TickUntil([&] { return Adapter() && Adapter()->GetALOModelToResponseCollection().size() == cards; })) << Shown().size();
        Settle();
    }
    std::vector<int> Shown() const {
        std::vector<int> ids;
        if (!Adapter()) return ids;
        for (auto* card : Adapter()->Cards())
            for (const auto& [model, response] : Adapter()->GetALOModelToResponseCollection())
                if (model == card->Model()) ids.push_back(response->Id);
        return ids;
    }
    Alo::ALOPresenter* Card(int scheduleId) const {
        for (auto* card : Adapter()->Cards())
            for (const auto& [model, response] : Adapter()->GetALOModelToResponseCollection())
                if (model == card->Model() && response->Id == scheduleId) return card;
        return nullptr;
    }
    bool Bought(int scheduleId) const {
        auto* card = Card(scheduleId);
        return card && card->View().afterBuyPriceButton->ActiveSelf() && !card->View().priceButton->interactable;
    }
    Popup_Message* Message() const { return dynamic_cast<Popup_Message*>(popups->Top()); }

    std::unique_ptr<Foundation::GeneralPurposePopupAndStateManager> popups;
    std::unique_ptr<Shop::Shop_Page> page;
    // By priority; the bad layout (0), the broken end (9), no supporter part (10) and another market's left out.
    const std::vector<int> expected = {110, 112, 102, 113, 114, 111, 115};
};

TEST_F(AdvancedOffersOnPage, CardsInPriorityOrderWithBadOffersLeftOutAndOwnershipByAssetId) {
    // The owl's asset id is 1002 and its picture's id 8: owned by id, bought without a cache entry.
    Control("player/" + std::to_string(tokens.id), {{"assets", {1002}}});
    Foundation::WalletDataGetterRequestService::RefreshIfInstalled();
    ASSERT_TRUE(TickUntil([&] { return wallet->Inventory().FindAsset(1002) != nullptr; }));
    OpenAndWait(expected.size());
    EXPECT_EQ(Shown(), expected);
    EXPECT_TRUE(page->limitedOfferSection->ActiveSelf());
    EXPECT_TRUE(Bought(115));
    EXPECT_FALSE(Bought(110));
    EXPECT_EQ(Platform::Preferences().GetString("BoughtOffers"), "[]");
    // Themes: the fox's downloaded background is on its card; the owl keeps its layout's own.
    EXPECT_NE(Card(110)->View().backgroundImage->texture, nullptr);
    EXPECT_EQ(Card(115)->View().backgroundImage->texture, nullptr);
    EXPECT_NE(Card(110)->Name(), Card(112)->Name());  // theme 1 and theme 0 layouts
    // A tall screen scales the section.
    Platform::Screen::SetSize(1080, 2340);
    page->RefreshPackagesStatus();
    ASSERT_TRUE(TickUntil([&] { return page->limitedOfferSection->Rect().localScale.x < 0.9f; }));
    Platform::Screen::SetSize(1080, 1920);
}

TEST_F(AdvancedOffersOnPage, AGemOfferThroughThePreviewAndAFreeOfferAtOnce) {
    Control("player/" + std::to_string(tokens.id), {{"balances", {{"coin", 0}, {"Gem", 50}}}});
    OpenAndWait(expected.size());
    Card(110)->View().priceButton->Click();
    auto* preview = page->OpenPreview() ? page->OpenPreview() : dynamic_cast<Shop::Popup_CosmeticPurchasePreview*>(popups->Top());
    ASSERT_NE(preview, nullptr);
    preview->button->onClick.Invoke();
    ASSERT_TRUE(TickUntil([&] { return Bought(110) && Balance("Gem") == 10; }));
    EXPECT_EQ(Platform::Preferences().GetString("BoughtOffers"), "[110]");
    // The page refreshes; the rebuilt card is bought again by the cache.
    ASSERT_TRUE(TickUntil([&] { return Card(110) && Bought(110); }));
    popups->CloseAllPopups(0);

    // The free coins, package id 21 like the shop's fox: bought at once, matched among the advanced offers.
    const int avatarEvents = log.Count("Features.Global.MicroEvents.AvatarPurchaseSuccess");
    Card(112)->View().priceButton->Click();
    EXPECT_EQ(dynamic_cast<Shop::Popup_CosmeticPurchasePreview*>(popups->Top()), nullptr);
    Card(112)->View().priceButton->Click();  // a second tap while the first is in flight sends nothing
    ASSERT_TRUE(TickUntil([&] { return Bought(112); }));
    EXPECT_EQ(Balance("coin"), 200);
    EXPECT_EQ(Platform::Preferences().GetString("BoughtOffers"), "[110,112]");
    EXPECT_EQ(log.Count("Features.Global.MicroEvents.AvatarPurchaseSuccess"), avatarEvents);
    ASSERT_NE(Message(), nullptr);
    EXPECT_EQ(Message()->ContentText().GetText(), MessagePopupTitleAndContentContainer::message_ShopPurchaseSuccessful);
    EXPECT_TRUE(AuditClean());
}

TEST_F(AdvancedOffersOnPage, ARealMoneyOfferIsPaidInTheStoreAndVerifiedOnce) {
    OpenAndWait(expected.size());
    Card(114)->View().priceButton->Click();
    ASSERT_TRUE(TickUntil([&] { return Bought(114); }, 60));
    Settle();
    EXPECT_EQ(Balance("Gem"), 100);
    EXPECT_EQ(Platform::Preferences().GetString("BoughtOffers"), "[114]");
    auto records = Call("GET", "/api/player/advanced-offer-record");
    ASSERT_TRUE(records);
    EXPECT_EQ(nlohmann::json::parse(records->body), (nlohmann::json::array({{{"advanced_offer_schedule_id", 114}, {"count", 1}}})));
    EXPECT_TRUE(AuditClean());
}

TEST_F(AdvancedOffersOnPage, ARefusalShowsItsPopupAndTheCardStaysForSale) {
    OpenAndWait(expected.size());
    // The coupons cost 300 coins the player does not have.
    Card(111)->View().priceButton->Click();
    auto* preview = dynamic_cast<Shop::Popup_CosmeticPurchasePreview*>(popups->Top());
    ASSERT_NE(preview, nullptr);
    preview->button->onClick.Invoke();
    ASSERT_TRUE(TickUntil([&] { return Message() && Message()->ContentText().GetText() == "برای خرید به اندازه کافی سکه ندارید."; }))
        << (Message() ? "[" + Message()->TitleText().GetText() + "][" + Message()->ContentText().GetText() + "]" : std::string("none"));
    Settle();
    EXPECT_FALSE(Bought(111));
    EXPECT_TRUE(Card(111)->View().priceButton->interactable);
    EXPECT_EQ(Platform::Preferences().GetString("BoughtOffers"), "[]");
    EXPECT_TRUE(AuditClean());
}

}  // namespace
}  // namespace ShopTest
