/*
 * Fills two registries and describes a third: installer factories keyed by name, start-up tasks
 * keyed by slot name, and the per-layer lists that say which layer runs which installer.
 * RegisterMetaInstallers does the first two and MetaFeaturesByLayer returns the last. The two
 * functions share nothing but the name strings, so a name listed for a layer has to match its
 * registered spelling exactly, and the compiler cannot check that. The start-up tasks look their
 * services up when they run rather than when they are set, so they can be filled in before those
 * services are installed.
 */
#include "meta/startup/MetaInstallers.h"

#include <memory>

#include "foundation/AbstractSingleServiceInstaller.h"
#include "foundation/ApplicationSeams.h"
#include "foundation/ServiceLocator.h"
#include "meta/economy/AdManager.h"
#include "meta/matchmaking/Cohort_Service.h"
#include "meta/matchmaking/FriendlyMatchJoinFlowHandlerService.h"
#include "meta/matchmaking/FriendlyMatchMetaManager.h"
#include "meta/matchmaking/MatchmakingInstallers.h"
#include "meta/economy/EconomyInstallers.h"
#include "meta/engagement/EngagementInstallers.h"
#include "meta/engagement/leaderboard/LeaderboardManager.h"
#include "meta/engagement/tutorial/StepGuides.h"
#include "meta/seasonpass/dailyreward/DailyRewardFeatureInitializer.h"
#include "meta/social/SocialServerManager.h"
#include "meta/startup/AdvertisementHandler.h"
#include "meta/startup/AnalyticsEventManager.h"
#include "meta/startup/DeepLinkManager.h"
#include "meta/startup/GameStartupFlowHandler.h"
#include "meta/startup/PlatformServices.h"
#include "meta/startup/RateAppHandler.h"
#include "meta/startup/UserAccountManager.h"
#include "platform/core/Debug.h"

namespace Features {

namespace {

// Hands the registry a factory instead of an object, so each call of the factory makes a new T. T
// therefore needs a default constructor, and anything its constructor does waits until the factory
// is called.
template <typename T>
void Register(const char* name) {
    Foundation::ServiceInstallerRegistry::Register(name, [] { return std::make_unique<T>(); });
}

using Core::Startup::GameStartupSequentialTaskExecutor;

// The join flow's own installer is called here through a static-style Install(), while the
// registry's factories hand out installer objects. This adapter turns the one into the other, and
// it is registered under the wrapped installer's name, not its own.
class FriendlyJoinFlowInstaller : public Foundation::AbstractSingleServiceInstaller {
public:
    void Install() override { LayerTwo::FriendlyMatchJoinflow::FriendlyMatchJoinFlowHandlerService_ServiceInstaller::Install(); }
};

// The start-up tasks of the features that exist; the others keep their stand-ins.
void FillStartupTasks() {
    DailyRewardFeature::Scripts::DailyRewardFeatureInitializer::RegisterStartupTask();
    LayerOne::Advertisement::AdManager::RegisterStartupTask();
    // Each path ends in exactly one handover: onFail without the service or when the fetch fails,
    // otherwise the match-type step or onComplete. A new branch has to keep this, since the
    // executor learns the outcome only through these callbacks. The step is read after the cohort
    // has arrived, so it may be filled at any time before that.
    GameStartupSequentialTaskExecutor::SetTask("GetCohortData", [](auto onComplete, auto onFail) {
        auto cohorts = Foundation::ServiceLocator::TryFind<Matchmaking::Cohort::Cohort_Service>();
        if (!cohorts) return onFail();
        cohorts->FetchCohort(
            [onComplete, onFail] {
                // The match-type step belongs to the random match; until it fills it, done.
                auto& step = Core::Startup::CohortMatchTypesStep();
                if (step) step(onComplete, onFail);
                else onComplete();
            },
            onFail);
    });
    // A missing wallet service completes this task, whereas a missing cohort service fails
    // GetCohortData above. Once the service is there, its request decides between the two
    // callbacks.
    GameStartupSequentialTaskExecutor::SetTask("GetInventoryData", [](auto onComplete, auto onFail) {
        auto wallet = Foundation::ServiceLocator::TryFind<Foundation::WalletDataGetterRequestService>();
        if (!wallet) {
            // The wallet feature has not installed its refresh: a stand-in, as for unbuilt slots.
            Platform::Debug::Log("[GameStartupSequentialTaskExecutor]: GetInventoryData: no wallet refresh yet; completed at once");
            return onComplete();
        }
        wallet->SendInventoryDataGetterRequest(onComplete, onFail);
    });
    ::Economy::RegisterShopStartupTasks();
    GameStartupSequentialTaskExecutor::SetTask("GetStarterPackData", [](auto onComplete, auto) {
        // Only while the starter pack runs; its request belongs to the offers feature.
        if (!Core::Startup::StarterPackWindow::CheckStarterPackTimer()) return onComplete();
        // The request gets onComplete for both of its callbacks, so whichever one it calls, the
        // task completes. That is why the task's second parameter is left unnamed: a starter pack
        // that cannot be loaded is not reported as a start-up failure.
        auto& request = Core::Startup::StarterPackItemsRequest();
        if (request) request(onComplete, onComplete);
        else onComplete();
    });
}

}  // namespace

// Adding a feature takes two edits: a registration here and the same name in MetaFeaturesByLayer.
// The engagement and matchmaking groups register their own installers, and their names reach the
// layers through their own name lists.
void RegisterMetaInstallers() {
    Core::Authentication::RegisterStartupInstallers();
    Register<Core::Startup::GameStartupFlowHandler_ServiceInstaller>("GameStartupFlowHandler_ServiceInstaller");
    Register<Matchmaking::Cohort::Cohort_ServiceInstaller>("Cohort_ServiceInstaller");
    Register<LayerOne::Advertisement::AdvertisementHandler_ServiceInstaller>("AdvertisementHandler_ServiceInstaller");
    Register<LayerOne::Advertisement::AdManager_ServiceInstaller>("AdManager_ServiceInstaller");
    Register<LayerThree::AnalyticsEventManager::AnalyticsEventManager_ServiceInstaller>("AnalyticsEventManager_ServiceInstaller");
    Register<LayerThree::FlurryDataCollector::RateAppHandler_ServiceInstaller>("RateAppHandler_ServiceInstaller");
    Register<Meta::FirstLogin::FirstDayLoginCheckerService_ServiceInstaller>("FirstDayLoginCheckerService_ServiceInstaller");
    Register<Core::DeepLink::DeepLinkManager_ServiceInstaller>("DeepLinkManager_ServiceInstaller");
    Register<LayerTwo::FriendlyMatch::FriendlyMatchMetaManager_ServiceInstaller>("FriendlyMatchMetaManager_ServiceInstaller");
    Register<FriendlyJoinFlowInstaller>("FriendlyMatchJoinFlowHandlerService_ServiceInstaller");
    Register<Engagement::Tutorial::StepGuide_ServiceInstaller>("StepGuide_ServiceInstaller");
    Register<Engagement::Tutorial::TutorialFlow_ServiceInstaller>("TutorialFlow_ServiceInstaller");
    FillStartupTasks();
    Engagement::RegisterEngagementInstallers();
    LayerThree::Leaderboard::LeaderboardManager::RegisterInstallerAndStartupTask();
    LayerThree::MatchJoinFlow::RegisterMatchmakingInstallers();
    Social::RegisterSocialInstallers();
}

// Builds a fresh set of lists on each call, so a caller may change its copy freely. The order
// inside a list matters, because it is the order the layer is given.
MetaLayerFeatures MetaFeaturesByLayer() {
    MetaLayerFeatures f;
    f.core = {"GameStartupFlowHandler_ServiceInstaller", "DeepLinkManager_ServiceInstaller"};
    f.global = {"FirstDayLoginCheckerService_ServiceInstaller"};
    f.layerOne = {"AdvertisementHandler_ServiceInstaller", "AdManager_ServiceInstaller", "Cohort_ServiceInstaller"};
    f.layerTwo = {"FriendlyMatchMetaManager_ServiceInstaller", "FriendlyMatchJoinFlowHandlerService_ServiceInstaller",
                  "StepGuide_ServiceInstaller", "TutorialFlow_ServiceInstaller",
                  "LeaderboardManager_ServiceInstaller"};
    // Group names are appended after the fixed ones, so in layerTwo the engagement installers
    // follow the tutorial and leaderboard entries.
    for (auto& name : Engagement::EngagementInstallerNames()) f.layerTwo.push_back(name);
    f.layerThree = {"AnalyticsEventManager_ServiceInstaller", "RateAppHandler_ServiceInstaller"};
    for (auto& name : LayerThree::MatchJoinFlow::MatchmakingInstallerNames()) f.layerThree.push_back(name);
    return f;
}

}  // namespace Features
