#pragma once
// Players 0 .. n-1 named "p<i>", for seat tables in tests.
#include <string>
#include <vector>

#include "match/engine/PlayerRecords.h"

namespace ScreenTest {

inline std::vector<BoardGame::Logic::PlayerData> Players(int n) {
    std::vector<BoardGame::Logic::PlayerData> players;
    for (int i = 0; i < n; ++i)
        players.emplace_back("p" + std::to_string(i), i, "u" + std::to_string(i),
                             BoardGame::Logic::CosmeticProfileDataModel{}, 0);
    return players;
}

}  // namespace ScreenTest
