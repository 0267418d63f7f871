/*
 * Keeps role sets in a map keyed by configId. Calls to SetRoleConfig add up, since nothing here
 * clears the map.
 */
#include "match/rules/RolesConfigRepository.h"

#include "platform/core/Debug.h"

namespace BoardGame::Logic {

bool RolesConfigRepository::SetRoleConfig(const std::vector<RolesConfig>& configs) {
    bool allKept = true;
    for (const auto& config : configs) {
        // Also catches repeats within one call: ids 1, 2, 1 keep the first two sets and return
        // false. The loop goes on, so later new ids are still kept.
        if (sets.count(config.configId)) {
            Platform::Debug::LogError("[GameLogicDataManager]: a role set with configId " +
                                      std::to_string(config.configId) + " is already kept; the new one is refused");
            allKept = false;
            continue;
        }
        sets.emplace(config.configId, config);
    }
    return allKept;
}

const RolesConfig* RolesConfigRepository::GetRoleConfig(int configId) const {
    auto it = sets.find(configId);
    return it == sets.end() ? nullptr : &it->second;
}

const RolesConfig* RolesConfigRepository::GetSingleRoleConfig() const {
    return sets.size() == 1 ? &sets.begin()->second : nullptr;
}

}  // namespace BoardGame::Logic
