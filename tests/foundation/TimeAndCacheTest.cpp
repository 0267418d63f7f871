/*
 * Checks the time helpers and the feature cache against a simulated clock, so that elapsed time is
 * set by advancing the main loop and not by waiting. The server offset lives in static state that
 * Utility and MetaUtility_Service both read, and the cache measures its deadlines on the corrected
 * time. The fixture therefore resets the offset around each test and gives the system clock and
 * time zone back at the end.
 */
#include <gtest/gtest.h>

#include <cmath>

#include "TempFolder.h"
#include "foundation/FeatureLevelCacheScheduler.h"
#include "foundation/Utility.h"
#include "platform/core/Debug.h"
#include "platform/core/LocalTimeZone.h"
#include "platform/core/Loop.h"
#include "platform/core/UtcClock.h"
#include "platform/io/PreferenceStore.h"

using namespace Foundation;
using namespace std::chrono;

namespace {

class ClockTest : public ::testing::Test {
protected:
    // Noon UTC, the instant at which each test's simulated clock starts.
    const DateTime start = sys_days{2025y / 3 / 20} + 12h;
    void SetUp() override {
        Platform::Loop::Main().Reset();
        Platform::UtcClock::UseSimulated(start);
        // 210 minutes is the +03:30 offset, fixed so that local-time results do not depend on the
        // machine.
        Platform::LocalTimeZone::Set(Platform::TimeZoneInfo::Fixed("Asia/Tehran", "+0330", minutes(210)));
        Utility::ResetServerTime();
    }
    void TearDown() override {
        Utility::ResetServerTime();
        Platform::UtcClock::UseSystem();
        Platform::LocalTimeZone::UseSystem();
    }
};

}  // namespace

TEST_F(ClockTest, ServerOffsetIsOneStoreWithAKnownFlag) {
    MetaUtility_Service meta;
    EXPECT_FALSE(Utility::IsServerTimeKnown());
    EXPECT_EQ(Utility::GetDateTimeUtc(), start);
    EXPECT_EQ(meta.GetDateTimeUtc(), start);

    // The server is 90 s behind the device.
    Platform::LogCapture log;
    // The difference is device time minus server time, so it is positive when the server is
    // behind: start - (start - 90) = 90. Corrected time subtracts it again, which gives start - 90
    // s.
    meta.SetServerTime(Utility::GetUtcTime(start) - 90);
    EXPECT_TRUE(log.Contains("ServerClientTimeDifference: 90"));
    EXPECT_TRUE(Utility::IsServerTimeKnown());
    EXPECT_EQ(Utility::ServerClientTimeDifferenceSeconds(), 90);
    EXPECT_EQ(Utility::GetDateTimeUtc(), start - 90s);
    EXPECT_EQ(meta.GetDateTimeUtc(), Utility::GetDateTimeUtc());
    EXPECT_EQ(Utility::GetCurrentUnixTime(), Utility::GetUtcTime(start)) << "the Unix time is uncorrected";

    // A server time in milliseconds is refused; the measured offset stays.
    meta.SetServerTime(Utility::GetUtcTime(start) * 1000);
    EXPECT_TRUE(log.Contains(Platform::LogLevel::Error, "not a usable Unix time"));
    EXPECT_EQ(Utility::ServerClientTimeDifferenceSeconds(), 90);

    // A server exactly in step is known with a zero difference (no sentinel confusion).
    Utility::SetServerTime(Utility::GetUtcTime(start));
    EXPECT_TRUE(Utility::IsServerTimeKnown());
    EXPECT_EQ(Utility::ServerClientTimeDifferenceSeconds(), 0);

    Platform::Loop::Main().Advance(10.0);
    // Advancing the loop also moves the simulated clock. The result is now minus the argument, so
    // start gives about 10 and start + 60 s gives about -50.
    EXPECT_NEAR(Utility::GetSecondDiff(start), 10.0f, 0.1f);
    EXPECT_LT(Utility::GetSecondDiff(start + 60s), 0.0f);
    // A time of day from the server moves onto the local clock (+03:30).
    EXPECT_EQ(Utility::GetDateTimeNow(hours(1)), hours(1) + minutes(210) + seconds(0));
}

TEST_F(ClockTest, ConversionsAndSmallHelpers) {
    EXPECT_EQ(Utility::GetDateTime(86400), DateTime{} + 24h);
    // The half second is dropped: 1500 ms is 1 whole second.
    EXPECT_EQ(Utility::ConvertTimeToUnixTime(DateTime{} + 1500ms), 1);
    EXPECT_EQ(Utility::ConvertTimeStampToDateTime(-1), DateTime{} - 1s);
    EXPECT_EQ(Utility::GetDateTime(int64_t{1} << 62), Utility::GetDateTime(Utility::MaxUnixSeconds()))
        << "out of range moves to the end instead of overflowing";
    EXPECT_GT(Utility::GetDateTime(Utility::MaxUnixSeconds()), sys_days{2100y / 1 / 1});
    // The fraction is cut, not rounded: 75.9 becomes 75, which is 1 minute and 15 seconds. Minutes
    // do not roll over into hours, so 3600 gives 60:00.
    EXPECT_EQ(Utility::GetTimeInStringFormatMinuteAndSeconds(75.9), "01:15");
    EXPECT_EQ(Utility::GetTimeInStringFormatMinuteAndSeconds(3600), "60:00");
    EXPECT_EQ(Utility::GetTimeInStringFormatMinuteAndSeconds(-3), "00:00");
    EXPECT_EQ(Utility::GetTimeInStringFormatMinuteAndSeconds(std::nan("")), "00:00");
    // Infinity is held at a finite ceiling: 150000000000000 minutes is 9 * 10^15 seconds.
    EXPECT_EQ(Utility::GetTimeInStringFormatMinuteAndSeconds(HUGE_VAL), "150000000000000:00");
    // The pairs are points (x, y) on a line, and the last argument is the x to look up: 5 is
    // halfway from 0 to 10, so y is halfway from 10 to 20.
    EXPECT_FLOAT_EQ(Utility::GetProportionRation({0, 10}, {10, 20}, 5), 15.0f);
    // Both points have x = 2, which would mean dividing by zero; the first point's y, 7, is
    // returned.
    EXPECT_FLOAT_EQ(Utility::GetProportionRation({2, 7}, {2, 9}, 5), 7.0f);
    EXPECT_EQ(Utility::GetNumberOfDayOrdinalText(1), "روز اول");
    EXPECT_EQ(Utility::GetNumberOfDayOrdinalText(7), "روز هفتم");
    EXPECT_EQ(Utility::GetNumberOfDayOrdinalText(10), "روز دهم");
    // 1, 7 and 10 come out as words, while 12 is written in Persian digits.
    EXPECT_EQ(Utility::GetNumberOfDayOrdinalText(12), "روز ۱۲");
    EXPECT_TRUE(Utility::IsTarveskId("TRV-AB12CD"));
    EXPECT_FALSE(Utility::IsTarveskId("TR"));
    EXPECT_TRUE(Utility::IsPhoneNumberCorrect("09121234567"));
    EXPECT_FALSE(Utility::IsPhoneNumberCorrect("0"));

    Platform::Random::Shared().Seed(7);
    const std::string a = Utility::GenerateRandomString(12);
    // Seeding again with the same value replays the sequence, so the second string must equal the
    // first.
    Platform::Random::Shared().Seed(7);
    EXPECT_EQ(Utility::GenerateRandomString(12), a) << "drawn from the shared seeded generator";
    EXPECT_EQ(a.size(), 12u);
    EXPECT_EQ(a.find_first_not_of("ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789"), std::string::npos);

    auto shuffled = Utility::Shuffle(std::vector<int>{1, 2, 3, 4, 5, 6});
    // Sorting undoes the random order, so the check is only that no element was lost or doubled.
    std::sort(shuffled.begin(), shuffled.end());
    EXPECT_EQ(shuffled, (std::vector<int>{1, 2, 3, 4, 5, 6}));
    EXPECT_FALSE(Utility::GetRandomBool(0.0f));
    EXPECT_TRUE(Utility::GetRandomBool(1.0f));
    auto v = Utility::GetRandomVector3(2.0f, 5.0f, -1, 0.0f);
    EXPECT_EQ(v.x, 5.0f);
    EXPECT_EQ(v.z, 0.0f);
    // The given 5 and 0 come back as x and z; y is checked only for lying within 2 of zero, so the
    // test holds for different draws.
    EXPECT_LE(std::abs(v.y), 2.0f);
    EXPECT_EQ(Utility::AppendLists<int>({{1}, {}, {2, 3}}), (std::vector<int>{1, 2, 3}));
}

TEST_F(ClockTest, CacheSchedulerAnswersFreshStaleAndAbsent) {
    // Declared before the store so that it is destroyed after it, and the folder outlives its
    // user.
    FoundationTest::TempFolder folder;
    Platform::PreferenceStore store(folder / "prefs.json");
    FeatureLevelCacheScheduler cache(&store);

    Platform::LogCapture log;
    EXPECT_EQ(cache.ShouldUseCachedDataAndIfYesIncludeDataInResponse("shop"), std::make_pair(false, std::string()));
    EXPECT_TRUE(log.Contains("[FeatureLevelCacheScheduler]: This data hasn't been cached before."));

    cache.ScheduleCacheWithATimespan(seconds(60), "shop", R"({"items":[1]})", false);
    EXPECT_TRUE(store.HasKey("FeatureLevelCache_shop"));
    EXPECT_FALSE(store.HasKey("shop")) << "entries carry the prefix";
    EXPECT_EQ(cache.ShouldUseCachedDataAndIfYesIncludeDataInResponse("shop"),
              std::make_pair(true, std::string(R"({"items":[1]})")));

    // 61 s is one second past the 60 s span. A stale entry still returns its text, with false,
    // unlike an absent one, which returns an empty string.
    Platform::Loop::Main().Advance(61.0);
    EXPECT_EQ(cache.ShouldUseCachedDataAndIfYesIncludeDataInResponse("shop"),
              std::make_pair(false, std::string(R"({"items":[1]})")));

    // Written at start + 61 s, so the new deadline is start + 121 s. The server time set below
    // puts the corrected clock at start + 181 s, which is past it.
    cache.ScheduleCacheWithATimespan(seconds(60), "shop", "v2");
    EXPECT_TRUE(log.Contains("[FeatureLevelCacheScheduler]: Data with this cache key already exists. Will overwrite."));
    EXPECT_EQ(cache.ShouldUseCachedDataAndIfYesIncludeDataInResponse("shop"), std::make_pair(true, std::string("v2")));

    // The deadline follows the server-corrected clock: a server 2 minutes ahead makes it stale.
    Utility::SetServerTime(Utility::GetCurrentUnixTime() + 120);
    EXPECT_FALSE(cache.ShouldUseCachedDataAndIfYesIncludeDataInResponse("shop").first);

    store.SetString("FeatureLevelCache_broken", "{not json");
    // An entry that cannot be parsed gets the same answer as one that was never stored.
    EXPECT_EQ(cache.ShouldUseCachedDataAndIfYesIncludeDataInResponse("broken"), std::make_pair(false, std::string()));

    // No cache key collides with the wipe's own list of keys.
    cache.ScheduleCacheWithATimespan(seconds(60), "_Index", "own");
    EXPECT_EQ(cache.ShouldUseCachedDataAndIfYesIncludeDataInResponse("_Index").second, "own");

    FeatureLevelCacheScheduler::WipeAllEntries(store);
    EXPECT_FALSE(store.HasKey("FeatureLevelCache_shop"));
    // The double underscore is the prefix's own followed by the one that begins the key "_Index".
    EXPECT_FALSE(store.HasKey("FeatureLevelCache__Index"));
}
