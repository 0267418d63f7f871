/*
 * Fetches the limited offers from the market server and keeps the last good list in the manager.
 * Install wires the shop manager's fetcher to that manager, so a shop request runs the fetch,
 * parses the reply into packages and passes a copy of the stored list to the caller's callback.
 */
#include "meta/economy/LimitedOffers.h"

#include <memory>

#include "meta/economy/ShopManager.h"
#include "platform/core/Debug.h"
#include "ui/LoadingOverlay.h"

namespace Features::LayerThree::Shop::LimitedOffer {

GetAllLimitedOffersResponse::GetAllLimitedOffersResponse(const Foundation::Json& reply, int targetMarketTypeCode) {
    // The rules and the offer window flag are set first, so they are in place when the packages
    // are extracted.
    rules = {{"coin", "gem", "sticker", "avatar", "frame", "nameplate"}, {"sticker", "avatar"}};
    offerWindow = true;
    ExtractPackagesData(reply, targetMarketTypeCode, "");
}

void LimitedOfferManager::GetAllLimitedOffersFromServer(Action onComplete, Action onFail, bool mustShowLoadOverlay) {
    std::shared_ptr<LoadingOverlay> overlay = mustShowLoadOverlay ? LoadingOverlay::Find() : nullptr;
    LoadingOverlay::HolderToken token{};
    if (overlay) token = overlay->StartShowingLoadingOverlay("");
    auto request = std::make_shared<LimitedOfferPackageGetterRequest>(ShopManager::MarketServerId());
    const int market = request->targetMarketTypeCode;
    request->SendRequest(
        [this, overlay, token, onComplete, market](const Foundation::JsonNode& reply) {
            // The list is replaced only on success; a failed fetch leaves the previous one.
            limitedOffers = GetAllLimitedOffersResponse(reply.ToJson(), market).GetShopItems();
            if (overlay) overlay->StopShowingLoadingOverlay(token);
            if (onComplete) onComplete();
        },
        [overlay, token, onFail](const std::string&) {
            if (overlay) overlay->StopShowingLoadingOverlay(token);
            if (onFail) onFail();
        });
}

void LimitedOfferManager_ServiceInstaller::Install() {
    auto manager = std::make_shared<LimitedOfferManager>();
    RegisterService(manager, "LimitedOfferManagerService");
    // The fetcher is wired only if the shop manager is already registered at this point.
    if (auto shop = Foundation::ServiceLocator::TryFind<ShopManager>())
        shop->limitedOfferFetcher = [weak = std::weak_ptr<LimitedOfferManager>(manager)](auto done, Action fail) {
            // The weak pointer keeps the stored fetcher from owning the manager; once the manager
            // is gone, the call fails at once.
            auto m = weak.lock();
            if (!m) {
                if (fail) fail();
                return;
            }
            m->GetAllLimitedOffersFromServer(
                [weak, done] {
                    auto m = weak.lock();
                    done(m && m->GetLimitedOffers() ? *m->GetLimitedOffers() : std::vector<ShopPackage>{});
                },
                fail, false);
        };
}

}  // namespace Features::LayerThree::Shop::LimitedOffer
