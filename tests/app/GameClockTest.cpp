#include <gtest/gtest.h>

#include <chrono>
#include <cmath>

#include "app/GameClock.h"
#include "foundation/Utility.h"
#include "platform/core/UtcClock.h"

using namespace std::chrono;
using App::GameClock;

namespace {

double Seconds(system_clock::duration d) { return duration<double>(d).count(); }

TEST(GameClock, HostAndClientReadOneGameTimeAtEverySpeed)
{
    for (double speed : {1.0, 20.0, 40.0}) {
        SCOPED_TRACE(speed);
        // One machine's real clock, moved by hand; the server reads the same clock.
        system_clock::time_point real = sys_days(year(2026) / 12 / 31) + hours(19) + milliseconds(250);
        auto source = [&] { return real; };
        GameClock host(speed, source);
        host.TakeElapsed();
        real += seconds(37);  // the client starts later
        GameClock client(speed, source);
        client.TakeElapsed();
        EXPECT_EQ(host.Now(), client.Now());

        real += milliseconds(1500);
        EXPECT_EQ(host.Now(), client.Now());
        EXPECT_NEAR(client.TakeElapsed(), 1.5 * speed, 1e-6) << "the loop ticks game seconds";
        EXPECT_NEAR(host.TakeElapsed(), 38.5 * speed, 1e-6);

        // The server's whole-second reading of the same clock is no measurable offset: both
        // keep their own clock, so a command stamped by the host reads the same on the client.
        const int64_t reading = duration_cast<seconds>(real.time_since_epoch()).count();
        EXPECT_FALSE(host.ServerReading(reading));
        EXPECT_FALSE(client.ServerReading(reading));

        // A server 30 s behind: the offset is measured on the game clock, scaled once.
        const auto server = real - seconds(30);
        const int64_t behind = duration_cast<seconds>(server.time_since_epoch()).count();
        for (GameClock* clock : {&host, &client}) {
            auto game = clock->ServerReading(behind);
            ASSERT_TRUE(game);
            const double offset = Seconds(clock->Now() - system_clock::time_point(seconds(*game)));
            EXPECT_NEAR(offset, 30 * speed, speed) << "within the reading's one second, sped up";
        }
    }
}

// Every reading of the server's time lands on the sped-up clock, whichever road reads it: the
// start-up's config reply carries the server's real time too, and taken as it was it set an
// offset of the whole sped-up day, so this client's timers ran that far behind the host's
// stamps and never completed.
TEST(GameClock, EveryServerReadingGoesThroughTheClocksFilter)
{
    system_clock::time_point real = sys_days(year(2026) / 12 / 31) + hours(13) + milliseconds(400);
    GameClock clock(40, [&] { return real; });
    Platform::UtcClock::Set([&clock] { return clock.Now(); });
    Foundation::Utility::ResetServerTime();
    Foundation::Utility::SetServerReadingFilter([&clock](int64_t server) { return clock.ServerReading(server); });
    const auto unix = [](system_clock::time_point t) { return duration_cast<seconds>(t.time_since_epoch()).count(); };

    // In step with this machine: known, no offset, the corrected clock is the game clock.
    Foundation::Utility::SetServerTime(unix(real));
    EXPECT_TRUE(Foundation::Utility::IsServerTimeKnown());
    EXPECT_EQ(Foundation::Utility::ServerClientTimeDifferenceSeconds(), 0);
    EXPECT_EQ(Foundation::Utility::GetDateTimeUtc(), clock.Now());

    // 30 s behind: the offset is the sped-up 30 s, not the distance from the day's start.
    Foundation::Utility::SetServerTime(unix(real - seconds(30)));
    EXPECT_NEAR(double(Foundation::Utility::ServerClientTimeDifferenceSeconds()), 30 * 40, 40);

    // A reading in step again clears a measured offset.
    Foundation::Utility::SetServerTime(unix(real));
    EXPECT_EQ(Foundation::Utility::ServerClientTimeDifferenceSeconds(), 0);

    // Without the filter a reading is taken as it stands (the day's sped-up distance here).
    Foundation::Utility::SetServerReadingFilter(nullptr);
    Foundation::Utility::SetServerTime(unix(real));
    EXPECT_GT(Foundation::Utility::ServerClientTimeDifferenceSeconds(), 13 * 3600 * 39 - 60);
    Foundation::Utility::ResetServerTime();
    Platform::UtcClock::UseSystem();
}

}  // namespace
