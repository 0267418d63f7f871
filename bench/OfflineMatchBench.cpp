// Whole all-bot matches on the simulated clock, one core, beside only decoding and encoding
// the same matches' command texts. Counters: "matches/s"; "vs_codec" (whole-match time / codec
// time, measured in the same run); "vs_parse" (whole-match time / one bare parse of the same
// texts by the JSON library: the yardstick); "allocs/match" (heap allocations of one match).
// A run of exactly N matches each, for the memory figure:
//   PARDAVEL_BENCH_MATCHES=1000 bench_OfflineMatchBench
#include <benchmark/benchmark.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <cstdint>
#include <cstdlib>
#include <new>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "app/OfflineMatch.h"
#include "match/commands/CommandRegistry.h"
#include "match/rules/RulesAssets.h"
#include "platform/core/Debug.h"

// Every allocation of this program is counted (one match runs on one thread at a time). GCC
// takes the replaced pair for a mismatch once it inlines them into the library's allocators.
#if defined(__GNUC__) && !defined(__clang__)
#pragma GCC diagnostic ignored "-Wmismatched-new-delete"
#endif
namespace {
std::atomic<uint64_t> allocations{0};
}  // namespace

void* operator new(std::size_t size)
{
    allocations.fetch_add(1, std::memory_order_relaxed);
    if (void* p = std::malloc(size ? size : 1)) return p;
    throw std::bad_alloc();
}
void* operator new[](std::size_t size) { return operator new(size); }
void operator delete(void* p) noexcept { std::free(p); }
void operator delete[](void* p) noexcept { std::free(p); }
void operator delete(void* p, std::size_t) noexcept { std::free(p); }
void operator delete[](void* p, std::size_t) noexcept { std::free(p); }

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

// The yardstick: one bare parse of each text by the JSON library.
double ParseSeconds(const std::vector<std::string>& texts)
{
    const auto start = std::chrono::steady_clock::now();
    for (const auto& text : texts) benchmark::DoNotOptimize(nlohmann::json::parse(text, nullptr, false));
    return std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
}

void WholeMatch(benchmark::State& state, bool policyCard)
{
    Platform::Debug::SetEnabled(false);
    const auto counts = policyCard ? Assets().policyCard.SupportedPlayerCounts() : Assets().nightAndDay.SupportedPlayerCounts();
    const int players = counts.empty() ? 0 : (std::find(counts.begin(), counts.end(), 10) != counts.end() ? 10 : counts.back());
    uint64_t seed = 1;
    double matchSeconds = 0, codecSeconds = 0, parseSeconds = 0;
    uint64_t matchAllocations = 0;
    int unfinished = 0;
    for (auto _ : state) {
        const uint64_t allocatedBefore = allocations.load(std::memory_order_relaxed);
        const auto start = std::chrono::steady_clock::now();
        auto run = App::RunBotMatch(Assets(), policyCard, players, seed++);
        matchSeconds += std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
        matchAllocations += allocations.load(std::memory_order_relaxed) - allocatedBefore;
        if (!run.finished) ++unfinished;
        state.PauseTiming();
        codecSeconds += CodecSeconds(run.commandTexts);
        parseSeconds += ParseSeconds(run.commandTexts);
        state.ResumeTiming();
    }
    state.counters["players"] = players;
    state.counters["matches/s"] = benchmark::Counter(static_cast<double>(state.iterations()), benchmark::Counter::kIsRate);
    state.counters["vs_codec"] = codecSeconds > 0 ? matchSeconds / codecSeconds : 0;
    state.counters["vs_parse"] = parseSeconds > 0 ? matchSeconds / parseSeconds : 0;
    state.counters["allocs/match"] =
        state.iterations() > 0 ? static_cast<double>(matchAllocations) / static_cast<double>(state.iterations()) : 0;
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
