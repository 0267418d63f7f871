/*
 * Passes command texts between the transferer and the agent's decoder. Sending splits the
 * receivers: remote ids go through the transferer, while the local id is served by calling
 * ListenToMessages directly, as for received texts. Without a transferer only the local half
 * remains.
 */
#include "match/engine/CommandDealer.h"

#include <algorithm>

#include "platform/core/Debug.h"

namespace BoardGame::Logic {

CommandDealer::CommandDealer(EssentialServices::Network::IMessageTransferer* transferer, int localLogicalId)
    : transferer_(transferer), localId_(localLogicalId)
{
    if (transferer_)
        transferer_->AddMessageListener(
            [this](int op, const std::string& text, int sender) { ListenToMessages(op, text, sender); });
}

void CommandDealer::ListenToMessages(int opCode, const std::string& message, int senderLogicalId)
{
    if (decode_) decode_(opCode, message, senderLogicalId);
}

void CommandDealer::SendMessage(int opCode, const std::string& text, const std::optional<std::vector<int>>& ids)
{
    if (transferer_) {
        if (!ids) {
            transferer_->SendToLogicalIds(opCode, text, std::nullopt);
        } else {
            // The local id is taken out because it gets its copy below: with local id 0, {0, 2, 3}
            // is transmitted as {2, 3} and {0} is not transmitted.
            std::vector<int> others;
            for (int id : *ids)
                if (id != localId_) others.push_back(id);
            if (!others.empty()) transferer_->SendToLogicalIds(opCode, text, others);
        }
    }
    // No list means everybody, an empty list nobody. The decoder runs inside this call, after the
    // transfer, so whatever it sends in reply goes out later than this text.
    bool toSelf = !ids || std::find(ids->begin(), ids->end(), localId_) != ids->end();
    if (toSelf) ListenToMessages(opCode, text, localId_);
}

void CommandDealer::SendCommandToAllUsers(const Command::ICommand& command)
{
    SendMessage(command.GetCommandOpCode(), command.ToString(), std::nullopt);
}

void CommandDealer::SendCommandToUser(const Command::ICommand& command, const std::vector<int>& playerIds)
{
    SendMessage(command.GetCommandOpCode(), command.ToString(), playerIds);
}

void CommandDealer::SetAckCallBack(std::function<void(int)> callBack)
{
    if (transferer_) transferer_->SetAckCallBack(std::move(callBack));
}

}  // namespace BoardGame::Logic
