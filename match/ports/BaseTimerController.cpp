/*
 * Runs a single countdown on the fixed step and calls its start, complete and cancel actions.
 * StartTimer stores the data and hooks Step, which refreshes the remaining time until the
 * countdown is finished. Completing or cancelling only clears the active flag; the next step then
 * drops the data and removes the hook. Actions may start another timer on the same controller, so
 * the code compares Data with its own copy after a callback before touching the state.
 */
#include "match/ports/BaseTimerController.h"

#include <sstream>

#include "match/ports/SynchronisedClock.h"
#include "match/ports/TimerLoopSystem.h"
#include "platform/core/Debug.h"
#include "platform/core/Loop.h"

namespace BoardGame::Kovra::Featurs::Timer {
namespace {

// Stream output keeps the log short: 30 prints as "30", where std::to_string would give
// "30.000000".
std::string Seconds(float value) {
    std::ostringstream out;
    out << value;
    return out.str();
}

void Run(const Action& action, std::string_view where) {
    if (action) Platform::Loop::Guard(where, action);
}

// Timers start and end thousands of times a match: build the line only when the log is on.
template <typename MakeLine>
void LogTimer(MakeLine makeLine) {
    if (Platform::Debug::IsEnabled()) Platform::Debug::Log(makeLine());
}

}  // namespace

// --- runner ---------------------------------------------------------------------------------

TimerRunnerHost::~TimerRunnerHost() { StopAllRoutines(); }

// Removing the old hook first keeps a runner to one routine at a time.
void TimerRunnerHost::StartRoutine(std::function<bool()> step) {
    StopAllRoutines();
    hookId = TimerLoopSystem::AddFixedStep(std::move(step));
}

void TimerRunnerHost::StopAllRoutines() {
    TimerLoopSystem::Remove(hookId);
    hookId = 0;
}

// --- controller -------------------------------------------------------------------------------

BaseTimerController::BaseTimerController(const std::string& className)
    : logPrefix("<color=cyan>[" + className + "] </color>") {}

BaseTimerController::~BaseTimerController() = default;

void BaseTimerController::StartTimer(std::shared_ptr<TimerDto> data) {
    ResetTimer();
    if (!data) {
        Platform::Debug::LogWarning(logPrefix + "StartTimer without timer data ignored");
        return;
    }
    Data = data;
    Run(data->OnStart(), "timer start");
    if (Data != data) return;  // OnStart started or reset another timer
    isTimerActive = true;
    paused = false;
    LogTimer([&] { return "<color=cyan>BTC: " + logPrefix + "Timer started " + Seconds(data->Duration()) + "</color>"; });
    if (!_timerRunner) _timerRunner = std::make_unique<TimerRunnerHost>();
    // Capturing this is sound because the controller owns the runner, whose destructor removes the
    // hook.
    _timerRunner->StartRoutine([this] { return Step(); });
    Step();  // a routine runs its first step when it starts
}

bool BaseTimerController::Step() {
    if (!isTimerActive || !Data) {
        ResetTimer();
        return true;
    }
    // IsTimerFinished reads the stored value and not the clock, so the refresh has to come first.
    // Half a second past FinishTime stores -0.5 and the countdown goes on; at one second it stores
    // -1 and completes.
    Data->SetRemainingTime(GetRemainingTime());
    if (!IsTimerFinished()) return false;
    Complete();
    return true;
}

void BaseTimerController::Complete() {
    // The local copy keeps the data alive if OnComplete starts or resets a timer. The flag is
    // cleared before the action, so IsTimerActive is already false inside it.
    std::shared_ptr<TimerDto> data = Data;
    isTimerActive = false;
    Run(data->OnComplete(), "timer complete");
    LogTimer([&] { return "<color=cyan>BTC: " + logPrefix + "Timer completed " + Seconds(data->Duration()) + "</color>"; });
}

void BaseTimerController::ResetTimer() {
    if (Data) {
        LogTimer([&] { return "<color=cyan>BTC: " + logPrefix + "Timer reset " + Seconds(Data->Duration()) + "</color>"; });
    }
    isTimerActive = false;
    Data = nullptr;
    if (_timerRunner) _timerRunner->StopAllRoutines();
}

// Drops the runner but keeps Data and the active flag, unlike ResetTimer.
void BaseTimerController::KillTimer() {
    if (_timerRunner) _timerRunner->StopAllRoutines();
    _timerRunner.reset();
}

void BaseTimerController::CancelTimer() {
    if (!Data) {
        Platform::Debug::LogWarning("Data is empty so we cann't call OnCancel ");
        return;
    }
    std::shared_ptr<TimerDto> data = Data;
    Run(data->OnCancel(), "timer cancel");
    // Clearing the flag after this point would deactivate the timer that OnCancel has just
    // started.
    if (Data != data) return;  // OnCancel started another timer
    isTimerActive = false;
    LogTimer([&] { return "<color=cyan>BTC: " + logPrefix + "Timer canceled " + Seconds(data->Duration()) + "</color>"; });
}

float BaseTimerController::GetRemainingTime() const {
    if (!Data) return 0.0f;
    return static_cast<float>(SecondsBetween(SynchronisedUtcNow(), Data->FinishTime()));
}

bool BaseTimerController::IsTimerFinished() const {
    return Data != nullptr && Data->RemainingTime() <= -1.0f;
}

// FinishTime does not move during a pause, so the paused time counts. With 5 s left, a 3 s pause
// resumes with 2 s, while a 7 s pause gives -2 and completes at once.
void BaseTimerController::OnApplicationPause(bool pausing) {
    if (pausing) {
        if (_timerRunner) _timerRunner->StopAllRoutines();
        _timerRunner.reset();
        paused = true;
        return;
    }
    // StartTimer clears the flag, so a timer started during the pause is not hooked a second time.
    if (!paused) return;
    paused = false;
    if (!Data) return;
    if (!isTimerActive) {
        ResetTimer();  // finished or cancelled before the pause: its next step would reset it
        return;
    }
    std::shared_ptr<TimerDto> data = Data;
    data->SetRemainingTime(GetRemainingTime());
    if (IsTimerFinished()) {  // the running countdown's rule: one second past FinishTime
        Complete();
        // OnComplete may have started a new timer; only the finished one is reset.
        if (Data == data) ResetTimer();
        return;
    }
    _timerRunner = std::make_unique<TimerRunnerHost>();
    _timerRunner->StartRoutine([this] { return Step(); });
    Step();
}

}  // namespace BoardGame::Kovra::Featurs::Timer
