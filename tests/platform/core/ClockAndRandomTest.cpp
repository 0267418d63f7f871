#include <gtest/gtest.h>

#include <array>
#include <atomic>
#include <chrono>
#include <cstdlib>
#include <map>
#include <numeric>
#include <string>
#include <thread>
#include <vector>

#include "platform/core/Debug.h"
#include "platform/core/LocalTimeZone.h"
#include "platform/core/Loop.h"
#include "platform/core/Random.h"
#include "platform/core/UtcClock.h"

using namespace Platform;
using namespace std::chrono;

namespace {

system_clock::time_point At(int y, unsigned m, unsigned d, int h = 0, int min = 0) {
    return sys_days(year(y) / month(m) / day(d)) + hours(h) + minutes(min);
}

TEST(UtcClock, SimulatedTimeFollowsTheLoopAndSurvivesReset) {
    auto& loop = Loop::Main();
    loop.Reset();
    loop.Advance(5.0);
    auto start = At(2026, 3, 20, 23, 59);
    UtcClock::UseSimulated(start);
    EXPECT_EQ(UtcClock::Now(), start);  // starts where asked, whatever the loop ticked before
    loop.SetTimeScale(0.25);            // follows unscaled time
    loop.Advance(90.0);
    EXPECT_EQ(duration_cast<seconds>(UtcClock::Now() - start).count(), 90);
    loop.Reset();
    EXPECT_EQ(duration_cast<seconds>(UtcClock::Now() - start).count(), 90);
    loop.Advance(10.0);
    EXPECT_EQ(duration_cast<seconds>(UtcClock::Now() - start).count(), 100);
    EXPECT_EQ(UtcClock::NowUnixSeconds(), duration_cast<seconds>(start.time_since_epoch()).count() + 100);

    UtcClock::Set([] { return At(2000, 1, 1); });
    EXPECT_EQ(UtcClock::Now(), At(2000, 1, 1));
    UtcClock::UseSystem();
    EXPECT_FALSE(UtcClock::IsSimulated());
    EXPECT_LT(abs(duration_cast<seconds>(UtcClock::Now() - system_clock::now()).count()), 5);
    loop.Reset();
}

TEST(UtcClock, ReadersOnOtherThreadsNeverSeeAHalfChangedSimulatedClock) {
    // The main thread ticks and restarts the simulated clock over and over; every reading on
    // another thread must be an instant the clock really showed: hour i of the run, or hour i
    // plus the tick that followed its start. Ticks alternate in length, so an instant built
    // from one start and another start's loop time falls outside both.
    auto& loop = Loop::Main();
    loop.Reset();
    const auto origin = At(2026, 1, 1);
    auto hour = [&](int i) { return origin + hours(i); };
    auto tick = [](int i) { return 0.001 * (1 + i % 3); };
    constexpr int kRestarts = 3000;
    UtcClock::UseSimulated(hour(0));
    std::atomic<bool> done{false};
    std::atomic<int> readings{0}, wrong{0};
    constexpr int kReaders = 3;
    std::array<std::atomic<int>, kReaders> readsBy{};
    std::vector<std::thread> readers;
    for (int r = 0; r < kReaders; ++r)
        readers.emplace_back([&, r] {
            while (!done.load()) {
                const auto now = UtcClock::Now();
                const int i = static_cast<int>(duration_cast<hours>(now - origin).count());
                const auto offset = duration_cast<microseconds>(now - hour(i));
                const auto after = round<microseconds>(duration<double>(tick(i + 1)));
                if (i < 0 || i > kRestarts || (offset != microseconds(0) && offset != after)) ++wrong;
                ++readings;
                ++readsBy[r];
            }
        });
    // The writer goes on only once every reader has read again, so the readings overlap the
    // restarts however the threads are scheduled; the bound only guards against a hang.
    auto awaitEveryReader = [&] {
        std::array<int, kReaders> seen{};
        for (int r = 0; r < kReaders; ++r) seen[r] = readsBy[r].load();
        const auto giveUp = steady_clock::now() + seconds(60);
        for (int r = 0; r < kReaders; ++r)
            while (readsBy[r].load() == seen[r] && steady_clock::now() < giveUp) std::this_thread::yield();
    };
    for (int i = 1; i <= kRestarts; ++i) {
        if (i % 100 == 1) awaitEveryReader();
        loop.Tick(tick(i));
        UtcClock::UseSimulated(hour(i));
    }
    awaitEveryReader();
    done = true;
    for (auto& reader : readers) reader.join();
    EXPECT_EQ(wrong.load(), 0) << "of " << readings.load() << " readings";
    for (int r = 0; r < kReaders; ++r) EXPECT_GT(readsBy[r].load(), kRestarts / 100) << "reader " << r;
    EXPECT_EQ(UtcClock::Now(), hour(kRestarts));
    UtcClock::UseSystem();
    loop.Reset();
}

TEST(LocalTimeZone, HalfHourOffsetsMoveTheDayBoundary) {
    LocalTimeZone::Set(TimeZoneInfo::Fixed("Asia/Tehran", "Iran Standard Time", minutes(210)));
    auto zone = LocalTimeZone::Current();
    EXPECT_EQ(zone.displayName, "(UTC+03:30) Asia/Tehran");
    EXPECT_EQ(FormatUtcOffset(minutes(-570)), "-09:30");
    EXPECT_EQ(FormatUtcOffset(minutes(0)), "+00:00");
    // 20:29 UTC is 23:59 in the zone; 20:30 UTC is already the next local day.
    EXPECT_EQ(LocalTimeZone::LocalDay(At(2026, 3, 20, 20, 29)), sys_days(year(2026) / 3 / 20));
    EXPECT_EQ(LocalTimeZone::LocalDay(At(2026, 3, 20, 20, 30)), sys_days(year(2026) / 3 / 21));
    EXPECT_EQ(LocalTimeZone::StartOfLocalDay(At(2026, 3, 21, 12)), At(2026, 3, 20, 20, 30));
    LocalTimeZone::Set(TimeZoneInfo::Fixed("America/St_Johns", "NST", minutes(-210)));
    EXPECT_EQ(LocalTimeZone::LocalDay(At(2026, 3, 21, 3, 29)), sys_days(year(2026) / 3 / 20));
    LocalTimeZone::UseSystem();
}

TEST(LocalTimeZone, SystemZoneReadsTz) {
    const char* old = std::getenv("TZ");
    std::string saved = old ? old : "";
    setenv("TZ", "Asia/Kolkata", 1);
    auto zone = LocalTimeZone::FromSystem();
    if (old) setenv("TZ", saved.c_str(), 1); else unsetenv("TZ");
    EXPECT_EQ(zone.id, "Asia/Kolkata");
    if (zone.standardName != "UTC") {  // the zone database may be missing on a bare machine
        EXPECT_EQ(zone.utcOffset, minutes(330));
        EXPECT_EQ(zone.displayName, "(UTC+05:30) Asia/Kolkata");
    }
}

TEST(Random, SeededRunsReplayBitForBit) {
    auto run = [](uint64_t seed) {
        auto& r = Random::Shared();
        r.Seed(seed);
        std::vector<int> deck(52);
        std::iota(deck.begin(), deck.end(), 0);
        r.Shuffle(deck);
        std::vector<std::string> names{"a", "b", "c"};
        std::vector<uint64_t> out(deck.begin(), deck.end());
        for (int i = 0; i < 20; ++i) out.push_back(static_cast<uint64_t>(r.Range(-5, 5) + 5));
        out.push_back(static_cast<uint64_t>(r.Value() * 16777216.0f));
        out.push_back(r.Pick(names).size() + static_cast<uint64_t>(r.Pick(names)[0]));
        out.push_back(r.CallCount());
        return out;
    };
    auto a = run(42), b = run(42), c = run(43);
    EXPECT_EQ(a, b);
    EXPECT_NE(a, c);
    // Pinned values, checked against an independent implementation of xoshiro256** and the
    // same reduction: a change of generator or reduction would silently break replays.
    Random r(1);
    EXPECT_EQ(r.NextUInt64(), 0xB3F2AF6D0FC710C5ull);
    std::vector<int> v{0, 1, 2, 3, 4, 5, 6, 7, 8, 9};
    r.Seed(7);
    r.Shuffle(v);
    EXPECT_EQ(v, (std::vector<int>{1, 8, 3, 0, 4, 5, 9, 6, 2, 7}));
}

TEST(Random, RangesAreUniformAndBounded) {
    Random r(99);
    EXPECT_EQ(r.Range(5, 5), 5);
    EXPECT_EQ(r.Range(5, 2), 5);
    std::map<int, int> counts;
    for (int i = 0; i < 60000; ++i) {
        int x = r.Range(-3, 3);
        ASSERT_GE(x, -3);
        ASSERT_LT(x, 3);
        ++counts[x];
    }
    for (auto& [k, n] : counts) EXPECT_NEAR(n, 10000, 500) << k;
    int extreme = r.Range(INT32_MIN, INT32_MAX);
    EXPECT_LT(extreme, INT32_MAX);
    for (int i = 0; i < 10000; ++i) {
        float f = r.Value();
        ASSERT_GE(f, 0.0f);
        ASSERT_LT(f, 1.0f);
    }
    std::vector<int> empty;
    EXPECT_THROW(r.Pick(empty), std::out_of_range);
}

}  // namespace
