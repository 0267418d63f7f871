#pragma once
// Whether the local player's in-match text chat may be switched on: not for a bot, not for a
// deserter, and not for a dead spectator while the match still runs. The validators come from
// the configuration's ordered list; asking stops at the first refusal.
#include <memory>
#include <string>
#include <vector>

#include "match/rules/PolicyCardGameData.h"

namespace BoardGame::Logic {

class GameModel;
class GameLogicDataManager;

class IChatActivationValidator {
public:
    virtual ~IChatActivationValidator() = default;
    virtual bool IsValid() const = 0;
};

class ChatActivationValidatorBase : public IChatActivationValidator {
public:
    explicit ChatActivationValidatorBase(GameModel& gameModel) : GameModel_(gameModel) {}

protected:
    GameModel& GameModel_;
};

// The local agent is not a bot.
class AIAgentChatActivationValidator : public ChatActivationValidatorBase {
public:
    using ChatActivationValidatorBase::ChatActivationValidatorBase;
    bool IsValid() const override;
};

// The local player is not among the match's deserters.
class DeserterPlayersChatActivationValidation : public ChatActivationValidatorBase {
public:
    using ChatActivationValidatorBase::ChatActivationValidatorBase;
    bool IsValid() const override;
};

// The local player is still in the game, or the match has finished.
class SpectatorPlayersChatActivationValidator : public ChatActivationValidatorBase {
public:
    using ChatActivationValidatorBase::ChatActivationValidatorBase;
    bool IsValid() const override;
};

class IChatActivationValidatorFactory {
public:
    virtual ~IChatActivationValidatorFactory() = default;
    virtual std::vector<std::unique_ptr<IChatActivationValidator>> CreateAllValidators() = 0;
};

class ChatActivationValidatorFactory : public IChatActivationValidatorFactory {
public:
    ChatActivationValidatorFactory(ChatActivationValidatorConfigRepository configRepository, GameModel& gameModel)
        : _configRepository(std::move(configRepository)), _gameModel(gameModel)
    {
    }
    // One validator per entry, in list order; an entry naming no known class is skipped
    // with an error log.
    std::vector<std::unique_ptr<IChatActivationValidator>> CreateAllValidators() override;

    // From the game-logic data manager's repository; without one (logged) the list is empty.
    static std::shared_ptr<ChatActivationValidatorFactory> FromLogicData(const GameLogicDataManager& logicData,
                                                                         GameModel& gameModel);
    // The validator the class name stands for, or null.
    static std::unique_ptr<IChatActivationValidator> Create(const std::string& validatorType, GameModel& gameModel);

private:
    ChatActivationValidatorConfigRepository _configRepository;
    GameModel& _gameModel;
};

class IChatActivationEvaluator {
public:
    virtual ~IChatActivationEvaluator() = default;
    virtual bool IsActivationAllowed() const = 0;
};

class ChatActivationEvaluator : public IChatActivationEvaluator {
public:
    // The validators are built once, here.
    explicit ChatActivationEvaluator(std::shared_ptr<IChatActivationValidatorFactory> validatorFactory);
    bool IsActivationAllowed() const override;
    size_t ValidatorCount() const { return _validators.size(); }

private:
    std::vector<std::unique_ptr<IChatActivationValidator>> _validators;
    std::shared_ptr<IChatActivationValidatorFactory> _validatorFactory;
};

// A deserter of the match: the rule set's deserter list when the policy-card models are bound
// to the game model, else the player controller's.
bool IsMatchDeserter(const GameModel& gameModel, int playerId);

}  // namespace BoardGame::Logic
