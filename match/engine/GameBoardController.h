#pragma once
// Builds the boards of the policy-card game and enacts policies on them.
#include <vector>

#include "match/engine/PolicyStateModels.h"

namespace BoardGame::Logic {

// One board as a configuration lists it. Not the board configuration asset record of the rules
// (BoardConfig of BoardRepository.h), which shares this namespace.
struct BoardSetupConfig {
    PartyType party = PartyType::NoN;
    int size = 0;
    std::vector<BoardAction> actions;
    int startZulmekZone = 0;
};

class GameBoardController {
public:
    explicit GameBoardController(BoardsModel& boards) : boards_(boards) {}

    // One board per configuration; without the server's veto setting, VetoPolicy is left out.
    void Setup(const std::vector<BoardSetupConfig>& configs, int playerCount, bool vetoEnabled = true);
    // Adds the card to the board of its type, stores the filled slot's powers as the pending
    // actions and requests a refresh. False (logged) when there is no board for the card.
    bool EnactPolicy(const PolicyCardModel& card);
    bool AllSelectedBoardOccupied(PartyType party) const;
    std::vector<BoardActionType> GetBoardAction(PartyType party) const;

private:
    BoardsModel& boards_;
};

}  // namespace BoardGame::Logic
