#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>

#include "app/OfflineMatch.h"

namespace {

struct Outcome {
    int code = -1;
    std::string out, err;
};

Outcome Play(App::OfflineMatchOptions options)
{
    std::ostringstream out, err;
    Outcome r;
    r.code = App::PlayOfflineMatch(options, out, err);
    r.out = out.str();
    r.err = err.str();
    return r;
}

Outcome Replay(App::ReplayOptions options)
{
    std::ostringstream out, err;
    Outcome r;
    r.code = App::ReplayMatch(options, out, err);
    r.out = out.str();
    r.err = err.str();
    return r;
}

std::string ResultLine(const std::string& out)
{
    auto at = out.find("result: ");
    return at == std::string::npos ? std::string() : out.substr(at, out.find('\n', at) - at);
}

// The transcript without its first line, which names how the match was started.
std::string Steps(const std::string& out) { return out.substr(out.find('\n') + 1); }

std::filesystem::path Temp(const std::string& name)
{
    auto dir = std::filesystem::path(PARDAVEL_BINARY_DIR) / "offline-match-test";
    std::filesystem::create_directories(dir);
    return dir / (::testing::UnitTest::GetInstance()->current_test_info()->name() + ("-" + name));
}

}  // namespace

TEST(OfflineMatch, BothRuleSetsPlayToAResultAndReplayTheSame)
{
    for (bool policy : {true, false}) {
        SCOPED_TRACE(policy ? "policy-card" : "night-and-day");
        App::OfflineMatchOptions options;
        options.policyCard = policy;
        options.seed = 11;
        options.historyFile = Temp(policy ? "policy.json" : "nightday.json").string();
        options.statsFile = Temp(policy ? "policy-stats.json" : "nightday-stats.json").string();
        const Outcome first = Play(options);
        ASSERT_EQ(first.code, 0) << first.err << first.out;
        EXPECT_NE(ResultLine(first.out).find(" win after "), std::string::npos) << first.out;
        EXPECT_NE(first.out.find("seat 7: "), std::string::npos) << "every role is listed";

        // The same seed plays the same match.
        options.historyFile.clear();
        options.statsFile.clear();
        EXPECT_EQ(Play(options).out, first.out);

        std::ifstream stats(Temp(policy ? "policy-stats.json" : "nightday-stats.json"));
        std::string record((std::istreambuf_iterator<char>(stats)), std::istreambuf_iterator<char>());
        EXPECT_NE(record.find("\"winner_side\""), std::string::npos) << record;

        App::ReplayOptions replay;
        replay.historyFile = Temp(policy ? "policy.json" : "nightday.json").string();
        const Outcome again = Replay(replay);
        ASSERT_EQ(again.code, 0) << again.err << again.out;
        EXPECT_EQ(Steps(again.out), Steps(first.out));
        replay.quiet = true;
        EXPECT_EQ(Replay(replay).out, ResultLine(first.out) + "\n");
    }
}

TEST(OfflineMatch, QuietPrintsOnlyTheResult)
{
    App::OfflineMatchOptions options;
    options.seed = 5;
    options.quiet = true;
    const Outcome r = Play(options);
    ASSERT_EQ(r.code, 0) << r.err;
    EXPECT_EQ(r.out, ResultLine(r.out) + "\n");
}

TEST(OfflineMatch, BadInputIsRefusedWithWhatIsAllowed)
{
    App::OfflineMatchOptions seats;
    seats.players = 3;
    Outcome r = Play(seats);
    EXPECT_EQ(r.code, 2);
    EXPECT_NE(r.err.find("5, 6, 7, 8, 9, 10"), std::string::npos) << r.err;

    App::OfflineMatchOptions unwritable;
    unwritable.historyFile = "/nonexistent-dir/history.json";
    EXPECT_EQ(Play(unwritable).code, 2);

    App::ReplayOptions missing;
    missing.historyFile = Temp("absent.json").string();
    EXPECT_EQ(Replay(missing).code, 2);

    std::ofstream(Temp("garbage.json")) << "{\"not\": \"a history\"";
    App::ReplayOptions garbage;
    garbage.historyFile = Temp("garbage.json").string();
    r = Replay(garbage);
    EXPECT_EQ(r.code, 2);
    EXPECT_NE(r.err.find("not a match history"), std::string::npos);
}
