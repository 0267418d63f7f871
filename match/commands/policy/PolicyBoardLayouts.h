#pragma once
// The boards and party knowledge a table of a given size plays with, read from the game data.
// Kept apart from the game model's headers: the board repository's configuration record and
// the board controller's share a name.
#include <vector>

#include "match/engine/PolicyStateModels.h"

namespace BoardGame::Logic {

class GameLogicDataManager;

struct PolicyBoardLayout {
    PartyType party = PartyType::NoN;
    int size = 0;
    std::vector<BoardAction> actions;
    int startZulmekZone = 0;
};

// One layout per party of the matching party group that has a board for the count; empty
// (logged) when the game data has none.
std::vector<PolicyBoardLayout> GetPolicyBoardLayouts(const GameLogicDataManager& data, int playerCount);
bool DoesZulmekKnowOtherFascists(const GameLogicDataManager& data, int playerCount);

}  // namespace BoardGame::Logic
