/*
 * Counts failed governments in a small model and tells the listeners after each change. The count
 * is not capped here: callers ask IsChaosFull whether the capacity is reached, and ResetChaos
 * brings it back to zero. The model's address is registered with the state manager for the
 * controller's lifetime, so that manager must outlive the controller.
 */
#include "match/rules/GameChaosController.h"

#include "match/engine/GameLogicDataManager.h"
#include "match/engine/GameStateDataManager.h"
#include "platform/core/Debug.h"

namespace BoardGame::Logic {

using Platform::Debug;

namespace {

GameChaosConfig ConfigFrom(const GameLogicDataManager& dataManager)
{
    if (auto config = dataManager.GetGameData<GameChaosConfig>()) return *config;
    GameChaosConfig fallback;
    Debug::LogError("[GameChaosController] no chaos configuration; capacity " +
                    std::to_string(fallback.maxChaosCapacity) + " used");
    return fallback;
}

}  // namespace

GameChaosController::GameChaosController(const GameChaosConfig& config, IGameStateDataManager* stateManager)
    : _gameChaosConfig(config), stateManager_(stateManager)
{
    _gameChaosModel.currentChaos = 0;
    _gameChaosModel.maxChaosCorruption = _gameChaosConfig.maxChaosCapacity;
    if (stateManager_) stateManager_->Register(&_gameChaosModel);
}

GameChaosController::GameChaosController(const GameLogicDataManager& dataManager, IGameStateDataManager* stateManager)
    : GameChaosController(ConfigFrom(dataManager), stateManager)
{
}

GameChaosController::~GameChaosController()
{
    // The manager was given this member's address, so the entry has to go before the model is
    // destroyed.
    if (stateManager_) stateManager_->UnRegister(&_gameChaosModel);
}

int GameChaosController::RegisterChaosChange(std::function<void(const GameChaosModel&)> listener)
{
    const int handle = nextHandle_++;
    _onChaosChange[handle] = std::move(listener);
    return handle;
}

void GameChaosController::UnRegisterChaosChange(int handle) { _onChaosChange.erase(handle); }

void GameChaosController::Notify()
{
    // Iterating a copy lets a listener register or unregister during the call; one removed midway
    // is still called in this round.
    auto listeners = _onChaosChange;
    for (auto& [handle, listener] : listeners)
        if (listener) listener(_gameChaosModel);
}

void GameChaosController::IncrementChaos()
{
    ++_gameChaosModel.currentChaos;
    Notify();
}

void GameChaosController::ResetChaos()
{
    _gameChaosModel.currentChaos = 0;
    Notify();
}

}  // namespace BoardGame::Logic
