// Loads the shipped configuration once for the night-and-day simulations. Kept apart from the
// match headers: the rules' asset records and the engine's board records share a name.
#include "tests/sim/NightDayAssets.h"

#include <gtest/gtest.h>

#include "match/rules/RulesAssets.h"

namespace NightDaySim {

namespace {
const BoardGame::Logic::RulesAssets& Loaded()
{
    static const BoardGame::Logic::RulesAssets assets = [] {
        std::string error;
        auto loaded = BoardGame::Logic::RulesAssets::Load(std::string(PARDAVEL_SOURCE_DIR) + "/match/rules/assets", &error);
        EXPECT_TRUE(loaded.has_value()) << error;
        return loaded ? *loaded : BoardGame::Logic::RulesAssets{};
    }();
    return assets;
}
}  // namespace

const BoardGame::Logic::GameConfig& NightAndDayConfig() { return Loaded().nightAndDay; }

const BoardGame::Logic::AIBehaviorRepository* BotBehaviours()
{
    return Loaded().logic ? Loaded().logic->aiBehaviorRepository.get() : nullptr;
}

}  // namespace NightDaySim
