#pragma once
// Turns the pending board powers of the last enactment into their opening commands.
#include <memory>
#include <vector>

#include "match/commands/policy/ExecutiveCommands.h"

namespace BoardGame::Logic {

class BoardActionCommandManager {
public:
    explicit BoardActionCommandManager(GameModel& model);

    // One instance per power, in the fixed order: special election, top three cards, inspect a
    // player, execute a player.
    std::vector<Command::IBoardAction*> FindRequiredBoardActions(const std::vector<BoardActionType>& active) const;
    // The commands of the found powers that may run (not after a chaos enactment), in the
    // instances' order; a type listed twice gives its command twice.
    std::vector<CommandPtr> GetRequiredBoardActionsCommand(const std::vector<BoardActionType>& active);

private:
    GameModel& model_;
    std::vector<std::unique_ptr<Command::IBoardAction>> boardActions_;
};

}  // namespace BoardGame::Logic
