#pragma once
// The device's local time zone, injectable: the system's zone by default, any zone (fixed
// offset, half hours included) for tests. Used for the time-zone header, the home-zone test
// and local day boundaries. Thread-safe.
#include <chrono>
#include <string>

namespace Platform {

struct TimeZoneInfo {
    std::string id;            // e.g. "Asia/Tehran"
    std::string standardName;  // e.g. "Iran Standard Time" or "+0330"
    std::string displayName;   // e.g. "(UTC+03:30) Tehran"
    std::chrono::minutes utcOffset{0};

    static TimeZoneInfo Utc();
    // A fixed-offset zone; an empty display name becomes "(UTC+hh:mm) <id>".
    static TimeZoneInfo Fixed(std::string id, std::string standardName, std::chrono::minutes utcOffset,
                              std::string displayName = {});
};

// "+03:30", "-09:30", "+00:00".
std::string FormatUtcOffset(std::chrono::minutes offset);

class LocalTimeZone {
public:
    static TimeZoneInfo Current();
    static void Set(TimeZoneInfo zone);
    static void UseSystem();

    // The local wall-clock time of a UTC instant, as a time point on the same scale.
    static std::chrono::system_clock::time_point ToLocal(std::chrono::system_clock::time_point utc);
    // The local calendar day that a UTC instant falls on.
    static std::chrono::sys_days LocalDay(std::chrono::system_clock::time_point utc);
    // The UTC instant at which that local day starts.
    static std::chrono::system_clock::time_point StartOfLocalDay(std::chrono::system_clock::time_point utc);

    // Reads the zone of this machine (TZ, /etc/timezone, /etc/localtime).
    static TimeZoneInfo FromSystem();
};

}  // namespace Platform
