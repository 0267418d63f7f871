/*
 * Fetches and keeps the shop's package lists, sells from them and reports what was bought. A
 * package fetch tries the feature cache first and goes to the network when the entry is stale or
 * unreadable. The current list then feeds the store purchase handler, which is built from it on
 * demand. Purchases paid with coins or gems skip that handler: they are one server request whose
 * completion returns the package id. The caller passes that id to PurchaseWithoutCashSuccessful,
 * which finds the package in the lists held here and sends the analytics events.
 */
#include "meta/economy/ShopManager.h"

#include "foundation/ApplicationSeams.h"
#include "meta/economy/AdvancedOffers.h"
#include "foundation/BasicEventManager.h"
#include "foundation/DataFields.h"
#include "foundation/DataManager.h"
#include "foundation/FeatureLevelCacheScheduler.h"
#include "foundation/GameEvents.h"
#include "foundation/GeneralPurposePopupAndStateManager.h"
#include "foundation/GlobalActionRunner.h"
#include "meta/startup/AnalyticsEvents.h"
#include "meta/startup/ApplicationMetaDataContainer.h"
#include "platform/core/Debug.h"
#include "platform/core/LocalTimeZone.h"
#include "platform/io/PreferenceStore.h"
#include "server/PersistentCacheDataCollector.h"
#include "ui/LoadingOverlay.h"
#include "ui/MetaNavigationEvents.h"
#include "ui/Popup_Message.h"

namespace Features::LayerThree::Shop {

namespace Fields = Foundation::DataFields;
using Platform::Debug;

namespace {

void Propagate(const Foundation::GameEvent& e) { Foundation::EventManager::PropagateIfRegistered(e, nullptr); }

// Asks the locator on each call, so a container registered later takes over from the shipped
// configuration. The shipped one is loaded by the first call that finds no container and is then
// kept.
std::shared_ptr<Features::Core::ApplicationMetaData::ApplicationMetaDataConfig> Config() {
    if (auto c = Foundation::ServiceLocator::TryFind<Features::Core::ApplicationMetaData::ApplicationMetaDataContainer>())
        return c->GetMetaDataConfig();
    static auto shipped = Features::Core::ApplicationMetaData::ApplicationMetaDataConfig::Load();
    return shipped;
}

// The overlay of one fetch: started when asked, stopped on either outcome.
struct Overlay {
    // When `show` is false or no overlay is found, the pointer stays null and Stop does nothing,
    // so callbacks can call Stop without a test.
    explicit Overlay(bool show) {
        if (!show) return;
        overlay = LoadingOverlay::Find();
        if (overlay) token = overlay->StartShowingLoadingOverlay("");
    }
    void Stop() {
        if (overlay) overlay->StopShowingLoadingOverlay(token);
        // Dropping the pointer makes a second Stop a no-op, so the token is given back once.
        overlay.reset();
    }
    std::shared_ptr<LoadingOverlay> overlay;
    LoadingOverlay::HolderToken token{};
};

// The local shared pointer is gone on return, so the reference relies on the service staying
// registered. Use it at once, as the calls below do, and do not store it.
Foundation::FeatureLevelCacheScheduler& Cache() {
    static Foundation::FeatureLevelCacheScheduler fallback;
    auto found = Foundation::ServiceLocator::TryFind<Foundation::FeatureLevelCacheScheduler>();
    return found ? *found : fallback;
}

auto* Popups() { return Foundation::PrimitiveGameManager::PopupAndStateManagerInstance; }

}  // namespace

const std::vector<PurchaseErrorPopup>& PurchaseWithoutCashErrorPopups() {
    // ShortfallPopup reads this table by position: the gem row must stay at index 0 and the coin
    // row at index 1. New rows belong after them.
    static const std::vector<PurchaseErrorPopup> popups = {
        {"insufficient_gem", "کمبود الماس", "برای خرید به اندازه کافی الماس ندارید.", 2, "gem"},
        {"insufficient_coin", "کمبود سکه", "برای خرید به اندازه کافی سکه ندارید.", 1, "coin"},
        {"out_of_stock", "اتمام موجودی", "این بسته به اتمام رسیده است.", -1, ""},
        {"player_usage_limit", "خرید بیش از حد مجاز", "شما در مدت معین تعداد خرید حد مجاز خود را انجام داده اید", -1, ""},
        {"expired", "خطا", "زمان این بسته به اتمام رسیده است.", -1, ""},
        {"coming_soon", "خطا", "این بسته هنوز در دسترس قرار نگرفته است.", -1, ""},
    };
    return popups;
}

void OpenPurchaseErrorPopup(const PurchaseErrorPopup& popup) {
    using namespace Features::Global::MicroEvents;
    auto* popups = Popups();
    auto* message = popups ? popups->OpenPopup<Popup_Message>() : nullptr;
    // Sent before the null test below, so the shortage is reported even when no popup could be
    // opened.
    if (!popup.notEnoughCredit.empty()) Propagate(NotEnoughCredit(popup.notEnoughCredit));
    if (!message) return;
    // The button's callback copies the section number rather than keep the `popup` reference,
    // because it runs long after this function has returned.
    if (popup.shopSection >= 0)
        message->Setup(popup.title, popup.text, "فروشگاه", Popup_Message::DefaultTitle,
                       [section = popup.shopSection] { Propagate(GoToShopEvent(section)); });
    else
        message->Setup(popup.title, popup.text);
}

// Any unit other than coin, including an unknown one, gets the gem popup.
const PurchaseErrorPopup& ShortfallPopup(int unitName) {
    const auto& popups = PurchaseWithoutCashErrorPopups();
    return unitName == int(CurrencyName::Coin) ? popups[1] : popups[0];
}

int ShopManager::MarketServerId() { return Config()->marketServerId; }
int ShopManager::MarketType() { return static_cast<int>(Config()->marketType); }
bool ShopManager::IsMarketHilla() { return MarketType() == HillapayMarket; }

// Returns a reference so that the words can be replaced. They are compared as they stand with
// lower-cased zone names, so they must be lower case themselves.
std::pair<std::string, std::string>& ShopManager::HomeZoneWords() {
    static std::pair<std::string, std::string> words{"tehran", "iran"};
    return words;
}

// One hit of any word in any of the three names is enough. "Asia/Tehran" becomes "asia/tehran" and
// matches "tehran"; a display name holding "+03:30" matches even when the place is spelled another
// way. An empty word is skipped because find("") succeeds at position 0 and would accept every
// zone.
bool ShopManager::IsInCorrectTimeZone() {
    const auto zone = Platform::LocalTimeZone::Current();
    const auto& [first, second] = HomeZoneWords();
    for (const auto& name : {Lower(zone.id), Lower(zone.standardName), Lower(zone.displayName)})
        for (const auto& word : {first, second, std::string("0330"), std::string("03:30")})
            if (!word.empty() && name.find(word) != std::string::npos) return true;
    return false;
}

// Answers from the cache without an overlay or a request when it can. In that case onComplete runs
// before this call returns, so callers must have their state ready beforehand. On failure the list
// held so far stays as it was.
void ShopManager::GetShopPackagesRequest(Action onComplete, Action onFail, bool mustShowLoadOverlay) {
    auto [fresh, data] = Cache().ShouldUseCachedDataAndIfYesIncludeDataInResponse(CacheKey);
    if (fresh) {
        if (auto list = ReadPackageList(data)) {
            shopPackages = std::move(*list);
            if (onComplete) onComplete();
            return;
        }
        Debug::LogWarning("[ShopManager]: the cached package list is unreadable; deleted and fetched");
        // The preference store is addressed directly here, so the key needs the scheduler's prefix
        // in front of CacheKey. Without the deletion, a failed fetch would leave the same
        // unreadable entry for the next call.
        Platform::Preferences().DeleteKey(std::string(Foundation::FeatureLevelCacheScheduler::KeyPrefix) + CacheKey);
    }
    // Shared by both callbacks, because either one may be the one that has to stop the overlay.
    auto overlay = std::make_shared<Overlay>(mustShowLoadOverlay);
    auto request = std::make_shared<ShopDataGetterRequest>();
    request->SetHandleError(false);
    // Numbers the network fetches. With two in flight, the first holds 1 while the counter stands
    // at 2; its reply finds 1 < 2 and leaves the list and the cache alone, whichever reply arrives
    // first. It still calls onComplete, so its caller is not left waiting.
    const uint64_t generation = ++packagesGeneration_;
    request->SendRequest(
        [this, overlay, onComplete, generation](const Foundation::JsonNode& reply) {
            overlay->Stop();
            // Two fetches in flight: the later reply wins.
            if (generation < packagesGeneration_) {
                if (onComplete) onComplete();
                return;
            }
            GetShopPackagesShopResponse parsed(reply.ToJson(), MarketServerId());
            shopPackages = parsed.GetShopItems();
            // The cache gets the parsed list written by WritePackageList, not the raw reply.
            // ReadPackageList must be able to read that form, so the two have to change together.
            Cache().ScheduleCacheWithATimespan(std::chrono::minutes(CacheMinutes), CacheKey, WritePackageList(shopPackages));
            if (onComplete) onComplete();
        },
        [overlay, onFail](const std::string&) {
            overlay->Stop();
            if (onFail) onFail();
        });
}

void ShopManager::GetAllLimitedOffersFromServer(Action onComplete, Action onFail, bool mustShowLoadOverlay) {
    // Having no fetcher counts as success with an empty list, so the caller's normal path clears
    // any offers it still shows.
    if (!limitedOfferFetcher) {
        limitedOffers.clear();
        if (onComplete) onComplete();
        return;
    }
    auto overlay = std::make_shared<Overlay>(mustShowLoadOverlay);
    limitedOfferFetcher(
        [this, overlay, onComplete](std::vector<ShopPackage> list) {
            overlay->Stop();
            limitedOffers = std::move(list);
            if (onComplete) onComplete();
        },
        [overlay, onFail] {
            overlay->Stop();
            if (onFail) onFail();
        });
}

void ShopManager::GetShopConfigurationRequest(Action onComplete, Action onFail, bool mustShowLoadOverlay) {
    auto overlay = std::make_shared<Overlay>(mustShowLoadOverlay);
    auto request = std::make_shared<ShopConfigurationGetterRequest>();
    request->SendRequest(
        [this, overlay, onComplete](const Foundation::JsonNode& reply) {
            overlay->Stop();
            // Kept in two places: here for StarterPackDuration(), and in the data manager, if
            // there is one, for code that reads fields.
            starterPackDuration = reply.GetString("starter_pack_duration");
            if (auto data = Foundation::ServiceLocator::TryFind<Foundation::DataManager>())
                data->SetValueForFieldOfType<Fields::StarterPackDuration>(starterPackDuration);
            if (onComplete) onComplete();
        },
        [overlay, onFail](const std::string&) {
            overlay->Stop();
            if (onFail) onFail();
        });
}

// Returns copies in list order. Stickers are not part of this selection, and a package without
// items is left out because the name check below demands at least one.
std::vector<ShopPackage> ShopManager::GetCosmeticPackages() const {
    std::vector<ShopPackage> out;
    for (const auto& p : shopPackages)
        if (CheckShopPackageNameContainString(p, "avatar") || CheckShopPackageNameContainString(p, "frame") ||
            CheckShopPackageNameContainString(p, "nameplate"))
            out.push_back(p);
    return out;
}

bool ShopManager::CheckShopPackageNameContainString(const ShopPackage& package, const std::string& text) {
    return package.KindName().find(text) != std::string::npos && !package.items().empty();
}

// Builds three parallel lists in which one index means one package across sku, price and id. The
// handler reflects shopPackages as it stands now, so call this again after the list changes; the
// page first removes the old handler's market callbacks.
void ShopManager::PreparePurchaseFlowHandler() {
    std::vector<std::string> skus;
    std::vector<int> prices, ids;
    for (const auto& p : shopPackages) skus.push_back(p.sku()), prices.push_back(p.price()), ids.push_back(p.id());
    purchaseFlowHandler = std::make_unique<ShopPurchaseFlowHandler>(skus, prices, MarketType(), ids);
}

void ShopManager::RestPurchaseFlowHandlerConfigs() {
    if (purchaseFlowHandler) purchaseFlowHandler->RemoveMarketCallbacks();
}

void ShopManager::RequestToPurchaseAShopPackage(const ShopPackage& package, std::function<void(const std::string&)> onSuccess,
                                                Action onFail) {
    // Creates the handler on first use only; an existing one is used as it is, even if the list
    // has changed since.
    if (!purchaseFlowHandler) PreparePurchaseFlowHandler();
    purchaseFlowHandler->Purchase(std::make_shared<PaymentVerification::DefaultPurchaseVerifierRequest>(), package.sku(), package.price(),
                                  std::move(onSuccess), std::move(onFail), package.id());
}

void ShopManager::RequestToPurchaseAdvancedLimitedOffer(const AdvancedLimitedOffer::AdvancedOfferShopPackage& targetPackage,
                                                        std::function<void(const std::string&)> onSuccess, Action onFail) {
    if (!purchaseFlowHandler) PreparePurchaseFlowHandler();
    // Clamping comes before the cast because converting a double outside the int range is
    // undefined. A price of 19.99 is charged as 19, and -5 as 0.
    const double price = std::clamp<double>(targetPackage.DisplayPrice, 0, INT32_MAX);
    purchaseFlowHandler->Purchase(std::make_shared<PaymentVerification::AdvancedLimitedOfferPurchaseVerifierRequest>(), targetPackage.Sku,
                                  static_cast<int>(price), std::move(onSuccess), std::move(onFail), targetPackage.Id);
}

void ShopManager::PurchaseWithoutCash(std::shared_ptr<PurchaseWithoutCashRequest> request, std::function<void(int)> onComplete,
                                      Action onFail, int packageId, bool mustShowLoadOverlay) {
    auto overlay = std::make_shared<Overlay>(mustShowLoadOverlay);
    // The id must be set before SendRequest: the request body is written from this field, which
    // starts at 0.
    request->SetPackageID(packageId);
    request->SetHandleError(true);
    // Each handler captures its own copy of the row, so it does not depend on the loop variable.
    for (const auto& popup : PurchaseWithoutCashErrorPopups())
        request->AddSpecificError(popup.code, [popup](const std::string&) { OpenPurchaseErrorPopup(popup); });
    request->SendRequest(
        [overlay, onComplete, packageId](const Foundation::JsonNode&) {
            overlay->Stop();
            // The purchase is done: its completion does not wait for the wallet.
            Foundation::WalletDataGetterRequestService* wallet =
                Foundation::ServiceLocator::TryFind<Foundation::WalletDataGetterRequestService>().get();
            if (wallet)
                wallet->SendInventoryDataGetterRequest([] { Propagate(Manager::Events::WalletDataWasUpdated{}); }, nullptr);
            if (onComplete) onComplete(packageId);
        },
        [overlay, onFail](const std::string&) {
            overlay->Stop();
            // The local wallet may have been charged ahead of the answer: the server's word restores it.
            Foundation::WalletDataGetterRequestService::RefreshIfInstalled();
            if (onFail) onFail();
        });
}

void ShopManager::PurchaseWithoutCashSuccessful(int packageId) {
    using namespace Features::Global::MicroEvents;
    // The first match wins, with shop packages searched before limited offers. An id in neither
    // list ends the call without events.
    const ShopPackage* found = nullptr;
    for (const auto* list : {&shopPackages, &limitedOffers})
        for (const auto& p : *list)
            if (!found && p.id() == packageId) found = &p;
    if (!found) return;
    // Copied because the events and the preview callback below run other code; if that replaced a
    // list, the pointer into it would dangle.
    const ShopPackage package = *found;
    // The first item's unit decides the currency for the whole package; a package with no items is
    // reported as gems.
    const bool coins = !package.items().empty() && package.items().front().unitName() == int(CurrencyName::Coin);
    Propagate(ResourceChangedEvent(GAResourceFlowType::Sink, coins ? ResourceCurrencyType::Coin : ResourceCurrencyType::Gem,
                                   static_cast<float>(package.price()), "Shop", package.packageType()));
    for (const auto& item : package.items()) {
        const std::string name = Lower(item.itemName());
        if (name.find("avatar") != std::string::npos) Propagate(AvatarPurchaseSuccess(package.sku()));
        else if (name.find("sticker") != std::string::npos) Propagate(StickerPurchaseSuccess(package.sku()));
    }
    if (previewPurchaseSucceeded) previewPurchaseSucceeded(package);
}

void ShopManager::HandlePackageAnalyticsEvents(const ShopPackage& bought) {
    using namespace Features::Global::MicroEvents;
    Debug::Log("ShopPurchaseSuccessEvent 1" + bought.sku());
    Debug::Log("ShopPurchaseSuccessEvent 2" + std::to_string(bought.price()));
    Propagate(ShopPurchaseSuccessEvent(bought.price(), bought.sku(), bought.adjustEventId(), false));
    Propagate(SuccessPurchaseFlag{});
    auto data = Foundation::ServiceLocator::TryFind<Foundation::DataManager>();
    // The stored flag makes this block run for the first purchase only. Without a data manager the
    // flag cannot be read, so the first-purchase event is left out.
    if (data && !data->GetFieldOfType<Fields::HasUserEverPurchased>().value) {
        Propagate(ShopFirstPurchaseHappened{});
        data->SetValueForFieldOfType<Fields::HasUserEverPurchased>(true);
        std::make_shared<PersistentCacheDataCollector>()->SendCachedData();
    }
    for (const auto& item : bought.items()) {
        const std::string name = Lower(item.itemName());
        // An exact match after lower-casing: "Coin" is reported as a coin source, while a name
        // such as "coin_pack" is not.
        if (name == "coin" || name == "gem")
            Propagate(ResourceChangedEvent(GAResourceFlowType::Source, name == "coin" ? ResourceCurrencyType::Coin : ResourceCurrencyType::Gem,
                                           item.amount(), "Shop", bought.packageType()));
    }
}

void ShopManager_ServiceInstaller::Install() { RegisterService(std::make_shared<ShopManager>(), "ShopManagerService"); }

}  // namespace Features::LayerThree::Shop
