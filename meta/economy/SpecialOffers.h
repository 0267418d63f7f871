#pragma once
// The two one-package offers sold outside the shop page: the occasional special offer and the
// starter pack. The manager fetches each, keeps its record and notices an offer id seen for
// the first time, so that the main page opens its popup by itself once per offer.
#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "foundation/AbstractSingleServiceInstaller.h"
#include "foundation/JsonSerializer.h"
#include "foundation/ServiceLocator.h"
#include "meta/economy/Rewards.h"

namespace Features::LayerThree::SpecialOffer {

struct SpecialOfferData {
    std::vector<std::string> avatarIds, stickerIds;
    int coinAmount = 0, gemAmount = 0;
    std::string currencyIconId;
    float discount = 0;
    int64_t expireAt = 0, remainingTime = 0;
    std::string offerId;
    float realValue = 0, discountedValue = 0;
    std::string sku, packageType, adjustEventId;
    int packageId = 0;
    bool freeBadgeAvatar = false, freeBadgeSticker = false, freeBadgeShop = false, isAvatarActive = true;
    std::string backgroundUrl, presenterUrl, iconTitle, popupTitle, popupTitleBgUrl, popupAvatarBannerUrl;
    std::string popupMiddleDiscription, popupFirstLineDiscription, popupSecondLineDiscription;

    // The offer id as the flow's package id; an id that is no integer is -1 (and logged).
    int OfferIdAsInt() const;
    // The integer charged.
    int Price() const { return static_cast<int>(discountedValue); }
    // Nothing for an object of the wrong shape or a negative price (logged).
    static std::optional<SpecialOfferData> Read(const Foundation::Json& offer, const char* timeKey);
};

class SpecialOfferRequest : public Features::Economy::Rewards::EconomyRequest {
public:
    static constexpr const char* Path = "/v1/api/shop/package/occasional/";
    SpecialOfferRequest() : EconomyRequest(HTTPRequestType::GET, Path) { SetHandleError(false); }
};
class StarterPackRequest : public Features::Economy::Rewards::EconomyRequest {
public:
    static constexpr const char* Path = "/v1/api/shop/package/starter_pack/";
    StarterPackRequest() : EconomyRequest(HTTPRequestType::GET, Path) { SetHandleError(false); }
};

class SpecialOfferManager : public Foundation::IService {
public:
    using Action = std::function<void()>;
    void GetSpecialOfferItemsRequest(Action onOfferRequestComplete, Action onOfferRequestFail, bool mustShowLoadOverlay);
    void GetStarterPackItemsRequest(Action onOfferRequestComplete, Action onOfferRequestFail, bool mustShowLoadOverlay);
    const std::optional<SpecialOfferData>& GetSpecialOfferData() const { return specialOfferData; }
    const std::optional<SpecialOfferData>& GetStarterPackData() const { return starterPackData; }
    bool IsSpecialOfferAvailable() const { return specialOfferData.has_value(); }
    bool IsStarterPackAvailable() const { return starterPackData.has_value(); }
    void CheckIfSpecialOfferReceivedForFirstTime();
    void CheckIfStarterPackReceivedForFirstTime();

private:
    std::optional<SpecialOfferData> specialOfferData, starterPackData;
};

class SpecialOffer_ServiceInstaller : public Foundation::AbstractSingleServiceInstaller {
public:
    void Install() override;
};

}  // namespace Features::LayerThree::SpecialOffer
