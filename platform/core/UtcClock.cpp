#include "platform/core/UtcClock.h"

#include <mutex>

#include "platform/core/Loop.h"

namespace Platform {
namespace {

enum class Mode { System, Simulated, Custom };

struct ClockState {
    std::mutex mutex;
    Mode mode = Mode::System;
    UtcClock::TimePoint start{};
    double base = 0;  // the loop's unscaled time when simulation started
    std::function<UtcClock::TimePoint()> custom;
    bool hooked = false;
};

ClockState& State() {
    static ClockState state;
    return state;
}

UtcClock::TimePoint SimulatedNow(const ClockState& s) {
    double elapsed = Loop::Main().UnscaledTime() - s.base;
    // Whole microseconds: summed frame times carry rounding noise far below that.
    return s.start + std::chrono::round<std::chrono::microseconds>(std::chrono::duration<double>(elapsed));
}

}  // namespace

UtcClock::TimePoint UtcClock::Now() {
    auto& s = State();
    std::function<TimePoint()> custom;
    {
        std::lock_guard lock(s.mutex);
        if (s.mode == Mode::System) return std::chrono::system_clock::now();
        if (s.mode == Mode::Simulated) return SimulatedNow(s);
        custom = s.custom;
    }
    return custom ? custom() : std::chrono::system_clock::now();
}

int64_t UtcClock::NowUnixSeconds() {
    return std::chrono::duration_cast<std::chrono::seconds>(Now().time_since_epoch()).count();
}

int64_t UtcClock::NowUnixMilliseconds() {
    return std::chrono::duration_cast<std::chrono::milliseconds>(Now().time_since_epoch()).count();
}

void UtcClock::UseSystem() {
    auto& s = State();
    std::lock_guard lock(s.mutex);
    s.mode = Mode::System;
    s.custom = nullptr;
}

void UtcClock::UseSimulated(TimePoint start) {
    auto& s = State();
    bool hook = false;
    {
        std::lock_guard lock(s.mutex);
        s.mode = Mode::Simulated;
        s.start = start;
        s.base = Loop::Main().UnscaledTime();
        s.custom = nullptr;
        hook = !s.hooked;
        s.hooked = true;
    }
    if (hook) {
        // The loop's clocks restart at 0 on Reset: carry the simulated instant over.
        Loop::Main().AddSystem(Loop::Phase::Input, [] {}, [] {
            auto& st = State();
            std::lock_guard lock(st.mutex);
            if (st.mode != Mode::Simulated) return;
            st.start = SimulatedNow(st);
            st.base = 0;
        });
    }
}

void UtcClock::Set(std::function<TimePoint()> now) {
    auto& s = State();
    std::lock_guard lock(s.mutex);
    s.mode = now ? Mode::Custom : Mode::System;
    s.custom = std::move(now);
}

bool UtcClock::IsSimulated() {
    auto& s = State();
    std::lock_guard lock(s.mutex);
    return s.mode != Mode::System;
}

}  // namespace Platform
