#pragma once
#include <memory>

#include "match/ports/TimerDto.h"

namespace BoardGame::Kovra::Featurs::Timer {

class ITimer {
public:
    virtual ~ITimer() = default;
    virtual void StartTimer(std::shared_ptr<TimerDto> data) = 0;
    virtual void CancelTimer() = 0;
    virtual bool IsTimerActive() const = 0;
};

// Markers: the host timer moves the match on when a player never answers; the client timer
// ends the local player's prompt.
class IHostTimer : public virtual ITimer {};
class IClientTimer : public virtual ITimer {};

}  // namespace BoardGame::Kovra::Featurs::Timer
