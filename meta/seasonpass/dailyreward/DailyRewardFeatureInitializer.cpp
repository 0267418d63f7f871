/*
 * Builds a single container of tracks, hands it to the retriever and the claimer, and registers
 * the services on top, so that reads, claims and newly set tracks meet in the same object. The
 * local initializer object dies when the set-up ends; the services hold the shared pointers they
 * need.
 */
#include "meta/seasonpass/dailyreward/DailyRewardFeatureInitializer.h"

#include "meta/startup/GameStartupFlowHandler.h"
#include "platform/core/Debug.h"

namespace Features::DailyRewardFeature::Scripts {

using namespace UseCases::Runtime::Main;
using namespace Controller::Runtime::Main::Service::Installer;
using Frameworks::Runtime::Main::Service::DailyRewardDataGetterRequestService;
using Frameworks::Runtime::Main::Service::DailyRewardDataGetterRequestServiceInstaller;

bool DailyRewardFeatureInitializer::Initialize() {
    // The data getter stands for the whole feature here: once it is found nothing is rebuilt, so a
    // container that already holds tracks is not replaced by an empty one.
    if (Foundation::ServiceLocator::TryFind<DailyRewardDataGetterRequestService>()) return false;
    DailyRewardFeatureInitializer f;
    f._dailyRewardContainer = std::make_shared<DailyRewardContainer>();
    // The same container is passed twice, first as the readable port and then as the writable one.
    f._readableDailyRewardRetrieverInputPort = std::make_shared<ReadableDailyRewardRetriever>(f._dailyRewardContainer, f._dailyRewardContainer);
    f._claimDailyRewardPackageOutputPort = std::make_shared<Frameworks::Runtime::Main::DailyRewardClaimRequestHandlerImplementation>();
    f._dailyRewardClaimerInputPort =
        std::make_shared<DailyRewardClaimer>(f._dailyRewardContainer, f._dailyRewardContainer, f._claimDailyRewardPackageOutputPort);
    DailyRewardInitializerServiceInstaller(f._dailyRewardContainer).Install();
    DailyRewardRetrieverServiceInstaller(f._readableDailyRewardRetrieverInputPort).Install();
    DailyRewardDataGetterRequestServiceInstaller().Install();
    DailyRewardClaimerServiceInstaller(f._dailyRewardClaimerInputPort).Install();
    return true;
}

void DailyRewardFeatureInitializer::RegisterStartupTask() {
    Core::Startup::GameStartupSequentialTaskExecutor::SetTask("GetDailyRewardData", [](auto onComplete, auto onFail) {
        // The result can be ignored, since false means that the services are there already.
        Initialize();
        auto getter = Foundation::ServiceLocator::TryFind<DailyRewardDataGetterRequestService>();
        if (!getter) return onFail();
        getter->SendDailyRewardDataGetterRequest(onComplete, onFail);
    });
}

}  // namespace Features::DailyRewardFeature::Scripts
