#pragma once
// The presence table (match state 9090): every player's logical id, status and previous
// status as the game server names them. The manager keeps the table, finds this user's row,
// the host, and what changed; the status computations below are those the network models use.
#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "foundation/ServiceLocator.h"
#include "net/GameServerEnvelope.h"
#include "platform/io/Result.h"

namespace EssentialServices::Network {

enum class AgentStatus { Nil = 0, NonHost = 1, Host = 2, Offline = 3, Empty = 4 };
enum class AgentStatusChange {
    WasHostIsHost = 0,
    WasClientIsHost = 1,
    WasClientIsClient = 2,
    WasOfflineIsClient = 3,
    WasClientIsOffline = 4,
    WasHostIsOffline = 5,
    JustJoined = 6,
    WasHostIsClient = 7,
    NoChange = 8,
};
const char* AgentStatusName(AgentStatus status);
const char* AgentStatusChangeName(AgentStatusChange change);

class MatchPresenceTableItem {
public:
    MatchPresenceTableItem(int logicalId, std::string uid, std::string username, AgentStatus current, AgentStatus previous)
        : logicalId(logicalId), uid(std::move(uid)), username(std::move(username)), currentStatus(current), previousStatus(previous)
    {
    }
    void UpdateCurrentStatus(AgentStatus newStatus, AgentStatus prevStatus)
    {
        currentStatus = newStatus;
        previousStatus = prevStatus;
    }
    AgentStatus GetCurrentStatus() const { return currentStatus; }
    AgentStatus GetPreviousStatus() const { return previousStatus; }
    const std::string& GetUid() const { return uid; }
    const std::string& GetUsername() const { return username; }
    int GetLogicalId() const { return logicalId; }

    int logicalId;
    std::string uid;
    std::string username;
    AgentStatus currentStatus;
    AgentStatus previousStatus;
};

// One element of a 9090 payload, defaults applied.
struct PresenceTableEntry {
    std::string userId;
    std::string username;
    int logicalId = 0;
    AgentStatus status = AgentStatus::Nil;
    AgentStatus previousStatus = AgentStatus::Nil;
};

// A 9090 payload must be a JSON array of objects with members of the right types, statuses
// within the enumeration and logical ids from 0 to 99; anything else fails as a whole.
Platform::Result<std::vector<PresenceTableEntry>> DecodePresenceTable(std::string_view text);

using PresenceSlots = std::vector<std::optional<MatchPresenceTableItem>>;

class MatchPresencesTableDataStructure {
public:
    MatchPresencesTableDataStructure() : tableIndexesWithChangedStats(100, -1) {}

    // false when the text is not a valid table: the table is then left as it was.
    bool UpdateTheTableBasedOnReceivedString(const std::string& rawString, bool isFriendly, bool matchRunning);
    void AddOrUpdateTableItem(const std::string& uid, const std::string& username, AgentStatus status,
                              AgentStatus prevStatus, int logicalId, bool matchRunning);
    void RemoveExtraUser();
    const PresenceSlots& GetPresencesTable() const { return presencesTable; }
    const std::vector<int>& GetItemsWithChangedStatsIndexes() const { return tableIndexesWithChangedStats; }

    PresenceSlots presencesTable;
    std::vector<int> tableIndexesWithChangedStats;
    bool _isFriendly = false;
    std::vector<int> logicalIds;
};

// The status computations of the network models.
struct PresenceStatusRules {
    static AgentStatusChange ComputeAgentStatusChange(AgentStatus current, const MatchPresenceTableItem* row);
    static bool HasHostChanged(const PresenceSlots& rows);
    static int FindHostLogicalId(const PresenceSlots& rows);
    static bool IsRowRejoined(const PresenceSlots& rows, int slot);
    static bool IsRowLeft(const PresenceSlots& rows, int slot);
    static bool IsRowJustJoined(const PresenceSlots& rows, int slot);
};

class NakamaMatchPresenceManager : public Foundation::IService {
public:
    using TableListener = std::function<void(const MatchPresencesTableDataStructure& table)>;

    explicit NakamaMatchPresenceManager(bool isFriendly);

    // Set by the game-server manager: this user's id and base user name, and whether a match runs.
    std::function<std::string()> thisUserUid;
    std::function<std::string()> thisUserBaseName;
    std::function<bool()> isMatchRunning;

    void NakamaMatchPresenceUpdateCallback(const std::string& message);
    void RegisterCallBackForMatchPresenceUpdate(TableListener listener);
    void RegisterCallBackForMatchPresenceLobbyUpdate(TableListener listener);
    void UnRegisterCallBackForMatchPresenceUpdate();

    int GetMyLogicalId() const;
    const MatchPresenceTableItem* GetThisUserDataInPresenceTable() const;
    int GetThisUserID() const { return thisUserLogicalID; }
    AgentStatus GetThisUserAgentStatus() const { return agentType; }
    int GetHostId() const;
    int GetLobbySize() const { return int(matchPresencesTable.presencesTable.size()); }
    int GetPlayersInLobbyCount() const { return GetLobbySize(); }
    const PresenceSlots& GetUserPresencesTable() const { return matchPresencesTable.presencesTable; }
    const MatchPresencesTableDataStructure& GetTable() const { return matchPresencesTable; }

    std::vector<std::string> ConvertLogicalIdsToUserIds(const std::vector<int>& logicalIds) const;
    std::vector<UserPresence> ConvertUserIdsToPresences(const std::vector<std::string>& userIds) const;
    // The logical id of a user in the table, -1 when absent (sender checks).
    int LogicalIdOfUser(const std::string& userId) const;
    std::string UserIdOfHost() const;

    void AddPresenceInMatch(const UserPresence& presence);
    void ReplacePresenceInMatch(const UserPresence& presence);
    void RemovePresenceInMatch(const std::string& userId);
    void ClearPresencesInMatch() { presencesInMatch.clear(); }
    const std::vector<UserPresence>& GetPresencesInMatch() const { return presencesInMatch; }

private:
    bool MatchRunning() const { return isMatchRunning && isMatchRunning(); }

    MatchPresencesTableDataStructure matchPresencesTable;
    std::vector<TableListener> onPresenceTableUpdateCallbacks;
    std::vector<TableListener> onPresenceTableUpdateCallbacksforLobby;
    int thisUserLogicalID = -2;
    AgentStatus agentType = AgentStatus::Nil;
    std::vector<UserPresence> presencesInMatch;
    bool isFriendly;
};

}  // namespace EssentialServices::Network
