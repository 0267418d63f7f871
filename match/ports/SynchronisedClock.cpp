#include "match/ports/SynchronisedClock.h"

#include <sstream>

#include "platform/core/Debug.h"

#include "platform/core/UtcClock.h"

namespace BoardGame::Kovra::Featurs::Timer {

DateTime SynchronisedUtcNow() {
    return Platform::UtcClock::Now();
}

double SecondsBetween(DateTime from, DateTime to) {
    return std::chrono::duration<double>(to - from).count();
}

bool TimerIsTimeOut(const TimerDto& data) {
    const double spent = SecondsBetween(data.SendTime(), SynchronisedUtcNow());
    if (spent <= static_cast<double>(data.Duration())) return false;
    std::ostringstream line;
    line << "Timeout: The spent time (" << spent
         << " seconds) exceeds the allowed timer duration (" << data.Duration()
         << " seconds). Timer cannot be started.";
    Platform::Debug::Log(line.str());
    return true;
}

}  // namespace BoardGame::Kovra::Featurs::Timer
