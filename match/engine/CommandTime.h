#pragma once
// The clock of wait commands: the host stamps a wait command with its server-corrected UTC
// instant, and a receiver passes the seconds elapsed since then to the prompt as time already
// spent, so a late or rejoining client shows only the remaining time.
#include <chrono>

#include "foundation/JsonSerializer.h"

namespace BoardGame::Logic {

class CommandTime {
public:
    using DateTime = Foundation::DateTime;

    // The device's UTC time minus the stored server offset (the one the foundation measures
    // from the server's time), minus the extra correction below.
    static DateTime ServerNow();
    // An extra correction on top of the stored offset, device - server in seconds; 0 unless a
    // finer measurement (or a test) sets one.
    static void SetServerOffsetSeconds(double seconds);
    static double ServerOffsetSeconds();
    // Seconds since the host's stamp on the same clock; never negative.
    static float SpentSecondsSince(DateTime hostInstant);
};

}  // namespace BoardGame::Logic
