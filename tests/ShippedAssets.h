#pragma once
// The shipped game configuration, loaded once per test program.
#include <gtest/gtest.h>

#include <string>

#include "match/rules/RulesAssets.h"

namespace TestSupport {

inline const BoardGame::Logic::RulesAssets& ShippedAssets()
{
    static const BoardGame::Logic::RulesAssets assets = [] {
        std::string error;
        auto loaded = BoardGame::Logic::RulesAssets::Load(std::string(PARDAVEL_SOURCE_DIR) + "/match/rules/assets", &error);
        EXPECT_TRUE(loaded.has_value()) << error;
        return loaded ? *loaded : BoardGame::Logic::RulesAssets{};
    }();
    return assets;
}

}  // namespace TestSupport
