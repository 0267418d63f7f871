#pragma once
// The match logic sees the network only through IMessageTransferer. Every message carries the
// sender's logical id so that the host can check who answered; transports never echo a
// message back to its sender (the command dealer loops the agent's own messages back itself).
#include <functional>
#include <optional>
#include <string>
#include <vector>

namespace EssentialServices::Network {

enum class MatchType { Online = 0, Offline = 1 };

// Sender id used when a transport cannot name the sender.
inline constexpr int kUnknownSender = -1;
// Acknowledgement opcode: its payload is a JSON integer and it goes to the ack callback only.
inline constexpr int kAcknowledgeOpCode = 174;

using MessageListener =
    std::function<void(int opCode, const std::string& text, int senderLogicalId)>;

class IMessageTransferer {
public:
    virtual ~IMessageTransferer() = default;
    virtual MatchType GetMatchType() const = 0;
    // Sends to the given logical ids, or to the whole match when playerIds is nullopt.
    virtual void SendToLogicalIds(int opCode, const std::string& message,
                                  const std::optional<std::vector<int>>& playerIds) = 0;
    // Hands a received message to every listener.
    virtual void DispatchReceivedMessage(int opCode, const std::string& rawData,
                                         int senderLogicalId) = 0;
    virtual void AddMessageListener(MessageListener listener) = 0;
    virtual void SetAckCallBack(std::function<void(int)> callBack) = 0;
};

// Listener list and acknowledgement handling shared by the transports.
class BaseMessageTransferer : public IMessageTransferer {
public:
    void DispatchReceivedMessage(int opCode, const std::string& rawData,
                                 int senderLogicalId) override;
    void AddMessageListener(MessageListener listener) override;
    void SetAckCallBack(std::function<void(int)> callBack) override;

protected:
    std::vector<MessageListener> recieveMessageListeners;
    std::function<void(int)> ackCallback;
};

}  // namespace EssentialServices::Network
