// Parsing and printing the JSON tree: one wide object of n members beside an array of the same
// n values, and the same array nested 200 deep. All should grow linearly with n; the counters
// "vs_array" are their times over the flat array's, measured in the same run, and should stay
// flat as n grows.
#include <benchmark/benchmark.h>

#include <chrono>
#include <string>

#include "foundation/JsonNode.h"

namespace {

using Foundation::JsonNode;

// WideObject(2) gives {"k0":0,"k1":1}; the comma is written only before members after the first,
// so n = 0 still gives a valid {}.
std::string WideObject(int n) {
    std::string s = "{";
    for (int i = 0; i < n; ++i) s += (i ? ",\"k" : "\"k") + std::to_string(i) + "\":" + std::to_string(i);
    return s + "}";
}

// Keeps the keys as string elements, so LongArray(2) gives ["k0",0,"k1",1]. The text is as long as
// WideObject's for the same n, and only the brackets and colons differ, which leaves the object's
// own cost to show in the ratio.
std::string LongArray(int n) {
    std::string s = "[";
    for (int i = 0; i < n; ++i) s += (i ? ",\"k" : "\"k") + std::to_string(i) + "\"," + std::to_string(i);
    return s + "]";
}

// Times a single call; the callers add up the results over their iterations.
template <typename Fn>
double SecondsFor(Fn&& fn) {
    const auto start = std::chrono::steady_clock::now();
    fn();
    return std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
}

void ParseWideObject(benchmark::State& state) {
    const std::string object = WideObject(static_cast<int>(state.range(0)));
    const std::string array = LongArray(static_cast<int>(state.range(0)));
    double objectSeconds = 0, arraySeconds = 0;
    // Object and array take turns within each iteration, so both sums see similar machine
    // conditions. The benchmark's own time covers the two together, as does the byte count.
    for (auto _ : state) {
        objectSeconds += SecondsFor([&] { benchmark::DoNotOptimize(JsonNode::ParseJsonString(object)); });
        arraySeconds += SecondsFor([&] { benchmark::DoNotOptimize(JsonNode::ParseJsonString(array)); });
    }
    state.counters["vs_array"] = arraySeconds > 0 ? objectSeconds / arraySeconds : 0;
    state.SetBytesProcessed(static_cast<int64_t>(state.iterations() * (object.size() + array.size())));
}
// Sizes grow tenfold, so a quadratic object parse beside a linear array parse would raise the
// ratio about tenfold per step.
BENCHMARK(ParseWideObject)->Arg(1000)->Arg(10000)->Arg(100000)->Unit(benchmark::kMillisecond);

void ParseDeepArray(benchmark::State& state) {
    const std::string flat = LongArray(static_cast<int>(state.range(0)));
    // The depth stays the same while n grows. If every level copied or rescanned its contents, the
    // ratio would head towards 200 instead of staying near 1.
    const std::string deep = std::string(200, '[') + flat + std::string(200, ']');
    double deepSeconds = 0, flatSeconds = 0;
    for (auto _ : state) {
        deepSeconds += SecondsFor([&] { benchmark::DoNotOptimize(JsonNode::ParseJsonString(deep)); });
        flatSeconds += SecondsFor([&] { benchmark::DoNotOptimize(JsonNode::ParseJsonString(flat)); });
    }
    state.counters["vs_array"] = flatSeconds > 0 ? deepSeconds / flatSeconds : 0;
}
BENCHMARK(ParseDeepArray)->Arg(1000)->Arg(10000)->Arg(100000)->Unit(benchmark::kMillisecond);

void PrintWideObject(benchmark::State& state) {
    // Both trees are parsed before the loop, so only printing is timed.
    const JsonNode object = JsonNode::ParseJsonString(WideObject(static_cast<int>(state.range(0))));
    const JsonNode array = JsonNode::ParseJsonString(LongArray(static_cast<int>(state.range(0))));
    double objectSeconds = 0, arraySeconds = 0;
    for (auto _ : state) {
        objectSeconds += SecondsFor([&] { benchmark::DoNotOptimize(object.ToJsonString()); });
        arraySeconds += SecondsFor([&] { benchmark::DoNotOptimize(array.ToJsonString()); });
    }
    state.counters["vs_array"] = arraySeconds > 0 ? objectSeconds / arraySeconds : 0;
}
BENCHMARK(PrintWideObject)->Arg(1000)->Arg(10000)->Arg(100000)->Unit(benchmark::kMillisecond);

}  // namespace
