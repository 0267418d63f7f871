#include "match/commands/messages/MessageCommand.h"


#include "match/commands/CommandRegistry.h"
#include "match/commands/messages/HostMessageGuard.h"
#include "match/engine/CommandFlow.h"
#include "match/engine/GameModel.h"
#include "match/engine/IMessageTransferer.h"
#include "match/engine/IMatchRules.h"
#include "match/engine/StrategyActionManager.h"
#include "match/ports/ICommonPort.h"
#include "platform/core/Debug.h"

namespace BoardGame::Command {

using Logic::MessageOpcodes;
using Platform::Debug;

// ---- MessageCommand ---------------------------------------------------------------------------

MessageCommand::MessageCommand(int commandNumber, int dayNumber, int receiveCommandNumber, Logic::GameModel* model,
                               std::string message, MessageOpcodes kind)
    : senderLogicalId_(EssentialServices::Network::kUnknownSender)
{
    gameModel = model;
    data = CommandRegistry::MakeData<MessageCommandData>(OpCode::MessageCommand, commandNumber, dayNumber,
                                                         receiveCommandNumber);
    data.message = std::move(message);
    data.messageOpcode = kind;
}

MessageCommand::MessageCommand(Logic::GameModel* model, MessageCommandData record, int senderLogicalId)
    : BasicCommand<MessageCommandData>(model, std::move(record)), senderLogicalId_(senderLogicalId)
{
}

void MessageCommand::Execute()
{
    Finish();
    if (!gameModel) return;
    auto& manager = gameModel->commandManager;
    Debug::Log("our command count " + std::to_string(manager.recieveCommandNumber) + " and message command count " +
               std::to_string(data.receiveCommandNumber));
    // The payload is read once, into the kind's record; every check and the handler use it.
    const PlayerMessage read = ReadPlayerMessage(data);
    // Who sent it first: a forged copy must not enter the checker's duplicate memory, or the
    // real answer with the same payload would be refused after it.
    GuardVerdict verdict = HostMessageGuard::Check(*gameModel, read, senderLogicalId_);
    if (!verdict) {
        Debug::LogError("[MessageCommand] refused " + std::string(Logic::MessageOpcodesName(data.messageOpcode)) +
                        " from " + std::to_string(senderLogicalId_) + ": " + verdict.reason);
        return;
    }
    // The receive-number rule, with the checker's allowance for kinds many players answer at
    // once (their answers move the host's number), and the duplicate rule.
    Logic::PlayerMessageInfo info{data.messageOpcode, data.message, data.dayNumber, data.receiveCommandNumber,
                                  senderLogicalId_};
    if (!gameModel->commandChecker.AcceptMessage(info, manager.recieveCommandNumber, gameModel->GetDayCounter())) {
        manager.PrintMiniHistoryWithMessage(data.message);
        return;
    }
    manager.PrintMiniHistory();
    gameModel->lastMessage = data.message;
    if (gameModel->messageDispatch) {
        // A copy: the step may rebind the dispatch.
        auto dispatch = gameModel->messageDispatch;
        dispatch(data, senderLogicalId_);
    } else if (Logic::IMatchRules* rules = gameModel->Rules()) {
        rules->Strategy().Handle(read, senderLogicalId_);
    } else {
        Debug::LogWarning("[MessageCommand] no rule set on the model; " +
                          std::string(Logic::MessageOpcodesName(data.messageOpcode)) + " starts nothing");
    }
}

void MessageCommand::BindDispatch(Logic::GameModel& model, Dispatch dispatch)
{
    model.messageDispatch = std::move(dispatch);
}

void MessageCommand::UnbindDispatch(Logic::GameModel& model) { BindDispatch(model, Dispatch{}); }

// ---- SendReactCommand -------------------------------------------------------------------------

SendReactCommand::SendReactCommand(int commandNumber, int dayNumber, int receiveCommandNumber,
                                   Logic::GameModel* model, std::string react, std::pair<int, int> ids)
    : senderLogicalId_(EssentialServices::Network::kUnknownSender)
{
    gameModel = model;
    data = CommandRegistry::MakeData<SendReactCommandData>(OpCode::SendReact, commandNumber, dayNumber,
                                                           receiveCommandNumber);
    data.react = std::move(react);
    data.ids = ids;
}

SendReactCommand::SendReactCommand(Logic::GameModel* model, SendReactCommandData record, int senderLogicalId)
    : BasicCommand<SendReactCommandData>(model, std::move(record)), senderLogicalId_(senderLogicalId)
{
}

void SendReactCommand::Execute()
{
    Finish();
    if (!gameModel) return;
    // A reaction shows on the seat it names as its sender, so that seat must have sent it.
    if (senderLogicalId_ != EssentialServices::Network::kUnknownSender && data.ids.second != senderLogicalId_) {
        Debug::LogError("[SendReactCommand] reaction names sender " + std::to_string(data.ids.second) +
                        " but came from " + std::to_string(senderLogicalId_) + "; dropped");
        return;
    }
    bool toSpeaker = gameModel->commandFlow && data.ids.first == gameModel->commandFlow->currentSpeakerId;
    if (!toSpeaker && !IsSticker(data.react)) return;  // emoji count only for the speaker
    if (gameModel->commonPort) gameModel->commonPort->ShowReact(data.react, data.ids.second);
}

}  // namespace BoardGame::Command
