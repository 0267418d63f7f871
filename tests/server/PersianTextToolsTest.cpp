#include <gtest/gtest.h>

#include "platform/core/Debug.h"
#include "ui/ArabicToEnglishConvertor.h"
#include "ui/DateTimeTool.h"
#include "ui/InputFieldChecker.h"
#include "ui/PersianCalendar.h"

namespace {

std::chrono::system_clock::time_point Utc(int y, int mo, int d, int h, int mi) {
    int64_t days = PersianCalendar::DaysFromCivil({y, mo, d});
    return std::chrono::system_clock::time_point(std::chrono::seconds(days * 86400 + h * 3600 + mi * 60));
}

}  // namespace

TEST(PersianCalendar, KnownDatesBothWays) {
    struct Case { GregorianDate g; JalaliDate j; };
    const Case cases[] = {
        {{2024, 3, 20}, {1403, 1, 1}},    // Nowruz
        {{2025, 3, 20}, {1403, 12, 30}},  // last day of a leap year
        {{2025, 3, 21}, {1404, 1, 1}},
        {{2023, 3, 20}, {1401, 12, 29}},  // last day of a common year
        {{2023, 3, 21}, {1402, 1, 1}},
        {{2021, 3, 20}, {1399, 12, 30}},
        {{2020, 3, 20}, {1399, 1, 1}},
        {{1979, 2, 11}, {1357, 11, 22}},
        {{2026, 12, 31}, {1405, 10, 10}},
        {{2000, 1, 1}, {1378, 10, 11}},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(PersianCalendar::FromGregorian(c.g), c.j) << c.g.year << "-" << c.g.month << "-" << c.g.day;
        EXPECT_EQ(PersianCalendar::ToGregorian(c.j), c.g) << c.j.year << "/" << c.j.month << "/" << c.j.day;
    }
    EXPECT_TRUE(PersianCalendar::IsLeapYear(1403));
    EXPECT_FALSE(PersianCalendar::IsLeapYear(1404));
}

TEST(PersianCalendar, EveryDayOfADecadeRoundTrips) {
    int64_t from = PersianCalendar::DaysFromCivil({2018, 1, 1});
    int64_t to = PersianCalendar::DaysFromCivil({2032, 1, 1});
    JalaliDate prev = PersianCalendar::FromGregorian(PersianCalendar::CivilFromDays(from - 1));
    for (int64_t d = from; d < to; ++d) {
        GregorianDate g = PersianCalendar::CivilFromDays(d);
        JalaliDate j = PersianCalendar::FromGregorian(g);
        ASSERT_EQ(PersianCalendar::ToGregorian(j), g);
        bool nextDay = (j.year == prev.year && j.month == prev.month && j.day == prev.day + 1) ||
                       (j.day == 1 && ((j.month == prev.month + 1 && j.year == prev.year) ||
                                       (j.month == 1 && prev.month == 12 && j.year == prev.year + 1)));
        ASSERT_TRUE(nextDay) << j.year << "/" << j.month << "/" << j.day;
        prev = j;
    }
}

TEST(DateTimeTool, ChatLabelsByLocalCalendarDay) {
    const int tehran = 210;  // +3:30
    struct Case { std::chrono::system_clock::time_point date, now; std::string label, time; };
    const Case cases[] = {
        {Utc(2026, 3, 1, 6, 5), Utc(2026, 3, 1, 10, 0), "امروز", "09 : 35"},
        // 21:00 UTC is already the next local day in Tehran.
        {Utc(2026, 2, 28, 21, 0), Utc(2026, 3, 1, 10, 0), "امروز", "00 : 30"},
        // Yesterday across a month boundary and across a year boundary.
        {Utc(2026, 2, 28, 19, 0), Utc(2026, 3, 1, 10, 0), "دیروز", "22 : 30"},
        {Utc(2026, 12, 31, 20, 0), Utc(2026, 12, 31, 21, 0), "دیروز", "23 : 30"},
        // Within a week: the weekday (2026-02-25 is a Wednesday).
        {Utc(2026, 2, 25, 8, 0), Utc(2026, 3, 1, 10, 0), "چهار شنبه", "11 : 30"},
        {Utc(2026, 2, 10, 8, 0), Utc(2026, 3, 1, 10, 0), "1404/11/21", "11 : 30"},
    };
    for (const auto& c : cases) {
        auto [label, time] = DateTimeTool::ConvertDateForChatMessage(c.date, c.now, tehran);
        EXPECT_EQ(label, c.label);
        EXPECT_EQ(time, c.time);
    }
}

TEST(InputFieldChecker, PhoneNumbersWithAnyDigits) {
    struct Case { const char* number; bool valid; };
    const Case cases[] = {
        {"09123456789", true},        {"9123456789", true},     {"+989123456789", true},
        {"00989123456789", true},     {"0912 345 6789", true},  {"۰۹۱۲۳۴۵۶۷۸۹", true},
        {"٠٩١٢٣٤٥٦٧٨٩", true},        {"08123456789", false},   {"0912345678", false},
        {"091234567890", false},      {"", false},              {"0912345678a", false},
    };
    for (const auto& c : cases) EXPECT_EQ(InputFieldChecker::IsPhoneNumberValid(c.number), c.valid) << c.number;
    // Every accepted spelling has one stored form.
    for (const char* same : {"+98 912 345 ۶۷۸۹", "00989123456789", "9123456789", "٠٩١٢٣٤٥٦٧٨٩"})
        EXPECT_EQ(InputFieldChecker::CanonicalPhoneNumber(same).value_or(""), "09123456789") << same;
    EXPECT_FALSE(InputFieldChecker::CanonicalPhoneNumber("8123456789"));
}

TEST(InputFieldChecker, ProfileNameCharactersByCodePoint) {
    struct Case { const char* name; bool valid; };
    const Case cases[] = {
        {"آرش_ ۱", false},               // Persian digits are not in the set
        {"آرش_ 1", true},               {"یک", true},          {"Ali_2 x", true},
        {"می\u200cروم", false},         // zero-width non-joiner
        {"علی!", false},                {"ك", true},           // U+0643 lies inside U+0627..U+06CC
        {"\xd9", false},                // a cut sequence
        {"", false},                    {"ۍ", false},           // U+06CD, past the range
    };
    for (const auto& c : cases) EXPECT_EQ(InputFieldChecker::IsProfileNameCharactersValid(c.name), c.valid) << c.name;
}

TEST(InputFieldChecker, LengthIdAndNumberChecks) {
    EXPECT_EQ(InputFieldChecker::IsInputFieldLengthValid("abcdef", 5, 2), 1);
    EXPECT_EQ(InputFieldChecker::IsInputFieldLengthValid("a", 5, 2), -1);
    EXPECT_EQ(InputFieldChecker::IsInputFieldLengthValid("سلام", 4, 4), 0);  // counted in characters

    EXPECT_TRUE(InputFieldChecker::IsTarveskIdValid("TRV-ab12CD"));
    for (const char* bad : {"", "          ", "TRV-ab12C", "TRX-ab12CD", "TRV-ab_2CD"})
        EXPECT_FALSE(InputFieldChecker::IsTarveskIdValid(bad)) << bad;

    EXPECT_TRUE(InputFieldChecker::IsTarveskIdValid("TRV-ab۱۲CD"));  // Persian digits count as digits

    for (const char* good : {"0", "-2147483648", "2147483647", " 42 ", "+7", "۴۲", "-٧"})
        EXPECT_TRUE(InputFieldChecker::IsInputFieldOnlyNumber(good)) << good;
    for (const char* bad : {"", "2147483648", "-2147483649", "4.2", "12a", "-"})
        EXPECT_FALSE(InputFieldChecker::IsInputFieldOnlyNumber(bad)) << bad;

    Platform::LogCapture log;
    EXPECT_TRUE(InputFieldChecker::IsInputFieldMatchedWithRegex("abc123", "[0-9]+"));
    EXPECT_TRUE(InputFieldChecker::IsInputFieldMatchedWithRegex("۱۲۳", R"(^\d{3}$)"));
    EXPECT_FALSE(InputFieldChecker::IsInputFieldMatchedWithRegex("abc", "("));
    EXPECT_TRUE(log.Contains("Valid"));
    EXPECT_TRUE(log.Contains(Platform::LogLevel::Error, "bad pattern"));
}

TEST(ArabicToEnglishConvertor, DigitsBothWays) {
    EXPECT_EQ(ArabicToEnglishConvertor::toEnglishNumber("کد ۱۲۳ و ٤٥٦"), "کد 123 و 456");
    EXPECT_EQ(ArabicToEnglishConvertor::NumEn2Fa("روز 10"), "روز ۱۰");
    EXPECT_EQ(ArabicToEnglishConvertor::toEnglishNumber(ArabicToEnglishConvertor::NumEn2Fa("0123456789")), "0123456789");
}
