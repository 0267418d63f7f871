/*
 * Wraps a payload text in a numbered MessageCommand, remembers it and passes it to the command
 * flow. The role keeps its last command for ResendLastCommand, and the network model keeps one for
 * host rotation. Which way a message goes depends on whether the model has a network model.
 */
#include "match/commands/messages/PlayerMessages.h"

#include "match/engine/CommandDealer.h"
#include "match/engine/CommandFlow.h"
#include "match/engine/GameModel.h"
#include "match/engine/MatchNetworkModelBase.h"
#include "match/rules/PlayerRole.h"
#include "platform/core/Debug.h"

namespace BoardGame::Command {

using Platform::Debug;

// The command takes the current day and the manager's receive number along with its own new
// number, so build it when it is to be sent, not in advance.
std::shared_ptr<MessageCommand> PlayerMessages::BuildMessageText(Logic::GameModel& model, std::string payloadJson,
                                                                 Logic::MessageOpcodes kind)
{
    auto& manager = model.commandManager;
    // Asks for a new number on each call; building a message twice gives two commands, not a
    // repeat of one.
    int number = manager.GetNewCommandNumber();
    return std::make_shared<MessageCommand>(number, model.GetDayCounter(), manager.recieveCommandNumber, &model,
                                            std::move(payloadJson), kind);
}

void PlayerMessages::SendMessageText(Logic::GameModel& model, Logic::PlayerRole* role, std::string payloadJson,
                                     Logic::MessageOpcodes kind, OpCode expectedResponseOpcode,
                                     std::pair<int, int>, bool isGameFlowCommand)
{
    Debug::Log("[HostRotation] SendMessageCommand called with opCode: " +
               std::string(Logic::MessageOpcodesName(kind)) +
               ", expectedResponseOpcode: " + std::string(OpCodeName(expectedResponseOpcode)));
    auto command = BuildMessageText(model, std::move(payloadJson), kind);
    // Stored before the flow is checked, so the role holds the message even when the early return
    // below leaves it unsent.
    if (role) role->SetLastSentCommand(command);
    if (!model.commandFlow) {
        Debug::LogError("[PlayerMessages] no command flow; message " + std::string(Logic::MessageOpcodesName(kind)) +
                        " not sent");
        return;
    }
    if (model.matchNetworkModel) {
        model.commandFlow->SendCommandToOnePlayer(command);
        StoreLastSentCommand(model, command, isGameFlowCommand);
    } else {
        model.commandFlow->SendCommandToAll(command);
    }
}

void PlayerMessages::StoreLastSentCommand(Logic::GameModel& model, const std::shared_ptr<MessageCommand>& command,
                                          bool isGameFlowCommand)
{
    // Tested again here because this method can also be called directly.
    if (!model.matchNetworkModel) return;
    if (isGameFlowCommand)
        model.matchNetworkModel->SetLastGameFlowCommand(command);
    else
        model.matchNetworkModel->SetLastNonGameFlowCommand(command);
}

void PlayerMessages::ResendLastCommand(Logic::GameModel& model, Logic::PlayerRole& role)
{
    const auto& last = role.LastSentCommand();
    // Nothing has been sent for this role yet, so there is nothing to repeat.
    if (!last) return;
    auto* dealer = model.commandFlow ? model.commandFlow->GetDealer() : nullptr;
    if (!dealer) return;
    // The same command object goes out again with its old number; replacing the completion first
    // keeps the earlier one from running a second time.
    last->SetOnComplete([] {});
    dealer->SendCommandToAllUsers(*last);
}

}  // namespace BoardGame::Command
