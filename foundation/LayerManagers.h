#pragma once
// The feature layers, built in order Core, Global, LayerOne, LayerTwo, LayerThree. Each layer
// runs its features' installers by name (features register them in ServiceInstallerRegistry);
// a layer configuration may add more. The static getters find services in the locator and
// give null while a service is not registered; services of later features are named by the
// caller's type (LayerOneManager::GetLoadingOverlay<LoadingOverlay>()).
#include <memory>
#include <string>
#include <vector>

#include "foundation/ApplicationSeams.h"
#include "foundation/BasicEventManager.h"
#include "foundation/DataManager.h"
#include "foundation/ServiceLocator.h"

namespace Foundation {

class FeatureLayerManager {
public:
    FeatureLayerManager(std::string layerName, std::vector<std::string> installers)
        : installers(std::move(installers)), layerName_(std::move(layerName)) {}
    virtual ~FeatureLayerManager() = default;

    const std::string& LayerName() const { return layerName_; }
    // Runs every installer in order; returns how many ran.
    int Build();

    // The installers of this layer, in order (defaults plus the layer configuration's).
    std::vector<std::string> installers;

private:
    std::string layerName_;
};

class CoreManager : public FeatureLayerManager {
public:
    CoreManager()
        : FeatureLayerManager("Core", {"DataManager_ServiceInstaller", "AssetManager_ServiceInstaller",
                                       "ApplicationMetaDataContainer_ServiceInstaller",
                                       "UserAccountManager_ServiceInstaller"}) {}
};

class GlobalManager : public FeatureLayerManager {
public:
    GlobalManager() : FeatureLayerManager("Global", {}) {}
    static std::shared_ptr<EventManager> GetEventManager() { return ServiceLocator::TryFind<EventManager>(); }
    static std::shared_ptr<DataManager> GetDataManager() { return ServiceLocator::TryFind<DataManager>(); }
};

class LayerOneManager : public FeatureLayerManager {
public:
    LayerOneManager() : FeatureLayerManager("LayerOne", {"AdManager_ServiceInstaller"}) {}

    template <typename T>
    static std::shared_ptr<T> GetLoadingOverlay() { return ServiceLocator::TryFind<T>(); }
    template <typename T>
    static std::shared_ptr<T> GetAudioManager() { return ServiceLocator::TryFind<T>(); }
    template <typename T = IUserAccountManager>
    static std::shared_ptr<T> GetUserAccountManager() { return ServiceLocator::TryFind<T>(); }
    template <typename T>
    static std::shared_ptr<T> GetAdManager() { return ServiceLocator::TryFind<T>(); }
    template <typename T>
    static std::shared_ptr<T> GetAdvertisementHandler() { return ServiceLocator::TryFind<T>(); }
    template <typename T>
    static std::shared_ptr<T> GetPackageClaimer() { return ServiceLocator::TryFind<T>(); }
};

class LayerTwoManager : public FeatureLayerManager {
public:
    LayerTwoManager()
        : FeatureLayerManager("LayerTwo", {"ShopManager_ServiceInstaller", "SpecialOffer_ServiceInstaller",
                                           "GamePlayCurrencyShopHandler_Installer",
                                           "AdvancedLimitedOfferManager_ServiceInstaller"}) {}
};

class LayerThreeManager : public FeatureLayerManager {
public:
    LayerThreeManager()
        : FeatureLayerManager("LayerThree",
                              {"SocialServerManager_ServiceInstaller", "LimitedOfferManager_ServiceInstaller"}) {}
};

}  // namespace Foundation
