/*
 * Decides whether the local player may use chat by asking a list of small checks that must all
 * agree. The factory turns the configured type names into validators, and the evaluator builds
 * them once and then queries them on each call. The validators keep a reference to the game model
 * instead of a copy, so answers follow the current match state and the model must outlive them.
 */
#include "match/rules/ChatActivationEvaluator.h"

#include <algorithm>

#include "match/engine/GameLogicDataManager.h"
#include "match/engine/GameModel.h"
#include "match/rules/PolicyGameStateModels.h"
#include "platform/core/Debug.h"

namespace BoardGame::Logic {

bool IsMatchDeserter(const GameModel& gameModel, int playerId)
{
    // Once the rule set's models are found, their answer is final; the player controller's list is
    // not consulted as well.
    if (auto* states = PolicyGameStateModels::Of(gameModel)) return states->allDeserterPlayers.IsDeserter(playerId);
    const auto& ids = gameModel.playerController->deserterIds;
    return std::find(ids.begin(), ids.end(), playerId) != ids.end();
}

bool AIAgentChatActivationValidator::IsValid() const { return !GameModel_.playerController->isBot; }

bool DeserterPlayersChatActivationValidation::IsValid() const
{
    return !IsMatchDeserter(GameModel_, GameModel_.playerController->localPlayerId);
}

bool SpectatorPlayersChatActivationValidator::IsValid() const
{
    // The finished state is tested only for a spectator, who gets chat back when the match ends.
    return !GameModel_.playerController->IsLocalPlayerSpectator() ||
           GameModel_.commandChecker.GetGameState() == Command::GameStates::Finished;
}

// Names are compared exactly, so different letter case counts as unknown. A new validator class
// needs a branch here before the configuration can use it.
std::unique_ptr<IChatActivationValidator> ChatActivationValidatorFactory::Create(const std::string& validatorType,
                                                                                 GameModel& gameModel)
{
    if (validatorType == "AIAgentChatActivationValidator")
        return std::make_unique<AIAgentChatActivationValidator>(gameModel);
    if (validatorType == "DeserterPlayersChatActivationValidation")
        return std::make_unique<DeserterPlayersChatActivationValidation>(gameModel);
    if (validatorType == "SpectatorPlayersChatActivationValidator")
        return std::make_unique<SpectatorPlayersChatActivationValidator>(gameModel);
    return nullptr;
}

std::shared_ptr<ChatActivationValidatorFactory> ChatActivationValidatorFactory::FromLogicData(
    const GameLogicDataManager& logicData, GameModel& gameModel)
{
    ChatActivationValidatorConfigRepository repository;
    // The configuration is copied, so the factory does not depend on the manager's object
    // afterwards.
    if (auto configured = logicData.GetGameData<ChatActivationValidatorConfigRepository>())
        repository = *configured;
    else
        Platform::Debug::LogError("[ChatActivationValidatorFactory] no chat validator configuration; none used");
    return std::make_shared<ChatActivationValidatorFactory>(std::move(repository), gameModel);
}

std::vector<std::unique_ptr<IChatActivationValidator>> ChatActivationValidatorFactory::CreateAllValidators()
{
    std::vector<std::unique_ptr<IChatActivationValidator>> validators;
    for (const auto& entry : _configRepository.validators) {
        auto validator = Create(entry.GetChatActivationValidatorType(), _gameModel);
        if (!validator) {
            Platform::Debug::LogError("[ChatActivationValidatorFactory] unknown validator \"" + entry.type +
                                      "\" skipped");
            // Only the unknown entry is lost and the remaining checks still apply. Skipping also
            // keeps null pointers out of the list, which IsActivationAllowed dereferences without
            // a test.
            continue;
        }
        validators.push_back(std::move(validator));
    }
    return validators;
}

ChatActivationEvaluator::ChatActivationEvaluator(std::shared_ptr<IChatActivationValidatorFactory> validatorFactory)
    : _validatorFactory(std::move(validatorFactory))
{
    // A null factory leaves the list empty.
    if (_validatorFactory) _validators = _validatorFactory->CreateAllValidators();
}

bool ChatActivationEvaluator::IsActivationAllowed() const
{
    // With no validators the answer is true, so an empty configuration allows chat.
    return std::all_of(_validators.begin(), _validators.end(), [](const auto& v) { return v->IsValid(); });
}

}  // namespace BoardGame::Logic
