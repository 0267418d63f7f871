#include "match/commands/MatchRules.h"

#include "match/commands/nightday/NightDayMatch.h"
#include "match/commands/policy/PolicyCardMatch.h"

namespace BoardGame::Logic {

std::unique_ptr<IMatchRules> MakeMatchRules(GameModel& model, const MatchRulesSettings& settings)
{
    if (settings.ruleSet == MatchRuleSet::PolicyCard) {
        PolicyCardSettings policy;
        policy.logicData = settings.logicData;
        policy.gameConfig = settings.gameConfig;
        policy.players = settings.players;
        policy.users = settings.users;
        return std::make_unique<PolicyCardMatch>(model, std::move(policy));
    }
    // The night-and-day set-up reads the table from the model.
    model.SetPlayers(settings.players);
    NightDaySettings nightDay;
    nightDay.gameConfig = settings.gameConfig;
    nightDay.resultsTransferer = settings.resultsTransferer;
    return std::make_unique<NightDayMatch>(model, std::move(nightDay));
}

}  // namespace BoardGame::Logic
