#include "match/ports/TimerLoopSystem.h"

#include <cmath>
#include <cstdint>
#include <memory>
#include <vector>

#include "platform/core/Loop.h"
#include "platform/core/ThreadScope.h"
#include "platform/core/UtcClock.h"

namespace BoardGame::Kovra::Featurs::Timer {
namespace {

// The step lives on the heap so that it stays where it is while it runs, whatever it adds or
// removes; a removed entry keeps its step until no pass runs.
struct Entry {
    int id;
    TimerLoopSystem::When when;
    std::unique_ptr<std::function<bool()>> step;
    bool removed = false;
};

struct State {
    std::vector<Entry> entries;
    int nextId = 1;
    bool registered = false;
    int running = 0;
    bool dirty = false;
    uint64_t edits = 0;  // adds and removes, so that a pass can tell it changed the list
};

// Never destroyed: the loop's system keeps calling into it until the process ends. A thread
// with a scope of its own has its own, for its own loop.
State& S() {
    static State* state = new State();
    return Platform::PerThread(*state);
}

// The fixed steps the loop runs in the current frame: the frame's clock has advanced, its fixed
// steps have not run yet (the same count and slack as the loop's own).
uint64_t FixedStepsDueThisFrame() {
    const auto& loop = Platform::Loop::Main();
    const double dt = Platform::Loop::FixedDeltaTime;
    const uint64_t done = static_cast<uint64_t>(std::llround(loop.FixedTime() / dt));
    uint64_t due = done;
    while ((static_cast<double>(due) + 1) * dt <= loop.Time() + 1e-9) ++due;
    return due - done;
}

// Whether any step changed something.
bool RunPass(TimerLoopSystem::When when, size_t count) {
    auto& s = S();
    bool changed = false;
    for (size_t i = 0; i < count && i < s.entries.size(); ++i) {
        const Entry& entry = s.entries[i];
        if (entry.when != when || entry.removed) continue;
        // Not `entry`: a step that adds one may move the entries.
        const std::function<bool()>& step = *entry.step;
        bool stepChanged = true;  // a step that throws counts as a change
        Platform::Loop::Guard("timer step", [&] { stepChanged = step(); });
        changed = changed || stepChanged;
    }
    return changed;
}

void Compact() {
    auto& s = S();
    if (s.running == 0 && s.dirty) {
        std::erase_if(s.entries, [](const Entry& e) { return e.removed; });
        s.dirty = false;
    }
}

// Runs where the loop's fixed hooks run relative to the rest of the frame: before the frame
// hooks (the command invokers), as many times as the frame has fixed steps.
void RunFixedSteps() {
    auto& s = S();
    const uint64_t steps = FixedStepsDueThisFrame();
    ++s.running;
    // The clock the steps read stands still within a simulated frame.
    const bool settles = Platform::UtcClock::IsSimulated();
    // A step added during one fixed step first runs in the next one, as a fixed hook would.
    for (uint64_t i = 0; i < steps; ++i) {
        const uint64_t editsBefore = s.edits;
        const bool changed = RunPass(TimerLoopSystem::When::FixedStep, s.entries.size());
        if (settles && !changed && s.edits == editsBefore) break;
    }
    --s.running;
    Compact();
}

void RunFrame() {
    auto& s = S();
    const size_t count = s.entries.size();
    ++s.running;
    RunPass(TimerLoopSystem::When::Frame, count);
    --s.running;
    Compact();
}

int AddEntry(TimerLoopSystem::When when, std::function<bool()> step) {
    auto& s = S();
    if (!s.registered) {
        s.registered = true;
        Platform::Loop::Main().AddSystem(Platform::Loop::Phase::Input, RunFixedSteps);
        Platform::Loop::Main().AddSystem(Platform::Loop::Phase::Update, RunFrame);
    }
    const int id = s.nextId++;
    ++s.edits;
    s.entries.push_back({id, when, std::make_unique<std::function<bool()>>(std::move(step))});
    return id;
}

}  // namespace

int TimerLoopSystem::Add(When when, std::function<void()> step) {
    return AddEntry(when, [step = std::move(step)] {
        step();
        return true;
    });
}

int TimerLoopSystem::AddFixedStep(std::function<bool()> step) { return AddEntry(When::FixedStep, std::move(step)); }

void TimerLoopSystem::Remove(int handle) {
    if (handle == 0) return;
    auto& s = S();
    for (auto& e : s.entries)
        if (e.id == handle) {
            e.removed = true;
            s.dirty = true;
            ++s.edits;
        }
    Compact();
}

bool TimerLoopSystem::Contains(int handle) {
    for (const auto& e : S().entries)
        if (e.id == handle && !e.removed) return true;
    return false;
}

}  // namespace BoardGame::Kovra::Featurs::Timer
