// The limited-offer cards on the simulated server-corrected clock: before the start, running with
// its stock, none left, ended; and the shop page's limited section against the local main server.
#include "tests/meta/ShopFixture.h"

#include "foundation/FeatureLevelCacheScheduler.h"
#include "foundation/GeneralPurposePopupAndStateManager.h"
#include "foundation/GlobalActionRunner.h"
#include "foundation/Utility.h"
#include "match/screen/InventoryStickerContainer.h"
#include "meta/economy/LimitedOfferCards.h"
#include "meta/economy/LimitedOffers.h"
#include "meta/economy/ShopPage.h"
#include "meta/economy/ShopPreview.h"
#include "platform/core/UtcClock.h"
#include "ui/LoadingOverlay.h"

namespace ShopTest {
namespace {

namespace Lim = Features::LayerThree::Shop::LimitedOffer;
using Shop::ShopItem;
using Shop::ShopPackage;

// The name goes to both the item and the package, so a test sets one string for the two. Start and
// end are Unix seconds on the server's clock. The default image matches the sticker that the first
// fixture registers, so a sticker card finds its picture unless the test passes another.
ShopPackage Offer(const std::string& name, int64_t start, int64_t end, int count, const std::string& image = "laugh") {
    return ShopPackage(7, "1", "", "", 30, image, "", {ShopItem(1, 1, image, name, 4001, 0)}, name, "", "the offer", count, start, end);
}

// Fixture for cards alone, with no server: the clock is simulated and the loop is advanced by
// hand, so countdown texts can be compared exactly.
class LimitedCards : public ::testing::Test {
protected:
    void SetUp() override {
        Platform::Loop::Main().Reset();
        // The clock must be fixed before the next statement reads it; server is then 1,800,000,000
        // - 3600 = 1,799,996,400 in each test.
        Platform::UtcClock::UseSimulated(std::chrono::system_clock::time_point{} + std::chrono::seconds(1'800'000'000));
        // The device runs an hour ahead of the server.
        server = Platform::UtcClock::NowUnixSeconds() - 3600;
        // Windows in the tests are given relative to server. A card that read the device's clock
        // would be 3600 seconds ahead and would find a window ending at server + 200 already over.
        Foundation::Utility::SetServerTime(server);
        stickers = std::make_shared<BoardGame::Kovra::Screen::InventoryStickerContainer>();
        Foundation::ServiceLocator::Register(stickers);
        stickers->Add(Foundation::StickerAsset("laugh", "spr_laugh"));
    }
    // The server time, the clock, the service locator and the main loop are shared by the whole
    // process, so they are put back here for the next test.
    void TearDown() override {
        Foundation::Utility::ResetServerTime();
        Platform::UtcClock::UseSystem();
        Foundation::ServiceLocator::Clear();
        Platform::Loop::Main().Reset();
    }
    // Server time when the test began, in Unix seconds. It stays fixed while the loop advances, so
    // it serves as the origin for windows.
    int64_t server = 0;
    std::shared_ptr<BoardGame::Kovra::Screen::InventoryStickerContainer> stickers;
    Platform::Ui::Widget root{"Root"};
};

TEST_F(LimitedCards, BeforeTheStartThenRunningThenEnded) {
    auto& card = root.Add<Lim::ShopLimitedAvatarPackagePresenter>("Card");
    // The start is 90 seconds off, which the countdown shows as 00:00:01:30, with two digits for
    // days, hours, minutes and seconds. Until then the stock line is a general text without the
    // number 3, and the button is off.
    card.Setup(Offer("avatar_owl", server + 90, server + 200, 3), nullptr, false);
    EXPECT_EQ(card.countdownPrefixText->GetText(), "شروع:");
    EXPECT_EQ(card.countdownTimerText->GetText(), "00:00:01:30");
    EXPECT_EQ(card.purchaseButtonText->GetText(), "بزودی");
    EXPECT_EQ(card.limitedCountText->GetText(), "به تعداد محدود!");
    EXPECT_FALSE(card.purchaseButton->interactable);
    EXPECT_EQ(card.bannerTitleText->GetText(), "the offer");
    // 91.5 seconds in quarter-second steps passes the start at 90 with some margin, so the card
    // has had time to switch from counting to the start to counting to the end.
    Platform::Loop::Main().Advance(91.5, 0.25);
    EXPECT_EQ(card.countdownPrefixText->GetText(), "زمان باقیمانده:");
    EXPECT_TRUE(card.purchaseButton->interactable);
    EXPECT_EQ(card.limitedCountText->GetText(), "3 عدد باقی مانده");
    EXPECT_FALSE(card.soldOutImage->ActiveSelf());
    // The total is now 91.5 + 112 = 203.5 seconds, past the end at 200. The countdown stops at
    // zero instead of going negative.
    Platform::Loop::Main().Advance(112, 0.25);
    EXPECT_FALSE(card.purchaseButton->interactable);
    EXPECT_EQ(card.countdownTimerText->GetText(), "00:00:00:00");
}

TEST_F(LimitedCards, NoneLeftAndNoWindow) {
    auto& avatar = root.Add<Lim::ShopLimitedAvatarPackagePresenter>("Avatar");
    avatar.Setup(Offer("avatar_owl", server - 10, server + 200, 0), nullptr, false);
    EXPECT_TRUE(avatar.soldOutImage->ActiveSelf());
    EXPECT_FALSE(avatar.purchaseGroup->ActiveSelf());
    // The avatar card hides the whole purchase group when nothing is left and leaves the button's
    // own flag on. The sticker card below switches the flag off instead, so the two need different
    // checks.
    EXPECT_TRUE(avatar.purchaseButton->interactable);
    auto& sticker = root.Add<Lim::ShopLimitedStickerPackagePresenter>("Sticker");
    ASSERT_TRUE(sticker.Setup(Offer("sticker_laugh", server - 10, server + 200, 0), nullptr, false));
    EXPECT_TRUE(sticker.soldOutImage->ActiveSelf());
    EXPECT_FALSE(sticker.purchaseButton->interactable);
    auto& never = root.Add<Lim::ShopLimitedFramePackagePresenter>("Frame");
    // Start and end of zero mean no window: the countdown stays at zero and the button is off,
    // although five are in stock.
    never.Setup(Offer("frame_gold", 0, 0, 5), nullptr, false);
    EXPECT_EQ(never.countdownTimerText->GetText(), "00:00:00:00");
    EXPECT_FALSE(never.purchaseButton->interactable);
    // An unknown sticker makes no card.
    auto& unknown = root.Add<Lim::ShopLimitedStickerPackagePresenter>("Unknown");
    // The image "nope" was not added to the sticker container, so Setup returns null, which a
    // caller has to check before using the card.
    EXPECT_EQ(unknown.Setup(Offer("sticker_x", server - 10, server + 200, 1, "nope"), nullptr, false), nullptr);
}

// Fixture for the whole page against the local server, with the services, the sticker pictures and
// the popup manager that the section and its purchase flow use.
class LimitedOnPage : public ShopOnServer {
protected:
    void SetUp() override {
        ShopOnServer::SetUp();
        Shop::ShopManager_ServiceInstaller().Install();
        Lim::LimitedOfferManager_ServiceInstaller().Install();
        Lim::InstallShopPageLimitedOffers();
        Foundation::ServiceLocator::Register(std::make_shared<LoadingOverlay>());
        auto stickers = std::make_shared<BoardGame::Kovra::Screen::InventoryStickerContainer>();
        stickers->Add(Foundation::StickerAsset("cry", "spr_cry"));
        stickers->Add(Foundation::StickerAsset("laugh", "spr_laugh"));
        Foundation::ServiceLocator::Register(stickers);
        popups = std::make_unique<Foundation::GeneralPurposePopupAndStateManager>();
        Foundation::PrimitiveGameManager::PopupAndStateManagerInstance = popups.get();
        // Preferences can outlive a test, so the stored shop entry is removed before the page is
        // made; otherwise an earlier package list could stand in for the server's.
        Platform::Preferences().DeleteKey(std::string(Foundation::FeatureLevelCacheScheduler::KeyPrefix) + Shop::ShopManager::CacheKey);
        page = std::make_unique<Shop::Shop_Page>();
        page->OnBeforeStateChange(nullptr);
    }
    void TearDown() override {
        // The page goes first, while the popup manager still exists, and the static instance
        // pointer is cleared before the manager it points to is destroyed.
        page.reset();
        // This accessor hands out static state that outlives the page, so it is emptied for the
        // tests that follow.
        Shop::Shop_Page::LimitedOfferTiles() = nullptr;
        Foundation::PrimitiveGameManager::PopupAndStateManagerInstance = nullptr;
        popups.reset();
        ShopOnServer::TearDown();
    }
    // Finds a card by package id and by card type. A card of another type with the same id, or one
    // without package data, does not count, and null means no match yet, which suits polling.
    template <class T>
    T* Card(int id) const {
        for (auto* w : page->LimitedOfferPackagePresenters())
            if (auto* c = dynamic_cast<T*>(w); c && c->PackageData() && c->PackageData()->id() == id) return c;
        return nullptr;
    }
    std::unique_ptr<Foundation::GeneralPurposePopupAndStateManager> popups;
    std::unique_ptr<Shop::Shop_Page> page;
};

TEST_F(LimitedOnPage, TheSectionShowsTheCardsAndABuyLowersTheStockShownNext) {
    Control("player/" + std::to_string(tokens.id), {{"balances", {{"coin", 0}, {"Gem", 30}}}});
    Foundation::WalletDataGetterRequestService::RefreshIfInstalled();
    // The refresh is answered while the loop ticks, so the test waits until the client's wallet
    // holds the 30 gems before it opens the page.
    ASSERT_TRUE(TickUntil([&] {
        auto gem = wallet->Container().FindCurrency("Gem");
        return gem && gem->GetAmount() == 30;
    }));
    // The target section is set before PrepareState, the call that starts the page.
    page->targetSection = "Discount";
    page->PrepareState(nullptr);
    ASSERT_TRUE(TickUntil([&] { return Card<Lim::ShopLimitedAvatarPackagePresenter>(71) != nullptr; }));
    EXPECT_TRUE(page->limitedOfferSection->ActiveSelf());
    EXPECT_GE(log.Count("Features.Global.MicroEvents.LimitedOfferExistEvent"), 1);
    EXPECT_NE(Card<Lim::ShopLimitedStickerPackagePresenter>(72), nullptr);
    auto* soldOut = Card<Lim::ShopLimitedStickerPackagePresenter>(74);
    ASSERT_NE(soldOut, nullptr);
    EXPECT_TRUE(soldOut->soldOutImage->ActiveSelf());
    EXPECT_FALSE(soldOut->purchaseButton->interactable);
    auto* frame = Card<Lim::ShopLimitedFramePackagePresenter>(73);
    ASSERT_NE(frame, nullptr);
    EXPECT_EQ(frame->countdownPrefixText->GetText(), "شروع:");
    auto* owl = Card<Lim::ShopLimitedAvatarPackagePresenter>(71);
    EXPECT_EQ(owl->limitedCountText->GetText(), "3 عدد باقی مانده");

    // The card's button buys nothing by itself; it opens a preview, and the preview's button makes
    // the purchase.
    owl->purchaseButton->onClick.Invoke();
    auto* preview = page->OpenPreview();
    ASSERT_NE(preview, nullptr);
    preview->button->onClick.Invoke();
    // The card is looked up again on each pass, because the page may rebuild its cards after a
    // purchase and owl could then point to a card that is gone.
    ASSERT_TRUE(TickUntil([&] {
        auto* c = Card<Lim::ShopLimitedAvatarPackagePresenter>(71);
        return c && c->limitedCountText->GetText() == "2 عدد باقی مانده";
    }));
    // The 30 gems given at the start were the exact price, so nothing is left.
    EXPECT_EQ(Balance("Gem"), 0);
    EXPECT_TRUE(AuditClean());

    // Past the end on the server's clock the purchase is refused as expired.
    Control("clock", {{"offset_seconds", 3 * 86400}});
    auto late = server->IssueTokens();  // the first player's token has run out by then
    auto refused = Call("POST", "/api/player/purchase_with_out_cash/", {{"shop_package", 72}}, "late", late.access);
    // This requires that a reply arrived, not that the purchase went through; the refusal is told
    // by the code in the body.
    ASSERT_TRUE(refused);
    EXPECT_EQ(nlohmann::json::parse(refused->body).value("code", ""), "expired");
}

}  // namespace
}  // namespace ShopTest
