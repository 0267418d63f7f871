#pragma once
// The one source of "now" in UTC. The system clock by default; tests make it simulated, so
// that it starts at a given instant and advances with the main loop's unscaled time (frames
// move it, nothing sleeps), or set any function. Thread-safe.
#include <chrono>
#include <cstdint>
#include <functional>

namespace Platform {

class UtcClock {
public:
    using TimePoint = std::chrono::system_clock::time_point;

    static TimePoint Now();
    static int64_t NowUnixSeconds();
    static int64_t NowUnixMilliseconds();

    static void UseSystem();
    // Now() == start at once, then start + the unscaled time ticked since. Loop::Reset keeps
    // the simulated time where it was.
    static void UseSimulated(TimePoint start);
    static void Set(std::function<TimePoint()> now);
    static bool IsSimulated();
};

}  // namespace Platform
