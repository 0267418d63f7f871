/*
 * Turns the presence table that arrives as JSON text into typed rows, merges them into a stored
 * table of slots, and tells listeners about the result. A message is decoded as a whole first, so
 * a malformed one leaves the stored table as it was. Whether a match is running decides the merge:
 * while players gather, absent players lose their slot and empty slots are reused; during a match
 * rows stay and new ones go to the end. The status rules are pure functions over those rows that
 * compare current with previous status. A separate list of realtime presences is kept beside the
 * table, and the lookups at the end translate between logical ids, user ids and presences.
 */
#include "net/NakamaMatchPresenceManager.h"

#include <algorithm>

#include "platform/core/Debug.h"

namespace EssentialServices::Network {

using Platform::Debug;

const char* AgentStatusName(AgentStatus status)
{
    switch (status) {
    case AgentStatus::Nil: return "Nil";
    case AgentStatus::NonHost: return "NonHost";
    case AgentStatus::Host: return "Host";
    case AgentStatus::Offline: return "Offline";
    case AgentStatus::Empty: return "Empty";
    }
    return "Unknown";
}

const char* AgentStatusChangeName(AgentStatusChange change)
{
    // Indexed by the enum's numeric value, so the order here must follow the declaration: value 7
    // gives WasHostIsClient.
    static const char* names[] = {"WasHostIsHost",      "WasClientIsHost",  "WasClientIsClient",
                                  "WasOfflineIsClient", "WasClientIsOffline", "WasHostIsOffline",
                                  "JustJoined",         "WasHostIsClient",  "NoChange"};
    int i = int(change);
    // The bound is the length of the array above and has to grow with it; a value outside it, such
    // as 9 or -1, reads nothing and gives "Unknown".
    return i >= 0 && i < 9 ? names[i] : "Unknown";
}

// All or nothing: the first bad row fails the whole decode, so a caller never gets part of a
// table. An empty array is valid and gives no rows.
Platform::Result<std::vector<PresenceTableEntry>> DecodePresenceTable(std::string_view text)
{
    using R = Platform::Result<std::vector<PresenceTableEntry>>;
    auto parsed = GameServerCodec::Parse(text);
    if (!parsed) return R::Failure("presence table is not JSON");
    if (!parsed->is_array()) return R::Failure("presence table is not an array");
    // Checked before any row is read; 100 rows pass, 101 are refused.
    if (parsed->size() > 100) return R::Failure("presence table has too many rows");
    std::vector<PresenceTableEntry> out;
    for (const auto& item : *parsed) {
        if (!item.is_object()) return R::Failure("presence row is not an object");
        PresenceTableEntry e;
        // A missing or null member is accepted and leaves the target at its default; only a value
        // of another type fails the row.
        auto readText = [&](const char* key, std::string& into) {
            auto it = item.find(key);
            if (it == item.end() || it->is_null()) return true;
            if (!it->is_string()) return false;
            into = it->get<std::string>();
            return true;
        };
        // Missing and null count as fine here too. Out-of-range numbers are refused, not clamped:
        // a logical_id of 99 passes, 100 fails the table. The is_number test also refuses a number
        // sent as a quoted string.
        auto readInt = [&](const char* key, int lo, int hi, int& into) {
            auto it = item.find(key);
            if (it == item.end() || it->is_null()) return true;
            auto v = GameServerCodec::ReadInteger(*it);
            if (!v || !it->is_number() || *v < lo || *v > hi) return false;
            into = int(*v);
            return true;
        };
        int status = 0, previous = 0;
        if (!readText("user_id", e.userId) || !readText("user_username", e.username) ||
            !readInt("logical_id", 0, 99, e.logicalId) || !readInt("user_stat", 0, 4, status) ||
            !readInt("prev_user_stat", 0, 4, previous))
            return R::Failure("presence row has a bad member");
        // Both values were held to 0 to 4 above, so the casts can't take in any other number.
        e.status = AgentStatus(status);
        e.previousStatus = AgentStatus(previous);
        out.push_back(std::move(e));
    }
    return R::Success(std::move(out));
}

// Returns false before any member has changed when the text can't be decoded. On success the
// received rows are merged, not swapped in. An empty array therefore empties every slot while
// players gather, but leaves the rows untouched during a match.
bool MatchPresencesTableDataStructure::UpdateTheTableBasedOnReceivedString(const std::string& rawString, bool isFriendly,
                                                                           bool matchRunning)
{
    auto decoded = DecodePresenceTable(rawString);
    if (!decoded) {
        Debug::LogError("[NakamaMatchPresenceManager]: dropped presence table: " + decoded.Error());
        return false;
    }
    _isFriendly = isFriendly;
    Debug::Log("~~~~~~~~~~ RAW ~~~~~~~~~~\n" + rawString);
    // Both lists describe the latest message only, so they are cleared before the merge fills them
    // again.
    tableIndexesWithChangedStats.clear();
    logicalIds.clear();
    for (const auto& e : decoded.Value()) {
        // Collected for RemoveExtraUser, which treats a stored row whose logical id is not in this
        // list as gone.
        logicalIds.push_back(e.logicalId);
        AddOrUpdateTableItem(e.userId, e.username, e.status, e.previousStatus, e.logicalId, matchRunning);
    }
    // Skipped during a match, so a player missing from one message keeps the row and its slot.
    if (!matchRunning) RemoveExtraUser();
    Debug::Log("presencesTable.Count : " + std::to_string(presencesTable.size()));
    return true;
}

// Rows are matched by username, not by user id. A match passes on only the two statuses, so the
// stored uid and logical id stay those of the first insertion. With slots A, empty, C, a new
// player D takes slot 1 while players gather, but slot 3 during a match.
void MatchPresencesTableDataStructure::AddOrUpdateTableItem(const std::string& uid, const std::string& username,
                                                            AgentStatus status, AgentStatus prevStatus, int logicalId,
                                                            bool matchRunning)
{
    bool matched = false;
    for (size_t i = 0; i < presencesTable.size(); ++i) {
        auto& row = presencesTable[i];
        if (!row || row->username != username) continue;
        // The loop goes on after a hit, so if several rows carry this username they are all
        // updated.
        matched = true;
        row->UpdateCurrentStatus(status, prevStatus);
        if (matchRunning) {
            tableIndexesWithChangedStats.push_back(int(i));
            Debug::Log("Updated presence for user " + username + ". New Status: " + AgentStatusName(status) +
                       ", Previous Status: " + AgentStatusName(prevStatus));
        } else {
            Debug::Log("------logicalid is " + std::to_string(logicalId) + ". i is : " + std::to_string(i) +
                       ", local Logical id is: " + std::to_string(row->logicalId) + "-------");
            tableIndexesWithChangedStats.push_back(row->logicalId == logicalId ? int(i) : logicalId);
        }
    }
    if (matched) return;
    MatchPresenceTableItem item(logicalId, uid, username, status, prevStatus);
    if (matchRunning) {
        // Appending leaves the slot numbers of existing rows unchanged while the match runs.
        presencesTable.emplace_back(std::move(item));
        Debug::Log("Added new presence for user " + username + ". Status: " + AgentStatusName(status) +
                   ", Previous Status: " + AgentStatusName(prevStatus));
        return;
    }
    auto empty = std::find_if(presencesTable.begin(), presencesTable.end(), [](const auto& s) { return !s.has_value(); });
    if (empty != presencesTable.end()) *empty = std::move(item);
    else presencesTable.emplace_back(std::move(item));
    Debug::Log("Added new presence for user " + std::to_string(logicalId) + ". Status: " + AgentStatusName(status) +
               ", Previous Status: " + AgentStatusName(prevStatus));
}

// Empties slots without erasing them, so the remaining rows keep their positions. With logical ids
// 0, 1, 2 stored and 0, 2 received, slot 1 becomes empty and the third row stays in slot 2.
void MatchPresencesTableDataStructure::RemoveExtraUser()
{
    std::vector<size_t> toRemove;
    for (size_t i = 0; i < presencesTable.size(); ++i) {
        const auto& row = presencesTable[i];
        if (!row || std::find(logicalIds.begin(), logicalIds.end(), row->logicalId) != logicalIds.end()) continue;
        Debug::Log("iTEM TO REMOVE currentItem " + std::to_string(row->logicalId) + " Status is " +
                   AgentStatusName(row->currentStatus));
        toRemove.push_back(i);
    }
    // The slot that holds the row: while players gather it is the one at its logical id, and
    // a row elsewhere (or a logical id beyond the table) cannot empty a stranger's slot.
    for (size_t i : toRemove) {
        // Read before the reset, which destroys the row that holds it.
        int id = presencesTable[i]->logicalId;
        presencesTable[i].reset();
        Debug::Log("REMOVED " + std::to_string(id));
    }
}

// Combines the given current status with the previous status stored in the row; the row's own
// current status is not consulted. The row may be null, in which case a Host counts as
// WasHostIsHost and a NonHost as WasClientIsClient.
AgentStatusChange PresenceStatusRules::ComputeAgentStatusChange(AgentStatus current, const MatchPresenceTableItem* row)
{
    std::optional<AgentStatus> previous;
    if (row) previous = row->GetPreviousStatus();
    switch (current) {
    case AgentStatus::Host:
        return previous == AgentStatus::NonHost ? AgentStatusChange::WasClientIsHost : AgentStatusChange::WasHostIsHost;
    case AgentStatus::NonHost:
        // Must come before the switch, which dereferences the optional.
        if (!previous) return AgentStatusChange::WasClientIsClient;
        switch (*previous) {
        case AgentStatus::Nil: return AgentStatusChange::JustJoined;
        case AgentStatus::Host: return AgentStatusChange::WasHostIsClient;
        case AgentStatus::Offline: return AgentStatusChange::WasOfflineIsClient;
        default: return AgentStatusChange::WasClientIsClient;
        }
    default:
        // Comparing an empty optional with a status is false, so a missing row falls through to
        // NoChange. So does a player who was Offline before and still is.
        if (previous == AgentStatus::NonHost) return AgentStatusChange::WasClientIsOffline;
        if (previous == AgentStatus::Host) return AgentStatusChange::WasHostIsOffline;
        return AgentStatusChange::NoChange;
    }
}

// Only a step from NonHost to Host counts; a Host whose previous status was Host or Offline does
// not.
bool PresenceStatusRules::HasHostChanged(const PresenceSlots& rows)
{
    for (const auto& row : rows) {
        if (row && row->currentStatus == AgentStatus::Host && row->previousStatus == AgentStatus::NonHost) {
            Debug::Log(std::string("host prev status: ") + AgentStatusName(row->previousStatus));
            return true;
        }
    }
    return false;
}

// The first Host in slot order wins; -1 means that no row is Host.
int PresenceStatusRules::FindHostLogicalId(const PresenceSlots& rows)
{
    for (const auto& row : rows)
        if (row && row->currentStatus == AgentStatus::Host) return row->logicalId;
    return -1;
}

// Gives no value for a negative slot, one past the end or an empty one. The comparisons in the
// three queries below are then false, so callers may pass any slot number.
static std::optional<AgentStatusChange> RowChange(const PresenceSlots& rows, int slot)
{
    if (slot < 0 || size_t(slot) >= rows.size() || !rows[size_t(slot)]) return std::nullopt;
    const auto& row = *rows[size_t(slot)];
    return PresenceStatusRules::ComputeAgentStatusChange(row.currentStatus, &row);
}

bool PresenceStatusRules::IsRowRejoined(const PresenceSlots& rows, int slot)
{
    return RowChange(rows, slot) == AgentStatusChange::WasOfflineIsClient;
}

// True for the step itself, not for the state: NonHost to Offline is a leave, but a later table
// saying Offline with previous Offline is not.
bool PresenceStatusRules::IsRowLeft(const PresenceSlots& rows, int slot)
{
    auto c = RowChange(rows, slot);
    return c == AgentStatusChange::WasClientIsOffline || c == AgentStatusChange::WasHostIsOffline;
}

bool PresenceStatusRules::IsRowJustJoined(const PresenceSlots& rows, int slot)
{
    return RowChange(rows, slot) == AgentStatusChange::JustJoined;
}

NakamaMatchPresenceManager::NakamaMatchPresenceManager(bool isFriendly) : isFriendly(isFriendly) {}

void NakamaMatchPresenceManager::NakamaMatchPresenceUpdateCallback(const std::string& message)
{
    // Read once, so that the merge and the choice of listeners below rest on the same answer.
    bool running = MatchRunning();
    if (!matchPresencesTable.UpdateTheTableBasedOnReceivedString(message, isFriendly, running)) return;
    // If this user is not in the table, the role and logical id keep their earlier values. They
    // are set before the listeners run, so a listener sees them up to date.
    if (const auto* mine = GetThisUserDataInPresenceTable()) {
        agentType = mine->currentStatus;
        thisUserLogicalID = mine->logicalId;
    }
    // Built only for the log; empty slots are written as null so that positions in the output
    // equal slot numbers.
    GsJson rows = GsJson::array();
    for (const auto& row : matchPresencesTable.presencesTable) {
        if (!row) {
            rows.push_back(nullptr);
            continue;
        }
        rows.push_back(GsJson{{"logicalId", row->logicalId},
                              {"uid", row->uid},
                              {"username", row->username},
                              {"currentStatus", int(row->currentStatus)},
                              {"previousStatus", int(row->previousStatus)}});
    }
    Debug::Log("PresencesTable: " + rows.dump());
    Debug::Log("presence table received : " + message);
    // Copies: a listener may register another one while it runs.
    if (!running) {
        auto lobby = onPresenceTableUpdateCallbacksforLobby;
        Debug::Log("presence callback count: " + std::to_string(lobby.size()));
        for (auto& listener : lobby) listener(matchPresencesTable);
    }
    // Copied after the lobby listeners ran, so one they add here still gets this table, while one
    // added by a listener in the loop below waits for the next.
    auto listeners = onPresenceTableUpdateCallbacks;
    for (auto& listener : listeners) listener(matchPresencesTable);
}

void NakamaMatchPresenceManager::RegisterCallBackForMatchPresenceUpdate(TableListener listener)
{
    onPresenceTableUpdateCallbacks.push_back(std::move(listener));
}

void NakamaMatchPresenceManager::RegisterCallBackForMatchPresenceLobbyUpdate(TableListener listener)
{
    onPresenceTableUpdateCallbacksforLobby.push_back(std::move(listener));
}

void NakamaMatchPresenceManager::UnRegisterCallBackForMatchPresenceUpdate() { onPresenceTableUpdateCallbacksforLobby.clear(); }

// Looks up by user id, and answers -2 with an error log when the id is unknown or has no row; the
// other logical id lookups use -1. The empty check keeps an unset id from matching a row without
// one.
int NakamaMatchPresenceManager::GetMyLogicalId() const
{
    std::string uid = thisUserUid ? thisUserUid() : "";
    for (const auto& row : matchPresencesTable.presencesTable)
        if (row && !uid.empty() && row->uid == uid) return row->logicalId;
    Debug::LogError("I have no presence in table");
    return -2;
}

// Matches by username. The pointer leads into the table itself, so it must not be kept across the
// next table update, which may move or empty the slot.
const MatchPresenceTableItem* NakamaMatchPresenceManager::GetThisUserDataInPresenceTable() const
{
    std::string name = thisUserBaseName ? thisUserBaseName() : "";
    if (name.empty()) return nullptr;
    for (const auto& row : matchPresencesTable.presencesTable)
        if (row && row->username == name) return &*row;
    return nullptr;
}

int NakamaMatchPresenceManager::GetHostId() const
{
    return PresenceStatusRules::FindHostLogicalId(matchPresencesTable.presencesTable);
}

// The result follows slot order, not the order of the ids, and unknown ids are left out: for ids
// 2, 0 the user with logical id 0 comes first if its slot does.
std::vector<std::string> NakamaMatchPresenceManager::ConvertLogicalIdsToUserIds(const std::vector<int>& ids) const
{
    std::vector<std::string> out;
    for (const auto& row : matchPresencesTable.presencesTable)
        if (row && std::find(ids.begin(), ids.end(), row->logicalId) != ids.end()) out.push_back(row->uid);
    return out;
}

// Searches the realtime presences, not the table, so a user who has a row but no presence is
// missing from the result.
std::vector<UserPresence> NakamaMatchPresenceManager::ConvertUserIdsToPresences(const std::vector<std::string>& userIds) const
{
    std::vector<UserPresence> out;
    for (const auto& p : presencesInMatch)
        if (std::find(userIds.begin(), userIds.end(), p.userId) != userIds.end()) out.push_back(p);
    return out;
}

int NakamaMatchPresenceManager::LogicalIdOfUser(const std::string& userId) const
{
    for (const auto& row : matchPresencesTable.presencesTable)
        if (row && !userId.empty() && row->uid == userId) return row->logicalId;
    return -1;
}

// Empty when there is no host. Match-state listeners also get an empty sender for messages from
// the server itself, so check for empty before comparing a sender with this.
std::string NakamaMatchPresenceManager::UserIdOfHost() const
{
    for (const auto& row : matchPresencesTable.presencesTable)
        if (row && row->currentStatus == AgentStatus::Host) return row->uid;
    return "";
}

void NakamaMatchPresenceManager::AddPresenceInMatch(const UserPresence& presence) { presencesInMatch.push_back(presence); }

// Drops the first entry with this user id, if there is one, and appends the new one, so the user
// moves to the end of the list.
void NakamaMatchPresenceManager::ReplacePresenceInMatch(const UserPresence& presence)
{
    auto it = std::find_if(presencesInMatch.begin(), presencesInMatch.end(),
                           [&](const UserPresence& p) { return p.userId == presence.userId; });
    if (it != presencesInMatch.end()) presencesInMatch.erase(it);
    presencesInMatch.push_back(presence);
}

// Removes every entry of the user; an unknown id changes nothing.
void NakamaMatchPresenceManager::RemovePresenceInMatch(const std::string& userId)
{
    presencesInMatch.erase(std::remove_if(presencesInMatch.begin(), presencesInMatch.end(),
                                          [&](const UserPresence& p) { return p.userId == userId; }),
                           presencesInMatch.end());
}

}  // namespace EssentialServices::Network
