/*
 * Fills the shared boards model and plays policy cards onto it. Setup has to come first, since
 * EnactPolicy refuses a card whose type has no board. An accepted card leaves its slot's powers in
 * the model as pending actions, along with a refresh request for whoever reads the model.
 */
#include "match/engine/GameBoardController.h"

#include <algorithm>

#include "platform/core/Debug.h"

namespace BoardGame::Logic {

void GameBoardController::Setup(const std::vector<BoardSetupConfig>& configs, int playerCount, bool vetoEnabled)
{
    boards_.boards.clear();
    boards_.playerCount = playerCount;
    for (const auto& config : configs) {
        std::vector<BoardAction> actions = config.actions;
        // Strips the veto from a copy, so the caller's configuration keeps it; the slot itself
        // remains with its other powers.
        if (!vetoEnabled)
            for (auto& slot : actions) std::erase(slot.actionType, BoardActionType::VetoPolicy);
        // Boards are keyed by party, so a later configuration for the same party replaces the
        // earlier one.
        boards_.boards[config.party] = GameBoard(config.size, config.party, std::move(actions), config.startZulmekZone);
    }
}

bool GameBoardController::EnactPolicy(const PolicyCardModel& card)
{
    auto it = boards_.boards.find(card.LawType);
    if (it == boards_.boards.end()) {
        Platform::Debug::LogError("[GameBoardController] no board for card " + std::to_string(card.Id));
        return false;
    }
    // On a board of size 5 the fifth card arrives at count 4 and is accepted; a sixth finds count
    // 5 and is refused.
    if (it->second.GetEnactedPolicyCount() >= it->second.boardSize) {
        // A card past the last slot has no powers to read; the board stays as it is.
        Platform::Debug::LogError("[GameBoardController] board of card " + std::to_string(card.Id) +
                                  " is full; card refused");
        return false;
    }
    it->second.AddPolicy(card);
    // Read after AddPolicy, because the current powers are those of the slot just filled.
    boards_.SetPendingBoardActions(it->second.GetCurrentPolicyActionType());
    boards_.SetRefreshRequested(true);
    return true;
}

bool GameBoardController::AllSelectedBoardOccupied(PartyType party) const
{
    bool any = false;
    for (const auto& [type, board] : boards_.boards) {
        if (type != party) continue;
        any = true;
        if (!board.IsBoardSlotsFull()) return false;
    }
    // Without a board for the party the answer is false, not true by default.
    return any;
}

std::vector<BoardActionType> GameBoardController::GetBoardAction(PartyType party) const
{
    auto it = boards_.boards.find(party);
    return it == boards_.boards.end() ? std::vector<BoardActionType>{} : it->second.GetCurrentPolicyActionType();
}

}  // namespace BoardGame::Logic
