/*
 * Carries an agent's messages to the host, resends the last remembered commands, and handles the
 * two session-control opcodes, 143 and 199. Everything bound for the host passes through
 * SendToHost, which compares the local and host ids at the time of the call, so a change made by
 * SetHostLogicalId applies from the next send.
 */
#include "match/engine/MatchNetworkModelBase.h"

#include <nlohmann/json.hpp>

#include "platform/core/Debug.h"

namespace EssentialServices::Network {

using Platform::Debug;

void MatchNetworkModelBase::RegisterOnRejoinCallbackForClient(IdCallback callback)
{
    Debug::Log("[ RegisterOnRejoinCallbackForClient ]");
    onRejoinForClient = std::move(callback);
}

void MatchStateNetworkModel::SetHostLogicalId(int id)
{
    hostLogicalId = id;
    Debug::Log("HOST ID Updated ==>>> new host id is: " + std::to_string(id));
}

void MatchStateNetworkModel::SendToHost(int opCode, const std::string& text)
{
    // When this agent is the host, the message goes straight to its own listeners, since
    // transports do not echo to the sender. They run before SendToHost returns.
    if (hostLogicalId == localLogicalId)
        DispatchReceivedMessage(opCode, text, localLogicalId);
    else
        SendToLogicalIds(opCode, text, std::vector<int>{hostLogicalId});
}

void MatchStateNetworkModel::SendCommandToHost(const BoardGame::Command::ICommand& command, int opCode)
{
    SendToHost(opCode, command.ToString());
}

void MatchStateNetworkModel::ResendLastMessageToHost()
{
    if (!lastGameFlowCommand) {
        Debug::Log("#6 [ResendLastMessageToHost] it seems there is no left overs");
        return;
    }
    int code = lastGameFlowCommand->GetCommandOpCode();
    Debug::Log("#7 [ResendLastMessageToHost] it seems " + std::to_string(code) +
               " message must be resend again");
    // The text is built anew from the stored command, and the command stays stored, so a further
    // call sends it again.
    SendToHost(code, lastGameFlowCommand->ToString());
}

void MatchStateNetworkModel::ResendLastNonGameFlowMessageToHost()
{
    if (!lastNonGameFlowCommand) {
        Debug::Log("#6 [ResendLastNonGameFlowMessageToHost] it seems there is no left overs");
        return;
    }
    int code = lastNonGameFlowCommand->GetCommandOpCode();
    Debug::Log("#7 [ResendLastNonGameFlowMessageToHost] it seems " + std::to_string(code) +
               " message must be resend again");
    SendToHost(code, lastNonGameFlowCommand->ToString());
}

void MatchStateNetworkModel::ResetNewCommandFlag()
{
    Debug::Log("#15 [ResetNewCommandFlag] I am going to false because I have notified that there "
               "is a new message like seen in telegram");
    hasNewCommand = false;
}

void MatchStateNetworkModel::HandleSessionControlOpcode(int opCode, const std::string& text, bool isHost)
{
    // Start is handled the same way for host and client, and returns before the 199 steps.
    if (opCode == 143) {
        if (onStartCallback) onStartCallback();
        Debug::Log("Start Callback From Nakama Received");
        return;
    }
    if (opCode != 199) return;
    if (isHost) {
        Debug::Log("received 199 sending data => " + std::to_string(hostLogicalId));
        Debug::Log("RAAAW : " + text);
        // Parsed without exceptions, because the text comes from another peer. A bare 2 requests
        // data for logical id 2; anything but an integer is logged and skipped.
        auto parsed = nlohmann::json::parse(text, nullptr, false);
        if (parsed.is_discarded() || !parsed.is_number_integer()) {
            Debug::LogError("[199] rejoin payload is not a logical id (" + std::to_string(text.size()) +
                            " bytes); dropped");
        } else if (onHostDataRequestCallback) {
            onHostDataRequestCallback(parsed.get<int>());
        }
    }
    Debug::Log("received 199");
    // Runs on host and client alike, even after a dropped payload. On the host it follows the data
    // request callback.
    if (onReadyToExecuteCallback) onReadyToExecuteCallback();
}

}  // namespace EssentialServices::Network
