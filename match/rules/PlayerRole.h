#pragma once
// The role object every player holds, on every client. The rule data of each role (side,
// rule set, label, night actions, limits) lives in one table, RoleTraitsOf; the classes only
// add the behaviour that differs. Role objects are made by CreateRole from a RoleList value.
#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "foundation/JsonSerializer.h"
#include "match/rules/RoleList.h"

namespace BoardGame::Command {
class MessageCommand;
}

namespace BoardGame::Logic {

class PlayerRole;

enum class RoleRuleSet : int { Both = 0, NightAndDay = 1, PolicyCard = 2 };

// Rule data of one role value. Limits that a role does not have are 0.
struct RoleTraits {
    RoleList role = RoleList::None;
    RoleRuleSet ruleSet = RoleRuleSet::Both;
    bool creatable = false;      // CreateRole yields an object (not 10, 11, 13)
    bool dealt = false;          // may appear in a role set (TempKovra is only converted to)
    bool kovraSide = false;      // side of a fresh object (TempKovra: decided by wasKovra)
    std::string_view labelField; // static prompt text field, empty when none
    int nightActionsCount = 0;
    int healSelfLimit = 0;       // doctor
    int shieldLimit = 0;         // die-hard
    int inquiryLimit = 0;        // die-hard
    int silenceLimit = 0;        // psychiatrist
    int maxPerTable = 0;         // most seats of this role in one role set; 0 = no limit
    int minPerTable = 0;         // fewest seats in a role set of its rule set
};
const RoleTraits& RoleTraitsOf(RoleList role);

// What a role object needs of the match (the game model and its player controller).
class IRoleGameModel {
public:
    virtual ~IRoleGameModel() = default;
    // Players still in the game, in seat order.
    virtual std::vector<int> GetInGamePlayerIds() const = 0;
    // The role object a player holds, or null (not in the match, no role yet).
    virtual const PlayerRole* GetPlayerRole(int playerId) const = 0;
    // Players whose role has been exposed in this match.
    virtual std::vector<int> GetExposedRolePlayerIds() const = 0;
    // The dealt role list stored by RoleSelector.SetShuffledRoles.
    virtual std::vector<RoleList> GetShuffledRoles() const = 0;
    // The ability-use port's HUD-only countdown (StartIdleTimer); nothing when no port is bound.
    virtual void StartIdleTimer(float durationSeconds, float spentTime) {
        (void)durationSeconds;
        (void)spentTime;
    }
};

// Players still in the game on a side. Kovra: role objects whose IsKovraSide is true;
// Citizen, Reserved2 and Reserved3: those whose IsKovraSide is false.
std::vector<int> PlayerIdsOfSide(const IRoleGameModel& model, TeamsideRole side);

// Snapshot of a role inside the saved player model (key "roleModelData").
struct RoleSaveData {
    RoleList roleType = RoleList::None;
    int abilityUsed = 0;
    int nightActionsCount = 0;
    int limitedAbilityUsed = 0;
    int shieldUsed = 0;
    bool operator==(const RoleSaveData&) const = default;
    void ToJson(Foundation::Json& j) const;
    // False on a missing or mistyped member and on a role number that has no role object,
    // so a restore never makes a role of an unknown type. "shieldUsed" may be absent.
    bool FromJson(const Foundation::Json& j);
};

// The mayor's decision.
struct MayorAbilityData {
    bool abilityUsed = false;
    int selectedId = -1;
    bool operator==(const MayorAbilityData&) const = default;
    void ToJson(Foundation::Json& j) const;
    bool FromJson(const Foundation::Json& j);
};

class PlayerRole {
public:
    using Action = std::function<void()>;

    explicit PlayerRole(IRoleGameModel& gameModel);
    virtual ~PlayerRole() = default;
    PlayerRole(const PlayerRole&) = delete;
    PlayerRole& operator=(const PlayerRole&) = delete;

    // Virtual operations in slot order (4 to 16).
    virtual std::vector<int> SelectRevealedPlayers(const std::vector<int>& players) const;
    virtual void WaitForAbilityUse(float spentTime, bool canAction, Action finish);
    virtual void WaitForTimedAbilityUse(float spentTime, float commandTimer, bool canAction,
                                        Action finish);
    virtual void ChooseNightAction(float spentTime, bool canAction, Action doneAction);
    virtual void WaitForNightAction_Photon(float spentTime, float commandTimer,
                                           std::string_view customClass, Action doneAction,
                                           bool canAction);
    virtual std::vector<int> GetSideTargets() const;
    virtual bool IsKovraSide() const;
    virtual bool HasLimitedAbilityLeft() const;
    virtual std::vector<int> GetSelectableTargets(bool addNone) const;
    virtual bool CanUseAbility() const;
    virtual RoleSaveData SaveRoleData() const;
    virtual void RestoreRoleData(const RoleSaveData& data);
    virtual void SetAbilityUseCount(int count);

    // The owner is the player model's user id (0-based seat).
    void SetOwnPlayer(int playerId) { ownPlayer = playerId; }
    int GetOwnPlayerId() const { return ownPlayer; }
    void SetRoleType(RoleList role) { roleType = role; }
    RoleList GetRoleType() const { return roleType; }
    std::vector<int> GetKovraSideIds() const;
    int GetNightActionsCount() const { return nightActionsCount; }
    int GetAbilityUseCount() const { return limitedAbilityUsed; }
    const RoleTraits& Traits() const { return RoleTraitsOf(roleType); }

    // Shows the 30 s HUD countdown, offset by the time already spent.
    void ShowIdleTimer(float spentTime);

    IRoleGameModel& GameModel() const { return gameModel; }
    const std::shared_ptr<Command::MessageCommand>& LastSentCommand() const {
        return lastSentCommand;
    }
    void SetLastSentCommand(std::shared_ptr<Command::MessageCommand> command) {
        lastSentCommand = std::move(command);
    }

    static constexpr float IdleTimerSeconds = 30.0f;

protected:
    // Base slot-12 list: in-game players without the owner, plus -1 when asked.
    std::vector<int> AllOtherInGame(bool addNone) const;

    IRoleGameModel& gameModel;
    int ownPlayer = -1;
    std::shared_ptr<Command::MessageCommand> lastSentCommand;
    RoleList roleType = RoleList::None;
    int abilityUsed = 0;
    int nightActionsCount = 0;
    int limitedAbilityUsed = 0;
};

class CitizenRole : public PlayerRole {
public:
    using PlayerRole::PlayerRole;
};

class MayorRole : public CitizenRole {
public:
    using CitizenRole::CitizenRole;
    bool CanUseAbility() const override { return false; }
    void SetAbilityData(const MayorAbilityData& data) { abilityData = data; }
    const MayorAbilityData& GetAbilityData() const { return abilityData; }
    void MarkAbilityUsed() { abilityUsedOnce = true; }
    bool CanUseAbilityOnce() const { return !abilityUsedOnce; }
    // -2: the vote is cancelled; -1: nothing done; any other id: that player leaves.
    static MayorAbilityData CreateAbilityData(int answer);

private:
    bool abilityUsedOnce = false;
    MayorAbilityData abilityData;
};

class DoctorRole : public CitizenRole {
public:
    explicit DoctorRole(IRoleGameModel& model);
    std::vector<int> GetSelectableTargets(bool addNone) const override;
    int HealSelfLimit() const { return healselfLimit; }

private:
    int healselfLimit;
};

class DetectiveRole : public CitizenRole {
public:
    explicit DetectiveRole(IRoleGameModel& model);
};

class DieHardRole : public CitizenRole {
public:
    explicit DieHardRole(IRoleGameModel& model);
    bool HasLimitedAbilityLeft() const override { return HasShieldLeft(); }
    RoleSaveData SaveRoleData() const override;
    void RestoreRoleData(const RoleSaveData& data) override;
    bool HasShieldLeft() const { return shieldUsed < shieldLimit; }
    int GetShieldsLeft() const { return shieldLimit - shieldUsed; }
    void IncrementShieldUsed() { ++shieldUsed; }
    int ShieldLimit() const { return shieldLimit; }
    int InquiryLimit() const { return inquiryLimit; }

private:
    int shieldLimit;
    int inquiryLimit;
    int shieldUsed = 0;
};

class NormalCitizenRole : public CitizenRole {
public:
    using CitizenRole::CitizenRole;
    bool CanUseAbility() const override { return false; }
};

class ProfessionalRole : public CitizenRole {
public:
    explicit ProfessionalRole(IRoleGameModel& model);
    std::vector<int> GetSideTargets() const override;
};

class PsychiatristRole : public CitizenRole {
public:
    explicit PsychiatristRole(IRoleGameModel& model);
    bool CanUseAbility() const override { return limitedAbilityUsed < silenceLimit; }
    int SilenceLimit() const { return silenceLimit; }

private:
    int silenceLimit;
};

class FascistRole : public PlayerRole {
public:
    using PlayerRole::PlayerRole;
    std::vector<int> SelectRevealedPlayers(const std::vector<int>& players) const override;
    bool IsKovraSide() const override { return true; }
    std::vector<int> GetSelectableTargets(bool addNone) const override;
    // The base slot-12 list without the -1 entry.
    std::vector<int> GetAllOtherTargets() const { return AllOtherInGame(false); }
};

class GodfatherRole : public FascistRole {
public:
    using FascistRole::FascistRole;
    // (guessable players, guessable roles); the match's role list is left unchanged.
    std::pair<std::vector<int>, std::vector<RoleList>> BuildSixthSenseOptions() const;
};

class NormalFascistRole : public FascistRole {
public:
    using FascistRole::FascistRole;
};

class DrLecterRole : public FascistRole {
public:
    explicit DrLecterRole(IRoleGameModel& model);
    std::vector<int> GetSelectableTargets(bool addNone) const override;
};

class ZulmekRole : public FascistRole {
public:
    using FascistRole::FascistRole;
};

class TempKovraRole : public FascistRole {
public:
    TempKovraRole(IRoleGameModel& model, bool wasKovra, RoleList previousRoleType);
    bool IsKovraSide() const override { return wasKovra; }
    std::vector<int> GetSelectableTargets(bool addNone) const override;
    RoleList GetPreviousRoleType() const { return previousRoleType; }
    bool WasKovra() const { return wasKovra; }
    void RestorePreviousRoleType() { roleType = previousRoleType; }

private:
    bool wasKovra;
    RoleList previousRoleType;
};

class RadicalRole : public PlayerRole {
public:
    using PlayerRole::PlayerRole;
};

// The role object for a dealt value, with its role type set; null for 10, 11, 13 and any
// number outside the enumeration. TempKovra comes out as made from a town role; a converted
// player gets CreateTempKovraRole instead.
std::unique_ptr<PlayerRole> CreateRole(RoleList role, IRoleGameModel& model);
std::unique_ptr<PlayerRole> CreateRole(int roleValue, IRoleGameModel& model);
std::unique_ptr<TempKovraRole> CreateTempKovraRole(IRoleGameModel& model, bool wasKovra,
                                                   RoleList previousRoleType);

}  // namespace BoardGame::Logic
