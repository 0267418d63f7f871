// Whole offline matches of both rule sets judged by the independent referee from the files the
// program writes. A few seeds a seat count by default; PARDAVEL_SIM_SEEDS asks for more, and
// PARDAVEL_WIN_TABLE prints how the matches were won.
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iostream>
#include <map>
#include <sstream>
#include <string>

#include <unistd.h>

#include "app/OfflineMatch.h"
#include "foundation/JsonSerializer.h"
#include "tests/ShippedAssets.h"
#include "tests/replay/ReplayChecker.h"

namespace {

namespace fs = std::filesystem;

struct Judged {
    int exitCode = -1;
    ReplayCheck::Verdict verdict;
    std::string transcript;
};

std::string ReadAll(const fs::path& path)
{
    std::ifstream in(path);
    std::stringstream buffer;
    buffer << in.rdbuf();
    return buffer.str();
}

fs::path Scratch()
{
    // One folder a process: a long run may share the build folder with the suite.
    const fs::path dir = fs::path(PARDAVEL_BINARY_DIR) / "replay-check" / std::to_string(::getpid());
    fs::create_directories(dir);
    return dir;
}

// The shipped configuration with the bots of the first release: every bot votes yes and
// never asks for a veto or changes his candidate. The named seeds below found their faults
// with these bots.
fs::path AllYesAssets()
{
    const fs::path dir = Scratch() / "all-yes-assets";
    fs::remove_all(dir);
    fs::copy(TestSupport::ShippedAssetsFolder(), dir, fs::copy_options::recursive);
    const fs::path bots = dir / "AIBehaviorRepository.json";
    auto parsed = Foundation::JsonSerializer::Parse(ReadAll(bots));
    if (!parsed) return {};
    auto& config = (*parsed.value)["_behaviorConfig"][0];
    config["nominatedChancellor"] = Foundation::Json::object({{"constant", -1}});
    config["electionVote"] = Foundation::Json::object({{"constant", true}});
    config.erase("vetoRequest");
    config.erase("vetoConfirm");
    config.erase("candidateChange");
    std::ofstream(bots) << Foundation::JsonSerializer::DumpPretty(*parsed.value);
    return dir;
}

Judged PlayAndJudge(bool policy, int players, uint64_t seed, const fs::path& assets = {})
{
    const fs::path dir = Scratch();
    App::OfflineMatchOptions options;
    options.policyCard = policy;
    options.players = players;
    options.seed = seed;
    options.historyFile = (dir / "history.json").string();
    options.statsFile = (dir / "stats.json").string();
    options.assetsFolder = (assets.empty() ? TestSupport::ShippedAssetsFolder() : assets).string();
    std::ostringstream out, err;
    Judged judged;
    judged.exitCode = App::PlayOfflineMatch(options, out, err);
    judged.transcript = out.str();
    const std::string history = ReadAll(options.historyFile), stats = ReadAll(options.statsFile);
    judged.verdict = policy ? ReplayCheck::CheckPolicyMatch(history, stats, options.assetsFolder)
                            : ReplayCheck::CheckNightDayMatch(history, stats, options.assetsFolder);
    return judged;
}

std::string Faults(const ReplayCheck::Verdict& v)
{
    std::string out;
    for (const auto& f : v.faults) out += "\n  " + f;
    return out;
}

int Seeds()
{
    const char* env = std::getenv("PARDAVEL_SIM_SEEDS");
    return env ? std::max(1, std::atoi(env)) : 2;
}

}  // namespace

TEST(ReplayCheck, EverySeatCountOfBothRuleSetsPlaysByTheRules)
{
    std::map<std::string, std::map<std::string, int>> table;  // rule set -> win path -> matches
    std::map<std::string, int> reached;
    for (bool policy : {true, false}) {
        const auto& config = policy ? TestSupport::ShippedAssets().policyCard : TestSupport::ShippedAssets().nightAndDay;
        for (int players : config.SupportedPlayerCounts())
            for (int seed = 1; seed <= Seeds(); ++seed) {
                const auto judged = PlayAndJudge(policy, players, static_cast<uint64_t>(seed));
                const std::string what = std::string(policy ? "policy-card" : "night-and-day") + ", " +
                                         std::to_string(players) + " seats, seed " + std::to_string(seed);
                ASSERT_EQ(judged.exitCode, 0) << what;
                EXPECT_TRUE(judged.verdict.faults.empty()) << what << Faults(judged.verdict);
                EXPECT_FALSE(judged.verdict.winPath.empty()) << what;
                // The program's own result line names the same way to win.
                EXPECT_NE(judged.transcript.find("win (" + judged.verdict.winPath + ")"), std::string::npos)
                    << what << ": " << judged.verdict.winPath;
                table[policy ? "policy-card" : "night-and-day"][std::to_string(judged.verdict.winnerSide) + " " +
                                                                judged.verdict.winPath + " (" +
                                                                std::to_string(players) + ")"]++;
                for (const auto& path : judged.verdict.reached) reached[path]++;
            }
    }
    if (std::getenv("PARDAVEL_WIN_TABLE")) {
        for (const auto& [rules, paths] : table)
            for (const auto& [path, count] : paths) std::cout << rules << " | " << path << " | " << count << "\n";
        for (const auto& [path, count] : reached) std::cout << "reached | " << path << " | " << count << "\n";
    }
}

// Matches that once ended by a wrong rule.
TEST(ReplayCheck, NamedSeedsOnceWonWrongly)
{
    struct Case {
        bool policy;
        int players;
        uint64_t seed;
        const char* fault;
    };
    const Case cases[] = {
        {true, 10, 100, "a fascist win when the leader was merely named"},
        {true, 10, 134, "a fascist win from a leader elected before the zone"},
        {false, 10, 102, "a lone defender with a majority stayed"},
    };
    const fs::path allYes = AllYesAssets();
    ASSERT_FALSE(allYes.empty());
    for (const auto& c : cases) {
        const auto judged = PlayAndJudge(c.policy, c.players, c.seed, allYes);
        EXPECT_EQ(judged.exitCode, 0) << c.fault;
        EXPECT_TRUE(judged.verdict.faults.empty()) << c.fault << Faults(judged.verdict);
    }
}
