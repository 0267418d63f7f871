/*
 * Converts between the two calendars through one shared number, the count of days since
 * 1970-01-01. Gregorian dates reach it by closed formulas, while Jalali dates reach it by adding
 * or subtracting whole year lengths from a fixed Nowruz. Inputs are not range-checked, so a date
 * must be valid before it gets here.
 */
#include "ui/PersianCalendar.h"

namespace {

// 1 Farvardin 1403 fell on 2024-03-20.
constexpr int kAnchorYear = 1403;
const int64_t kAnchorDays = PersianCalendar::DaysFromCivil({2024, 3, 20});

int YearLength(int jy) { return PersianCalendar::IsLeapYear(jy) ? 366 : 365; }

// Day count of 1 Farvardin of `jy`.
int64_t NowruzDays(int jy) {
    // Steps one year at a time, so the cost grows with the distance from 1403; for 1405 it adds
    // 366 and 365 days.
    int64_t d = kAnchorDays;
    for (int y = kAnchorYear; y < jy; ++y) d += YearLength(y);
    for (int y = kAnchorYear; y > jy; --y) d -= YearLength(y - 1);
    return d;
}

}  // namespace

bool PersianCalendar::IsLeapYear(int jy) {
    // The second modulo keeps r in 0..32 for negative sums too. Year 1403 gives 29, a leap year;
    // the next is 1408 with 1, five years on.
    int r = ((jy + 12) % 33 + 33) % 33;
    return r % 4 == 1;
}

int PersianCalendar::DaysInMonth(int jy, int month) {
    if (month >= 1 && month <= 6) return 31;
    if (month >= 7 && month <= 11) return 30;
    if (month == 12) return IsLeapYear(jy) ? 30 : 29;
    return 0;
}

int64_t PersianCalendar::DaysFromCivil(const GregorianDate& g) {
    // Years start in March here, so the leap day falls at the end and month lengths follow one
    // formula.
    int64_t y = g.year - (g.month <= 2 ? 1 : 0);
    int64_t era = (y >= 0 ? y : y - 399) / 400;
    int64_t yoe = y - era * 400;
    int64_t mp = (g.month + 9) % 12;
    int64_t doy = (153 * mp + 2) / 5 + g.day - 1;
    int64_t doe = yoe * 365 + yoe / 4 - yoe / 100 + doy;
    return era * 146097 + doe - 719468;
}

GregorianDate PersianCalendar::CivilFromDays(int64_t z) {
    z += 719468;
    int64_t era = (z >= 0 ? z : z - 146096) / 146097;
    int64_t doe = z - era * 146097;
    int64_t yoe = (doe - doe / 1460 + doe / 36524 - doe / 146096) / 365;
    int64_t y = yoe + era * 400;
    int64_t doy = doe - (365 * yoe + yoe / 4 - yoe / 100);
    int64_t mp = (5 * doy + 2) / 153;
    int d = static_cast<int>(doy - (153 * mp + 2) / 5 + 1);
    int m = static_cast<int>(mp < 10 ? mp + 3 : mp - 9);
    return {static_cast<int>(y + (m <= 2 ? 1 : 0)), m, d};
}

int PersianCalendar::WeekdayFromDays(int64_t days) {
    // 1970-01-01 was a Thursday.
    return static_cast<int>(((days % 7) + 7 + 4) % 7);
}

JalaliDate PersianCalendar::FromGregorian(const GregorianDate& g) {
    int64_t d = DaysFromCivil(g);
    int jy = g.year - 621;
    int64_t start = NowruzDays(jy);
    // The guessed year is corrected by one where needed: 2024-03-19 is a day before Nowruz 1403,
    // so it becomes zero-based day 364 of 1402, or 1402-12-29.
    if (d < start) {
        --jy;
        start -= YearLength(jy);
    } else if (d >= start + YearLength(jy)) {
        start += YearLength(jy);
        ++jy;
    }
    int64_t doy = d - start;
    int month = 1;
    while (doy >= DaysInMonth(jy, month)) {
        doy -= DaysInMonth(jy, month);
        ++month;
    }
    return {jy, month, static_cast<int>(doy) + 1};
}

GregorianDate PersianCalendar::ToGregorian(const JalaliDate& j) {
    int64_t d = NowruzDays(j.year);
    for (int m = 1; m < j.month; ++m) d += DaysInMonth(j.year, m);
    return CivilFromDays(d + j.day - 1);
}
