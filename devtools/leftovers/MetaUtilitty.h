#pragma once
// Time helpers kept from an earlier game; nothing calls them. The stored difference is -1
// until a server time is set, so a measured difference of exactly -1 second reads as "not set".
#include <chrono>
#include <cstdint>

namespace Devtools {

class MetaUtilitty {
public:
    using Clock = std::chrono::system_clock;

    // Unix seconds.
    static void SetServerTime(int64_t serverTimeUtc);
    static Clock::duration GetTimeDiffrenceTimeSpan() { return serverClientTimeSpan; }
    static Clock::duration GetTimeDiffrenceUTCTimeSpan() { return serverClientTimeSpan; }
    // The instant of that Unix time, plus the device-minus-server span once a server time is set.
    static Clock::time_point GetDateTimeUtc(int64_t utc);
    // Whole seconds from now until the instant, negative once it has passed.
    static int64_t GetRemainedTime(Clock::time_point dateTime);
    static int64_t GetTimeUtcBasedOnServer();
    static int64_t GetTimeBasedOnServer();
    static Clock::time_point ConvertTimeToLocalDateTime(Clock::time_point dateTime);
    static int64_t ServerClientTimeDiffrenceInSecond() { return serverClientTimeDiffrenceInSecond; }
    static void Reset();

private:
    static bool IsSet() { return serverClientTimeDiffrenceInSecond != -1; }
    static inline Clock::duration serverClientTimeSpan{};
    static inline int64_t serverClientTimeDiffrenceInSecond = -1;
};

}  // namespace Devtools
