/*
 * Maps real time onto a sped-up clock by scaling the distance from the last UTC midnight before
 * construction, and derives loop ticks and server readings from that one mapping.
 */
#include "app/GameClock.h"

#include <cmath>

namespace App {

using namespace std::chrono;

namespace {
// A reading in whole seconds, taken a moment ago: what it cannot tell apart from no offset.
constexpr double kReadingResolutionSeconds = 2.0;
}  // namespace

GameClock::GameClock(double speed, Source real)
    : speed_(speed), real_(std::move(real)), anchor_(floor<days>(real_()))
{
}

GameClock::TimePoint GameClock::FromReal(TimePoint real) const
{
    if (speed_ == 1.0) return real;
    // At speed 10, an instant 60 seconds after the anchor becomes 600 seconds after it.
    const double since = duration<double>(real - anchor_).count() * speed_;
    return anchor_ + duration_cast<system_clock::duration>(duration<double>(since));
}

double GameClock::TakeElapsed()
{
    const TimePoint now = Now();
    const double elapsed = last_ ? duration<double>(now - *last_).count() : 0.0;
    last_ = now;
    // A clock that was set back gives zero, so the loop is not ticked by a negative time.
    return elapsed > 0 ? elapsed : 0.0;
}

std::optional<int64_t> GameClock::ServerReading(int64_t serverUnixSeconds) const
{
    const TimePoint server{seconds(serverUnixSeconds)};
    const double skew = duration<double>(real_() - server).count();
    if (std::abs(skew) < kReadingResolutionSeconds) return std::nullopt;
    return duration_cast<seconds>(FromReal(server).time_since_epoch()).count();
}

}  // namespace App
