/*
 * Runs a match's timed steps along two paths. Client and host timers go as shared records to the
 * timers service, while the seat prompt and the plain waits are routines owned by this object. A
 * prompt opened by StartTimer ends in FinishPrompt, whether through an answer, its time running
 * out or a newer prompt, and its done flag lets just the first of these count. Callbacks may call
 * back into the manager, so the prompt's state is settled before its completion runs.
 */
#include "match/ports/MainGamePresenterManager.h"

#include <algorithm>
#include <chrono>

#include <sstream>
#include <utility>

#include "match/ports/SynchronisedClock.h"
#include "platform/core/Debug.h"
#include "platform/core/Loop.h"

namespace BoardGame::Kovra::Port {

using Platform::Debug;

namespace {

// The parameters are taken by value because a coroutine keeps its own copies across the
// suspension; a reference to the caller's action would dangle once the caller returned.
Platform::Routine WaitThen(double seconds, std::function<void()> action)
{
    co_await Platform::WaitForSeconds(seconds);
    if (action) Platform::Loop::Guard("presenter wait", action);
}

Platform::Routine WaitThenEndOfFrame(double seconds, std::function<void()> action)
{
    // With 0 seconds nothing suspends here, so the action is queued for the end of the frame
    // already running.
    if (seconds > 0) co_await Platform::WaitForSeconds(seconds);
    Platform::Loop::Main().AtEndOfFrame([action = std::move(action)] {
        if (action) Platform::Loop::Guard("delayed action", action);
    });
}

std::string SecondsText(float value)
{
    // A stream drops trailing zeros: 2.0f logs as 2 and 1.5f as 1.5, where std::to_string would
    // give 2.000000.
    std::ostringstream out;
    out << value;
    return out.str();
}

}  // namespace

struct MainGamePresenterManager::Prompt {
    // Starts as the time-out data and is overwritten by an answer given without stopping, so a
    // prompt that then runs out reports that answer.
    std::any answer;
    AnswerAction onComplete;
    Platform::RoutineHandle routine;
    bool done = false;
    Timer::DateTime finishTime{};
};

MainGamePresenterManager::MainGamePresenterManager(std::shared_ptr<Timer::ITimersManagementService> timers,
                                                   Logic::TimersConfig timersConfig,
                                                   Logic::ModeratorTextConfig moderatorConfig)
    : timers_(timers ? std::move(timers) : std::make_shared<Timer::TimersManagementService>()),
      timersConfig_(std::move(timersConfig)),
      moderatorConfig_(std::move(moderatorConfig))
{
}

MainGamePresenterManager::~MainGamePresenterManager()
{
    *alive_ = false;
    // The prompt's wait captures this, so the routines have to stop before the members are
    // destroyed.
    Platform::StopAllRoutines(this);
}

// ---- timed steps -------------------------------------------------------------------------

void MainGamePresenterManager::StartClientTimer(const std::shared_ptr<Timer::TimerDto>& dto)
{
    if (!dto) {
        Debug::LogWarning("[MainGamePresenterManager] client timer without data ignored");
        return;
    }
    // Set before the time-out test, so a completion that runs at once can already read its data
    // through GetTimeoutData.
    currentClient_ = dto;
    if (timers_->IsTimeOut(*dto)) {
        if (auto complete = dto->OnComplete()) Platform::Loop::Guard("client timer", complete);
        return;
    }
    OnClientTimerStarting(dto);
    timers_->StartTimer<Timer::IClientTimer>(dto);
    OnClientTimerStarted(dto);
}

void MainGamePresenterManager::StartHostTimer(const std::shared_ptr<Timer::TimerDto>& dto)
{
    if (!dto) {
        Debug::LogWarning("[MainGamePresenterManager] host timer without data ignored");
        return;
    }
    // Changes the caller's record in place: 30 s becomes 32 s, and passing the same record again
    // would make it 34 s.
    dto->SetDuration(dto->Duration() + HostTimerExtraSeconds);
    // The record is shared and may outlive this manager. The weak flag lets a late completion
    // notice that and leave this untouched.
    std::weak_ptr<bool> alive = alive_;
    dto->SetOnComplete([this, alive] {
        if (auto a = alive.lock(); a && *a) OnHostTimeout();
    });
    if (timers_->IsTimeOut(*dto)) {
        if (auto complete = dto->OnComplete()) Platform::Loop::Guard("host timer", complete);
        return;
    }
    timers_->StartTimer<Timer::IHostTimer>(dto);
}

void MainGamePresenterManager::SetTimeoutCallbacks(Action onTimeout, std::function<bool()> amIHost)
{
    onHostTimeout_ = std::move(onTimeout);
    amIHost_ = std::move(amIHost);
}

void MainGamePresenterManager::OnHostTimeout()
{
    if (!onHostTimeout_) return;
    // Asked when the time runs out, not when the callbacks are set, so a change of host in between
    // counts. Without a test the step runs.
    if (amIHost_ && !amIHost_()) return;
    // Runs a copy, because the step may replace or clear the callbacks through
    // SetTimeoutCallbacks, which would destroy the function while it runs.
    auto step = onHostTimeout_;
    step();
}

void MainGamePresenterManager::SetTimerAnswer(const std::any& data, bool stopInstantly)
{
    if (!data.has_value()) return;
    if (prompt_ && !prompt_->done) {
        prompt_->answer = data;
        if (stopInstantly) FinishPrompt(prompt_);
    }
    if (currentClient_) {
        auto dto = currentClient_;
        dto->SetTimeoutData(data);
        if (stopInstantly) {
            // Stop-now cancels the countdown: its cancel step runs, and the completion (the
            // time-over path) never does.
            for (auto* timer : timers_->GetTimers<Timer::IClientTimer>()) {
                // The marker interface does not expose the record, hence the cast to the base
                // controller. Comparing records cancels just the controller that counts down this
                // one.
                auto* base = dynamic_cast<Timer::BaseTimerController*>(timer);
                if (base && base->GetData() == dto) base->CancelTimer();
            }
            // The cancel step may already have started another client timer; the comparison keeps
            // that one current.
            if (currentClient_ == dto) currentClient_.reset();
            OnTimerCancelled();
        }
    }
}

bool MainGamePresenterManager::AnswerPrompt(const std::any& data, bool stopInstantly)
{
    if (!prompt_ || prompt_->done || !data.has_value()) return false;
    prompt_->answer = data;
    if (stopInstantly) FinishPrompt(prompt_);
    return true;
}

bool MainGamePresenterManager::AreAllHostTimersActive() const
{
    // With no host timers in the service the loop finds nothing inactive and the answer is true.
    for (auto* timer : timers_->GetTimers<Timer::IHostTimer>())
        if (!timer->IsTimerActive()) return false;
    return true;
}

float MainGamePresenterManager::GetRemainingTime() const
{
    // A seat prompt counts down too: its popups show and stop on its time.
    if (!currentClient_ && prompt_ && !prompt_->done)
        return static_cast<float>(std::max(0.0, Timer::SecondsBetween(Timer::SynchronisedUtcNow(), prompt_->finishTime)));
    if (!currentClient_) return 0.0f;
    return static_cast<float>(Timer::SecondsBetween(Timer::SynchronisedUtcNow(), currentClient_->FinishTime()));
}

std::any MainGamePresenterManager::GetTimeoutData() const
{
    return currentClient_ ? currentClient_->TimeoutData() : std::any{};
}

void MainGamePresenterManager::StartTimer(float spentTime, float duration, std::any timeoutData,
                                          Timer::TimerType timerType, AnswerAction onComplete, Action onStart,
                                          int playerId, bool)
{
    if (prompt_ && !prompt_->done) FinishPrompt(prompt_);
    auto prompt = std::make_shared<Prompt>();
    prompt->answer = std::move(timeoutData);
    prompt->onComplete = std::move(onComplete);
    // Stored before the start step runs, so that step can already answer through SetTimerAnswer or
    // AnswerPrompt. The local pointer keeps the prompt alive if it ends there.
    prompt_ = prompt;
    if (onStart) Platform::Loop::Guard("prompt start", onStart);
    if (prompt->done) return;  // the start step already answered
    // A 30 s prompt with 12 s spent waits 18 s. With 30 s spent it finishes here with its current
    // answer, and OnPromptFinished runs although OnPromptStarted did not.
    float left = duration - spentTime;
    if (left <= 0) {
        FinishPrompt(prompt);
        return;
    }
    prompt->finishTime = Timer::SynchronisedUtcNow() +
                         std::chrono::duration_cast<Timer::DateTime::duration>(std::chrono::duration<double>(left));
    OnPromptStarted(spentTime, duration, timerType, playerId);
    // The prompt holds the routine's handle and the routine holds this lambda; a strong pointer
    // here could make them keep each other alive.
    std::weak_ptr<Prompt> weak = prompt;
    prompt->routine = Platform::StartRoutine(this, WaitThen(left, [this, weak] {
                                                 if (auto p = weak.lock()) FinishPrompt(p);
                                             }));
}

void MainGamePresenterManager::FinishPrompt(std::shared_ptr<Prompt> prompt)
{
    if (!prompt || prompt->done) return;
    // Marked before any hook or callback runs, so a nested call for the same prompt returns at the
    // check above.
    prompt->done = true;
    if (prompt->routine) Platform::StopRoutine(prompt->routine);
    // Cleared ahead of the completion, which can then open the next prompt through StartTimer
    // without finding this one still running. A different current prompt is left alone.
    if (prompt_ == prompt) prompt_.reset();
    OnPromptFinished();
    auto complete = std::move(prompt->onComplete);
    if (complete) {
        std::any answer = prompt->answer;
        Platform::Loop::Guard("prompt complete", [&] { complete(answer); });
    }
}

// ---- waits ----------------------------------------------------------------------------------

void MainGamePresenterManager::WaitForSeconds(float time, Action action)
{
    Platform::StartRoutine(this, WaitThen(time, std::move(action)));
}

void MainGamePresenterManager::WaitAndRun(float time, Action action)
{
    Platform::StartRoutine(this, WaitThen(time, std::move(action)));
}

void MainGamePresenterManager::StartDelayedAction(float time, Action action, bool stopTimer)
{
    // Nothing asks a delayed step to stop the running timer; the flag still has no effect.
    if (stopTimer) Debug::LogWarning("[MainGamePresenterManager] a delayed action asked to stop the timer; it keeps running");
    Debug::Log("Wait: " + SecondsText(time));
    Platform::StartRoutine(this, WaitThenEndOfFrame(time, std::move(action)));
}

void MainGamePresenterManager::StopAllWaits()
{
    Platform::StopAllRoutines(this);
    if (prompt_) {
        // Marks the prompt as ended without its completion or OnPromptFinished, so a leftover
        // FinishPrompt call does nothing. Timers held by the service are not touched here.
        prompt_->done = true;
        prompt_.reset();
    }
}

// ---- seat table -----------------------------------------------------------------------------

void MainGamePresenterManager::SetSeatReserveAction(int playerId, Action action)
{
    seatReserveActions_[playerId] = std::move(action);
}

bool MainGamePresenterManager::RunSeatReserveAction(int playerId)
{
    auto it = seatReserveActions_.find(playerId);
    if (it == seatReserveActions_.end() || !it->second) return false;
    // A copy, so the action may set a new reserve action for its own seat while it runs.
    auto action = it->second;
    action();
    return true;
}

}  // namespace BoardGame::Kovra::Port
