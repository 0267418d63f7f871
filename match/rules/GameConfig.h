#pragma once
// One game configuration per rule set: choosing the configuration chooses the rule set of a
// match. It names its role set and carries the screen and timing assets the match reads.
#include "match/rules/EmotePresentationConfig.h"
#include <memory>
#include <string_view>
#include <vector>

#include "match/rules/GameCardNumberConfig.h"
#include "match/rules/InGameStaticConfigs.h"
#include "match/rules/LastMoveConfig.h"
#include "match/rules/ModeratorTextConfig.h"
#include "match/rules/NightActionOptionConfig.h"
#include "match/rules/PolicyCardGameData.h"
#include "match/rules/PopupDynamicTextsConfig.h"
#include "match/rules/RoleCardsConfigs.h"
#include "match/rules/TimersConfig.h"

namespace BoardGame::Logic {

std::string_view RoleRuleSetName(RoleRuleSet ruleSet);

struct GameConfig {
    RoleRuleSet ruleSet = RoleRuleSet::NightAndDay;
    int roleConfigId = 0;
    RolesConfig roleConfig;   // the default role set of this rule set
    int lawCardGameType = 0;  // policy-card: the card configuration's game type

    std::shared_ptr<TimersConfig> timersConfig;
    std::shared_ptr<VoiceChatTimeConfig> voiceChatTimeConfig;
    std::shared_ptr<InGameStaticConfigs> inGameStaticConfigs;
    std::shared_ptr<NightActionOptionConfig> nightActionOption;
    std::shared_ptr<LastMoveConfig> lastMoveConfig;
    std::shared_ptr<ModeratorTextConfig> moderatorTextConfig;
    std::shared_ptr<ToastTextConfig> toastTextConfig;
    std::shared_ptr<RoleCardsConfigs> roleCardsConfigs;
    std::shared_ptr<const EmotePresentationConfigRepository> emotePresentationConfigRepository;

    // The role set entry for the table size, or null.
    const PlayerCountList* GetSuitableRoles(int playerCount) const {
        return roleConfig.GetSuitableCards(playerCount);
    }
    // Table sizes the role set serves, ascending.
    std::vector<int> SupportedPlayerCounts() const;
};

struct GameplayConfig {
    bool isNewGame = true;
};

}  // namespace BoardGame::Logic
