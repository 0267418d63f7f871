#pragma once
// Hands the match's role sets and game-data assets to the game-logic data manager. A server
// scenario, when one is waiting, replaces the default role sets for one match and is cleared.
#include <memory>
#include <vector>

#include "foundation/ConfigurationManager.h"
#include "match/engine/GameLogicDataManager.h"
#include "match/engine/LawCardController.h"
#include "match/rules/AIBehaviorRepository.h"
#include "match/rules/BoardRepository.h"
#include "match/rules/GameScenarioRetriever.h"
#include "match/rules/PartyGroupRepository.h"
#include "match/rules/PolicyCardGameData.h"
#include "match/rules/RolesConfigRepository.h"

namespace BoardGame::Logic {

class GameLogicDataConfigurer : public Foundation::ScriptableConfigurationFor<GameLogicDataManager> {
public:
    std::vector<RolesConfig> defaultRolesConfig;

    // The game data, registered in this order.
    std::shared_ptr<GameChaosConfig> gameChaosConfig = std::make_shared<GameChaosConfig>();
    std::shared_ptr<BoardRepository> boardRepository = std::make_shared<BoardRepository>();
    std::shared_ptr<PartyGroupRepository> partyGroupRepository = std::make_shared<PartyGroupRepository>();
    std::shared_ptr<NextPresidentConfig> nextPresidentConfig = std::make_shared<NextPresidentConfig>();
    std::shared_ptr<DeckConfig> deckConfig = std::make_shared<DeckConfig>();
    std::shared_ptr<LawCardConfig> lawCardConfig = std::make_shared<LawCardConfig>();
    std::shared_ptr<VoiceChatTimeConfig> voiceChatTimeConfig = std::make_shared<VoiceChatTimeConfig>();
    std::shared_ptr<ChatActivationValidatorConfigRepository> chatActivationValidators =
        std::make_shared<ChatActivationValidatorConfigRepository>();
    std::shared_ptr<AIBehaviorRepository> aiBehaviorRepository = std::make_shared<AIBehaviorRepository>();
    std::shared_ptr<PresidentConfig> presidentConfig = std::make_shared<PresidentConfig>();

    // Where the scenario comes from; the service locator's retriever when not set.
    std::shared_ptr<GameScenarioRetriever> scenarioRetriever;

    void Configure(GameLogicDataManager& manager) override;

    // Steps 1 and 2: the waiting scenario alone (and the retriever cleared), else the defaults.
    std::vector<RolesConfig> TakeRoleSets();
};

}  // namespace BoardGame::Logic
