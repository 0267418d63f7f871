/*
 * Adds players and deserters to the match statistics record, keeping the uuids added this way
 * unique within each list by searching it first. The lists are separate, so one uuid may stand in
 * both.
 */
#include "match/rules/MatchStatsData.h"

#include <algorithm>

#include "platform/core/Debug.h"

namespace BoardGame::Logic {

using Platform::Debug;

bool MatchStatsData::AddPlayer(PlayerMatchData player)
{
    bool listed = std::any_of(players.begin(), players.end(),
                              [&](const PlayerMatchData& p) { return p.uuid == player.uuid; });
    if (listed) {
        Debug::LogWarning("[MatchStatsData] player " + player.uuid + " already listed; skipped");
        return false;
    }
    players.push_back(std::move(player));
    return true;
}

bool MatchStatsData::AddDeserter(const Command::DeserterPlayer& deserter)
{
    // Without this check the first deserter lacking a uuid would be stored and later ones dropped
    // as its duplicates.
    if (deserter.uuid.empty()) {
        Debug::LogWarning("[MatchStatsData] deserter without uuid; skipped");
        return false;
    }
    bool listed = std::any_of(deserterPlayers.begin(), deserterPlayers.end(),
                              [&](const Command::DeserterPlayer& d) { return d.uuid == deserter.uuid; });
    if (listed) return false;
    deserterPlayers.push_back(deserter);
    return true;
}

}  // namespace BoardGame::Logic
