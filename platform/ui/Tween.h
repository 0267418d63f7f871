#pragma once
// One animated change over time, or a sequence of them. A tween waits its delay, then runs
// its duration once per loop (restarting, or back and forth for yoyo), applies eased values,
// and calls OnComplete once at the very end. A tween tied to a widget stops silently when
// that widget is destroyed. Tweens are created and driven by a TweenRunner.
#include <cstdint>
#include <functional>
#include <memory>
#include <string_view>
#include <vector>

#include "platform/ui/Ease.h"
#include "platform/ui/Vector2.h"

namespace Platform::Ui {

enum class LoopType { Restart, Yoyo };

class Tween {
public:
    virtual ~Tween() = default;
    Tween(const Tween&) = delete;
    Tween& operator=(const Tween&) = delete;

    Tween& SetDelay(double seconds);
    Tween& SetEase(Ease ease);
    // -1 loops forever (for a tween of its own; inside a sequence it counts as one loop).
    Tween& SetLoops(int loops, LoopType type = LoopType::Restart);
    // Runs on unscaled (real) time instead of the scaled clock.
    Tween& SetUpdate(bool independentOfTimeScale);
    Tween& SetTarget(std::weak_ptr<void> target);
    Tween& OnComplete(std::function<void()> fn);
    Tween& OnUpdate(std::function<void()> fn);

    // Stops the tween. With complete, it first jumps to its end and calls OnComplete.
    void Kill(bool complete = false);

    bool IsActive() const { return !killed_ && !completed_; }
    bool IsComplete() const { return completed_; }
    bool IsKilled() const { return killed_; }
    bool IsNested() const { return nested_; }
    bool IsIndependentOfTimeScale() const { return independent_; }
    double Delay() const { return delay_; }
    // The length of one loop.
    double Duration() const { return duration_; }
    int Loops() const { return loops_; }
    int CompletedLoops() const { return loopIndex_; }
    // Time since the tween was started, its delay included.
    double Elapsed() const { return elapsed_; }

    // True when the target was set and has been destroyed.
    bool TargetDestroyed() const { return hasTarget_ && target_.expired(); }
    bool HasTarget(const std::weak_ptr<void>& target) const;

protected:
    explicit Tween(double duration);
    // Called once when the delay has passed: captures start values.
    virtual void Begin() {}
    // Shows the state at `position` seconds (0 .. Duration()) into loop `loopIndex`.
    virtual void Render(int loopIndex, double position) = 0;
    // A new loop of a restarting tween starts.
    virtual void OnLoopRestart() {}

    // Runs a callback, logging what it throws; false when it threw.
    bool Guarded(std::string_view what, const std::function<void()>& fn);
    double duration_;
    Ease ease_ = Ease::OutQuad;
    LoopType loopType_ = LoopType::Restart;

private:
    friend class Sequence;
    friend class TweenRunner;
    void Advance(double dt);
    void Finish();
    // Delay and every loop: the span a sequence reserves for it.
    double TotalLength() const;

    double delay_ = 0;
    int loops_ = 1;
    bool independent_ = false;
    bool hasTarget_ = false;
    std::weak_ptr<void> target_;
    std::function<void()> onComplete_;
    std::function<void()> onUpdate_;
    double elapsed_ = 0;
    int loopIndex_ = 0;
    bool started_ = false;
    bool completed_ = false;
    bool killed_ = false;
    bool nested_ = false;
};

// A tween of one value from its value at the start to an end value.
class ValueTween : public Tween {
public:
    // begin captures the start value; apply receives the eased progress (may leave [0, 1]
    // for back eases).
    ValueTween(double duration, std::function<void()> begin, std::function<void(double)> apply)
        : Tween(duration), begin_(std::move(begin)), apply_(std::move(apply)) {}

protected:
    void Begin() override;
    void Render(int loopIndex, double position) override;

private:
    std::function<void()> begin_;
    std::function<void(double)> apply_;
};

// Shakes a 2-D value about where it stood when the tween started, and ends there. The value
// moves in straight lines through `vibrato` turning points spread evenly over the duration,
// then back to the start. Each turning point lies `strength` from the start (shrinking
// towards zero over the duration when fading out), in a direction opposite the previous
// one, off by up to half of `randomness` degrees either way. The ease warps time only.
// The points come from the given seed, so a seeded run shakes the same way every time.
class ShakeTween : public Tween {
public:
    ShakeTween(double duration, float strength, int vibrato, float randomness, bool fadeOut, uint64_t seed,
               std::function<Vector2()> get, std::function<void(Vector2)> set);

    // Offsets from the start: the first and the last are zero.
    const std::vector<Vector2>& Points() const { return points_; }

protected:
    void Begin() override;
    void Render(int loopIndex, double position) override;

private:
    std::function<Vector2()> get_;
    std::function<void(Vector2)> set_;
    std::vector<Vector2> points_;
    Vector2 origin_;
};

// Tweens, intervals and callbacks placed on one time line. A sequence is built before it
// starts; later additions are refused. Nested tweens complete in the order of their ends,
// then the sequence completes.
class Sequence : public Tween {
public:
    Sequence() : Tween(0) {}

    // Places the tween after everything appended so far.
    Sequence& Append(std::shared_ptr<Tween> tween);
    // Places the tween at the start of the last appended one.
    Sequence& Join(std::shared_ptr<Tween> tween);
    Sequence& Insert(double at, std::shared_ptr<Tween> tween);
    Sequence& AppendInterval(double seconds);
    Sequence& AppendCallback(std::function<void()> fn);

protected:
    void Render(int loopIndex, double position) override;
    void OnLoopRestart() override;

private:
    struct Entry {
        double start;
        std::shared_ptr<Tween> tween;
    };
    bool Accept(const std::shared_ptr<Tween>& tween);
    void Place(double at, std::shared_ptr<Tween> tween);
    std::vector<Entry> entries_;  // kept in order of their ends
    double cursor_ = 0;
    double lastStart_ = 0;
};

}  // namespace Platform::Ui
