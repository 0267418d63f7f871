// Loads the shipped configuration once for the night-and-day simulations. Kept apart from the
// match headers: the rules' asset records and the engine's board records share a name.
#include "tests/sim/NightDayAssets.h"

#include <gtest/gtest.h>

#include "match/rules/RulesAssets.h"
#include "tests/ShippedAssets.h"

namespace NightDaySim {

namespace {
const BoardGame::Logic::RulesAssets& Loaded() { return TestSupport::ShippedAssets(); }
}  // namespace

const BoardGame::Logic::GameConfig& NightAndDayConfig() { return Loaded().nightAndDay; }

const BoardGame::Logic::AIBehaviorRepository* BotBehaviours()
{
    return Loaded().logic ? Loaded().logic->aiBehaviorRepository.get() : nullptr;
}

}  // namespace NightDaySim
