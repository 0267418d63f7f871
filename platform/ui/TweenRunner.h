#pragma once
// Creates and drives tweens. Main() is driven by the main loop (scaled time
// for ordinary tweens and unscaled time for those set to real time); any other runner is
// driven by calling Update, which tests may also do directly.
#include <cmath>
#include <functional>
#include <memory>
#include <vector>

#include "platform/ui/Color.h"
#include "platform/ui/Tween.h"
#include "platform/ui/Vector2.h"

namespace Platform::Ui {

class Widget;
class Image;
class Text;
class CanvasGroup;

inline float Lerp(float a, float b, double t) { return static_cast<float>(a + (b - a) * t); }
inline double Lerp(double a, double b, double t) { return a + (b - a) * t; }
// Counters shown as whole numbers (a score counting up) round to the nearest.
inline int Lerp(int a, int b, double t) { return static_cast<int>(std::lround(a + (double(b) - a) * t)); }
inline Vector2 Lerp(Vector2 a, Vector2 b, double t) { return {Lerp(a.x, b.x, t), Lerp(a.y, b.y, t)}; }
inline Vector3 Lerp(Vector3 a, Vector3 b, double t) {
    return {Lerp(a.x, b.x, t), Lerp(a.y, b.y, t), Lerp(a.z, b.z, t)};
}
inline Color Lerp(Color a, Color b, double t) {
    return {Lerp(a.r, b.r, t), Lerp(a.g, b.g, t), Lerp(a.b, b.b, t), Lerp(a.a, b.a, t)};
}

class TweenRunner {
public:
    // The runner on the main loop: stepped every frame by Platform::Loop::Main() (after the
    // frame hooks), and emptied by Loop::Reset.
    static TweenRunner& Main();

    TweenRunner() = default;
    TweenRunner(const TweenRunner&) = delete;
    TweenRunner& operator=(const TweenRunner&) = delete;

    // Tweens a value from what `get` returns when the tween starts (after its delay) to `end`.
    template <class T>
    std::shared_ptr<Tween> To(std::function<T()> get, std::function<void(T)> set, T end, double duration) {
        auto from = std::make_shared<T>();
        auto tween = std::make_shared<ValueTween>(
            duration, [get, from] { *from = get(); },
            [set, from, end](double t) { set(Lerp(*from, end, t)); });
        Add(tween);
        return tween;
    }
    std::shared_ptr<Sequence> NewSequence();
    // Calls fn once after `delay` seconds (real seconds when independentOfTimeScale).
    std::shared_ptr<Tween> DelayedCall(double delay, std::function<void()> fn, bool independentOfTimeScale = false);

    // Widget tweens; each is tied to its widget and stops when the widget is destroyed.
    std::shared_ptr<Tween> Move(Widget& widget, Vector2 anchoredPosition, double duration);
    std::shared_ptr<Tween> Scale(Widget& widget, Vector3 scale, double duration);
    std::shared_ptr<Tween> Rotate(Widget& widget, Vector3 eulerAngles, double duration);
    std::shared_ptr<Tween> ColorTo(Image& image, Color color, double duration);
    std::shared_ptr<Tween> ColorTo(Text& text, Color color, double duration);
    std::shared_ptr<Tween> Fade(Image& image, float alpha, double duration);
    std::shared_ptr<Tween> Fade(Text& text, float alpha, double duration);
    std::shared_ptr<Tween> Fade(CanvasGroup& group, float alpha, double duration);
    std::shared_ptr<Tween> FillAmount(Image& image, float amount, double duration);
    // Shakes the widget's anchored position (see ShakeTween); it ends where it started.
    std::shared_ptr<Tween> ShakePosition(Widget& widget, double duration, float strength, int vibrato,
                                         float randomness, bool fadeOut = true);

    // Advances every running tween; tweens created during the step start with the next one.
    void Update(double dt, double unscaledDt);

    // Returns how many were killed. With complete, each jumps to its end and completes.
    int KillAll(bool complete = false);
    int Kill(const Widget& target, bool complete = false);
    // Running top-level tweens (sequences count once).
    size_t ActiveCount() const;
    // Kills everything without completing.
    void Reset();

private:
    void Add(std::shared_ptr<Tween> tween);

    std::vector<std::shared_ptr<Tween>> tweens_;
    uint64_t shakes_ = 0;
};

}  // namespace Platform::Ui
