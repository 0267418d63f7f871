#pragma once
// The shipped night-and-day configuration and the bots' behaviour, loaded once.
#include "match/rules/AIBehaviorRepository.h"
#include "match/rules/GameConfig.h"

namespace NightDaySim {

const BoardGame::Logic::GameConfig& NightAndDayConfig();
const BoardGame::Logic::AIBehaviorRepository* BotBehaviours();

}  // namespace NightDaySim
