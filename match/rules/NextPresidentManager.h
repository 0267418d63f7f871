#pragma once
// Who holds the next presidency: a calculator proposes a seat, validators accept or reject it,
// the manager asks until a proposal passes. Host and clients run the same steps, so a client can
// replay the host's choice.
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "match/engine/PolicyStateModels.h"
#include "match/rules/PolicyCardGameData.h"

namespace BoardGame::Logic {

class GameModel;
class IGameStateDataManager;

class NextPresidentModel : public GameStateRecord<NextPresidentModel> {
public:
    int nextPresidentPlayerId = -1;
    std::string GetId() const override { return "NPM"; }
    template <typename S, typename V>
    static void Fields(S& s, V& v)
    {
        v("nextPresidentPlayerId", s.nextPresidentPlayerId);
    }
};

class OrderBasePresidentModel : public NextPresidentModel {
public:
    int playerCount = 0;
    void ToJson(Json& out) const override;
    bool FromJson(const Json& in) override;
};

class INextPresidentCalculator {
public:
    virtual ~INextPresidentCalculator() = default;
    virtual void SetGameModel(GameModel& gameModel) = 0;
    virtual int CalculateNextPresident() = 0;
    virtual NextPresidentModel& GetNextPresidentModel() = 0;
    virtual void ChangeSeed() = 0;
};

class INextPresidentValidator {
public:
    virtual ~INextPresidentValidator() = default;
    virtual void SetGameModel(GameModel& gameModel) = 0;
    virtual bool IsPlayerIdValidForBeingPresident(int playerId) const = 0;
};

class INextPresidentManager {
public:
    virtual ~INextPresidentManager() = default;
    virtual void SetGameModel(GameModel& gameModel) = 0;
    virtual int GetCurrentPresidentId() const = 0;
    // True when a seat passed; false (logged, model unchanged) when none can.
    virtual bool CalculateNextPresidentId() = 0;
    // Returns a handle for UnRegisterFromNextPresidentChanged.
    virtual int RegisterToNextPresidentChanged(std::function<void(int)> listener) = 0;
    virtual void UnRegisterFromNextPresidentChanged(int handle) = 0;
};

// Walks the seats in ascending order from the first president, wrapping.
class OrderBaseNextPresidentCalculator : public INextPresidentCalculator {
public:
    explicit OrderBaseNextPresidentCalculator(int firstPresidentId);
    void SetGameModel(GameModel& gameModel) override;
    int CalculateNextPresident() override;
    NextPresidentModel& GetNextPresidentModel() override { return _orderBasePresidentModel; }
    void ChangeSeed() override {}

private:
    OrderBasePresidentModel _orderBasePresidentModel;
    GameModel* _gameModel = nullptr;
};

// Proposes one seat until the manager moves it on by one (wrapping round the table).
class FixedNextPresidentCalculator : public INextPresidentCalculator {
public:
    explicit FixedNextPresidentCalculator(int constantPresidentId);
    void SetGameModel(GameModel& gameModel) override { _gameModel = &gameModel; }
    int CalculateNextPresident() override { return _nextPresidentModel.nextPresidentPlayerId; }
    NextPresidentModel& GetNextPresidentModel() override { return _nextPresidentModel; }
    void ChangeSeed() override;

private:
    NextPresidentModel _nextPresidentModel;
    GameModel* _gameModel = nullptr;
};

class NextPresidentValidatorBase : public INextPresidentValidator {
public:
    void SetGameModel(GameModel& gameModel) override { _gameModel = &gameModel; }

protected:
    GameModel* _gameModel = nullptr;
};

// Not out of the game (dead or executed).
class AlivePlayer_NextPresidentValidator : public NextPresidentValidatorBase {
public:
    bool IsPlayerIdValidForBeingPresident(int playerId) const override;
};
// Not in the deserters' list.
class NotDeserterPlayer_NextPresidentValidator : public NextPresidentValidatorBase {
public:
    bool IsPlayerIdValidForBeingPresident(int playerId) const override;
};
// The same test under its second configuration name.
class NotDesertPlayer_NextPresidentValidator : public NotDeserterPlayer_NextPresidentValidator {};
// Not disconnected.
class NotDcPlayer_NextPresidentValidator : public NextPresidentValidatorBase {
public:
    bool IsPlayerIdValidForBeingPresident(int playerId) const override;
};

class NextPresidentManager : public INextPresidentManager {
public:
    // Registers the calculator's model with the manager when one is given.
    NextPresidentManager(std::unique_ptr<INextPresidentCalculator> calculator,
                         std::vector<std::unique_ptr<INextPresidentValidator>> validators,
                         IGameStateDataManager* stateManager = nullptr);
    ~NextPresidentManager() override;
    NextPresidentManager(const NextPresidentManager&) = delete;
    NextPresidentManager& operator=(const NextPresidentManager&) = delete;

    void SetGameModel(GameModel& gameModel) override;
    int GetCurrentPresidentId() const override;
    bool CalculateNextPresidentId() override;
    int RegisterToNextPresidentChanged(std::function<void(int)> listener) override;
    void UnRegisterFromNextPresidentChanged(int handle) override;

    bool CheckNextPresidentValidity(int playerId) const;
    INextPresidentCalculator& GetCalculator() { return *_nextPresidentCalculator; }
    // Proposals asked by the last search.
    int LastProposalCount() const { return lastProposals_; }

private:
    std::unique_ptr<INextPresidentCalculator> _nextPresidentCalculator;
    std::vector<std::unique_ptr<INextPresidentValidator>> _nextPresidentValidators;
    std::map<int, std::function<void(int)>> _onPresidentChanged;
    int nextHandle_ = 1;
    GameModel* _gameModel = nullptr;
    IGameStateDataManager* stateManager_ = nullptr;
    int lastProposals_ = 0;
};

// Calculator, validators in list order and the manager, from the configuration. Validator
// names the configuration does not know are skipped with an error log.
std::unique_ptr<NextPresidentManager> GetNextPresidentManager(const NextPresidentConfig& config,
                                                              IGameStateDataManager* stateManager = nullptr);
std::unique_ptr<INextPresidentValidator> CreateNextPresidentValidator(const std::string& configType);

}  // namespace BoardGame::Logic
