#pragma once
// The role sets of the current match by configId, as the logic configurer hands them over:
// a second set with an id already kept is refused (logged), the first one stays.
#include <map>
#include <vector>

#include "foundation/ConfigurationManager.h"
#include "match/rules/GameCardNumberConfig.h"

namespace BoardGame::Logic {

class RolesConfigRepository : public Foundation::ScriptableGameData {
public:
    // False when any set was refused.
    bool SetRoleConfig(const std::vector<RolesConfig>& configs);
    // The set kept under the id, or null.
    const RolesConfig* GetRoleConfig(int configId) const;
    // The only set when exactly one is kept (a server scenario), else null.
    const RolesConfig* GetSingleRoleConfig() const;
    size_t Count() const { return sets.size(); }

private:
    std::map<int, RolesConfig> sets;
};

}  // namespace BoardGame::Logic
