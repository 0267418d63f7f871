/*
 * Follows a presence table for the lobby and turns its changes into host, rejoin and leave
 * notifications on the base model. An update goes either to the host-change path or to the
 * unchanged-host helper shared with KovraNakamaModel, and an agent that has just joined then takes
 * the host id from the table. The host id is a plain number here, -1 until the first set.
 */
#include "net/LobbyNakamaModel.h"

#include <string>

#include "net/KovraNakamaModel.h"
#include "platform/core/Debug.h"

namespace EssentialServices::Network {

using Platform::Debug;

LobbyNakamaModel::LobbyNakamaModel(const NakamaMatchPresenceManager* presences, bool isOffline, bool isFriendly)
    : MatchNetworkModelBase(isOffline, isFriendly), presences_(presences) {}

AgentStatusChange LobbyNakamaModel::GetAgentStatusChange() const
{
    if (!presences_) return AgentStatusChange::NoChange;
    return PresenceStatusRules::ComputeAgentStatusChange(presences_->GetThisUserAgentStatus(),
                                                        presences_->GetThisUserDataInPresenceTable());
}

void LobbyNakamaModel::SetHostLogicalId(int id)
{
    hostLogicalId = id;
    Debug::Log("HOST ID Updated ==>>> new host id is: " + std::to_string(id));
}

void LobbyNakamaModel::OnPresenceTableUpdated(const MatchPresencesTableDataStructure& table)
{
    // Read before the handlers run and used again for the join test below, so both decisions rest
    // on the same status.
    const AgentStatusChange mine = GetAgentStatusChange();
    if (PresenceStatusRules::HasHostChanged(table.presencesTable)) OnHostChanged(table);
    else KovraNakamaModel::RaiseUnchangedHostCallbacks(*this, mine, table);
    if (mine == AgentStatusChange::JustJoined) {
        Debug::Log("I HAVE JOINED");
        SetHostLogicalId(PresenceStatusRules::FindHostLogicalId(table.presencesTable));
    }
}

void LobbyNakamaModel::OnHostChanged(const MatchPresencesTableDataStructure& table)
{
    Debug::LogWarning("HOST CHANGED");
    // Set before NotifyBecameHost and the row callbacks, so that GetHostLogicalId already names
    // the new host when they run.
    SetHostLogicalId(PresenceStatusRules::FindHostLogicalId(table.presencesTable));
    const AgentStatusChange mine = GetAgentStatusChange();
    if (mine == AgentStatusChange::WasClientIsHost) {
        Debug::Log("after change host (new host)");
        NotifyBecameHost();
        KovraNakamaModel::RaiseHostRejoinLeaveCallbacks(*this, table);
    } else if (mine == AgentStatusChange::WasClientIsClient || mine == AgentStatusChange::WasHostIsClient) {
        Debug::Log("after change host (client)");
        KovraNakamaModel::RaiseClientRejoinLeaveCallbacks(*this, table);
    }
}

}  // namespace EssentialServices::Network
