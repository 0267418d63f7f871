/*
 * Expands a role set into one shuffled list and builds the role object for a single role value.
 * GetAllRoles reads the list that Setup or SetShuffledRoles stored last, so it answers an empty
 * list before either has run. CreateRoleObject works only from its arguments and the model.
 */
#include "match/engine/RoleSelector.h"

#include <algorithm>

#include "platform/core/Debug.h"
#include "platform/core/Random.h"

namespace BoardGame::Logic {

const std::vector<RoleList>& RoleSelector::Setup(const std::vector<RoleCardEntry>& roleCards)
{
    std::vector<RoleList> roles;
    // An entry with count 3 adds three equal elements; a count of zero or less adds none.
    for (const auto& entry : roleCards)
        for (int i = 0; i < entry.count; ++i) roles.push_back(entry.role);
    Platform::Random::Shared().Shuffle(roles);
    shuffledRoles_ = std::move(roles);
    return shuffledRoles_;
}

std::vector<RoleList> RoleSelector::GetAllRoles() const
{
    std::vector<RoleList> distinct;
    for (RoleList role : shuffledRoles_)
        if (std::find(distinct.begin(), distinct.end(), role) == distinct.end()) distinct.push_back(role);
    return distinct;
}

bool RoleSelector::HasRoleClass(RoleList role)
{
    // This list gates CreateRoleObject: a role missing here gets null before either factory is
    // asked.
    switch (role) {
    case RoleList::Mayor: case RoleList::NormalKovra: case RoleList::DieHard: case RoleList::Godfather:
    case RoleList::NormalCitizen: case RoleList::Doctor: case RoleList::DrLecter: case RoleList::Detective:
    case RoleList::Professional: case RoleList::Psychiatrist: case RoleList::TempKovra: case RoleList::Liberal:
    case RoleList::Fascist: case RoleList::Zulmek: case RoleList::Radical:
        return true;
    default:
        return false;
    }
}

std::unique_ptr<PlayerRole> RoleSelector::CreateRoleObject(RoleList role, bool wasKovra, RoleList previousRole) const
{
    if (!HasRoleClass(role)) return nullptr;
    std::unique_ptr<PlayerRole> object;
    // Only this role uses wasKovra and previousRole; for the others both arguments are ignored.
    if (role == RoleList::TempKovra)
        object = CreateTempKovraRole(model_, wasKovra, previousRole);
    else
        object = CreateRole(role, model_);
    if (object) object->SetRoleType(role);
    return object;
}

}  // namespace BoardGame::Logic
