#include "match/ports/SynchronisedClock.h"

#include <sstream>

#include "foundation/Utility.h"
#include "platform/core/Debug.h"

namespace BoardGame::Kovra::Featurs::Timer {

// The host stamps send times on its own corrected clock, so every client must measure
// against the server's time, not its device clock.
DateTime SynchronisedUtcNow() { return Foundation::Utility::GetDateTimeUtc(); }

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
