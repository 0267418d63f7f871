// Whole all-bot matches on the simulated clock, one core, beside only decoding and encoding
// the same matches' command texts. Counters: "matches/s" and "vs_codec" (whole-match time /
// codec time, measured in the same run). A run of exactly N matches each, for the memory figure:
//   PARDAVEL_BENCH_MATCHES=1000 bench_OfflineMatchBench
#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <cstdlib>
#include <string>
#include <vector>

#include "app/OfflineMatch.h"
#include "match/commands/CommandRegistry.h"
#include "match/rules/RulesAssets.h"
#include "platform/core/Debug.h"

namespace {

const BoardGame::Logic::RulesAssets& Assets()
{
    static const BoardGame::Logic::RulesAssets assets = [] {
        auto loaded = BoardGame::Logic::RulesAssets::Load(std::string(PARDAVEL_BENCH_ASSETS));
        return loaded ? *loaded : BoardGame::Logic::RulesAssets{};
    }();
    return assets;
}

int OpCodeOf(const std::string& text)
{
    auto at = text.find("\"opCode\":");
    return at == std::string::npos ? -1 : std::atoi(text.c_str() + at + 9);
}

double CodecSeconds(const std::vector<std::string>& texts)
{
    const auto start = std::chrono::steady_clock::now();
    for (const auto& text : texts) {
        auto record = BoardGame::Command::CommandRegistry::Decode(OpCodeOf(text), text);
        if (record) benchmark::DoNotOptimize(BoardGame::Command::CommandRegistry::Encode(*record));
    }
    return std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
}

void WholeMatch(benchmark::State& state, bool policyCard)
{
    Platform::Debug::SetEnabled(false);
    const auto counts = policyCard ? Assets().policyCard.SupportedPlayerCounts() : Assets().nightAndDay.SupportedPlayerCounts();
    const int players = counts.empty() ? 0 : (std::find(counts.begin(), counts.end(), 10) != counts.end() ? 10 : counts.back());
    uint64_t seed = 1;
    double matchSeconds = 0, codecSeconds = 0;
    int unfinished = 0;
    for (auto _ : state) {
        const auto start = std::chrono::steady_clock::now();
        auto run = App::RunBotMatch(Assets(), policyCard, players, seed++);
        matchSeconds += std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
        if (!run.finished) ++unfinished;
        state.PauseTiming();
        codecSeconds += CodecSeconds(run.commandTexts);
        state.ResumeTiming();
    }
    state.counters["players"] = players;
    state.counters["matches/s"] = benchmark::Counter(static_cast<double>(state.iterations()), benchmark::Counter::kIsRate);
    state.counters["vs_codec"] = codecSeconds > 0 ? matchSeconds / codecSeconds : 0;
    state.counters["unfinished"] = unfinished;
    Platform::Debug::SetEnabled(true);
}

void Register()
{
    const char* fixed = std::getenv("PARDAVEL_BENCH_MATCHES");
    for (bool policy : {true, false}) {
        auto* b = benchmark::RegisterBenchmark(policy ? "WholeMatch/policy" : "WholeMatch/nightday",
                                               [policy](benchmark::State& state) { WholeMatch(state, policy); });
        b->Unit(benchmark::kMillisecond);
        if (fixed && std::atoi(fixed) > 0) b->Iterations(std::atoi(fixed));
    }
}
const bool registered = (Register(), true);

}  // namespace
