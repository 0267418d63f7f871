/*
 * Runs a countdown that is measured against an end time on the synchronised clock. StartCountdown
 * fixes that end time and starts both a routine, whose wait decides when the countdown completes,
 * and a frame hook, which only keeps the text, fill and colour in step. Routine handles double as
 * "is running" flags: each is cleared before its callback runs, so a callback may start the same
 * timer again. Callbacks taking a bool get false when the time ran out and true when it was cut
 * short.
 */
#include "match/ports/Timer.h"

#include <algorithm>
#include <chrono>
#include <cmath>

#include "match/ports/HudTimerPresenter.h"
#include "platform/core/Debug.h"
#include "platform/core/Loop.h"
#include "platform/ui/TweenRunner.h"
#include "ui/GeneralStaticTexts.h"

namespace BoardGame::Kovra::Presenters::Ports {

using Platform::Debug;
namespace T = Featurs::Timer;

Timer::Timer(std::string name)
    : Widget(std::move(name)),
      timePresenter(Add<Platform::Ui::Image>("timePresenter")),
      text(Add<Platform::Ui::Text>("text"))
{
    timePresenter.SetRadialFill();
    text.rightToLeft = true;
}

Timer::~Timer()
{
    // The hook, the tween's completion and the routines all hold this object, so none may outlive
    // it.
    Platform::Loop::Main().RemoveFrameHook(frameHook);
    KillColourTween();
    Platform::StopAllRoutines(this);
}

void Timer::StartCountdown(float time, float spentTime, bool showInHud, Done done)
{
    Debug::Log("Time: " + std::to_string(time));
    timePresenter.SetFillAmount(0);
    text.SetActive(false);
    // A restart drops the earlier countdown's callback without calling it.
    if (countdownRoutine) Platform::StopRoutine(countdownRoutine);
    countdownRoutine = {};
    // With 30 seconds of which 12 are spent, 18 remain and the end time is 18 seconds from now;
    // overspent time gives 0, not a negative wait.
    remainingTime = std::max(time - spentTime, 0.0f);
    endTime = T::SynchronisedUtcNow() +
              std::chrono::duration_cast<T::DateTime::duration>(std::chrono::duration<double>(remainingTime));
    countdownDone = std::move(done);
    isShownInHud = showInHud;
    isActive = true;
    totalTime = time;
    KillColourTween();
    if (isShownInHud) {
        // The result indexes the four colours directly, so it must lie in 0 to 3.
        int index = T::HudTimerPresenter::ColorIndexFor(time > 0 ? remainingTime / time : 0);
        timePresenter.color = TimerColors::Sequence[index];
        text.SetActive(true);
        RefreshText();
        // The colour run starts three frames in, as the HUD's does.
        firstColor = index;
        firstTweenFrames = 3;
    }
    // Each frame the text and fill follow the clock while the countdown runs.
    if (!frameHook)
        frameHook = Platform::Loop::Main().AddFrameHook([this] {
            // Fires once, on the hook's third run (3, 2, 1, 0); Reset's -1 keeps it idle.
            if (firstTweenFrames > 0 && --firstTweenFrames == 0) TweenTowards(firstColor + 1);
            Tick();
        });
    Debug::Log("RemainTime: " + std::to_string(remainingTime));
    countdownRoutine = Platform::StartRoutine(this, CountdownRoutine(remainingTime));
}

Platform::Routine Timer::CountdownRoutine(float seconds)
{
    co_await Platform::WaitForSecondsRealtime(seconds);
    countdownRoutine = {};
    text.SetActive(false);
    Reset();
    if (auto done = std::move(countdownDone)) Platform::Loop::Guard("countdown done", [&] { done(false); });
}

void Timer::Stop(bool invokeDoneAction)
{
    // Runs even with no countdown under way, so the display is cleared either way.
    Reset();
    if (!countdownRoutine) return;  // nothing running: nothing to report
    Platform::StopRoutine(countdownRoutine);
    countdownRoutine = {};
    auto done = std::move(countdownDone);
    if (invokeDoneAction && done) Platform::Loop::Guard("countdown stopped", [&] { done(true); });
}

void Timer::Reset()
{
    remainingTime = 0;
    KillColourTween();
    firstTweenFrames = -1;
    isActive = false;
    RefreshText();
    timePresenter.SetFillAmount(0);
}

void Timer::Tick()
{
    // A countdown hidden from the HUD keeps its starting remaining time until Reset.
    if (!isActive || !isShownInHud) return;
    remainingTime = static_cast<float>(std::max(0.0, T::SecondsBetween(T::SynchronisedUtcNow(), endTime)));
    RefreshText();
}

void Timer::RefreshText()
{
    // Rounding up shows 1 while 0.2 seconds are left, so 0 appears only at the end.
    int seconds = static_cast<int>(std::ceil(remainingTime));
    text.SetText(std::to_string(seconds) + " " + GeneralStaticTexts::Second);
    timePresenter.SetFillAmount(totalTime > 0 ? remainingTime / totalTime : 0);
}

// Each leg takes 30% of the time left and its completion starts the next: from 18 seconds, 5.4,
// then about 3.8 of the remaining 12.6. The chain holds at red and ends once under a second
// remains.
void Timer::TweenTowards(int color)
{
    Tick();
    if (remainingTime < 1) return;
    color = std::min(color, 3);
    colourTween = Platform::Ui::TweenRunner::Main().ColorTo(timePresenter, TimerColors::Sequence[color], remainingTime * 0.3);
    colourTween->OnComplete([this, color] { TweenTowards(color + 1); });
}

void Timer::KillColourTween()
{
    if (colourTween) colourTween->Kill();
    colourTween.reset();
}

void Timer::StartWait(float time, Done done)
{
    if (waitRoutine) Platform::StopRoutine(waitRoutine);
    waitDone = std::move(done);
    waitRoutine = Platform::StartRoutine(this, WaitRoutine(time));
}

Platform::Routine Timer::WaitRoutine(float seconds)
{
    co_await Platform::WaitForSeconds(seconds);
    waitRoutine = {};
    if (auto done = std::move(waitDone)) Platform::Loop::Guard("wait done", [&] { done(false); });
}

void Timer::FinishWaitNow()
{
    if (!waitRoutine) return;
    Platform::StopRoutine(waitRoutine);
    waitRoutine = {};
    if (auto done = std::move(waitDone)) Platform::Loop::Guard("wait finished", [&] { done(true); });
}

void Timer::StartHostTimer(float time, Action doneActions)
{
    StopHostTimer();
    Debug::Log("starting host timer");
    // The callback travels inside the routine, so stopping the host timer discards it too.
    hostTimerRoutine = Platform::StartRoutine(this, HostRoutine(time, std::move(doneActions)));
}

Platform::Routine Timer::HostRoutine(float seconds, Action done)
{
    co_await Platform::WaitForSecondsRealtime(seconds);
    hostTimerRoutine = {};
    Debug::LogWarning("HOST TIMER FINISHED");
    if (done) Platform::Loop::Guard("host timer", done);
}

void Timer::StopHostTimer()
{
    if (hostTimerRoutine) Platform::StopRoutine(hostTimerRoutine);
    hostTimerRoutine = {};
}

Platform::Routine Timer::DelayRoutine(float seconds, Action done, Platform::RoutineHandle* slot)
{
    // The slot is a member of this timer. It is emptied before the callback, which could otherwise
    // stop its own running routine by restarting the delay.
    co_await Platform::WaitForSeconds(seconds);
    *slot = {};
    if (done) Platform::Loop::Guard("timer delay", done);
}

void Timer::StartDelay(Platform::RoutineHandle& slot, float time, Action done)
{
    // Without this, an older delay would end later and empty the slot that now belongs to the
    // newer one.
    StopDelay(slot);
    slot = Platform::StartRoutine(this, DelayRoutine(time, std::move(done), &slot));
}

void Timer::StopDelay(Platform::RoutineHandle& slot)
{
    if (slot) Platform::StopRoutine(slot);
    slot = {};
}

}  // namespace BoardGame::Kovra::Presenters::Ports
