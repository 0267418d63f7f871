/*
 * Turns a shared TimerDto into the fill, text and colour index that the screen reads. StartTimer
 * registers Refresh as a frame hook, and each Refresh recomputes the fill and text from the time
 * remaining, then moves the colour along. The colour is driven by a chain of tweens, each started
 * when the one before it ends. The frame hook stays registered after the countdown reaches 0,
 * until StopTimer or the destructor removes it.
 */
#include "match/ports/HudTimerPresenter.h"

#include <algorithm>
#include <cmath>

#include "match/ports/TimerLoopSystem.h"

namespace BoardGame::Kovra::Featurs::Timer {

// The frame hook captures this, so it must be removed before the object goes away.
HudTimerPresenter::~HudTimerPresenter() { StopTimer(); }

// The bounds are strict: a fraction equal to 0.7f already gives 1, and 0 gives 3. It is used only
// for the starting colour; later steps come from the tweens.
int HudTimerPresenter::ColorIndexFor(float fraction) {
    if (fraction > 0.7f) return 0;
    if (fraction > 0.4f) return 1;
    if (fraction > 0.1f) return 2;
    return 3;
}

// Gives 0 before the first timer. StopTimer keeps _timerDto, so after a stop this still reads the
// last timer.
float HudTimerPresenter::GetRemainingTime() const {
    if (!_timerDto) return 0.0f;
    return std::max(_timerDto->RemainingTime(), 0.0f);
}

// Stops the old timer before checking dto, so a null dto ends the current display and starts
// nothing. The starting colour matches the time already used: with 15 of 30 seconds left the
// fraction is 0.5 and the index starts at 1.
void HudTimerPresenter::StartTimer(std::shared_ptr<TimerDto> dto) {
    StopTimer();
    if (!dto) return;
    _timerDto = std::move(dto);
    frameHook = TimerLoopSystem::Add(TimerLoopSystem::When::Frame, [this] { Refresh(); });
    KillTween();
    const float duration = _timerDto->Duration();
    // A duration of 0 would divide by zero; it is treated as a used-up timer, with fraction 0 and
    // colour 3.
    const float fraction = duration > 0 ? GetRemainingTime() / duration : 0.0f;
    colorIndex = ColorIndexFor(fraction);
    // The Refresh call below already counts one of these three, so the first tween starts on the
    // second call from the frame hook.
    framesUntilFirstTween = 3;
    Refresh();
}

// Resets the fill and cancels the pending or running tween, but leaves the text and colour index
// as they were. Setting frameHook to 0 is what makes IsRunning false.
void HudTimerPresenter::StopTimer() {
    KillTween();
    framesUntilFirstTween = -1;
    timerProgress = 0.0f;
    TimerLoopSystem::Remove(frameHook);
    frameHook = 0;
}

// Rounds down, so 4.9 seconds left shows 4, and 0 is shown throughout the last second.
void HudTimerPresenter::UpdateTimerText() {
    const int whole = static_cast<int>(std::floor(GetRemainingTime()));
    timerText = std::to_string(std::max(whole, 0)) + " " + secondsWord;
}

void HudTimerPresenter::KillTween() { tweenActive = false; }

// Starts the next colour step and sets the remaining time at which it ends. With 30 seconds left
// the steps end at 21, 14.7 and 10.29 seconds, so each is shorter than the last.
void HudTimerPresenter::TweenTowards(int color) {
    const float remaining = GetRemainingTime();
    // Under one second no further tween starts, which ends the chain and leaves the colour where
    // it is.
    if (remaining < 1.0f) {
        tweenActive = false;
        return;
    }
    // Once the last colour is reached the target stays there, so later tweens change nothing
    // visible and colorIndex stays below ColorCount.
    tweenTarget = std::min(color, ColorCount - 1);
    // The tween lasts 30 % of the time left; it is measured on the countdown itself, which runs
    // on the synchronised clock, so a loop reset does not stall it.
    tweenEndRemaining = remaining * 0.7f;
    tweenActive = true;
}

// Runs once from StartTimer and then from the frame hook. Fill and text are worked out afresh from
// the dto, so skipped frames do not add up to an error.
void HudTimerPresenter::Refresh() {
    if (!_timerDto) return;
    const float duration = _timerDto->Duration();
    timerProgress = duration > 0 ? GetRemainingTime() / duration : 0.0f;
    UpdateTimerText();
    // A positive value counts down to the first tween; -1 means none is pending, so this branch
    // fires once for each StartTimer.
    if (framesUntilFirstTween > 0 && --framesUntilFirstTween == 0) {
        framesUntilFirstTween = -1;
        TweenTowards(colorIndex + 1);
    } else if (tweenActive && GetRemainingTime() <= tweenEndRemaining) {
        // colorIndex changes only when a tween ends; during the tween it still holds the colour
        // being left. The next tween measures its 30 % from the time left now, not from the full
        // duration.
        colorIndex = tweenTarget;
        TweenTowards(tweenTarget + 1);
    }
}

}  // namespace BoardGame::Kovra::Featurs::Timer
