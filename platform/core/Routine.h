#pragma once
// Frame-stepped routines on C++20 coroutines. A routine is a function returning Routine that
// co_awaits WaitForSeconds, WaitForSecondsRealtime, NextFrame, WaitFrames, WaitUntil, another
// Routine (runs it to its end first) or a Task (its value; throws when it failed or was
// cancelled). StartRoutine runs it at once up to its first wait; the loop's routine phase
// resumes it when the wait is over. A routine belongs to an owner and is stopped with it
// (StopAllRoutines(owner)); an exception escaping a routine is logged and ends that routine
// only.
#include <coroutine>
#include <cstdint>
#include <exception>
#include <functional>
#include <memory>
#include <utility>
#include <vector>

#include "platform/core/Task.h"

namespace Platform {

class Loop;
class RoutineScheduler;

namespace RoutineDetail {

enum class WaitKind : uint8_t { Frame, Seconds, RealSeconds, Until };

struct Wait {
    WaitKind kind = WaitKind::Frame;
    uint64_t frame = 0;  // resume no earlier than this frame
    double until = 0;    // scaled or unscaled time, by kind
    std::function<bool()> predicate;
};

struct Entry;

}  // namespace RoutineDetail

class [[nodiscard]] Routine {
public:
    struct promise_type;
    using Handle = std::coroutine_handle<promise_type>;

    struct FinalAwaiter {
        bool await_ready() const noexcept { return false; }
        std::coroutine_handle<> await_suspend(Handle h) noexcept;
        void await_resume() const noexcept {}
    };

    struct promise_type {
        RoutineDetail::Entry* entry = nullptr;
        std::coroutine_handle<> continuation;  // the routine awaiting this one, if any
        std::exception_ptr error;      // escaped the body
        std::exception_ptr wakeError;  // thrown by a wait predicate, rethrown in the body

        Routine get_return_object() noexcept { return Routine(Handle::from_promise(*this)); }
        std::suspend_always initial_suspend() const noexcept { return {}; }
        FinalAwaiter final_suspend() const noexcept { return {}; }
        void return_void() const noexcept {}
        void unhandled_exception() noexcept { error = std::current_exception(); }
    };

    Routine(Routine&& other) noexcept : h_(std::exchange(other.h_, {})) {}
    Routine& operator=(Routine&& other) noexcept;
    Routine(const Routine&) = delete;
    Routine& operator=(const Routine&) = delete;
    ~Routine();

    // Runs this routine inside the awaiting one; an exception it lets escape is rethrown
    // in the awaiting routine.
    struct ChildAwaiter {
        Handle child;
        bool await_ready() const noexcept { return !child || child.done(); }
        std::coroutine_handle<> await_suspend(Handle parent) noexcept;
        void await_resume() const;
    };
    ChildAwaiter operator co_await() && noexcept { return ChildAwaiter{h_}; }

    Handle Release() noexcept { return std::exchange(h_, {}); }

private:
    explicit Routine(Handle h) noexcept : h_(h) {}
    Handle h_;
};

// Waits `seconds` of scaled time; always at least until the next frame.
struct WaitForSeconds {
    double seconds;
    explicit WaitForSeconds(double s) : seconds(s) {}
    bool await_ready() const noexcept { return false; }
    void await_suspend(Routine::Handle h) const noexcept;
    void await_resume() const noexcept {}
};

// Waits `seconds` of unscaled time; always at least until the next frame.
struct WaitForSecondsRealtime {
    double seconds;
    explicit WaitForSecondsRealtime(double s) : seconds(s) {}
    bool await_ready() const noexcept { return false; }
    void await_suspend(Routine::Handle h) const noexcept;
    void await_resume() const noexcept {}
};

struct NextFrame {
    bool await_ready() const noexcept { return false; }
    void await_suspend(Routine::Handle h) const noexcept;
    void await_resume() const noexcept {}
};

// Waits n frames; n <= 0 does not wait.
struct WaitFrames {
    int64_t frames;
    explicit WaitFrames(int64_t n) : frames(n) {}
    bool await_ready() const noexcept { return frames <= 0; }
    void await_suspend(Routine::Handle h) const noexcept;
    void await_resume() const noexcept {}
};

// Does not wait when the predicate already holds; otherwise checks it once a frame.
// A predicate that throws ends the wait and the exception is rethrown in the routine.
// Name a predicate that captures by copy before awaiting: GCC 12 destroys a capturing lambda
// written inside a co_await expression twice (a shared_ptr capture is then released too often).
struct WaitUntil {
    std::function<bool()> predicate;
    Routine::Handle handle{};
    explicit WaitUntil(std::function<bool()> p) : predicate(std::move(p)) {}
    bool await_ready() const { return !predicate || predicate(); }
    void await_suspend(Routine::Handle h) noexcept;
    void await_resume() const;
};

// Awaiting a task waits until its completion has reached the main thread.
template <class T>
struct TaskAwaiter {
    Task<T> task;
    bool await_ready() const noexcept { return task.IsDone(); }
    void await_suspend(Routine::Handle h) noexcept {
        auto t = task;
        WaitUntil w([t] { return t.IsDone(); });
        w.await_suspend(h);
    }
    decltype(auto) await_resume() const { return task.Get(); }
};

template <class T>
TaskAwaiter<T> operator co_await(Task<T> task) noexcept {
    return TaskAwaiter<T>{std::move(task)};
}

// Identifies one started routine; zero is "none".
struct RoutineHandle {
    uint64_t id = 0;
    explicit operator bool() const { return id != 0; }
    bool operator==(const RoutineHandle&) const = default;
};

class RoutineScheduler {
public:
    explicit RoutineScheduler(Loop& loop);
    ~RoutineScheduler();
    RoutineScheduler(const RoutineScheduler&) = delete;
    RoutineScheduler& operator=(const RoutineScheduler&) = delete;

    // The scheduler of Loop::Main().
    static RoutineScheduler& Main();

    RoutineHandle Start(const void* owner, Routine routine);
    void Stop(RoutineHandle handle);
    void StopAll(const void* owner);
    void StopEverything();
    bool IsRunning(RoutineHandle handle) const;
    size_t Count() const;
    size_t CountOwnedBy(const void* owner) const;

    // The loop's routine phase: resumes every routine whose wait is over.
    void RunFrame();

    Loop& OwnerLoop() const { return loop_; }

private:
    bool Ready(RoutineDetail::Entry& e);
    void Resume(RoutineDetail::Entry& e);
    void Finish(RoutineDetail::Entry& e);
    void Compact();

    Loop& loop_;
    std::vector<std::unique_ptr<RoutineDetail::Entry>> entries_;
    uint64_t nextId_ = 1;
    size_t live_ = 0;
    int iterating_ = 0;
    bool dirty_ = false;
};

// The main scheduler's calls. `owner` is any address that identifies the owner; game objects
// and components stop theirs when they are destroyed, RoutineHost does so in its destructor.
RoutineHandle StartRoutine(const void* owner, Routine routine);
void StopRoutine(RoutineHandle handle);
void StopAllRoutines(const void* owner);

namespace RoutineDetail {
template <class T>
Routine CompleteWhenDone(TaskCompletionSource<T> source, Routine body) {
    // Stopped with its owner or ended without a result: the task ends as cancelled.
    struct CancelOnExit {
        TaskCompletionSource<T> source;
        ~CancelOnExit() { source.SetCanceled(); }
    } onExit{source};
    try {
        co_await std::move(body);
    } catch (...) {
        source.SetException(std::current_exception());
    }
}
}  // namespace RoutineDetail

// An asynchronous operation written as a routine with a result: body(source) returns the
// Routine that sets source's result. The task fails when the routine throws and is
// cancelled when it ends without a result or is stopped with its owner; cancelling the
// task stops the routine in the following frame.
template <class T, class Body>
Task<T> RunAsync(const void* owner, Body body) {
    TaskCompletionSource<T> source;
    auto task = source.GetTask();
    auto handle = StartRoutine(owner, RoutineDetail::CompleteWhenDone<T>(source, body(source)));
    task.Then([handle](const Task<T>& t) {
        if (t.IsCanceled()) StopRoutine(handle);
    });
    return task;
}

// A base for plain objects that own routines.
class RoutineHost {
public:
    RoutineHost() = default;
    RoutineHost(const RoutineHost&) = delete;
    RoutineHost& operator=(const RoutineHost&) = delete;
    ~RoutineHost() { StopAllRoutines(); }
    RoutineHandle StartRoutine(Routine routine) {
        return Platform::StartRoutine(static_cast<const RoutineHost*>(this), std::move(routine));
    }
    void StopAllRoutines() { Platform::StopAllRoutines(static_cast<const RoutineHost*>(this)); }
};

}  // namespace Platform
