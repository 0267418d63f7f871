#pragma once
// The shop's limited-offer cards: the cosmetic and sticker tiles with a countdown, the stock left
// and a sold-out mark. The countdown runs on the server-corrected clock; at zero the card decides
// its state again (before the start, running, ended).
//
//   <card>/LimitedCountText, CountdownPrefixText, CountdownTimerText, BannerTitleText,
//          PurchaseGroup, SoldOutImage
#include <cstdint>
#include <functional>
#include <string>

#include "foundation/JsonSerializer.h"
#include "meta/economy/ShopRecords.h"
#include "meta/economy/ShopTiles.h"
#include "platform/core/Routine.h"
#include "platform/ui/Image.h"
#include "platform/ui/SkeletonGraphic.h"
#include "platform/ui/Text.h"

namespace Features::LayerThree::Shop::LimitedOffer {

// What the four cards share, over their tile base.
template <class Base>
class LimitedOfferCard : public Base, public Platform::RoutineHost {
public:
    using IdCallback = ShopCosmeticItemPresenter::IdCallback;
    explicit LimitedOfferCard(std::string name);

    // The per-second routine's step.
    void UpdatePackageTimer();
    void UpdateLimitedOfferState(std::function<void()> doneAction = nullptr);
    void SetCountdownToFormatedTime();

    Platform::Ui::Text *limitedCountText, *countdownTimerText, *countdownPrefixText, *bannerTitleText;
    Platform::Ui::Widget* purchaseGroup;
    Platform::Ui::Image* soldOutImage;
    Foundation::DateTime startTime = Foundation::MinDateTime, endTime = Foundation::MinDateTime;
    int64_t currentCountDown = 0;  // seconds
    int count = 0;
    bool isExistsInInventory = false;

protected:
    // Stores the window and count, names the banner and starts the timer.
    void SetupLimited(const ShopPackage& package, bool owned);
    virtual void HandlePurchaseButtonState(bool owned) = 0;
    virtual void ShowNoneLeft();
};

class ShopLimitedAvatarPackagePresenter : public LimitedOfferCard<ShopAvatarPackagePresenter> {
public:
    explicit ShopLimitedAvatarPackagePresenter(std::string name = "LimitedShopAvatarPackage");
    ShopLimitedAvatarPackagePresenter* Setup(const ShopPackage& packageData, IdCallback onPurchaseButtonClick, bool isExistsInInventory);
    Platform::Ui::Image* avatarImage;
    Platform::Ui::SkeletonGraphic* avatar;  // authored, untouched

protected:
    void HandlePurchaseButtonState(bool owned) override;
};

class ShopLimitedFramePackagePresenter : public LimitedOfferCard<ShopFramePackagePresenter> {
public:
    explicit ShopLimitedFramePackagePresenter(std::string name = "LimitedShopFramePackage");
    ShopLimitedFramePackagePresenter* Setup(const ShopPackage& packageData, IdCallback onPurchaseButtonClick, bool isExistsInInventory);
    void SetupUI(const ShopPackage& packageData);
    Platform::Ui::SkeletonGraphic* avatar;

protected:
    void HandlePurchaseButtonState(bool owned) override;
};

class ShopLimitedPlaquePackagePresenter : public LimitedOfferCard<ShopNamePlaquePackagePresenter> {
public:
    explicit ShopLimitedPlaquePackagePresenter(std::string name = "LimitedShopPlaquePackage");
    ShopLimitedPlaquePackagePresenter* Setup(const ShopPackage& packageData, IdCallback onPurchaseButtonClick, bool isExistsInInventory);
    void SetupUI(const ShopPackage& packageData);
    Platform::Ui::SkeletonGraphic* avatar;

protected:
    void HandlePurchaseButtonState(bool owned) override;
};

class ShopLimitedStickerPackagePresenter : public LimitedOfferCard<ShopStickerPackagePresenter> {
public:
    explicit ShopLimitedStickerPackagePresenter(std::string name = "LimitedShopStickerPackage");
    // Null when the sticker is unknown (as the sticker tile).
    ShopLimitedStickerPackagePresenter* Setup(const ShopPackage& packageData, IdCallback onPurchaseButtonClick, bool isExistsInInventory);

protected:
    void HandlePurchaseButtonState(bool owned) override;
    void ShowNoneLeft() override;
};

// One limited package as a plain tile: the sticker, the price with the gem, "bought" when owned.
class LimitedOfferSinglePresenter : public ShopPackagePresenter {
public:
    explicit LimitedOfferSinglePresenter(std::string name = "LimitedOfferSingle");
    LimitedOfferSinglePresenter* Setup(const ShopPackage& packageData, std::function<void(const std::string&)> OnPurchaseButtonClick,
                                       bool isExistsInInventory);
    void ConvertRawPriceToFormattedPrice();
    void OnPurchaseButtonPressed() override;

    Platform::Ui::Image* gemImage;
    Foundation::StickerSpriteItemPresenter* stickerSprite;
    Foundation::StickerSpineItemPresenter* stickerSpine;

private:
    std::function<void(const std::string&)> onPurchaseButtonClick_;
};

// Makes the shop page's limited-offer section use these cards.
void InstallShopPageLimitedOffers();

}  // namespace Features::LayerThree::Shop::LimitedOffer
