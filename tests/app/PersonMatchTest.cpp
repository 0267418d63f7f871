/*
 * Plays matches in which seat 0 is driven through the match screen and the other seats fill the
 * table, then checks how they end. The first test takes a table of rule set, seat count and person
 * behaviour through App::RunPersonMatch and inspects the returned record. The second drives an
 * AIGamePlayManager by hand, ticking the shared main loop until the match is under way and then
 * requesting a kill. The last checks the seat limits as text, without playing.
 */
#include <gtest/gtest.h>

#include <cstdlib>
#include <string>
#include <vector>

#include "app/OfflineMatch.h"
#include "match/engine/CommandFlow.h"
#include "match/engine/GameModel.h"
#include "net/AIGamePlayManager.h"
#include "platform/core/Loop.h"
#include "tests/ShippedAssets.h"

namespace {

// Seeds per case: a few in CI, more with PARDAVEL_SIM_SEEDS.
int Seeds()
{
    // Unset or empty gives one seed. Text that is not a number reads as 0 and is raised to 1, as
    // is a negative count, so the seed loop runs at least once.
    if (const char* env = std::getenv("PARDAVEL_SIM_SEEDS"); env && *env) return std::max(1, std::atoi(env));
    return 1;
}

struct Case {
    bool policy;
    int seats;
    const char* person;
};

// Whole matches with seat 0 on the screen: each ends with a result, leaves no popup open but
// the result's, and a seed plays the same match again.
TEST(PersonMatch, WholeMatchesThroughTheScreenEndAndReplay)
{
    const auto& assets = TestSupport::ShippedAssets();
    std::vector<Case> cases;
    // Three behaviours over four tables give 12 cases; the two sweeps below add 6 and 5 with
    // "auto", 23 in all.
    for (const char* person : {"auto", "idle", "late"}) {
        cases.push_back({true, 5, person});
        cases.push_back({true, 8, person});
        cases.push_back({false, 6, person});
        cases.push_back({false, 9, person});
    }
    for (int seat = 5; seat <= 10; ++seat) cases.push_back({true, seat, "auto"});
    for (int seat = 6; seat <= 10; ++seat) cases.push_back({false, seat, "auto"});
    for (const auto& c : cases)
        for (int s = 0; s < Seeds(); ++s) {
            // Seat count and round both shift the seed: five seats start at 11 + 0 + 5 = 16, and
            // the next round plays 23.
            const uint64_t seed = 11 + static_cast<uint64_t>(s) * 7 + static_cast<uint64_t>(c.seats);
            SCOPED_TRACE(std::string(c.policy ? "policy-card " : "night-and-day ") + std::to_string(c.seats) + " " +
                         c.person + " seed " + std::to_string(seed));
            const auto run = App::RunPersonMatch(assets, c.policy, c.seats, seed, c.person);
            ASSERT_TRUE(run.finished);
            EXPECT_GE(run.winnerSide, 0);
            EXPECT_EQ(run.routinesLeft, 0);
            if (std::string(c.person) == "idle") EXPECT_EQ(run.clicks, 0);
            EXPECT_FALSE(run.moderator.empty()) << "the moderator spoke on seat 0's screen";
            // The size is asserted before the loop indexes by seat. Seat 0 is left out of the
            // comparison because the others are measured against the host's final state.
            ASSERT_EQ(run.agentStates.size(), static_cast<size_t>(c.seats));
            for (int seat = 1; seat < c.seats; ++seat)
                EXPECT_EQ(run.agentStates[static_cast<size_t>(seat)], run.finalState) << "seat " << seat + 1 << " ends as the host";
            for (const auto& popup : run.openPopups)
                EXPECT_TRUE(popup.find("MatchResult") != std::string::npos || popup.find("Moderator") != std::string::npos)
                    << "left open: " << popup;
            // Replaying doubles the cost, so only the first seed at the smallest table of each
            // rule set is played twice.
            if (s == 0 && c.seats == (c.policy ? 5 : 6)) {
                const auto again = App::RunPersonMatch(assets, c.policy, c.seats, seed, c.person);
                EXPECT_EQ(again.commandTexts, run.commandTexts);
                EXPECT_EQ(again.moderator, run.moderator);
                EXPECT_EQ(again.clicks, run.clicks);
            }
        }
}

// Offline the person's agent hosts: the leave button's kill request ends the match.
TEST(PersonMatch, LeavingEndsTheOfflineMatch)
{
    const auto& assets = TestSupport::ShippedAssets();
    App::MatchScope scope(3);
    EssentialServices::Network::AIGamePlayManager manager(assets, BoardGame::Logic::MatchRuleSet::NightAndDay, 6);
    manager.UseScreenForLocalSeat(3);
    manager.Setup();
    ASSERT_NE(manager.LocalScreen(), nullptr);
    // 200 ticks of 0.25 move the loop on by 50, and the check after it proves the match had not
    // ended by itself before the kill.
    for (int frame = 0; frame < 200; ++frame) Platform::Loop::Main().Tick(0.25);
    EXPECT_FALSE(manager.IsFinished());
    // No tick follows the request, so both flags must already be set when the call returns.
    manager.HostModel().commandFlow->RequestKill();
    EXPECT_TRUE(manager.PersonLeft());
    EXPECT_TRUE(manager.IsFinished());
}

TEST(PersonMatch, SeatCountsOutsideTheTableAreRefusedByName)
{
    // An empty string means the count is accepted. A refusal must name the allowed range or the
    // rejected count.
    EXPECT_EQ(App::ScreenSeatCountError(true, 5), "");
    EXPECT_EQ(App::ScreenSeatCountError(false, 10), "");
    EXPECT_NE(App::ScreenSeatCountError(false, 5).find("6 to 10"), std::string::npos);
    EXPECT_NE(App::ScreenSeatCountError(true, 11).find("not 11"), std::string::npos);
}

}  // namespace
