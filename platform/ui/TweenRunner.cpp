/*
 * Creates tweens, holds them while they run and steps them. The factories build a tween from a
 * getter and a setter, add it to tweens_ and tie it to its widget's life token, which later stops
 * it or lets Kill find it. Update passes a time step to the running top-level tweens and then
 * drops those that ended or joined a sequence. The loops that may run callbacks walk a copy of the
 * list, because a callback can add to it.
 */
#include "platform/ui/TweenRunner.h"

#include <algorithm>

#include "platform/core/Random.h"
#include "platform/ui/CanvasGroup.h"
#include "platform/ui/Image.h"
#include "platform/ui/Text.h"
#include "platform/ui/Widget.h"

namespace Platform::Ui {

// A tween later given to a sequence stays listed until the next sweep; the sequence holds its own
// reference.
void TweenRunner::Add(std::shared_ptr<Tween> tween) {
    tweens_.push_back(std::move(tween));
}

std::shared_ptr<Sequence> TweenRunner::NewSequence() {
    auto seq = std::make_shared<Sequence>();
    Add(seq);
    return seq;
}

// The tween has no length, so its completion, and with it fn, comes on the first step at which the
// delay has passed.
std::shared_ptr<Tween> TweenRunner::DelayedCall(double delay, std::function<void()> fn, bool independentOfTimeScale) {
    auto call = std::make_shared<ValueTween>(0, nullptr, nullptr);
    call->SetDelay(delay).SetUpdate(independentOfTimeScale).OnComplete(std::move(fn));
    Add(call);
    return call;
}

namespace {
template <class T>
void TieTo(const std::shared_ptr<Tween>& tween, T& widget) {
    // The tween holds the token weakly, so a running animation does not keep the widget's token
    // alive.
    tween->SetTarget(widget.LifeToken());
}
}  // namespace

// Each setter runs only while the widget lives: the tween checks its target before every step.
std::shared_ptr<Tween> TweenRunner::Move(Widget& w, Vector2 to, double duration) {
    auto t = To<Vector2>([&w] { return w.Rect().anchoredPosition; },
                         [&w](Vector2 v) { w.Rect().anchoredPosition = v; }, to, duration);
    TieTo(t, w);
    return t;
}

std::shared_ptr<Tween> TweenRunner::Scale(Widget& w, Vector3 to, double duration) {
    auto t = To<Vector3>([&w] { return w.Rect().localScale; }, [&w](Vector3 v) { w.Rect().localScale = v; },
                         to, duration);
    TieTo(t, w);
    return t;
}

std::shared_ptr<Tween> TweenRunner::Rotate(Widget& w, Vector3 to, double duration) {
    auto t = To<Vector3>([&w] { return w.Rect().localEulerAngles; },
                         [&w](Vector3 v) { w.Rect().localEulerAngles = v; }, to, duration);
    TieTo(t, w);
    return t;
}

std::shared_ptr<Tween> TweenRunner::ColorTo(Image& w, Color to, double duration) {
    auto t = To<Color>([&w] { return w.color; }, [&w](Color c) { w.color = c; }, to, duration);
    TieTo(t, w);
    return t;
}

std::shared_ptr<Tween> TweenRunner::ColorTo(Text& w, Color to, double duration) {
    auto t = To<Color>([&w] { return w.color; }, [&w](Color c) { w.color = c; }, to, duration);
    TieTo(t, w);
    return t;
}

std::shared_ptr<Tween> TweenRunner::Fade(Image& w, float alpha, double duration) {
    auto t = To<float>([&w] { return w.color.a; }, [&w](float a) { w.color.a = a; }, alpha, duration);
    TieTo(t, w);
    return t;
}

std::shared_ptr<Tween> TweenRunner::Fade(Text& w, float alpha, double duration) {
    auto t = To<float>([&w] { return w.color.a; }, [&w](float a) { w.color.a = a; }, alpha, duration);
    TieTo(t, w);
    return t;
}

std::shared_ptr<Tween> TweenRunner::Fade(CanvasGroup& w, float alpha, double duration) {
    auto t = To<float>([&w] { return w.Alpha(); }, [&w](float a) { w.SetAlpha(a); }, alpha, duration);
    TieTo(t, w);
    return t;
}

std::shared_ptr<Tween> TweenRunner::FillAmount(Image& w, float amount, double duration) {
    auto t = To<float>([&w] { return w.FillAmount(); }, [&w](float a) { w.SetFillAmount(a); }, amount, duration);
    TieTo(t, w);
    return t;
}

// The count gives successive shakes different seeds. Reset sets it back to 0, so the same calls in
// the same order under the same shared seed repeat their paths.
std::shared_ptr<Tween> TweenRunner::ShakePosition(Widget& w, double duration, float strength, int vibrato,
                                                  float randomness, bool fadeOut) {
    // Seeded from the shared generator's seed and a count of shakes, not drawn from it: a shake
    // on screen must not move the draws of a seeded match.
    const uint64_t seed = Random::Shared().SeedValue() ^ (0x9E3779B97F4A7C15ull * ++shakes_);
    auto t = std::make_shared<ShakeTween>(
        duration, strength, vibrato, randomness, fadeOut, seed, [&w] { return w.Rect().anchoredPosition; },
        [&w](Vector2 v) { w.Rect().anchoredPosition = v; });
    Add(t);
    TieTo(t, w);
    return t;
}

void TweenRunner::Update(double dt, double unscaledDt) {
    // A snapshot: callbacks may create or kill tweens while we walk.
    std::vector<std::shared_ptr<Tween>> running = tweens_;
    for (const auto& t : running) {
        // Checked at each turn, not when copying: a callback earlier in this walk may have killed
        // this tween or put it in a sequence.
        if (t->IsNested() || !t->IsActive()) continue;
        t->Advance(t->IsIndependentOfTimeScale() ? unscaledDt : dt);
    }
    // Sweeps the live list, not the copy, so tweens added during the walk are kept for the next
    // step.
    std::erase_if(tweens_, [](const std::shared_ptr<Tween>& t) { return t->IsNested() || !t->IsActive(); });
}

// Tweens that OnComplete callbacks create during the walk are not in the copy and survive. One
// already ended by an earlier callback is not counted.
int TweenRunner::KillAll(bool complete) {
    std::vector<std::shared_ptr<Tween>> running = tweens_;
    int killed = 0;
    for (const auto& t : running) {
        if (t->IsNested() || !t->IsActive()) continue;
        t->Kill(complete);
        ++killed;
    }
    std::erase_if(tweens_, [](const std::shared_ptr<Tween>& t) { return t->IsNested() || !t->IsActive(); });
    return killed;
}

// Passes over tweens nested in a sequence, even those aimed at this widget; they follow their
// sequence. A sequence matches only if it was given this target itself.
int TweenRunner::Kill(const Widget& target, bool complete) {
    std::weak_ptr<void> token = target.LifeToken();
    std::vector<std::shared_ptr<Tween>> running = tweens_;
    int killed = 0;
    for (const auto& t : running) {
        if (t->IsNested() || !t->IsActive() || !t->HasTarget(token)) continue;
        t->Kill(complete);
        ++killed;
    }
    std::erase_if(tweens_, [](const std::shared_ptr<Tween>& t) { return t->IsNested() || !t->IsActive(); });
    return killed;
}

// The list can still hold tweens that were killed or nested since the last sweep, so its size
// would be too high.
size_t TweenRunner::ActiveCount() const {
    return static_cast<size_t>(std::count_if(tweens_.begin(), tweens_.end(), [](const std::shared_ptr<Tween>& t) {
        return !t->IsNested() && t->IsActive();
    }));
}

void TweenRunner::Reset() {
    // Kill(false) runs no callbacks, so the list cannot change here and needs no copy.
    for (const auto& t : tweens_) t->Kill(false);
    tweens_.clear();
    shakes_ = 0;
}

}  // namespace Platform::Ui
