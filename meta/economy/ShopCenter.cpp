/*
 * Takes a package to the first handler whose test accepts it, then brings the handler's result
 * back to the caller's callback and after that to the center-wide one.
 */
#include "meta/economy/ShopCenter.h"

namespace Olvex::Foundation::ShopManagement::Core {

void BasicShopCenter::Purchase(std::shared_ptr<ShopPackage> package, SuccessCallback onSuccess, FailureCallback onFailure) {
    auto handler = package ? FindPurchaseHandlerFor(*package) : nullptr;
    if (!handler) {
        // A null package also ends here, but reaches only the caller, since the center-wide
        // callback needs a package to refer to.
        NoPurchaseHandler none;
        if (package) HandlePurchaseFailure(*package, none, onFailure);
        else if (onFailure) onFailure(none);
        return;
    }
    // The lambdas share ownership of the package, so it survives removal from the center during a
    // purchase. They hold a plain this, so the center must outlive the purchase.
    handler->Purchase(
        package,
        [this, package, onSuccess](const PurchaseSuccessResult& r) { HandlePurchaseSuccess(*package, r, onSuccess); },
        [this, package, onFailure](const PurchaseFailureResult& r) { HandlePurchaseFailure(*package, r, onFailure); });
}

void BasicShopCenter::RemovePackage(const std::shared_ptr<ShopPackage>& package) {
    auto it = std::find(packages.begin(), packages.end(), package);
    if (it != packages.end()) packages.erase(it);
}

std::shared_ptr<PurchaseHandler> BasicShopCenter::FindPurchaseHandlerFor(const ShopPackage& package) const {
    // The first match wins, so assign a derived type's handler before its base's.
    for (const auto& d : purchaseHandlingDataList)
        if (d.IsAppliedTo(package)) return d.purchaseHandler;
    return nullptr;
}

void BasicShopCenter::HandlePurchaseSuccess(ShopPackage& package, const PurchaseSuccessResult& result,
                                            const SuccessCallback& onSuccess) {
    ApplyPackage(package);
    if (onSuccess) onSuccess(result);
    globalOnPurchaseSucceeded(package, result);
}

void BasicShopCenter::HandlePurchaseFailure(ShopPackage& package, const PurchaseFailureResult& result,
                                            const FailureCallback& onFailure) {
    if (onFailure) onFailure(result);
    globalOnPurchaseFailed(package, result);
}

}  // namespace Olvex::Foundation::ShopManagement::Core
