/*
 * Builds the application's services in a fixed order and offers the few operations that concern
 * all of them: restart after a wipe, scene changes, deep links and the social socket. Awake lets
 * one instance go on to Setup, which fills the service locator first, then builds the layers,
 * announces completion and only afterwards makes the scene controller and the socket. Later calls
 * work on the members Setup filled, or look a service up at the time of the call, and cope with
 * either being absent.
 */
#include "foundation/ApplicationManager.h"

#include "foundation/AbstractMetaGameplayPort.h"
#include "foundation/AbstractSingleServiceInstaller.h"
#include "foundation/AssetManager.h"
#include "foundation/ConfigurationManager.h"
#include "foundation/FeatureLevelCacheScheduler.h"
#include "foundation/FlagsHolder.h"
#include "foundation/GameEvents.h"
#include "foundation/GlobalActionRunner.h"
#include "foundation/PrefsKeyManager.h"
#include "foundation/ServiceInstallers.h"
#include "foundation/Utility.h"
#include "platform/core/Debug.h"
#include "platform/core/Loop.h"
#include "platform/core/Scene.h"

namespace Foundation {

ApplicationManager::ApplicationManager(ApplicationManagerSettings settings) : settings_(std::move(settings)) {}

void ApplicationManager::RegisterFoundationInstallers() {
    ServiceInstallerRegistry::Register("DataManager_ServiceInstaller",
                                       [] { return std::make_unique<DataManager_ServiceInstaller>(); });
    ServiceInstallerRegistry::Register("AssetManager_ServiceInstaller", [] {
        std::shared_ptr<AssetManagerConfig> config;
        // The configuration is looked up when the installer is created, not when it is registered,
        // so an asset configuration added in between is still used. Without one the installer gets
        // a default AssetManagerConfig.
        if (auto configs = ServiceLocator::TryFind<ConfigurationManager>())
            config = configs->FindConfigurer<AssetManagerConfig>();
        return std::make_unique<AssetManager_ServiceInstaller>(config ? *config : AssetManagerConfig{});
    });
    ServiceInstallerRegistry::Register("AssetModelContainer_ServiceInstaller",
                                       [] { return std::make_unique<AssetModelContainer_ServiceInstaller>(); });
    ServiceInstallerRegistry::Register("InventoryContainer_ServiceInstaller",
                                       [] { return std::make_unique<InventoryContainer_ServiceInstaller>(); });
}

void ApplicationManager::Awake() {
    primary_ = Platform::KeepSingleInstance(*this);
    // A duplicate must stop before Setup, which would initialise the locator again and register a
    // second set of services.
    if (!primary_) return;
    Setup();
}

void ApplicationManager::OnDestroy() {
    // A duplicate never ran Setup, so it has nothing to undo and must leave the primary's
    // registration alone.
    if (!primary_) return;
    // Handle 0 is the initial value and stands for no listener added.
    if (socket_ && socketHandle_) socket_->RemoveConnectedListener(socketHandle_);
    ServiceLocator::UnRegisterInstance(this);
}

void ApplicationManager::Setup() {
    if (settings_.switchDebugLogOff) Platform::Debug::SetEnabled(false);
    ServiceLocator::Init();
    // Registered without ownership, so OnDestroy has to take the entry out again before this
    // object is gone.
    ServiceLocator::RegisterUnowned(this);
    ServiceLocator::Register(std::make_shared<BasicEventManager>());
    ServiceLocator::Register(std::make_shared<ConfigurationManager>());
    ServiceLocator::Register(std::make_shared<MetaUtility_Service>());
    ServiceLocator::Register(std::make_shared<FeatureLevelCacheScheduler>());
    ServiceLocator::Register(std::make_shared<GlobalActionRunner>());
    popups_ = std::make_shared<GeneralPurposePopupAndStateManager>(settings_.canvas);
    ServiceLocator::Register(popups_);
    // The scene controller closes popups through this plain pointer; popups_ shares ownership of
    // the object behind it.
    PrimitiveGameManager::PopupAndStateManagerInstance = popups_.get();

    RegisterFoundationInstallers();
    // These run without a Contains check, so a missing one leaves a warning in the log. The two
    // later lists check first, which lets an optional feature be absent silently.
    for (const auto& name : settings_.preLayerInstallers) ServiceInstallerRegistry::Run(name);
    ServiceLocator::Register(std::make_shared<TimeZoneAssetLocalizationProviderService>());

    CoreManager core;
    GlobalManager global;
    LayerOneManager one;
    LayerTwoManager two;
    LayerThreeManager three;
    // The array order is the build order: core, global, one, two, three. A feature that needs
    // another's service at install time must therefore sit in the same layer behind it or in a
    // later layer.
    const std::pair<FeatureLayerManager*, const std::vector<std::string>*> layers[] = {
        {&core, &settings_.coreFeatures},      {&global, &settings_.globalFeatures},
        {&one, &settings_.layerOneFeatures},   {&two, &settings_.layerTwoFeatures},
        {&three, &settings_.layerThreeFeatures}};
    for (auto [layer, extra] : layers) {
        // The extra names go behind the layer's own and have to be added before Build is called.
        layer->installers.insert(layer->installers.end(), extra->begin(), extra->end());
        layer->Build();
    }

    // The port comes after the layers and before the announcement, so listeners to the set-up
    // event can already look it up.
    CreateMetaGameplayPort();
    for (const auto& name : settings_.postSetupInstallers)
        if (ServiceInstallerRegistry::Contains(name)) ServiceInstallerRegistry::Run(name);
    SendEventOfAboutSetupCompletion();

    // Until this line sceneController_ is null, and ChangeSceneToMetaScene and
    // ChangeSceneToGameplayScene do nothing.
    sceneController_ = std::make_shared<ApplicationManagerSceneController>(settings_.scenes);
    ServiceLocator::Register(sceneController_);
    for (const auto& name : settings_.afterSetupInstallers)
        if (ServiceInstallerRegistry::Contains(name)) ServiceInstallerRegistry::Run(name);
    InitSocketIO();
}

void ApplicationManager::CreateMetaGameplayPort() {
    auto port = MetaGameplayPortFactory::Create(settings_.metaGameplayPortClassName);
    // An unknown class name is logged and start-up goes on without a port; the scene controller
    // checks for that case when it ends a session.
    if (!port) {
        Platform::Debug::LogError("[ApplicationManager]: No meta-gameplay port of class " +
                                  settings_.metaGameplayPortClassName + " is available.");
        return;
    }
    ServiceLocator::Register(port);
}

Platform::Ui::Widget* ApplicationManager::CreateFromTemplate(const ScreenTemplate& screenTemplate,
                                                             Platform::Ui::Widget& parent) {
    // Both an empty template and a template that returns null give null, and the parent is left
    // untouched.
    if (!screenTemplate) return nullptr;
    auto made = screenTemplate();
    if (!made) return nullptr;
    // Ownership moves to the parent; the caller gets a plain pointer and must not delete it.
    return &parent.Adopt(std::move(made));
}

void ApplicationManager::WipeAllDataAndRestartTheGame() {
    if (auto data = ServiceLocator::TryFind<DataManager>()) {
        data->WipeAllPersistentData();
    } else {
        // No data manager yet: still remove the secrets and caches from the stores.
        DataManager(DataStores{}).WipeAllPersistentData();
    }
    // The raw keys are local data too; an unfinished match id of the wiped player must not
    // lead the next one into a rejoin.
    PrefsKeyManager::DeleteAllKnownKeys();
    // The feature layers stay built across the restart, so the game is still set up: the
    // start-up flow of the first scene stops while this flag is unset.
    const bool setUp = FlagsHolder::IsGameSetupAndReady;
    // Reset clears the session's flags, so the set-up flag is saved before it and put back after
    // it.
    FlagsHolder::Reset();
    FlagsHolder::IsGameSetupAndReady = setUp;
    PrimitiveGameManager::CancelAllDelayCalls();
    Utility::ResetServerTime();
    if (popups_) popups_->CloseAllPopups(0);
    // The name is copied into the callback, so the load at the end of the frame does not need this
    // manager to be alive.
    const std::string scene = settings_.firstScene;
    Platform::Loop::Main().AtEndOfFrame([scene] { Platform::SceneManager::Load(scene); });
}

void ApplicationManager::ChangeSceneToMetaScene() {
    if (sceneController_) sceneController_->RequestToChangeSceneToMeta(false);
}

void ApplicationManager::ChangeSceneToGameplayScene() {
    if (sceneController_) sceneController_->RequestToChangeSceneToGameplay();
}

void ApplicationManager::SendEventOfAboutSetupCompletion() {
    // The flag is set before the event goes out, so a listener that reads it sees the game as
    // ready.
    FlagsHolder::IsGameSetupAndReady = true;
    EventManager::PropagateIfRegistered(Manager::Events::GameFeaturesSetupSuccess{}, this);
}

std::string ApplicationManager::GenerateDeepLinkUrl(DeepLinkType type, const DeepLinkParams& linkParams) {
    auto generator = ServiceLocator::TryFind<IDeepLinkGenerator>();
    if (!generator) {
        Platform::Debug::LogError("[ApplicationManager]: No deep-link generator is registered.");
        return "";
    }
    return generator->GenerateDeepLinkUrl(type, linkParams);
}

void ApplicationManager::InitSocketIO() {
    // Repeated calls keep the first socket and its single listener. If no socket could be made,
    // socket_ stays null and a later call tries again.
    if (socket_) return;
    auto& factories = SocialServiceFactories::Current();
    if (!factories.createSocketIOManager) {
        Platform::Debug::LogWarning("[ApplicationManager]: No social socket is available.");
        return;
    }
    socket_ = factories.createSocketIOManager();
    if (!socket_) return;
    ServiceLocator::Register(socket_);
    // The socket can outlive this manager, so the listener holds a handle instead of a bare this
    // and leaves when it gives null.
    auto life = Platform::Handle<ApplicationManager>(this);
    socketHandle_ = socket_->AddConnectedListener([life] {
        ApplicationManager* self = life.Get();
        if (!self || self->socialManagerCreated_) return;
        // The listener runs on every connection; setting this at the first one keeps a reconnect
        // from creating a second social manager.
        self->socialManagerCreated_ = true;
        auto& f = SocialServiceFactories::Current();
        if (f.createAndRegisterSocialManager) f.createAndRegisterSocialManager();
    });
}

}  // namespace Foundation
