/*
 * Relays messages between agents in one process by calling the receivers directly. A model
 * subscribes itself under its logical id on construction, sends through the bus with that id as
 * sender, and unsubscribes on destruction. Delivery is synchronous, so a receiver's handler runs
 * before the send returns.
 */
#include "match/engine/OfflineMessageBus.h"

#include "platform/core/Debug.h"

namespace EssentialServices::Network {

void OfflineMessageBus::Subscribe(int logicalId, IMessageTransferer* transferer)
{
    agents_[logicalId] = transferer;
}

void OfflineMessageBus::Unsubscribe(int logicalId) { agents_.erase(logicalId); }

void OfflineMessageBus::BroadcastMessage(int opCode, const std::string& message, int senderLogicalId)
{
    // Copy: a receiver may subscribe or leave while we deliver.
    auto agents = agents_;
    for (auto& [id, transferer] : agents) {
        if (id == senderLogicalId) continue;
        // The live map is checked again because an earlier receiver may have removed this agent:
        // if 1 sends and 2's handler unsubscribes 3, then 3 is skipped.
        if (agents_.count(id)) transferer->DispatchReceivedMessage(opCode, message, senderLogicalId);
    }
}

void OfflineMessageBus::SendToIds(int opCode, const std::string& message, int senderLogicalId,
                                  const std::vector<int>& logicalIds)
{
    for (int id : logicalIds) {
        if (id == senderLogicalId) continue;
        auto it = agents_.find(id);
        if (it == agents_.end()) continue;
        it->second->DispatchReceivedMessage(opCode, message, senderLogicalId);
    }
}

OfflineMatchStateNetworkModel::OfflineMatchStateNetworkModel(OfflineMessageBus* bus, int localLogicalId)
    : MatchStateNetworkModel(true), bus_(bus), localId_(localLogicalId)
{
    SetLocalLogicalId(localLogicalId);
    if (bus_) bus_->Subscribe(localId_, this);
}

// The bus holds a plain pointer to this model, so it must be removed here, and the bus must still
// exist at this point.
OfflineMatchStateNetworkModel::~OfflineMatchStateNetworkModel()
{
    if (bus_) bus_->Unsubscribe(localId_);
}

void OfflineMatchStateNetworkModel::SendToLogicalIds(int opCode, const std::string& message,
                                                     const std::optional<std::vector<int>>& playerIds)
{
    if (!bus_) {
        Platform::Debug::LogWarning("[OfflineMessageTransferer] no offline bus; message dropped");
        return;
    }
    // No list means everyone but the sender, while an empty list reaches nobody.
    if (playerIds)
        bus_->SendToIds(opCode, message, localId_, *playerIds);
    else
        bus_->BroadcastMessage(opCode, message, localId_);
}

}  // namespace EssentialServices::Network
