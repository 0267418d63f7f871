// Encode and decode of every command kind's typical record, each beside a bare parse of the
// same text by the JSON library. The counter "vs_bare_parse" is decode time / parse time,
// measured in the same run.
#include <benchmark/benchmark.h>

#include <array>
#include <chrono>
#include <string>

#include "match/commands/CommandRegistry.h"
#include "platform/core/Debug.h"
#include "tests/match/commands/RecordSamples.h"

namespace {

using namespace BoardGame::Command;

template <typename Fn>
double SecondsFor(int rounds, Fn&& fn)
{
    const auto start = std::chrono::steady_clock::now();
    for (int i = 0; i < rounds; ++i) fn();
    return std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
}

void Register()
{
    Samples::ForEachSample([](const CommandKind& kind, const CommandData& data) {
        const int op = static_cast<int>(kind.opCode);
        const std::string text = *CommandRegistry::Encode(data);
        const std::string name(kind.dataClass);
        std::shared_ptr<CommandData> record(CommandRegistry::Decode(op, text).release());

        benchmark::RegisterBenchmark(("Encode/" + name).c_str(), [record, text](benchmark::State& state) {
            for (auto _ : state) {
                auto out = CommandRegistry::Encode(*record);
                benchmark::DoNotOptimize(out);
            }
            state.SetBytesProcessed(static_cast<int64_t>(state.iterations() * text.size()));
        });
        // Two texts of one record taken in turn: the decoder keeps the last text it parsed, and
        // one text decoded again and again would measure that cache, not the parse.
        const std::array<std::string, 2> texts = {text, text + " "};
        benchmark::RegisterBenchmark(("Decode/" + name).c_str(), [op, texts](benchmark::State& state) {
            size_t turn = 0;
            for (auto _ : state) {
                auto out = CommandRegistry::Decode(op, texts[++turn & 1]);
                benchmark::DoNotOptimize(out);
            }
            state.SetBytesProcessed(static_cast<int64_t>(state.iterations() * texts[0].size()));
            constexpr int rounds = 2000;
            const double decode = SecondsFor(rounds, [&] {
                auto out = CommandRegistry::Decode(op, texts[++turn & 1]);
                benchmark::DoNotOptimize(out);
            });
            const std::string& text = texts[0];
            const double parse = SecondsFor(rounds, [&] {
                auto out = Json::parse(text);
                benchmark::DoNotOptimize(out);
            });
            state.counters["vs_bare_parse"] = parse > 0 ? decode / parse : 0;
        });
        benchmark::RegisterBenchmark(("BareParse/" + name).c_str(), [text](benchmark::State& state) {
            for (auto _ : state) {
                auto out = Json::parse(text);
                benchmark::DoNotOptimize(out);
            }
            state.SetBytesProcessed(static_cast<int64_t>(state.iterations() * text.size()));
        });
    });
}

const bool registered = [] {
    Platform::Debug::SetStderrSink(false);
    Register();
    return true;
}();

}  // namespace
