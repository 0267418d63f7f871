// One frame of the main loop: empty, and with 10,000 live routines waiting a frame each.
#include <benchmark/benchmark.h>

#include "platform/core/Debug.h"
#include "platform/core/Loop.h"
#include "platform/core/Routine.h"

using namespace Platform;

namespace {

Routine EveryFrame(uint64_t& counter) {
    for (;;) {
        co_await NextFrame{};
        ++counter;
    }
}

Routine Waiting() {
    for (;;) co_await WaitForSeconds(3600.0);
}

void BM_EmptyFrame(benchmark::State& state) {
    auto& loop = Loop::Main();
    loop.Reset();
    for (auto _ : state) loop.Tick(1.0 / 60.0);
    loop.Reset();
}
BENCHMARK(BM_EmptyFrame);

void BM_FrameWith10000Routines(benchmark::State& state) {
    Debug::SetStderrSink(false);
    auto& loop = Loop::Main();
    loop.Reset();
    uint64_t counter = 0;
    for (int i = 0; i < 10000; ++i) StartRoutine(nullptr, EveryFrame(counter));
    for (auto _ : state) loop.Tick(1.0 / 60.0);
    benchmark::DoNotOptimize(counter);
    state.counters["resumes/frame"] = static_cast<double>(counter) / static_cast<double>(state.iterations());
    loop.Reset();
}
BENCHMARK(BM_FrameWith10000Routines);

// The common case in a match: most routines wait on a timer and are only checked.
void BM_FrameWith10000WaitingRoutines(benchmark::State& state) {
    auto& loop = Loop::Main();
    loop.Reset();
    for (int i = 0; i < 10000; ++i) StartRoutine(nullptr, Waiting());
    for (auto _ : state) loop.Tick(1.0 / 60.0);
    loop.Reset();
}
BENCHMARK(BM_FrameWith10000WaitingRoutines);

}  // namespace
