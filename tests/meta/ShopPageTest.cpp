// The shop page, its tabs and section scrolling, the cosmetic and sticker tiles, the purchase
// preview and the sticker player; the page's roads against the local main server.
#include "tests/meta/ShopFixture.h"

#include "foundation/AssetManager.h"
#include "foundation/GeneralPurposePopupAndStateManager.h"
#include "foundation/GlobalActionRunner.h"
#include "match/screen/InventoryStickerContainer.h"
#include "meta/economy/ShopPage.h"
#include "meta/economy/ShopPreview.h"
#include "meta/economy/ShopTiles.h"
#include "meta/engagement/hud/Popup_RewardResult.h"
#include "meta/startup/AnalyticsEvents.h"
#include "foundation/FeatureLevelCacheScheduler.h"
#include "platform/core/LocalTimeZone.h"
#include "platform/ui/SpriteResources.h"
#include "platform/ui/TweenRunner.h"
#include "ui/LoadingOverlay.h"
#include "ui/MessagePopupTitleAndContentContainer.h"
#include "ui/MetaNavigationEvents.h"
#include "ui/Popup_Message.h"

namespace ShopTest {
namespace {

using Shop::ShopItem;
using Shop::ShopPackage;
using Sticker = Foundation::StickerAsset;
using Platform::Ui::Widget;

// A cosmetic package holding one item. The unit picks the currency it is paid in: 0 is gems and 1
// is coins, as the preview's currency sprite and the shortfall messages below show. The image
// doubles as the sticker's id, so a sticker package must pass the id under which the sticker list
// knows it.
ShopPackage Cosmetic(int id, const std::string& name, int assetId, int price = 50, int unit = 0, const std::string& image = "7") {
    return ShopPackage(id, "1", "", "", price, image, "", {ShopItem(1, 1, image, name, assetId, unit)}, name, "", name);
}
// A package of 100 coins or gems with a store sku, which Cosmetic leaves empty. The name, "coin"
// or "Gem", is what sends its tile to the coin or the gem section.
ShopPackage Currency(int id, const std::string& name, const std::string& sku, int price) {
    return ShopPackage(id, "1", "", "", price, "shopitem_" + name, sku, {ShopItem(100, 100, "", name, 1, 0)}, name, "", name);
}

// The services a page uses, with no server: events, data, wallet, assets, stickers and popups.
class ShopScreens : public ::testing::Test {
protected:
    // The loop and the service locator are shared by the whole process, so both are emptied first;
    // otherwise services or pending callbacks of an earlier test would leak in. The two stickers
    // cover both ways to draw one: "laugh" has a still sprite, "dance" has no sprite but a
    // skeleton and an animation name.
    void SetUp() override {
        Platform::Loop::Main().Reset();
        Foundation::ServiceLocator::Clear();
        events = std::make_shared<Foundation::BasicEventManager>();
        Foundation::ServiceLocator::Register(events);
        events->Register(&log);
        Foundation::ServiceLocator::Register(std::make_shared<Foundation::DataManager>());
        wallet = std::make_shared<Features::PlayerAssets::Wallet::WalletFeatureInitializer>(true);
        Foundation::ServiceLocator::Register(wallet);
        wallet->Initialize();
        stickers = std::make_shared<BoardGame::Kovra::Screen::InventoryStickerContainer>();
        Foundation::ServiceLocator::Register(stickers);
        Sticker still("laugh", "spr_laugh");
        stickers->Add(still);
        Sticker animated("dance", "");
        animated.skeletonData = "dance_skel";
        animated.animationName = "play";
        stickers->Add(animated);
        popups = std::make_unique<Foundation::GeneralPurposePopupAndStateManager>();
        // A raw pointer to an object this fixture owns; TearDown has to clear it again.
        Foundation::PrimitiveGameManager::PopupAndStateManagerInstance = popups.get();
    }
    // The instance pointer is cleared before the popups are destroyed, so nothing can reach a dead
    // manager through it. The final loop reset drops work that was still queued when the test
    // ended.
    void TearDown() override {
        Foundation::PrimitiveGameManager::PopupAndStateManagerInstance = nullptr;
        popups.reset();
        Foundation::ServiceLocator::Clear();
        Platform::Loop::Main().Reset();
    }
    // Puts the asset straight into the wallet's inventory, with no purchase. The type is Avatar
    // whatever the id, so use it for avatar ids such as 1001.
    void Own(int assetId) {
        using Tarvesk::PlayerAssets::Inventory::Runtime::Domain::Entities::AssetImplementation;
        using Tarvesk::PlayerAssets::Inventory::Runtime::Domain::Entities::AssetType;
        wallet->Inventory().AddAssetToInventory(std::make_shared<AssetImplementation>(assetId, "a", "", AssetType::Avatar));
    }
    // Looks at the topmost popup only. It is null both when nothing is open and when the top one
    // is of another type, so a message covered by another popup is not found.
    Popup_Message* Message() const { return dynamic_cast<Popup_Message*>(popups->Top()); }
    // Advances the main loop n times by dt seconds each. With the default step Frames(60) is one
    // second of animation, while Frames(1, 0.1) is a single long frame.
    void Frames(int n, double dt = 1.0 / 60) {
        for (int i = 0; i < n; ++i) Platform::Loop::Main().Tick(dt);
    }

    std::shared_ptr<Foundation::BasicEventManager> events;
    std::shared_ptr<Features::PlayerAssets::Wallet::WalletFeatureInitializer> wallet;
    std::shared_ptr<BoardGame::Kovra::Screen::InventoryStickerContainer> stickers;
    std::unique_ptr<Foundation::GeneralPurposePopupAndStateManager> popups;
    // Registered with the event manager by address, so it has to stay a member that outlives every
    // propagated event. Counts add up over the whole test unless names is cleared.
    EventLog log;
};

// Runs the avatar and the sticker tile through the same checks, each owned and not owned, since
// both must treat ownership alike.
TEST_F(ShopScreens, CosmeticTilesCallBackOnceWithTheirIdAndOwnedOnesCannotBePressed) {
    struct Row {
        bool owned;
        bool sticker;
    };
    for (const Row& r : {Row{false, false}, Row{true, false}, Row{false, true}, Row{true, true}}) {
        SCOPED_TRACE(std::to_string(r.owned) + (r.sticker ? " sticker" : " avatar"));
        std::vector<std::string> calls;
        auto record = [&](const std::string& id) { calls.push_back(id); };
        // Held by the base type so that the checks after the branch serve both kinds. The gem
        // image is a member of the derived types, so its pointer is taken before the tile is
        // moved; it stays valid because the move hands over ownership and leaves the tile where it
        // is.
        std::unique_ptr<Shop::ShopPackagePresenter> tile;
        Platform::Ui::Image* gem = nullptr;
        if (r.sticker) {
            auto t = std::make_unique<Shop::ShopStickerPackagePresenter>();
            // The sticker Setup returns null when it can't make a tile, so this must be a fatal
            // check. The id "laugh" is in the list with a still sprite, hence the sprite view on
            // and the spine view off.
            ASSERT_NE(t->Setup(Cosmetic(24, "sticker_laugh", 4001, 20, 0, "laugh"), record, r.owned), nullptr);
            EXPECT_TRUE(t->stickerSprite->ActiveSelf());
            EXPECT_FALSE(t->stickerSpine->ActiveSelf());
            gem = t->gemImage;
            tile = std::move(t);
        } else {
            auto t = std::make_unique<Shop::ShopAvatarPackagePresenter>();
            t->Setup(Cosmetic(21, "avatar_fox", 1001, 1500), record, r.owned);
            gem = t->gemImage;
            tile = std::move(t);
        }
        // Both the buy button and the tile behind it are locked for an owned cosmetic; leaving
        // either one pressable would still start a purchase.
        EXPECT_EQ(tile->purchaseButton->interactable, !r.owned);
        EXPECT_EQ(tile->tileButton->interactable, !r.owned);
        EXPECT_EQ(tile->alreadypurchasedText->ActiveSelf(), r.owned);
        EXPECT_EQ(tile->purchaseButtonText->ActiveSelf(), !r.owned);
        if (r.owned) {
            EXPECT_EQ(tile->alreadypurchasedText->GetText(), "خریداری شده");
            EXPECT_TRUE(tile->purchaseButtonUiEffect->ActiveSelf());
            EXPECT_FALSE(gem->ActiveSelf());
        } else {
            EXPECT_EQ(tile->purchaseButtonText->GetText(), r.sticker ? "20" : "1500");  // a plain integer, no " ت"
            EXPECT_TRUE(gem->ActiveSelf());
        }
        // Click reports whether the press went through, so a locked button gives false and no
        // callback. For the rest exactly one call is expected, carrying the package id as text:
        // "24" for the sticker, "21" for the avatar.
        EXPECT_EQ(tile->purchaseButton->Click(), !r.owned);
        EXPECT_EQ(calls, r.owned ? std::vector<std::string>{} : std::vector<std::string>{r.sticker ? "24" : "21"});
    }
    // A sticker the inventory's list lacks gets no tile; an animated one plays in the spine view.
    Shop::ShopStickerPackagePresenter missing, animated;
    EXPECT_EQ(missing.Setup(Cosmetic(25, "sticker_x", 4009, 20, 0, "nope"), nullptr, false), nullptr);
    // "dance" was added in SetUp with an empty sprite and a skeleton, which is what turns the
    // views round compared with "laugh". The null callback is fine here as the tile isn't pressed.
    ASSERT_NE(animated.Setup(Cosmetic(26, "sticker_dance", 4010, 20, 0, "dance"), nullptr, false), nullptr);
    EXPECT_TRUE(animated.stickerSpine->ActiveSelf());
    EXPECT_FALSE(animated.stickerSprite->ActiveSelf());
}

// Each row gets a fresh preview, so neither the pressed flag nor the views of one type can carry
// over to the next.
TEST_F(ShopScreens, ThePreviewShowsByTypeAndBuysOncePerOutcome) {
    struct Row {
        Shop::CosmeticTypes type;
        const char* title;
        // Name of the one view that must be on; every other view in the list must be off. It is
        // empty for Background, which has no view in the list and gets the bare title with no kind
        // in it.
        std::string ShownName;
    };
    const Row rows[] = {{Shop::CosmeticTypes::Avatar, "خرید آواتار", "ProfilePresenter"},
                        {Shop::CosmeticTypes::Frame, "خرید قاب", "FramePresenter"},
                        {Shop::CosmeticTypes::NamePlaque, "خرید پلاک", "NamePlaquePresenter"},
                        {Shop::CosmeticTypes::Sticker, "خرید استیکر", "StickerSprite"},
                        {Shop::CosmeticTypes::Background, "خرید", ""}};
    for (const auto& r : rows) {
        SCOPED_TRACE(r.title);
        Shop::Popup_CosmeticPurchasePreview preview;
        int requests = 0;
        // Price 1200 with unit 1, so the coin sprite is expected. The image "laugh" only matters
        // for the Sticker row, where the still sticker must use StickerSprite and leave
        // StickerSpine off.
        preview.Setup(Cosmetic(21, "x", 1, 1200, 1, "laugh"), [&] { ++requests; }, r.type);
        EXPECT_EQ(preview.popupTitleText->GetText(), r.title);
        EXPECT_EQ(preview.price->GetText(), "1200");
        EXPECT_EQ(preview.currencyImage->spriteId, preview.coinSprite);  // paid in coins
        for (const char* view : {"ProfilePresenter", "FramePresenter", "NamePlaquePresenter", "StickerSprite", "StickerSpine"})
            EXPECT_EQ(preview.ContentRoot().Find(view)->ActiveSelf(), r.ShownName == view) << view;
        // The first press sends the request and marks the preview as pressed; the second must be
        // swallowed by that mark. Without it a quick double tap would order twice, and requests
        // would be 2.
        preview.button->onClick.Invoke();
        preview.button->onClick.Invoke();  // before an outcome: nothing
        EXPECT_EQ(requests, 1);
        // A success lifts the pressed mark, yet no second purchase can start from here: the button
        // is hidden and the continue text takes its place.
        preview.PurchaseSuccessful(*preview.CurrentShopPackage());
        EXPECT_FALSE(preview.AlreadyPressed());
        EXPECT_EQ(preview.sureToBuyMessage->GetText(), "خرید با موفقیت انجام شد!");
        EXPECT_TRUE(preview.ticPurchaseConfirmed->ActiveSelf());
        EXPECT_FALSE(preview.button->ActiveSelf());
        EXPECT_TRUE(preview.continueText->ActiveSelf());
    }
}

// Here the type comes as a string and the price as a separate argument. Each row names the title
// and the one view expected for it.
TEST_F(ShopScreens, TheAdvancedOfferPreviewPicksItsContentAndTitle) {
    struct Row {
        std::string type;
        bool custom;
        std::string title, shown;
    };
    // Coupon and avatar use the custom image even without the flag, whereas a sticker shows its
    // own sprite unless the flag is set. A nameplate leaves the title as it was, and a package
    // shows none of the listed views.
    const Row rows[] = {{"coupon", false, "خرید کوپن", "CustomImage"},   {"avatar", false, "خرید آواتار", "CustomImage"},
                        {"sticker", false, "خرید استیکر", "StickerSprite"}, {"sticker", true, "خرید استیکر", "CustomImage"},
                        {"nameplate", false, "before", "NamePlaquePresenter"}, {"frame", false, "خرید قاب", "FramePresenter"},
                        {"package", false, "خرید بسته", ""}};
    for (const auto& r : rows) {
        SCOPED_TRACE(r.type + (r.custom ? " custom" : ""));
        Shop::Popup_CosmeticPurchasePreview preview;
        // A marker text, so that a type which doesn't touch the title can be told from one that
        // sets it. Only the nameplate row expects to find it still there.
        preview.popupTitleText->SetText("before");
        const ShopPackage offer(7, "1", "", "", 0, "laugh", "", {ShopItem(1, 1, "", "Gem", 1, 0)}, "", "", "");
        // The price shown is the 12.5 passed here, not the package's own price, which is 0. A
        // fraction keeps its decimals, unlike the whole prices on the tiles.
        preview.SetupAdvancedLimitedOffer(offer, 12.5f, nullptr, r.type, r.custom, "offer_art");
        EXPECT_EQ(preview.popupTitleText->GetText(), r.title);
        EXPECT_EQ(preview.price->GetText(), "12.5");
        EXPECT_EQ(preview.currencyImage->spriteId, preview.gemSprite);
        for (const char* view : {"CustomImage", "FramePresenter", "NamePlaquePresenter", "StickerSprite"})
            EXPECT_EQ(preview.ContentRoot().Find(view)->ActiveSelf(), r.shown == view) << view;
        if (r.shown == "CustomImage") EXPECT_EQ(preview.customImage->spriteId, "offer_art");
    }
}

TEST_F(ShopScreens, TheStickerPlayerStepsOnTheFrameClockAndRestsOnTheFirstSprite) {
    auto assets = std::make_shared<Foundation::AssetManager>();
    // The sticker has no sprite of its own, only a sheet name. The player finds the frames under
    // "SpriteStickers/" plus that name, so the path registered below has to match it.
    Sticker sheet("s1", "");
    sheet.spriteSheet = "laugh_sheet";
    assets->stickerAssetManager.assets.push_back(std::make_shared<Sticker>(sheet));
    Foundation::ServiceLocator::Register(assets);
    Platform::Ui::SpriteResources::Register("SpriteStickers/laugh_sheet", {"f0", "f1", "f2"});
    Shop::StickerAnimationPlayer player;
    // Set before Setup starts the animation. Each frame in the loop below lasts exactly one delay,
    // which makes one tick equal one step.
    player.delay = 0.1;
    player.Setup("s1", true);
    ASSERT_EQ(player.Sprites().size(), 3u);
    std::vector<std::string> shown;
    // Five ticks over three sprites: f0 appears on the first tick rather than at Setup, f2 on the
    // third, and the fourth starts again at f0.
    for (int i = 0; i < 5; ++i) {
        Frames(1, 0.1);
        shown.push_back(player.targetImage->spriteId);
    }
    // One sprite per delay, wrapping after the last.
    EXPECT_EQ(shown, (std::vector<std::string>{"f0", "f1", "f2", "f0", "f1"}));
    // The player stops in mid-cycle, with f1 showing. Stopping must bring it back to index 0 and
    // f0 even after another frame has passed, so a stopped sticker doesn't rest on an arbitrary
    // pose.
    player.StopAnimation();
    Frames(1);
    EXPECT_EQ(player.Indexer(), 0);
    EXPECT_EQ(player.targetImage->spriteId, "f0");
    Shop::StickerAnimationPlayer unknown;
    // An id that is not in the asset list leaves the player without sprites, and the frames that
    // follow must cope with the empty list instead of indexing into it.
    unknown.Setup("none", true);
    Frames(2);
    EXPECT_TRUE(unknown.Sprites().empty());
    // The sprite registry is shared by the process, so it is emptied to keep this sheet out of
    // later tests.
    Platform::Ui::SpriteResources::Clear();
}

// Five panels of known heights in a 1000-high view over a 2400-high content.
class ShopTabsTest : public ShopScreens {
protected:
    // Spacing is 0, so a section's top is simply the sum of the heights above it: 0, 400, 900,
    // 1400 and 1900. With a view of 1000 over a content of 2400, the scroll range is 1400, the
    // divisor in the expected targets.
    void SetUp() override {
        ShopScreens::SetUp();
        page = std::make_unique<Shop::Shop_Page>();
        nav = page->NavigateShopPageSectionComponent.get();
        page->scroll->Rect().sizeDelta = {1080, 1000};
        page->layoutGroupComponent->spacing = 0;
        const float heights[] = {400, 500, 500, 500, 500, 300};
        // One height is read per panel, so the array must be at least as long as the panel list;
        // add a height when a panel is added. All panels are switched on because hidden ones take
        // no room.
        for (size_t i = 0; i < nav->panels.size(); ++i) {
            nav->panels[i]->SetActive(true);
            nav->panels[i]->Rect().sizeDelta = {1080, heights[i]};
        }
        // The fitter is turned off before the height is set, or it could replace the fixed 2400
        // with a size of its own and move every expected target.
        page->layoutGroupComponent->contentSizeFitter.verticalFit = Platform::Ui::FitMode::Unconstrained;
        page->layoutGroupComponent->Rect().sizeDelta = {1080, 2400};
    }
    // Lets the scroll animation run for one second before reading where it stopped. 1 is the top
    // of the page and 0 the bottom.
    float Settled() {
        Frames(60);
        return page->scroll->NormalizedPosition().y;
    }
    std::unique_ptr<Shop::Shop_Page> page;
    // Owned by the page; valid only as long as page is.
    Shop::NavigateShopPageSection* nav;
};

TEST_F(ShopTabsTest, SectionTopsGiveClampedTargetsAndHiddenPanelsCannotBeReached) {
    struct Row {
        const char* section;
        float target;
    };
    // top / (content - viewport): Discount 0 -> 1; Coin 400/1400; Sticker 1400 -> 0; CosmeticOffer 1900 clamped to 0.
    for (const Row& r : {Row{"Coin", 1 - 400.f / 1400}, Row{"Discount", 1}, Row{"Sticker", 0}, Row{"CosmeticOffer", 0}}) {
        SCOPED_TRACE(r.section);
        ASSERT_TRUE(nav->Execute(r.section));
        // The target is known as soon as Execute returns, while the scroll needs frames to get
        // there. Checking both separates a wrong calculation from an animation that stops short.
        EXPECT_FLOAT_EQ(*nav->LastTarget(), r.target);
        EXPECT_NEAR(Settled(), r.target, 1e-3);
    }
    // The limited offers hidden: Discount cannot be scrolled to, and Coin's top moves up.
    nav->panels[0]->SetActive(false);
    EXPECT_FALSE(nav->Execute("Discount"));
    EXPECT_FALSE(nav->Execute("NoSuchSection"));
    ASSERT_TRUE(nav->Execute("Coin"));
    EXPECT_FLOAT_EQ(*nav->LastTarget(), 1);
    EXPECT_FLOAT_EQ(nav->SectionTops().at("Gem"), 500);
}

TEST_F(ShopTabsTest, TabsSelectScrollAndFollowTheLimitedOffers) {
    // A reference into the page's tabs, so the checks after each press see the current state.
    auto& selection = page->tabs->Selection();
    ASSERT_EQ(selection.Tabs().size(), 6u);
    EXPECT_EQ(selection.Current(), selection.Tabs().front());
    EXPECT_TRUE(selection.Current()->IsSelected());
    EXPECT_EQ(page->tabs->content->Child(0).Name(), "DiscountTab");
    auto* gem = page->tabs->TabOf("Gem");
    gem->onClick.Invoke();
    EXPECT_TRUE(gem->IsSelected());
    EXPECT_FALSE(selection.Tabs().front()->IsSelected());
    // Gem lies under Discount and Coin, 400 + 500 = 900, so the target is 1 - 900/1400, about
    // 0.357.
    EXPECT_NEAR(Settled(), 1 - 900.f / 1400, 1e-3);
    // The current tab again: reselected and scrolled again.
    page->scroll->SetVerticalNormalizedPosition(1);
    gem->onClick.Invoke();
    EXPECT_TRUE(gem->IsSelected());
    EXPECT_NEAR(Settled(), 1 - 900.f / 1400, 1e-3);
    auto* discount = page->tabs->TabOf("Discount");
    auto* effect = discount->Find<Shop::SetupTab>("DiscountTab")->effect;
    // The event alone drives the tab: without offers it can't be pressed and its effect is shown,
    // with offers it is the other way round. Going back to false proves that the change is not
    // one-way.
    for (bool exist : {false, true, false}) {
        events->Propagate(LimitedOfferExistEvent(exist), nullptr);
        EXPECT_EQ(discount->interactable, exist);
        EXPECT_EQ(effect->ActiveSelf(), !exist);
    }
}

// The page built from a package list with no server.
class ShopPageUnits : public ShopScreens {
protected:
    // The shop manager is registered before the page is built, so that the page can find it. Tests
    // then fill the manager by hand and call OnGetShopPackagesRequestSucceed themselves in place
    // of a fetch.
    void SetUp() override {
        ShopScreens::SetUp();
        shop = std::make_shared<Shop::ShopManager>();
        Foundation::ServiceLocator::Register(shop);
        page = std::make_unique<Shop::Shop_Page>();
        page->OnBeforeStateChange(nullptr);
    }
    // Names of the direct children in their order, which lets a test check the sorting and the
    // kind of each tile at once.
    std::vector<std::string> Names(const Widget& parent) const {
        std::vector<std::string> out;
        for (size_t i = 0; i < parent.ChildCount(); ++i) out.push_back(parent.Child(i).Name());
        return out;
    }
    std::shared_ptr<Shop::ShopManager> shop;
    std::unique_ptr<Shop::Shop_Page> page;
};

TEST_F(ShopPageUnits, TilesGoToTheirSectionsCosmeticsSortedAndUnknownStickersLeftOut) {
    // The order is mixed on purpose: plaque, frame and one avatar come in first, the other avatar
    // last. The section must still list avatars, then frames, then plaques.
    shop->SetShopPackagesForTest({Cosmetic(1, "nameplate_silver", 3001), Cosmetic(2, "frame_gold", 2001), Currency(3, "coin", "c1", 1000),
                                  Cosmetic(4, "avatar_fox", 1001), Cosmetic(5, "sticker_x", 4009, 20, 0, "nope"),
                                  Cosmetic(6, "sticker_laugh", 4001, 20, 0, "laugh"), Currency(7, "Gem", "g1", 2000),
                                  Cosmetic(8, "avatar_owl", 1002)});
    page->OnGetShopPackagesRequestSucceed();
    EXPECT_TRUE(page->DataCached());
    EXPECT_EQ(Names(*page->avatarPackagesParent), (std::vector<std::string>{"AvatarPackage", "AvatarPackage", "FramePackage", "PlaquePackage"}));
    EXPECT_EQ(page->coinPackagesParent->ChildCount(), 1u);
    EXPECT_EQ(page->gemPackagesParent->ChildCount(), 1u);
    EXPECT_EQ(page->stickerPackagesParent->ChildCount(), 1u);  // "nope" has no sticker
    // Eight packages give seven tiles: four cosmetics, one coin, one gem and one sticker. The
    // unknown sticker must not leave a null entry or an empty tile behind.
    EXPECT_EQ(page->PackagesPresenters().size(), 7u);
    for (auto* section : {page->coinSection, page->gemSection, page->stickerSection, page->avatarSection}) EXPECT_TRUE(section->ActiveSelf());
    EXPECT_FALSE(page->limitedOfferSection->ActiveSelf());
    // A rebuild replaces the tiles, and the layout refreshes at the end of the frame.
    page->OnGetShopPackagesRequestSucceed();
    // Still four and not eight: old tiles have to go before new ones are added, as the same
    // package list can arrive many times.
    EXPECT_EQ(page->avatarPackagesParent->ChildCount(), 4u);
    Frames(1);
    EXPECT_GE(page->LayoutRefreshes(), 1);
}

// The wallet starts without coins or gems, so each purchase here must end on the device, either at
// the ownership check or at the balance check.
TEST_F(ShopPageUnits, OwnedCosmeticsAndShortfallsOpenTheirMessagesAndSendNothing) {
    Own(1001);
    shop->SetShopPackagesForTest({Cosmetic(21, "avatar_fox", 1001, 50, 0), Cosmetic(22, "avatar_owl", 1002, 500, 1),
                                  Cosmetic(23, "frame_gold", 2001, 30, 0)});
    page->OnGetShopPackagesRequestSucceed();
    // Owned: the message and no preview.
    page->RequestToPurchaseWithoutCashShopPackage(Shop::Shop_Page::PackageList::Shop, "21");
    ASSERT_NE(Message(), nullptr);
    EXPECT_EQ(Message()->ContentText().GetText(), Shop::Shop_Page::AlreadyOwnedText);
    EXPECT_EQ(page->OpenPreview(), nullptr);
    // Clears the ownership message, so that the next check for an empty popup stack speaks only of
    // the call that follows.
    popups->CloseAllPopups(0);
    // An id of another list opens nothing.
    page->RequestToPurchaseWithoutCashShopPackage(Shop::Shop_Page::PackageList::Limited, "22");
    EXPECT_EQ(popups->Top(), nullptr);
    struct Row {
        const char* id;
        const char* text;
    };
    // No coins or gems in the wallet: the shortfall of the package's own currency.
    for (const Row& r : {Row{"22", "برای خرید به اندازه کافی سکه ندارید."}, Row{"23", "برای خرید به اندازه کافی الماس ندارید."}}) {
        SCOPED_TRACE(r.id);
        // Without this the second row would count the first row's event too and see 2.
        log.names.clear();
        page->RequestToPurchaseWithoutCashShopPackage(Shop::Shop_Page::PackageList::Shop, r.id);
        auto* preview = page->OpenPreview();
        ASSERT_NE(preview, nullptr);
        // The preview opens even when the player can't pay; the balance is checked only when its
        // button is pressed.
        preview->button->onClick.Invoke();
        ASSERT_NE(Message(), nullptr);
        EXPECT_EQ(Message()->ContentText().GetText(), r.text);
        EXPECT_EQ(log.Count("Features.Global.MicroEvents.NotEnoughCredit"), 1);
        // The preview isn't gone at once, so it gets a third of a second to close before it is
        // looked for.
        Frames(20);
        EXPECT_EQ(page->OpenPreview(), nullptr);  // closed
        popups->CloseAllPopups(0);
        Frames(2);
    }
}

TEST_F(ShopPageUnits, LimitedOffersFillTheirSectionOnlyWhenThereAreAny) {
    std::vector<ShopPackage> offers = {Cosmetic(91, "avatar_fox", 1001), Cosmetic(92, "coin", 1)};
    // Answers at once and reads offers by reference, so the test can change the list and refresh
    // again without setting a new fetcher.
    shop->limitedOfferFetcher = [&offers](std::function<void(std::vector<ShopPackage>)> done, Shop::Action) { done(offers); };
    page->RefreshLimitedOfferPackages();
    EXPECT_TRUE(page->limitedOfferSection->ActiveSelf());
    EXPECT_EQ(page->LimitedOfferPackagePresenters().size(), 1u);  // a coin offer gets no tile
    EXPECT_EQ(page->limitedOfferCategory->title->GetText(), Shop::Shop_Page::LimitedOfferDefaultTitle);
    EXPECT_EQ(log.Count("Features.Global.MicroEvents.LimitedOfferExistEvent"), 1);
    offers.clear();
    page->RefreshLimitedOfferPackages();
    EXPECT_FALSE(page->limitedOfferSection->ActiveSelf());
    EXPECT_TRUE(page->LimitedOfferPackagePresenters().empty());
    // An empty answer must also reach the tabs: with no offers to scroll to, the Discount tab is
    // locked along with the hidden section.
    EXPECT_FALSE(page->tabs->TabOf("Discount")->interactable);
    // The offers feature's own tiles replace the shop's.
    offers = {Cosmetic(93, "frame_x", 2001)};
    std::vector<std::string> kinds;
    // A hook shared by all pages rather than a member of this one. It gets the kind taken from the
    // package name, "frame" for "frame_x", and returns a widget that the parent already owns.
    Shop::Shop_Page::LimitedOfferTiles() = [&](Widget& parent, const std::string& kind, const ShopPackage&, Shop::Shop_Page::IdCallback,
                                               bool) -> Widget* {
        kinds.push_back(kind);
        return &parent.Add<Widget>("OffersTile");
    };
    page->RefreshLimitedOfferPackages();
    // Must be undone before the test ends: the hook is static and its lambda refers to the local
    // kinds, which would be gone when a later page called it.
    Shop::Shop_Page::LimitedOfferTiles() = nullptr;
    EXPECT_EQ(kinds, (std::vector<std::string>{"frame"}));
    EXPECT_EQ(page->limitedOfferPackagesParent->Child(0).Name(), "OffersTile");
}

// ---- against the local main server ----

class ShopPageOnServer : public ShopOnServer {
protected:
    // The sticker list starts empty here, unlike in ShopScreens, so a test that wants sticker
    // tiles has to add the sticker itself.
    void SetUp() override {
        ShopOnServer::SetUp();
        Shop::ShopManager_ServiceInstaller().Install();
        shop = Foundation::ServiceLocator::Find<Shop::ShopManager>();
        Foundation::ServiceLocator::Register(std::make_shared<LoadingOverlay>());
        stickers = std::make_shared<BoardGame::Kovra::Screen::InventoryStickerContainer>();
        Foundation::ServiceLocator::Register(stickers);
        popups = std::make_unique<Foundation::GeneralPurposePopupAndStateManager>();
        Foundation::PrimitiveGameManager::PopupAndStateManagerInstance = popups.get();
        // The cache entry lives in the preferences, outside the service locator. It is removed so
        // that nothing stored there by an earlier test can take the place of the first fetch.
        Platform::Preferences().DeleteKey(std::string(Foundation::FeatureLevelCacheScheduler::KeyPrefix) + Shop::ShopManager::CacheKey);
        page = std::make_unique<Shop::Shop_Page>();
        page->OnBeforeStateChange(nullptr);
    }
    // The page goes first, while the popups and services it uses still exist. The server fixture
    // is taken down last because everything else stands on it.
    void TearDown() override {
        page.reset();
        Foundation::PrimitiveGameManager::PopupAndStateManagerInstance = nullptr;
        popups.reset();
        ShopOnServer::TearDown();
    }
    // The callback must come before PrepareState returns, as it writes to a local. That means only
    // that the page may be shown; the packages arrive later, so callers wait for DataCached before
    // looking at tiles.
    void Open(const std::string& section = "Discount") {
        page->targetSection = section;
        bool prepared = false;
        page->PrepareState([&] { prepared = true; });
        EXPECT_TRUE(prepared);
    }
    Popup_Message* Message() const { return dynamic_cast<Popup_Message*>(popups->Top()); }
    // Finds a tile by its package id among the direct children, skipping widgets of other types
    // and tiles with no package yet. The parent owns the result, and a rebuild of the section
    // destroys it, so look the tile up again after one.
    template <class T>
    T* Tile(Widget& parent, int id) const {
        for (size_t i = 0; i < parent.ChildCount(); ++i)
            if (auto* t = dynamic_cast<T*>(&parent.Child(i)); t && t->PackageData() && t->PackageData()->id() == id) return t;
        return nullptr;
    }
    std::shared_ptr<Shop::ShopManager> shop;
    std::shared_ptr<BoardGame::Kovra::Screen::InventoryStickerContainer> stickers;
    std::unique_ptr<Foundation::GeneralPurposePopupAndStateManager> popups;
    std::unique_ptr<Shop::Shop_Page> page;
};

TEST_F(ShopPageOnServer, TheNavigationBarRefetchesAndASectionAfterTheFirstVisitReusesTheTiles) {
    Open();
    ASSERT_TRUE(TickUntil([&] { return page->DataCached(); }));
    EXPECT_TRUE(page->isFocused);
    EXPECT_EQ(log.Count("Features.Global.MicroEvents.VisitShopPage"), 1);
    EXPECT_EQ(page->coinPackagesParent->ChildCount(), 2u);
    EXPECT_EQ(page->gemPackagesParent->ChildCount(), 1u);
    EXPECT_EQ(page->avatarPackagesParent->ChildCount(), 3u);   // fox, owl, gold frame
    EXPECT_EQ(page->stickerPackagesParent->ChildCount(), 0u);  // "laugh" is not in the sticker list yet
    // A copy of the pointer list, so the comparison below proves that the very same tiles are kept
    // and not equal ones built anew.
    const auto tiles = page->PackagesPresenters();
    // Cleared by hand to act as a probe: if opening "Coin" went through the full preparation, the
    // flag would be true again and a second visit would be logged.
    page->isFocused = false;
    Open("Coin");
    Settle();
    EXPECT_EQ(page->PackagesPresenters(), tiles);
    EXPECT_FALSE(page->isFocused);
    EXPECT_EQ(log.Count("Features.Global.MicroEvents.VisitShopPage"), 1);
    // "Discount" always prepares again; the sticker now has its tile.
    stickers->Add(Sticker("laugh", "spr_laugh"));
    Open("Discount");
    ASSERT_TRUE(TickUntil([&] { return page->stickerPackagesParent->ChildCount() == 1; }));
    EXPECT_EQ(log.Count("Features.Global.MicroEvents.VisitShopPage"), 2);
    page->OnBeforeStateChange(nullptr);
    EXPECT_FALSE(page->isFocused);
}

TEST_F(ShopPageOnServer, OutsideTheHomeZoneTheHillaPayBuildShowsOnlyComingSoon) {
    auto container = std::make_shared<Features::Core::ApplicationMetaData::ApplicationMetaDataContainer>();
    // The config is a copy of the container's own, so only the market type differs from the
    // defaults.
    auto config = std::make_shared<Features::Core::ApplicationMetaData::ApplicationMetaDataConfig>(*container->GetMetaDataConfig());
    config->marketType = Features::Core::ApplicationMetaData::MarketType::Hillapay;
    container->SaveConfig(config);
    Foundation::ServiceLocator::Register(container);
    // The words are static, so the old ones are kept and put back. The made-up words can't match
    // the Berlin zone, which places the device outside the home zone.
    auto words = Shop::ShopManager::HomeZoneWords();
    Shop::ShopManager::HomeZoneWords() = {"nowhere-a", "nowhere-b"};
    Platform::LocalTimeZone::Set(Platform::TimeZoneInfo::Fixed("Europe/Berlin", "CET", std::chrono::minutes(60)));
    Open();
    Settle();
    // Both shared settings are restored before any check. The checks inside Open don't end the
    // test on failure, so these two lines are reached either way and later tests see the usual
    // zone.
    Shop::ShopManager::HomeZoneWords() = words;
    Platform::LocalTimeZone::UseSystem();
    EXPECT_TRUE(page->comingSoonText->ActiveSelf());
    EXPECT_FALSE(page->DataCached());
    // Nothing was fetched.
    EXPECT_TRUE(shop->GetShopPackagesList().empty());
    EXPECT_EQ(log.Count("Features.Global.MicroEvents.VisitShopPage"), 0);
}

TEST_F(ShopPageOnServer, ACosmeticBoughtWithGemsLeavesTheWalletAtOnceAndShowsAsOwned) {
    // Sets the balance on the server's side only; the refresh below brings it to the wallet, and
    // the wait makes sure that the purchase starts from 80 on both sides.
    Control("player/" + std::to_string(tokens.id), {{"balances", {{"coin", 0}, {"Gem", 80}}}});
    Foundation::WalletDataGetterRequestService::RefreshIfInstalled();
    ASSERT_TRUE(TickUntil([&] {
        // The wallet may not have a gem entry until the first refresh arrives, hence the null
        // check.
        auto gem = wallet->Container().FindCurrency("Gem");
        return gem && gem->GetAmount() == 80;
    }));
    Open();
    ASSERT_TRUE(TickUntil([&] { return page->DataCached(); }));
    auto* fox = Tile<Shop::ShopAvatarPackagePresenter>(*page->avatarPackagesParent, 21);
    ASSERT_NE(fox, nullptr);
    fox->purchaseButton->onClick.Invoke();
    auto* preview = page->OpenPreview();
    ASSERT_NE(preview, nullptr);
    EXPECT_EQ(preview->CosmeticType(), Shop::CosmeticTypes::Avatar);
    EXPECT_EQ(preview->price->GetText(), "50");
    preview->button->onClick.Invoke();
    // No frame has run since the press, so 80 - 50 = 30 can only be the wallet's own early
    // deduction.
    EXPECT_EQ(wallet->Container().FindCurrency("Gem")->GetAmount(), 30);  // before the server answers
    ASSERT_TRUE(TickUntil([&] { return preview->ticPurchaseConfirmed->ActiveSelf(); }));
    EXPECT_EQ(log.Count("Features.Global.MicroEvents.AvatarPurchaseSuccess"), 1);
    // The same 30 again after the purchase was confirmed: the price was taken once, not once on
    // the device and once more by the answer.
    EXPECT_EQ(Balance("Gem"), 30);
    EXPECT_TRUE(AuditClean());
    // The rebuilt tile is owned; tapping it says so.
    fox = Tile<Shop::ShopAvatarPackagePresenter>(*page->avatarPackagesParent, 21);
    ASSERT_NE(fox, nullptr);
    EXPECT_TRUE(fox->alreadypurchasedText->ActiveSelf());
    popups->CloseAllPopups(0);
    page->RequestToPurchaseWithoutCashShopPackage(Shop::Shop_Page::PackageList::Shop, "21");
    ASSERT_NE(Message(), nullptr);
    EXPECT_EQ(Message()->ContentText().GetText(), Shop::Shop_Page::AlreadyOwnedText);
}

TEST_F(ShopPageOnServer, AServerRefusalClosesThePreviewWithOneMessageAndRestoresTheWallet) {
    // The device believes it has gems the server does not: the server's code decides.
    Open();
    ASSERT_TRUE(TickUntil([&] { return page->DataCached(); }));
    // Only the wallet is changed. With 500 gems against a price of 30 the check on the device
    // passes, and the request really goes out.
    wallet->SetTotal(0, "Gem", 500);
    page->RequestToPurchaseWithoutCashShopPackage(Shop::Shop_Page::PackageList::Shop, "23");
    auto* preview = page->OpenPreview();
    ASSERT_NE(preview, nullptr);
    preview->button->onClick.Invoke();
    // 500 - 30, deducted before the refusal is known.
    EXPECT_EQ(wallet->Container().FindCurrency("Gem")->GetAmount(), 470);
    // Waits for both, since the message may appear while the preview is still closing. The page
    // count below then shows that the message stands alone.
    ASSERT_TRUE(TickUntil([&] { return Message() != nullptr && page->OpenPreview() == nullptr; }));
    EXPECT_EQ(Message()->ContentText().GetText(), "برای خرید به اندازه کافی الماس ندارید.");
    EXPECT_EQ(popups->OpenPages().size(), 1u);
    // The wallet ends at the server's 0, neither at 470 nor back at the 500 it wrongly held: a
    // refusal must bring in the real balance, not just undo the deduction.
    ASSERT_TRUE(TickUntil([&] { return wallet->Container().FindCurrency("Gem")->GetAmount() == 0; }));
    EXPECT_TRUE(AuditClean());
}

// Coins are paid for in the store, so the tile's button starts the purchase directly, with no
// cosmetic preview in between.
TEST_F(ShopPageOnServer, ACoinTileBuysInTheStoreAndShowsTheReward) {
    Open();
    ASSERT_TRUE(TickUntil([&] { return page->DataCached(); }));
    auto* coins = Tile<Shop::ShopPackagePresenter>(*page->coinPackagesParent, 11);
    ASSERT_NE(coins, nullptr);
    coins->purchaseButton->onClick.Invoke();
    ASSERT_TRUE(TickUntil([&] { return popups->GetPopup<Engagement::Popup_RewardResult>() != nullptr; }, 60));
    EXPECT_EQ(log.Count("Features.Global.MicroEvents.ShopPurchaseSuccessEvent"), 1);
    EXPECT_EQ(Balance("coin"), 1000);
    EXPECT_TRUE(AuditClean());
    // A store failure: the purchase-result message.
    popups->CloseAllPopups(0);
    Settle();
    // Makes the store fail the next purchase, so that the same tile now takes the failure road.
    BillingPlugin::Bazaar().ScriptPurchase({StoreOutcome::Fail});
    coins->purchaseButton->onClick.Invoke();
    ASSERT_TRUE(TickUntil([&] { return Message() != nullptr; }, 60));
    EXPECT_EQ(Message()->ContentText().GetText(), MessagePopupTitleAndContentContainer::message_ShopPurchaseFailed);
    EXPECT_EQ(log.Count("Features.Global.MicroEvents.ShopPurchaseFailEvent"), 1);
    // Still the 1000 of the first purchase; a failed one must add nothing.
    EXPECT_EQ(Balance("coin"), 1000);
}

}  // namespace
}  // namespace ShopTest
