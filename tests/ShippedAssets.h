#pragma once
// The shipped game configuration, loaded once per test program.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>

#include "match/rules/RulesAssets.h"

namespace TestSupport {

// The configuration folder of the source tree.
inline std::filesystem::path ShippedAssetsFolder()
{
    return std::filesystem::path(PARDAVEL_SOURCE_DIR) / "match" / "rules" / "assets";
}

inline const BoardGame::Logic::RulesAssets& ShippedAssets()
{
    static const BoardGame::Logic::RulesAssets assets = [] {
        std::string error;
        auto loaded = BoardGame::Logic::RulesAssets::Load(ShippedAssetsFolder().string(), &error);
        EXPECT_TRUE(loaded.has_value()) << error;
        return loaded ? *loaded : BoardGame::Logic::RulesAssets{};
    }();
    return assets;
}

}  // namespace TestSupport
