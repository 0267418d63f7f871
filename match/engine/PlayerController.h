#pragma once
// The match's players: seat-ordered player models with their role objects, who is out of the
// game, offline or deserted, the speaking and defence lists, the temporary killer, the night's
// actions and the last-move state.
#include <functional>
#include <map>
#include <memory>
#include <set>
#include <string>
#include <vector>

#include "match/engine/PlayerRecords.h"
#include "match/engine/RoleSelector.h"

namespace BoardGame::Logic {

class GovernmentCabinetModel;

class PlayerModel {
public:
    PlayerData data;
    std::unique_ptr<PlayerRole> role;
    bool isOutOfGame = false;
    bool canRequestChallenge = true;
    std::vector<int> knownPlayers;

    int GetUserId() const { return data.userId; }
    RoleList GetRoleType() const { return role ? role->GetRoleType() : RoleList::None; }
    void SetRole(std::unique_ptr<PlayerRole> newRole);
    PlayerModelData Save() const;
};

class PlayerController {
public:
    PlayerController(RoleSelector& roleSelector, GovernmentCabinetModel& cabinet);

    // ---- state ----
    int localPlayerId = 0;
    bool isBot = false;
    std::vector<std::unique_ptr<PlayerModel>> players;  // seat order
    std::set<int> spectators;                           // out of the game: dead and executed
    std::vector<int> deserterIds;
    OfflinePlayerList offlinePlayers;
    std::vector<int> GetOfflinePlayerIds() const { return offlinePlayers.Ids(); }  // the older int list
    std::vector<int> disconnectedPlayers;
    std::vector<int> speakers;            // still to speak or to be voted on
    std::vector<int> inDefensePlayers;
    std::vector<int> exitingPlayers;      // the final vote's exit list
    int lastExitedPlayerId = -1;          // also "the pending exiting player"
    int& PendingExitingPlayerId() { return lastExitedPlayerId; }  // the older code's name
    int tempKovraId = -1;
    int silencedId = -1;
    int finalShotTargetId = -1;
    std::map<int, int> handshakeTally;    // player id -> times chosen
    std::vector<Command::RoleActionsData> roleActions;
    LastMoveModel lastMoveModel;
    std::vector<int> exposedRolePlayers;
    std::map<int, std::string> lastEmotes;
    int firstSpeakerSeat = 0;
    int dieHardInquiryDay = -1;
    std::vector<RoleList> outOfGameRoles;

    // ---- queries ----
    PlayerRole* GetMyRole() const { return GetRoleOfPlayer(localPlayerId); }
    PlayerRole* GetRoleOfPlayer(int id) const;
    PlayerRole* GetRoleByType(RoleList role) const;
    RoleList GetRoleTypeOfPlayer(int id) const;
    PlayerModel* GetPlayerById(int id) const;
    std::vector<int> GetPlayerIds(bool includeLocal) const;
    std::vector<int> GetPlayerIdsExcept(const std::vector<int>& ids) const;
    std::vector<int> GetPlayerIdsOfSide(TeamsideRole side) const;
    bool IsKovraSidePlayer(int id) const;
    int GetFirstPlayerIdWithRole(RoleList role) const;
    int GetPlayerIdByRole(RoleList role) const { return GetFirstPlayerIdWithRole(role); }
    MayorRole* GetMayorRole() const;
    std::vector<LastMove> GetAvailableLastMoves() const { return lastMoveModel.availableLastMoves; }
    bool IsPlayerInGame(int id) const;
    bool IsLocalPlayerInGame() const { return IsPlayerInGame(localPlayerId); }
    bool CanLocalPlayerAct() const { return IsLocalPlayerInGame() && !IsLocalPlayerDeserter(); }
    bool IsLocalPlayerSpectator() const { return spectators.count(localPlayerId) > 0; }
    bool IsLocalPlayerDeserter() const;
    int GetPresidentId() const;
    int GetChancellorId() const;
    int PlayerCount() const { return static_cast<int>(players.size()); }

    // ---- changes ----
    void SetUpUsers(const std::vector<PlayerData>& users);
    // Role i of the dealt list goes to player (start + i) mod count. False (logged) when the
    // list does not hold exactly one role per player or a role has no class; nothing changes.
    bool AssignRoles(int startingPlayerIndex);
    void SetSpectatorState(int id);
    void ClearSpectatorState(int id);
    void SetExcludedPlayers(const std::vector<int>& ids) { inDefensePlayers = ids; }
    // Records on every player what his role reveals; answers the local player's list.
    std::vector<int> SetKnownPlayers();
    std::vector<int> SetKnownPlayers(int playerId);
    void AddRoleAction(const Command::RoleActionsData& action) { roleActions.push_back(action); }
    void ClearRoleActions() { roleActions.clear(); }
    // The end of the night: counts the die-hard's shield when he used it, stores rolesData
    // (role -> new limited-ability count), notes the role of each of the night's actions and
    // sets the counts of the doctor, psychiatrist, Dr Lecter and die-hard.
    void ApplyNightResult(const std::map<RoleList, int>& rolesData, bool isDiehardUsedShield);
    // Older form: takes the night's action records instead of the counts.
    void ApplyNightResult(const std::vector<Command::RoleActionsData>& rolesData, bool isDiehardUsedShield);
    std::map<RoleList, int> nightRolesData;  // the last night's counts
    // False (logged) when the new role has no class: the player keeps his old role.
    bool ConvertPlayerRole(int playerId, RoleList newRole);
    void RestoreTempKillerRole();
    void ClearTempKiller() { RestoreTempKillerRole(); }
    void ResetLastMoveSpecialData();
    void CountHandshakeSelection(int id);
    void StartDay(int day);
    void StartDayWithRoles(int day, const std::vector<RoleList>& roles);
    void AddReportedPlayer(int id) { exposedRolePlayers.push_back(id); }
    // "0"/"1" per seat into the stored field ReportedPlayersRole.
    std::string SaveReportedPlayers() const;
    // The stored marks of one match (ReportedPlayersRole, MutePlayerLocally) back to empty;
    // every match set-up calls it, so that a new match never starts with the last one's.
    static void ClearStoredMatchMarks();
    void SetLastEmote(int playerId, const std::string& name) { lastEmotes[playerId] = name; }
    void SetPresidentId(int id);
    void SetChancellorId(int id);
    void StorePreviousPresident();
    void StorePreviousChancellor();
    void ResetGovernmentIds();
    void SetChallengeFlag(bool value);
    void UpdateOfflinePlayer(int id, bool timedOut);
    // The first-speaker seat moves on by 3 seats at each draw.
    int RegenerateFirstSpeaker();

    // ---- rejoin snapshot ----
    PlayerControllerData SaveData() const;
    // All or nothing: an unknown role or two players with the same id fail the restore and
    // leave every player as he was.
    bool RestoreData(const PlayerControllerData& data);

    // Where SaveReportedPlayers writes (the data field ReportedPlayersRole by default).
    std::function<void(const std::string&)> reportedPlayersSink;

private:
    PlayerModel* FindPlayer(int id) const;  // GetPlayerById without its log

    RoleSelector& roleSelector_;
    GovernmentCabinetModel& cabinet_;
};

}  // namespace BoardGame::Logic
