#include "match/ports/TimerLoopSystem.h"

#include <cmath>
#include <cstdint>
#include <vector>

#include "platform/core/Loop.h"

namespace BoardGame::Kovra::Featurs::Timer {
namespace {

struct Entry {
    int id;
    TimerLoopSystem::When when;
    std::function<void()> step;
};

struct State {
    std::vector<Entry> entries;
    int nextId = 1;
    bool registered = false;
    uint64_t lastFixedStep = 0;
    int running = 0;
    bool dirty = false;
};

// Never destroyed: the loop's system keeps calling into it until the process ends.
State& S() {
    static State* state = new State();
    return *state;
}

uint64_t FixedStepsSoFar() {
    const double steps = Platform::Loop::Main().FixedTime() / Platform::Loop::FixedDeltaTime;
    return static_cast<uint64_t>(std::llround(steps));
}

void RunPass(TimerLoopSystem::When when, size_t count) {
    auto& s = S();
    for (size_t i = 0; i < count && i < s.entries.size(); ++i) {
        if (s.entries[i].when != when || !s.entries[i].step) continue;
        auto step = s.entries[i].step;  // the step may remove itself
        Platform::Loop::Guard("timer step", step);
    }
}

void Run() {
    auto& s = S();
    const uint64_t now = FixedStepsSoFar();
    const uint64_t steps = now >= s.lastFixedStep ? now - s.lastFixedStep : now;
    s.lastFixedStep = now;
    const size_t count = s.entries.size();  // steps added during this pass wait for the next
    ++s.running;
    for (uint64_t i = 0; i < steps; ++i) RunPass(TimerLoopSystem::When::FixedStep, count);
    RunPass(TimerLoopSystem::When::Frame, count);
    --s.running;
    if (s.running == 0 && s.dirty) {
        std::erase_if(s.entries, [](const Entry& e) { return !e.step; });
        s.dirty = false;
    }
}

void OnLoopReset() { S().lastFixedStep = 0; }

}  // namespace

int TimerLoopSystem::Add(When when, std::function<void()> step) {
    auto& s = S();
    if (!s.registered) {
        s.registered = true;
        Platform::Loop::Main().AddSystem(Platform::Loop::Phase::Update, Run, OnLoopReset);
        s.lastFixedStep = FixedStepsSoFar();
    }
    const int id = s.nextId++;
    s.entries.push_back({id, when, std::move(step)});
    return id;
}

void TimerLoopSystem::Remove(int handle) {
    if (handle == 0) return;
    auto& s = S();
    for (auto& e : s.entries)
        if (e.id == handle) {
            e.step = nullptr;
            s.dirty = true;
        }
    if (s.running == 0 && s.dirty) {
        std::erase_if(s.entries, [](const Entry& e) { return !e.step; });
        s.dirty = false;
    }
}

bool TimerLoopSystem::Contains(int handle) {
    for (const auto& e : S().entries)
        if (e.id == handle && e.step) return true;
    return false;
}

}  // namespace BoardGame::Kovra::Featurs::Timer
