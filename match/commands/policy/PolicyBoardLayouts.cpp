/*
 * Turns the repositories in the game data into the boards for one table size, and answers from the
 * same party groups whether Zulmek knows the other fascists; a missing repository gives an empty
 * list or false.
 */
#include "match/commands/policy/PolicyBoardLayouts.h"

#include "match/engine/GameLogicDataManager.h"
#include "match/rules/BoardRepository.h"
#include "match/rules/PartyGroupRepository.h"
#include "platform/core/Debug.h"

namespace BoardGame::Logic {

std::vector<PolicyBoardLayout> GetPolicyBoardLayouts(const GameLogicDataManager& data, int playerCount)
{
    std::vector<PolicyBoardLayout> layouts;
    auto groups = data.GetGameData<PartyGroupRepository>();
    auto boards = data.GetGameData<BoardRepository>();
    if (!groups || !boards) {
        Platform::Debug::LogError("[PolicyBoardLayouts] no party groups or boards in the game data");
        return layouts;
    }
    for (const PartyConfig& party : groups->GetMatchingPartyGroupsConfigs(playerCount)) {
        const BoardConfig* config = boards->GetMatchingBoardConfigs(party.partyType, playerCount);
        if (!config) continue;  // a party without a board (the radical)
        // The board's length is the number of its actions, so a configuration with five actions
        // makes a board of size 5.
        layouts.push_back({config->boardPartyType, static_cast<int>(config->boardActions.size()),
                           config->boardActions, config->startZulmekZone});
    }
    if (layouts.empty())
        Platform::Debug::LogError("[PolicyBoardLayouts] no boards for " + std::to_string(playerCount) + " players");
    return layouts;
}

bool DoesZulmekKnowOtherFascists(const GameLogicDataManager& data, int playerCount)
{
    auto groups = data.GetGameData<PartyGroupRepository>();
    // Unlike the layouts above, a missing repository is not logged here.
    return groups && groups->DoesZulmekKnowsOtherFascists(playerCount);
}

}  // namespace BoardGame::Logic
