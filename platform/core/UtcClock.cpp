#include "platform/core/UtcClock.h"

#include <atomic>
#include <mutex>

#include "platform/core/Loop.h"
#include "platform/core/ThreadScope.h"

namespace Platform {
namespace {

enum class Mode { System, Simulated, Custom };

// Match timers read the clock on every fixed step, so reading takes no lock: the mode and the
// simulated origin are atomics, the origin's two halves published under a sequence count.
// Writers (rare: a switch of mode, a loop reset) hold the mutex, which also guards the custom
// function. Constant-initialised, so that a read needs no first-use check.
struct ClockState {
    std::mutex mutex;
    std::atomic<Mode> mode{Mode::System};
    // Odd while a writer changes the origin; each change moves it on by two.
    std::atomic<uint64_t> sequence{0};
    std::atomic<UtcClock::TimePoint::rep> start{0};  // the simulated instant at `base`
    std::atomic<double> base{0};                     // the loop's unscaled time then
    std::atomic<const Loop*> loop{nullptr};          // the main loop, once simulated
    bool hooked = false;
};

constinit ClockState state;

ClockState& State() { return PerThread(state); }

// Guarded by the state's mutex.
std::function<UtcClock::TimePoint()>& Custom() {
    static std::function<UtcClock::TimePoint()> custom;
    return PerThread(custom);
}

UtcClock::TimePoint SimulatedAt(UtcClock::TimePoint::rep start, double base, double unscaled) {
    // Whole microseconds: summed frame times carry rounding noise far below that.
    return UtcClock::TimePoint(UtcClock::TimePoint::duration(start)) +
           std::chrono::round<std::chrono::microseconds>(std::chrono::duration<double>(unscaled - base));
}

// The caller holds the mutex.
void PublishOrigin(ClockState& s, UtcClock::TimePoint start, double base) {
    const uint64_t sequence = s.sequence.load(std::memory_order_relaxed);
    s.sequence.store(sequence + 1, std::memory_order_relaxed);
    std::atomic_thread_fence(std::memory_order_release);
    s.start.store(start.time_since_epoch().count(), std::memory_order_relaxed);
    s.base.store(base, std::memory_order_relaxed);
    s.sequence.store(sequence + 2, std::memory_order_release);
}

UtcClock::TimePoint SimulatedNow(const ClockState& s) {
    // Every timer reads the same instant many times a frame: keep this thread's last answer.
    thread_local uint64_t lastSequence = 1;  // odd: never a published origin
    thread_local double lastUnscaled = 0;
    thread_local UtcClock::TimePoint lastNow{};
    const Loop& loop = *s.loop.load(std::memory_order_relaxed);  // set before the mode
    while (true) {
        const uint64_t sequence = s.sequence.load(std::memory_order_acquire);
        if (sequence & 1) continue;  // a writer is half-way
        // Read after the sequence: the loop time is then no older than the origin's base.
        const double unscaled = loop.UnscaledTime();
        if (sequence == lastSequence && unscaled == lastUnscaled) return lastNow;
        const auto start = s.start.load(std::memory_order_relaxed);
        const double base = s.base.load(std::memory_order_relaxed);
        std::atomic_thread_fence(std::memory_order_acquire);
        if (s.sequence.load(std::memory_order_relaxed) != sequence) continue;
        lastSequence = sequence;
        lastUnscaled = unscaled;
        lastNow = SimulatedAt(start, base, unscaled);
        return lastNow;
    }
}

}  // namespace

UtcClock::TimePoint UtcClock::Now() {
    auto& s = State();
    switch (s.mode.load(std::memory_order_acquire)) {
        case Mode::System: return std::chrono::system_clock::now();
        case Mode::Simulated: return SimulatedNow(s);
        case Mode::Custom: break;
    }
    std::function<TimePoint()> custom;
    {
        std::lock_guard lock(s.mutex);
        custom = Custom();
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
    s.mode.store(Mode::System, std::memory_order_release);
    Custom() = nullptr;
}

void UtcClock::UseSimulated(TimePoint start) {
    auto& s = State();
    bool hook = false;
    {
        std::lock_guard lock(s.mutex);
        s.loop.store(&Loop::Main(), std::memory_order_relaxed);
        PublishOrigin(s, start, Loop::Main().UnscaledTime());
        Custom() = nullptr;
        s.mode.store(Mode::Simulated, std::memory_order_release);
        hook = !s.hooked;
        s.hooked = true;
    }
    if (hook) {
        // The loop's clocks restart at 0 on Reset: carry the simulated instant over.
        Loop::Main().AddSystem(Loop::Phase::Input, [] {}, [] {
            auto& st = State();
            std::lock_guard lock(st.mutex);
            if (st.mode.load(std::memory_order_relaxed) != Mode::Simulated) return;
            const auto now = SimulatedAt(st.start.load(std::memory_order_relaxed),
                                         st.base.load(std::memory_order_relaxed), Loop::Main().UnscaledTime());
            PublishOrigin(st, now, 0);
        });
    }
}

void UtcClock::Set(std::function<TimePoint()> now) {
    auto& s = State();
    std::lock_guard lock(s.mutex);
    s.mode.store(now ? Mode::Custom : Mode::System, std::memory_order_release);
    Custom() = std::move(now);
}

bool UtcClock::IsSimulated() {
    return State().mode.load(std::memory_order_acquire) != Mode::System;
}

}  // namespace Platform
