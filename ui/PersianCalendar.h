#pragma once
// Solar Hijri (Jalali) dates from and to the Gregorian calendar, by day count from a
// known Nowruz and the 33-year leap rule (exact for the years the game will meet).
#include <cstdint>

struct JalaliDate {
    int year = 0;
    int month = 0;  // 1..12
    int day = 0;    // 1..31
    bool operator==(const JalaliDate&) const = default;
};

struct GregorianDate {
    int year = 0;
    int month = 0;
    int day = 0;
    bool operator==(const GregorianDate&) const = default;
};

class PersianCalendar {
public:
    static bool IsLeapYear(int jalaliYear);
    static int DaysInMonth(int jalaliYear, int month);
    static JalaliDate FromGregorian(const GregorianDate& g);
    static GregorianDate ToGregorian(const JalaliDate& j);
    // Days since 1970-01-01 of a Gregorian date, and back.
    static int64_t DaysFromCivil(const GregorianDate& g);
    static GregorianDate CivilFromDays(int64_t days);
    // 0 = Sunday ... 6 = Saturday.
    static int WeekdayFromDays(int64_t days);
};
