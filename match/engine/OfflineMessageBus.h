#pragma once
// The in-process relay of an offline match: every agent's transferer subscribes under its
// logical id. Like the online relay it never echoes a message to its sender; the command
// dealer delivers an agent's own messages to itself.
#include <map>
#include <optional>
#include <string>
#include <vector>

#include "match/engine/MatchNetworkModelBase.h"

namespace EssentialServices::Network {

class OfflineMessageBus {
public:
    OfflineMessageBus() = default;

    void Subscribe(int logicalId, IMessageTransferer* transferer);
    void Unsubscribe(int logicalId);

    // Delivers to every subscribed agent but the sender.
    void BroadcastMessage(int opCode, const std::string& message, int senderLogicalId);
    // Delivers to the listed agents only (never to the sender).
    void SendToIds(int opCode, const std::string& message, int senderLogicalId,
                   const std::vector<int>& logicalIds);

    size_t SubscriberCount() const { return agents_.size(); }

private:
    std::map<int, IMessageTransferer*> agents_;
};

// An offline agent's network model: sends on the bus, stamps its own logical id as sender.
class OfflineMatchStateNetworkModel : public MatchStateNetworkModel {
public:
    OfflineMatchStateNetworkModel(OfflineMessageBus* bus, int localLogicalId);
    ~OfflineMatchStateNetworkModel() override;
    OfflineMatchStateNetworkModel(const OfflineMatchStateNetworkModel&) = delete;
    OfflineMatchStateNetworkModel& operator=(const OfflineMatchStateNetworkModel&) = delete;

    MatchType GetMatchType() const override { return MatchType::Offline; }
    void SendToLogicalIds(int opCode, const std::string& message,
                          const std::optional<std::vector<int>>& playerIds) override;
    int LocalLogicalId() const { return localId_; }

private:
    OfflineMessageBus* bus_;
    int localId_;
};

}  // namespace EssentialServices::Network
