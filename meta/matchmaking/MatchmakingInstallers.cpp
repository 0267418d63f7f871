/*
 * Puts the matchmaking installers under string names and supplies the start-up step that loads the
 * match types. Registration stores factories only; nothing is installed until an installer made by
 * one of them runs Install. The step looks up the flow service when it runs, so that service's
 * installer has to have run by then.
 */
#include "meta/matchmaking/MatchmakingInstallers.h"

#include <memory>

#include "foundation/AbstractSingleServiceInstaller.h"
#include "match/rules/GameScenarioRetriever.h"
#include "meta/matchmaking/MatchJoinFlowHandlerService.h"
#include "meta/matchmaking/MatchTypeRetrieverService.h"
#include "meta/matchmaking/MatchmakingEntryServices.h"
#include "meta/startup/GameStartupFlowHandler.h"

namespace Features::LayerThree::MatchJoinFlow {

namespace {

// Makes an installer class from a plain function. Each function given as the template argument
// yields a type of its own, so no subclass has to be written by hand.
template <void (*Fn)()>
class Named : public Foundation::AbstractSingleServiceInstaller {
public:
    void Install() override { Fn(); }
};

void InstallRetriever() { DefaultMatchTypeRetrieverServiceImpl_ServiceInstaller::Install(); }
void InstallFlow() { MatchJoinFlowHandlerService_ServiceInstaller::Install(); }
// Leaves a scenario retriever that is already registered in place instead of installing another.
void InstallScenario() {
    if (!Foundation::ServiceLocator::TryFind<BoardGame::Logic::GameScenarioRetrieverImplementation>())
        BoardGame::Logic::ScenarioRetriever_Installer::Install();
}

}  // namespace

// The strings must match the names given to Register below, character for character.
std::vector<std::string> MatchmakingInstallerNames() {
    return {"ScenarioRetriever_Installer", "DefaultMatchTypeRetrieverServiceImpl_ServiceInstaller",
            "MatchJoinFlowHandlerService_ServiceInstaller", "MatchmakingEntry_ServiceInstallers"};
}

void RegisterMatchmakingInstallers() {
    using Foundation::ServiceInstallerRegistry;
    ServiceInstallerRegistry::Register("ScenarioRetriever_Installer", [] { return std::make_unique<Named<&InstallScenario>>(); });
    ServiceInstallerRegistry::Register("DefaultMatchTypeRetrieverServiceImpl_ServiceInstaller",
                                       [] { return std::make_unique<Named<&InstallRetriever>>(); });
    ServiceInstallerRegistry::Register("MatchJoinFlowHandlerService_ServiceInstaller", [] { return std::make_unique<Named<&InstallFlow>>(); });
    ServiceInstallerRegistry::Register("MatchmakingEntry_ServiceInstallers",
                                       [] { return std::make_unique<Named<&InstallMatchmakingEntryServices>>(); });
    // The cohort task's second step: the match types.
    Core::Startup::CohortMatchTypesStep() = [](Core::Startup::TaskAction onComplete, Core::Startup::TaskAction onFail) {
        auto flow = Foundation::ServiceLocator::TryFind<MatchJoinFlowHandlerService>();
        // A missing service ends the step through onFail, so the task is not left without an
        // answer.
        if (!flow) return onFail();
        flow->GetMatchTypes([onComplete](int, const GetMatchTypesResponseData&) { onComplete(); }, [onFail] { onFail(); });
    };
}

}  // namespace Features::LayerThree::MatchJoinFlow
