#pragma once
// The chaos tracker: failed governments in a row. At its capacity the top policy is enacted
// without a government and the tracker starts again from zero.
#include <functional>
#include <map>
#include <memory>
#include <string>

#include "match/engine/PolicyStateModels.h"
#include "match/rules/PolicyCardGameData.h"

namespace BoardGame::Logic {

class IGameStateDataManager;
class GameLogicDataManager;

class GameChaosModel : public GameStateRecord<GameChaosModel> {
public:
    int currentChaos = 0;
    int maxChaosCorruption = 0;
    std::string GetId() const override { return "GChsM"; }
    // At or past the capacity.
    bool IsChaosFull() const { return currentChaos >= maxChaosCorruption; }
    template <typename S, typename V>
    static void Fields(S& s, V& v)
    {
        v("currentChaos", s.currentChaos);
        v("maxChaosCorruption", s.maxChaosCorruption);
    }
};

class IGameChaosController {
public:
    virtual ~IGameChaosController() = default;
    virtual GameChaosModel& GetChaosInfo() = 0;
    // Returns a handle for UnRegisterChaosChange.
    virtual int RegisterChaosChange(std::function<void(const GameChaosModel&)> listener) = 0;
    virtual void UnRegisterChaosChange(int handle) = 0;
    virtual void IncrementChaos() = 0;
    virtual void ResetChaos() = 0;
};

class GameChaosController : public IGameChaosController {
public:
    // The capacity comes from the configuration; the model is registered with the state manager
    // when one is given.
    GameChaosController(const GameChaosConfig& config, IGameStateDataManager* stateManager = nullptr);
    // Reads GameChaosConfig from the game-data manager; without one the default capacity is used
    // (logged).
    GameChaosController(const GameLogicDataManager& dataManager, IGameStateDataManager* stateManager = nullptr);
    ~GameChaosController() override;
    GameChaosController(const GameChaosController&) = delete;
    GameChaosController& operator=(const GameChaosController&) = delete;

    GameChaosModel& GetChaosInfo() override { return _gameChaosModel; }
    int RegisterChaosChange(std::function<void(const GameChaosModel&)> listener) override;
    void UnRegisterChaosChange(int handle) override;
    void IncrementChaos() override;
    void ResetChaos() override;

private:
    void Notify();

    std::map<int, std::function<void(const GameChaosModel&)>> _onChaosChange;
    int nextHandle_ = 1;
    GameChaosModel _gameChaosModel;
    GameChaosConfig _gameChaosConfig;
    IGameStateDataManager* stateManager_ = nullptr;
};

}  // namespace BoardGame::Logic
