/*
 * Keeps the roster of a match and the per-player state around it: roles, spectators, offline
 * players, night results, last-move data and the government ids held in a shared cabinet.
 * SetUpUsers creates the players without roles, AssignRoles then deals them, and later changes
 * swap whole role objects. A seat is an index into the roster, whereas most methods take a user
 * id, and the two must not be mixed. SaveData and RestoreData carry the state to another agent,
 * and a refused restore leaves the current state as it was.
 */
#include "match/engine/PlayerController.h"

#include <algorithm>

#include "foundation/DataFields.h"
#include "foundation/DataManager.h"
#include "match/engine/PolicyStateModels.h"
#include "platform/core/Debug.h"

namespace BoardGame::Logic {

using Platform::Debug;

namespace {

bool Contains(const std::vector<int>& ids, int id) { return std::find(ids.begin(), ids.end(), id) != ids.end(); }

// Through the live data manager's field, so that its value and its wipe see the write. A
// process without one (a headless table) has no screen that reads these marks and keeps none.
template <typename Field>
void StoreMatchText(const std::string& text)
{
    if (auto data = Foundation::ServiceLocator::TryFind<Foundation::DataManager>())
        data->SetValueForFieldOfType<Field>(text);
}

}  // namespace

void PlayerController::ClearStoredMatchMarks()
{
    StoreMatchText<Foundation::DataFields::ReportedPlayersRole>("");
    StoreMatchText<Foundation::DataFields::MutePlayerLocally>("");
    // The report reasons of the last match live in a field of their own: emptied alike.
    StoreMatchText<Foundation::DataFields::ReportedPlayersReasons>("");
}

// The role is stamped with the player's user id, so data must be filled in before this is called.
// A null role simply removes the old one.
void PlayerModel::SetRole(std::unique_ptr<PlayerRole> newRole)
{
    role = std::move(newRole);
    if (role) role->SetOwnPlayer(data.userId);
}

PlayerModelData PlayerModel::Save() const
{
    PlayerModelData saved;
    saved.playerData = data;
    saved.isOutOfGame = isOutOfGame;
    saved.canRequestChallenge = canRequestChallenge;
    if (role) saved.roleModelData = role->SaveRoleData();
    // Written after SaveRoleData so that this value wins; RestoreData chooses the role class from
    // it.
    saved.roleModelData.roleType = GetRoleType();
    return saved;
}

PlayerController::PlayerController(RoleSelector& roleSelector, GovernmentCabinetModel& cabinet)
    : roleSelector_(roleSelector), cabinet_(cabinet)
{
    // The default sink writes the flags to the stored match field. It can be replaced or emptied,
    // and SaveReportedPlayers checks for that.
    reportedPlayersSink = [](const std::string& flags) {
        StoreMatchText<Foundation::DataFields::ReportedPlayersRole>(flags);
    };
}

// Logs every player it passes; FindPlayer does the same search without logging.
PlayerModel* PlayerController::GetPlayerById(int id) const
{
    for (auto& player : players) {
        Debug::Log("[PlayerController].GetPlayerById(int id): " + std::to_string(player->GetUserId()));
        if (player->GetUserId() == id) return player.get();
    }
    return nullptr;
}

PlayerRole* PlayerController::GetRoleOfPlayer(int id) const
{
    for (auto& player : players)
        if (player->GetUserId() == id) return player->role.get();
    return nullptr;
}

// Answers the first holder in roster order, spectators included, so a role held twice yields only
// the earlier seat.
PlayerRole* PlayerController::GetRoleByType(RoleList role) const
{
    for (auto& player : players)
        if (player->role && player->role->GetRoleType() == role) return player->role.get();
    return nullptr;
}

RoleList PlayerController::GetRoleTypeOfPlayer(int id) const
{
    for (auto& player : players)
        if (player->GetUserId() == id) return player->GetRoleType();
    return RoleList::None;
}

// Ids come in roster order. Spectators are left out, and so are they from the methods built on
// this one, GetPlayerIdsExcept and GetPlayerIdsOfSide.
std::vector<int> PlayerController::GetPlayerIds(bool includeLocal) const
{
    std::vector<int> ids;
    for (auto& player : players) {
        int id = player->GetUserId();
        if (spectators.count(id)) continue;
        if (!includeLocal && id == localPlayerId) continue;
        ids.push_back(id);
    }
    return ids;
}

std::vector<int> PlayerController::GetPlayerIdsExcept(const std::vector<int>& except) const
{
    std::vector<int> ids;
    for (int id : GetPlayerIds(true))
        if (!Contains(except, id)) ids.push_back(id);
    return ids;
}

std::vector<int> PlayerController::GetPlayerIdsOfSide(TeamsideRole side) const
{
    std::vector<int> ids;
    // Any side other than Kovra selects all players not on the Kovra side. A player without a role
    // is in neither list.
    bool wantKovra = side == TeamsideRole::Kovra;
    for (int id : GetPlayerIds(true)) {
        PlayerRole* role = GetRoleOfPlayer(id);
        if (role && role->IsKovraSide() == wantKovra) ids.push_back(id);
    }
    return ids;
}

bool PlayerController::IsKovraSidePlayer(int id) const
{
    PlayerRole* role = GetRoleOfPlayer(id);
    return role && role->IsKovraSide();
}

// Spectators count here too; -1 means nobody holds the role.
int PlayerController::GetFirstPlayerIdWithRole(RoleList role) const
{
    for (auto& player : players)
        if (player->GetRoleType() == role) return player->GetUserId();
    return -1;
}

MayorRole* PlayerController::GetMayorRole() const
{
    return dynamic_cast<MayorRole*>(GetRoleByType(RoleList::Mayor));
}

bool PlayerController::IsPlayerInGame(int id) const
{
    return FindPlayer(id) != nullptr && spectators.count(id) == 0;
}

PlayerModel* PlayerController::FindPlayer(int id) const
{
    for (auto& player : players)
        if (player->GetUserId() == id) return player.get();
    return nullptr;
}

bool PlayerController::IsLocalPlayerDeserter() const { return Contains(deserterIds, localPlayerId); }

int PlayerController::GetPresidentId() const { return cabinet_.presidentId; }
int PlayerController::GetChancellorId() const { return cabinet_.chancellorId; }

// Only the roster is rebuilt. Spectators, offline players and the other match records keep their
// values.
void PlayerController::SetUpUsers(const std::vector<PlayerData>& users)
{
    players.clear();
    for (const auto& user : users) {
        auto player = std::make_unique<PlayerModel>();
        player->data = user;
        players.push_back(std::move(player));
    }
}

// The roles are dealt in shuffled order starting at the given seat and wrapping round the table.
// All role objects are built before any is handed out, so a failure leaves every player with the
// role they had.
bool PlayerController::AssignRoles(int startingPlayerIndex)
{
    const auto& roles = roleSelector_.GetShuffledRoles();
    const int count = PlayerCount();
    if (count == 0 || static_cast<int>(roles.size()) != count) {
        Debug::LogError("[PlayerController] AssignRoles: " + std::to_string(roles.size()) + " roles for " +
                        std::to_string(count) + " players; set-up failed");
        return false;
    }
    std::vector<std::unique_ptr<PlayerRole>> made(count);
    for (int i = 0; i < count; ++i) {
        // The second modulo keeps the seat in range for a negative start. With 10 players, start 7
        // and i 5 give 12 % 10 = 2, while start -1 and i 0 give -1, then 9.
        int seat = ((startingPlayerIndex + i) % count + count) % count;
        made[seat] = roleSelector_.CreateRoleObject(roles[i]);
        if (!made[seat]) {
            Debug::LogError("[PlayerController] AssignRoles: role " + std::to_string(static_cast<int>(roles[i])) +
                            " has no class; set-up failed");
            return false;
        }
    }
    for (int seat = 0; seat < count; ++seat) players[seat]->SetRole(std::move(made[seat]));
    return true;
}

void PlayerController::SetSpectatorState(int id)
{
    // An id of -1 stands for the player who left last; if there is none, the id stays negative and
    // the call does nothing.
    if (id == -1) id = lastExitedPlayerId;
    if (id < 0) return;
    spectators.insert(id);
    if (auto* player = FindPlayer(id)) player->isOutOfGame = true;
    lastExitedPlayerId = id;
    Debug::Log("Player " + std::to_string(id) + "SetSpectatorState");
}

// Undoes the spectator mark and the out-of-game flag together, as the two are set together. The
// last exited id is kept.
void PlayerController::ClearSpectatorState(int id)
{
    if (id < 0) return;
    spectators.erase(id);
    if (auto* player = FindPlayer(id)) player->isOutOfGame = false;
}

std::vector<int> PlayerController::SetKnownPlayers()
{
    // Every role chooses from the full roster, spectators included. Players without a role keep
    // the list they had.
    std::vector<int> all;
    for (auto& player : players) all.push_back(player->GetUserId());
    for (auto& player : players)
        if (player->role) player->knownPlayers = player->role->SelectRevealedPlayers(all);
    auto* local = FindPlayer(localPlayerId);
    return local ? local->knownPlayers : std::vector<int>{};
}

// Recomputes the lists of all players, not just the one asked for; an unknown id gives an empty
// list.
std::vector<int> PlayerController::SetKnownPlayers(int playerId)
{
    SetKnownPlayers();
    auto* player = FindPlayer(playerId);
    return player ? player->knownPlayers : std::vector<int>{};
}

void PlayerController::ApplyNightResult(const std::map<RoleList, int>& rolesData, bool isDiehardUsedShield)
{
    if (isDiehardUsedShield)
        if (auto* dieHard = dynamic_cast<DieHardRole*>(GetRoleByType(RoleList::DieHard))) dieHard->IncrementShieldUsed();
    nightRolesData = rolesData;
    // Actions that arrived without a role get the selector's present role, so the record stays
    // right if that player is converted later.
    for (auto& action : roleActions)
        if (action.role == RoleList::None) action.role = GetRoleTypeOfPlayer(action.selectorId);
    // Only these four roles take a use count from the result. A role missing from the map keeps
    // its count.
    for (RoleList counted : {RoleList::Doctor, RoleList::Psychiatrist, RoleList::DrLecter, RoleList::DieHard}) {
        auto found = rolesData.find(counted);
        if (found == rolesData.end()) continue;
        if (PlayerRole* role = GetRoleByType(counted)) role->SetAbilityUseCount(found->second);
    }
}

// Stores the actions but leaves nightRolesData and the use counts alone. Both overloads count the
// shield, so passing true to each for the same night counts it twice.
void PlayerController::ApplyNightResult(const std::vector<Command::RoleActionsData>& rolesData, bool isDiehardUsedShield)
{
    if (isDiehardUsedShield)
        if (auto* dieHard = dynamic_cast<DieHardRole*>(GetRoleByType(RoleList::DieHard))) dieHard->IncrementShieldUsed();
    roleActions = rolesData;
}

bool PlayerController::ConvertPlayerRole(int playerId, RoleList newRole)
{
    PlayerModel* player = FindPlayer(playerId);
    if (!player) {
        Debug::LogError("[PlayerController] ConvertPlayerRole: no player " + std::to_string(playerId));
        return false;
    }
    // The old side and type are read now because SetRole destroys the old role object, and a
    // temporary killer needs both to be turned back later.
    bool wasKovra = player->role && player->role->IsKovraSide();
    RoleList oldType = player->GetRoleType();
    auto role = roleSelector_.CreateRoleObject(newRole, wasKovra, oldType);
    if (!role) {
        Debug::LogError("[PlayerController] ConvertPlayerRole: unknown role " + std::to_string(static_cast<int>(newRole)) +
                        " for player " + std::to_string(playerId) + "; old role kept");
        return false;
    }
    player->SetRole(std::move(role));
    // RestoreTempKillerRole finds the player through this id.
    if (newRole == RoleList::TempKovra) tempKovraId = playerId;
    return true;
}

void PlayerController::RestoreTempKillerRole()
{
    if (tempKovraId < 0) return;
    PlayerModel* player = FindPlayer(tempKovraId);
    auto* temp = player ? dynamic_cast<TempKovraRole*>(player->role.get()) : nullptr;
    if (temp) {
        // The previous type must be read before SetRole, which destroys the temporary role. The
        // player receives a newly created object of that type, not the one held before the
        // conversion.
        RoleList previous = temp->GetPreviousRoleType();
        auto role = roleSelector_.CreateRoleObject(previous);
        if (role) player->SetRole(std::move(role));
    }
    if (player && player->GetRoleType() == RoleList::TempKovra)
        Debug::LogError("[PlayerController] temporary killer " + std::to_string(tempKovraId) + " is still TempKovra");
    // The id is dropped even if the role could not be restored, so a second call returns at once.
    tempKovraId = -1;
    lastMoveModel.isInFinalShot = false;
}

// The final-shot flag is not reset here; RestoreTempKillerRole clears it.
void PlayerController::ResetLastMoveSpecialData()
{
    lastMoveModel.greenPathPlayerId = -1;
    lastMoveModel.redCarpetPlayerId = -1;
    lastMoveModel.vertigoPlayerId = -1;
    lastMoveModel.isInVertigo = false;
    lastMoveModel.isInGreenPath = false;
    lastMoveModel.isInRedCarpet = false;
    lastMoveModel.isInInsomnia = false;
    lastMoveModel.selectedLastMove = LastMove::Default;
}

void PlayerController::CountHandshakeSelection(int id)
{
    auto it = handshakeTally.find(id);
    // Only ids already entered in the tally are counted; a selection of anyone else is ignored.
    if (it != handshakeTally.end()) ++it->second;
}

void PlayerController::StartDay(int day)
{
    dieHardInquiryDay = day;
    outOfGameRoles.clear();
    // The role types are a snapshot, in ascending order of player id because spectators is a
    // sorted set.
    for (int id : spectators) outOfGameRoles.push_back(GetRoleTypeOfPlayer(id));
}

// Takes the list as given instead of deriving it from the local spectators and their roles.
void PlayerController::StartDayWithRoles(int day, const std::vector<RoleList>& roles)
{
    dieHardInquiryDay = day;
    outOfGameRoles = roles;
}

std::string PlayerController::SaveReportedPlayers() const
{
    std::string flags;
    // One character per seat in roster order: players 4, 7 and 9 with only 7 exposed give "010".
    for (auto& player : players) flags += Contains(exposedRolePlayers, player->GetUserId()) ? '1' : '0';
    if (reportedPlayersSink) reportedPlayersSink(flags);
    return flags;
}

void PlayerController::SetPresidentId(int id) { cabinet_.presidentId = id; }
void PlayerController::SetChancellorId(int id) { cabinet_.chancellorId = id; }
// Call this before SetPresidentId, which overwrites the id copied here; the chancellor pair works
// the same way.
void PlayerController::StorePreviousPresident() { cabinet_.previousPresidentId = cabinet_.presidentId; }
void PlayerController::StorePreviousChancellor() { cabinet_.previousChancellorId = cabinet_.chancellorId; }

void PlayerController::ResetGovernmentIds()
{
    cabinet_.presidentId = cabinet_.chancellorId = -1;
    cabinet_.previousPresidentId = cabinet_.previousChancellorId = -1;
}

// Spectators keep whatever flag they had.
void PlayerController::SetChallengeFlag(bool value)
{
    for (auto& player : players)
        if (!spectators.count(player->GetUserId())) player->canRequestChallenge = value;
}

void PlayerController::UpdateOfflinePlayer(int id, bool timedOut)
{
    if (auto* entry = offlinePlayers.Find(id)) entry->timedOut = timedOut;
}

int PlayerController::RegenerateFirstSpeaker()
{
    int count = PlayerCount();
    // The seat moves on by three and wraps: with 10 players it runs 0, 3, 6, 9, 2. The check
    // avoids a modulo by zero on an empty roster.
    if (count > 0) firstSpeakerSeat = (firstSpeakerSeat + 3) % count;
    Debug::Log("first speaker id regenrated");
    return firstSpeakerSeat;
}

// Government ids, night results, the handshake tally and the first speaker seat are not part of
// the saved data.
PlayerControllerData PlayerController::SaveData() const
{
    PlayerControllerData data;
    for (auto& player : players) data.players.push_back(player->Save());
    data.deadIds.assign(spectators.begin(), spectators.end());
    data.offlineIds = offlinePlayers.Ids();
    data.silencedId = silencedId;
    data.inDefenseIds = inDefensePlayers;
    data.finalShotTargetId = finalShotTargetId;
    data.revealedIds = exposedRolePlayers;
    data.deserterIds = deserterIds;
    data.tempKovraId = tempKovraId;
    // The previous role and side are kept beside the players' own data, because RestoreData has to
    // pass both when it creates the TempKovra role.
    for (auto& player : players)
        if (auto* temp = dynamic_cast<const TempKovraRole*>(player->role.get())) {
            data.tempKovraPreviousRole = temp->GetPreviousRoleType();
            data.tempKovraWasKovra = temp->WasKovra();
        }
    data.lastExitedPlayerId = lastExitedPlayerId;
    data.lastMoveModel = lastMoveModel;
    return data;
}

// Works in stages: reject duplicate ids, build all roles, build all players, and only then replace
// the members. Both refusals come before the first member is assigned.
bool PlayerController::RestoreData(const PlayerControllerData& data)
{
    std::set<int> seated;
    for (const auto& saved : data.players)
        if (!seated.insert(saved.playerData.userId).second) {
            Debug::LogError("[PlayerController] restore: player id " + std::to_string(saved.playerData.userId) +
                            " is seated twice; restore refused");
            return false;
        }
    // Build every role first; apply only when all of them exist.
    std::vector<std::unique_ptr<PlayerRole>> roles;
    for (const auto& saved : data.players) {
        RoleList type = saved.roleModelData.roleType;
        std::unique_ptr<PlayerRole> role;
        if (type != RoleList::None) {
            // A temporary killer gets back his own side and role from the controller's record.
            const bool temp = type == RoleList::TempKovra;
            role = roleSelector_.CreateRoleObject(type, temp && data.tempKovraWasKovra,
                                                  temp ? data.tempKovraPreviousRole : RoleList::None);
            if (!role) {
                Debug::LogError("[PlayerController] restore: player " + std::to_string(saved.playerData.userId) +
                                " has unknown role " + std::to_string(static_cast<int>(type)) + "; restore refused");
                return false;
            }
            role->RestoreRoleData(saved.roleModelData);
            // Set after the role data is restored, so the type the class was chosen by is the one
            // that stays.
            role->SetRoleType(type);
        }
        roles.push_back(std::move(role));
    }
    std::vector<std::unique_ptr<PlayerModel>> restored;
    for (size_t i = 0; i < data.players.size(); ++i) {
        auto player = std::make_unique<PlayerModel>();
        player->data = data.players[i].playerData;
        player->isOutOfGame = data.players[i].isOutOfGame;
        player->canRequestChallenge = data.players[i].canRequestChallenge;
        // Must follow the assignment of data, as SetRole copies the user id from it.
        player->SetRole(std::move(roles[i]));
        restored.push_back(std::move(player));
    }
    players = std::move(restored);
    spectators = std::set<int>(data.deadIds.begin(), data.deadIds.end());
    OfflinePlayerList offline;
    for (int id : data.offlineIds) {
        // A player already listed as offline keeps the existing entry, with its timed-out mark;
        // others get a new one. The new list is built apart because the old one is still being
        // searched.
        const OfflinePlayerEntry* known = offlinePlayers.Find(id);
        if (known) offline.players.push_back(*known);
        else offline.Add(id, 0);
    }
    offlinePlayers = std::move(offline);
    silencedId = data.silencedId;
    inDefensePlayers = data.inDefenseIds;
    finalShotTargetId = data.finalShotTargetId;
    exposedRolePlayers = data.revealedIds;
    deserterIds = data.deserterIds;
    tempKovraId = data.tempKovraId;
    lastExitedPlayerId = data.lastExitedPlayerId;
    lastMoveModel = data.lastMoveModel;
    return true;
}

}  // namespace BoardGame::Logic
