#pragma once
// The tile of a coin or gem package bought in the store, and the in-match currency shop that
// sells such packages from a button without going to the shop page.
//
//   <tile>/SilverBackground, MostPopularBadge, BestSellingBadge, ItemImage, AmountText,
//          PurchaseButton/{PurchaseButtonText, UiEffect}, AlreadyPurchasedText, TileButton,
//          DisplayReducedAmountContent/DisplayAmountText
//   cosmetic tiles add GemImage; sticker tiles GemImage, StickerSprite and StickerSpine
//   Popup_GamePlayCurrencyShop/Content/CurrencyPackagesContainer/<tile per package>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "foundation/AbstractSingleServiceInstaller.h"
#include "foundation/BasicEventManager.h"
#include "foundation/ServiceLocator.h"
#include "foundation/StickerItemPresenter.h"
#include "meta/economy/ShopRecords.h"
#include "platform/ui/Button.h"
#include "platform/ui/Image.h"
#include "platform/ui/Text.h"
#include "platform/ui/Widget.h"
#include "ui/BasePopup.h"

namespace Features::LayerThree::Shop {

// 150000 -> "150,000".
std::string FormatN0(int64_t value);

class ShopPackagePresenter : public Platform::Ui::Widget {
public:
    explicit ShopPackagePresenter(std::string name = "ShopPackage");
    virtual ShopPackagePresenter* Setup(const ShopPackage& package, std::function<void(const std::string& sku)> onPurchaseButtonClick);
    virtual void OnPurchaseButtonPressed();
    const std::optional<ShopPackage>& PackageData() const { return packageData; }

    Platform::Ui::Widget *silverBackground, *mostPopularBadge, *bestSellingBadge, *displayReducedAmountContent;
    // Shown on a buy button that cannot be pressed.
    Platform::Ui::Widget* purchaseButtonUiEffect;
    Platform::Ui::Image* itemImage;
    Platform::Ui::Text *amountText, *purchaseButtonText, *displayAmountText, *alreadypurchasedText;
    Platform::Ui::Button *purchaseButton, *tileButton;

protected:
    // The buy state of a cosmetic or sticker tile; `gemImage` hides when owned if asked.
    void SetBuyState(bool owned, Platform::Ui::Widget* gemImage, bool hideGemWhenOwned);
    std::optional<ShopPackage> packageData;
    std::function<void(const std::string&)> OnPurchaseButtonClick;
};

// A cosmetic bought with coins or gems. A press calls back once, with the package's id as text:
// the page looks it up in the list it gave the tile, never by sku.
class ShopCosmeticItemPresenter : public ShopPackagePresenter {
public:
    using IdCallback = std::function<void(const std::string& id)>;
    explicit ShopCosmeticItemPresenter(std::string name = "ShopCosmeticPackage");
    ShopCosmeticItemPresenter* Setup(const ShopPackage& package, IdCallback onPurchaseButtonClick, bool isExistsInInventory);
    void OnPurchaseButtonPressed() override;
    virtual void SetupAssetImage(const std::string& assetId);

    Platform::Ui::Image* gemImage;

protected:
    IdCallback _onPurchaseButtonClick;
};
class ShopAvatarPackagePresenter : public ShopCosmeticItemPresenter {
public:
    explicit ShopAvatarPackagePresenter(std::string name = "AvatarPackage") : ShopCosmeticItemPresenter(std::move(name)) {}
    void SetupAssetImage(const std::string& assetId) override;
};
class ShopFramePackagePresenter : public ShopCosmeticItemPresenter {
public:
    explicit ShopFramePackagePresenter(std::string name = "FramePackage") : ShopCosmeticItemPresenter(std::move(name)) {}
    void SetupAssetImage(const std::string& assetId) override;
};
class ShopNamePlaquePackagePresenter : public ShopCosmeticItemPresenter {
public:
    explicit ShopNamePlaquePackagePresenter(std::string name = "PlaquePackage") : ShopCosmeticItemPresenter(std::move(name)) {}
    void SetupAssetImage(const std::string& assetId) override;
};

// A sticker bought with coins or gems; it needs the sticker in the inventory's sticker list.
class ShopStickerPackagePresenter : public ShopPackagePresenter {
public:
    using IdCallback = ShopCosmeticItemPresenter::IdCallback;
    explicit ShopStickerPackagePresenter(std::string name = "StickerPackage");
    // Null when the sticker of the package's image id is unknown (the caller destroys the tile).
    ShopStickerPackagePresenter* Setup(const ShopPackage& package, IdCallback onPurchaseButtonClick, bool isExistsInInventory);
    void OnPurchaseButtonPressed() override;

    Platform::Ui::Image* gemImage;
    Foundation::StickerSpriteItemPresenter* stickerSprite;
    Foundation::StickerSpineItemPresenter* stickerSpine;

private:
    IdCallback onIdClick_;
};

// Shows a sticker (the sticker list's entry of `imageId`) in the spine view when animated, else
// in the sprite view; false when the list has no such sticker.
bool ShowInventorySticker(const std::string& imageId, Foundation::StickerSpriteItemPresenter& sprite,
                          Foundation::StickerSpineItemPresenter& spine);

class Popup_GamePlayCurrencyShop : public BasePopup {
public:
    explicit Popup_GamePlayCurrencyShop(std::string name = "Popup_GamePlayCurrencyShop");
    void Setup(const std::vector<ShopPackage>& shopPackages, std::function<void(const std::string& sku)> onPurchaseButtonClick);
    void SetupShopPackages(const std::vector<ShopPackage>& shopPackages);
    Platform::Ui::Widget& Container() const { return *currencyPackagesContainer; }

private:
    Platform::Ui::Widget* currencyPackagesContainer;
    std::function<void(const std::string&)> _onPurchaseButtonClick;
};

class ShopManager;

// A store purchase failed: the analytics event and the message (its confirm only logs).
void ReportStorePurchaseFailed(const std::string& title);

// The in-match shop: its package list loaded once at start-up, the button's event, the purchase
// through the shop manager's flow and the wallet refresh after it.
class GamePlayCurrencyShopHandler : public Foundation::IService, public Foundation::EventListener {
public:
    static constexpr const char* NotAvailableToast = "فروشگاه در دسترس نیست !";
    GamePlayCurrencyShopHandler();
    ~GamePlayCurrencyShopHandler() override;
    void GetGamePlayShopPackagesData(std::function<void()> onComplete, std::function<void()> onFailure);
    void OnEvent(const Foundation::GameEvent& gameEvent, const void* sender) override;
    Popup_GamePlayCurrencyShop* OpenGamePlayCurrencyShop();
    void RequestToPurchaseAPackage(const std::string& sku);
    void OnRequestToPurchaseAPackage(const ShopPackage& package);
    void OnPurchaseSuccess(const std::string& sku);
    void OnPurchaseFail();
    const std::vector<ShopPackage>& Packages() const { return _shopPackages; }

private:
    std::vector<ShopPackage> _shopPackages;
    std::optional<ShopPackage> bought_;
};

class GamePlayCurrencyShopHandler_Installer : public Foundation::AbstractSingleServiceInstaller {
public:
    void Install() override;
};

}  // namespace Features::LayerThree::Shop
