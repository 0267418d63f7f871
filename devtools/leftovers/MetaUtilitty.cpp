/*
 * Keeps one process-wide gap between the device clock and a server clock. SetServerTime measures
 * it and Reset forgets it; while none is set, the conversions that use it work on the unshifted
 * time.
 */
#include "devtools/leftovers/MetaUtilitty.h"

#include "platform/core/LocalTimeZone.h"
#include "platform/core/UtcClock.h"

namespace Devtools {

void MetaUtilitty::SetServerTime(int64_t serverTimeUtc) {
    const auto now = Platform::UtcClock::Now();
    // The two stored values have opposite signs: with the device at 1010 and the server at 1000,
    // the span is +10 s and the difference is -10.
    serverClientTimeSpan = now - Clock::time_point(std::chrono::seconds(serverTimeUtc));
    serverClientTimeDiffrenceInSecond = serverTimeUtc - Platform::UtcClock::NowUnixSeconds();
}

MetaUtilitty::Clock::time_point MetaUtilitty::GetDateTimeUtc(int64_t utc) {
    const Clock::time_point date{std::chrono::seconds(utc)};
    return IsSet() ? date + serverClientTimeSpan : date;
}

int64_t MetaUtilitty::GetRemainedTime(Clock::time_point dateTime) {
    // The cast cuts toward zero: 1.9 s left gives 1, and half a second past gives 0.
    return std::chrono::duration_cast<std::chrono::seconds>(dateTime - Platform::UtcClock::Now()).count();
}

int64_t MetaUtilitty::GetTimeUtcBasedOnServer() {
    const int64_t now = Platform::UtcClock::NowUnixSeconds();
    return IsSet() ? now + std::chrono::duration_cast<std::chrono::seconds>(serverClientTimeSpan).count() : now;
}

int64_t MetaUtilitty::GetTimeBasedOnServer() {
    const auto local = Platform::LocalTimeZone::ToLocal(Platform::UtcClock::Now());
    const int64_t now = std::chrono::duration_cast<std::chrono::seconds>(local.time_since_epoch()).count();
    return IsSet() ? now + std::chrono::duration_cast<std::chrono::seconds>(serverClientTimeSpan).count() : now;
}

MetaUtilitty::Clock::time_point MetaUtilitty::ConvertTimeToLocalDateTime(Clock::time_point) {
    return Platform::UtcClock::Now();
}

void MetaUtilitty::Reset() {
    serverClientTimeSpan = {};
    // IsSet reads this value, so clearing the span alone would still count as set.
    serverClientTimeDiffrenceInSecond = -1;
}

}  // namespace Devtools
