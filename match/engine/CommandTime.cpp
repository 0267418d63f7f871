/*
 * Measures the time elapsed since a host stamp on a corrected UTC clock, whose extra offset is
 * atomic so that threads can read and set it without a lock.
 */
#include "match/engine/CommandTime.h"

#include <algorithm>
#include <atomic>

#include "foundation/Utility.h"

namespace BoardGame::Logic {

namespace {
std::atomic<double> g_offsetSeconds{0.0};
}

CommandTime::DateTime CommandTime::ServerNow()
{
    auto offset = std::chrono::duration_cast<std::chrono::system_clock::duration>(
        std::chrono::duration<double>(g_offsetSeconds.load()));
    return std::chrono::time_point_cast<std::chrono::system_clock::duration>(Foundation::Utility::GetDateTimeUtc()) -
           offset;
}

void CommandTime::SetServerOffsetSeconds(double seconds) { g_offsetSeconds = seconds; }
double CommandTime::ServerOffsetSeconds() { return g_offsetSeconds.load(); }

float CommandTime::SpentSecondsSince(DateTime hostInstant)
{
    double spent = std::chrono::duration<double>(ServerNow() - hostInstant).count();
    // A stamp slightly ahead of this clock gives a negative difference, so -0.4 becomes 0.
    return static_cast<float>(std::max(0.0, spent));
}

}  // namespace BoardGame::Logic
