#pragma once
// What a report of a player carries: the match's roles, the index of the reported player's
// role among them (-1 when absent) and the two side backgrounds.
#include <string>
#include <vector>

#include "match/rules/RoleList.h"

namespace BoardGame::Kovra::Screen {

struct PublicRole {
    std::vector<Logic::RoleList> roles;
    int correctIndex = -1;
    std::string cityBackground, kovraBackground;
    Logic::RoleList Role() const
    {
        return correctIndex >= 0 && correctIndex < static_cast<int>(roles.size()) ? roles[correctIndex]
                                                                                 : Logic::RoleList::None;
    }
};

}  // namespace BoardGame::Kovra::Screen
