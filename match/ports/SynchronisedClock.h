#pragma once
// The clock every match timer measures on: UTC, corrected by the server's offset.
#include "match/ports/TimerDto.h"

namespace BoardGame::Kovra::Featurs::Timer {

DateTime SynchronisedUtcNow();
// Seconds from `from` to `to` (negative when `to` is earlier). Inline: every running timer
// asks it on every fixed step.
inline double SecondsBetween(DateTime from, DateTime to) { return std::chrono::duration<double>(to - from).count(); }
// True when more seconds than Duration have passed since SendTime; logs the time-out line.
bool TimerIsTimeOut(const TimerDto& data);

}  // namespace BoardGame::Kovra::Featurs::Timer
