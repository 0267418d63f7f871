/*
 * Sends the messages a player starts on his own, outside the host's prompts. They leave by two
 * routes: ready-made payload text is wrapped into a message command and passed to the command
 * flow, while acceptances, emotes and recharge requests go through PlayerMessages with the
 * sender's role. The short overloads fill in the local player and the current speaker, then call
 * the full ones. Nothing is queued here, so a command sent while there is no command flow is lost.
 */
#include "match/ports/AsyncAbilities.h"

#include <utility>

#include "match/commands/messages/MessageCommand.h"
#include "match/commands/messages/PlayerMessages.h"
#include "match/engine/CommandDealer.h"
#include "match/engine/CommandFlow.h"
#include "match/engine/GameModel.h"
#include "platform/core/Debug.h"

namespace BoardGame::Kovra::Port {

using Command::PlayerMessages;
using Logic::MessageOpcodes;
using Platform::Debug;

AsyncAbilities::AsyncAbilities(Logic::GameModel& model) : gameModel(model) {}

// Gives -1 while there is no player controller, so the reservation messages can still be built
// then.
int AsyncAbilities::LocalId() const
{
    return gameModel.playerController ? gameModel.playerController->localPlayerId : -1;
}

// The isPhoton branch returns after raising the outgoing event, so a command takes one route and
// never both. A null command is dropped silently, whereas a missing command flow is logged.
void AsyncAbilities::SetCommandConfigs(const Logic::CommandPtr& command, bool isPhoton)
{
    if (!command) return;
    if (isPhoton) {
        // The older transport's raw send; nothing in this system calls it.
        if (gameModel.onOutgoingEvent)
            gameModel.onOutgoingEvent(static_cast<uint8_t>(command->GetOpCode()), std::any(command->ToString()));
        return;
    }
    if (!gameModel.commandFlow) {
        Debug::LogError("[AsyncAbilities] no command flow; " + command->GetCommandName() + " not sent");
        return;
    }
    gameModel.commandFlow->SendCommandToAll(command);
}

void AsyncAbilities::SendDirect(MessageOpcodes kind, std::string payloadJson)
{
    SetCommandConfigs(PlayerMessages::BuildMessageText(gameModel, std::move(payloadJson), kind), false);
}

// The pair holds the asker first and the player who would give the time second. Player 4 asking
// speaker 2 sends (4, 2), and 2 accepting 4 sends (4, 2) again, so both messages name the same
// challenge.
void AsyncAbilities::RequestChallenge(int getterId, int giverId)
{
    SendDirect(MessageOpcodes::RequestChallenge, Command::ToPayloadText(std::pair<int, int>(getterId, giverId)));
}

// Reads the role straight from the player controller, which must therefore be set; SendEmote and
// SendRechargeRequestToHost need it too.
void AsyncAbilities::AcceptChallenge(int getterId, int giverId)
{
    PlayerMessages::SendMessageCommand(gameModel, gameModel.playerController->GetMyRole(),
                                       std::pair<int, int>(getterId, giverId), MessageOpcodes::AcceptChallenge,
                                       Command::OpCode::SetChallengeSpeaker, {LocalId(), -1}, true);
}

Command::SendEmoteMessageData AsyncAbilities::CreateSendEmoteData(int senderId, int getterId,
                                                                   const std::string& emoteName)
{
    Command::SendEmoteMessageData data;
    data.SenderId = senderId;
    data.GetterId = getterId;
    data.EmoteName = emoteName;
    return data;
}

void AsyncAbilities::SendEmote(int senderId, int getterId, const std::string& matchItemName)
{
    PlayerMessages::SendMessageCommand(gameModel, gameModel.playerController->GetMyRole(),
                                       CreateSendEmoteData(senderId, getterId, matchItemName), MessageOpcodes::SendEmote,
                                       Command::OpCode::Default, {LocalId(), -1}, true);
}

// Builds its own command instead of a message command, with a new command number, the current day
// and the last received number. The pair is receiver first, the reverse of the sender-first order
// in the emote data.
void AsyncAbilities::SendReact(const std::string& react, int receiver, int sender)
{
    auto& manager = gameModel.commandManager;
    int number = manager.GetNewCommandNumber();
    auto command = std::make_shared<Command::SendReactCommand>(number, gameModel.GetDayCounter(),
                                                               manager.recieveCommandNumber, &gameModel, react,
                                                               std::pair<int, int>(receiver, sender));
    SetCommandConfigs(command, false);
}

// The player id travels as text, so player 3 is sent as "3"; the cancellation uses the same form.
void AsyncAbilities::SendReserveRequestForVoiceChatSystem()
{
    Command::ReserveVoiceChatMessageData data;
    data.playerId = std::to_string(LocalId());
    data.isPlayerReserve = true;
    SendDirect(MessageOpcodes::ReserveVoiceChat, Command::ToPayloadText(data));
}

void AsyncAbilities::SendCancelRequestForVoiceChatSystem()
{
    Command::CancelVoiceChatMessageData data;
    data.playerId = std::to_string(LocalId());
    SendDirect(MessageOpcodes::CancelVoiceChatReserve, Command::ToPayloadText(data));
}

// Copies the currency field by field into the message's own record; a field added to one must be
// added here to be sent.
Command::RechargeSpeechTimeForVoiceChatMessageData AsyncAbilities::CreateRechargeSpeechTimeData(
    const Logic::MatchItemCurrency& currency) const
{
    Command::RechargeSpeechTimeForVoiceChatMessageData data;
    data.playerId = std::to_string(LocalId());
    data.currency.id = currency.id;
    data.currency.type = currency.type;
    data.currency.name = currency.name;
    data.currency.priority = currency.priority;
    data.currency.image = currency.image;
    return data;
}

void AsyncAbilities::SendRechargeRequestToHost(const Command::RechargeSpeechTimeForVoiceChatMessageData& rechargeData)
{
    PlayerMessages::SendMessageCommand(gameModel, gameModel.playerController->GetMyRole(), rechargeData,
                                       MessageOpcodes::RechargeSpeechTime, Command::OpCode::Default, {LocalId(), -1},
                                       true);
}

void AsyncAbilities::SendMessageToPhoton(MessageOpcodes opcode, const std::string& chatMessageJson)
{
    SendDirect(opcode, chatMessageJson);
}

// With no command flow the speaker is -1.
void AsyncAbilities::RequestChallenge()
{
    int speaker = gameModel.commandFlow ? gameModel.commandFlow->currentSpeakerId : -1;
    RequestChallenge(LocalId(), speaker);
}

// Here the local player is the giver, whereas in RequestChallenge() he is the getter.
void AsyncAbilities::AcceptChallenge(int requesterId) { AcceptChallenge(requesterId, LocalId()); }

void AsyncAbilities::SendEmote(const std::string& emote)
{
    int speaker = gameModel.commandFlow ? gameModel.commandFlow->currentSpeakerId : -1;
    SendEmote(LocalId(), speaker, emote);
}

}  // namespace BoardGame::Kovra::Port
