#include <chrono>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <iostream>
#include <optional>
#include <random>
#include <string>
#include <thread>
#include <vector>

#include "app/OfflineMatch.h"

namespace {

void PrintHelp()
{
    std::cout << "pardavel - a social-deduction party game\n"
                 "\n"
                 "usage: pardavel <command> [options]\n"
                 "\n"
                 "commands:\n"
                 "  offline    a whole match against bots on this machine\n"
                 "             --rules policy|nightday   rule set (default policy)\n"
                 "             --players N               seats (default 7)\n"
                 "             --seed S                  random seed (default: a random one, printed)\n"
                 "             --realtime                play at the game's pace instead of the simulated clock\n"
                 "             --quiet                   print only the result\n"
                 "             --history FILE            write the match's command history\n"
                 "             --stats FILE              write the match statistics record\n"
                 "  replay FILE [--quiet]\n"
                 "             replay a written history through a fresh client and print the same transcript\n"
                 "  --help     show this text\n";
}

int Fail(const std::string& message)
{
    std::cerr << "pardavel: " << message << "\n";
    return 2;
}

std::optional<long long> Number(const std::string& text)
{
    if (text.empty()) return std::nullopt;
    char* end = nullptr;
    errno = 0;
    long long value = std::strtoll(text.c_str(), &end, 10);
    if (errno != 0 || *end != '\0') return std::nullopt;
    return value;
}

int RunOffline(const std::vector<std::string>& args)
{
    App::OfflineMatchOptions options;
    bool seeded = false;
    for (size_t i = 0; i < args.size(); ++i) {
        const std::string& a = args[i];
        auto value = [&](const char* name) -> std::optional<std::string> {
            if (i + 1 >= args.size()) return std::nullopt;
            (void)name;
            return args[++i];
        };
        if (a == "--rules") {
            auto v = value("--rules");
            if (!v || (*v != "policy" && *v != "nightday"))
                return Fail("--rules takes policy or nightday");
            options.policyCard = *v == "policy";
        } else if (a == "--players") {
            auto v = value("--players");
            auto n = v ? Number(*v) : std::nullopt;
            if (!n || *n < 1 || *n > 64) return Fail("--players takes a seat count");
            options.players = static_cast<int>(*n);
        } else if (a == "--seed") {
            auto v = value("--seed");
            auto n = v ? Number(*v) : std::nullopt;
            if (!n || *n < 0) return Fail("--seed takes a whole number, 0 or more");
            options.seed = static_cast<uint64_t>(*n);
            seeded = true;
        } else if (a == "--realtime") {
            options.realtime = true;
        } else if (a == "--quiet") {
            options.quiet = true;
        } else if (a == "--history") {
            auto v = value("--history");
            if (!v) return Fail("--history takes a file name");
            options.historyFile = *v;
        } else if (a == "--stats") {
            auto v = value("--stats");
            if (!v) return Fail("--stats takes a file name");
            options.statsFile = *v;
        } else {
            return Fail("unknown option '" + a + "' for offline (see --help)");
        }
    }
    if (!seeded) options.seed = std::random_device{}() % 1000000;
    return App::PlayOfflineMatch(options, std::cout, std::cerr);
}

int RunReplay(const std::vector<std::string>& args)
{
    App::ReplayOptions options;
    for (const auto& a : args) {
        if (a == "--quiet")
            options.quiet = true;
        else if (options.historyFile.empty() && a.rfind("--", 0) != 0)
            options.historyFile = a;
        else
            return Fail("unknown option '" + a + "' for replay (see --help)");
    }
    if (options.historyFile.empty()) return Fail("replay needs a history file");
    return App::ReplayMatch(options, std::cout, std::cerr);
}

}  // namespace

int main(int argc, char** argv)
{
    if (argc < 2 || std::strcmp(argv[1], "--help") == 0 || std::strcmp(argv[1], "-h") == 0) {
        PrintHelp();
        return 0;
    }
    std::vector<std::string> rest(argv + 2, argv + argc);
    const std::string command = argv[1];
    if (command == "offline") return RunOffline(rest);
    if (command == "replay") return RunReplay(rest);
    return Fail("unknown command '" + command + "' (see --help)");
}
