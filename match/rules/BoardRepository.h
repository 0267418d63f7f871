#pragma once
// Board layouts of the policy-card game by player count and party: slots, the powers each
// slot triggers and where the leader zone starts.
#include <string>
#include <vector>

#include "foundation/ConfigurationManager.h"
#include "match/engine/PolicyStateModels.h"
#include "match/rules/AssetReader.h"

namespace BoardGame::Logic {

struct BoardActionTooltipConfig {
    std::string tooltipPopup;  // the popup shown for the slot on the board screen
};

struct BoardConfig {
    int minPlayerCountCanPlayWithBoard = 0;
    int maxPlayerCountCanPlayWithBoard = 0;
    PartyType boardPartyType = PartyType::NoN;
    // One per slot, first slot first; an empty list or NoAction is a plain slot. The slot
    // record is the board model's own, so a board is built from these as they are.
    std::vector<BoardAction> boardActions;
    int startZulmekZone = 0;
    // The tooltip of each slot ("boardActionTooltipConfig" of the slot in the asset).
    std::vector<BoardActionTooltipConfig> boardActionTooltips;
};

class BoardRepository : public Foundation::ScriptableGameData {
public:
    std::vector<BoardConfig> boardConfigs;

    // The first configuration of the party whose range holds the count (bounds inclusive).
    const BoardConfig* GetMatchingBoardConfigs(PartyType partyType, int playerCount) const;

    bool Read(const Foundation::Json& j, AssetReader& reader);
};

// Names of the policy-card enumerations as the assets spell them.
std::string_view PartyTypeName(PartyType type);
std::string_view BoardActionTypeName(BoardActionType type);

}  // namespace BoardGame::Logic
