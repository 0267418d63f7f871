/*
 * Builds the shop's package tiles and runs the currency shop that opens during a match. A tile is
 * filled by Setup, which stores a copy of the package, and a press reports the package's sku or id
 * to a callback and then, or before that, sends analytics. Cosmetic and sticker tiles reuse the
 * base tile but replace its image, price label and callback. GamePlayCurrencyShopHandler fetches
 * the package list, opens the popup on an event, finds the pressed sku in its list and hands the
 * package to ShopManager. The list has to be fetched before the popup can open, and bought_ links
 * a running purchase to its result.
 */
#include "meta/economy/ShopTiles.h"

#include "foundation/ApplicationSeams.h"
#include "foundation/DataFields.h"
#include "foundation/DataManager.h"
#include "foundation/GeneralPurposePopupAndStateManager.h"
#include "foundation/GlobalActionRunner.h"
#include "meta/economy/ShopManager.h"
#include "meta/economy/WalletFeature.h"
#include "match/screen/InventoryStickerContainer.h"
#include "meta/startup/AnalyticsEvents.h"
#include "platform/core/Debug.h"
#include "ui/AudioManager.h"
#include "ui/MessagePopupTitleAndContentContainer.h"
#include "ui/Popup_Message.h"
#include "ui/ToastController.h"

namespace Features::LayerThree::Shop {

namespace Fields = Foundation::DataFields;
using Platform::Debug;

// Groups digits from the right: for 1234567 the commas go in at position 4 and then at 1, giving
// "1,234,567". Working leftwards keeps the remaining positions valid after each insert. The sign
// is added last so that it is not counted as a digit, and -123 gets no comma.
std::string FormatN0(int64_t value) {
    std::string digits = std::to_string(value < 0 ? -value : value);
    for (int i = int(digits.size()) - 3; i > 0; i -= 3) digits.insert(size_t(i), ",");
    return value < 0 ? "-" + digits : digits;
}

namespace {
// Accepts null, so an absent widget costs a log line and not a crash.
void Show(Platform::Ui::Widget* w, bool on) {
    if (w) w->SetActive(on);
    else Debug::Log("its null :(");
}
void Propagate(const Foundation::GameEvent& e) { Foundation::EventManager::PropagateIfRegistered(e, nullptr); }
}  // namespace

// Builds the child widgets and wires both the whole tile and its buy button to the same press
// handler. The stored pointers refer to children held by the widget tree. The owned label, the
// button effect and the reduced amount start hidden, because they are only switched on later.
ShopPackagePresenter::ShopPackagePresenter(std::string name) : Widget(std::move(name)) {
    silverBackground = &Add<Platform::Ui::Widget>("SilverBackground");
    mostPopularBadge = &Add<Platform::Ui::Widget>("MostPopularBadge");
    bestSellingBadge = &Add<Platform::Ui::Widget>("BestSellingBadge");
    itemImage = &Add<Platform::Ui::Image>("ItemImage");
    amountText = &Add<Platform::Ui::Text>("AmountText");
    purchaseButton = &Add<Platform::Ui::Button>("PurchaseButton");
    purchaseButtonText = &purchaseButton->Add<Platform::Ui::Text>("PurchaseButtonText");
    purchaseButtonText->rightToLeft = true;
    purchaseButtonUiEffect = &purchaseButton->Add<Platform::Ui::Widget>("UiEffect");
    purchaseButtonUiEffect->SetActive(false);
    alreadypurchasedText = &Add<Platform::Ui::Text>("AlreadyPurchasedText");
    alreadypurchasedText->rightToLeft = true;
    alreadypurchasedText->SetActive(false);
    tileButton = &Add<Platform::Ui::Button>("TileButton");
    tileButton->onClick.AddListener([this] { OnPurchaseButtonPressed(); });
    displayReducedAmountContent = &Add<Platform::Ui::Widget>("DisplayReducedAmountContent");
    displayAmountText = &displayReducedAmountContent->Add<Platform::Ui::Text>("DisplayAmountText");
    displayReducedAmountContent->SetActive(false);
    purchaseButton->onClick.AddListener([this] { OnPurchaseButtonPressed(); });
}

// Fills the tile from a package. The badges are hidden first so that at most one shows, chosen by
// exact badge name; any other name leaves both hidden. The subclasses call this before their own
// changes, since it sets the image and price text that they replace.
ShopPackagePresenter* ShopPackagePresenter::Setup(const ShopPackage& package, std::function<void(const std::string&)> onClick) {
    Show(silverBackground, true);
    Show(mostPopularBadge, false);
    Show(bestSellingBadge, false);
    packageData = package;
    const float amount = package.items().empty() ? 0 : package.items().front().amount();
    // The cast drops the fraction and the decimals that std::to_string prints for a float: 500
    // shows as "500", not "500.000000".
    if (amountText) amountText->SetText(std::to_string(static_cast<int64_t>(amount)));
    purchaseButtonText->SetText(FormatN0(package.price()) + " ت");
    OnPurchaseButtonClick = std::move(onClick);
    if (package.badgeName() == "Best Selling") Show(bestSellingBadge, true);
    else if (package.badgeName() == "Most Popular") Show(mostPopularBadge, true);
    if (itemImage) itemImage->spriteId = package.imageId();
    if (package.IsPackageDiscounted() && !package.items().empty()) {
        const float shown = package.items().front().displayAmount();
        displayAmountText->SetText(std::to_string(static_cast<int64_t>(shown)));
        // A discounted package may have a displayAmount of 0, for example amount 500 against 0.
        // The content is then hidden so the tile does not advertise a zero.
        Show(displayReducedAmountContent, shown != 0);
    }
    return this;
}

// Runs the sku callback first and then reports the state around the press: coins held, last match
// result and whether the lack-of-credit popup had been shown. The analytics are sent for cosmetic
// tiles too, whose sku callback is null.
void ShopPackagePresenter::OnPurchaseButtonPressed() {
    using namespace Features::Global::MicroEvents;
    if (auto audio = Foundation::ServiceLocator::TryFind<AudioManager>()) audio->PlaySound(SoundType::OpenPopup);
    Debug::Log("onPurchaseButtonPress");
    // The tile's own list and id travel with the press; the caller looks the package up by them.
    if (OnPurchaseButtonClick && packageData) OnPurchaseButtonClick(packageData->sku());
    auto wallet = Features::PlayerAssets::Wallet::WalletFeatureInitializer::Find();
    auto coin = wallet ? wallet->Container().FindCurrency("coin") : nullptr;
    // Without a wallet or a coin entry the balance counts as 0 and is reported as "Under100Coin".
    // A balance of exactly 100 falls in "Above100Coin".
    const int coins = coin ? coin->GetAmount() : 0;
    auto data = Foundation::ServiceLocator::TryFind<Foundation::DataManager>();
    Propagate(BuyCoinEvent(coins < 100 ? "Under100Coin" : "Above100Coin"));
    // A missing data manager is reported as "AfterLose", the same as any stored result other than
    // 1.
    const bool won = data && data->GetFieldOfType<Fields::LastMatchResult>().value == 1;
    Propagate(BuyCoinEvent(won ? "AfterWin" : "AfterLose"));
    if (data && data->GetFieldOfType<Fields::NotEnoughCreditPopupShowed>().value) {
        Propagate(BuyCoinAfterNotEnoughCredit{});
        // Clearing the flag ties the event to one press; later presses do not send it again until
        // the flag is set anew.
        data->SetValueForFieldOfType<Fields::NotEnoughCreditPopupShowed>(0);
    }
}

// Switches between a price and an owned mark. It must run after the base Setup, because for an
// unowned package it overwrites the formatted price with the bare number, such as "1500" in place
// of "1,500" and its suffix. An owned tile has both of its buttons disabled, so it can no longer
// be pressed.
void ShopPackagePresenter::SetBuyState(bool owned, Platform::Ui::Widget* gemImage, bool hideGemWhenOwned) {
    if (!owned) {
        purchaseButton->interactable = true;
        Show(purchaseButtonText, true);
        purchaseButtonText->SetText(std::to_string(packageData ? packageData->price() : 0));
        Show(gemImage, true);
        return;
    }
    Show(purchaseButtonText, false);
    purchaseButton->interactable = false;
    Show(purchaseButtonUiEffect, true);
    tileButton->interactable = false;
    Show(alreadypurchasedText, true);
    alreadypurchasedText->SetText("خریداری شده");
    if (hideGemWhenOwned) Show(gemImage, false);
}

// ---- cosmetic and sticker tiles ----

namespace {
std::shared_ptr<Foundation::AssetManager> Assets() { return Foundation::ServiceLocator::TryFind<Foundation::AssetManager>(); }
}  // namespace

ShopCosmeticItemPresenter::ShopCosmeticItemPresenter(std::string name) : ShopPackagePresenter(std::move(name)) {
    gemImage = &purchaseButton->Add<Platform::Ui::Image>("GemImage");
}

ShopCosmeticItemPresenter* ShopCosmeticItemPresenter::Setup(const ShopPackage& package, IdCallback onClick, bool owned) {
    // The shared press makes no sku call for a cosmetic: the id below is its only callback.
    ShopPackagePresenter::Setup(package, nullptr);
    // SetBuyState is called below with hideGemWhenOwned false, so it leaves the gem as it finds it
    // when the package is owned. Hiding it here keeps it off owned tiles; for unowned ones it is
    // shown again.
    Show(gemImage, false);
    SetupAssetImage(package.imageId());
    _onPurchaseButtonClick = std::move(onClick);
    SetBuyState(owned, gemImage, false);
    return this;
}

// The base press comes first, so its sound and analytics precede the id callback. The id travels
// as text, 42 as "42".
void ShopCosmeticItemPresenter::OnPurchaseButtonPressed() {
    ShopPackagePresenter::OnPurchaseButtonPressed();
    if (_onPurchaseButtonClick && packageData) _onPurchaseButtonClick(std::to_string(packageData->id()));
}

// Replaces the image id that the base Setup stored as the sprite. Without an asset manager that
// raw id stays in place.
void ShopCosmeticItemPresenter::SetupAssetImage(const std::string& assetId) {
    auto assets = Assets();
    if (itemImage && assets) itemImage->spriteId = assets->GetAssetOfIDGenerally(assetId);
}

// Looks the id up among the avatar assets instead of the general ones. If there is no manager or
// no asset comes back, the sprite keeps its earlier value.
void ShopAvatarPackagePresenter::SetupAssetImage(const std::string& assetId) {
    auto assets = Assets();
    auto asset = assets ? assets->avatarAssetManager.GetOrDefaultAvatarAsset(assetId) : nullptr;
    if (itemImage && asset) itemImage->spriteId = asset->sprite;
}

void ShopFramePackagePresenter::SetupAssetImage(const std::string& assetId) {
    auto assets = Assets();
    auto asset = assets ? assets->userFrameAssetManager.GetOrDefaultUserFrameAsset(assetId) : nullptr;
    if (itemImage && asset) itemImage->spriteId = asset->sprite;
}

void ShopNamePlaquePackagePresenter::SetupAssetImage(const std::string& assetId) {
    auto assets = Assets();
    auto asset = assets ? assets->namePlaqueAssetManager.GetOrDefaultAvatarAsset(assetId) : nullptr;
    if (itemImage && asset) itemImage->spriteId = asset->sprite;
}

// Shows a sticker in one of two widgets, the spine one if it is animated and the sprite one if
// not, and hides the other. On false neither widget has been touched, so the caller decides what
// to do with them.
bool ShowInventorySticker(const std::string& imageId, Foundation::StickerSpriteItemPresenter& sprite,
                          Foundation::StickerSpineItemPresenter& spine) {
    auto stickers = Foundation::ServiceLocator::TryFind<BoardGame::Kovra::Screen::InventoryStickerContainer>();
    auto sticker = stickers ? stickers->GetSticker(imageId) : std::nullopt;
    if (!sticker) return false;
    const bool animated = sticker->GetSuitableType() == Foundation::StickerTypes::Spine;
    spine.SetActive(animated);
    sprite.SetActive(!animated);
    if (animated) spine.ShowStickerAsset(*sticker);
    else sprite.Setup(*sticker);
    return true;
}

ShopStickerPackagePresenter::ShopStickerPackagePresenter(std::string name) : ShopPackagePresenter(std::move(name)) {
    gemImage = &purchaseButton->Add<Platform::Ui::Image>("GemImage");
    stickerSprite = &Add<Foundation::StickerSpriteItemPresenter>("StickerSprite");
    stickerSpine = &Add<Foundation::StickerSpineItemPresenter>("StickerSpine");
}

// Returns null when the inventory has no sticker for the image id. By then the base Setup has
// already run, but no callback or buy state is set, so the caller must check the result before
// using the tile.
ShopStickerPackagePresenter* ShopStickerPackagePresenter::Setup(const ShopPackage& package, IdCallback onClick, bool owned) {
    ShopPackagePresenter::Setup(package, nullptr);
    if (!ShowInventorySticker(package.imageId(), *stickerSprite, *stickerSpine)) {
        Debug::LogWarning("[Shop]: no sticker " + package.imageId() + " for package " + std::to_string(package.id()) + "; no tile");
        return nullptr;
    }
    onIdClick_ = std::move(onClick);
    // Unlike the cosmetic tile, this one asks SetBuyState to hide the gem when owned, so it needs
    // no hiding step beforehand.
    SetBuyState(owned, gemImage, true);
    return this;
}

void ShopStickerPackagePresenter::OnPurchaseButtonPressed() {
    ShopPackagePresenter::OnPurchaseButtonPressed();
    if (onIdClick_ && packageData) onIdClick_(std::to_string(packageData->id()));
}

// ---- the in-match shop ----

Popup_GamePlayCurrencyShop::Popup_GamePlayCurrencyShop(std::string name) : BasePopup(std::move(name)) {
    currencyPackagesContainer = &ContentRoot().Add<Platform::Ui::Widget>("CurrencyPackagesContainer");
}

void Popup_GamePlayCurrencyShop::Setup(const std::vector<ShopPackage>& shopPackages, std::function<void(const std::string&)> onClick) {
    // Stored before the tiles are built, because SetupShopPackages passes it on to each of them.
    _onPurchaseButtonClick = std::move(onClick);
    SetupShopPackages(shopPackages);
}

void Popup_GamePlayCurrencyShop::SetupShopPackages(const std::vector<ShopPackage>& shopPackages) {
    // Old tiles are removed first, so a second Setup replaces the list instead of adding to it.
    // The new ones are named from zero: ShopPackage0, ShopPackage1 and so on.
    currencyPackagesContainer->DestroyChildren();
    int n = 0;
    for (const auto& p : shopPackages)
        currencyPackagesContainer->Add<ShopPackagePresenter>("ShopPackage" + std::to_string(n++)).Setup(p, _onPurchaseButtonClick);
}

// Subscribes only if the event manager can already be found. Created earlier than that, the
// handler would not be registered for the button event, though OpenGamePlayCurrencyShop could
// still be called directly.
GamePlayCurrencyShopHandler::GamePlayCurrencyShopHandler() {
    if (auto events = Foundation::ServiceLocator::TryFind<Foundation::BasicEventManager>()) events->Register(this);
}

GamePlayCurrencyShopHandler::~GamePlayCurrencyShopHandler() = default;

// Replaces the package list with the reply's and then calls onComplete, so that callback already
// sees the new packages. A failed request ends with an empty list, which makes the next attempt to
// open the shop show the toast. The callbacks hold this, so the handler has to outlive the
// request.
void GamePlayCurrencyShopHandler::GetGamePlayShopPackagesData(std::function<void()> onComplete, std::function<void()> onFailure) {
    auto request = std::make_shared<GamePlayShopPackageRetrieverRequest>();
    request->SetHandleError(false);
    request->SendRequest(
        [this, onComplete](const Foundation::JsonNode& reply) {
            _shopPackages = GamePlayShopPackagesResponse(reply.ToJson(), ShopManager::MarketServerId()).GetShopItems();
            if (onComplete) onComplete();
        },
        [this, onFailure](const std::string&) {
            if (onFailure) onFailure();
            _shopPackages.clear();
        });
}

void GamePlayCurrencyShopHandler::OnEvent(const Foundation::GameEvent& gameEvent, const void*) {
    if (!gameEvent.Is<Features::Global::MicroEvents::OnGamePlayCurrencyShopButtonClicked>()) return;
    OpenGamePlayCurrencyShop();
}

// Returns null when there are no packages, no popup manager or no popup was opened. Only the first
// case tells the player, through a toast.
Popup_GamePlayCurrencyShop* GamePlayCurrencyShopHandler::OpenGamePlayCurrencyShop() {
    if (_shopPackages.empty()) {
        if (auto toast = ToastController::Find()) toast->FireToast(NotAvailableToast, 3, TriggerPlace::Instantly);
        return nullptr;
    }
    auto* popups = Foundation::PrimitiveGameManager::PopupAndStateManagerInstance;
    if (!popups) return nullptr;
    // Closing has to come before opening, or the new popup could be among those closed.
    popups->CloseAllClosablePopup(0);
    auto* popup = popups->OpenPopup<Popup_GamePlayCurrencyShop>();
    if (popup) popup->Setup(_shopPackages, [this](const std::string& sku) { RequestToPurchaseAPackage(sku); });
    return popup;
}

// Takes the first package with this sku and ignores a sku that is not in the current list. Several
// packages sharing one sku would therefore all lead to the first.
void GamePlayCurrencyShopHandler::RequestToPurchaseAPackage(const std::string& sku) {
    for (const auto& p : _shopPackages)
        if (p.sku() == sku) {
            Debug::Log("IN GAME SHOP OnRequestToPurchaseAPackage");
            return OnRequestToPurchaseAPackage(p);
        }
}

void GamePlayCurrencyShopHandler::OnRequestToPurchaseAPackage(const ShopPackage& package) {
    Debug::Log("IN GAME SHOP OnRequestToPurchaseAPackage");
    auto shop = Foundation::ServiceLocator::TryFind<ShopManager>();
    if (!shop) return OnPurchaseFail();
    // Set before the request goes out, so that a result delivered at once still finds it. It is a
    // copy, which stays valid if a new fetch replaces the list during the purchase.
    bought_ = package;
    shop->RestPurchaseFlowHandlerConfigs();
    shop->PreparePurchaseFlowHandler();
    shop->RequestToPurchaseAShopPackage(
        package, [this](const std::string& sku) { OnPurchaseSuccess(sku); }, [this] { OnPurchaseFail(); });
}

// The wallet is refreshed for any successful sku, but analytics need a match with bought_.
// Resetting it afterwards means a repeated success call reports nothing more.
void GamePlayCurrencyShopHandler::OnPurchaseSuccess(const std::string& sku) {
    Debug::Log("OnPurchase success gameplay in game shop");
    Foundation::WalletDataGetterRequestService::RefreshIfInstalled();
    // Analytics once, for the package bought.
    auto shop = Foundation::ServiceLocator::TryFind<ShopManager>();
    if (shop && bought_ && bought_->sku() == sku) shop->HandlePackageAnalyticsEvents(*bought_);
    bought_.reset();
}

// Sends the failure event before looking for the popup manager, so the event goes out even when no
// message can be shown.
void ReportStorePurchaseFailed(const std::string& title) {
    Propagate(Features::Global::MicroEvents::ShopPurchaseFailEvent{});
    auto* popups = Foundation::PrimitiveGameManager::PopupAndStateManagerInstance;
    auto* message = popups ? popups->OpenPopup<Popup_Message>() : nullptr;
    if (message)
        message->Setup(title, MessagePopupTitleAndContentContainer::message_ShopPurchaseFailed, "تایید", Popup_Message::DefaultTitle,
                       [] { Debug::Log("OnPurchaseFail"); });
}

// Also reached when no ShopManager is found, before bought_ is set for that attempt; the reset
// then drops any package left from an earlier one.
void GamePlayCurrencyShopHandler::OnPurchaseFail() {
    bought_.reset();
    ReportStorePurchaseFailed(Popup_Message::DefaultTitle);
}

// The handler subscribes to events in its constructor, so the event manager should be registered
// before this runs.
void GamePlayCurrencyShopHandler_Installer::Install() { RegisterService(std::make_shared<GamePlayCurrencyShopHandler>()); }

}  // namespace Features::LayerThree::Shop
