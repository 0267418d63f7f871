/*
 * Runs coroutines on the loop's simulated clock and checks when each kind of wait resumes, what
 * stops a routine, and where exceptions and task results go. Starting a routine runs it up to its
 * first real wait; after that the tests tick or advance the loop to move it on, so steps can be
 * counted exactly. Some tasks run on worker threads, and their results reach routines and
 * continuations through the loop, so those tests keep ticking until the work is done. Routines
 * write to the tests' locals by reference, so these locals must outlive them.
 */
#include "platform/core/Routine.h"

#include <gtest/gtest.h>

#include <chrono>
#include <memory>
#include <stdexcept>
#include <string>
#include <thread>
#include <vector>

#include "platform/core/Debug.h"
#include "platform/core/Loop.h"

using namespace Platform;

namespace {

class RoutineTest : public ::testing::Test {
protected:
    void SetUp() override {
        Debug::SetStderrSink(false);
        loop.Reset();
    }
    void TearDown() override {
        loop.Reset();
        Debug::SetStderrSink(true);
    }
    Loop& loop = Loop::Main();
};

// Sets a flag when the routine frame holding it is destroyed.
struct Sentinel {
    // Points at a flag in the test, which must outlive the routine frame.
    bool* destroyed;
    ~Sentinel() { *destroyed = true; }
};

// Awaited as a child by the chain below; it marks the scaled time at which its wait ended.
Routine Step(double seconds, std::vector<double>& marks) {
    co_await WaitForSeconds(seconds);
    marks.push_back(Loop::Main().Time());
}

Routine TenMinuteChain(std::vector<double>& marks, int& rounds) {
    // 60 rounds of 10 s: nested waits of every kind, each round ends on a whole second.
    for (int i = 0; i < 60; ++i) {
        co_await Step(4.0, marks);
        co_await WaitForSecondsRealtime(3.0);
        co_await WaitFrames(30);  // 1 s at 30 fps
        // The last 2 s of the round: 60 frames at 30 fps, after 4 + 3 + 1 s. The target is fixed
        // before the wait, since the predicate is asked again as frames pass.
        int target = Loop::Main().FrameCount() + 60;
        co_await WaitUntil([target] { return Loop::Main().FrameCount() >= static_cast<uint64_t>(target); });
        ++rounds;
    }
}

TEST_F(RoutineTest, TenMinuteChainRunsOnTheSimulatedClockWithoutSleeping) {
    std::vector<double> marks;
    int rounds = 0;
    auto wallStart = std::chrono::steady_clock::now();
    auto h = StartRoutine(nullptr, TenMinuteChain(marks, rounds));
    // Round 60 ends at 600 s, so at 599.9 s only 59 are complete; the next 0.2 s carries the clock
    // past the end.
    loop.Advance(599.9);
    EXPECT_EQ(rounds, 59);
    EXPECT_TRUE(RoutineScheduler::Main().IsRunning(h));
    loop.Advance(0.2);
    EXPECT_EQ(rounds, 60);
    EXPECT_FALSE(RoutineScheduler::Main().IsRunning(h));
    ASSERT_EQ(marks.size(), 60u);
    // Round i starts at 10 * i and its first wait takes 4 s, so round 2 marks 24 s.
    for (size_t i = 0; i < marks.size(); ++i) EXPECT_NEAR(marks[i], 10.0 * i + 4.0, 1e-6) << i;
    // Ten simulated minutes: had any wait slept, this would take minutes.
    auto wall = std::chrono::steady_clock::now() - wallStart;
    EXPECT_LT(std::chrono::duration<double>(wall).count(), 10.0);
}

// Notes the frame in which the chosen wait let it go on.
Routine Record(std::vector<uint64_t>& frames, int kind) {
    switch (kind) {
        case 0: co_await WaitForSeconds(1.0); break;
        case 1: co_await WaitForSecondsRealtime(1.0); break;
        case 2: co_await NextFrame{}; break;
        case 3: co_await WaitFrames(3); break;
        case 4: co_await WaitForSeconds(0.0); break;
        case 5: co_await WaitFrames(0); break;
    }
    frames.push_back(Loop::Main().FrameCount());
}

TEST_F(RoutineTest, WaitsResumeOnTheRightFrame) {
    struct Case {
        int kind;
        double timeScale;
        uint64_t frame;  // frames of 0.1 s unscaled
    };
    // A scaled second at time scale 0.5 grows by 0.05 per frame and takes 20 frames, while the
    // realtime wait takes 10 at any scale. Waiting zero seconds still costs one frame, but waiting
    // zero frames goes on at once, before the first tick.
    const Case cases[] = {
        {0, 1.0, 10}, {0, 0.5, 20}, {0, 0.0, 0}, {1, 0.5, 10}, {1, 0.0, 10},
        {2, 1.0, 1},  {3, 1.0, 3},  {4, 1.0, 1}, {5, 1.0, 0},
    };
    for (auto& c : cases) {
        loop.Reset();
        loop.SetTimeScale(c.timeScale);
        std::vector<uint64_t> frames;
        StartRoutine(nullptr, Record(frames, c.kind));
        // The limit of 40 ticks is twice the longest expected wait, and it ends the case that
        // never resumes.
        for (int i = 0; i < 40 && frames.empty(); ++i) loop.Tick(0.1);
        // Frame 0 means "never" only for the scaled wait; for WaitFrames(0) it is the real
        // expected frame, hence the check of the kind.
        if (c.frame == 0 && c.kind == 0) {
            EXPECT_TRUE(frames.empty()) << "scaled wait must not end at time scale 0";
            continue;
        }
        ASSERT_EQ(frames.size(), 1u) << c.kind << " @ " << c.timeScale;
        EXPECT_EQ(frames[0], c.frame) << c.kind << " @ " << c.timeScale;
    }
}

Routine Forever(bool& destroyed, int& steps) {
    // The loop below never ends, so this local is destroyed only when the routine frame itself is,
    // which is what the flag proves.
    Sentinel s{&destroyed};
    for (;;) {
        co_await NextFrame{};
        ++steps;
    }
}

TEST_F(RoutineTest, RoutinesStopWithTheirOwner) {
    bool destroyedA = false, destroyedB = false;
    int stepsA = 0, stepsB = 0;
    // Held by pointer so that the test can destroy this host midway while the other one lives on.
    auto host = std::make_unique<RoutineHost>();
    // Declared after the flags and counters, so it is destroyed before them and its routine's
    // Sentinel still writes to a live bool.
    RoutineHost other;
    host->StartRoutine(Forever(destroyedA, stepsA));
    other.StartRoutine(Forever(destroyedB, stepsB));
    loop.Tick(0.1);
    loop.Tick(0.1);
    EXPECT_EQ(stepsA, 2);
    host.reset();
    EXPECT_TRUE(destroyedA);  // the frame and its locals are gone at once
    loop.Tick(0.1);
    EXPECT_EQ(stepsA, 2);
    EXPECT_EQ(stepsB, 3);
    EXPECT_FALSE(destroyedB);
    EXPECT_EQ(RoutineScheduler::Main().Count(), 1u);
}

Routine StopsItself(const void* owner, int& after) {
    co_await NextFrame{};
    StopAllRoutines(owner);
    ++after;  // runs on to the next wait, then ends
    co_await NextFrame{};
    ++after;
}

TEST_F(RoutineTest, ARoutineMayStopItsOwnOwner) {
    int after = 0;
    int owner = 0;
    // Any address can serve as an owner key; the int behind it is not used.
    StartRoutine(&owner, StopsItself(&owner, after));
    loop.Tick(0.1);
    loop.Tick(0.1);
    loop.Tick(0.1);
    // The first tick stops the owner and still adds one; the second wait is never resumed.
    EXPECT_EQ(after, 1);
    EXPECT_EQ(RoutineScheduler::Main().CountOwnedBy(&owner), 0u);
}

Routine Throws(int& steps) {
    co_await NextFrame{};
    ++steps;
    throw std::runtime_error("routine boom");
}

Routine Counts(int& steps) {
    for (;;) {
        co_await NextFrame{};
        ++steps;
    }
}

Routine CatchesChild(std::string& caught, int& steps) {
    try {
        // An exception from an awaited child comes out of the co_await, so the parent can handle
        // it like one from a plain call.
        co_await Throws(steps);
    } catch (const std::exception& e) {
        caught = e.what();
    }
    // The return type is spelled out because a body that only throws would be deduced as void,
    // which is no predicate. It stands outside the try, so its exception ends this routine.
    co_await WaitUntil([]() -> bool { throw std::logic_error("predicate boom"); });
}

TEST_F(RoutineTest, AnExceptionEndsOnlyItsRoutineAndIsLogged) {
    LogCapture cap;
    int thrower = 0, counter = 0, nested = 0;
    std::string caught;
    auto h = StartRoutine(nullptr, Throws(thrower));
    StartRoutine(nullptr, Counts(counter));
    auto hc = StartRoutine(nullptr, CatchesChild(caught, nested));
    loop.Advance(1.0);
    EXPECT_EQ(thrower, 1);
    // The endless counter gets all 30 frames of the second, undisturbed by the two routines that
    // fail beside it.
    EXPECT_EQ(counter, 30);
    EXPECT_FALSE(RoutineScheduler::Main().IsRunning(h));
    EXPECT_TRUE(cap.Contains(LogLevel::Error, "routine boom"));
    // The parent caught its child's exception; the throwing predicate then ended the parent.
    EXPECT_EQ(caught, "routine boom");
    EXPECT_FALSE(RoutineScheduler::Main().IsRunning(hc));
    EXPECT_TRUE(cap.Contains(LogLevel::Error, "predicate boom"));
}

// The task is taken by value, so the routine frame keeps its own copy across the wait. Failure and
// cancellation both arrive as exceptions and leave value unchanged.
Routine AwaitTask(Task<int> task, int& value, std::string& error) {
    try {
        value = co_await task;
    } catch (const std::exception& e) {
        error = e.what();
    }
}

TEST_F(RoutineTest, TasksCompleteOnTheMainThreadExactlyOnce) {
    LogCapture cap;
    auto mainId = std::this_thread::get_id();
    loop.Tick(0);
    auto ok = Tasks::Run([] { return 7; });
    auto failing = Tasks::Run([]() -> int { throw std::runtime_error("work boom"); });
    TaskCompletionSource<int> pending;
    auto cancelled = pending.GetTask();
    int okValue = 0, failValue = 0, cancelValue = 0;
    std::string okError, failError, cancelError;
    StartRoutine(nullptr, AwaitTask(ok, okValue, okError));
    StartRoutine(nullptr, AwaitTask(failing, failValue, failError));
    StartRoutine(nullptr, AwaitTask(cancelled, cancelValue, cancelError));
    int completions = 0;
    bool onMain = true;
    // Cancel and the late SetResult both try to finish this task, yet the continuation must run
    // once, on the ticking thread.
    cancelled.Then([&](const Task<int>& t) {
        ++completions;
        onMain = onMain && std::this_thread::get_id() == mainId;
        EXPECT_TRUE(t.IsCanceled());
    });
    cancelled.Cancel();
    EXPECT_FALSE(pending.SetResult(3));  // too late: the first result wins
    // Until the workers are done, however late they are scheduled; the bound only guards a hang.
    const auto giveUp = std::chrono::steady_clock::now() + std::chrono::seconds(60);
    while (!(ok.IsDone() && failing.IsDone()) && std::chrono::steady_clock::now() < giveUp) {
        loop.Tick(0.01);
        std::this_thread::yield();
    }
    // A task may finish after the last tick of the loop above, so further frames are needed to
    // bring its result to the waiting routine.
    loop.Tick(0.01);
    loop.Tick(0.01);
    EXPECT_EQ(okValue, 7);
    EXPECT_EQ(failError, "work boom");
    EXPECT_TRUE(failing.IsFailed());
    EXPECT_EQ(failing.Error(), "work boom");
    // The failure is logged even though the awaiting routine catches it.
    EXPECT_TRUE(cap.Contains(LogLevel::Error, "work boom"));
    EXPECT_EQ(cancelError, "task was cancelled");
    EXPECT_EQ(completions, 1);
    EXPECT_TRUE(onMain);
}

TEST_F(RoutineTest, CancelledWorkIsDroppedAndContinuationsAreGuarded) {
    LogCapture cap;
    std::atomic<bool> release{false};
    auto task = Tasks::Run([&](CancellationToken token) {
        while (!release && !token.IsCancellationRequested()) std::this_thread::yield();
        return 1;
    });
    // A plain int is enough although a worker is involved, because continuations run on the
    // ticking thread.
    int calls = 0;
    task.Then([&](const Task<int>&) {
        ++calls;
        throw std::runtime_error("continuation boom");
    });
    // Cancelling is cooperative: the worker spins until its token tells it to stop, and the 1 it
    // then returns is dropped.
    task.Cancel();
    // Until the worker has seen the cancellation and the continuation ran, however late the
    // worker is scheduled; the bound only guards a hang.
    const auto giveUp = std::chrono::steady_clock::now() + std::chrono::seconds(60);
    while (calls == 0 && std::chrono::steady_clock::now() < giveUp) {
        loop.Tick(0);
        std::this_thread::yield();
    }
    EXPECT_TRUE(task.IsCanceled());
    EXPECT_THROW(task.Get(), TaskCanceledError);
    EXPECT_EQ(calls, 1);
    // The exception of a continuation is logged and does not leave Tick.
    EXPECT_TRUE(cap.Contains(LogLevel::Error, "continuation boom"));
    // Then on a finished task runs in a later frame, not inside the call.
    bool late = false;
    task.Then([&](const Task<int>&) { late = true; });
    EXPECT_FALSE(late);
    loop.Tick(0);
    EXPECT_TRUE(late);
}

}  // namespace

namespace {

Routine Countdown(TaskCompletionSource<int> source, int n, bool fail) {
    for (int i = 0; i < n; ++i) co_await NextFrame{};
    // Thrown before SetResult, so the task gets no value and has to be failed with this message
    // instead.
    if (fail) throw std::runtime_error("countdown boom");
    source.SetResult(n);
}

TEST_F(RoutineTest, AsyncRoutinesCompleteFailOrCancelTheirTask) {
    LogCapture cap;
    int owner = 0;
    // The lambda receives the source that completes the returned task and hands it to the routine,
    // which keeps a copy.
    auto ok = RunAsync<int>(&owner, [](auto source) { return Countdown(source, 3, false); });
    auto failed = RunAsync<int>(&owner, [](auto source) { return Countdown(source, 3, true); });
    auto stopped = RunAsync<int>(&owner, [](auto source) { return Countdown(source, 100, false); });
    auto cancelled = RunAsync<int>(nullptr, [](auto source) { return Countdown(source, 100, false); });
    cancelled.Cancel();
    // Five frames are enough for the countdowns of 3 and far too few for those of 100.
    for (int i = 0; i < 5; ++i) loop.Tick(0.1);
    EXPECT_EQ(ok.Get(), 3);
    EXPECT_TRUE(failed.IsFailed());
    EXPECT_EQ(failed.Error(), "countdown boom");
    EXPECT_TRUE(cancelled.IsCanceled());
    EXPECT_FALSE(stopped.IsDone());
    EXPECT_EQ(RoutineScheduler::Main().Count(), 1u);  // the cancelled one was stopped
    // Stopping the owner ends the routine before it sets a result; its task must then be
    // cancelled, or whoever awaits it would wait forever.
    StopAllRoutines(&owner);
    loop.Tick(0.1);
    EXPECT_TRUE(stopped.IsCanceled());
}

}  // namespace
