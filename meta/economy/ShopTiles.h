#pragma once
// The tile of a coin or gem package bought in the store, and the in-match currency shop that
// sells such packages from a button without going to the shop page.
//
//   <tile>/SilverBackground, MostPopularBadge, BestSellingBadge, ItemImage, AmountText,
//          PurchaseButton/PurchaseButtonText, DisplayReducedAmountContent/DisplayAmountText
//   Popup_GamePlayCurrencyShop/Content/CurrencyPackagesContainer/<tile per package>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "foundation/AbstractSingleServiceInstaller.h"
#include "foundation/BasicEventManager.h"
#include "foundation/ServiceLocator.h"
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
    Platform::Ui::Image* itemImage;
    Platform::Ui::Text *amountText, *purchaseButtonText, *displayAmountText;
    Platform::Ui::Button* purchaseButton;

protected:
    std::optional<ShopPackage> packageData;
    std::function<void(const std::string&)> OnPurchaseButtonClick;
};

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
