#pragma once
// Building and sending a player message for the local player's role: the payload is written
// as JSON, numbered from the local command manager and sent to the host (online) or to every
// agent (offline, no network model).
#include <memory>
#include <string>
#include <utility>

#include "match/commands/OpCode.h"
#include "match/commands/messages/MessageCommand.h"
#include "match/engine/CommandManager.h"

namespace BoardGame::Logic {
class GameModel;
class PlayerRole;
}  // namespace BoardGame::Logic

namespace BoardGame::Command {

class PlayerMessages {
public:
    static std::shared_ptr<MessageCommand> BuildMessageText(Logic::GameModel& model, std::string payloadJson,
                                                            Logic::MessageOpcodes kind);

    template <typename T>
    static std::shared_ptr<MessageCommand> BuildMessageCommand(Logic::GameModel& model, const T& payload,
                                                               Logic::MessageOpcodes kind)
    {
        return BuildMessageText(model, ToPayloadText(payload), kind);
    }

    // expectedData (sender id, role value or -1) names the answer for the log only.
    static void SendMessageText(Logic::GameModel& model, Logic::PlayerRole* role, std::string payloadJson,
                                Logic::MessageOpcodes kind, OpCode expectedResponseOpcode,
                                std::pair<int, int> expectedData, bool isGameFlowCommand = true);

    template <typename T>
    static void SendMessageCommand(Logic::GameModel& model, Logic::PlayerRole* role, const T& payload,
                                   Logic::MessageOpcodes kind, OpCode expectedResponseOpcode,
                                   std::pair<int, int> expectedData, bool isGameFlowCommand = true)
    {
        SendMessageText(model, role, ToPayloadText(payload), kind, expectedResponseOpcode, expectedData,
                        isGameFlowCommand);
    }

    // Keeps the message for host rotation: the network model's game-flow slot or its other slot.
    static void StoreLastSentCommand(Logic::GameModel& model, const std::shared_ptr<MessageCommand>& command,
                                     bool isGameFlowCommand);
    // Sends the role's last message again to everybody, with a completion that does nothing.
    static void ResendLastCommand(Logic::GameModel& model, Logic::PlayerRole& role);
};

}  // namespace BoardGame::Command
