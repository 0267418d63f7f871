#pragma once
// A reported player's role as the report screen knows it: the roles of the match, the index of
// the true one (-1 before roles are dealt) and the two side images.
#include <string>
#include <vector>

#include "match/rules/RoleList.h"

namespace BoardGame::Kovra::Screen {

struct PublicRole {
    std::vector<Logic::RoleList> roles;
    int roleIndex = -1;
    std::string kovraImage;
    std::string townImage;

    Logic::RoleList Role() const {
        if (roleIndex < 0 || roleIndex >= static_cast<int>(roles.size())) return Logic::RoleList::None;
        return roles[static_cast<size_t>(roleIndex)];
    }
};

}  // namespace BoardGame::Kovra::Screen
