/*
 * Turns a message time into a label and a clock text by shifting both it and the current time by
 * the same UTC offset and comparing local day numbers. The short overload supplies the clock and
 * the device's current offset.
 */
#include "ui/DateTimeTool.h"

#include <cstdio>

#include "platform/core/LocalTimeZone.h"
#include "platform/core/UtcClock.h"
#include "ui/PersianCalendar.h"

namespace {

// Index 0 is Sunday; the order must match what WeekdayFromDays returns.
const char* const kWeekdays[7] = {"یک شنبه", "دو شنبه", "سه شنبه", "چهار شنبه",
                                  "پنج شنبه", "جمعه", "شنبه"};

struct LocalTime {
    int64_t days;
    int hour;
    int minute;
};

LocalTime ToLocal(std::chrono::system_clock::time_point t, int offsetMinutes) {
    using namespace std::chrono;
    int64_t secs = duration_cast<seconds>(t.time_since_epoch()).count() + int64_t(offsetMinutes) * 60;
    // Rounds down, also before 1970, so that rem stays in 0..86399: secs = -1 gives day -1 and
    // 23:59.
    int64_t days = secs >= 0 ? secs / 86400 : -((-secs + 86399) / 86400);
    int64_t rem = secs - days * 86400;
    return {days, static_cast<int>(rem / 3600), static_cast<int>((rem % 3600) / 60)};
}

}  // namespace

std::pair<std::string, std::string> DateTimeTool::ConvertDateForChatMessage(
    std::chrono::system_clock::time_point date, std::chrono::system_clock::time_point now,
    int utcOffsetMinutes) {
    LocalTime d = ToLocal(date, utcOffsetMinutes);
    LocalTime n = ToLocal(now, utcOffsetMinutes);
    char time[16];
    std::snprintf(time, sizeof time, "%02d : %02d", d.hour, d.minute);

    std::string label;
    if (d.days == n.days) {
        label = "امروز";
    } else if (d.days == n.days - 1) {
        // This limit is elapsed time, not calendar days: on a Friday at 10:00, last Friday's 11:00
        // still gets its weekday, while 09:00 gets the full date. A date on a later day than now
        // also falls through to the full date.
        label = "دیروز";
    } else if (now - date <= std::chrono::hours(24 * 7) && d.days < n.days) {
        label = kWeekdays[PersianCalendar::WeekdayFromDays(d.days)];
    } else {
        JalaliDate j = PersianCalendar::FromGregorian(PersianCalendar::CivilFromDays(d.days));
        label = std::to_string(j.year) + "/" + std::to_string(j.month) + "/" + std::to_string(j.day);
    }
    return {label, time};
}

std::pair<std::string, std::string> DateTimeTool::ConvertDateForChatMessage(std::chrono::system_clock::time_point date) {
    return ConvertDateForChatMessage(date, Platform::UtcClock::Now(),
                                     int(Platform::LocalTimeZone::Current().utcOffset.count()));
}
