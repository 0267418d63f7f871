#pragma once
// Builds role objects from role values and keeps the match's dealt role list. The list is
// expanded by each entry's count and shuffled only in Setup, on the host; clients store the
// host's shuffle through SetShuffledRoles (StartGame carries it).
#include <memory>
#include <vector>

#include "match/rules/PlayerRole.h"
#include "match/rules/RoleList.h"

namespace BoardGame::Logic {

// One entry of a role set: a role and how many players get it.
struct RoleCardEntry {
    RoleList role = RoleList::None;
    int count = 1;
};

class RoleSelector {
public:
    explicit RoleSelector(IRoleGameModel& model) : model_(model) {}

    // Expands by count, then shuffles on the shared generator; answers the dealt list.
    const std::vector<RoleList>& Setup(const std::vector<RoleCardEntry>& roleCards);
    void SetShuffledRoles(std::vector<RoleList> roles) { shuffledRoles_ = std::move(roles); }
    const std::vector<RoleList>& GetShuffledRoles() const { return shuffledRoles_; }
    // One entry per distinct role, in first-seen order, without counts.
    std::vector<RoleList> GetAllRoles() const;

    // The role object for a value with its role type set, or null for values without a class.
    // TempKovra is built with the old role's side and type.
    std::unique_ptr<PlayerRole> CreateRoleObject(RoleList role, bool wasKovra = false,
                                                 RoleList previousRole = RoleList::None) const;
    static bool HasRoleClass(RoleList role);

private:
    IRoleGameModel& model_;
    std::vector<RoleList> shuffledRoles_;
};

}  // namespace BoardGame::Logic
