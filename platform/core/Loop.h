#pragma once
// The main loop: one Tick per frame advances the clocks and runs, in order, the main-thread
// dispatcher queue, fixed steps (0.02 s), frame hooks and per-frame updates, routines,
// end-of-frame actions and deferred destruction. Everything runs on the thread that ticks.
// The app drives it with a real clock; tests call Tick(dt) and never sleep.
#include <cstdint>
#include <functional>
#include <string_view>

namespace Platform {

class Loop {
public:
    static Loop& Main();

    // Advances the scaled clock by dt * timeScale and the unscaled clock by dt.
    void Tick(double dt);
    // Ticks frames of `frameDt` until `seconds` of unscaled time have passed.
    void Advance(double seconds, double frameDt = 1.0 / 30.0);

    double Time() const;            // scaled seconds since start
    double UnscaledTime() const;    // unscaled seconds since start
    double DeltaTime() const;       // scaled dt of the current frame
    uint64_t FrameCount() const;
    void SetTimeScale(double scale);
    double TimeScale() const;
    static constexpr double FixedDeltaTime = 0.02;

    // Thread-safe: runs fn on the main thread at the start of the next frame.
    void Post(std::function<void()> fn);
    // Runs every frame after the dispatcher; returns a handle for RemoveFrameHook.
    int AddFrameHook(std::function<void()> fn);
    void RemoveFrameHook(int handle);
    // Runs every fixed step.
    int AddFixedHook(std::function<void()> fn);
    void RemoveFixedHook(int handle);
    // Runs once at the end of the current frame (or the next one when called outside a frame).
    void AtEndOfFrame(std::function<void()> fn);

    // Forgets every queue and hook and resets the clocks (tests use it between cases).
    void Reset();

    // The exception boundary: runs fn, logs and swallows anything it throws.
    static void Guard(std::string_view where, const std::function<void()>& fn);
};

}  // namespace Platform
