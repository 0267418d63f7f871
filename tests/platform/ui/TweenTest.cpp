/*
 * Tests the easing curves, then tweens, loops, sequences, kills and shakes. Most tween tests own a
 * runner and step it by hand, so time is exact and independent of the main loop. The later
 * fixtures use TweenRunner::Main(), which the main loop drives, and reset the loop around each
 * test. Tweens write through setters that capture locals or widgets, so what happens once a target
 * is gone is tested as well as the values reached.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <stdexcept>
#include <string>
#include <vector>

#include "platform/core/Debug.h"
#include "platform/core/Loop.h"
#include "platform/core/Random.h"
#include "platform/ui/CanvasGroup.h"
#include "platform/ui/Image.h"
#include "platform/ui/TweenRunner.h"
#include "platform/ui/Widget.h"

using namespace Platform;
using namespace Platform::Ui;

namespace {

// A runner stepped by hand in frames of `dt`, with a float under test.
class Tweens : public ::testing::Test {
protected:
    void Step(double seconds, double dt = 0.01) {
        // The added 0.5 rounds to the nearest frame count, so a quotient that falls just under a
        // whole number does not lose a frame. The same dt is passed as scaled and as real time.
        int frames = static_cast<int>(seconds / dt + 0.5);
        for (int i = 0; i < frames; ++i) runner.Update(dt, dt);
    }
    // The getter and setter work on the fixture's value, so two of these tweens alive at once
    // write to the same float.
    std::shared_ptr<Tween> ToValue(float end, double duration) {
        return runner.To<float>([this] { return value; }, [this](float v) { value = v; }, end, duration);
    }
    TweenRunner runner;
    float value = 0;
    std::vector<std::string> order;
};

TEST(Ease, CurvesStartAtZeroEndAtOneAndShapeTheMiddle) {
    struct Case {
        Ease ease;
        double mid;
    };
    // The middle values follow from the formulas: out-quart at 0.5 is 1 - 0.5^4 = 0.9375.
    const Case cases[] = {
        {Ease::Linear, 0.5}, {Ease::InQuad, 0.25}, {Ease::OutQuad, 0.75}, {Ease::InOutQuad, 0.5},
        {Ease::InCubic, 0.125}, {Ease::OutCubic, 0.875}, {Ease::InOutCubic, 0.5},
        {Ease::InSine, 1 - std::sqrt(0.5)}, {Ease::OutSine, std::sqrt(0.5)}, {Ease::InOutSine, 0.5},
        {Ease::OutCirc, std::sqrt(0.75)}, {Ease::OutQuart, 0.9375}, {Ease::InOutQuart, 0.5},
        {Ease::InOutQuint, 0.5},
    };
    for (const Case& c : cases) {
        EXPECT_NEAR(Evaluate(c.ease, 0), 0, 1e-12);
        EXPECT_NEAR(Evaluate(c.ease, 1), 1, 1e-12);
        EXPECT_NEAR(Evaluate(c.ease, 0.5), c.mid, 1e-12) << int(c.ease);
    }
    // Out-back overshoots before settling; in-back dips below zero first.
    EXPECT_GT(Evaluate(Ease::OutBack, 0.7), 1.0);
    EXPECT_NEAR(Evaluate(Ease::OutBack, 1), 1, 1e-12);
    EXPECT_LT(Evaluate(Ease::InBack, 0.3), 0.0);
    // The in-out curves are slow at the ends: a quarter in, quart and quint lag behind cubic.
    EXPECT_NEAR(Evaluate(Ease::InOutQuart, 0.25), 0.03125, 1e-12);
    // Quint gives 16 * 0.25^5 = 0.015625 and quart 8 * 0.25^4 = 0.03125, against 4 * 0.25^3 =
    // 0.0625 for cubic.
    EXPECT_NEAR(Evaluate(Ease::InOutQuint, 0.25), 0.015625, 1e-12);
    EXPECT_NEAR(Evaluate(Ease::InOutSine, 0.75), (1 + std::sqrt(0.5)) / 2, 1e-12);
}

TEST_F(Tweens, DelayThenDurationThenCompleteOnce) {
    int completed = 0;
    value = 10;
    auto t = ToValue(20, 1.0);
    t->SetDelay(0.5).SetEase(Ease::Linear).OnComplete([&] { ++completed; });
    value = 12;  // the start value is read when the delay ends, not at creation
    Step(0.5);
    EXPECT_FLOAT_EQ(value, 12);
    Step(0.5);
    // Halfway from 12 to 20. Had the start been read at creation, when the value was 10, this
    // would be 15.
    EXPECT_NEAR(value, 16, 1e-3);
    // Brings the total to 1.49 of the 1.5 seconds of delay and duration; the next step crosses the
    // end.
    Step(0.49);
    EXPECT_EQ(completed, 0);
    Step(0.02);
    EXPECT_FLOAT_EQ(value, 20);
    EXPECT_EQ(completed, 1);
    // Runs on to show that a finished tween does not complete again.
    Step(1);
    EXPECT_EQ(completed, 1);
    EXPECT_FALSE(t->IsActive());
    EXPECT_EQ(runner.ActiveCount(), 0u);
}

TEST_F(Tweens, LoopsRestartOrYoyoAndCompleteAfterTheLast) {
    struct Case {
        LoopType type;
        double at;
        float expected;
    };
    // Yoyo runs every second loop backwards, so at 1.25 the value is 10 * (1 - 0.25) = 7.5 and at
    // 2.25 it is rising again at 2.5. After three loops the last one ran forwards, so the value
    // rests at 10.
    const Case cases[] = {
        {LoopType::Restart, 1.25, 2.5f}, {LoopType::Restart, 2.5, 5}, {LoopType::Yoyo, 1.25, 7.5f},
        {LoopType::Yoyo, 2.25, 2.5f},    {LoopType::Yoyo, 3.5, 10},
    };
    for (const Case& c : cases) {
        // Each case has its own runner and value, so nothing carries over from the case before.
        TweenRunner r;
        float v = 0;
        bool done = false;
        auto t = r.To<float>([&] { return v; }, [&](float x) { v = x; }, 10, 1.0);
        t->SetEase(Ease::Linear).SetLoops(3, c.type).OnComplete([&] { done = true; });
        for (int i = 0; i < int(c.at / 0.05 + 0.5); ++i) r.Update(0.05, 0.05);
        EXPECT_NEAR(v, c.expected, 1e-3) << int(c.type) << " at " << c.at;
        EXPECT_EQ(done, c.at >= 3) << c.at;
    }
}

TEST_F(Tweens, OneLongStepCrossesEveryLoopAndLandsOnTheEnd) {
    bool done = false;
    ToValue(1, 0.1)->SetLoops(4, LoopType::Yoyo).OnComplete([&] { done = true; });
    runner.Update(10, 10);
    EXPECT_TRUE(done);
    EXPECT_FLOAT_EQ(value, 0);  // an even number of yoyo loops ends where it began
    // An endless loop with a tiny duration does not stall a long step.
    auto endless = ToValue(1, 1e-6);
    endless->SetLoops(-1);
    // At a millionth of a second per loop this step spans a hundred million loops, so the runner
    // cannot afford to walk through them one by one.
    runner.Update(100, 100);
    EXPECT_TRUE(endless->IsActive());
}

TEST_F(Tweens, SequenceCompletesChildrenInTimeOrderThenItself) {
    auto seq = runner.NewSequence();
    auto a = ToValue(1, 0.5);
    a->OnComplete([&] { order.push_back("a"); });
    float other = 0;
    auto b = runner.To<float>([&] { return other; }, [&](float v) { other = v; }, 1, 1.0);
    b->OnComplete([&] { order.push_back("b"); });
    auto c = ToValue(2, 0.25);
    c->OnComplete([&] { order.push_back("c"); });
    seq->Append(b);                    // 0 .. 1
    seq->Join(a);                      // 0 .. 0.5
    seq->AppendInterval(0.25);         // 1 .. 1.25
    seq->AppendCallback([&] { order.push_back("cb"); });  // at 1.25
    seq->Append(c);                    // 1.25 .. 1.5
    seq->OnComplete([&] { order.push_back("seq"); });
    EXPECT_EQ(runner.ActiveCount(), 1u);  // the children run inside the sequence only
    EXPECT_DOUBLE_EQ(seq->Duration(), 1.5);

    // At 0.6 only the joined tween, which ends at 0.5, has finished.
    Step(0.6);
    EXPECT_EQ(order, (std::vector<std::string>{"a"}));
    // At 1.3 the second tween (1.0) and the callback (1.25) are past, while the last tween still
    // runs until 1.5.
    Step(0.7);
    EXPECT_EQ(order, (std::vector<std::string>{"a", "b", "cb"}));
    Step(0.3);
    EXPECT_EQ(order, (std::vector<std::string>{"a", "b", "cb", "c", "seq"}));
    // The last tween starts after the first has left the value at 1, and takes it on to 2.
    EXPECT_FLOAT_EQ(value, 2);
}

TEST_F(Tweens, SequenceInOneStepKeepsTheSameOrderAndLoopsReplay) {
    auto seq = runner.NewSequence();
    auto slow = ToValue(1, 1.0);
    slow->OnComplete([&] { order.push_back("slow"); });
    auto quick = runner.DelayedCall(0.2, [&] { order.push_back("quick"); });
    seq->Append(slow);
    // Inserted at time 0, it runs alongside the slow tween and ends at 0.2. Callbacks therefore
    // fire by time, although this one was added second.
    seq->Insert(0, quick);
    seq->SetLoops(2);
    seq->OnComplete([&] { order.push_back("seq"); });
    // One step longer than both one-second loops, so all callbacks fall within a single update and
    // their order cannot come from separate frames. The children's callbacks repeat with each
    // loop, while the sequence's own comes once at the end.
    runner.Update(5, 5);
    EXPECT_EQ(order, (std::vector<std::string>{"quick", "slow", "quick", "slow", "seq"}));
    // A started sequence refuses additions.
    LogCapture log;
    seq->Append(ToValue(3, 1));
    EXPECT_TRUE(log.Contains(LogLevel::Warning, "cannot add"));
}

TEST_F(Tweens, KillStopsWithoutCompletingUnlessAsked) {
    int done = 0;
    auto t = ToValue(10, 1);
    t->SetEase(Ease::Linear).OnComplete([&] { ++done; });
    Step(0.5);
    t->Kill();
    Step(1);
    // The value stays where the kill left it, halfway to 10, and is neither finished nor set back.
    EXPECT_NEAR(value, 5, 1e-3);
    EXPECT_EQ(done, 0);
    EXPECT_TRUE(t->IsKilled());

    auto u = ToValue(-4, 1);
    u->OnComplete([&] { ++done; });
    // Passing true moves the value to its end and runs the completion callback, all within this
    // call.
    u->Kill(true);
    EXPECT_FLOAT_EQ(value, -4);
    EXPECT_EQ(done, 1);
    EXPECT_EQ(runner.KillAll(), 0);
}

TEST_F(Tweens, TweenOfADestroyedWidgetStopsAndCallbacksMayThrow) {
    LogCapture log;
    Widget root("Canvas");
    auto* img = &root.Add<Image>("Icon");
    bool done = false;
    runner.Fade(*img, 0, 1)->OnComplete([&] { done = true; });
    runner.Move(*img, {100, 0}, 1);
    // Kill by widget ends every tween aimed at it and returns how many there were: the fade and
    // the move.
    EXPECT_EQ(runner.Kill(*img), 1 + 1);
    auto fade = runner.Fade(*img, 0, 1);
    fade->OnComplete([&] { done = true; });
    Step(0.5);
    // The image is freed while its fade is half done, so img must not be used from here on.
    root.DestroyChild(*img);
    Step(1);  // would write into freed memory if the tween did not check its target
    EXPECT_FALSE(done);
    EXPECT_TRUE(fade->IsKilled());

    // The runner logs what a callback throws and carries on, so the second call, due in the same
    // frame, still happens.
    runner.DelayedCall(0.1, [] { throw std::runtime_error("bad completion"); });
    bool next = false;
    runner.DelayedCall(0.1, [&] { next = true; });
    Step(0.2);
    EXPECT_TRUE(next);
    EXPECT_TRUE(log.Contains(LogLevel::Error, "bad completion"));

    // A setter that throws is logged once and its tween stopped, not retried every frame.
    log.Clear();
    auto broken = runner.To<float>([] { return 0.0f; }, [](float) { throw std::runtime_error("no setter"); }, 1, 1);
    Step(0.5);
    EXPECT_TRUE(broken->IsKilled());
    // Some fifty frames have passed, so a tween that went on after the failure would have logged
    // many more errors.
    EXPECT_EQ(log.Count(LogLevel::Error), 1u);
}

// The main runner on the main loop: scaled and real time, and Loop::Reset.
class MainRunner : public ::testing::Test {
protected:
    void SetUp() override { Loop::Main().Reset(); }
    void TearDown() override { Loop::Main().Reset(); }
};

TEST_F(MainRunner, RunsOnTheLoopInScaledOrRealTime) {
    CanvasGroup group("Popup");
    bool scaledDone = false, realDone = false;
    TweenRunner::Main().Fade(group, 0, 1.0)->SetEase(Ease::Linear).OnComplete([&] { scaledDone = true; });
    // The last argument selects real time, so this call ignores the time scale set below while the
    // fade follows it.
    TweenRunner::Main().DelayedCall(1.0, [&] { realDone = true; }, true);
    Loop::Main().SetTimeScale(0.5);
    // One real second at a scale of 0.5 is half a second for the fade, which leaves alpha at 0.5,
    // while the real-time call is already due.
    Loop::Main().Advance(1.0, 0.02);
    EXPECT_TRUE(realDone);
    EXPECT_FALSE(scaledDone);
    EXPECT_NEAR(group.Alpha(), 0.5, 1e-3);
    // Adds 0.51 scaled seconds for a total of 1.01, just past the end of the fade so that rounding
    // cannot leave it unfinished.
    Loop::Main().Advance(1.02, 0.02);
    EXPECT_TRUE(scaledDone);
    EXPECT_FLOAT_EQ(group.Alpha(), 0);
}

TEST_F(MainRunner, LoopResetKillsTweensAndTheRunnerKeepsWorking) {
    float v = 0;
    bool done = false;
    TweenRunner::Main().To<float>([&] { return v; }, [&](float x) { v = x; }, 1, 1)->OnComplete([&] { done = true; });
    Loop::Main().Advance(0.5);
    // Resets halfway through the tween. It is dropped without its completion callback, which is
    // why done stays false after another second.
    Loop::Main().Reset();
    EXPECT_EQ(TweenRunner::Main().ActiveCount(), 0u);
    Loop::Main().Advance(1);
    EXPECT_FALSE(done);
    // A new call has to fire, which shows that the loop still drives the runner after the reset.
    TweenRunner::Main().DelayedCall(0.25, [&] { done = true; });
    Loop::Main().Advance(0.3);
    EXPECT_TRUE(done);
}

// Shakes, on the main loop's clock, seeded from the shared generator's seed.
class Shakes : public MainRunner {
protected:
    static float Distance(Vector2 a, Vector2 b) { return std::hypot(a.x - b.x, a.y - b.y); }
    static std::shared_ptr<ShakeTween> Shake(Widget& w, float strength, int vibrato, float randomness, bool fadeOut) {
        // The cast exposes the turning points. It gives null if the tween is of another type.
        return std::dynamic_pointer_cast<ShakeTween>(
            TweenRunner::Main().ShakePosition(w, 0.25, strength, vibrato, randomness, fadeOut));
    }
};

TEST_F(Shakes, MovesWithinItsStrengthAndEndsWhereItStarted) {
    Widget label("Error");
    label.Rect().anchoredPosition = {10, 20};
    int completed = 0;
    auto t = TweenRunner::Main().ShakePosition(label, 0.25, 5, 20, 90);
    t->SetDelay(0.1).OnComplete([&] { ++completed; });
    Loop::Main().Advance(0.1, 1.0 / 240);
    EXPECT_EQ(label.Rect().anchoredPosition, (Vector2{10, 20}));  // still waiting its delay
    float farthest = 0;
    int moved = 0;
    // At 1/240 of a second per frame, 59 frames are about 0.246 seconds, one frame short of the
    // 0.25-second shake, so it must still be running when the loop ends.
    for (int frame = 0; frame < 59; ++frame) {
        Loop::Main().Tick(1.0 / 240);
        const float d = Distance(label.Rect().anchoredPosition, {10, 20});
        farthest = std::max(farthest, d);
        if (d > 0.5f) ++moved;
    }
    EXPECT_LE(farthest, 5.0f + 1e-4f);
    // The lower bounds keep the test from passing on a label that hardly moves.
    EXPECT_GT(farthest, 2.5f);
    EXPECT_GT(moved, 30);
    EXPECT_EQ(completed, 0);
    Loop::Main().Advance(0.02, 1.0 / 240);
    EXPECT_EQ(completed, 1);
    // An exact comparison: the end has to restore the starting position itself, not a sum of
    // offsets that is merely close to it.
    EXPECT_EQ(label.Rect().anchoredPosition, (Vector2{10, 20}));
}

TEST_F(Shakes, TurningPointsFollowStrengthVibratoAndRandomness) {
    Widget w("W");
    struct Case {
        int vibrato;
        float randomness;
        bool fadeOut;
    };
    const Case cases[] = {{20, 90, true}, {20, 90, false}, {7, 0, false}, {10, 180, true}, {1, 90, true}};
    for (const Case& c : cases) {
        auto t = Shake(w, 5, c.vibrato, c.randomness, c.fadeOut);
        ASSERT_TRUE(t);
        const auto& p = t->Points();
        // The list holds the start, one turning point for each vibrato, and the return to the
        // start.
        ASSERT_EQ(p.size(), size_t(c.vibrato) + 2) << c.vibrato;
        EXPECT_EQ(p.front(), Vector2{});
        EXPECT_EQ(p.back(), Vector2{});
        for (int k = 1; k <= c.vibrato; ++k) {
            // With fade-out the reach shrinks evenly. For 20 turns and strength 5, the first
            // reaches 5 * 20 / 20 = 5 and the last 5 * 1 / 20 = 0.25.
            const float reach = c.fadeOut ? 5.0f * float(c.vibrato - k + 1) / float(c.vibrato) : 5.0f;
            EXPECT_NEAR(Distance(p[size_t(k)], {}), reach, 1e-4) << c.vibrato << " point " << k;
            // The first turn follows the start point, which has no length and so no direction to
            // compare; the division below would be by zero.
            if (k == 1) continue;
            // Each turn heads back across the start, off the straight line by at most half the
            // randomness (acos near -1 magnifies float rounding to hundredths of a degree).
            const Vector2 a = p[size_t(k - 1)], b = p[size_t(k)];
            const double cosTurn = (a.x * b.x + a.y * b.y) / (Distance(a, {}) * Distance(b, {}));
            // Two points straight across the start from each other are 180 degrees apart, which
            // makes this 0. A randomness of 90 allows up to 45. The clamp matters because rounding
            // can push the cosine just past 1 or -1, where acos gives NaN.
            const double offLine = 180 - std::acos(std::clamp(cosTurn, -1.0, 1.0)) * 180 / 3.14159265358979323846;
            EXPECT_LE(offLine, c.randomness / 2 + 0.05) << c.randomness << " point " << k;
        }
        // Ends this shake so that the next case does not start with another one still moving the
        // same widget.
        t->Kill();
    }
}

TEST_F(Shakes, ASeededRunShakesAlikeWithoutTakingTheGamesDraws) {
    Widget w("W");
    // Seeds the shared generator, resets the runner so that its shakes start afresh from that
    // seed, and returns the first of two shakes.
    auto points = [&] {
        Random::Shared().Seed(42);
        TweenRunner::Main().Reset();
        auto first = Shake(w, 5, 20, 90, true)->Points();
        auto second = Shake(w, 5, 20, 90, true)->Points();
        EXPECT_NE(first, second);  // two shakes of one run differ
        // Shakes take nothing from the shared generator, so showing one cannot alter the random
        // results that other code draws from it.
        EXPECT_EQ(Random::Shared().CallCount(), 0u);
        return first;
    };
    const auto once = points();
    EXPECT_EQ(points(), once);
    Random::Shared().Seed(43);
    TweenRunner::Main().Reset();
    // A different seed must change the path, which rules out a fixed pattern that would also pass
    // the equality check above.
    EXPECT_NE(Shake(w, 5, 20, 90, true)->Points(), once);
}

TEST_F(Shakes, KilledWithCompletionItReturnsAndAGoneWidgetStopsIt) {
    Widget label("Error");
    label.Rect().anchoredPosition = {3, 4};
    auto t = TweenRunner::Main().ShakePosition(label, 0.25, 5, 20, 90);
    // Stops 0.1 seconds into a 0.25-second shake, so the label is away from its starting point
    // when the tween is killed.
    Loop::Main().Advance(0.1, 1.0 / 240);
    EXPECT_NE(label.Rect().anchoredPosition, (Vector2{3, 4}));
    t->Kill(true);
    EXPECT_EQ(label.Rect().anchoredPosition, (Vector2{3, 4}));
    {
        // The inner block destroys this widget after 0.05 seconds, with most of its shake still to
        // come.
        Widget gone("Gone");
        TweenRunner::Main().ShakePosition(gone, 0.25, 5, 20, 90);
        Loop::Main().Advance(0.05, 1.0 / 240);
    }
    Loop::Main().Advance(0.3, 1.0 / 240);  // would write to the destroyed widget
    // The shake of the destroyed widget has to be dropped, not merely skipped on each frame.
    EXPECT_EQ(TweenRunner::Main().ActiveCount(), 0u);
}

}  // namespace
