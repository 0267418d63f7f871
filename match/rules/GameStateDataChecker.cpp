/*
 * Exports the game state through a manager that is passed in or else looked up once, at
 * construction.
 */
#include "match/rules/GameStateDataChecker.h"

#include "foundation/ServiceLocator.h"
#include "match/engine/GameStateDataManager.h"
#include "platform/core/Debug.h"

namespace BoardGame::Logic {

GameStateDataChecker::GameStateDataChecker(IGameStateDataManager* gameStateDataManager)
    : _gameStateDataManager(gameStateDataManager)
{
    if (!_gameStateDataManager) {
        // Holding the shared_ptr keeps the located manager alive behind the raw pointer. A manager
        // passed in is not owned and must outlive the checker.
        located_ = Foundation::ServiceLocator::TryFind<IGameStateDataManager>();
        _gameStateDataManager = located_.get();
        if (!_gameStateDataManager) Platform::Debug::LogWarning("[GameStateDataChecker] no game-state data manager found");
    }
}

std::string GameStateDataChecker::BackupGameData() const
{
    return _gameStateDataManager ? _gameStateDataManager->BackupAllData() : std::string();
}

}  // namespace BoardGame::Logic
