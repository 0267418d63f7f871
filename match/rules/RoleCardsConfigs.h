#pragma once
// Screen asset: the role cards (faces and descriptions) of each card set.
#include <string>
#include <vector>

#include "match/rules/AssetReader.h"
#include "match/rules/RoleList.h"

namespace BoardGame::Logic {

struct RoleCard {
    RoleList role = RoleList::None;
    std::string frontImage;
    std::string description;
};

struct RoleCardsConfig {
    std::string backImage;
    std::vector<RoleCard> roles;
};

class RoleCardsConfigs {
public:
    std::vector<RoleCardsConfig> configs;

    // The entry at position configId, or null.
    const RoleCardsConfig* GetConfig(int configId) const;
    // Position of the first card of that role in that entry, or -1.
    int GetRoleIndex(RoleList role, int configId) const;

    bool Read(const Foundation::Json& j, AssetReader& reader);
};

}  // namespace BoardGame::Logic
