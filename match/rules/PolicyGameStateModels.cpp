/*
 * Changes and queries the policy-card state records and ties their holder to one game model. The
 * helpers are linear scans that match by id. RegisterWith puts the game model's own models and the
 * holder's into the state manager in one fixed order, then sets pointers both ways; Of follows the
 * pointer back and the destructor clears it. The game model must outlive a bound holder, because
 * the destructor reads it through bound_.
 */
#include "match/rules/PolicyGameStateModels.h"

#include <algorithm>

#include "match/engine/GameModel.h"
#include "platform/core/Debug.h"

namespace BoardGame::Logic {

using Platform::Debug;

// Keeps one record per player: the first recharge appends one with a count of 1 and later ones
// raise it, so GetRechargeCount may stop at the first match.
void ExtraTimeModel::AddRechargeForPlayer(int playerId)
{
    for (auto& record : playersRecharge)
        if (record.playerId == playerId) {
            ++record.totalCountReserved;
            return;
        }
    PlayerRechargeData record;
    record.playerId = playerId;
    record.totalCountReserved = 1;
    playersRecharge.push_back(record);
}

int ExtraTimeModel::GetRechargeCount(int playerId) const
{
    for (const auto& record : playersRecharge)
        if (record.playerId == playerId) return record.totalCountReserved;
    return 0;
}

bool AllDeserterPlayers::IsDeserter(int playerId) const
{
    return std::find(deserterPlayerIds.begin(), deserterPlayerIds.end(), playerId) != deserterPlayerIds.end();
}

size_t RemoveCardsWithId(std::vector<PolicyCardModel>& cards, int id)
{
    return std::erase_if(cards, [id](const PolicyCardModel& c) { return c.Id == id; });
}

bool ContainsCardWithId(const std::vector<PolicyCardModel>& cards, int id)
{
    return std::any_of(cards.begin(), cards.end(), [id](const PolicyCardModel& c) { return c.Id == id; });
}

bool TryAddPolicy(GameBoard& board, const PolicyCardModel& card)
{
    // With a boardSize of 6, a count of 5 still accepts the card; a count of 6 refuses it and
    // leaves the board unchanged.
    if (board.GetEnactedPolicyCount() >= board.boardSize) {
        Debug::LogError("[GameBoard] board of party " + std::to_string(static_cast<int>(board.partyPartyType)) +
                        " is full (" + std::to_string(board.boardSize) + " slots); card " + std::to_string(card.Id) +
                        " refused");
        return false;
    }
    board.AddPolicy(card);
    return true;
}

PolicyGameStateModels::~PolicyGameStateModels()
{
    // A holder bound later may have taken the pointer over, so it is cleared only while it still
    // names this one.
    if (bound_ && bound_->policyGameStateModels == this) bound_->policyGameStateModels = nullptr;
}

void PolicyGameStateModels::RegisterWith(GameModel& gameModel)
{
    auto& manager = gameModel.gameStateDataManager;
    // Compares addresses, so another object registered under the deck's id does not count.
    const bool deckRegistered = manager.Find(gameModel.deckModel.GetId()) == &gameModel.deckModel;

    // The rule set's order; the engine registered its share already, so it is taken out and
    // put back in its place.
    const std::vector<IGameStateData*> ordered = {
        &gameModel.boardsModel,
        &gameModel.boardActionsModel,
        &conversationReserveGameStateModel,
        &gameModel.conversationGameStateModel,
        &gameModel.zulmekZoneModel,
        &gameModel.specialElectionModel,
        &inspectPlayerCardModel,
        &gameModel.governmentCabinetModel,
        &gameModel.vetoInfo,
        &gameModel.electionDataModel,
        &gameModel.electionRoundCounterModel,
        &chaosCardModel,
        &allDeserterPlayers,
        &extraTimeModel,
        &gameModel.executionModel,
        &radicalInfo,
        &gameModel.partyKnowledgeModel,
        &inspectTop3CardsModel,
        &enactedCardsDistance,
        &presidentCardsModel,
    };
    // Taking all of them out first lets the second pass alone decide the order, also on a repeated
    // call.
    for (IGameStateData* model : ordered) manager.UnRegister(model);
    if (deckRegistered) manager.UnRegister(&gameModel.deckModel);
    for (IGameStateData* model : ordered) manager.Register(model);
    if (deckRegistered) manager.Register(&gameModel.deckModel);

    if (bound_ && bound_ != &gameModel && bound_->policyGameStateModels == this) bound_->policyGameStateModels = nullptr;
    bound_ = &gameModel;
    gameModel.policyGameStateModels = this;
}

PolicyGameStateModels* PolicyGameStateModels::Of(const GameModel& gameModel)
{
    return gameModel.policyGameStateModels;
}

}  // namespace BoardGame::Logic
