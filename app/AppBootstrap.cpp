/*
 * Wires the program together: it registers installers and scene builders under string names, and
 * makes the application manager that is given those names layer by layer. RegisterApplication
 * first copies the options into function-local statics, because the installers and the meta
 * scene's component are created later by callbacks that take no arguments. DefaultSettings lists
 * which installers belong to which phase, and StartApplicationManager hands that list to the
 * manager. When the meta scene loads, MetaSceneRoot builds the pages, publishes raw pointers to
 * them through CurrentMetaScene, and withdraws them when it is destroyed.
 */
#include "app/AppBootstrap.h"

#include "app/OfflineMatch.h"
#include "devtools/DevtoolsInstallers.h"
#include "foundation/AbstractSingleServiceInstaller.h"
#include "foundation/ServiceLocator.h"
#include "meta/economy/WalletServices.h"
#include "match/rules/RulesAssets.h"
#include "meta/engagement/EngagementMainPageFeatures.h"
#include "meta/engagement/hud/MetaHUD.h"
#include "meta/matchmaking/MatchJoinFlowHandlerService.h"
#include "meta/matchmaking/MatchJoinFlowPage.h"
#include "meta/matchmaking/State_Main.h"
#include "meta/seasonpass/dailyreward/DailyRewardFeatureInitializer.h"
#include "meta/seasonpass/dailyreward/DailyRewardPopup.h"
#include "net/KovraMetaGameplayPort.h"
#include "meta/startup/GameStartupFlowHandler.h"
#include "meta/startup/MetaInstallers.h"
#include "meta/startup/SignupSigninFlow.h"
#include "net/NetInstallers.h"
#include "platform/core/Debug.h"
#include "platform/core/GameObject.h"
#include "platform/core/Scene.h"
#include "server/RESTfulConnectionServiceInstaller.h"
#include "server/ImageLoadManager.h"
#include "server/UnityServerConnection.h"
#include "ui/LoadingOverlay.h"
#include "ui/PagesHolderAndNavigator.h"
#include "meta/economy/ShopPage.h"
#include "meta/engagement/leaderboard/LeaderboardPage.h"
#include "meta/social/SocialPage.h"

namespace App {

namespace {

// Written by RegisterApplication and read when the installer runs; a later registration in the
// same process overwrites it.
std::string& MainServerUrl() {
    static std::string url;
    return url;
}

// Points the connection the layers use at --main-server before any feature sends.
class MainServerAddress_ServiceInstaller : public Foundation::AbstractSingleServiceInstaller {
public:
    void Install() override {
        // The connection must already be registered here, otherwise the address is silently not
        // applied; DefaultSettings therefore lists this installer after
        // RESTfulConnectionServiceInstaller. An empty address leaves the connection's base URL as
        // it is.
        auto connection = Foundation::ServiceLocator::TryFind<UnityServerConnection>();
        if (connection && !MainServerUrl().empty()) connection->SetBaseURL(MainServerUrl());
    }
};

// Until the economy ships its catalogue: the seed's default avatars and cosmetics, as the
// sign-up's avatar step offers them.
class StandInCatalogue_ServiceInstaller : public Foundation::AbstractSingleServiceInstaller {
public:
    void Install() override {
        // A catalogue that is already registered wins. The method then leaves at once, so the
        // inventory below is not registered here either.
        if (Foundation::ServiceLocator::TryFind<Features::Economy::AssetModelContainer>()) return;
        auto catalogue = std::make_shared<Features::Economy::AssetModelContainer>();
        // Both ends are included, so ids 1 to 6 give six avatars; with the frame and the plaque
        // the container receives eight models.
        for (int64_t id = 1; id <= 6; ++id) catalogue->AddAssetModel({Features::Economy::AssetKind::Avatar, id, true, true});
        catalogue->AddAssetModel({Features::Economy::AssetKind::Frame, 1, true, true});
        catalogue->AddAssetModel({Features::Economy::AssetKind::Plaque, 1, true, true});
        Foundation::ServiceLocator::Register(catalogue);
        // Tested on its own, so that an inventory registered earlier is kept and not replaced by
        // an empty one.
        if (!Foundation::ServiceLocator::TryFind<Features::Economy::InventoryContainer>())
            Foundation::ServiceLocator::Register(std::make_shared<Features::Economy::InventoryContainer>());
    }
};

// Set by RegisterApplication and read in MetaSceneRoot::Awake, which has no parameter to receive
// it.
bool& WithMainPage() {
    static bool on = false;
    return on;
}

// The seats a match type is matched with: the flow's reading of the type, narrowed to the
// table sizes its rule set can seat, handed to the port that matchmakes.
class MatchSeats_ServiceInstaller : public Foundation::AbstractSingleServiceInstaller {
public:
    void Install() override {
        using Features::LayerThree::MatchJoinFlow::MatchJoinFlowHandlerService;
        auto flow = Foundation::ServiceLocator::TryFind<MatchJoinFlowHandlerService>();
        // Without the join flow there is nobody to read the match types, so the port is left
        // untouched too.
        if (!flow) return;
        std::string error;
        // A failed load is logged and the start goes on; both callbacks below then keep whatever
        // they held before.
        auto assets = BoardGame::Logic::RulesAssets::Load(AssetsFolder(""), &error);
        if (!assets) {
            Platform::Debug::LogError("[App]: the match types' seats are unknown: " + error);
            return;
        }
        // Moved into shared ownership, because the callback stored in the flow still needs the
        // assets after this method has returned.
        auto shared = std::make_shared<BoardGame::Logic::RulesAssets>(std::move(*assets));
        // The flag is true for every name except "nightday", so an unfamiliar rule set name is
        // counted like the other rules.
        flow->supportedSeatCounts = [shared](const std::string& rules) { return SupportedSeatCounts(*shared, rules != "nightday"); };
        // The port refers to the flow weakly and so does not prolong its life. Once the flow is
        // gone, the lookup answers with a default SeatRange instead of reaching into a destroyed
        // object.
        if (auto port = Foundation::ServiceLocator::TryFind<EssentialServices::Network::KovraMetaGameplayPort>())
            port->matchTypeSeats = [weak = std::weak_ptr<MatchJoinFlowHandlerService>(flow)](int id) {
                auto f = weak.lock();
                const auto seats = f ? f->MatchTypeSeatsFor(id) : Features::LayerThree::MatchJoinFlow::SeatRange{};
                return EssentialServices::Network::MatchTypeSeats{seats.minPlayer, seats.maxPlayer};
            };
    }
};

// The one writable record behind CurrentMetaScene. It owns nothing: MetaSceneRoot fills it in
// Awake and empties it in OnDestroy.
MetaScenePages& LiveMetaScene() {
    static MetaScenePages pages;
    return pages;
}

// The meta scene: the page navigator with the main page at home and the random match's
// waiting page at its index; it opens on the main page.
class MetaSceneRoot : public Platform::Component {
public:
    // These members own the pages; the navigator and LiveMetaScene are given only raw pointers to
    // them.
    std::unique_ptr<PagesHolderAndNavigator> navigator;
    // Stays null without the main page, as do leaderboard, shop, hud and social; Awake tests this
    // one to decide whether there is a page to open.
    std::unique_ptr<Features::LayerThree::MainPage::State_Main> home;
    std::unique_ptr<Features::LayerThree::MatchJoinFlow::MatchJoinFlowPage> matchJoinFlowPage;
    std::unique_ptr<Features::LayerThree::Leaderboard::LeaderboardPanelController> leaderboard;
    std::unique_ptr<Features::LayerThree::Shop::Shop_Page> shop;
    std::unique_ptr<Engagement::MetaHUDController> hud;
    std::unique_ptr<Features::Social::SocialPageController> social;

protected:
    void Awake() override {
        // Made only when Find returns nothing, so loading this scene again does not replace an
        // overlay or image manager already in use.
        if (!LoadingOverlay::Find()) Foundation::ServiceLocator::Register(std::make_shared<LoadingOverlay>());
        if (!ImageLoadManager::Find()) Foundation::ServiceLocator::Register(std::make_shared<ImageLoadManager>());
        navigator = std::make_unique<PagesHolderAndNavigator>();
        matchJoinFlowPage = std::make_unique<Features::LayerThree::MatchJoinFlow::MatchJoinFlowPage>();
        // Set with or without the main page, since a client that leaves the main page out still
        // needs the waiting page.
        navigator->SetPage(GamePages::MATCHMAKINGINDEX, matchJoinFlowPage.get());
        if (WithMainPage()) {
            // The engagement features the main page calls, and the daily reward (once per process).
            Engagement::EngagementMainPageFeatures::InstallIfMissing();
            Features::DailyRewardFeature::Scripts::DailyRewardFeatureInitializer::Initialize();
            home = std::make_unique<Features::LayerThree::MainPage::State_Main>();
            navigator->SetPage(GamePages::HOME, home.get());
            leaderboard = std::make_unique<Features::LayerThree::Leaderboard::LeaderboardPanelController>();
            navigator->SetPage(GamePages::LEADERBOARD, leaderboard.get());
            shop = std::make_unique<Features::LayerThree::Shop::Shop_Page>();
            navigator->SetPage(GamePages::SHOP, shop.get());
            // The HUD is the pages' top bar, and the reward popup's fly-in target while it lives.
            hud = std::make_unique<Engagement::MetaHUDController>();
            navigator->SetBars(hud.get(), nullptr);
            hud->Start();
            hud->UpdateHUDData();
            social = std::make_unique<Features::Social::SocialPageController>();
            navigator->SetPage(GamePages::SOCIAL, social.get());
            social->Start();
        }
        // Published before Navigate and the Start calls below, so that code they run can already
        // read CurrentMetaScene. The values follow the field order of MetaScenePages, which has no
        // field for the shop; pages that were not built go in as null.
        LiveMetaScene() = {navigator.get(), home.get(), matchJoinFlowPage.get(), leaderboard.get(), hud.get(), social.get()};
        if (home) {
            navigator->Navigate(int(GamePages::HOME));
            // The daily reward first: the main page's start-up popups (the age consent and the
            // tutorial choice first among them) open over it, so they are answered before it.
            Features::DailyRewardFeature::Scripts::Presentation::DailyRewardFeatureControllerImplementation().Start();
            home->Start();
        }
    }
    void OnDestroy() override {
        // Emptied first, so that nothing reading CurrentMetaScene during the teardown gets a
        // pointer to a page already destroyed.
        LiveMetaScene() = {};
        // The navigator holds raw pointers to the pages and the HUD, so it goes before them.
        navigator.reset();
        hud.reset();
        home.reset();
        leaderboard.reset();
        shop.reset();
        social.reset();
        matchJoinFlowPage.reset();
    }
};

}  // namespace

// Returns the live record and not a snapshot. Its pointers turn null when the meta scene is
// destroyed, so read them afresh instead of keeping copies across a scene change.
const MetaScenePages& CurrentMetaScene() { return LiveMetaScene(); }

void RegisterApplication(const BootstrapOptions& options) {
    // Stored before anything is registered, because the installers and scenes read these statics
    // when they run.
    MainServerUrl() = options.mainServerUrl;
    WithMainPage() = options.mainPage;
    RESTfulConnectionServiceInstaller::AddToRegistry();
    // The string has to match the one in DefaultSettings exactly, as the layers name their
    // installers by it. The factory makes a new installer on each call.
    Foundation::ServiceInstallerRegistry::Register("MainServerAddress_ServiceInstaller",
                                                   [] { return std::make_unique<MainServerAddress_ServiceInstaller>(); });
    Foundation::ServiceInstallerRegistry::Register("StandInCatalogue_ServiceInstaller",
                                                   [] { return std::make_unique<StandInCatalogue_ServiceInstaller>(); });
    Foundation::ServiceInstallerRegistry::Register("MatchSeats_ServiceInstaller",
                                                   [] { return std::make_unique<MatchSeats_ServiceInstaller>(); });
    Features::RegisterMetaInstallers();
    Devtools::RegisterDevtoolsInstallers();
    EssentialServices::Network::RegisterNetInstallers();
    Features::Core::Startup::IntroSceneConfig::Fast() = options.fast;

    const Foundation::SceneNames names;
    // The body runs when the scene is built and not at registration, so the intro's durations are
    // loaded at that point.
    Platform::SceneManager::Register(names.intro, [] {
        auto config = Features::Core::Startup::IntroSceneConfig::Load();
        auto& intro = Platform::GameObject::Create("IntroSceneManager").AddComponent<Features::Core::Startup::IntroSceneManager>();
        intro.logoFadeSeconds = config.logoFadeSeconds;
        intro.waitingSeconds = config.waitingSeconds;
    });
    Features::LayerThree::SignupAndSigninFlow::MobileSignupAndSigninFlowHandler::RegisterScene();
    Platform::SceneManager::Register(names.splash, [] {
        Platform::GameObject::Create("SplashScreenSceneManager").AddComponent<Features::Core::Startup::SplashScreenSceneManager>();
    });
    Platform::SceneManager::Register(names.meta, [] { Platform::GameObject::Create("Meta").AddComponent<MetaSceneRoot>(); });
    // Copied, because the scene's callback outlives the options this function was given by
    // reference.
    auto gameplay = options.buildGameplay;
    Platform::SceneManager::Register(names.gameplay, [gameplay] {
        // An empty function means that no match was asked for; loading the scene then only logs a
        // warning.
        if (gameplay) return gameplay();
        // The join roads that build a match here come with the random and friendly matches.
        Platform::Debug::LogWarning("[App]: the gameplay scene has no match to build");
    });
}

Foundation::ApplicationManagerSettings DefaultSettings() {
    Foundation::ApplicationManagerSettings s;
    s.preLayerInstallers = {"RESTfulConnectionServiceInstaller", "MainServerAddress_ServiceInstaller"};
    const auto f = Features::MetaFeaturesByLayer();
    s.coreFeatures = f.core;
    // Added behind the meta area's own core features, so that a catalogue registered by one of
    // them is found first and this installer steps back.
    s.coreFeatures.push_back("StandInCatalogue_ServiceInstaller");
    s.coreFeatures.push_back("LogCollector_ServiceInstaller");
    s.coreFeatures.push_back("LogSaver_ServiceInstaller");
    s.globalFeatures = f.global;
    s.layerOneFeatures = f.layerOne;
    s.layerTwoFeatures = f.layerTwo;
    s.layerThreeFeatures = f.layerThree;
    // Once the port exists.
    s.postSetupInstallers.push_back("MatchSeats_ServiceInstaller");
    return s;
}

Foundation::ApplicationManager* StartApplicationManager(Foundation::ApplicationManagerSettings settings) {
    auto& go = Platform::GameObject::Create("ApplicationManager");
    // The caller gets a borrowed pointer to a component of the new game object and must not delete
    // it. It is not null here, so whether this manager became the primary one has to be asked with
    // IsPrimaryInstance.
    return &go.AddComponent<Foundation::ApplicationManager>(std::move(settings));
}

}  // namespace App
