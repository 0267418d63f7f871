#pragma once
// The simulated loop and UTC clock the port tests run on: nothing sleeps.
#include <gtest/gtest.h>

#include <chrono>
#include <functional>

#include "match/ports/SynchronisedClock.h"
#include "platform/core/Loop.h"
#include "platform/core/UtcClock.h"

namespace PortTest {

class SimulatedClock : public ::testing::Test {
protected:
    using Clock = std::chrono::system_clock;
    static constexpr double kFrame = 1.0 / 30.0;

    void SetUp() override
    {
        Platform::Loop::Main().Reset();
        start = Clock::time_point{} + std::chrono::hours(24 * 365 * 56);
        Platform::UtcClock::UseSimulated(start);
    }
    void TearDown() override
    {
        Platform::Loop::Main().Reset();
        Platform::UtcClock::UseSystem();
    }
    double Elapsed() const
    {
        return BoardGame::Kovra::Featurs::Timer::SecondsBetween(start, Platform::UtcClock::Now());
    }
    void Advance(double seconds) { Platform::Loop::Main().Advance(seconds, kFrame); }
    // Ticks until the condition holds or `limit` seconds passed; the simulated time it held.
    double RunUntil(const std::function<bool()>& done, double limit)
    {
        while (!done() && Elapsed() < limit) Platform::Loop::Main().Tick(kFrame);
        return Elapsed();
    }
    static Clock::time_point Ago(const Clock::time_point& now, double seconds)
    {
        return now - std::chrono::duration_cast<Clock::duration>(std::chrono::duration<double>(seconds));
    }

    Clock::time_point start;
};

}  // namespace PortTest
