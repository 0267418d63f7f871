#pragma once
// The shop's data service: the package list (kept 30 minutes in the feature cache, across
// restarts), the shop configuration, the purchase flow of the current list, store purchases and
// purchases paid with coins or gems, and the analytics after a purchase. A purchase's completion
// follows the purchase itself; the wallet refresh after it is separate and may fail quietly.
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "foundation/AbstractSingleServiceInstaller.h"
#include "foundation/ServiceLocator.h"
#include "meta/economy/Rewards.h"
#include "meta/economy/ShopPurchase.h"
#include "meta/economy/ShopRecords.h"

namespace Features::LayerThree::Shop {

namespace AdvancedLimitedOffer {
struct AdvancedOfferShopPackage;
}

using Action = std::function<void()>;

class ShopDataGetterRequest : public Features::Economy::Rewards::EconomyRequest {
public:
    static constexpr const char* Path = "/api/shop/package/shop/";
    ShopDataGetterRequest() : EconomyRequest(HTTPRequestType::GET, Path) {}
};
class ShopConfigurationGetterRequest : public Features::Economy::Rewards::EconomyRequest {
public:
    static constexpr const char* Path = "/api/shop/configuration/";
    ShopConfigurationGetterRequest() : EconomyRequest(HTTPRequestType::GET, Path) {}
};
class GamePlayShopPackageRetrieverRequest : public Features::Economy::Rewards::EconomyRequest {
public:
    static constexpr const char* Path = "/api/shop/package/shop/in-game/";
    GamePlayShopPackageRetrieverRequest() : EconomyRequest(HTTPRequestType::GET, Path) {}
};

// A purchase paid with in-game currency: one key, "shop_package", and one Idempotency-Key for
// the player's one confirmation.
class PurchaseWithoutCashRequest : public GeneralPurposeMainServerRequest<Foundation::JsonNode> {
public:
    PurchaseWithoutCashRequest() : GeneralPurposeMainServerRequest(true) { UseIdempotencyKey(); }
    void SetPackageID(int id) { packageID = id; }
    HTTPRequestType GetRequestType() override { return HTTPRequestType::POST; }
    void AddParametersToJsonObject(Foundation::JsonObject& body) override { body.Add("shop_package", packageID); }
    void ManageSucceedResponse(const Foundation::JsonNode& response) override { Succeed(response); }
    int packageID = 0;
};
class ShopPackagePurchaseWithoutCashRequest : public PurchaseWithoutCashRequest {
public:
    static constexpr const char* Path = "/api/player/purchase_with_out_cash/";
    std::string GetLink() override { return Path; }
};
class AdvancedLimitedOfferPurchaseWithoutCashRequest : public PurchaseWithoutCashRequest {
public:
    static constexpr const char* Path = "/api/player/advanced_offer_purchase_without_cash/";
    std::string GetLink() override { return Path; }
};

class ShopManager : public Foundation::IService {
public:
    static constexpr const char* CacheKey = "shop_packages_cache";
    static constexpr int CacheMinutes = 30;

    void GetShopPackagesRequest(Action onComplete, Action onFail, bool mustShowLoadOverlay);
    // The limited offers come from the offers feature: it sets this fetcher (none: an empty list).
    std::function<void(std::function<void(std::vector<ShopPackage>)> done, Action fail)> limitedOfferFetcher;
    void GetAllLimitedOffersFromServer(Action onComplete, Action onFail, bool mustShowLoadOverlay);
    void GetShopConfigurationRequest(Action onComplete, Action onFail, bool mustShowLoadOverlay);

    const std::vector<ShopPackage>& GetShopPackagesList() const { return shopPackages; }
    const std::vector<ShopPackage>& GetLimitedOffers() const { return limitedOffers; }
    std::vector<ShopPackage> GetCosmeticPackages() const;
    static bool CheckShopPackageNameContainString(const ShopPackage& package, const std::string& text);
    const std::string& StarterPackDuration() const { return starterPackDuration; }

    void PreparePurchaseFlowHandler();
    void RestPurchaseFlowHandlerConfigs();
    ShopPurchaseFlowHandler* PurchaseFlow() { return purchaseFlowHandler.get(); }
    void RequestToPurchaseAShopPackage(const ShopPackage& package, std::function<void(const std::string& sku)> onSuccess, Action onFail);
    // A real-money advanced offer: verified by the offers' own route, charged its display price truncated.
    void RequestToPurchaseAdvancedLimitedOffer(const AdvancedLimitedOffer::AdvancedOfferShopPackage& targetPackage,
                                               std::function<void(const std::string& sku)> OnPurchaseSuccess, Action OnPurchaseFail);

    void PurchaseWithoutCash(std::shared_ptr<PurchaseWithoutCashRequest> request, std::function<void(int id)> onComplete, Action onFail,
                             int packageId, bool mustShowLoadOverlay);
    void PurchaseWithoutCashSuccessful(int packageId);
    // The open cosmetic preview hears of a purchase paid with coins or gems.
    std::function<void(const ShopPackage&)> previewPurchaseSucceeded;

    void HandlePackageAnalyticsEvents(const ShopPackage& boughtPackage);
    static bool IsInCorrectTimeZone();
    // The two place-name words of the home-zone test (a setting).
    static std::pair<std::string, std::string>& HomeZoneWords();
    static bool IsMarketHilla();
    static int MarketServerId();
    static int MarketType();

    void SetShopPackagesForTest(std::vector<ShopPackage> list) { shopPackages = std::move(list); }

private:
    std::vector<ShopPackage> shopPackages;
    std::vector<ShopPackage> limitedOffers;
    std::unique_ptr<ShopPurchaseFlowHandler> purchaseFlowHandler;
    std::string starterPackDuration;
    uint64_t packagesGeneration_ = 0;
};

class ShopManager_ServiceInstaller : public Foundation::AbstractSingleServiceInstaller {
public:
    void Install() override;
};

// The popups of a purchase without cash's error codes: (title, text, section of the shop button
// or -1 for none).
struct PurchaseErrorPopup {
    std::string code, title, text;
    int shopSection = -1;
    std::string notEnoughCredit;
};
const std::vector<PurchaseErrorPopup>& PurchaseWithoutCashErrorPopups();
// Opens one of those popups (propagating its NotEnoughCredit first, when it has one).
void OpenPurchaseErrorPopup(const PurchaseErrorPopup& popup);
// The shortfall popup of a package's price currency (`unitName`): coins or gems.
const PurchaseErrorPopup& ShortfallPopup(int unitName);

}  // namespace Features::LayerThree::Shop
