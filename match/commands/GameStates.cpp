/*
 * Looks up a phase's text with the phase number as array index.
 */
#include "match/commands/GameStates.h"

#include <array>

namespace BoardGame::Command {

std::string_view GameStatesName(GameStates state)
{
    // Entries stand in enumerator order, so 11 gives "Night".
    static constexpr std::array<std::string_view, kLastGameState + 1> kNames{
        "NotStarted", "Reserved", "InPlay",    "Nomination",  "NightEnded", "Discussion",
        "Voting",     "Defense",  "FinalVote", "MayorAction", "LastMove",   "Night",
        "Handshake",  "Finished", "Legislation", "Execution", "Inspection"};
    const int index = static_cast<int>(state);
    // Rejects 17 or -1 before indexing; the caller then gets an empty view.
    if (!IsDefinedGameState(index)) return {};
    return kNames[static_cast<size_t>(index)];
}

}  // namespace BoardGame::Command
