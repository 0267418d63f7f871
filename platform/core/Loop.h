#pragma once
// The main loop: one Tick per frame advances the clocks and runs, in order, the main-thread
// dispatcher queue, input, fixed steps (0.02 s), frame hooks and per-frame updates, routines,
// end-of-frame actions and deferred destruction. Everything runs on the thread that ticks.
// The app drives it with a real clock; tests call Tick(dt) and never sleep.
#include <cstdint>
#include <functional>
#include <memory>
#include <string_view>

namespace Platform {

class Loop {
public:
    Loop();
    ~Loop();
    Loop(const Loop&) = delete;
    Loop& operator=(const Loop&) = delete;

    static Loop& Main();
    // The process's own loop, whatever the calling thread's scope: the one that threads
    // without a scope (the network thread) post to.
    static Loop& Process();

    // Advances the scaled clock by dt * timeScale and the unscaled clock by dt.
    // A negative or non-finite dt counts as 0.
    void Tick(double dt);
    // Ticks frames of `frameDt` until `seconds` of unscaled time have passed (the last
    // frame is shortened so that exactly `seconds` pass).
    void Advance(double seconds, double frameDt = 1.0 / 30.0);

    // The app's driver: ticks with the real (steady) clock at up to `targetFrameRate`
    // frames per second, sleeping between frames, until `until()` returns true (checked
    // after every frame) or Stop() is called. Returns the number of frames ticked.
    uint64_t RunRealtime(const std::function<bool()>& until, double targetFrameRate = 60.0);
    // Thread-safe: makes a running RunRealtime return after its current frame.
    void Stop();

    double Time() const;            // scaled seconds since start
    double UnscaledTime() const;    // unscaled seconds since start
    double DeltaTime() const;       // scaled dt of the current frame
    double UnscaledDeltaTime() const;
    double FixedTime() const;       // scaled time of the last fixed step
    uint64_t FrameCount() const;    // frames ticked so far; the current frame's number inside Tick
    void SetTimeScale(double scale);  // negative or non-finite scales count as 0
    double TimeScale() const;
    static constexpr double FixedDeltaTime = 0.02;

    // True inside Tick, on the ticking thread.
    bool InFrame() const;
    // True on the thread that last ticked (or any thread before the first tick).
    bool IsMainThread() const;

    // Thread-safe: runs fn on the main thread at the start of the next frame.
    void Post(std::function<void()> fn);
    // Runs every frame after the dispatcher; returns a handle for RemoveFrameHook.
    // A hook added during a frame first runs in the next one.
    int AddFrameHook(std::function<void()> fn);
    void RemoveFrameHook(int handle);
    // Runs every fixed step.
    int AddFixedHook(std::function<void()> fn);
    void RemoveFixedHook(int handle);
    // Runs once at the end of the current frame (or the next one when called outside a frame).
    void AtEndOfFrame(std::function<void()> fn);

    // Engine systems (routines, game objects, input) run at fixed points of the frame and,
    // unlike hooks, survive Reset: Reset calls their `reset` instead.
    enum class Phase { Input, Update, Routines, Destruction };
    void AddSystem(Phase phase, std::function<void()> run, std::function<void()> reset = {});

    // Forgets every queue and hook, resets every system and the clocks (tests use it
    // between cases).
    void Reset();

    // The exception boundary: runs fn, logs and swallows anything it throws.
    static void Guard(std::string_view where, const std::function<void()>& fn);
    // Logs an exception caught elsewhere the same way Guard does (call inside a catch block).
    static void LogCurrentException(std::string_view where);

private:
    struct State;
    std::unique_ptr<State> s_;
};

}  // namespace Platform
