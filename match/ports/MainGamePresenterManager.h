#pragma once
// The headless match screen of one agent: the timers and waits the ports drive, the seat
// table's reserve actions and the configurations the ports read. Everything runs on the
// platform loop, so on the simulated clock a whole match with its time-outs takes no wall time.
// Every callback handed in here runs at most once; a timed step's completion runs exactly once
// unless the step is cancelled or replaced.
#include <any>
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <type_traits>
#include <vector>

#include "match/ports/ITimer.h"
#include "match/ports/TimerDto.h"
#include "match/ports/TimersManagementService.h"
#include "match/rules/ModeratorTextConfig.h"
#include "match/rules/TimersConfig.h"
#include "platform/core/Routine.h"

namespace BoardGame::Kovra::Port {

namespace Timer = BoardGame::Kovra::Featurs::Timer;

class MainGamePresenterManager {
public:
    using Action = std::function<void()>;
    using AnswerAction = std::function<void(const std::any&)>;

    // Without a timers service the manager makes its own (one per agent).
    explicit MainGamePresenterManager(std::shared_ptr<Timer::ITimersManagementService> timers = nullptr,
                                      Logic::TimersConfig timersConfig = {},
                                      Logic::ModeratorTextConfig moderatorConfig = {});
    virtual ~MainGamePresenterManager();
    MainGamePresenterManager(const MainGamePresenterManager&) = delete;
    MainGamePresenterManager& operator=(const MainGamePresenterManager&) = delete;

    // ---- timed steps ----
    // Keeps the record as the current client timer; completes at once when its time is over.
    void StartClientTimer(const std::shared_ptr<Timer::TimerDto>& dto);
    // Lengthens the record by 2 s and makes its completion the stored host time-out step.
    void StartHostTimer(const std::shared_ptr<Timer::TimerDto>& dto);
    static constexpr float HostTimerExtraSeconds = 2.0f;
    // The host-only time-out step and the am-I-host test (the step runs only while it holds).
    void SetTimeoutCallbacks(Action onTimeout, std::function<bool()> amIHost);
    // Stores the answer in the current client timer (and in the running seat prompt). With
    // stopInstantly a seat prompt ends now and reports the answer, while a client timer is
    // cancelled: its cancel step runs, its completion never does.
    void SetTimerAnswer(const std::any& data, bool stopInstantly);
    template <typename T>
    void CancelTimer()
    {
        timers_->CancelTimer<T>();
        if constexpr (std::is_same_v<T, Timer::IClientTimer>) currentClient_.reset();
        OnTimerCancelled();
    }
    void StopHostTimer() { CancelTimer<Timer::IHostTimer>(); }
    bool AreAllHostTimersActive() const;
    // Seconds left of the current client timer, else of the running seat prompt (0 when none).
    float GetRemainingTime() const;
    // The current client timer's time-out data, or an empty value.
    std::any GetTimeoutData() const;
    const std::shared_ptr<Timer::TimerDto>& CurrentClientTimer() const { return currentClient_; }

    // The seat prompt of the night-and-day steps: onStart when it opens, then onComplete once
    // with the answer given through SetTimerAnswer or, when duration - spentTime has run out,
    // with timeoutData. A new prompt ends the running one with its current answer first.
    void StartTimer(float spentTime, float duration, std::any timeoutData, Timer::TimerType timerType,
                    AnswerAction onComplete, Action onStart, int playerId, bool resetSelector);
    bool IsPromptRunning() const { return prompt_ != nullptr; }
    // Stores the answer in the running seat prompt only (a client timer keeps its own); with
    // stopInstantly the prompt ends now with it. False when no prompt runs.
    bool AnswerPrompt(const std::any& data, bool stopInstantly);

    // ---- waits ----
    // Runs the action after the time (scaled time of the loop).
    void WaitForSeconds(float time, Action action);
    void WaitAndRun(float time, Action action);
    // Runs the action at the end of the frame in which `time` seconds have passed (0: the end
    // of this frame). stopTimer is accepted and has no effect.
    void StartDelayedAction(float time, Action action, bool stopTimer = false);
    // Drops every wait and prompt not yet run (the match is torn down).
    void StopAllWaits();

    // ---- seat table ----
    // The reserve action a seat holds (a bot's reservation runs it).
    void SetSeatReserveAction(int playerId, Action action);
    // Runs the seat's reserve action; false when the seat holds none.
    bool RunSeatReserveAction(int playerId);

    // ---- configuration ----
    const Logic::TimersConfig& GetTimersConfig() const { return timersConfig_; }
    Logic::TimersConfig& MutableTimersConfig() { return timersConfig_; }
    const Logic::ModeratorTextConfig& GetModeratorTextConfig() const { return moderatorConfig_; }
    Timer::ITimersManagementService& Timers() { return *timers_; }

protected:
    // Hooks for a screen drawn over the facade; the bots' headless facade shows nothing.
    // Before and after a client timer starts in the timers service (not for one already over).
    virtual void OnClientTimerStarting(const std::shared_ptr<Timer::TimerDto>&) {}
    virtual void OnClientTimerStarted(const std::shared_ptr<Timer::TimerDto>&) {}
    // A timer was cancelled (by type, or a client timer by a stop-now answer).
    virtual void OnTimerCancelled() {}
    // A seat prompt opened with time left, and the prompt ended.
    virtual void OnPromptStarted(float /*spentTime*/, float /*duration*/, Timer::TimerType, int /*playerId*/) {}
    virtual void OnPromptFinished() {}

private:
    struct Prompt;
    void OnHostTimeout();
    void FinishPrompt(std::shared_ptr<Prompt> prompt);  // by value: it may drop prompt_

    std::shared_ptr<Timer::ITimersManagementService> timers_;
    Logic::TimersConfig timersConfig_;
    Logic::ModeratorTextConfig moderatorConfig_;
    std::shared_ptr<Timer::TimerDto> currentClient_;
    std::shared_ptr<Prompt> prompt_;
    Action onHostTimeout_;
    std::function<bool()> amIHost_;
    std::map<int, Action> seatReserveActions_;
    std::shared_ptr<bool> alive_ = std::make_shared<bool>(true);
};

}  // namespace BoardGame::Kovra::Port
