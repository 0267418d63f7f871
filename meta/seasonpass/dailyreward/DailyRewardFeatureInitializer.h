#pragma once
// Wires the daily reward's use cases to the main server and installs its four services
// (initializer, retriever, data getter, claimer, in that order: the data getter finds the
// initializer service when it is made). Once per process; later calls keep what is there.
#include <memory>

#include "meta/seasonpass/dailyreward/DailyRewardModel.h"
#include "meta/seasonpass/dailyreward/DailyRewardServer.h"

namespace Features::DailyRewardFeature::Scripts {

class DailyRewardFeatureInitializer {
public:
    // True when it installed the services now.
    static bool Initialize();
    // Fills the start-up slot "GetDailyRewardData": the data getter's fetch (installing the
    // feature first when the meta scene has not yet); a failed fetch still completes the slot.
    static void RegisterStartupTask();

private:
    std::shared_ptr<UseCases::Runtime::Main::DailyRewardContainer> _dailyRewardContainer;
    std::shared_ptr<UseCases::Runtime::Main::ReadableDailyRewardRetriever> _readableDailyRewardRetrieverInputPort;
    std::shared_ptr<UseCases::Runtime::Main::DailyRewardClaimer> _dailyRewardClaimerInputPort;
    std::shared_ptr<Frameworks::Runtime::Main::DailyRewardClaimRequestHandlerImplementation> _claimDailyRewardPackageOutputPort;
};

}  // namespace Features::DailyRewardFeature::Scripts
