/*
 * Keeps one prototype command per board power and uses it both to match the requested types and to
 * decide whether the power may run. The command handed out is a fresh one made by the prototype,
 * so the stored instances are never queued themselves.
 */
#include "match/commands/policy/BoardActionCommandManager.h"

namespace BoardGame::Logic {

namespace {

template <typename T>
std::unique_ptr<Command::IBoardAction> Instance(GameModel& model)
{
    auto action = std::make_unique<T>();
    action->gameModel = &model;  // the instance answers CanExecuteBoardAction for this match
    return action;
}

}  // namespace

BoardActionCommandManager::BoardActionCommandManager(GameModel& model) : model_(model)
{
    // The order of these four lines is the order of the resulting commands.
    boardActions_.push_back(Instance<Command::WaitForSpecialElectionCommand>(model));
    boardActions_.push_back(Instance<Command::AnnounceTop3StorageCardsToPresidentCommand>(model));
    boardActions_.push_back(Instance<Command::WaitForSelectPlayerForInspectCommand>(model));
    boardActions_.push_back(Instance<Command::WaitForExecutePlayerCommand>(model));
}

std::vector<Command::IBoardAction*> BoardActionCommandManager::FindRequiredBoardActions(
    const std::vector<BoardActionType>& active) const
{
    std::vector<Command::IBoardAction*> found;
    // The instances form the outer loop, so the result follows their order and not that of the
    // active list. A type without an instance is skipped silently.
    for (const auto& action : boardActions_)
        for (BoardActionType type : active)
            if (type == action->GetBoardAction()) found.push_back(action.get());
    return found;
}

std::vector<CommandPtr> BoardActionCommandManager::GetRequiredBoardActionsCommand(
    const std::vector<BoardActionType>& active)
{
    std::vector<CommandPtr> commands;
    for (Command::IBoardAction* action : FindRequiredBoardActions(active)) {
        CommandPtr command = action->CreateActionCommand(model_);
        // The prototype is asked, not the new command, which is why Instance has to set its
        // gameModel. A refused command is simply dropped.
        if (action->CanExecuteBoardAction()) commands.push_back(std::move(command));
    }
    return commands;
}

}  // namespace BoardGame::Logic
