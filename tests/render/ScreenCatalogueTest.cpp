// Every entry of the screen catalogue reaches the step it names: the shot command's list puts
// the expected transcript line at that step of that seeded match.
#include <filesystem>
#include <cstdlib>
#include <unistd.h>
#include <gtest/gtest.h>

#include <cstdio>
#include <fstream>
#include <map>
#include <sstream>
#include <string>
#include <tuple>
#include <vector>

namespace {

// The program locks its data folder: each test process gives the programs it runs a folder of
// its own, not the machine's default one that other processes may hold.
const bool kOwnDataFolder = [] {
    const auto dir = std::filesystem::temp_directory_path() / ("pv-render-data-" + std::to_string(::getpid()));
    return ::setenv("PARDAVEL_DATA_DIR", dir.c_str(), 0) == 0;
}();


struct Entry {
    std::string screen, rules;
    int players = 0, seed = 0, step = 0;
    std::string fragment;
};

std::vector<Entry> Catalogue()
{
    std::ifstream in(std::string(PARDAVEL_SOURCE_DIR) + "/tests/render/ScreenCatalogue.tsv");
    std::vector<Entry> out;
    std::string line;
    while (std::getline(in, line)) {
        if (line.empty() || line[0] == '#') continue;
        std::stringstream s(line);
        Entry e;
        std::string players, seed, step;
        std::getline(s, e.screen, '\t');
        std::getline(s, e.rules, '\t');
        std::getline(s, players, '\t');
        std::getline(s, seed, '\t');
        std::getline(s, step, '\t');
        std::getline(s, e.fragment);
        e.players = std::stoi(players), e.seed = std::stoi(seed), e.step = std::stoi(step);
        out.push_back(e);
    }
    return out;
}

std::string List(const Entry& e)
{
    const std::string command = std::string(PARDAVEL_PROGRAM) + " shot --list --rules " + e.rules + " --players " +
                                std::to_string(e.players) + " --seed " + std::to_string(e.seed);
    FILE* pipe = popen(command.c_str(), "r");
    std::string text;
    char buffer[4096];
    while (pipe && fgets(buffer, sizeof buffer, pipe)) text += buffer;
    if (pipe) pclose(pipe);
    return text;
}

TEST(ScreenCatalogueTest, EveryEntryReachesItsStep)
{
    const auto entries = Catalogue();
    ASSERT_FALSE(entries.empty());
    std::map<std::tuple<std::string, int, int>, std::string> lists;
    for (const auto& e : entries) {
        auto key = std::make_tuple(e.rules, e.players, e.seed);
        if (!lists.count(key)) lists[key] = List(e);
        const std::string& list = lists[key];
        const std::string prefix = "step " + std::to_string(e.step) + " ";
        const size_t at = list.find("\n" + prefix);
        ASSERT_NE(at, std::string::npos) << e.screen;
        const std::string line = list.substr(at + 1, list.find('\n', at + 1) - at - 1);
        EXPECT_NE(line.find(e.fragment), std::string::npos) << e.screen << ": " << line;
    }
}

}  // namespace
