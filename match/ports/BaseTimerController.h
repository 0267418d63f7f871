#pragma once
// A timer controller runs one countdown at a time on the fixed step. Completion comes when
// RemainingTime (FinishTime - synchronised now) reaches -1 s, so one second after FinishTime.
// Starting a timer drops the running one without completing it; cancelling runs OnCancel and
// never the completion.
#include <memory>
#include <string>

#include "match/ports/ITimer.h"

namespace BoardGame::Kovra::Featurs::Timer {

class BaseTimerController;

// Carries a controller's routine on the fixed step (through the loop's timer system, so a
// loop reset does not silently drop it). Pausing the application stops it; the controller
// decides what happens on resume.
class TimerRunnerHost {
public:
    TimerRunnerHost() = default;
    ~TimerRunnerHost();
    TimerRunnerHost(const TimerRunnerHost&) = delete;
    TimerRunnerHost& operator=(const TimerRunnerHost&) = delete;

    static constexpr const char* ObjectName = "TimerPlaceHolder";

    // The step returns whether it changed anything beyond reading the clock.
    void StartRoutine(std::function<bool()> step);
    void StopAllRoutines();
    bool IsRunning() const { return hookId != 0; }

private:
    int hookId = 0;
};

class BaseTimerController : public virtual ITimer {
public:
    BaseTimerController(const BaseTimerController&) = delete;
    BaseTimerController& operator=(const BaseTimerController&) = delete;
    ~BaseTimerController() override;

    void StartTimer(std::shared_ptr<TimerDto> data) override;
    void CancelTimer() override;
    bool IsTimerActive() const override { return Data != nullptr && isTimerActive; }

    void ResetTimer();
    void KillTimer();
    // FinishTime minus the synchronised now, in seconds.
    float GetRemainingTime() const;
    bool IsTimerFinished() const;

    // Application pause: the routine stops. Resume: a countdown whose completion instant
    // (RemainingTime <= -1) passed meanwhile completes once at once, otherwise it goes on.
    void OnApplicationPause(bool paused);

    const std::shared_ptr<TimerDto>& GetData() const { return Data; }
    const std::string& LogPrefix() const { return logPrefix; }

protected:
    explicit BaseTimerController(const std::string& className);

private:
    // Whether it completed or reset the timer (a running one only reads the clock).
    bool Step();
    void Complete();

    std::shared_ptr<TimerDto> Data;
    bool isTimerActive = false;
    std::string logPrefix;
    std::unique_ptr<TimerRunnerHost> _timerRunner;
    bool paused = false;
};

class HostTimerController : public BaseTimerController, public IHostTimer {
public:
    HostTimerController() : BaseTimerController("HostTimerController") {}
};

class ClientTimerController : public BaseTimerController, public IClientTimer {
public:
    ClientTimerController() : BaseTimerController("ClientTimerController") {}
};

}  // namespace BoardGame::Kovra::Featurs::Timer
