#pragma once
// The friendly lobby's network model: follows the lobby room's presence table (host changes,
// rejoins and leaves) without any of a match's command handling.
#include "match/engine/MatchNetworkModelBase.h"
#include "net/NakamaMatchPresenceManager.h"

namespace EssentialServices::Network {

class LobbyNakamaModel : public MatchNetworkModelBase {
public:
    // presences: this client's table (its own row and status); null reads as no change.
    LobbyNakamaModel(const NakamaMatchPresenceManager* presences, bool isOffline, bool isFriendly);

    void OnPresenceTableUpdated(const MatchPresencesTableDataStructure& table);
    void SetHostLogicalId(int id);
    void UpdateHostId(int id) { SetHostLogicalId(id); }
    int GetHostLogicalId() const { return hostLogicalId; }
    AgentStatusChange GetAgentStatusChange() const;

private:
    void OnHostChanged(const MatchPresencesTableDataStructure& table);

    const NakamaMatchPresenceManager* presences_;
    int hostLogicalId = -1;
};

}  // namespace EssentialServices::Network
