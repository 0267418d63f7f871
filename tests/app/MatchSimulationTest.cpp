// Whole all-bot matches through the program's own offline bootstrap, for both rule sets and
// every seat count the role sets serve, over a range of seeds (PARDAVEL_SIM_SEEDS for more).
#include <gtest/gtest.h>

#include <cstdlib>
#include <string>

#include "app/OfflineMatch.h"
#include "foundation/JsonSerializer.h"
#include "match/rules/RulesAssets.h"

namespace {

const BoardGame::Logic::RulesAssets& Assets()
{
    static const BoardGame::Logic::RulesAssets assets = [] {
        std::string error;
        auto loaded = BoardGame::Logic::RulesAssets::Load(std::string(PARDAVEL_SOURCE_DIR) + "/match/rules/assets", &error);
        EXPECT_TRUE(loaded.has_value()) << error;
        return loaded ? *loaded : BoardGame::Logic::RulesAssets{};
    }();
    return assets;
}

int Seeds()
{
    const char* env = std::getenv("PARDAVEL_SIM_SEEDS");
    return env ? std::max(1, std::atoi(env)) : 3;
}

constexpr size_t kMaxCommands = 3000;

// The parts (game model, then each state model by id) in which two final states differ.
std::string DifferingParts(const std::string& a, const std::string& b)
{
    auto split = [](const std::string& s) {
        auto bar = s.find('|');
        auto model = nlohmann::ordered_json::parse(s.substr(0, bar), nullptr, false);
        auto states = nlohmann::ordered_json::parse(bar == std::string::npos ? "{}" : s.substr(bar + 1), nullptr, false);
        states["<game model>"] = model;
        return states;
    };
    auto x = split(a), y = split(b);
    std::string out;
    if (!x.is_object() || !y.is_object()) return "unreadable";
    for (auto it = x.begin(); it != x.end(); ++it)
        if (!y.contains(it.key()) || y[it.key()] != it.value()) out += it.key() + " ";
    return out;
}

}  // namespace

TEST(MatchSimulation, EveryTableEndsDeterministicallyAndItsHistoryReplaysToTheSameState)
{
    for (bool policy : {true, false}) {
        const auto& config = policy ? Assets().policyCard : Assets().nightAndDay;
        ASSERT_FALSE(config.SupportedPlayerCounts().empty());
        for (int players : config.SupportedPlayerCounts()) {
            for (int seed = 1; seed <= Seeds(); ++seed) {
                SCOPED_TRACE((policy ? "policy-card, " : "night-and-day, ") + std::to_string(players) + " seats, seed " +
                             std::to_string(seed));
                const auto run = App::RunBotMatch(Assets(), policy, players, static_cast<uint64_t>(seed));
                ASSERT_TRUE(run.finished);
                EXPECT_GE(run.winnerSide, 0);
                EXPECT_LT(run.commandTexts.size(), kMaxCommands);
                EXPECT_EQ(run.routinesLeft, 0) << "every agent stops in the frame the match ends";

                const auto again = App::RunBotMatch(Assets(), policy, players, static_cast<uint64_t>(seed));
                EXPECT_EQ(again.commandTexts, run.commandTexts) << "a seed replays the same match";

                const auto replay = App::ReplayBotMatch(Assets(), policy, players, run.commandTexts);
                ASSERT_TRUE(replay.finished);
                EXPECT_EQ(replay.winnerSide, run.winnerSide);
                EXPECT_EQ(replay.commandTexts, run.commandTexts);
                // The speaking-time bookkeeping ("PsVCM") is measured on each client's own clock,
                // and a replay runs faster than the match did; everything else must agree.
                std::string differing = DifferingParts(replay.finalState, run.finalState);
                if (differing == "PsVCM ") differing.clear();
                EXPECT_EQ(differing, "");
            }
        }
    }
}
