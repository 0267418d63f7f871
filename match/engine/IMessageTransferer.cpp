/*
 * Routes each received message either to the acknowledgement callback or to the listeners, in the
 * order they were added.
 */
#include "match/engine/IMessageTransferer.h"

#include <nlohmann/json.hpp>

#include "platform/core/Debug.h"

namespace EssentialServices::Network {

void BaseMessageTransferer::DispatchReceivedMessage(int opCode, const std::string& rawData,
                                                    int senderLogicalId)
{
    if (opCode == kAcknowledgeOpCode) {
        // With exceptions turned off, bad text comes back as a discarded value. A payload of 12
        // reaches the callback as 12, while "12" in quotes or 1.5 is dropped.
        auto parsed = nlohmann::json::parse(rawData, nullptr, false);
        if (parsed.is_discarded() || !parsed.is_number_integer()) {
            Platform::Debug::LogError("[MessageTransferer] bad acknowledgement payload (" +
                                      std::to_string(rawData.size()) + " bytes) dropped");
            return;
        }
        if (ackCallback) ackCallback(parsed.get<int>());
        return;
    }
    // A copy, so that a listener may add listeners while we dispatch.
    auto listeners = recieveMessageListeners;
    // A listener added during this loop first hears the next message.
    for (auto& listener : listeners) listener(opCode, rawData, senderLogicalId);
}

void BaseMessageTransferer::AddMessageListener(MessageListener listener)
{
    recieveMessageListeners.push_back(std::move(listener));
}

void BaseMessageTransferer::SetAckCallBack(std::function<void(int)> callBack)
{
    ackCallback = std::move(callBack);
}

}  // namespace EssentialServices::Network
