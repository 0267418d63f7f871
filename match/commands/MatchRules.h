#pragma once
// Builds the rule set of one game model from the rule set's name and the match's settings.
#include <memory>
#include <vector>

#include "match/engine/GameModel.h"
#include "match/engine/IMatchRules.h"

namespace EssentialServices::Network {
class IMessageTransferer;
}

namespace BoardGame::Logic {

class GameLogicDataManager;
struct GameConfig;

struct MatchRulesSettings {
    MatchRuleSet ruleSet = MatchRuleSet::NightAndDay;
    // The game data (boards, deck, chaos, rotation; the policy-card game reads it).
    std::shared_ptr<GameLogicDataManager> logicData;
    // The rule set's configuration: role sets, timers, last-move cards.
    std::shared_ptr<GameConfig> gameConfig;
    // The table: its player records and users.
    std::vector<PlayerData> players;
    std::vector<UserSmallData> users;
    // Where the night-and-day host sends the statistics record; the match's network model
    // when null. The policy-card host keeps it on its model.
    EssentialServices::Network::IMessageTransferer* resultsTransferer = nullptr;
    // Extra speech times one player may buy (the policy-card host's check and the seats' button).
    int extraSpeechPurchaseLimit = 1;
    // Whether the policy-card boards offer the veto (the match type's setting).
    bool vetoEnabled = true;
};

// The limit of the in-match item consumer registered in the service locator, so that every
// agent checks the number the purchase button shows; 1 when none is registered.
int RegisteredExtraSpeechPurchaseLimit();

// The rule set, already bound to the model (hand it to GameModel::AdoptRules).
std::unique_ptr<IMatchRules> MakeMatchRules(GameModel& model, const MatchRulesSettings& settings);

}  // namespace BoardGame::Logic
