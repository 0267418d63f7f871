#pragma once
// One match timer: when the step was sent, how long it may take, what to report when it
// ends and what to run on start, completion and cancel. The completion is handed out once:
// the first read of OnComplete returns the callback, every later read the empty action, so
// whichever of the controller, the screen or a time-out check fires it, it fires once.
#include <any>
#include <chrono>
#include <functional>

namespace BoardGame::Kovra::Featurs::Timer {

using DateTime = std::chrono::system_clock::time_point;
using Action = std::function<void()>;

enum class TimerType : int {
    Default = 0,   // no visible countdown
    HUD = 1,       // countdown in the HUD
    OnPlayer = 2,  // ring on the acting player's seat
    Both = 3,
};

class TimerDto {
public:
    static const Action EmptyAction;
    static constexpr float DefaultDuration = 30.0f;

    TimerDto();
    // `ignored` is accepted for callers that pass it and has no effect.
    TimerDto(DateTime sendTime, std::any timeoutData, TimerType timerType, bool ignored,
             Action onComplete, Action onStart, Action onCancel, float duration, int playerId,
             bool resetSelector);

    DateTime SendTime() const { return sendTime; }
    void SetSendTime(DateTime time) { sendTime = time; }

    float Duration() const { return _duration; }
    // Moves FinishTime to SendTime + duration.
    void SetDuration(float seconds);

    DateTime FinishTime() const { return finishTime; }
    // Does not change Duration.
    void SetFinishTime(DateTime time) { finishTime = time; }

    float RemainingTime() const { return remainingTime; }
    void SetRemainingTime(float seconds) { remainingTime = seconds; }

    const std::any& TimeoutData() const { return timeoutData; }
    void SetTimeoutData(std::any data) { timeoutData = std::move(data); }

    TimerType GetTimerType() const { return timerType; }
    void SetTimerType(TimerType type) { timerType = type; }

    // The real callback on the first read only.
    Action OnComplete();
    void SetOnComplete(Action action) { _onComplete = std::move(action); }
    bool IsDataSent() const { return _isDataSent; }

    const Action& OnStart() const { return onStart; }
    void SetOnStart(Action action) { onStart = std::move(action); }
    const Action& OnCancel() const { return onCancel; }
    void SetOnCancel(Action action) { onCancel = std::move(action); }

    int PlayerId() const { return playerId; }
    bool ResetSelector() const { return resetSelector; }

private:
    Action _onComplete;
    bool _isDataSent = false;
    float _duration = DefaultDuration;
    DateTime sendTime{};
    DateTime finishTime{};
    float remainingTime = 0.0f;
    std::any timeoutData;
    TimerType timerType = TimerType::Default;
    Action onCancel;
    Action onStart;
    int playerId = -1;
    bool resetSelector = false;
};

}  // namespace BoardGame::Kovra::Featurs::Timer
