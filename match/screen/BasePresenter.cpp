/*
 * Starts delayed actions as coroutines owned by the presenter, so that destroying it cancels
 * whatever is still waiting. Only the seconds-based wait is remembered in lastDelay_; frame waits
 * can be stopped only together with all the others.
 */
#include "match/screen/BasePresenter.h"

#include "platform/core/Loop.h"

namespace BoardGame::Kovra::Screen {

namespace {

Platform::Routine AfterSeconds(double seconds, std::function<void()> action)
{
    co_await Platform::WaitForSeconds(seconds);
    if (action) Platform::Loop::Guard("presenter delay", action);
}

Platform::Routine AfterFrames(int frames, std::function<void()> action)
{
    co_await Platform::WaitFrames(frames);
    if (action) Platform::Loop::Guard("presenter frames", action);
}

}  // namespace

BasePresenter::~BasePresenter() { Platform::StopAllRoutines(this); }

Platform::RoutineHandle BasePresenter::WaitSecondsThen(double seconds, Action doneAction)
{
    // A new delay replaces the stored handle but does not stop the earlier one, so StopLastDelay
    // reaches only the most recent.
    lastDelay_ = Platform::StartRoutine(this, AfterSeconds(seconds, std::move(doneAction)));
    return lastDelay_;
}

void BasePresenter::WaitFramesThen(Action doneAction, int frames)
{
    // With no frames to wait, the action runs inside this call, before the caller continues, and
    // no routine is started.
    if (frames <= 0) {
        if (doneAction) doneAction();
        return;
    }
    Platform::StartRoutine(this, AfterFrames(frames, std::move(doneAction)));
}

void BasePresenter::StopLastDelay()
{
    if (lastDelay_) Platform::StopRoutine(lastDelay_);
    lastDelay_ = {};
}

void BasePresenter::StopPresenterRoutines() { Platform::StopAllRoutines(this); }

}  // namespace BoardGame::Kovra::Screen
