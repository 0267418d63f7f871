/*
 * Builds the shop's limited-offer tiles, which count down to an offer's start or end and change
 * their look as it opens, sells out or closes. A card's Setup fills the ordinary tile first and
 * then starts a one-second routine. That routine lowers a local counter and reads the corrected
 * clock again when the counter reaches zero, so the state is decided at the turning points rather
 * than every second. The shared template leaves the buy button's look to the concrete cards. The
 * installer plugs the cards into the shop page, choosing one by the offer's kind.
 */
#include "meta/economy/LimitedOfferCards.h"

#include <cstdio>

#include "foundation/AssetManager.h"
#include "foundation/ServiceLocator.h"
#include "foundation/StickerItemPresenter.h"
#include "foundation/Utility.h"
#include "meta/economy/ShopPage.h"

namespace Features::LayerThree::Shop::LimitedOffer {

namespace Ui = Platform::Ui;

namespace {

// Counts from a default-made DateTime, so the result is right as long as that zero point is the
// Unix epoch.
Foundation::DateTime FromUnix(int64_t seconds) { return Foundation::DateTime{} + std::chrono::seconds(seconds); }

// Drops the fraction: 1.9 seconds gives 1. With 0.4 seconds left it gives 0, and the next step of
// the timer decides the state again.
int64_t SecondsBetween(Foundation::DateTime later, Foundation::DateTime earlier) {
    return std::chrono::duration_cast<std::chrono::seconds>(later - earlier).count();
}

}  // namespace

// The children are made once here and the pointers stay valid for the card's life as long as
// nobody removes them. The sold-out mark starts hidden, since the stock is not known until
// SetupLimited.
template <class Base>
LimitedOfferCard<Base>::LimitedOfferCard(std::string name) : Base(std::move(name)) {
    limitedCountText = &this->template Add<Ui::Text>("LimitedCountText");
    countdownPrefixText = &this->template Add<Ui::Text>("CountdownPrefixText");
    countdownTimerText = &this->template Add<Ui::Text>("CountdownTimerText");
    bannerTitleText = &this->template Add<Ui::Text>("BannerTitleText");
    purchaseGroup = &this->template Add<Ui::Widget>("PurchaseGroup");
    soldOutImage = &this->template Add<Ui::Image>("SoldOutImage");
    soldOutImage->SetActive(false);
    // The Persian labels run right to left; the timer is left out because its digits read from
    // days to seconds.
    for (auto* t : {limitedCountText, countdownPrefixText, bannerTitleText}) t->rightToLeft = true;
}

template <class Base>
void LimitedOfferCard<Base>::SetupLimited(const ShopPackage& package, bool owned) {
    count = package.count();
    isExistsInInventory = owned;
    // A zero time means the package gives none, and the field keeps its value. On a new card that
    // is MinDateTime: without a start the offer counts as already begun, and without an end as
    // over.
    if (package.offerEndTime() != 0) endTime = FromUnix(package.offerEndTime());
    if (package.offerStartTime() != 0) startTime = FromUnix(package.offerStartTime());
    bannerTitleText->SetText(package.packageName());
    // Stops the loop of an earlier Setup; two loops would take two seconds off the counter for
    // each one that passes.
    StopAllRoutines();
    // The card is passed as a parameter, not captured. A coroutine keeps copies of its parameters,
    // but captures live in the lambda object, which is destroyed as soon as this statement ends.
    StartRoutine([](LimitedOfferCard* self) -> Platform::Routine {
        for (;;) {
            self->UpdatePackageTimer();
            co_await Platform::WaitForSeconds(1);
        }
    }(this));
}

// A new card's counter is 0, so its first step goes straight to UpdateLimitedOfferState, which
// shows the real state. Later steps just subtract one: from 90 the text goes from 00:00:01:30 to
// 00:00:01:29.
template <class Base>
void LimitedOfferCard<Base>::UpdatePackageTimer() {
    if (currentCountDown <= 0) {
        countdownTimerText->SetText("00:00:00:00");
        UpdateLimitedOfferState();
        return;
    }
    --currentCountDown;
    SetCountdownToFormatedTime();
}

template <class Base>
void LimitedOfferCard<Base>::SetCountdownToFormatedTime() {
    // Days, hours, minutes and seconds, two digits at least: 93784 seconds gives 01:02:03:04. Days
    // do not wrap, so 100 days takes three digits. A negative count shows as zero.
    const int64_t s = currentCountDown < 0 ? 0 : currentCountDown;
    char text[48];
    std::snprintf(text, sizeof text, "%02lld:%02lld:%02lld:%02lld", static_cast<long long>(s / 86400), static_cast<long long>(s / 3600 % 24),
                  static_cast<long long>(s / 60 % 60), static_cast<long long>(s % 60));
    countdownTimerText->SetText(text);
}

// Picks one of three states from the offer's window. The start is tested first, so an offer whose
// start lies ahead is shown as coming whatever its end. Both tests are strict: at the exact start
// it is running, at the exact end it is over. The callback, if given, runs in all three cases.
template <class Base>
void LimitedOfferCard<Base>::UpdateLimitedOfferState(std::function<void()> doneAction) {
    // The server-corrected clock, as every offer's.
    const auto now = Foundation::Utility::GetDateTimeUtc();
    if (startTime > now) {
        countdownPrefixText->SetText("شروع:");
        // Counts down to the start; when that reaches zero the timer comes back here and the
        // running branch takes over.
        currentCountDown = SecondsBetween(startTime, now);
        SetCountdownToFormatedTime();
        this->purchaseButtonText->SetText("بزودی");
        limitedCountText->SetText("به تعداد محدود!");
        this->purchaseButton->interactable = false;
    } else if (endTime > now) {
        countdownPrefixText->SetText("زمان باقیمانده:");
        currentCountDown = SecondsBetween(endTime, now);
        SetCountdownToFormatedTime();
        // Enabled before the card's own handler runs, so the handler has the last word for an
        // owned item. The stock is looked at after that, so a sold-out card can still override it.
        this->purchaseButton->interactable = true;
        HandlePurchaseButtonState(isExistsInInventory);
        // Above zero the remaining number is shown; at zero the sold-out mark replaces the
        // purchase group. A negative count matches neither test and leaves the stock widgets as
        // they are.
        if (count > 0) {
            soldOutImage->SetActive(false);
            purchaseGroup->SetActive(true);
            limitedCountText->SetText(std::to_string(count) + " عدد باقی مانده");
        } else if (count == 0) {
            ShowNoneLeft();
        }
    } else {
        // The counter is already zero here when the timer calls, so an ended card comes back to
        // this branch every second and would notice if the clock were corrected backwards.
        this->purchaseButton->interactable = false;
        countdownTimerText->SetText("00:00:00:00");
    }
    if (doneAction) doneAction();
}

template <class Base>
void LimitedOfferCard<Base>::ShowNoneLeft() {
    soldOutImage->SetActive(true);
    purchaseGroup->SetActive(false);
}

// ---- the four cards ----

ShopLimitedAvatarPackagePresenter::ShopLimitedAvatarPackagePresenter(std::string name) : LimitedOfferCard(std::move(name)) {
    avatarImage = &Add<Ui::Image>("AvatarImage");
    avatar = &Add<Ui::SkeletonGraphic>("Avatar");
}

ShopLimitedAvatarPackagePresenter* ShopLimitedAvatarPackagePresenter::Setup(const ShopPackage& package, IdCallback onClick, bool owned) {
    ShopCosmeticItemPresenter::Setup(package, std::move(onClick), owned);
    auto assets = Foundation::ServiceLocator::TryFind<Foundation::AssetManager>();
    auto asset = assets ? assets->avatarAssetManager.GetOrDefaultAvatarAsset(package.imageId()) : nullptr;
    avatarImage->spriteId = asset ? asset->sprite : "";
    // Comes last, once the tile and picture are filled, because it starts the timer that goes on
    // to change the button and labels.
    SetupLimited(package, owned);
    return this;
}

void ShopLimitedAvatarPackagePresenter::HandlePurchaseButtonState(bool owned) { SetBuyState(owned, gemImage, false); }

ShopLimitedFramePackagePresenter::ShopLimitedFramePackagePresenter(std::string name) : LimitedOfferCard(std::move(name)) {
    avatar = &Add<Ui::SkeletonGraphic>("Avatar");
}

ShopLimitedFramePackagePresenter* ShopLimitedFramePackagePresenter::Setup(const ShopPackage& package, IdCallback onClick, bool owned) {
    ShopCosmeticItemPresenter::Setup(package, std::move(onClick), owned);
    SetupUI(package);
    SetupLimited(package, owned);
    return this;
}

void ShopLimitedFramePackagePresenter::SetupUI(const ShopPackage& package) { SetupAssetImage(package.imageId()); }
void ShopLimitedFramePackagePresenter::HandlePurchaseButtonState(bool owned) { SetBuyState(owned, gemImage, false); }

ShopLimitedPlaquePackagePresenter::ShopLimitedPlaquePackagePresenter(std::string name) : LimitedOfferCard(std::move(name)) {
    avatar = &Add<Ui::SkeletonGraphic>("Avatar");
}

ShopLimitedPlaquePackagePresenter* ShopLimitedPlaquePackagePresenter::Setup(const ShopPackage& package, IdCallback onClick, bool owned) {
    ShopCosmeticItemPresenter::Setup(package, std::move(onClick), owned);
    SetupUI(package);
    SetupLimited(package, owned);
    return this;
}

void ShopLimitedPlaquePackagePresenter::SetupUI(const ShopPackage& package) { SetupAssetImage(package.imageId()); }
void ShopLimitedPlaquePackagePresenter::HandlePurchaseButtonState(bool owned) { SetBuyState(owned, gemImage, false); }

ShopLimitedStickerPackagePresenter::ShopLimitedStickerPackagePresenter(std::string name) : LimitedOfferCard(std::move(name)) {}

ShopLimitedStickerPackagePresenter* ShopLimitedStickerPackagePresenter::Setup(const ShopPackage& package, IdCallback onClick, bool owned) {
    // An unknown sticker stops here, before the window is stored or the timer started; the caller
    // is expected to remove the card.
    if (!ShopStickerPackagePresenter::Setup(package, std::move(onClick), owned)) return nullptr;
    SetupLimited(package, owned);
    return this;
}

void ShopLimitedStickerPackagePresenter::HandlePurchaseButtonState(bool owned) { SetBuyState(owned, gemImage, true); }
// Also disables the button itself, then shows the mark and hides the group as the other cards do.
void ShopLimitedStickerPackagePresenter::ShowNoneLeft() {
    purchaseButton->interactable = false;
    LimitedOfferCard::ShowNoneLeft();
}

// The template's bodies are in this source file, so other files can link to its members only for
// the bases listed here. A card over a new tile base needs its own line.
template class LimitedOfferCard<ShopAvatarPackagePresenter>;
template class LimitedOfferCard<ShopFramePackagePresenter>;
template class LimitedOfferCard<ShopNamePlaquePackagePresenter>;
template class LimitedOfferCard<ShopStickerPackagePresenter>;

// ---- the single tile ----

LimitedOfferSinglePresenter::LimitedOfferSinglePresenter(std::string name) : ShopPackagePresenter(std::move(name)) {
    gemImage = &purchaseButton->Add<Ui::Image>("GemImage");
    stickerSprite = &Add<Foundation::StickerSpriteItemPresenter>("StickerSprite");
    stickerSpine = &Add<Foundation::StickerSpineItemPresenter>("StickerSpine");
}

LimitedOfferSinglePresenter* LimitedOfferSinglePresenter::Setup(const ShopPackage& package, std::function<void(const std::string&)> onClick,
                                                                bool owned) {
    // The base gets no handler; this tile keeps its own, which takes the package id as text, and
    // calls it from OnPurchaseButtonPressed.
    ShopPackagePresenter::Setup(package, nullptr);
    // When the id is not shown as a sticker, the sprite holder is switched on, the animated one
    // off, and the picture is looked up by the general id.
    if (!ShowInventorySticker(package.imageId(), *stickerSprite, *stickerSpine)) {
        auto assets = Foundation::ServiceLocator::TryFind<Foundation::AssetManager>();
        stickerSprite->SetActive(true);
        stickerSpine->SetActive(false);
        if (itemImage) itemImage->spriteId = assets ? assets->GetAssetOfIDGenerally(package.imageId()) : "";
    }
    // Hidden first and shown again by the price step, so an owned tile has no gem beside its
    // "bought" label.
    gemImage->SetActive(false);
    onPurchaseButtonClick_ = std::move(onClick);
    if (owned) {
        purchaseButtonText->SetText("خریداری شده");
        purchaseButton->interactable = false;
    } else {
        ConvertRawPriceToFormattedPrice();
    }
    return this;
}

void LimitedOfferSinglePresenter::ConvertRawPriceToFormattedPrice() {
    purchaseButtonText->SetText(std::to_string(packageData ? packageData->price() : 0));
    gemImage->SetActive(true);
}

// The base's handling runs first, then the id is passed on in decimal digits: package 42 arrives
// as "42". Nothing is passed on before Setup has stored a handler and a package.
void LimitedOfferSinglePresenter::OnPurchaseButtonPressed() {
    ShopPackagePresenter::OnPurchaseButtonPressed();
    if (onPurchaseButtonClick_ && packageData) onPurchaseButtonClick_(std::to_string(packageData->id()));
}

// Replaces the page's current tile builder, so calling it again has no further effect. The builder
// returns null for a kind it does not know, without adding a widget.
void InstallShopPageLimitedOffers() {
    Shop_Page::LimitedOfferTiles() = [](Ui::Widget& parent, const std::string& kind, const ShopPackage& offer, Shop_Page::IdCallback onPurchase,
                                        bool owned) -> Ui::Widget* {
        if (kind == "sticker") {
            auto& card = parent.Add<ShopLimitedStickerPackagePresenter>("LimitedShopStickerPackage");
            if (card.Setup(offer, std::move(onPurchase), owned)) return &card;
            // The card was added to the parent before its sticker could be checked, so a failed
            // one is taken out again; otherwise an unfilled tile would stay in the section.
            parent.DestroyChild(card);
            return nullptr;
        }
        if (kind == "avatar") return parent.Add<ShopLimitedAvatarPackagePresenter>("LimitedShopAvatarPackage").Setup(offer, std::move(onPurchase), owned);
        if (kind == "frame") return parent.Add<ShopLimitedFramePackagePresenter>("LimitedShopFramePackage").Setup(offer, std::move(onPurchase), owned);
        if (kind == "nameplate")
            return parent.Add<ShopLimitedPlaquePackagePresenter>("LimitedShopPlaquePackage").Setup(offer, std::move(onPurchase), owned);
        return nullptr;
    };
}

}  // namespace Features::LayerThree::Shop::LimitedOffer
