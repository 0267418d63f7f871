#pragma once
// The HUD countdown, headless: a fill amount that follows the remaining fraction, a text of
// whole seconds left and a colour that steps from green to red ever faster. The screen draws
// from these values.
#include <memory>
#include <string>

#include "match/ports/TimerDto.h"

namespace BoardGame::Kovra::Featurs::Timer {

class HudTimerPresenter {
public:
    static constexpr int ColorCount = 4;  // green, yellow, orange, red

    HudTimerPresenter() = default;
    ~HudTimerPresenter();
    HudTimerPresenter(const HudTimerPresenter&) = delete;
    HudTimerPresenter& operator=(const HudTimerPresenter&) = delete;

    void StartTimer(std::shared_ptr<TimerDto> dto);
    void StopTimer();
    // Remaining time of the shown timer, never below 0.
    float GetRemainingTime() const;
    void UpdateTimerText();

    // The colour rule of the screen: fraction > 0.7 gives 0, > 0.4 gives 1, > 0.1 gives 2,
    // else 3.
    static int ColorIndexFor(float fraction);

    // What the screen draws.
    float FillAmount() const { return timerProgress; }
    const std::string& Text() const { return timerText; }
    int ColorIndex() const { return colorIndex; }
    bool IsRunning() const { return frameHook != 0; }
    // The shared general text for "seconds".
    void SetSecondsWord(std::string word) { secondsWord = std::move(word); }

private:
    void Refresh();
    void TweenTowards(int color);
    void KillTween();

    float timerProgress = 0.0f;
    std::string timerText;
    std::shared_ptr<TimerDto> _timerDto;
    std::string secondsWord = "ثانیه";

    // The running colour tween.
    bool tweenActive = false;
    int tweenTarget = 0;
    float tweenEndRemaining = 0.0f;  // the remaining time at which the tween ends
    int framesUntilFirstTween = -1;
    int colorIndex = 0;
    int frameHook = 0;
};

}  // namespace BoardGame::Kovra::Featurs::Timer
