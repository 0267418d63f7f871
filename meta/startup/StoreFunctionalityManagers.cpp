/*
 * Builds the address of a rating page, a store page or a developer page for each market and hands
 * it to the Android bridge. Bazaar, Myket and the Google Play app page go out as an intent tied to
 * the store's package; the other addresses are opened as plain URLs. StoreFunctionalityManagerFor
 * picks the manager for a market and gives it the package name, which the calls without an
 * argument then use. The web hosts come from one shared StoreHosts object.
 */
#include "meta/startup/StoreFunctionalityManagers.h"

#include <stdexcept>

#include "platform/core/SystemInfo.h"
#include "platform/vendor/AndroidBridge.h"

namespace Features::LayerTwo::MarketsUtilities {

namespace {
constexpr const char* ActionView = "android.intent.action.VIEW";
constexpr const char* ActionEdit = "android.intent.action.EDIT";
Platform::Vendor::AndroidBridge& Bridge() { return Platform::Vendor::AndroidBridge::Shared(); }
}  // namespace

// The object is made on first use and handed out by reference, so a change to it shows in the next
// address built from it.
StoreHosts& StoreHosts::Current() {
    static StoreHosts hosts;
    return hosts;
}

BasicStoreFunctionalityManager::BasicStoreFunctionalityManager(std::string developerId)
    : gameURL_(Platform::SystemInfo::ApplicationIdentifier()), developerId_(std::move(developerId)) {}

std::string CafeBazaarFunctionalityManager::StoreName() const { return "CafeBazaar"; }
void CafeBazaarFunctionalityManager::InternalRequestRatingFor(const std::string& url) {
    // The address is the same as for the store page; the EDIT action is what asks Bazaar for the
    // rating form.
    Bridge().StartIntent(ActionEdit, "bazaar://details?id=" + url, "com.farsitel.bazaar");
}
void CafeBazaarFunctionalityManager::InternalRequestVisitPageFor(const std::string& url) {
    Bridge().StartIntent(ActionView, "bazaar://details?id=" + url, "com.farsitel.bazaar");
}
void CafeBazaarFunctionalityManager::InternalRequestVisitDeveloperPage(const std::string& devId) {
    Bridge().StartIntent(ActionView, "bazaar://collection?slug=by_author&aid=" + devId, "com.farsitel.bazaar");
}

std::string MyketFunctionalityManager::StoreName() const { return "Myket"; }
void MyketFunctionalityManager::InternalRequestRatingFor(const std::string& url) {
    // Myket tells the two pages apart by the path, comment or details, so both use VIEW.
    Bridge().StartIntent(ActionView, "myket://comment?id=" + url, "ir.mservices.market");
}
void MyketFunctionalityManager::InternalRequestVisitPageFor(const std::string& url) {
    Bridge().StartIntent(ActionView, "myket://details?id=" + url, "ir.mservices.market");
}
void MyketFunctionalityManager::InternalRequestVisitDeveloperPage(const std::string& devId) {
    Bridge().StartIntent(ActionView, "myket://developer/" + devId, "ir.mservices.market");
}

std::string GooglePlayFunctionalityManager::StoreName() const { return "GooglePlay"; }
void GooglePlayFunctionalityManager::InternalRequestRatingFor(const std::string& url) {
    Bridge().StartIntent(ActionView, StoreHosts::Current().googlePlayWeb + "/store/apps/details?id=" + url,
                         "com.android.vending");
}
// Rating and visiting lead to the same app page here.
void GooglePlayFunctionalityManager::InternalRequestVisitPageFor(const std::string& url) { InternalRequestRatingFor(url); }
void GooglePlayFunctionalityManager::InternalRequestVisitDeveloperPage(const std::string& devId) {
    Bridge().OpenURL(StoreHosts::Current().googlePlayWeb + "/store/apps/dev?id=" + devId);
}

AppStoreFunctionalityManager::AppStoreFunctionalityManager() : BasicStoreFunctionalityManager("") {
    // Replaces the application identifier set by the base constructor, since App Store addresses
    // take a numeric id. The id is copied now, so a later change to StoreHosts does not reach this
    // object.
    SetGameURL(StoreHosts::Current().appStoreId);
}
// Ends in "id" with no separator: the id 123 gives .../app/id123.
std::string AppStoreFunctionalityManager::StoreBaseURL() const { return StoreHosts::Current().appStoreApp + "/app/id"; }
std::string AppStoreFunctionalityManager::LastAvailableApplicationVersion() const {
    throw std::logic_error("AppStoreFunctionalityManager.LastAvailableApplicationVersion is not implemented");
}
void AppStoreFunctionalityManager::InternalRequestRatingFor(const std::string& id) { Bridge().OpenURL(StoreBaseURL() + id); }
void AppStoreFunctionalityManager::InternalRequestVisitPageFor(const std::string& id) { Bridge().OpenURL(StoreBaseURL() + id); }
void AppStoreFunctionalityManager::InternalRequestVisitDeveloperPage(const std::string& devId) {
    Bridge().OpenURL(StoreHosts::Current().appStoreWeb + "/us/developer/id" + devId);
}

std::unique_ptr<StoreFunctionalityManager> StoreFunctionalityManagerFor(Core::ApplicationMetaData::MarketType market,
                                                                        const std::string& packageName) {
    // Held by the basic type because SetGameURL is not part of the interface that is returned.
    std::unique_ptr<BasicStoreFunctionalityManager> m;
    switch (market) {
    case Core::ApplicationMetaData::MarketType::Bazaar: m = std::make_unique<CafeBazaarFunctionalityManager>(""); break;
    case Core::ApplicationMetaData::MarketType::Myket: m = std::make_unique<MyketFunctionalityManager>(""); break;
    case Core::ApplicationMetaData::MarketType::Hillapay: m = std::make_unique<GooglePlayFunctionalityManager>(""); break;
    // Callers must check for null before asking for a page.
    default: return nullptr;
    }
    m->SetGameURL(packageName);
    return m;
}

}  // namespace Features::LayerTwo::MarketsUtilities
