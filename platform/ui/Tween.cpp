/*
 * Moves tweens along their own clocks and turns the time into values. Advance adds a step to
 * elapsed_, calls Begin once the delay is over, then Render for the current loop, and Finish at
 * the end. A sequence is a tween too: its Render advances its children to match its own position.
 * Callbacks run through Guarded, and since they may kill the tween, IsActive is checked again
 * after calls that can reach one. A killed or completed tween takes no more steps, unless a
 * looping sequence revives a completed child.
 */
#include "platform/ui/Tween.h"

#include <algorithm>
#include <cmath>
#include <exception>
#include <string>

#include "platform/core/Debug.h"
#include "platform/core/Random.h"

namespace Platform::Ui {

namespace {
// Loops crossed one by one within a single step before the rest are skipped at once, so
// that a very short looping tween cannot stall a long frame.
constexpr int kMaxLoopsPerStep = 1000;
// Summed frame times fall short by rounding (50 frames of 0.02 s give 0.99999...): this
// slack lets a tween end on the frame its time is up.
constexpr double kTimeSlack = 1e-9;
}  // namespace

Tween::Tween(double duration) : duration_(std::isfinite(duration) && duration > 0 ? duration : 0) {}

Tween& Tween::SetDelay(double seconds) {
    delay_ = std::isfinite(seconds) && seconds > 0 ? seconds : 0;
    return *this;
}
Tween& Tween::SetEase(Ease ease) {
    ease_ = ease;
    return *this;
}
Tween& Tween::SetLoops(int loops, LoopType type) {
    // Any negative count becomes -1 (forever), and 0 becomes 1.
    loops_ = loops < 0 ? -1 : std::max(loops, 1);
    loopType_ = type;
    return *this;
}
Tween& Tween::SetUpdate(bool independentOfTimeScale) {
    independent_ = independentOfTimeScale;
    return *this;
}
Tween& Tween::SetTarget(std::weak_ptr<void> target) {
    target_ = std::move(target);
    hasTarget_ = true;
    return *this;
}
Tween& Tween::OnComplete(std::function<void()> fn) {
    onComplete_ = std::move(fn);
    return *this;
}
Tween& Tween::OnUpdate(std::function<void()> fn) {
    onUpdate_ = std::move(fn);
    return *this;
}

// Compares ownership rather than addresses, so it gives an answer even after the target has
// expired.
bool Tween::HasTarget(const std::weak_ptr<void>& target) const {
    return hasTarget_ && !target_.owner_before(target) && !target.owner_before(target_);
}

// An empty function counts as success, so optional callbacks need no check by the caller.
bool Tween::Guarded(std::string_view what, const std::function<void()>& fn) {
    if (!fn) return true;
    try {
        fn();
        return true;
    } catch (const std::exception& e) {
        Debug::LogError(std::string("Tween ") + std::string(what) + " threw: " + e.what());
    } catch (...) {
        Debug::LogError(std::string("Tween ") + std::string(what) + " threw an unknown exception");
    }
    return false;
}

// With a delay of 0.5, a duration of 2 and 3 loops this is 6.5. An endless tween counts as one
// loop.
double Tween::TotalLength() const { return delay_ + duration_ * std::max(loops_, 1); }

void Tween::Kill(bool complete) {
    if (!IsActive()) return;
    if (!complete || TargetDestroyed()) {
        killed_ = true;
        return;
    }
    // A tween still in its delay has no start values yet; Render needs them, so they are captured
    // first. Begin may itself kill the tween when the capture throws.
    if (!started_) {
        started_ = true;
        Begin();
    }
    if (IsActive()) Render(loopIndex_, duration_);
    if (IsActive()) Finish();
}

void Tween::Finish() {
    // Set before the callback runs, so a Kill from inside it does nothing and OnComplete cannot be
    // entered twice.
    completed_ = true;
    // Copied: the callback may drop the last reference to this tween's owner.
    auto fn = onComplete_;
    Guarded("OnComplete", fn);
}

void Tween::Advance(double dt) {
    if (!IsActive()) return;
    if (TargetDestroyed()) {
        killed_ = true;
        return;
    }
    // A negative or non-finite step adds no time, but the current state is still rendered.
    if (std::isfinite(dt) && dt > 0) elapsed_ += dt;
    double t = elapsed_ - delay_ + kTimeSlack;
    if (t < 0) return;
    if (!started_) {
        started_ = true;
        Begin();
        if (!IsActive()) return;
    }
    // A zero-length tween would never get past the loop below when endless. It renders once and
    // completes whatever its loop count, without calling OnUpdate.
    if (duration_ <= 0) {
        Render(0, 0);
        if (IsActive()) Finish();
        return;
    }
    int crossed = 0;
    while (IsActive()) {
        // With a duration of 2, loop 1 and t = 5, pos is 3: loop 1 is shown at its end, then loop
        // 2 at position 1.
        double pos = t - loopIndex_ * duration_;
        if (pos < duration_) {
            Render(loopIndex_, pos);
            break;
        }
        // The end of a crossed loop is shown even in a long step, which lets a sequence complete
        // its children before they are rewound.
        Render(loopIndex_, duration_);
        if (!IsActive()) return;
        ++loopIndex_;
        if (loops_ > 0 && loopIndex_ >= loops_) {
            Guarded("OnUpdate", onUpdate_);
            if (IsActive()) Finish();
            return;
        }
        // With a duration of 0.25 and t = 1000, the index jumps from 1000 to 4000. For 2000 loops
        // it is held at 1999, so the last loop is still rendered and the tween completes normally.
        // The 2.0e9 cap keeps the cast within int.
        if (++crossed >= kMaxLoopsPerStep) {
            double whole = std::floor(t / duration_);
            if (loops_ > 0) whole = std::min(whole, double(loops_ - 1));
            loopIndex_ = std::max(loopIndex_, static_cast<int>(std::min(whole, 2.0e9)));
        }
        OnLoopRestart();
    }
    if (IsActive()) Guarded("OnUpdate", onUpdate_);
}

// A value that cannot be read or written would fail the same way every frame: the tween
// is stopped after the first logged failure.
void ValueTween::Begin() {
    if (!Guarded("start", begin_)) Kill();
}

void ValueTween::Render(int loopIndex, double position) {
    double f = duration_ > 0 ? position / duration_ : 1;
    // Mirrored before easing, so the way back retraces the same curve: a quarter into an odd loop
    // gives 0.75.
    if (loopType_ == LoopType::Yoyo && loopIndex % 2 == 1) f = 1 - f;
    double eased = Evaluate(ease_, f);
    if (apply_ && !Guarded("update", [&] { apply_(eased); })) Kill();
}

// Builds the whole path up front: zero, the turning points, zero. With strength 10, vibrato 4 and
// fading, the radii are 10, 7.5, 5 and 2.5. A randomness of 90 turns the direction by 135 to 225
// degrees each time.
ShakeTween::ShakeTween(double duration, float strength, int vibrato, float randomness, bool fadeOut,
                       uint64_t seed, std::function<Vector2()> get, std::function<void(Vector2)> set)
    : Tween(duration), get_(std::move(get)), set_(std::move(set)) {
    ease_ = Ease::Linear;
    const double reach = std::isfinite(strength) ? std::fabs(strength) : 0;
    const int turns = std::clamp(vibrato, 1, 1000);
    const double spread = std::isfinite(randomness) ? std::clamp(double(randomness), 0.0, 180.0) : 0;
    constexpr double kPi = 3.14159265358979323846;
    Random random(seed);
    double angle = random.NextDouble() * 360;
    points_.reserve(size_t(turns) + 2);
    points_.push_back({});
    for (int i = 0; i < turns; ++i) {
        if (i > 0) angle += 180 + (random.NextDouble() - 0.5) * spread;
        const double r = fadeOut ? reach * double(turns - i) / turns : reach;
        const double rad = angle * kPi / 180;
        points_.push_back({static_cast<float>(r * std::cos(rad)), static_cast<float>(r * std::sin(rad))});
    }
    points_.push_back({});
}

void ShakeTween::Begin() {
    if (!Guarded("start", [&] { origin_ = get_ ? get_() : Vector2{}; })) Kill();
}

void ShakeTween::Render(int loopIndex, double position) {
    double f = duration_ > 0 ? position / duration_ : 1;
    if (loopType_ == LoopType::Yoyo && loopIndex % 2 == 1) f = 1 - f;
    // Eases may leave [0, 1], which would index outside points_.
    f = std::clamp(Evaluate(ease_, f), 0.0, 1.0);
    const size_t segments = points_.size() - 1;
    const double at = f * double(segments);
    // Four turning points make 5 segments: f = 0.5 gives at = 2.5, halfway from point 2 to point
    // 3. At f = 1 the index is held at 4, the last segment.
    const size_t i = std::min(static_cast<size_t>(at), segments - 1);
    const double local = at - double(i);
    const Vector2 a = points_[i], b = points_[i + 1];
    const Vector2 offset = f >= 1 ? Vector2{}
                                  : Vector2{static_cast<float>(a.x + (b.x - a.x) * local),
                                            static_cast<float>(a.y + (b.y - a.y) * local)};
    if (set_ && !Guarded("update", [&] { set_(origin_ + offset); })) Kill();
}

bool Sequence::Accept(const std::shared_ptr<Tween>& tween) {
    if (!tween || tween.get() == this) return false;
    if (started_ || !IsActive()) {
        Debug::LogWarning("Sequence: cannot add to a sequence that has started or ended");
        return false;
    }
    // A positive elapsed_ also rejects a tween that is still waiting in its delay.
    if (tween->nested_ || tween->elapsed_ > 0 || tween->started_ || !tween->IsActive()) {
        Debug::LogWarning("Sequence: a tween can join one sequence only, before it starts");
        return false;
    }
    if (tween->loops_ < 0) {
        Debug::LogWarning("Sequence: a nested tween cannot loop forever; it runs once");
        tween->loops_ = 1;
    }
    return true;
}

// Set a tween's delay and loops before adding it: the sequence's duration and the entry's place in
// the list are worked out from them here.
void Sequence::Place(double at, std::shared_ptr<Tween> tween) {
    tween->nested_ = true;
    double end = at + tween->TotalLength();
    duration_ = std::max(duration_, end);
    Entry entry{at, std::move(tween)};
    // Kept sorted by end (stable), so completions in one long step come in time order.
    auto pos = std::upper_bound(entries_.begin(), entries_.end(), end, [](double e, const Entry& x) {
        return e < x.start + x.tween->TotalLength();
    });
    entries_.insert(pos, std::move(entry));
}

Sequence& Sequence::Append(std::shared_ptr<Tween> tween) {
    if (!Accept(tween)) return *this;
    lastStart_ = cursor_;
    cursor_ += tween->TotalLength();
    Place(lastStart_, std::move(tween));
    return *this;
}

// After Append of 2 s and Join of 3 s, both start at 0 and the next Append starts at 3.
Sequence& Sequence::Join(std::shared_ptr<Tween> tween) {
    if (!Accept(tween)) return *this;
    cursor_ = std::max(cursor_, lastStart_ + tween->TotalLength());
    Place(lastStart_, std::move(tween));
    return *this;
}

// Leaves cursor_ alone, so a later Append ignores the inserted tween, though the sequence lasts
// until it ends.
Sequence& Sequence::Insert(double at, std::shared_ptr<Tween> tween) {
    if (!Accept(tween)) return *this;
    at = std::isfinite(at) && at > 0 ? at : 0;
    Place(at, std::move(tween));
    return *this;
}

// lastStart_ stays put, so a Join after the interval still starts with the last appended tween. An
// interval at the end delays completion.
Sequence& Sequence::AppendInterval(double seconds) {
    if (started_) return *this;
    if (std::isfinite(seconds) && seconds > 0) cursor_ += seconds;
    duration_ = std::max(duration_, cursor_);
    return *this;
}

// A zero-length tween whose completion is the callback. Ties are placed last, so it runs after
// tweens already added that end at the same moment.
Sequence& Sequence::AppendCallback(std::function<void()> fn) {
    auto call = std::make_shared<ValueTween>(0, nullptr, nullptr);
    call->OnComplete(std::move(fn));
    if (!Accept(call)) return *this;
    Place(cursor_, std::move(call));
    return *this;
}

void Sequence::Render(int, double position) {
    // Entries may be touched by callbacks; hold them while we walk.
    std::vector<Entry> entries = entries_;
    for (const Entry& e : entries) {
        if (!IsActive()) return;
        Tween& child = *e.tween;
        double local = position - e.start;
        if (local < 0 || !child.IsActive()) continue;
        // Past its end (computed as when it was placed, so rounding cannot leave it short
        // of its own length) the child must finish.
        if (position >= e.start + child.TotalLength())
            local = std::max(local, child.TotalLength()) + 1;
        // Children run on the sequence's clock, whatever their own time setting. Advance takes a
        // step, hence the difference from the time the child has already had.
        child.Advance(local - child.elapsed_);
    }
}

// Walks backwards so that, where children change the same value, the one ending first writes its
// start value last and wins. started_ is kept, so Begin does not run again and the values captured
// in the first loop are reused.
void Sequence::OnLoopRestart() {
    // Each loop replays the children from their start values.
    for (auto it = entries_.rbegin(); it != entries_.rend(); ++it) {
        Tween& child = *it->tween;
        if (child.killed_) continue;
        child.completed_ = false;
        child.elapsed_ = 0;
        child.loopIndex_ = 0;
        if (child.started_ && !child.TargetDestroyed()) child.Render(0, 0);
    }
}

}  // namespace Platform::Ui
