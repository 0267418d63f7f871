#pragma once
// Compares exports of the whole game state: a fresh backup against the last one stored.
#include <memory>
#include <string>

namespace BoardGame::Logic {

class IGameStateDataManager;

class GameStateDataChecker {
public:
    // Without a manager the one in the service locator is used (none: every backup is empty).
    explicit GameStateDataChecker(IGameStateDataManager* gameStateDataManager = nullptr);

    bool IsStateChanged() const { return BackupGameData() != _previousData; }
    std::string BackupGameData() const;
    void UpdateState(std::string newData) { _previousData = std::move(newData); }

private:
    std::string _previousData;
    IGameStateDataManager* _gameStateDataManager = nullptr;
    std::shared_ptr<IGameStateDataManager> located_;
};

}  // namespace BoardGame::Logic
