#pragma once
// Limited offers: cosmetic packages sold for a time window and, optionally, in a limited count.
// The reply is read by the shop's one package reader (a bad package is skipped with a log, the
// others load); the manager keeps the last list and hands it to the shop manager.
#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "foundation/AbstractSingleServiceInstaller.h"
#include "foundation/JsonSerializer.h"
#include "foundation/ServiceLocator.h"
#include "meta/economy/Rewards.h"
#include "meta/economy/ShopRecords.h"

namespace Features::LayerThree::Shop::LimitedOffer {

class LimitedOfferPackageGetterRequest : public Features::Economy::Rewards::EconomyRequest {
public:
    static constexpr const char* Path = "/api/shop/package/shop/limited";
    explicit LimitedOfferPackageGetterRequest(int targetMarketTypeCode)
        : EconomyRequest(HTTPRequestType::GET, Path), targetMarketTypeCode(targetMarketTypeCode) {
        SetHandleError(false);
    }
    int targetMarketTypeCode;
};

struct GetAllLimitedOffersResponse : PackageListParser {
    GetAllLimitedOffersResponse(const Foundation::Json& reply, int targetMarketTypeCode);
    static bool isShopPackageIsCurrency(const std::string& name) { return name == "coin" || name == "gem"; }
    static std::string EnsureShopItemPrefix(const std::string& imageId) {
        return imageId.find("shopitem_") != std::string::npos ? imageId : "shopitem_" + imageId;
    }
};

class LimitedOfferModel {
public:
    LimitedOfferModel(int id, int limiterOfferType, int currencyType, int price, int count, Foundation::DateTime offerStartTime,
                      Foundation::DateTime offerEndTime, std::string priority, std::string sku, std::string adjustEventId,
                      std::vector<ShopItem> items)
        : id_(id), limiterOfferType_(limiterOfferType), currencyType_(currencyType), price_(price), count_(count),
          offerStartTime_(offerStartTime), offerEndTime_(offerEndTime), priority_(std::move(priority)), sku_(std::move(sku)),
          adjustEventId_(std::move(adjustEventId)), items_(std::move(items)) {}
    int ID() const { return id_; }
    int LimiterOfferType() const { return limiterOfferType_; }
    int CurrencyType() const { return currencyType_; }
    int Price() const { return price_; }
    int Count() const { return count_; }
    Foundation::DateTime OfferStartTime() const { return offerStartTime_; }
    Foundation::DateTime OfferEndTime() const { return offerEndTime_; }
    const std::string& priority() const { return priority_; }
    const std::string& sku() const { return sku_; }
    const std::string& adjustEventId() const { return adjustEventId_; }
    const std::vector<ShopItem>& items() const { return items_; }

private:
    int id_, limiterOfferType_, currencyType_, price_, count_;
    Foundation::DateTime offerStartTime_, offerEndTime_;
    std::string priority_, sku_, adjustEventId_;
    std::vector<ShopItem> items_;
};

class LimitedOfferManager : public Foundation::IService {
public:
    using Action = std::function<void()>;
    void GetAllLimitedOffersFromServer(Action onShopRequestComplete, Action onShopRequestFail, bool mustShowLoadOverlay);
    // Null until a fetch succeeds.
    const std::optional<std::vector<ShopPackage>>& GetLimitedOffers() const { return limitedOffers; }
    bool IsThereAnyLimittedOffer() const { return limitedOffers && !limitedOffers->empty(); }

private:
    std::optional<std::vector<ShopPackage>> limitedOffers;
};

// Registers the manager and makes it the shop manager's source of limited offers.
class LimitedOfferManager_ServiceInstaller : public Foundation::AbstractSingleServiceInstaller {
public:
    void Install() override;
};

}  // namespace Features::LayerThree::Shop::LimitedOffer
