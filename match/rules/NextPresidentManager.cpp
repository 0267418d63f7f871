/*
 * Picks the next president by letting a calculator propose seats until the validators accept one.
 * The current seat lives in the calculator's model, which the manager also registers with the
 * state manager, so the search, the backup and GetCurrentPresidentId work on the same object.
 * SetGameModel has to come before CalculateNextPresidentId, because the search needs the table's
 * size. A successful search tells the listeners; a failed one puts the old seat back. The factory
 * functions at the end build this set of objects from configuration.
 */
#include "match/rules/NextPresidentManager.h"

#include <algorithm>
#include <set>

#include "match/engine/GameModel.h"
#include "match/rules/PolicyGameStateModels.h"
#include "platform/core/Debug.h"

namespace BoardGame::Logic {

using Platform::Debug;

void OrderBasePresidentModel::ToJson(Json& out) const
{
    // The base writes its own field first, then the seat count is added to the same object.
    NextPresidentModel::ToJson(out);
    out["playerCount"] = playerCount;
}

bool OrderBasePresidentModel::FromJson(const Json& in)
{
    if (!NextPresidentModel::FromJson(in)) return false;
    // Read into a local, so playerCount changes only after a good read. A record without the key
    // keeps the present count and still succeeds.
    int count = playerCount;
    if (in.contains("playerCount") && !Foundation::JsonSerializer::Read(in, "playerCount", count)) return false;
    playerCount = count;
    return true;
}

OrderBaseNextPresidentCalculator::OrderBaseNextPresidentCalculator(int firstPresidentId)
{
    // Stored one seat early because CalculateNextPresident steps before it returns: a first
    // president of 0 is held as -1, and the first call gives (-1 + 1) % count = 0.
    _orderBasePresidentModel.nextPresidentPlayerId = firstPresidentId - 1;
}

void OrderBaseNextPresidentCalculator::SetGameModel(GameModel& gameModel)
{
    _gameModel = &gameModel;
    // The count is copied here, so the walk does not follow a later change in the game model once
    // the copy is positive.
    _orderBasePresidentModel.playerCount = gameModel.playerCount;
}

int OrderBaseNextPresidentCalculator::CalculateNextPresident()
{
    // Bound before the table was seated: the walk takes the table's size once it has one.
    if (_orderBasePresidentModel.playerCount <= 0 && _gameModel)
        _orderBasePresidentModel.playerCount = _gameModel->playerCount;
    const int count = _orderBasePresidentModel.playerCount;
    if (count <= 0) return _orderBasePresidentModel.nextPresidentPlayerId;  // no table: nothing to walk
    // With 5 seats, seat 4 is followed by 5 % 5 = 0. C++ keeps the sign of the dividend, so a
    // stored -3 gives -2 % 5 = -2, which the next line lifts to 3.
    int next = (_orderBasePresidentModel.nextPresidentPlayerId + 1) % count;
    if (next < 0) next += count;
    // The model moves on with each proposal, refused or not, which lets the next call go on to the
    // following seat.
    _orderBasePresidentModel.nextPresidentPlayerId = next;
    return next;
}

FixedNextPresidentCalculator::FixedNextPresidentCalculator(int constantPresidentId)
{
    _nextPresidentModel.nextPresidentPlayerId = constantPresidentId;
}

void FixedNextPresidentCalculator::ChangeSeed()
{
    // At a table of 5, seat 4 moves to 0. Without a game model the count is 0 and the seat is just
    // increased by one, with no wrapping.
    int next = _nextPresidentModel.nextPresidentPlayerId + 1;
    const int count = _gameModel ? _gameModel->playerCount : 0;
    // Wrapped round the table, so the seed never leaves the seats.
    if (count > 0) {
        next %= count;
        if (next < 0) next += count;
    }
    _nextPresidentModel.nextPresidentPlayerId = next;
}

bool AlivePlayer_NextPresidentValidator::IsPlayerIdValidForBeingPresident(int playerId) const
{
    // Until a game model is bound there is nothing to check against, so the seat is accepted; the
    // other validators do the same.
    if (!_gameModel) return true;
    return _gameModel->playerController->spectators.count(playerId) == 0;
}

bool NotDeserterPlayer_NextPresidentValidator::IsPlayerIdValidForBeingPresident(int playerId) const
{
    if (!_gameModel) return true;
    if (auto* states = PolicyGameStateModels::Of(*_gameModel)) return !states->allDeserterPlayers.IsDeserter(playerId);
    // Without the rule set's models the player controller's deserter list stands in.
    const auto& ids = _gameModel->playerController->deserterIds;
    return std::find(ids.begin(), ids.end(), playerId) == ids.end();
}

bool NotDcPlayer_NextPresidentValidator::IsPlayerIdValidForBeingPresident(int playerId) const
{
    if (!_gameModel) return true;
    const auto& ids = _gameModel->playerController->disconnectedPlayers;
    return std::find(ids.begin(), ids.end(), playerId) == ids.end();
}

NextPresidentManager::NextPresidentManager(std::unique_ptr<INextPresidentCalculator> calculator,
                                           std::vector<std::unique_ptr<INextPresidentValidator>> validators,
                                           IGameStateDataManager* stateManager)
    : _nextPresidentCalculator(std::move(calculator)), _nextPresidentValidators(std::move(validators)),
      stateManager_(stateManager)
{
    // A null calculator is replaced by the seat order from 0, and null validators are dropped
    // below, so the other methods can dereference both without a check.
    if (!_nextPresidentCalculator) _nextPresidentCalculator = std::make_unique<OrderBaseNextPresidentCalculator>(0);
    std::erase(_nextPresidentValidators, nullptr);
    // The state manager is given the address of a model inside the calculator, which this object
    // owns. The state manager must outlive this object, since the destructor calls it.
    if (stateManager_) stateManager_->Register(&_nextPresidentCalculator->GetNextPresidentModel());
}

NextPresidentManager::~NextPresidentManager()
{
    // Runs before the members are destroyed, so the model still exists while it is being
    // unregistered.
    if (stateManager_) stateManager_->UnRegister(&_nextPresidentCalculator->GetNextPresidentModel());
}

void NextPresidentManager::SetGameModel(GameModel& gameModel)
{
    _gameModel = &gameModel;
    _nextPresidentCalculator->SetGameModel(gameModel);
    for (auto& validator : _nextPresidentValidators) validator->SetGameModel(gameModel);
}

int NextPresidentManager::GetCurrentPresidentId() const
{
    return _nextPresidentCalculator->GetNextPresidentModel().nextPresidentPlayerId;
}

bool NextPresidentManager::CheckNextPresidentValidity(int playerId) const
{
    // One refusal is enough, and the remaining validators are then not asked. With no validators a
    // seat inside the table passes.
    for (const auto& validator : _nextPresidentValidators)
        if (!validator->IsPlayerIdValidForBeingPresident(playerId)) return false;
    return true;
}

bool NextPresidentManager::CalculateNextPresidentId()
{
    lastProposals_ = 0;
    const int count = _gameModel ? _gameModel->playerCount : 0;
    if (count <= 0) {
        Debug::LogError("[NextPresidentManager] no players at the table; no president chosen");
        return false;
    }
    NextPresidentModel& model = _nextPresidentCalculator->GetNextPresidentModel();
    // Kept because proposals and seed changes write to this same model; a search that fails
    // restores it.
    const int before = model.nextPresidentPlayerId;

    // The search ends once every seat has been proposed and refused. The fixed calculator
    // proposes one seat count + 1 times before it moves on, so the bound counts distinct seats;
    // the cap on proposals guards calculators that never reach some seat.
    std::set<int> refusedSeats;
    // For 5 seats the cap is 7 * 6 = 42. A fixed calculator that starts inside the table and is
    // refused everywhere needs 4 * 6 + 1 = 25 proposals, well below it. The cast makes the
    // multiplication 64-bit.
    const long long cap = static_cast<long long>(count + 2) * (count + 1);
    int tries = -1;
    bool found = false;
    while (lastProposals_ < cap) {
        const int proposal = _nextPresidentCalculator->CalculateNextPresident();
        ++lastProposals_;
        // A proposal outside the table never reaches the validators and is not counted as a
        // refused seat; it only uses up the cap.
        const bool inTable = proposal >= 0 && proposal < count;
        const bool valid = inTable && CheckNextPresidentValidity(proposal);
        ++tries;
        // Counting from -1, tries reaches 5 on the sixth proposal at a table of 5. The seed then
        // moves on and a new round of six begins.
        if (tries == count) {
            _nextPresidentCalculator->ChangeSeed();
            tries = -1;
        }
        if (valid) {
            found = true;
            break;
        }
        // The set ignores repeats, so a fixed seat refused six times still counts as one seat.
        if (inTable) refusedSeats.insert(proposal);
        if (static_cast<int>(refusedSeats.size()) >= count) break;
    }
    if (!found) {
        model.nextPresidentPlayerId = before;
        Debug::LogError("[NextPresidentManager] no seat of " + std::to_string(count) +
                        " may hold the presidency; president stays " + std::to_string(before));
        return false;
    }
    const int president = GetCurrentPresidentId();
    // The loop runs over a copy, so a listener may register or unregister while it is being
    // called. One removed during the round is still called in that round. Calls follow ascending
    // handles, that is, the order of registration.
    auto listeners = _onPresidentChanged;
    for (auto& [handle, listener] : listeners)
        if (listener) listener(president);
    return true;
}

int NextPresidentManager::RegisterToNextPresidentChanged(std::function<void(int)> listener)
{
    // Handles start at 1 and are not reused after a listener is removed.
    const int handle = nextHandle_++;
    _onPresidentChanged[handle] = std::move(listener);
    return handle;
}

void NextPresidentManager::UnRegisterFromNextPresidentChanged(int handle) { _onPresidentChanged.erase(handle); }

// Names are compared exactly, in spelling and case, so a changed letter in one of these strings
// makes a configuration that uses it lose that validator. A null result means the name is unknown.
std::unique_ptr<INextPresidentValidator> CreateNextPresidentValidator(const std::string& configType)
{
    if (configType == "AlivePlayer_NextPresidentValidatorTypeConfig")
        return std::make_unique<AlivePlayer_NextPresidentValidator>();
    if (configType == "NotDeserterPlayer_NextPresidentValidatoTypeConfig")
        return std::make_unique<NotDeserterPlayer_NextPresidentValidator>();
    if (configType == "NotDesertPlayer_NextPresidentValidatorTypeConfig")
        return std::make_unique<NotDesertPlayer_NextPresidentValidator>();
    if (configType == "NotDcPlayer_NextPresidentValidatorTypeConfig")
        return std::make_unique<NotDcPlayer_NextPresidentValidator>();
    return nullptr;
}

// The manager comes back without a game model; the caller has to bind one before the first search.
// An unknown calculator name falls back to the seat order with the configured firstPresidentId.
std::unique_ptr<NextPresidentManager> GetNextPresidentManager(const NextPresidentConfig& config,
                                                              IGameStateDataManager* stateManager)
{
    const auto& calc = config.nextPresidentCalculatorTypeConfig;
    std::unique_ptr<INextPresidentCalculator> calculator;
    if (calc.type == "FixedNextPresidentCalculatorConfig") {
        calculator = std::make_unique<FixedNextPresidentCalculator>(calc.constantPresidentId);
    } else {
        if (calc.type != "OrderBaseNextPresidentCalculatorConfig")
            Debug::LogError("[NextPresidentConfig] unknown calculator \"" + calc.type + "\"; the seat order is used");
        calculator = std::make_unique<OrderBaseNextPresidentCalculator>(calc.firstPresidentId);
    }
    std::vector<std::unique_ptr<INextPresidentValidator>> validators;
    for (const auto& entry : config.validatorsConfig) {
        auto validator = CreateNextPresidentValidator(entry.type);
        if (!validator) {
            Debug::LogError("[NextPresidentConfig] unknown validator \"" + entry.type + "\" skipped");
            continue;
        }
        validators.push_back(std::move(validator));
    }
    return std::make_unique<NextPresidentManager>(std::move(calculator), std::move(validators), stateManager);
}

}  // namespace BoardGame::Logic
