/*
 * Checks countdown timing from the dto up to the service and the HUD, frame by frame on a
 * simulated clock. A dto carries send time, duration and callbacks; the service runs it as a
 * client or a host timer, and the HUD presenter can follow the same dto. Deadlines derive from the
 * send time, and completion comes one second after the deadline, so most expected times below are
 * duration + 1. The last tests work on the fixed-step list of TimerLoopSystem directly. The loop
 * and the clock are global, so the fixture resets both around each test.
 */
#include <gtest/gtest.h>

#include <any>
#include <memory>
#include <string>
#include <vector>

#include "foundation/Utility.h"
#include "match/ports/HudTimerPresenter.h"
#include "match/ports/SynchronisedClock.h"
#include "match/ports/TimerDto.h"
#include "match/ports/TimerLoopSystem.h"
#include "match/ports/TimersManagementService.h"
#include "match/rules/TimersConfig.h"
#include "platform/core/Debug.h"
#include "platform/core/Loop.h"
#include "platform/core/UtcClock.h"

namespace T = BoardGame::Kovra::Featurs::Timer;
using T::IClientTimer;
using T::IHostTimer;
using T::TimerDto;
using T::TimersManagementService;
using T::TimerType;

namespace {

using Clock = std::chrono::system_clock;

// Unlike the presenter tests this fixture owns no service. Each test builds its own, as some need
// two or a particular agent number.
class TimerTest : public ::testing::Test {
protected:
    void SetUp() override {
        Platform::Loop::Main().Reset();
        // A fixed instant, 56 times 365 days after the epoch, so results do not depend on the day
        // the tests run.
        start = Clock::time_point{} + std::chrono::hours(24 * 365 * 56);
        Platform::UtcClock::UseSimulated(start);
    }
    void TearDown() override {
        Platform::Loop::Main().Reset();
        Platform::UtcClock::UseSystem();
    }

    // Seconds of simulated time since the test's start.
    double Elapsed() const { return T::SecondsBetween(start, Platform::UtcClock::Now()); }

    // Advances frame by frame until `flag` is set or `limit` seconds have passed; returns the
    // simulated instant at which it was seen set.
    double RunUntil(const bool& flag, double limit) {
        while (!flag && Elapsed() < limit) Platform::Loop::Main().Tick(kFrame);
        // Reaching the limit is not reported as such; callers notice it because the returned time
        // misses the expected one. The limit counts from the start of the test, not from this
        // call, hence the t0 + 10 in later tests.
        return Elapsed();
    }

    // Builds a dto as if it had been sent sentSecondsAgo seconds before now; 9.5 with a duration
    // of 10 leaves 0.5 s. The callbacks keep the raw pointers, so the counters must outlive every
    // run of the dto. completions is required, while cancels and done may be null.
    std::shared_ptr<TimerDto> MakeDto(double sentSecondsAgo, float duration, int* completions,
                                      int* cancels = nullptr, bool* done = nullptr) {
        // The cast is needed because fractional seconds do not convert implicitly to the clock's
        // integer ticks.
        auto sent = Platform::UtcClock::Now() -
                    std::chrono::duration_cast<Clock::duration>(
                        std::chrono::duration<double>(sentSecondsAgo));
        return std::make_shared<TimerDto>(
            sent, std::any(-1), TimerType::HUD, false,
            [completions, done] {
                ++*completions;
                if (done) *done = true;
            },
            nullptr,
            [cancels] {
                if (cancels) ++*cancels;
            },
            duration, 3, false);
    }

    // 50 frames per simulated second. The usual tolerance of 0.05 s is two and a half frames.
    static constexpr double kFrame = 0.02;
    Clock::time_point start;
};

TEST_F(TimerTest, DtoDurationMovesFinishTimeAndCompletionIsHandedOutOnce) {
    int calls = 0;
    auto dto = MakeDto(0, 10, &calls);
    EXPECT_NEAR(T::SecondsBetween(dto->SendTime(), dto->FinishTime()), 10.0, 1e-6);
    // The link works one way: a new duration moves the finish time, but setting the finish time,
    // as done next, leaves the duration at 12.
    dto->SetDuration(12);
    EXPECT_NEAR(T::SecondsBetween(dto->SendTime(), dto->FinishTime()), 12.0, 1e-6);
    dto->SetFinishTime(dto->SendTime());
    EXPECT_FLOAT_EQ(dto->Duration(), 12.0f);

    // The first call hands out the real completion. The second must still return something
    // callable, because it is invoked straight away, but running it must not count again.
    dto->OnComplete()();
    dto->OnComplete()();
    EXPECT_EQ(calls, 1);

    // A default dto has 30 s and belongs to no player, shown as -1.
    TimerDto empty;
    EXPECT_FLOAT_EQ(empty.Duration(), 30.0f);
    EXPECT_EQ(empty.PlayerId(), -1);
}

TEST_F(TimerTest, ClientTimerCompletesOneSecondAfterItsDeadline) {
    TimersManagementService service;
    int calls = 0;
    bool done = false;
    auto dto = MakeDto(0, 10, &calls, nullptr, &done);
    ASSERT_FALSE(service.IsTimeOut(*dto));
    service.StartTimer<IClientTimer>(dto);
    EXPECT_TRUE(service.GetTimers<IClientTimer>().size() == 1);
    // The host timer object exists before any host timer was started; it is merely inactive.
    EXPECT_FALSE(service.GetTimers<IHostTimer>()[0]->IsTimerActive());

    const double at = RunUntil(done, 20);
    EXPECT_NEAR(at, 11.0, 0.05);
    // Remaining time is not clamped at zero in the dto: at 11 s of a 10 s countdown it reads about
    // -1. The HUD does clamp it.
    EXPECT_LT(dto->RemainingTime(), -0.99f);
    Platform::Loop::Main().Advance(5);
    EXPECT_EQ(calls, 1);
}

TEST_F(TimerTest, HostTimerCompletesTwoSecondsAfterTheClientOfTheSameStep) {
    TimersManagementService service;
    int clientCalls = 0, hostCalls = 0;
    bool clientDone = false, hostDone = false;
    auto client = MakeDto(0, 10, &clientCalls, nullptr, &clientDone);
    auto host = MakeDto(0, 10, &hostCalls, nullptr, &hostDone);
    // 10 + 2 = 12 s, completing at 13 s against the client's 11 s, which gives the client's result
    // two seconds to arrive before the host acts.
    host->SetDuration(host->Duration() + 2);  // what the screen manager does for a host timer
    service.StartTimer<IClientTimer>(client);
    service.StartTimer<IHostTimer>(host);

    EXPECT_NEAR(RunUntil(clientDone, 20), 11.0, 0.05);
    EXPECT_FALSE(hostDone);
    // Continues from the 11 s reached above; the clock is not rewound between the two waits.
    EXPECT_NEAR(RunUntil(hostDone, 20), 13.0, 0.05);
    EXPECT_EQ(clientCalls, 1);
    EXPECT_EQ(hostCalls, 1);
}

TEST_F(TimerTest, LateStepsFollowTheSendTime) {
    TimersManagementService service;
    {
        // Sent 12 s ago with 10 s allowed: timed out, never started.
        int calls = 0;
        auto dto = MakeDto(12, 10, &calls);
        Platform::LogCapture log;
        // IsTimeOut also logs the reason, which is why the capture is opened before the call. The
        // service does not refuse late dtos here; asking first is the caller's part.
        EXPECT_TRUE(service.IsTimeOut(*dto));
        EXPECT_TRUE(log.Contains("exceeds the allowed timer duration (10 seconds)"));
    }
    {
        // Sent 9.5 s ago: starts with about 0.5 s left and completes 1.5 s later.
        int calls = 0;
        bool done = false;
        // 0.5 s to the deadline plus the one-second delay gives 1.5 s from now.
        auto dto = MakeDto(9.5, 10, &calls, nullptr, &done);
        ASSERT_FALSE(service.IsTimeOut(*dto));
        const double t0 = Elapsed();
        service.StartTimer<IClientTimer>(dto);
        EXPECT_NEAR(dto->RemainingTime(), 0.5f, 0.01f);
        EXPECT_NEAR(RunUntil(done, 10) - t0, 1.5, 0.05);
    }
    {
        // A host step of 10 s sent 11 s ago is still started (12 s) and ends 13 s after it.
        int calls = 0;
        bool done = false;
        auto dto = MakeDto(11, 10, &calls, nullptr, &done);
        // Without the extra two seconds this step would count as timed out, 11 s being more than
        // 10. With them it finishes 12 s after sending and completes at 13 s, 2 s from now.
        dto->SetDuration(dto->Duration() + 2);
        ASSERT_FALSE(service.IsTimeOut(*dto));
        const double t0 = Elapsed();
        service.StartTimer<IHostTimer>(dto);
        EXPECT_NEAR(RunUntil(done, t0 + 10) - t0, 2.0, 0.05);
    }
}

TEST_F(TimerTest, TimeScaleOfTheConfigurationStretchesTheCountdown) {
    BoardGame::Logic::TimersConfig config;
    config.SetTimeScale(0.5f);
    // Only the configured duration is scaled. The completion delay stays one second, so the end is
    // at 17.5 + 1 = 18.5 s.
    ASSERT_FLOAT_EQ(config.NormalSpeak(), 17.5f);
    TimersManagementService service;
    int calls = 0;
    bool done = false;
    service.StartTimer<IClientTimer>(MakeDto(0, config.NormalSpeak(), &calls, nullptr, &done));
    EXPECT_NEAR(RunUntil(done, 40), 18.5, 0.05);
}

TEST_F(TimerTest, CancelRunsOnCancelAndNeverTheCompletion) {
    TimersManagementService service;
    int calls = 0, cancels = 0;
    auto dto = MakeDto(0, 5, &calls, &cancels);
    service.StartTimer<IClientTimer>(dto);
    Platform::Loop::Main().Advance(2);
    // Runs the cancel callback before returning. The 10 s that follow pass the original completion
    // at 6 s and must not bring the completion as well.
    service.CancelTimer<IClientTimer>();
    EXPECT_EQ(cancels, 1);
    Platform::Loop::Main().Advance(10);
    EXPECT_EQ(calls, 0);
    // Cancelling leaves the timer object in its place, so callers may go on indexing the list.
    EXPECT_FALSE(service.GetTimers<IClientTimer>()[0] == nullptr);

    // With nothing running, cancelling only warns.
    Platform::LogCapture log;
    service.CancelTimer<IClientTimer>();
    EXPECT_TRUE(log.Contains(Platform::LogLevel::Warning, "Data is empty so we cann't call OnCancel"));
    EXPECT_EQ(cancels, 1);
}

TEST_F(TimerTest, StartingAgainDropsTheRunningTimerWithoutCompletingIt) {
    TimersManagementService service;
    int first = 0, second = 0;
    bool secondDone = false;
    service.StartTimer<IClientTimer>(MakeDto(0, 3, &first));
    Platform::Loop::Main().Advance(1);
    // Replaces the first timer at 1 s. Neither of its callbacks is wanted: the service just drops
    // it, whereas the presenter manager completes a running prompt when a new one starts. The
    // second then ends at 1 + 5 + 1 = 7 s.
    service.StartTimer<IClientTimer>(MakeDto(0, 5, &second, nullptr, &secondDone));
    EXPECT_NEAR(RunUntil(secondDone, 20), 7.0, 0.05);
    EXPECT_EQ(first, 0);
    EXPECT_EQ(second, 1);
}

TEST_F(TimerTest, CompletionMayStartTheNextTimer) {
    TimersManagementService service;
    int second = 0;
    bool secondDone = false;
    int first = 0;
    auto next = MakeDto(0, 2, &second, nullptr, &secondDone);
    // The completion starts a timer of the same kind on the same service, so the service must be
    // finished with the old timer before it calls out, or it would clear the new one.
    auto dto = std::make_shared<TimerDto>(
        Platform::UtcClock::Now(), std::any(), TimerType::Default, false,
        [&] {
            ++first;
            // The dto was made at 0 s and this runs at about 2 s. With its old send time it would
            // end at 3 s instead of 5 s.
            next->SetSendTime(Platform::UtcClock::Now());
            // The finish time is worked out from the send time when the duration is set, so this
            // has to follow the new send time even though the value is unchanged.
            next->SetDuration(2);
            service.StartTimer<IClientTimer>(next);
        },
        nullptr, nullptr, 1.0f, -1, false);
    service.StartTimer<IClientTimer>(dto);
    // The first timer ends at 1 + 1 = 2 s and the second 2 + 1 = 3 s later. The tolerance is
    // slightly wider because two timers each round to a frame.
    EXPECT_NEAR(RunUntil(secondDone, 20), 2.0 + 3.0, 0.06);
    EXPECT_EQ(first, 1);
    EXPECT_EQ(second, 1);
}

TEST_F(TimerTest, PauseAcrossTheDeadlineCompletesOnceOnResume) {
    TimersManagementService service;
    int calls = 0;
    service.StartTimer<IClientTimer>(MakeDto(0, 5, &calls));
    Platform::Loop::Main().Advance(2);
    service.OnApplicationPause(true);
    Platform::Loop::Main().Advance(10);  // the routine is stopped while paused
    EXPECT_EQ(calls, 0);
    // It is 12 s now and the completion was due at 6 s, so resuming runs it inside this call, with
    // no tick in between.
    service.OnApplicationPause(false);
    EXPECT_EQ(calls, 1);
    EXPECT_FALSE(service.GetTimers<IClientTimer>()[0]->IsTimerActive());
    Platform::Loop::Main().Advance(5);
    EXPECT_EQ(calls, 1);
}

TEST_F(TimerTest, PauseBeforeTheDeadlineGoesOnAfterResume) {
    TimersManagementService service;
    int calls = 0;
    bool done = false;
    service.StartTimer<IHostTimer>(MakeDto(0, 5, &calls, nullptr, &done));
    Platform::Loop::Main().Advance(1);
    service.OnApplicationPause(true);
    Platform::Loop::Main().Advance(1);
    service.OnApplicationPause(false);
    EXPECT_EQ(calls, 0);
    // A pause does not extend the countdown. The second spent paused still counts, so the end
    // stays at 5 + 1 = 6 s.
    EXPECT_NEAR(RunUntil(done, 20), 6.0, 0.05);
    EXPECT_EQ(calls, 1);
}

TEST_F(TimerTest, ResumePastTheDeadlineCompletesWhenAnUnpausedCountdownWould) {
    // A 5 s countdown completes at 6 s; the twin is never paused.
    struct Case {
        double resumeAt;
        bool completesAtResume;
    };
    // The first two resumes fall after the 5 s deadline but before completion at 6 s, and must
    // still wait for it; 5.96 is just two frames short. Only 6.5 is late enough to complete on the
    // spot.
    for (const Case c : {Case{5.5, false}, Case{5.96, false}, Case{6.5, true}}) {
        SCOPED_TRACE(c.resumeAt);
        TimersManagementService paused(0), twin(1);
        int pausedCalls = 0, twinCalls = 0;
        bool pausedDone = false, twinDone = false;
        // The clock runs on from case to case, so every time in the loop is relative to t0.
        const double t0 = Elapsed();
        paused.StartTimer<IClientTimer>(MakeDto(0, 5, &pausedCalls, nullptr, &pausedDone));
        twin.StartTimer<IClientTimer>(MakeDto(0, 5, &twinCalls, nullptr, &twinDone));
        double pausedAt = -1, twinAt = -1;
        // Ticks one frame and notes when each flag was first seen set; the < 0 test keeps later
        // frames from overwriting it.
        auto frame = [&] {
            Platform::Loop::Main().Tick(kFrame);
            if (pausedDone && pausedAt < 0) pausedAt = Elapsed() - t0;
            if (twinDone && twinAt < 0) twinAt = Elapsed() - t0;
        };
        while (Elapsed() - t0 < 2.0) frame();
        // Only this service is paused. The loop goes on ticking, which keeps the twin counting.
        paused.OnApplicationPause(true);
        while (Elapsed() - t0 < c.resumeAt - 1e-6) frame();
        EXPECT_FALSE(pausedDone);
        paused.OnApplicationPause(false);
        EXPECT_EQ(pausedDone, c.completesAtResume);
        // A completion during the resume happens between frames. Noted here, it gets the time of
        // the resume and not that of the next frame.
        if (pausedDone) pausedAt = Elapsed() - t0;
        while (!(pausedDone && twinDone) && Elapsed() - t0 < 10) frame();
        EXPECT_NEAR(twinAt, 6.0, kFrame + 1e-6);
        // Late resumes are compared with the resume time. The others must match the twin exactly,
        // which works because both times are taken in the same frame.
        if (c.completesAtResume)
            EXPECT_NEAR(pausedAt, c.resumeAt, kFrame);
        else
            EXPECT_EQ(pausedAt, twinAt) << "completes in the same step as the unpaused countdown";
        EXPECT_EQ(pausedCalls, 1);
        EXPECT_EQ(twinCalls, 1);
    }
}

TEST_F(TimerTest, RunningCountdownsSurviveALoopReset) {
    TimersManagementService service;
    T::HudTimerPresenter hud;
    int calls = 0;
    bool done = false;
    auto dto = MakeDto(0, 5, &calls, nullptr, &done);
    service.StartTimer<IClientTimer>(dto);
    hud.StartTimer(dto);
    Platform::Loop::Main().Advance(2);
    // The reset comes in the middle of both countdowns. Timer and HUD must keep being stepped
    // without being started again.
    Platform::Loop::Main().Reset();  // drops plain hooks; the UTC clock carries on
    EXPECT_TRUE(service.GetTimers<IClientTimer>()[0]->IsTimerActive());
    // Three of five seconds have passed, so a HUD still being updated shows 2. One that stopped at
    // the reset would show more.
    Platform::Loop::Main().Advance(1);
    EXPECT_EQ(hud.Text(), "2 ثانیه");
    EXPECT_NEAR(RunUntil(done, 20), 6.0, 0.05);
    EXPECT_EQ(calls, 1);
    EXPECT_EQ(hud.ColorIndex(), 3) << "the colour kept stepping after the reset";

    // A timer started after the reset runs on the rebased step count as well.
    bool again = false;
    service.StartTimer<IHostTimer>(MakeDto(0, 1, &calls, nullptr, &again));
    const double t0 = Elapsed();
    EXPECT_NEAR(RunUntil(again, t0 + 5) - t0, 2.0, 0.05);
    // The counter is shared with the first dto: one completion before and one now.
    EXPECT_EQ(calls, 2);
}

// Both services use the same timer kind, so shared state would let the bot's start replace the
// host's countdown. Instead the bot ends at 2 + 1 = 3 s and the host at 4 + 1 = 5 s, before the 6
// s reached at the end.
TEST_F(TimerTest, EachAgentHasItsOwnCountdowns) {
    TimersManagementService host(0), bot(1);
    int hostCalls = 0, botCalls = 0;
    bool botDone = false;
    host.StartTimer<IClientTimer>(MakeDto(0, 4, &hostCalls));
    bot.StartTimer<IClientTimer>(MakeDto(0, 2, &botCalls, nullptr, &botDone));
    EXPECT_NEAR(RunUntil(botDone, 20), 3.0, 0.05);
    EXPECT_TRUE(host.GetTimers<IClientTimer>()[0]->IsTimerActive());
    Platform::Loop::Main().Advance(3);
    EXPECT_EQ(hostCalls, 1);
    EXPECT_EQ(botCalls, 1);
}

TEST_F(TimerTest, TimersMeasureOnTheServerCorrectedClock) {
    // The device clock runs 40 s ahead of the server; send times are server times.
    const auto serverSeconds = std::chrono::duration_cast<std::chrono::seconds>(
        (Platform::UtcClock::Now() - std::chrono::seconds(40)).time_since_epoch());
    // Takes whole seconds. The simulated start is a whole number of hours, so the conversion loses
    // nothing.
    Foundation::Utility::SetServerTime(serverSeconds.count());
    const Clock::time_point serverNow(serverSeconds);
    TimersManagementService service;
    int calls = 0;
    bool done = false;
    // By the device clock this dto was sent 40 s ago and its 5 s are long over. It only passes
    // IsTimeOut when now is taken from the corrected clock.
    auto dto = std::make_shared<TimerDto>(serverNow, std::any(), TimerType::HUD, false,
                                          [&] {
                                              ++calls;
                                              done = true;
                                          },
                                          nullptr, nullptr, 5.0f, -1, false);
    EXPECT_FALSE(service.IsTimeOut(*dto));
    service.StartTimer<IClientTimer>(dto);
    EXPECT_NEAR(RunUntil(done, 20), 6.0, 0.05);
    // The correction is global and the fixture's TearDown does not touch it, so it has to be
    // undone here or it would shift the timers of later tests.
    Foundation::Utility::ResetServerTime();
    EXPECT_EQ(calls, 1);
}

TEST_F(TimerTest, HudFollowsTheRemainingTime) {
    TimersManagementService service;
    T::HudTimerPresenter hud;
    int calls = 0;
    auto dto = MakeDto(0, 10, &calls);
    service.StartTimer<IClientTimer>(dto);
    hud.StartTimer(dto);
    EXPECT_EQ(hud.ColorIndex(), 0);
    EXPECT_EQ(hud.Text(), "10 ثانیه");
    Platform::Loop::Main().Advance(4.5);
    // 5.5 of 10 s remain, so the bar is at 0.55 while the text drops the fraction and shows 5.
    EXPECT_NEAR(hud.FillAmount(), 0.55f, 0.01f);
    EXPECT_EQ(hud.Text(), "5 ثانیه");
    Platform::Loop::Main().Advance(5);
    EXPECT_EQ(hud.ColorIndex(), 3);  // ends on red
    Platform::Loop::Main().Advance(2);
    // At 11.5 s the countdown is 1.5 s past its deadline, yet the HUD stays at 0 instead of going
    // negative.
    EXPECT_FLOAT_EQ(hud.GetRemainingTime(), 0.0f);
    EXPECT_EQ(hud.Text(), "0 ثانیه");
    hud.StopTimer();
    EXPECT_FLOAT_EQ(hud.FillAmount(), 0.0f);
    EXPECT_FALSE(hud.IsRunning());

    // A value on a boundary already belongs to the next colour: 0.71 is still colour 0, and 0.7 is
    // colour 1.
    EXPECT_EQ(T::HudTimerPresenter::ColorIndexFor(0.71f), 0);
    EXPECT_EQ(T::HudTimerPresenter::ColorIndexFor(0.7f), 1);
    EXPECT_EQ(T::HudTimerPresenter::ColorIndexFor(0.4f), 2);
    EXPECT_EQ(T::HudTimerPresenter::ColorIndexFor(0.1f), 3);
}

TEST_F(TimerTest, StepsMayAddAndRemoveStepsWhileTheFixedStepsRun) {
    using T::TimerLoopSystem;
    // One step, on its first run, removes itself and a step behind it, then adds enough steps
    // to move the whole list, and goes on using what it captured.
    std::vector<int> added;
    std::vector<int> runsOfAdded;
    int firstRuns = 0, removedRuns = 0;
    std::string seenAfterAdding;
    int removed = 0;
    int first = 0;
    // The callback captures both ids by reference. They are still 0 at this point but are set
    // before the tick that runs it.
    first = TimerLoopSystem::Add(TimerLoopSystem::When::FixedStep,
                                 [&, tag = std::string(40, 'x')] {
                                     ++firstRuns;
                                     TimerLoopSystem::Remove(first);
                                     TimerLoopSystem::Remove(removed);
                                     // Sized before any of the new steps can run, as each one
                                     // writes to its own index.
                                     runsOfAdded.assign(64, 0);
                                     for (int i = 0; i < 64; ++i)
                                         added.push_back(TimerLoopSystem::Add(TimerLoopSystem::When::FixedStep,
                                                                              [&runsOfAdded, i] { ++runsOfAdded[i]; }));
                                     // tag lives inside the running closure. Reading it after 64
                                     // additions shows that the closure was neither moved away nor
                                     // destroyed, although its own step has been removed and the
                                     // list has grown.
                                     seenAfterAdding = tag;
                                 });
    removed = TimerLoopSystem::Add(TimerLoopSystem::When::FixedStep, [&] { ++removedRuns; });

    Platform::Loop::Main().Tick(5 * Platform::Loop::FixedDeltaTime);  // five fixed steps
    EXPECT_EQ(firstRuns, 1);
    EXPECT_EQ(removedRuns, 0) << "removed before its turn in the same step";
    EXPECT_EQ(seenAfterAdding, std::string(40, 'x'));
    // The steps were added during the first of five fixed steps, so each runs in the remaining
    // four.
    EXPECT_EQ(runsOfAdded, std::vector<int>(64, 4)) << "added steps start with the next fixed step";
    EXPECT_FALSE(TimerLoopSystem::Contains(first));
    EXPECT_FALSE(TimerLoopSystem::Contains(removed));
    // These steps write into a local vector, so none may stay registered once the test returns.
    for (int id : added) {
        EXPECT_TRUE(TimerLoopSystem::Contains(id));
        TimerLoopSystem::Remove(id);
    }
    Platform::Loop::Main().Tick(Platform::Loop::FixedDeltaTime);
    EXPECT_EQ(runsOfAdded, std::vector<int>(64, 4));
    EXPECT_EQ(firstRuns, 1);
}

}  // namespace

// A fixed step can report whether it changed anything. While the clock is simulated, time stands
// still within a frame, so after a pass in which no step reports a change the remaining passes are
// skipped.
TEST_F(TimerTest, FixedStepsOfASimulatedFrameStopOnceAPassChangesNothing) {
    using T::TimerLoopSystem;
    int plainRuns = 0, quietRuns = 0, busyRuns = 0;
    const int plain = TimerLoopSystem::Add(TimerLoopSystem::When::FixedStep, [&] { ++plainRuns; });
    // A removed plain step must not count as a change, or the first frame below would run all ten
    // passes.
    TimerLoopSystem::Remove(plain);
    const int quiet = TimerLoopSystem::AddFixedStep([&] {
        ++quietRuns;
        return false;
    });
    // Changes something in its first two runs of every frame.
    int busyInFrame = 0;
    const int busy = TimerLoopSystem::AddFixedStep([&] {
        ++busyRuns;
        // True in runs one and two, false from the third on, which ends a frame of ten possible
        // passes after three.
        return ++busyInFrame <= 2;
    });

    Platform::Loop::Main().Tick(10 * Platform::Loop::FixedDeltaTime);
    EXPECT_EQ(busyRuns, 3) << "two passes that changed something, then one that did not";
    EXPECT_EQ(quietRuns, 3);

    // A plain step counts as a change: every fixed step of the frame runs.
    const int plainAgain = TimerLoopSystem::Add(TimerLoopSystem::When::FixedStep, [&] { ++plainRuns; });
    // Set back by hand, because the counter stands for one frame and nothing else clears it.
    busyInFrame = 0;
    quietRuns = 0;
    Platform::Loop::Main().Tick(10 * Platform::Loop::FixedDeltaTime);
    // Ten and not more, as the plain step removed at the start never ran.
    EXPECT_EQ(plainRuns, 10);
    EXPECT_EQ(quietRuns, 10);
    TimerLoopSystem::Remove(plainAgain);

    // On the real clock the clock moves between fixed steps: each of them runs.
    Platform::UtcClock::UseSystem();
    quietRuns = 0;
    // busyInFrame is left above 2, so both steps report no change from the first pass. All ten
    // still run, because skipping depends on the simulated clock.
    Platform::Loop::Main().Tick(10 * Platform::Loop::FixedDeltaTime);
    EXPECT_EQ(quietRuns, 10);
    TimerLoopSystem::Remove(quiet);
    TimerLoopSystem::Remove(busy);
}
