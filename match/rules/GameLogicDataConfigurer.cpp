/*
 * Settles which role sets a match uses, then registers them and the other game data with the
 * manager. Configure calls TakeRoleSets once and uses that one result both for the repository and
 * for the direct hand-over, because taking a scenario empties the retriever and a second call
 * would give the defaults.
 */
#include "match/rules/GameLogicDataConfigurer.h"


#include "platform/core/Debug.h"

namespace BoardGame::Logic {

namespace {

// The manager keeps the sets itself when it takes this form of them.
template <typename Manager, typename List>
void ForwardRoleSets(Manager& manager, const List& sets) {
    // Decided at compile time: for a manager type without a matching SetRoleConfig the body is
    // empty instead of a build error.
    if constexpr (requires { manager.SetRoleConfig(sets); }) manager.SetRoleConfig(sets);
}

}  // namespace

std::vector<RolesConfig> GameLogicDataConfigurer::TakeRoleSets() {
    std::shared_ptr<GameScenarioRetriever> retriever = scenarioRetriever;
    if (!retriever) retriever = Foundation::ServiceLocator::TryFind<GameScenarioRetriever>();
    if (retriever) {
        if (auto scenario = retriever->GetGameScenario()) {
            // The scenario was returned by value, so clearing the retriever leaves the local copy
            // intact for the return below.
            retriever->SetGameScenario(std::nullopt);
            Platform::Debug::Log("[GameLogicDataConfigurer]: using the match type's role set " +
                                 std::to_string(scenario->configId));
            return {*scenario};
        }
    }
    return defaultRolesConfig;
}

void GameLogicDataConfigurer::Configure(GameLogicDataManager& manager) {
    const std::vector<RolesConfig> roleSets = TakeRoleSets();
    auto repository = std::make_shared<RolesConfigRepository>();
    repository->SetRoleConfig(roleSets);
    manager.RegisterGameData(repository);
    ForwardRoleSets(manager, roleSets);

    manager.RegisterGameData(gameChaosConfig);
    manager.RegisterGameData(boardRepository);
    manager.RegisterGameData(partyGroupRepository);
    manager.RegisterGameData(nextPresidentConfig);
    manager.RegisterGameData(deckConfig);
    manager.RegisterGameData(lawCardConfig);
    manager.RegisterGameData(voiceChatTimeConfig);
    manager.RegisterGameData(chatActivationValidators);
    manager.RegisterGameData(aiBehaviorRepository);
    manager.RegisterGameData(presidentConfig);
}

}  // namespace BoardGame::Logic
