/*
 * Shows a cosmetic before it is bought, follows that purchase to its result, and plays sticker
 * sprites frame by frame. Either setup method of the preview fills the widgets, stores the package
 * with the purchase callback, and activates the popup. A press on the button only runs that
 * callback; the outcome comes back through PurchaseSuccessful or OnPurchaseFaild, which rely on
 * the stored state. The sticker player is driven separately, by a hook on the main loop that
 * advances its image. A category title and a plain success-or-failure popup complete the set.
 */
#include "meta/economy/ShopPreview.h"

#include <cstdio>

#include "foundation/AssetManager.h"
#include "foundation/ServiceLocator.h"
#include "meta/economy/ShopManager.h"
#include "meta/economy/ShopTiles.h"
#include "platform/core/Debug.h"
#include "platform/core/Loop.h"
#include "platform/ui/SpriteResources.h"
#include "platform/ui/TweenRunner.h"
#include "ui/AudioManager.h"

namespace Features::LayerThree::Shop {

using Platform::Debug;

namespace {
// With no audio manager registered the sound is skipped, so the popup's flow never depends on
// audio.
void PlaySound(SoundType sound) {
    if (auto audio = Foundation::ServiceLocator::TryFind<AudioManager>()) audio->PlaySound(sound);
}
// Null while no asset manager is registered; callers test the result before using it.
std::shared_ptr<Foundation::AssetManager> Assets() { return Foundation::ServiceLocator::TryFind<Foundation::AssetManager>(); }

// A type outside the four cases gets the bare word for buying, without naming an item.
const char* TitleOf(CosmeticTypes type) {
    switch (type) {
        case CosmeticTypes::Avatar: return "خرید آواتار";
        case CosmeticTypes::Frame: return "خرید قاب";
        case CosmeticTypes::NamePlaque: return "خرید پلاک";
        case CosmeticTypes::Sticker: return "خرید استیکر";
        default: return "خرید";
    }
}
}  // namespace

// Creates the widgets once under the content root and keeps plain pointers to them. The content
// variants and the after-purchase widgets start hidden; the setup methods and PurchaseSuccessful
// switch on what they need.
Popup_CosmeticPurchasePreview::Popup_CosmeticPurchasePreview(std::string name) : BasePopup(std::move(name)) {
    auto& c = ContentRoot();
    popupTitleText = &c.Add<Platform::Ui::Text>("PopupTitleText");
    profilePresenter = &c.Add<Engagement::ProfilePresenter>("ProfilePresenter");
    stickerSprite = &c.Add<Foundation::StickerSpriteItemPresenter>("StickerSprite");
    stickerSpine = &c.Add<Foundation::StickerSpineItemPresenter>("StickerSpine");
    customImage = &c.Add<Platform::Ui::Image>("CustomImage");
    framePresenter = &c.Add<BoardGame::Kovra::Screen::FramePresenter>("FramePresenter");
    namePlaquePresenter = &c.Add<BoardGame::Kovra::Screen::NamePlaquePresenter>("NamePlaquePresenter");
    price = &c.Add<Platform::Ui::Text>("Price");
    currencyImage = &c.Add<Platform::Ui::Image>("CurrencyImage", gemSprite);
    sureToBuyMessage = &c.Add<Platform::Ui::Text>("SureToBuyMessage");
    ticPurchaseConfirmed = &c.Add<Platform::Ui::Image>("TicPurchaseConfirmed");
    button = &c.Add<Platform::Ui::Button>("Button");
    continueText = &c.Add<Platform::Ui::Text>("ContinueText");
    // These three carry Persian text. The price is left out because it only ever receives a
    // number.
    for (auto* t : {popupTitleText, sureToBuyMessage, continueText}) t->rightToLeft = true;
    HideContent();
    for (Platform::Ui::Widget* w : {static_cast<Platform::Ui::Widget*>(customImage), static_cast<Platform::Ui::Widget*>(framePresenter),
                                    static_cast<Platform::Ui::Widget*>(namePlaquePresenter),
                                    static_cast<Platform::Ui::Widget*>(ticPurchaseConfirmed), static_cast<Platform::Ui::Widget*>(continueText)})
        w->SetActive(false);
    button->onClick.AddListener([this] { OnPressPurchase(); });
}

void Popup_CosmeticPurchasePreview::HideContent() {
    stickerSprite->SetActive(false);
    stickerSpine->SetActive(false);
    profilePresenter->SetActive(false);
}

// An unknown sticker id is only logged: the popup still opens, with its title and price.
void Popup_CosmeticPurchasePreview::ShowSticker(const std::string& imageId) {
    if (!ShowInventorySticker(imageId, *stickerSprite, *stickerSpine)) Debug::LogWarning("[Shop]: the preview has no sticker " + imageId);
}

// The presenter is activated even when no asset is found, but Setup runs only with a real one,
// since it dereferences the pointer.
void Popup_CosmeticPurchasePreview::ShowFrame(const std::string& imageId) {
    auto assets = Assets();
    auto asset = assets ? assets->userFrameAssetManager.GetOrDefaultUserFrameAsset(imageId) : nullptr;
    framePresenter->SetActive(true);
    if (asset) framePresenter->Setup(*asset);
}

void Popup_CosmeticPurchasePreview::ShowNamePlaque(const std::string& imageId) {
    auto assets = Assets();
    auto asset = assets ? assets->namePlaqueAssetManager.GetOrDefaultAvatarAsset(imageId) : nullptr;
    namePlaquePresenter->SetActive(true);
    if (asset) namePlaquePresenter->Setup(*asset);
}

// Keeps its own copy of the package because OnPurchaseFaild reads the currency from it later,
// after the caller's reference may be gone. Clearing alreadyPressed makes the button usable for
// this new offer.
void Popup_CosmeticPurchasePreview::Setup(const ShopPackage& package, std::function<void()> request, CosmeticTypes type) {
    currentShopPackage = package;
    alreadyPressed = false;
    requestToPurchase = std::move(request);
    cosmeticType = type;
    HideContent();
    switch (type) {
        case CosmeticTypes::Avatar: {
            // Only the avatar is filled in; the rest of the profile keeps its default values.
            Engagement::OwnProfileData look;
            look.avatar = package.imageId();
            profilePresenter->SetActive(true);
            profilePresenter->Setup(look, false, false);
            break;
        }
        case CosmeticTypes::Frame: ShowFrame(package.imageId()); break;
        case CosmeticTypes::NamePlaque: ShowNamePlaque(package.imageId()); break;
        case CosmeticTypes::Sticker: ShowSticker(package.imageId()); break;
        default: break;
    }
    popupTitleText->SetText(TitleOf(type));
    price->SetText(std::to_string(package.price()));
    // The icon of the currency the package is paid in.
    const bool coins = !package.items().empty() && package.items().front().unitName() == int(CurrencyName::Coin);
    // Only the first item decides. An empty item list, or a first unit other than Coin, shows the
    // gem icon.
    currencyImage->spriteId = coins ? coinSprite : gemSprite;
    SetActive(true);
}

// Variant for offers whose reward type is a string and whose shown price is passed in, apart from
// the package's own price.
void Popup_CosmeticPurchasePreview::SetupAdvancedLimitedOffer(const ShopPackage& offer, float displayPrice, std::function<void()> request,
                                                              const std::string& rewardType, bool isCustomImage,
                                                              const std::string& customSprite) {
    alreadyPressed = false;
    requestToPurchase = std::move(request);
    currentShopPackage = offer;
    static const std::pair<const char*, const char*> titles[] = {{"avatar", "خرید آواتار"}, {"sticker", "خرید استیکر"},
                                                                 {"coupon", "خرید کوپن"},   {"frame", "خرید قاب"},
                                                                 {"plaque", "خرید پلاک"},   {"package", "خرید بسته"}};
    for (const auto& [type, title] : titles)
        if (rewardType == type) popupTitleText->SetText(title);
    HideContent();
    // The custom image is tested first and so wins over the type: a "sticker" offer with
    // isCustomImage set shows customSprite, and its imageId is not used.
    if (isCustomImage || rewardType == "coupon" || rewardType == "avatar") SetupCustomImage(customSprite);
    else if (rewardType == "sticker") ShowSticker(offer.imageId());
    else if (rewardType == "plaque" || rewardType == "nameplate") ShowNamePlaque(offer.imageId());
    else if (rewardType == "frame") ShowFrame(offer.imageId());
    // The display price in the invariant form: no grouping, shortest digits.
    char text[64];
    // For example, 300.0 is shown as 300 and 12.50 as 12.5.
    std::snprintf(text, sizeof text, "%g", double(displayPrice));
    price->SetText(text);
    // Lowercasing makes the match ignore case, so "Gem" and "GEMS" both count. A name with neither
    // word leaves the icon as it was, which is the gem set in the constructor unless an earlier
    // setup changed it.
    const std::string unit = offer.items().empty() ? "" : Lower(offer.items().front().itemName());
    if (unit.find("gem") != std::string::npos) currencyImage->spriteId = gemSprite;
    else if (unit.find("coin") != std::string::npos) currencyImage->spriteId = coinSprite;
    SetActive(true);
}

void Popup_CosmeticPurchasePreview::OnPressPurchase() {
    if (alreadyPressed) return;
    // Set before the callback runs, so a second tap while the request is pending does nothing. A
    // new setup or a successful purchase clears it.
    alreadyPressed = true;
    PlaySound(SoundType::OpenPopup);
    // Tested first because calling an empty std::function throws.
    if (requestToPurchase) Platform::Loop::Guard("cosmetic preview purchase", requestToPurchase);
}

// Turns the same popup into its confirmation: the button is hidden, so clearing alreadyPressed
// does not allow another purchase from this view.
void Popup_CosmeticPurchasePreview::PurchaseSuccessful(const ShopPackage&) {
    alreadyPressed = false;
    sureToBuyMessage->SetText("خرید با موفقیت انجام شد!");
    ticPurchaseConfirmed->SetActive(true);
    button->SetActive(false);
    // The backdrop is looked up by path and may be absent; then only the fade is skipped.
    if (auto* dark = Find<Platform::Ui::Image>("Background/Dark"))
        Platform::Ui::TweenRunner::Main().Fade(*dark, AfterPurchaseBackdropAlpha, AfterPurchaseFadeSeconds);
    continueText->SetActive(true);
    if (!isAvatar) PlaySound(SoundType::BuySticker);
}

void Popup_CosmeticPurchasePreview::OnPurchaseFaild() {
    // The first item's unit selects which shortfall popup opens. Without a stored package, or with
    // no items in it, the currency falls back to Gem.
    const int unit = currentShopPackage && !currentShopPackage->items().empty() ? currentShopPackage->items().front().unitName()
                                                                                : int(CurrencyName::Gem);
    OpenPurchaseErrorPopup(ShortfallPopup(unit));
    ClosePopup();
}

void Popup_CosmeticPurchasePreview::ClosePopup() { Close(nullptr, 0.1); }

void Popup_CosmeticPurchasePreview::SetupCustomImage(const std::string& sprite) {
    customImage->SetActive(true);
    customImage->spriteId = sprite;
}

// ---- the sticker player ----

StickerAnimationPlayer::StickerAnimationPlayer(std::string name) : Widget(std::move(name)) {
    targetImage = &Add<Platform::Ui::Image>("TargetImage");
    // The hook captures this, so its handle is kept for the destructor to remove. Left registered,
    // the loop would call into a destroyed player.
    hook_ = Platform::Loop::Main().AddFrameHook([this] { AfterFrame(); });
}

StickerAnimationPlayer::~StickerAnimationPlayer() { Platform::Loop::Main().RemoveFrameHook(hook_); }

// Loads the sticker's sprites and rewinds. Resetting indexer matters when sheets differ in length:
// index 7 from a ten-sprite sheet would be out of range in one of four. With startPlayingDirectly
// false, the playing state stays as it was.
void StickerAnimationPlayer::Setup(const std::string& stickerAssetId, bool startPlayingDirectly) {
    auto assets = Assets();
    const std::string sheet = assets ? assets->stickerAssetManager.GetStickerAssetSheetOfID(stickerAssetId) : "";
    sprites = Platform::Ui::SpriteResources::LoadAll(ResourceFolder + sheet);
    if (sprites.empty()) Debug::LogWarning("[Shop]: no sprites for sticker " + stickerAssetId);
    indexer = 0;
    spendTime = 0;
    if (startPlayingDirectly) StartAnimation();
}

void StickerAnimationPlayer::AfterFrame() {
    // While stopped, the image is held on the first sprite, so the next start begins there too.
    if (!isPlaying) {
        indexer = 0;
        if (!sprites.empty()) targetImage->spriteId = sprites.front();
        return;
    }
    if (sprites.empty()) return;
    // spendTime counts down to the next sprite, and adding delay keeps the overshoot so the pace
    // does not drift. If delay were 0.1 with frames of 0.016, a start at 0 gives -0.016: the
    // sprite changes and 0.084 remains, so the next change comes six frames later. At most one
    // sprite is advanced per frame, however long the frame was.
    spendTime -= Platform::Loop::Main().DeltaTime();
    if (spendTime >= 0) return;
    spendTime += delay;
    targetImage->spriteId = sprites[size_t(indexer)];
    // Wraps round to loop the sheet: three sprites play as 0, 1, 2, 0.
    indexer = (indexer + 1) % int(sprites.size());
}

ShopCategory::ShopCategory(std::string name) : Widget(std::move(name)) {
    title = &Add<Platform::Ui::Text>("Title");
    title->rightToLeft = true;
}

Popup_PurchaseResult::Popup_PurchaseResult(std::string name) : BasePopup(std::move(name)) {
    successfulText = &ContentRoot().Add<Platform::Ui::Text>("SuccessfulText");
    failedText = &ContentRoot().Add<Platform::Ui::Text>("FailedText");
    successfulText->SetActive(false);
    failedText->SetActive(false);
}

// Only switches one text on, relying on the constructor having hidden both.
void Popup_PurchaseResult::Setup(bool wasSuccessful) { (wasSuccessful ? successfulText : failedText)->SetActive(true); }

void Popup_PurchaseResult::ClosePopup() { Close(nullptr, 0.1); }

}  // namespace Features::LayerThree::Shop
