// Developer builds only: the season-pass and daily-reward sandboxes as developer scenes.
#include <gtest/gtest.h>

#include <sstream>

#include "devtools/dev/DevScenes.h"
#include "foundation/ServiceLocator.h"

namespace {

using Devtools::Dev::DevSceneIo;
using Devtools::Dev::DevScenes;

// Runs developer scenes by name with scripted arguments and typed input, and judges them by their
// exit code and printed text. The tests go through RunScene, which registers the scenes afresh,
// gives each run its own string streams and hands back what the scene left in them.
struct Ran {
    int code;
    std::string out, err;
};

Ran RunScene(const std::string& name, const std::vector<std::string>& args, const std::string& input = "")
{
    // The clear comes before the registration, so each run starts from new services. Were the
    // first run's 100 points still there, the typed run's first two presses would reach 200 and
    // fail the test.
    Foundation::ServiceLocator::Clear();
    DevScenes::RegisterAll();
    std::istringstream in(input);
    std::ostringstream out, err;
    DevSceneIo io{in, out, err};
    const int code = DevScenes::Run(name, args, io);
    return {code, out.str(), err.str()};
}

TEST(MetaSandboxScenes, TheUpArrowAddsFiftyPointsThroughTheLocatorsProgressor)
{
    const auto pressed = RunScene("sp-presentation", {"--up", "2"});
    ASSERT_EQ(pressed.code, 0) << pressed.err;
    EXPECT_NE(pressed.out.find("score 0,"), std::string::npos) << pressed.out;
    EXPECT_NE(pressed.out.find("score 100,"), std::string::npos) << pressed.out;
    // Three presses before quit give 3 x 50 = 150 and left adds nothing; reading the up after quit
    // would print 200.
    const auto typed = RunScene("sp-presentation", {}, "up\nleft\nup\nup\nquit\nup\n");
    ASSERT_EQ(typed.code, 0) << typed.err;
    EXPECT_NE(typed.out.find("score 150,"), std::string::npos) << typed.out;
    EXPECT_EQ(typed.out.find("score 200,"), std::string::npos) << "keys after quit are not read: " << typed.out;
    EXPECT_NE(typed.err.find("keys: up, quit"), std::string::npos);
}

TEST(MetaSandboxScenes, TheDailyRewardMockReplaysItsSeedAndClaimsTodaysPackage)
{
    const auto first = RunScene("daily-reward-mock", {"--seed", "5", "--claim"});
    ASSERT_EQ(first.code, 0) << first.err;
    EXPECT_NE(first.out.find("streak (set 1): level 4 of 7"), std::string::npos) << first.out;
    EXPECT_NE(first.out.find("claim of day 4: claimed"), std::string::npos) << first.out;
    EXPECT_EQ(RunScene("daily-reward-mock", {"--seed", "5", "--claim"}).out, first.out);
    // Without this, a scene that ignored its seed would still pass the replay check above.
    EXPECT_NE(RunScene("daily-reward-mock", {"--seed", "6"}).out, RunScene("daily-reward-mock", {"--seed", "5"}).out);
}

TEST(MetaSandboxScenes, BadOptionsExitTwo)
{
    // One case each for a missing value, a negative count, a seed that is no number and an unknown
    // option.
    for (const auto& [scene, args] : std::vector<std::pair<std::string, std::vector<std::string>>>{
             {"sp-presentation", {"--up"}},
             {"sp-presentation", {"--up", "-1"}},
             {"daily-reward-mock", {"--seed", "x"}},
             {"daily-reward-mock", {"--bogus"}}})
        EXPECT_EQ(RunScene(scene, args).code, 2) << scene;
}

}  // namespace
