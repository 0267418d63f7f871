/*
 * Drives the main loop frame by frame and checks its clocks, the order of work within a frame, and
 * callbacks that throw, remove themselves, come from other threads or call back into the loop. All
 * tests share one global loop, which the fixture resets around each of them so that times and
 * frame counts start at zero. Ticks are given by hand, so nearly every expected count can be
 * worked out from the frame lengths.
 */
#include "platform/core/Loop.h"

#include <gtest/gtest.h>

#include <atomic>
#include <cmath>
#include <stdexcept>
#include <string>
#include <thread>
#include <vector>

#include "platform/core/Debug.h"

using namespace Platform;

namespace {

class LoopTest : public ::testing::Test {
protected:
    void SetUp() override {
        Debug::SetStderrSink(false);
        Loop::Main().Reset();
    }
    void TearDown() override {
        Loop::Main().Reset();
        Debug::SetStderrSink(true);
    }
    Loop& loop = Loop::Main();
};

TEST_F(LoopTest, ClocksScaleAndFixedStepsDoNotDrift) {
    loop.SetTimeScale(0.5);
    int fixed = 0;
    loop.AddFixedHook([&] { ++fixed; });
    loop.Advance(10.0);  // 300 frames of 1/30 s
    EXPECT_EQ(loop.FrameCount(), 300u);
    EXPECT_NEAR(loop.UnscaledTime(), 10.0, 1e-9);
    EXPECT_NEAR(loop.Time(), 5.0, 1e-9);
    EXPECT_EQ(fixed, 250);  // 5 scaled seconds / 0.02
    EXPECT_NEAR(loop.FixedTime(), 5.0, 1e-9);

    loop.SetTimeScale(-3);
    // A negative scale is clamped to zero, so scaled time can stop but not run backwards.
    EXPECT_EQ(loop.TimeScale(), 0.0);
    // A delta that is not a number or is negative must add no time, or it would spoil the clock
    // for good.
    loop.Tick(std::nan(""));
    loop.Tick(-1);
    EXPECT_NEAR(loop.UnscaledTime(), 10.0, 1e-9);
}

TEST_F(LoopTest, FrameOrderAndQueues) {
    std::vector<std::string> order;
    loop.AtEndOfFrame([&] { order.push_back("end"); });
    loop.AddFrameHook([&] { order.push_back("hook"); });
    loop.AddFixedHook([&] { order.push_back("fixed"); });
    loop.Post([&] {
        order.push_back("posted");
        loop.Post([&] { order.push_back("posted-next"); });
        // Posted work runs before the end-of-frame pass, so end2 still makes this frame. Work
        // queued by a pass for itself, such as posted-next and end-next, waits for the next frame.
        loop.AtEndOfFrame([&] {
            order.push_back("end2");
            loop.AtEndOfFrame([&] { order.push_back("end-next"); });
        });
    });
    loop.Tick(0.02);
    EXPECT_EQ(order, (std::vector<std::string>{"posted", "fixed", "hook", "end", "end2"}));
    order.clear();
    // No time passes, so no fixed step is due, but queues and frame hooks still run.
    loop.Tick(0.0);
    EXPECT_EQ(order, (std::vector<std::string>{"posted-next", "hook", "end-next"}));
}

TEST_F(LoopTest, HooksMayRemoveThemselvesAndAddOthers) {
    int a = 0, b = 0;
    int ha = 0;
    ha = loop.AddFrameHook([&] {
        ++a;
        // The hook reads ha by reference, because the handle is assigned only after the lambda has
        // been made.
        loop.RemoveFrameHook(ha);
        loop.AddFrameHook([&] { ++b; });
    });
    loop.Tick(0.1);
    EXPECT_EQ(a, 1);
    EXPECT_EQ(b, 0);  // added during the pass: runs from the next frame
    loop.Tick(0.1);
    loop.Tick(0.1);
    EXPECT_EQ(a, 1);
    EXPECT_EQ(b, 2);
}

TEST_F(LoopTest, ExceptionsStopAtTheBoundary) {
    LogCapture cap;
    int after = 0;
    loop.Post([] { throw std::runtime_error("posted boom"); });
    // An int carries no message, so it is logged as an unknown exception; the hook after it must
    // still run in both frames.
    loop.AddFrameHook([] { throw 42; });
    loop.AddFrameHook([&] { ++after; });
    loop.AtEndOfFrame([] { throw std::logic_error("end boom"); });
    loop.Tick(0.1);
    loop.Tick(0.1);
    EXPECT_EQ(after, 2);
    EXPECT_TRUE(cap.Contains(LogLevel::Error, "posted boom"));
    EXPECT_TRUE(cap.Contains(LogLevel::Error, "unknown exception"));
    EXPECT_TRUE(cap.Contains(LogLevel::Error, "end boom"));
}

TEST_F(LoopTest, PostIsThreadSafeAndRunsOnTheTickingThread) {
    std::atomic<int> ran{0};
    std::atomic<int> offThread{0};
    loop.Tick(0);
    auto mainId = std::this_thread::get_id();
    std::atomic<int> finished{0};
    std::vector<std::thread> threads;
    for (int t = 0; t < 4; ++t)
        threads.emplace_back([&] {
            for (int i = 0; i < 1000; ++i)
                loop.Post([&] {
                    if (std::this_thread::get_id() != mainId) ++offThread;
                    ++ran;
                });
            ++finished;
        });
    while (finished < 4) loop.Tick(0.001);  // ticks while the threads post
    for (auto& t : threads) t.join();
    // A thread may post after the last tick of the loop above and before it finishes, so one more
    // tick drains the rest.
    loop.Tick(0);
    EXPECT_EQ(ran, 4000);
    EXPECT_EQ(offThread, 0);
}

TEST_F(LoopTest, TickAndResetInsideAFrameAreRefused) {
    LogCapture cap;
    int runs = 0;
    loop.AddFrameHook([&] {
        ++runs;
        loop.Tick(1.0);
        loop.Reset();
    });
    loop.Tick(0.5);
    loop.Tick(0.5);
    // Had the inner Reset worked, the frame count would not reach 2; had the inner Tick worked,
    // the time would exceed 0.5 + 0.5.
    EXPECT_EQ(runs, 2);
    EXPECT_EQ(loop.FrameCount(), 2u);
    EXPECT_NEAR(loop.UnscaledTime(), 1.0, 1e-12);
    EXPECT_TRUE(cap.Contains(LogLevel::Error, "Tick called inside a frame"));
    EXPECT_TRUE(cap.Contains(LogLevel::Error, "Reset called inside a frame"));
}

TEST_F(LoopTest, AdvanceShortensTheLastFrame) {
    loop.Advance(0.1, 0.03);
    // Three frames of 0.03 s and a last one of 0.01 s.
    EXPECT_EQ(loop.FrameCount(), 4u);
    EXPECT_NEAR(loop.UnscaledTime(), 0.1, 1e-12);
}

TEST_F(LoopTest, RunRealtimeStopsOnItsPredicate) {
    uint64_t frames = loop.RunRealtime([&] { return loop.FrameCount() >= 3; }, 1000.0);
    EXPECT_EQ(frames, 3u);
    EXPECT_GT(loop.UnscaledTime(), 0.0);
}

}  // namespace
