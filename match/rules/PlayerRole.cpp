/*
 * Builds role objects from role values and holds the behaviour in which the roles differ. Two
 * constant tables share the numeric order of RoleList: one gives the rule data of a value, the
 * other the function that makes its object. Constructors take limits and night action counts from
 * the first table, and the factory sets the role type once the object exists. Target lists start
 * from the model's in-game players, often filtered by side, and then lose entries depending on the
 * owner and the use counters. The owner must therefore be set before a list that leaves him out is
 * requested.
 */
#include "match/rules/PlayerRole.h"

#include <algorithm>
#include <array>
#include <string>

#include "platform/core/Debug.h"

namespace BoardGame::Logic {
namespace {

using R = RoleList;
using S = RoleRuleSet;

// One row per RoleList value, in value order.
constexpr std::array<RoleTraits, RoleListCount> kTraits = {{
    // role, rule set, creatable, dealt, kovra, label, night actions, heal-self, shield,
    // inquiry, silence, most per table, fewest per table
    {R::Mayor, S::NightAndDay, true, true, false, "Role_Mayor", 0, 0, 0, 0, 0, 1, 0},
    {R::NormalKovra, S::NightAndDay, true, true, true, "Role_NormalKovra", 0, 0, 0, 0, 0, 0, 0},
    {R::DieHard, S::NightAndDay, true, true, false, "Role_DieHard", 1, 0, 1, 2, 0, 1, 0},
    {R::Godfather, S::NightAndDay, true, true, true, "Role_Godfather", 0, 0, 0, 0, 0, 1, 0},
    {R::NormalCitizen, S::NightAndDay, true, true, false, "Role_NormalCitizen", 0, 0, 0, 0, 0, 0, 0},
    {R::Doctor, S::NightAndDay, true, true, false, "Role_Doctor", 1, 1, 0, 0, 0, 1, 0},
    {R::DrLecter, S::NightAndDay, true, true, true, "Role_DrLecter", 2, 0, 0, 0, 0, 1, 0},
    {R::Detective, S::NightAndDay, true, true, false, "Role_Detective", 1, 0, 0, 0, 0, 1, 0},
    {R::Professional, S::NightAndDay, true, true, false, "Role_Professional", 1, 0, 0, 0, 0, 1, 0},
    {R::Psychiatrist, S::NightAndDay, true, true, false, "Role_Psychiatrist", 1, 0, 0, 0, 2, 1, 0},
    {R::Reserved10, S::Both, false, false, false, "", 0, 0, 0, 0, 0, 0, 0},
    {R::Reserved11, S::Both, false, false, false, "", 0, 0, 0, 0, 0, 0, 0},
    {R::TempKovra, S::NightAndDay, true, false, false, "", 0, 0, 0, 0, 0, 0, 0},
    {R::None, S::Both, false, false, false, "", 0, 0, 0, 0, 0, 0, 0},
    {R::Liberal, S::PolicyCard, true, true, false, "Role_Liberal", 0, 0, 0, 0, 0, 0, 0},
    {R::Fascist, S::PolicyCard, true, true, true, "Role_Fascist", 0, 0, 0, 0, 0, 0, 0},
    {R::Zulmek, S::PolicyCard, true, true, true, "Role_Zulmek", 0, 0, 0, 0, 0, 1, 1},
    {R::Radical, S::PolicyCard, true, true, false, "Role_Radical", 0, 0, 0, 0, 0, 1, 0},
}};

// RoleTraitsOf indexes by value and never looks at the role column, so a swapped row would
// silently give one role the rules of another. A row left out is caught too: the array then ends
// in a default row whose role is None, which does not match the last index.
static_assert([] {
    for (int i = 0; i < RoleListCount; ++i)
        if (static_cast<int>(kTraits[static_cast<size_t>(i)].role) != i) return false;
    return true;
}());

// Erases every occurrence and keeps the order of the rest; an id that is not in the list changes
// nothing.
void Remove(std::vector<int>& ids, int id) {
    ids.erase(std::remove(ids.begin(), ids.end(), id), ids.end());
}

// A role list can hold the same role for several seats, so only the first match goes. Taking
// NormalCitizen from {NormalCitizen, Doctor, NormalCitizen} leaves {Doctor, NormalCitizen}.
void RemoveOne(std::vector<RoleList>& roles, RoleList role) {
    auto it = std::find(roles.begin(), roles.end(), role);
    if (it != roles.end()) roles.erase(it);
}

}  // namespace

// A number outside the table gets the None row, which is not creatable and has only zero limits,
// so callers can use the reference without a check.
const RoleTraits& RoleTraitsOf(RoleList role) {
    const int v = static_cast<int>(role);
    if (v < 0 || v >= RoleListCount) return kTraits[static_cast<size_t>(RoleList::None)];
    return kTraits[static_cast<size_t>(v)];
}

// The side is asked of the role object, not read from the kovra column, because a TempKovra object
// answers with its own wasKovra.
std::vector<int> PlayerIdsOfSide(const IRoleGameModel& model, TeamsideRole side) {
    const bool wantKovra = side == TeamsideRole::Kovra;
    std::vector<int> ids;
    for (int id : model.GetInGamePlayerIds()) {
        const PlayerRole* role = model.GetPlayerRole(id);
        // A player without a role object belongs to neither side, so the two side lists together
        // can be shorter than the in-game list.
        if (role != nullptr && role->IsKovraSide() == wantKovra) ids.push_back(id);
    }
    return ids;
}

// --- save data -------------------------------------------------------------------------

using Foundation::JsonSerializer;

void RoleSaveData::ToJson(Foundation::Json& j) const {
    JsonSerializer::Write(j, "roleType", roleType);
    JsonSerializer::Write(j, "abilityUsed", abilityUsed);
    JsonSerializer::Write(j, "nightActionsCount", nightActionsCount);
    JsonSerializer::Write(j, "limitedAbilityUsed", limitedAbilityUsed);
    JsonSerializer::Write(j, "shieldUsed", shieldUsed);
}

// Reads into a local copy and assigns it at the end, so a failed read leaves this object as it
// was.
bool RoleSaveData::FromJson(const Foundation::Json& j) {
    int role = -1;
    RoleSaveData d;
    if (!JsonSerializer::Read(j, "roleType", role)) return false;
    auto parsed = RoleListFromInt(role);
    // A number can be a RoleList value and still have no object, as with None; CreateRole would
    // return null for it, so it is refused here.
    if (!parsed || !RoleTraitsOf(*parsed).creatable) return false;
    d.roleType = *parsed;
    if (!JsonSerializer::Read(j, "abilityUsed", d.abilityUsed) ||
        !JsonSerializer::Read(j, "nightActionsCount", d.nightActionsCount) ||
        !JsonSerializer::Read(j, "limitedAbilityUsed", d.limitedAbilityUsed) ||
        !JsonSerializer::ReadOptional(j, "shieldUsed", d.shieldUsed))
        return false;
    *this = d;
    return true;
}

void MayorAbilityData::ToJson(Foundation::Json& j) const {
    JsonSerializer::Write(j, "abilityUsed", abilityUsed);
    JsonSerializer::Write(j, "selectedId", selectedId);
}

bool MayorAbilityData::FromJson(const Foundation::Json& j) {
    MayorAbilityData d;
    if (!JsonSerializer::Read(j, "abilityUsed", d.abilityUsed) ||
        !JsonSerializer::Read(j, "selectedId", d.selectedId))
        return false;
    *this = d;
    return true;
}

// --- PlayerRole --------------------------------------------------------------------------

PlayerRole::PlayerRole(IRoleGameModel& model) : gameModel(model) {}

std::vector<int> PlayerRole::SelectRevealedPlayers(const std::vector<int>&) const { return {}; }

// Until the ability-use port shows the mayor's decision to the others, a non-mayor only
// waits; the command must not stay open on his client, so finish is called at once.
void PlayerRole::WaitForAbilityUse(float spentTime, bool, Action finish) {
    ShowIdleTimer(spentTime);
    if (finish) finish();
}

// The command timer is not used: the countdown has the fixed idle length, and finish is called
// without waiting for it.
void PlayerRole::WaitForTimedAbilityUse(float spentTime, float, bool, Action finish) {
    ShowIdleTimer(spentTime);
    if (finish) finish();
}

// Unlike the two ability waits, this one and the night wait below do not call the action they are
// given; they only show the countdown.
void PlayerRole::ChooseNightAction(float spentTime, bool, Action) { ShowIdleTimer(spentTime); }

void PlayerRole::WaitForNightAction_Photon(float spentTime, float, std::string_view, Action,
                                           bool) {
    Platform::Debug::Log("night action spent time: " + std::to_string(spentTime));
    ShowIdleTimer(spentTime);
}

// The base answer is the citizen side for every role. For a hidden role those are the opponents;
// for a town role the list includes the owner himself.
std::vector<int> PlayerRole::GetSideTargets() const {
    return PlayerIdsOfSide(gameModel, TeamsideRole::Citizen);
}

bool PlayerRole::IsKovraSide() const { return false; }

bool PlayerRole::HasLimitedAbilityLeft() const { return false; }

std::vector<int> PlayerRole::AllOtherInGame(bool addNone) const {
    std::vector<int> ids = gameModel.GetInGamePlayerIds();
    Remove(ids, ownPlayer);
    // The -1 goes in after the owner is removed, since an owner not yet set is also -1 and Remove
    // would take the entry out again. Players 0, 1, 2 with owner 1 give 0, 2, -1.
    if (addNone) ids.push_back(-1);
    return ids;
}

std::vector<int> PlayerRole::GetSelectableTargets(bool addNone) const {
    return AllOtherInGame(addNone);
}

bool PlayerRole::CanUseAbility() const { return true; }

// The values follow the member order of RoleSaveData. Three of them are plain ints, so a swap
// would compile and mix up the counters. The closing 0 is shieldUsed, which DieHardRole fills in.
RoleSaveData PlayerRole::SaveRoleData() const {
    return RoleSaveData{roleType, abilityUsed, nightActionsCount, limitedAbilityUsed, 0};
}

// The role type is not copied, because the class of the object was already settled when it was
// made. The saved night action count replaces the one the constructor took from the table.
void PlayerRole::RestoreRoleData(const RoleSaveData& data) {
    abilityUsed = data.abilityUsed;
    nightActionsCount = data.nightActionsCount;
    limitedAbilityUsed = data.limitedAbilityUsed;
    Platform::Debug::Log(std::string(RoleListName(roleType)) +
                         " role data restored, my limited ability number is : " +
                         std::to_string(limitedAbilityUsed));
}

// Sets the limited-use counter that GetAbilityUseCount returns, not abilityUsed.
void PlayerRole::SetAbilityUseCount(int count) { limitedAbilityUsed = count; }

std::vector<int> PlayerRole::GetKovraSideIds() const {
    return PlayerIdsOfSide(gameModel, TeamsideRole::Kovra);
}

void PlayerRole::ShowIdleTimer(float spentTime) {
    gameModel.StartIdleTimer(IdleTimerSeconds, spentTime);
}

// --- town roles ---------------------------------------------------------------------------

MayorAbilityData MayorRole::CreateAbilityData(int answer) {
    // Both -2 and -1 leave selectedId at -1, so only abilityUsed tells a cancelled vote from no
    // action. Answer 4 gives {true, 4}.
    if (answer == -2) return {true, -1};
    if (answer == -1) return {false, -1};
    return {true, answer};
}

DoctorRole::DoctorRole(IRoleGameModel& model)
    : CitizenRole(model), healselfLimit(RoleTraitsOf(RoleList::Doctor).healSelfLimit) {
    // The row is named directly because Traits() looks up roleType, which is still None while the
    // constructor runs. The other constructors do the same.
    nightActionsCount = RoleTraitsOf(RoleList::Doctor).nightActionsCount;
}

std::vector<int> DoctorRole::GetSelectableTargets(bool) const {
    std::vector<int> ids = gameModel.GetInGamePlayerIds();
    // With the table's limit of 1, the doctor finds himself in the list while the counter is 0 and
    // no longer once it reaches 1. The list has no -1 entry, whatever addNone says.
    if (limitedAbilityUsed >= healselfLimit) Remove(ids, ownPlayer);
    return ids;
}

DetectiveRole::DetectiveRole(IRoleGameModel& model) : CitizenRole(model) {
    nightActionsCount = RoleTraitsOf(RoleList::Detective).nightActionsCount;
}

DieHardRole::DieHardRole(IRoleGameModel& model)
    : CitizenRole(model),
      shieldLimit(RoleTraitsOf(RoleList::DieHard).shieldLimit),
      inquiryLimit(RoleTraitsOf(RoleList::DieHard).inquiryLimit) {
    nightActionsCount = RoleTraitsOf(RoleList::DieHard).nightActionsCount;
}

RoleSaveData DieHardRole::SaveRoleData() const {
    RoleSaveData data = PlayerRole::SaveRoleData();
    data.shieldUsed = shieldUsed;
    return data;
}

void DieHardRole::RestoreRoleData(const RoleSaveData& data) {
    PlayerRole::RestoreRoleData(data);
    // Without this the restored object would start with shieldUsed at 0 and have its full shield
    // again.
    shieldUsed = data.shieldUsed;
}

ProfessionalRole::ProfessionalRole(IRoleGameModel& model) : CitizenRole(model) {
    nightActionsCount = RoleTraitsOf(RoleList::Professional).nightActionsCount;
}

// The owner is on the citizen side and would otherwise be among his own side targets.
// GetSelectableTargets is not overridden, so it still offers players of both sides.
std::vector<int> ProfessionalRole::GetSideTargets() const {
    std::vector<int> ids = PlayerRole::GetSideTargets();
    Remove(ids, ownPlayer);
    return ids;
}

// With a limit of 2, CanUseAbility holds at counter 0 and 1 and turns false at 2.
PsychiatristRole::PsychiatristRole(IRoleGameModel& model)
    : CitizenRole(model), silenceLimit(RoleTraitsOf(RoleList::Psychiatrist).silenceLimit) {
    nightActionsCount = RoleTraitsOf(RoleList::Psychiatrist).nightActionsCount;
}

// --- hidden-side roles -------------------------------------------------------------------

std::vector<int> FascistRole::SelectRevealedPlayers(const std::vector<int>& players) const {
    // Filters the list passed in and keeps its order. TempKovraRole inherits this, so it sees the
    // hidden side even when its own wasKovra is false.
    std::vector<int> seen;
    for (int id : players) {
        if (id == ownPlayer) continue;
        const PlayerRole* role = gameModel.GetPlayerRole(id);
        if (role != nullptr && role->IsKovraSide()) seen.push_back(id);
    }
    return seen;
}

std::vector<int> FascistRole::GetSelectableTargets(bool) const { return GetSideTargets(); }

std::pair<std::vector<int>, std::vector<RoleList>> GodfatherRole::BuildSixthSenseOptions()
    const {
    // Starts from the opposing players and the dealt roles, then drops what is already known. With
    // Godfather, DrLecter, NormalKovra, Doctor and two NormalCitizen dealt and one NormalCitizen
    // exposed, the roles left are Doctor and one NormalCitizen.
    std::vector<int> players = GetSideTargets();
    std::vector<RoleList> roles = gameModel.GetShuffledRoles();
    for (int id : gameModel.GetExposedRolePlayerIds()) {
        const PlayerRole* role = gameModel.GetPlayerRole(id);
        if (role != nullptr) RemoveOne(roles, role->GetRoleType());
        Remove(players, id);
    }
    // The hidden roles cannot belong to a citizen-side target. Each call takes out one entry, or
    // none if the exposed players already used it up.
    RemoveOne(roles, RoleList::Godfather);
    RemoveOne(roles, RoleList::DrLecter);
    RemoveOne(roles, RoleList::NormalKovra);
    return {players, roles};
}

DrLecterRole::DrLecterRole(IRoleGameModel& model) : FascistRole(model) {
    nightActionsCount = RoleTraitsOf(RoleList::DrLecter).nightActionsCount;
}

std::vector<int> DrLecterRole::GetSelectableTargets(bool) const {
    std::vector<int> ids = GetKovraSideIds();
    // The single self-pick is fixed by this comparison, not by the table, where the heal-self
    // limit of this role is 0.
    if (limitedAbilityUsed > 0) Remove(ids, ownPlayer);
    return ids;
}

TempKovraRole::TempKovraRole(IRoleGameModel& model, bool wasKovraSide, RoleList previous)
    : FascistRole(model), wasKovra(wasKovraSide), previousRoleType(previous) {}

std::vector<int> TempKovraRole::GetSelectableTargets(bool) const {
    // A player converted from the hidden side knows his partners and gets only opponents; one from
    // the town gets everyone but himself.
    if (wasKovra) return GetSideTargets();
    return AllOtherInGame(false);
}

// --- factory -------------------------------------------------------------------------------

namespace {

using Maker = std::unique_ptr<PlayerRole> (*)(IRoleGameModel&);

// A constructor has no address to put in a table, so this wraps each class in a function of one
// signature. TempKovraRole needs more arguments and has its own wrapper.
template <typename T>
std::unique_ptr<PlayerRole> Make(IRoleGameModel& model) {
    return std::make_unique<T>(model);
}

std::unique_ptr<PlayerRole> MakeTempKovra(IRoleGameModel& model) {
    return std::make_unique<TempKovraRole>(model, false, RoleList::None);
}

// Role value to class, in value order; null where no object exists.
constexpr std::array<Maker, RoleListCount> kMakers = {
    &Make<MayorRole>,        &Make<NormalFascistRole>, &Make<DieHardRole>,
    &Make<GodfatherRole>,    &Make<NormalCitizenRole>, &Make<DoctorRole>,
    &Make<DrLecterRole>,     &Make<DetectiveRole>,     &Make<ProfessionalRole>,
    &Make<PsychiatristRole>, nullptr,                  nullptr,
    &MakeTempKovra,          nullptr,                  &Make<CitizenRole>,
    &Make<FascistRole>,      &Make<ZulmekRole>,        &Make<RadicalRole>,
};

}  // namespace

// Forwards to the int overload so that the range and null checks exist once.
std::unique_ptr<PlayerRole> CreateRole(RoleList role, IRoleGameModel& model) {
    return CreateRole(static_cast<int>(role), model);
}

std::unique_ptr<PlayerRole> CreateRole(int roleValue, IRoleGameModel& model) {
    if (roleValue < 0 || roleValue >= RoleListCount) return nullptr;
    Maker maker = kMakers[static_cast<size_t>(roleValue)];
    if (maker == nullptr) return nullptr;
    std::unique_ptr<PlayerRole> role = maker(model);
    // The class alone does not tell the role, since Liberal is a plain CitizenRole. Traits and
    // SaveRoleData depend on this value, and FromJson would refuse a save that still said None.
    role->SetRoleType(static_cast<RoleList>(roleValue));
    return role;
}

std::unique_ptr<TempKovraRole> CreateTempKovraRole(IRoleGameModel& model, bool wasKovra,
                                                   RoleList previousRoleType) {
    auto role = std::make_unique<TempKovraRole>(model, wasKovra, previousRoleType);
    // This path bypasses CreateRole, so the type must be set here as well. The previous role stays
    // in the object until RestorePreviousRoleType puts it back.
    role->SetRoleType(RoleList::TempKovra);
    return role;
}

}  // namespace BoardGame::Logic
