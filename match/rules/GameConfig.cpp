/*
 * Gives rule sets a printable name and lists the table sizes a configuration can serve.
 */
#include "match/rules/GameConfig.h"

#include <set>

namespace BoardGame::Logic {

std::string_view RoleRuleSetName(RoleRuleSet ruleSet) {
    switch (ruleSet) {
        case RoleRuleSet::NightAndDay: return "NightAndDay";
        case RoleRuleSet::PolicyCard: return "PolicyCard";
        case RoleRuleSet::Both: return "Both";
    }
    return {};
}

std::vector<int> GameConfig::SupportedPlayerCounts() const {
    // The set drops repeated sizes and sorts them: 10, 8, 10 gives 8, 10.
    std::set<int> counts;
    for (const auto& entry : roleConfig.cards) counts.insert(entry.playerCounts);
    return {counts.begin(), counts.end()};
}

}  // namespace BoardGame::Logic
