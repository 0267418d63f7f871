/*
 * Finds, adds and removes offline entries by player id, and takes a given card out of the last
 * moves on offer.
 */
#include "match/engine/PlayerRecords.h"

#include <algorithm>

namespace BoardGame::Logic {

// The pointer leads into the vector, so a later Add or Remove can leave it dangling.
OfflinePlayerEntry* OfflinePlayerList::Find(int id)
{
    for (auto& entry : players)
        if (entry.playerId == id) return &entry;
    return nullptr;
}

bool OfflinePlayerList::Contains(int id) const
{
    return std::any_of(players.begin(), players.end(), [id](const auto& e) { return e.playerId == id; });
}

void OfflinePlayerList::Add(int id, double offlineTime)
{
    // A second Add for the same id keeps the first offlineTime and both flags.
    if (Contains(id)) return;
    OfflinePlayerEntry entry;
    entry.playerId = id;
    entry.offlineTime = offlineTime;
    players.push_back(entry);
}

bool OfflinePlayerList::Remove(int id)
{
    return std::erase_if(players, [id](const auto& e) { return e.playerId == id; }) > 0;
}

void OfflinePlayerList::MarkAnnounced(int id)
{
    if (auto* entry = Find(id)) entry->announced = true;
}

std::vector<int> OfflinePlayerList::Ids() const
{
    std::vector<int> ids;
    for (auto& e : players) ids.push_back(e.playerId);
    return ids;
}

void LastMoveModel::RemoveLastMove(LastMove card)
{
    // Takes out every equal card; an absent one changes nothing.
    std::erase(availableLastMoves, card);
}

}  // namespace BoardGame::Logic
