#pragma once
// The shipped policy-card configuration and game data, loaded once for the simulations.
#include <memory>

#include "match/engine/GameLogicDataManager.h"
#include "match/rules/AIBehaviorRepository.h"
#include "match/rules/GameConfig.h"

namespace PolicySim {

std::shared_ptr<BoardGame::Logic::GameConfig> PolicyCardConfig();
// A fresh data manager filled by the shipped logic configurer.
std::shared_ptr<BoardGame::Logic::GameLogicDataManager> PolicyCardGameData();
const BoardGame::Logic::AIBehaviorRepository* BotBehaviours();

}  // namespace PolicySim
