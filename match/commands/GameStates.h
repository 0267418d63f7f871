#pragma once

#include <string_view>

namespace BoardGame::Command {

// The match phase held by the command checker; commands set it, written as its number.
enum class GameStates : int {
    NotStarted = 0,
    Reserved = 1,
    InPlay = 2,
    Nomination = 3,
    NightEnded = 4,
    Discussion = 5,
    Voting = 6,
    Defense = 7,
    FinalVote = 8,
    MayorAction = 9,
    LastMove = 10,
    Night = 11,
    Handshake = 12,
    Finished = 13,
    Legislation = 14,
    Execution = 15,
    Inspection = 16,
};

inline constexpr int kLastGameState = 16;

constexpr bool IsDefinedGameState(int value) { return value >= 0 && value <= kLastGameState; }

std::string_view GameStatesName(GameStates state);

}  // namespace BoardGame::Command
