#pragma once
// A self-contained countdown widget: a fill image and a text counting a time down on the
// synchronised UTC clock, coloured green to red as the HUD countdown is, plus a plain wait,
// a hidden host timer and two independent delays. The countdown and the host timer run on
// real time, the wait and the delays on game time. Each countdown and each wait completes
// once: an ended routine is forgotten, so a late Stop or FinishWaitNow reports nothing.
#include <functional>
#include <memory>
#include <string>

#include "match/ports/SynchronisedClock.h"
#include "platform/core/Routine.h"
#include "platform/ui/Color.h"
#include "platform/ui/Image.h"
#include "platform/ui/Text.h"
#include "platform/ui/Tween.h"
#include "platform/ui/Widget.h"

namespace BoardGame::Kovra::Presenters::Ports {

// The countdown colours: green, yellow, orange, red.
struct TimerColors {
    static constexpr Platform::Ui::Color Sequence[4] = {
        {0.05f, 0.65f, 0.04f, 1}, {0.9f, 0.73f, 0.015f, 1}, {1, 0.486f, 0.027f, 1}, {0.937f, 0.02f, 0.023f, 1}};
};

class Timer : public Platform::Ui::Widget {
public:
    using Done = std::function<void(bool)>;
    using Action = std::function<void()>;

    explicit Timer(std::string name);
    ~Timer() override;

    Platform::Ui::Image& timePresenter;
    Platform::Ui::Text& text;

    void StartCountdown(float time, float spentTime, bool showInHud, Done done);
    void Stop(bool invokeDoneAction);
    void Reset();
    // Follows the clock: the remaining time and the text.
    void Tick();
    int GetRemainingSeconds() const { return static_cast<int>(remainingTime); }
    float RemainingTime() const { return remainingTime; }
    bool IsActive() const { return isActive; }

    void StartWait(float time, Done done);
    void FinishWaitNow();

    void StartHostTimer(float time, Action doneActions);
    void StopHostTimer();
    bool IsHostTimerRunning() const { return static_cast<bool>(hostTimerRoutine); }

    void StartDelayA(float time, Action done) { StartDelay(delayRoutineA, time, std::move(done)); }
    void StopDelayA() { StopDelay(delayRoutineA); }
    void StartDelayB(float time, Action done) { StartDelay(delayRoutineB, time, std::move(done)); }
    void StopDelayB() { StopDelay(delayRoutineB); }

private:
    void RefreshText();
    void TweenTowards(int color);
    void KillColourTween();
    void StartDelay(Platform::RoutineHandle& slot, float time, Action done);
    void StopDelay(Platform::RoutineHandle& slot);
    Platform::Routine CountdownRoutine(float seconds);
    Platform::Routine WaitRoutine(float seconds);
    Platform::Routine HostRoutine(float seconds, Action done);
    Platform::Routine DelayRoutine(float seconds, Action done, Platform::RoutineHandle* slot);

    bool isActive = false;
    float totalTime = 0;
    float remainingTime = 0;
    bool isShownInHud = false;
    Platform::RoutineHandle countdownRoutine;
    Platform::RoutineHandle waitRoutine;
    Platform::RoutineHandle hostTimerRoutine;
    Platform::RoutineHandle delayRoutineA;
    Platform::RoutineHandle delayRoutineB;
    Done countdownDone;
    Done waitDone;
    Featurs::Timer::DateTime endTime{};
    std::shared_ptr<Platform::Ui::Tween> colourTween;
    int firstTweenFrames = -1;
    int firstColor = 0;
    int frameHook = 0;
};

}  // namespace BoardGame::Kovra::Presenters::Ports
