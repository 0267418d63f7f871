/*
 * Keeps a timer's finish time derived from its send time and duration, and hands out its
 * completion once.
 */
#include "match/ports/TimerDto.h"

namespace BoardGame::Kovra::Featurs::Timer {

const Action TimerDto::EmptyAction = [] {};

TimerDto::TimerDto() { SetDuration(DefaultDuration); }

TimerDto::TimerDto(DateTime sendTime_, std::any timeoutData_, TimerType timerType_, bool,
                   Action onComplete_, Action onStart_, Action onCancel_, float duration,
                   int playerId_, bool resetSelector_)
    : _onComplete(std::move(onComplete_)),
      sendTime(sendTime_),
      timeoutData(std::move(timeoutData_)),
      timerType(timerType_),
      onCancel(std::move(onCancel_)),
      onStart(std::move(onStart_)),
      playerId(playerId_),
      resetSelector(resetSelector_) {
    // The send time is already initialised here, so the finish time builds on it.
    SetDuration(duration);
}

void TimerDto::SetDuration(float seconds) {
    _duration = seconds;
    // A later SetSendTime does not move this; call SetDuration again afterwards.
    finishTime = sendTime + std::chrono::duration_cast<std::chrono::system_clock::duration>(
                                std::chrono::duration<double>(seconds));
}

Action TimerDto::OnComplete() {
    // The flag stays set, so a callback assigned after the first read is never returned.
    if (_isDataSent) return EmptyAction;
    _isDataSent = true;
    return _onComplete ? _onComplete : EmptyAction;
}

}  // namespace BoardGame::Kovra::Featurs::Timer
