/*
 * Connects an agent's match model to the game server's messages and to the presence table. A
 * received game command is checked against the sender's logical id and the current host and then
 * goes to DispatchReceivedMessage; control opcodes take a separate path that mostly ends in
 * callbacks. A presence update is first tested for a host change, and the rejoin and leave
 * callbacks of the changed rows follow for the host or client side. The static helpers take the
 * base model, so the lobby's model can raise the same callbacks. Without a manager, sends and
 * received commands do nothing.
 */
#include "net/KovraNakamaModel.h"

#include "foundation/DataManager.h"
#include "match/engine/GameModel.h"
#include "net/NakamaManager.h"
#include "platform/core/Debug.h"

namespace EssentialServices::Network {

using Platform::Debug;

namespace {
constexpr int kPlayerMessage = 32;
constexpr int kSendReact = 43;
// Starts at -1 so that the first increment gives 0, which CancelMessageIndexFor turns into
// "1TimeInSession". It is used only while no DataManager can be found.
int fallbackCancelCounter = -1;
}  // namespace

// A null manager counts as offline for the base class, and an offline model keeps no manager, so a
// null manager_ is the one test for offline in the methods below.
KovraNakamaModel::KovraNakamaModel(NakamaManager* manager, bool isOffline)
    : MatchStateNetworkModel(isOffline || !manager), manager_(isOffline ? nullptr : manager)
{
    if (!manager_) return;
    // The callbacks capture this, so each also holds a weak pointer to alive_ and does nothing
    // once the model is gone.
    std::weak_ptr<bool> guard = alive_;
    gameListener_ = manager_->RegisterMatchStateOutsideNakamaSecondaryCallback(
        [this, guard](int op, const std::string& text, const std::string& sender) {
            if (!guard.expired()) OnReceivedGameMessage(op, text, sender);
        });
    controlListener_ = manager_->RegisterSpecificOpcodesCallback([this, guard](int op, const std::string& text, const std::string&) {
        if (!guard.expired()) OnSessionControlOpcode(op, text);
    });
    // No handle is kept for this registration, unlike the two listeners above, so the guard alone
    // keeps a late table update from reaching a destroyed model.
    manager_->GetPresenceManager().RegisterCallBackForMatchPresenceUpdate(
        [this, guard](const MatchPresencesTableDataStructure& table) {
            if (!guard.expired()) OnPresenceTableUpdated(table);
        });
}

// Members are destroyed in reverse order of declaration: the two listener handles unregister
// first, then alive_ is released, and from then on the guards report expired.
KovraNakamaModel::~KovraNakamaModel() { *alive_ = false; }

void KovraNakamaModel::SendToLogicalIds(int opCode, const std::string& message,
                                        const std::optional<std::vector<int>>& playerIds)
{
    if (!manager_) return;
    if (!playerIds) return manager_->SendMessage_AsMatchState(opCode, message, std::nullopt);
    auto& presences = manager_->GetPresenceManager();
    auto targets = presences.ConvertUserIdsToPresences(presences.ConvertLogicalIdsToUserIds(*playerIds));
    // An empty list must stop here: the manager turns a missing list into an empty one for the
    // client, so an empty list sent on would look the same as a message without targets.
    if (targets.empty()) {
        Debug::LogError("[KovraNakamaModel]: opcode " + std::to_string(opCode) + " names no known player; not sent");
        return;
    }
    manager_->SendMessage_AsMatchState(opCode, message, targets);
}

void KovraNakamaModel::OnReceivedGameMessage(int opCode, const std::string& text, const std::string& senderUserId)
{
    if (!manager_) return;
    auto& presences = manager_->GetPresenceManager();
    int sender = presences.LogicalIdOfUser(senderUserId);
    // A negative id means that the presence table has no row for this user, so there is no logical
    // id to check or to pass on.
    if (sender < 0) {
        Debug::LogWarning("[KovraNakamaModel]: dropped opcode " + std::to_string(opCode) + " from a player not in the table");
        return;
    }
    // A reaction may come from any player but names its author in the payload. From logical id 3,
    // ids.Item2 must read as 3; if it is 5, absent or not an integer, the message is dropped, so a
    // player cannot react in another's name.
    if (opCode == kSendReact) {
        auto parsed = GameServerCodec::Parse(text);
        std::optional<int64_t> item2;
        if (parsed && parsed->is_object() && parsed->contains("ids") && (*parsed)["ids"].is_object() &&
            (*parsed)["ids"].contains("Item2"))
            item2 = GameServerCodec::ReadInteger((*parsed)["ids"]["Item2"]);
        if (!item2 || *item2 != sender) {
            Debug::LogWarning("[KovraNakamaModel]: dropped a reaction whose sender is not logical id " + std::to_string(sender));
            return;
        }
    } else if (opCode != kPlayerMessage && senderUserId != presences.UserIdOfHost()) {
        Debug::LogWarning("[KovraNakamaModel]: dropped command " + std::to_string(opCode) + " from logical id " +
                          std::to_string(sender) + ", who is not the host");
        return;
    }
    DispatchReceivedMessage(opCode, text, sender);
}

void KovraNakamaModel::OnSessionControlOpcode(int opCode, const std::string& text)
{
    bool host = IsHost();
    // The manager hands this listener the server's control opcodes from 101 to 199 except 161 and
    // 187, so opcodes without a case here are expected and ignored.
    switch (opCode) {
    case 143:
    case 199:
        HandleSessionControlOpcode(opCode, text, host);
        return;
    case 151:
    case 186:
        if (host) Debug::LogWarning("game not setup");
        if (onMatchNotSetUp) onMatchNotSetUp(host);
        return;
    case 173:
        // Only the host answers 173, with an empty 174 and no target list; a client stays silent.
        if (!host || !manager_) return;
        manager_->SendMessage_AsMatchState(174, "", std::nullopt);
        Debug::Log("Host is alive");
        return;
    case 185: {
        Debug::Log("Received 185");
        if (host) Debug::LogWarning("game terminated");
        // The counter moves on even when onMatchTerminated is not set.
        std::string id = NextCancelMessageIndex();
        if (onMatchTerminated) onMatchTerminated(host, id);
        return;
    }
    default:
        return;
    }
}

AgentStatusChange KovraNakamaModel::GetAgentStatusChange() const
{
    if (!manager_) return AgentStatusChange::NoChange;
    auto& presences = manager_->GetPresenceManager();
    return PresenceStatusRules::ComputeAgentStatusChange(presences.GetThisUserAgentStatus(),
                                                        presences.GetThisUserDataInPresenceTable());
}

void KovraNakamaModel::OnPresenceTableUpdated(const MatchPresencesTableDataStructure& table)
{
    Debug::Log("---------------------MatchPresenceUpdate-------------------------");
    for (const auto& row : table.presencesTable)
        if (row)
            Debug::Log(std::string("prev: ") + AgentStatusName(row->previousStatus) + " cur: " + AgentStatusName(row->currentStatus));
    AgentStatusChange mine = GetAgentStatusChange();
    Debug::Log(std::string("my status: ") + AgentStatusChangeName(mine));
    Debug::Log("-----------------------------------------------------------------");
    if (PresenceStatusRules::HasHostChanged(table.presencesTable)) {
        // The became-host step reads the new-command flag, so it is lowered only afterwards.
        OnHostChanged(table);
        ResetNewCommandFlag();
    } else {
        OnHostUnchanged(table);
    }
    // Neither branch above raises rejoin or leave callbacks for an agent that has just joined, but
    // it still has to learn who the host is. After a host change this repeats the id already set
    // from the same table.
    if (mine == AgentStatusChange::JustJoined) {
        Debug::Log("I HAVE JOINED");
        SetHostLogicalId(PresenceStatusRules::FindHostLogicalId(table.presencesTable));
    }
}

void KovraNakamaModel::OnHostChanged(const MatchPresencesTableDataStructure& table)
{
    if (gameModel) gameModel->hostChanged = true;
    Debug::LogWarning("HOST CHANGED");
    if (onHostChangedOverlay) onHostChangedOverlay();
    // The new id is set before the status is acted on, so the became-host step and the row
    // callbacks come after the switch to the new host.
    SetHostLogicalId(PresenceStatusRules::FindHostLogicalId(table.presencesTable));
    AgentStatusChange mine = GetAgentStatusChange();
    if (mine == AgentStatusChange::WasClientIsHost) {
        Debug::Log("after change host (new host)");
        NotifyBecameHost();
        RaiseHostRejoinLeaveCallbacks(*this, table);
    } else if (mine == AgentStatusChange::WasClientIsClient || mine == AgentStatusChange::WasHostIsClient) {
        Debug::Log("after change host (client)");
        RaiseClientRejoinLeaveCallbacks(*this, table);
    }
}

void KovraNakamaModel::OnHostUnchanged(const MatchPresencesTableDataStructure& table)
{
    RaiseUnchangedHostCallbacks(*this, GetAgentStatusChange(), table);
}

void KovraNakamaModel::RaiseUnchangedHostCallbacks(MatchNetworkModelBase& model, AgentStatusChange mine,
                                                   const MatchPresencesTableDataStructure& table)
{
    switch (mine) {
    case AgentStatusChange::WasHostIsHost:
        Debug::Log("I WAS AND AM The HOST");
        RaiseHostRejoinLeaveCallbacks(model, table);
        break;
    case AgentStatusChange::WasClientIsClient:
        Debug::Log("I WAS AND AM A CLIENT");
        RaiseClientRejoinLeaveCallbacks(model, table);
        break;
    // An agent that has itself just come back raises nothing for the other changed rows.
    case AgentStatusChange::WasOfflineIsClient:
        Debug::Log("I HAVE REJOINED");
        break;
    default:
        break;
    }
}

void KovraNakamaModel::RaiseHostRejoinLeaveCallbacks(MatchNetworkModelBase& model, const MatchPresencesTableDataStructure& table)
{
    const auto& rows = table.presencesTable;
    for (int slot : table.tableIndexesWithChangedStats) {
        // A changed slot beyond the table (or an emptied one) names nobody.
        if (slot < 0 || size_t(slot) >= rows.size() || !rows[size_t(slot)]) continue;
        int id = rows[size_t(slot)]->logicalId;
        if (PresenceStatusRules::IsRowJustJoined(rows, slot)) Debug::Log("Just Joined");
        // A row leads to at most one callback, and a rejoin is tested before a leave. A first join
        // is only logged above.
        if (PresenceStatusRules::IsRowRejoined(rows, slot)) {
            Debug::Log("calling rejoin callback for host");
            model.NotifyRejoinForHost(id);
        } else if (PresenceStatusRules::IsRowLeft(rows, slot)) {
            Debug::Log("calling leave callback for host");
            model.NotifyLeaveForHost(id);
        }
    }
}

// Walks the changed slots as the host version does, but raises the client notifications. Slots
// outside the table, such as slot 8 of 8 rows, and empty rows are skipped.
void KovraNakamaModel::RaiseClientRejoinLeaveCallbacks(MatchNetworkModelBase& model, const MatchPresencesTableDataStructure& table)
{
    const auto& rows = table.presencesTable;
    for (int slot : table.tableIndexesWithChangedStats) {
        if (slot < 0 || size_t(slot) >= rows.size() || !rows[size_t(slot)]) continue;
        int id = rows[size_t(slot)]->logicalId;
        if (PresenceStatusRules::IsRowRejoined(rows, slot)) {
            Debug::Log("calling rejoin callback for client");
            model.NotifyRejoinForClient(id);
        } else if (PresenceStatusRules::IsRowLeft(rows, slot)) {
            Debug::Log("calling leave callback for client");
            model.NotifyLeaveForClient(id);
        }
    }
}

// Counts from zero, so 0 is the first termination. 2 and 3 both give "3TimeInSession", 4 to 8 give
// "5TimeInSession", and 9 or more gives the last text.
std::string KovraNakamaModel::CancelMessageIndexFor(int n)
{
    if (n <= 0) return "1TimeInSession";
    if (n == 1) return "2TimeInSession";
    if (n <= 3) return "3TimeInSession";
    if (n <= 8) return "5TimeInSession";
    return "10OrMoreTimeInSession";
}

std::string KovraNakamaModel::NextCancelMessageIndex()
{
    int n;
    // The DataManager's counter is preferred, and the local one does not follow it. A stored value
    // of 3 becomes 4 and gives "5TimeInSession".
    if (auto data = Foundation::ServiceLocator::TryFind<Foundation::DataManager>()) {
        auto& field = data->GetFieldOfType<Foundation::DataFields::CanceledMatchByNakamaCounter>();
        n = field.value + 1;
        data->SetValueForFieldOfType<Foundation::DataFields::CanceledMatchByNakamaCounter>(n);
    } else {
        n = ++fallbackCancelCounter;
    }
    Debug::Log("SAGGG: " + std::to_string(n));
    return CancelMessageIndexFor(n);
}

}  // namespace EssentialServices::Network
