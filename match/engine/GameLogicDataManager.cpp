/*
 * Keeps role sets by config id for lookup during the match, with the first set registered under an
 * id winning over later ones.
 */
#include "match/engine/GameLogicDataManager.h"

#include "platform/core/Debug.h"

namespace BoardGame::Logic {

void GameLogicDataManager::SetRoleConfig(const std::vector<RoleConfig>& configs)
{
    for (const auto& config : configs) {
        if (roleConfigs_.count(config.configId)) {
            Platform::Debug::LogError("[GameLogicDataManager] duplicate role config id \"" + config.configId +
                                      "\"; the first one is kept");
            continue;
        }
        roleConfigs_[config.configId] = config;
    }
}

const RoleConfig* GameLogicDataManager::GetRoleConfig(const std::string& configId) const
{
    auto it = roleConfigs_.find(configId);
    // Points into the map, whose entries stay in place when others are added, so it remains valid
    // while this manager lives.
    return it == roleConfigs_.end() ? nullptr : &it->second;
}

}  // namespace BoardGame::Logic
