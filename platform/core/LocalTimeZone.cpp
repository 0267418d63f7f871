/*
 * Supplies the local zone, either one set by hand or the system's, and shifts time points by its
 * offset. Both zones sit in one state behind a mutex; a zone that was set wins until UseSystem
 * drops it along with the cached system zone. The conversions ask Current, so they apply the
 * offset in force now, even to an instant from another season.
 */
#include "platform/core/LocalTimeZone.h"

#include <cstdio>
#include <cstdlib>
#include <ctime>
#include <filesystem>
#include <fstream>
#include <mutex>
#include <optional>

namespace Platform {
namespace {

struct ZoneState {
    std::mutex mutex;
    std::optional<TimeZoneInfo> zone;  // empty: the system's
    // The system's zone, read again after a minute (a daylight-saving change or a move).
    std::optional<TimeZoneInfo> system;
    std::chrono::steady_clock::time_point systemReadAt{};
};

ZoneState& State() {
    static ZoneState state;
    return state;
}

std::string Trim(std::string s) {
    auto b = s.find_first_not_of(" \t\r\n");
    auto e = s.find_last_not_of(" \t\r\n");
    return b == std::string::npos ? std::string() : s.substr(b, e - b + 1);
}

// Finds only the name of the zone; the offset comes from localtime_r in FromSystem. The sources
// are tried in order, and "UTC" is the name when none gives one.
std::string SystemZoneId() {
    if (const char* tz = std::getenv("TZ"); tz && *tz) {
        // TZ may start with a colon or hold a path: ":/usr/share/zoneinfo/Asia/Tehran" gives
        // "Asia/Tehran". The 9 is the length of "zoneinfo/".
        std::string id = tz[0] == ':' ? tz + 1 : tz;
        auto pos = id.find("zoneinfo/");
        if (pos != std::string::npos) id = id.substr(pos + 9);
        if (!id.empty()) return id;
    }
    std::ifstream in("/etc/timezone");
    std::string line;
    if (in && std::getline(in, line) && !Trim(line).empty()) return Trim(line);
    std::error_code ec;
    // With an error code, a missing file or one that is no link falls through to the default
    // instead of throwing.
    auto target = std::filesystem::read_symlink("/etc/localtime", ec);
    if (!ec) {
        auto text = target.string();
        auto pos = text.find("zoneinfo/");
        if (pos != std::string::npos) return text.substr(pos + 9);
    }
    return "UTC";
}

}  // namespace

std::string FormatUtcOffset(std::chrono::minutes offset) {
    long total = static_cast<long>(offset.count());
    char sign = total < 0 ? '-' : '+';
    // The sign comes off before the division, so -570 splits into 9 and 30 and gives "-09:30".
    if (total < 0) total = -total;
    std::string hours = std::to_string(total / 60), minutes = std::to_string(total % 60);
    if (hours.size() < 2) hours.insert(0, "0");
    if (minutes.size() < 2) minutes.insert(0, "0");
    return sign + hours + ":" + minutes;
}

TimeZoneInfo TimeZoneInfo::Utc() { return Fixed("UTC", "Coordinated Universal Time", std::chrono::minutes(0)); }

TimeZoneInfo TimeZoneInfo::Fixed(std::string id, std::string standardName, std::chrono::minutes utcOffset,
                                 std::string displayName) {
    TimeZoneInfo z;
    // Must come before the move below, which leaves id unspecified.
    if (displayName.empty()) displayName = "(UTC" + FormatUtcOffset(utcOffset) + ") " + id;
    z.id = std::move(id);
    z.standardName = std::move(standardName);
    z.displayName = std::move(displayName);
    z.utcOffset = utcOffset;
    return z;
}

TimeZoneInfo LocalTimeZone::FromSystem() {
    tzset();
    std::time_t now = std::time(nullptr);
    std::tm local{};
    localtime_r(&now, &local);
    // tm_gmtoff is in seconds east of UTC and includes daylight saving: 12600 gives 210 minutes.
    auto offset = std::chrono::minutes(local.tm_gmtoff / 60);
    std::string standard = tzname[0] ? tzname[0] : "";
    return TimeZoneInfo::Fixed(SystemZoneId(), standard, offset);
}

TimeZoneInfo LocalTimeZone::Current() {
    auto& s = State();
    auto now = std::chrono::steady_clock::now();
    {
        std::lock_guard lock(s.mutex);
        if (s.zone) return *s.zone;
        if (s.system && now - s.systemReadAt < std::chrono::minutes(1)) return *s.system;
    }
    // The system is read with the lock released, so other callers are not held up by file access.
    // Two threads may both read it; the later store stays.
    auto zone = FromSystem();
    std::lock_guard lock(s.mutex);
    s.system = zone;
    s.systemReadAt = now;
    return zone;
}

void LocalTimeZone::Set(TimeZoneInfo zone) {
    auto& s = State();
    std::lock_guard lock(s.mutex);
    s.zone = std::move(zone);
}

void LocalTimeZone::UseSystem() {
    auto& s = State();
    std::lock_guard lock(s.mutex);
    s.zone.reset();
    s.system.reset();
}

std::chrono::system_clock::time_point LocalTimeZone::ToLocal(std::chrono::system_clock::time_point utc) {
    return utc + Current().utcOffset;
}

std::chrono::sys_days LocalTimeZone::LocalDay(std::chrono::system_clock::time_point utc) {
    return std::chrono::floor<std::chrono::days>(ToLocal(utc));
}

std::chrono::system_clock::time_point LocalTimeZone::StartOfLocalDay(std::chrono::system_clock::time_point utc) {
    // One copy of the zone serves both shifts, so a change in between cannot mix two offsets. At
    // +03:30, 21:00 UTC is 00:30 of the next local day, which began at 20:30 UTC.
    auto zone = Current();
    auto day = std::chrono::floor<std::chrono::days>(utc + zone.utcOffset);
    return std::chrono::system_clock::time_point(day) - zone.utcOffset;
}

}  // namespace Platform
