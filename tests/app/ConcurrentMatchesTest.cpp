#include <gtest/gtest.h>

#include <thread>
#include <vector>

#include "app/OfflineMatch.h"
#include "platform/core/ThreadScope.h"
#include "tests/ShippedAssets.h"

namespace {

struct Table {
    bool policyCard;
    int seats;
    uint64_t seed;
};

// Two whole seeded matches at once, one per thread, each on its thread's own loop, clock,
// generator and services: each plays exactly as it does alone on the main thread.
TEST(ConcurrentMatches, TwoMatchesOnTwoThreadsPlayAsEachDoesAlone)
{
    const auto& assets = TestSupport::ShippedAssets();
    const Table tables[] = {{true, 7, 5}, {false, 8, 6}};
    std::vector<App::BotMatchRun> alone;
    for (const Table& t : tables) alone.push_back(App::RunBotMatch(assets, t.policyCard, t.seats, t.seed));

    std::vector<App::BotMatchRun> together(2);
    std::vector<std::thread> threads;
    for (size_t i = 0; i < 2; ++i)
        threads.emplace_back([&, i] {
            Platform::ThreadScope scope;
            together[i] = App::RunBotMatch(assets, tables[i].policyCard, tables[i].seats, tables[i].seed);
        });
    for (auto& thread : threads) thread.join();

    for (size_t i = 0; i < 2; ++i) {
        SCOPED_TRACE(tables[i].policyCard ? "policy-card" : "night-and-day");
        ASSERT_TRUE(alone[i].finished);
        EXPECT_TRUE(together[i].finished);
        EXPECT_EQ(together[i].commandTexts, alone[i].commandTexts);
        EXPECT_EQ(together[i].finalState, alone[i].finalState);
        EXPECT_EQ(together[i].winnerSide, alone[i].winnerSide);
    }
}

}  // namespace
