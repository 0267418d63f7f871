/*
 * Drives the match's timer front end through whole prompts on simulated time and checks when and
 * how often its callbacks run. The fixture owns one manager and a Prompt helper whose callbacks
 * write into fixture fields. A test starts a timer, may store an answer, then ticks the loop and
 * reads the fields. Callbacks fire inside loop ticks, or inside the call itself when an answer
 * stops the timer at once, a new prompt replaces it or a step arrives late.
 */
#include <gtest/gtest.h>

#include <any>
#include <memory>
#include <optional>

#include "match/ports/MainGamePresenterManager.h"
#include "tests/match/ports/PortTestClock.h"

using BoardGame::Kovra::Port::MainGamePresenterManager;
namespace T = BoardGame::Kovra::Featurs::Timer;

namespace {

// The manager sits in a unique_ptr so that a test can destroy it halfway and see what becomes of
// its pending work.
class PresenterManagerTest : public PortTest::SimulatedClock {
protected:
    void SetUp() override
    {
        // The base runs first: the manager must be built on the emptied loop and the simulated
        // clock, not on real time.
        SimulatedClock::SetUp();
        manager = std::make_unique<MainGamePresenterManager>();
    }
    void TearDown() override
    {
        // The reverse of SetUp: the manager goes while the loop and clock it ran on are still in
        // place.
        manager.reset();
        SimulatedClock::TearDown();
    }
    // A seat prompt whose completion records the answer and the time it came.
    void Prompt(float spent, float duration, int fallback)
    {
        manager->StartTimer(spent, duration, std::any(fallback), T::TimerType::HUD,
                            [this](const std::any& answer) {
                                ++completions;
                                result = std::any_cast<int>(answer);
                                at = Elapsed();
                            },
                            [this] { ++starts; }, -1, true);
    }
    std::unique_ptr<MainGamePresenterManager> manager;
    int completions = 0;
    int starts = 0;
    // Stays empty until a completion runs, so a comparison with an expected number also fails when
    // nothing completed.
    std::optional<int> result;
    double at = -1;
};

TEST_F(PresenterManagerTest, SeatPromptReportsTheAnswerOrTheDefaultOnce)
{
    // The prompt lasts duration minus spent, floored at zero: 5 - 3 ends after 2 s, while 5 - 6
    // ends at once. Client and host timers add a second after the deadline; these prompts do not.
    struct Case {
        const char* name;
        float spent;
        float duration;
        std::optional<int> answer;  // given through SetTimerAnswer
        bool stopInstantly;
        int expected;
        double earliest, latest;  // simulated seconds at which it completes
    };
    const Case cases[] = {
        {"default when nobody answers", 0, 5, std::nullopt, false, -1, 5.0, 5.1},
        {"spent time shortens the prompt", 3, 5, std::nullopt, false, -1, 2.0, 2.1},
        {"late prompt completes at once", 6, 5, std::nullopt, false, -1, 0.0, 0.0},
        {"stored answer waits for the end", 0, 4, 7, false, 7, 4.0, 4.1},
        {"instant answer ends it now", 0, 4, 7, true, 7, 0.0, 0.0},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        completions = starts = 0;
        result.reset();
        // The rows share one manager and one running clock, so times are measured from here and
        // the limit below is begin + 10, because RunUntil compares it with the time since the
        // start of the test.
        double begin = Elapsed();
        Prompt(c.spent, c.duration, -1);
        if (c.answer) manager->SetTimerAnswer(std::any(*c.answer), c.stopInstantly);
        // The condition is checked before the first tick. A prompt that completed inside the calls
        // above therefore gives end == begin, which the rows with 0.0 as latest time rely on.
        double end = RunUntil([&] { return completions > 0; }, begin + 10);
        Advance(6);  // nothing fires twice
        // Holds for the late row too: a prompt whose time is already spent still runs its start
        // callback once.
        EXPECT_EQ(starts, 1);
        EXPECT_EQ(completions, 1);
        EXPECT_EQ(result, c.expected);
        EXPECT_GE(end - begin, c.earliest - 1e-6);
        EXPECT_LE(end - begin, c.latest + 1e-6);
    }
}

TEST_F(PresenterManagerTest, NewPromptFinishesTheRunningOneWithItsAnswer)
{
    Prompt(0, 10, -1);
    manager->SetTimerAnswer(std::any(3), false);
    int second = 0;
    // Starting the second prompt completes the first within this call, and with the stored 3
    // instead of its fallback -1. No tick happens before the two checks that follow.
    manager->StartTimer(0, 10, std::any(-1), T::TimerType::HUD, [&](const std::any&) { ++second; }, nullptr, -1, true);
    EXPECT_EQ(completions, 1);
    EXPECT_EQ(result, 3);
    // Eleven seconds pass both 10 s deadlines, so a first prompt left running would complete a
    // second time here.
    Advance(11);
    EXPECT_EQ(completions, 1);
    EXPECT_EQ(second, 1);
}

TEST_F(PresenterManagerTest, WaitsRunTheirActionAfterTheTime)
{
    // -1 means "has not run", as simulated time starts at 0.
    double waited = -1, ran = -1, delayed = -1, atEndOfFrame = -1;
    manager->WaitForSeconds(2.0f, [&] { waited = Elapsed(); });
    manager->WaitAndRun(3.0f, [&] { ran = Elapsed(); });
    manager->StartDelayedAction(1.0f, [&] { delayed = Elapsed(); });
    manager->StartDelayedAction(0.0f, [&] { atEndOfFrame = Elapsed(); });
    Advance(0.5);
    EXPECT_EQ(waited, -1);
    EXPECT_NE(atEndOfFrame, -1) << "0 s runs at the end of the frame";
    // Now at 3.5 s, past the longest wait of 3 s. The 0.05 s tolerance covers one frame of 1/30 s.
    Advance(3);
    EXPECT_NEAR(waited, 2.0, 0.05);
    EXPECT_NEAR(ran, 3.0, 0.05);
    EXPECT_NEAR(delayed, 1.0, 0.05);
}

TEST_F(PresenterManagerTest, WaitsDieWithTheManager)
{
    bool ran = false;
    manager->WaitForSeconds(1.0f, [&] { ran = true; });
    // Pending waits belong to the manager, so destroying it drops them. The callback due at 1 s
    // must not run during the 2 s that follow.
    manager.reset();
    Advance(2);
    EXPECT_FALSE(ran);
}

TEST_F(PresenterManagerTest, HostTimerIsTwoSecondsLongerAndRunsTheStoredStepOnTheHostOnly)
{
    bool host = true;
    int timeouts = 0;
    double at = -1;
    // Both callbacks read locals by reference, so changing host below changes the role without
    // setting the callbacks again.
    manager->SetTimeoutCallbacks([&] { ++timeouts, at = Elapsed(); }, [&] { return host; });
    auto dto = std::make_shared<T::TimerDto>(Platform::UtcClock::Now(), std::any{}, T::TimerType::HUD, false, nullptr,
                                             nullptr, nullptr, 5.0f, -1, true);
    // The manager lengthens the caller's dto itself: 5 s become 7 s, visible through the shared
    // pointer.
    manager->StartHostTimer(dto);
    EXPECT_FLOAT_EQ(dto->Duration(), 7.0f);
    EXPECT_TRUE(manager->AreAllHostTimersActive());
    RunUntil([&] { return timeouts > 0; }, 20);
    EXPECT_EQ(timeouts, 1);
    // The controller completes one second after the finish time.
    EXPECT_NEAR(at, 8.0, 0.1);

    host = false;
    manager->StartHostTimer(std::make_shared<T::TimerDto>(Platform::UtcClock::Now(), std::any{}, T::TimerType::HUD,
                                                          false, nullptr, nullptr, nullptr, 1.0f, -1, true));
    // 1 s + 2 s host margin + 1 s completion delay = 4 s, so six seconds are enough to see that
    // nothing runs.
    Advance(6);
    EXPECT_EQ(timeouts, 1) << "a client's host timer runs out silently";

    host = true;
    manager->StartHostTimer(std::make_shared<T::TimerDto>(Platform::UtcClock::Now(), std::any{}, T::TimerType::HUD,
                                                          false, nullptr, nullptr, nullptr, 1.0f, -1, true));
    manager->StopHostTimer();
    Advance(6);
    EXPECT_EQ(timeouts, 1) << "a stopped host timer never times out";
}

TEST_F(PresenterManagerTest, StopNowCancelsAClientTimerAndALateOneCompletesAtOnce)
{
    int completions = 0, cancels = 0;
    // Declared before it is assigned because the cancel callback reads it. The capture by
    // reference also keeps the dto from owning itself through its own callback.
    std::shared_ptr<T::TimerDto> dto;
    dto = std::make_shared<T::TimerDto>(Platform::UtcClock::Now(), std::any(-1), T::TimerType::HUD, false,
                                        [&] { ++completions; }, nullptr,
                                        [&] {
                                            ++cancels;
                                            result = std::any_cast<int>(dto->TimeoutData());
                                        },
                                        5.0f, -1, true);
    manager->StartClientTimer(dto);
    EXPECT_NEAR(manager->GetRemainingTime(), 5.0f, 0.01f);
    manager->SetTimerAnswer(std::any(), true);  // no answer: nothing happens
    EXPECT_EQ(cancels, 0);
    manager->SetTimerAnswer(std::any(4), true);
    EXPECT_EQ(cancels, 1);
    EXPECT_EQ(result, 4) << "the answer is stored before the cancel step runs";
    // Without the cancel, the timer would complete at 5 + 1 = 6 s, so 8 s would expose it.
    Advance(8);
    EXPECT_EQ(cancels, 1);
    EXPECT_EQ(completions, 0) << "a cancelled timer never takes the time-over path";

    int late = 0;
    // Sent 9 s ago with 5 s allowed, so it completes inside StartClientTimer and skips the start
    // callback, unlike a late prompt begun with StartTimer.
    auto old = std::make_shared<T::TimerDto>(Ago(Platform::UtcClock::Now(), 9), std::any(-1), T::TimerType::HUD, false,
                                             [&] { ++late; }, [] { ADD_FAILURE() << "a late step opens nothing"; },
                                             nullptr, 5.0f, -1, true);
    manager->StartClientTimer(old);
    EXPECT_EQ(late, 1);
    // The late timer's own fallback is reported, not the 4 that answered the timer before it.
    EXPECT_EQ(std::any_cast<int>(manager->GetTimeoutData()), -1);
}

TEST_F(PresenterManagerTest, SeatReserveActionsRunOnlyWhereOneIsHeld)
{
    int reserved = 0;
    manager->SetSeatReserveAction(2, [&] { ++reserved; });
    EXPECT_TRUE(manager->RunSeatReserveAction(2));
    EXPECT_FALSE(manager->RunSeatReserveAction(3));
    EXPECT_EQ(reserved, 1);
}

}  // namespace
