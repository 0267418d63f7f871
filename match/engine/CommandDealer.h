#pragma once
// Sends commands through the agent's message transferer and hands received texts, with their
// sender's logical id, to the agent's decoder. Transports never echo, so whatever an agent sends
// to the whole match or to itself is delivered to its own decoder here, at once: the host's own
// commands reach its own queue the same way offline and online.
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "match/engine/ICommand.h"
#include "match/engine/IMessageTransferer.h"

namespace BoardGame::Logic {

class CommandDealer {
public:
    using DecodeCallback = std::function<void(int opCode, const std::string& text, int senderLogicalId)>;

    CommandDealer(EssentialServices::Network::IMessageTransferer* transferer, int localLogicalId);

    void SetDecodeCallback(DecodeCallback callback) { decode_ = std::move(callback); }
    void SetLocalLogicalId(int id) { localId_ = id; }
    int GetLocalLogicalId() const { return localId_; }

    // The transferer's listener.
    void ListenToMessages(int opCode, const std::string& message, int senderLogicalId);

    void SendCommandToAllUsers(const Command::ICommand& command);
    void SendCommandToUser(const Command::ICommand& command, const std::vector<int>& playerIds);
    // Raw texts (chat, requests) under an opcode of their own.
    void SendMessage(int opCode, const std::string& text, const std::optional<std::vector<int>>& playerIds);
    void SetAckCallBack(std::function<void(int)> callBack);

    EssentialServices::Network::IMessageTransferer* GetTransferer() const { return transferer_; }

private:
    EssentialServices::Network::IMessageTransferer* transferer_;
    int localId_;
    DecodeCallback decode_;
};

}  // namespace BoardGame::Logic
