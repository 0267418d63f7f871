// Kept apart from the match headers: the rules' board records and the engine's share a name.
#include "tests/sim/PolicyAssets.h"

#include <gtest/gtest.h>

#include "match/rules/RulesAssets.h"
#include "tests/ShippedAssets.h"

namespace PolicySim {

namespace {
const BoardGame::Logic::RulesAssets& Loaded() { return TestSupport::ShippedAssets(); }
}  // namespace

std::shared_ptr<BoardGame::Logic::GameConfig> PolicyCardConfig()
{
    static const auto config = std::make_shared<BoardGame::Logic::GameConfig>(Loaded().policyCard);
    return config;
}

std::shared_ptr<BoardGame::Logic::GameLogicDataManager> PolicyCardGameData()
{
    auto data = std::make_shared<BoardGame::Logic::GameLogicDataManager>();
    if (Loaded().logic) Loaded().logic->Configure(*data);
    return data;
}

const BoardGame::Logic::AIBehaviorRepository* BotBehaviours()
{
    return Loaded().logic ? Loaded().logic->aiBehaviorRepository.get() : nullptr;
}

}  // namespace PolicySim
