/*
 * Builds a policy-card GameModel whose players, numbered from 0, are already seated, so a test
 * gets a usable game from one declaration.
 */
#pragma once
// A seated policy-card game model for the rules tests.
#include <string>
#include <vector>

#include "match/engine/GameModel.h"

namespace PolicyRulesTest {

inline std::vector<BoardGame::Logic::PlayerData> Seats(int count)
{
    std::vector<BoardGame::Logic::PlayerData> seats;
    for (int i = 0; i < count; ++i) {
        BoardGame::Logic::PlayerData p;
        p.playerName = "player" + std::to_string(i);
        p.userId = i;
        p.uuid = "uuid-" + std::to_string(i);
        seats.push_back(p);
    }
    return seats;
}

struct SeatedModel {
    // The initialiser of model runs before this body, so SetPlayers works on a constructed
    // GameModel.
    explicit SeatedModel(int players) { model.SetPlayers(Seats(players)); }
    BoardGame::Logic::GameModel model{BoardGame::Logic::MatchRuleSet::PolicyCard};
};

}  // namespace PolicyRulesTest
