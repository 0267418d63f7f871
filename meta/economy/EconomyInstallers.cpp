/*
 * Installs the economy services and connects them to the startup tasks, the main menu and the
 * season pass. InstallEconomyFeatures does the wiring: wallet first, then the season pass ports,
 * the match items, the reward slot and the shop. RegisterShopStartupTasks is separate and only
 * stores callbacks. The parts meet through the service locator, and most callbacks look their
 * service up when they run, so a task may be registered before its service exists.
 */
#include "meta/economy/EconomyInstallers.h"

#include "meta/economy/AdvancedOfferShopPage.h"
#include "meta/economy/AdvancedOffers.h"
#include "meta/economy/ClaimPackagePopup.h"
#include "meta/economy/LimitedOfferCards.h"
#include "meta/economy/LimitedOffers.h"
#include "meta/economy/MatchItemFeature.h"
#include "meta/economy/ShopManager.h"
#include "meta/economy/ShopTiles.h"
#include "meta/economy/SpecialOfferPopups.h"
#include "meta/economy/SpecialOffers.h"
#include "meta/economy/WalletFeature.h"
#include "meta/seasonpass/SeasonPassClaims.h"
#include "meta/startup/GameStartupFlowHandler.h"
#include "net/NakamaMatchmaker.h"

namespace Economy {

namespace {

using Features::MatchItem::Controllers::Runtime::MatchItemDataGetterRequestServiceImplementation;
using Features::MatchItem::Controllers::Runtime::MatchItemFeatureInitializer;

// The season pass's grants reach the one wallet and the player-assets inventory.
class SeasonPassWalletDepositor : public Features::SeasonPass::WalletDepositorInputPort {
public:
    // Asks for the installed wallet at each deposit instead of keeping a pointer. The amount
    // passes through ClampAmount before it reaches the wallet.
    void Deposit(const std::string& currencyName, int64_t amount) override {
        namespace C = Features::PlayerAssets::Wallet::Runtime::Adapter::Controllers;
        Features::PlayerAssets::Wallet::WalletFeatureInitializer::Installed()->Deposit(currencyName, C::ClampAmount(amount, currencyName));
    }
};
class SeasonPassAssetAdder : public Features::SeasonPass::InventoryAssetAdderInputPort {
public:
    void AddAssetToInventory(const Features::SeasonPass::AssetImplementation& asset) override {
        namespace Inv = Tarvesk::PlayerAssets::Inventory::Runtime::Domain::Entities;
        namespace C = Features::PlayerAssets::Wallet::Runtime::Adapter::Controllers;
        // The season pass and the inventory each have their own AssetImplementation, so the asset
        // is rebuilt field by field. The numeric asset type is turned into the inventory's enum on
        // the way; a new field has to be copied here too.
        Features::PlayerAssets::Wallet::WalletFeatureInitializer::Installed()->Inventory().AddAssetToInventory(
            std::make_shared<Inv::AssetImplementation>(C::ClampAmount(asset.id, "asset id"), asset.name, asset.imageId,
                                                       C::AssetAdapter::ConvertAssetTypeIdToEnum(int(asset.assetType))));
    }
};

// Gives an empty text when no matchmaker is registered, so callers must accept an empty match id.
std::string CurrentMatchId() {
    auto matchmaker = Foundation::ServiceLocator::TryFind<EssentialServices::Network::NakamaMatchmaker>();
    return matchmaker ? matchmaker->GetCleanedMatchID() : std::string();
}

// The shop's services; the journal's unfinished purchases resume once they are installed, after
// the sign-in.
void InstallShopFeatures() {
    namespace Shop = Features::LayerThree::Shop;
    namespace Offer = Features::LayerThree::SpecialOffer;
    // Each service is installed only if absent, so one registered earlier is kept together with
    // whatever it has already loaded.
    if (!Foundation::ServiceLocator::TryFind<Shop::ShopManager>()) Shop::ShopManager_ServiceInstaller().Install();
    if (!Foundation::ServiceLocator::TryFind<Offer::SpecialOfferManager>()) Offer::SpecialOffer_ServiceInstaller().Install();
    if (!Foundation::ServiceLocator::TryFind<Shop::LimitedOffer::LimitedOfferManager>())
        Shop::LimitedOffer::LimitedOfferManager_ServiceInstaller().Install();
    if (!Foundation::ServiceLocator::TryFind<Shop::AdvancedLimitedOffer::AdvancedLimitedOfferManager>())
        Shop::AdvancedLimitedOffer::AdvancedLimitedOfferManager_ServiceInstaller().Install();
    // This call and the next have no such test of their own. The early return in
    // InstallEconomyFeatures is what keeps them from running again.
    Shop::AdvancedLimitedOffer::InstallShopPageAdvancedOffers();
    Shop::LimitedOffer::InstallShopPageLimitedOffers();
    if (!Foundation::ServiceLocator::TryFind<Shop::GamePlayCurrencyShopHandler>()) Shop::GamePlayCurrencyShopHandler_Installer().Install();
    Shop::PurchaseCoordinator::Installed()->Resume();
    Offer::FillMainPageOfferSlots();
}

}  // namespace

void RegisterShopStartupTasks() {
    namespace Shop = Features::LayerThree::Shop;
    namespace Offer = Features::LayerThree::SpecialOffer;
    // No overlay; the starter pack's slot asks only while the pack's window runs.
    using Features::Core::Startup::GameStartupSequentialTaskExecutor;
    GameStartupSequentialTaskExecutor::SetTask("GetShopData", [](auto onComplete, auto onFail) {
        auto shop = Foundation::ServiceLocator::TryFind<Shop::ShopManager>();
        // A missing service is reported as a failure, so the task still answers its caller instead
        // of ending silently. The other tasks here follow the same rule, and they call onFail
        // without testing it, so it must be callable.
        if (!shop) return onFail();
        shop->GetShopPackagesRequest(onComplete, onFail, false);
    });
    GameStartupSequentialTaskExecutor::SetTask("GetShopPackagesConfiguration", [](auto onComplete, auto onFail) {
        auto shop = Foundation::ServiceLocator::TryFind<Shop::ShopManager>();
        if (!shop) return onFail();
        shop->GetShopConfigurationRequest(onComplete, onFail, false);
    });
    GameStartupSequentialTaskExecutor::SetTask("GetSpecialOfferData", [](auto onComplete, auto onFail) {
        auto offers = Foundation::ServiceLocator::TryFind<Offer::SpecialOfferManager>();
        if (!offers) return onFail();
        offers->GetSpecialOfferItemsRequest(onComplete, onFail, false);
    });
    // Assigned to a request slot rather than set as a named task like its neighbours, so the
    // startup flow decides when to call it.
    Features::Core::Startup::StarterPackItemsRequest() = [](auto onComplete, auto onFail) {
        auto offers = Foundation::ServiceLocator::TryFind<Offer::SpecialOfferManager>();
        if (!offers) return onFail();
        offers->GetStarterPackItemsRequest(onComplete, onFail, false);
    };
    GameStartupSequentialTaskExecutor::SetTask("GetInGameShopPackages", [](auto onComplete, auto onFail) {
        auto inMatch = Foundation::ServiceLocator::TryFind<Shop::GamePlayCurrencyShopHandler>();
        if (!inMatch) return onFail();
        inMatch->GetGamePlayShopPackagesData(onComplete, onFail);
    });
}

void InstallEconomyFeatures() {
    // Comes before the early return, so the wallet is asked for even on a repeated call. The
    // season pass ports above reach the same instance through Installed().
    auto wallet = Features::PlayerAssets::Wallet::WalletFeatureInitializer::Installed();
    // The match item initializer marks the whole installation as done. Once it is registered, a
    // second call stops here and neither replaces services nor resumes purchases again.
    if (Foundation::ServiceLocator::TryFind<MatchItemFeatureInitializer>()) return;
    // The port type is named explicitly so that the service is registered under the interface.
    // Left to deduction it would go in under the concrete class, and a lookup by port would not
    // find it.
    if (!Foundation::ServiceLocator::TryFind<Features::SeasonPass::WalletDepositorInputPort>())
        Foundation::ServiceLocator::Register<Features::SeasonPass::WalletDepositorInputPort>(std::make_shared<SeasonPassWalletDepositor>());
    if (!Foundation::ServiceLocator::TryFind<Features::SeasonPass::InventoryAssetAdderInputPort>())
        Foundation::ServiceLocator::Register<Features::SeasonPass::InventoryAssetAdderInputPort>(std::make_shared<SeasonPassAssetAdder>());
    // Passes the function itself, not its result, so the match id can be read when needed rather
    // than fixed at install time, when there may be no match yet.
    auto items = std::make_shared<MatchItemFeatureInitializer>(CurrentMatchId);
    // Registered before OnInitialize, so code that runs during initialization can already find it
    // in the locator.
    Foundation::ServiceLocator::Register(items);
    items->OnInitialize();
    // One fetch answers the item domain and the match screen's consumer.
    Foundation::MatchItemListFetcher::Current().fetch = [](std::function<void()> onSuccess, std::function<void()> onFailure) {
        auto data = Foundation::ServiceLocator::TryFind<MatchItemDataGetterRequestServiceImplementation>();
        if (!data) {
            // The callback is optional on this path, so it is tested before the call.
            if (onFailure) onFailure();
            return;
        }
        data->SendMatchItemDataGetterRequest(std::move(onSuccess), std::move(onFailure));
    };
    Features::Core::Startup::GameStartupSequentialTaskExecutor::SetTask("GetMatchItemsData", [](auto onComplete, auto onFail) {
        auto screen = Foundation::ServiceLocator::TryFind<BoardGame::Kovra::Screen::InGameItemConsumer>();
        // When the match screen's consumer is registered, the request goes through it; otherwise
        // the task calls the shared fetcher directly. Either way a single request path is taken,
        // because of the return.
        if (screen) return screen->RequestGetMatchItemsDatas(onComplete, onFail);
        Foundation::MatchItemListFetcher::Current().fetch(onComplete, onFail);
    });
    Features::Economy::Rewards::FillMainMenuRewardSlot();
    InstallShopFeatures();
    // Runs last, once the wallet, the ports and the shop services are in place, so answers to the
    // resent entries find them installed.
    items->Handler()->ResendOutbox();
}

}  // namespace Economy
