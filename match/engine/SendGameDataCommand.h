#pragma once
// Opcode 39, sent by the host to one rejoining player: the packed game data and the packed
// backup of every state model. Only the player it names applies it; that ends his pending mode.
#include "match/commands/MatchSetupCommandData.h"
#include "match/engine/BasicCommand.h"

namespace BoardGame::Command {

class SendGameDataCommand : public BasicCommand<SendGameDataCommandData> {
public:
    using BasicCommand<SendGameDataCommandData>::BasicCommand;
    // Host side: packs the model's game data and backup for the given player.
    static std::shared_ptr<SendGameDataCommand> Build(Logic::GameModel& model, int commandNumber, int dayNumber,
                                                      int receiveCommandNumber, int rejoinedUserId);

    void Execute() override;
    // False (logged) when a packed part or the state is malformed; the model is left as it was.
    bool Apply();
    // The applied data on the seat's screen (its port's restore): seats, the roles the player
    // may see, boards, the HUD's day; without a port nothing is drawn.
    void RestoreScreen();
    std::string GetCommandName() const override { return "SendGameDataCommand"; }
    bool HasHostTimeout() const override { return false; }
};

}  // namespace BoardGame::Command
