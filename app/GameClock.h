#pragma once
// The online client's one clock: the machine's UTC clock sped up by `speed` around the start
// of the UTC day, so that every client on the machine reads the same game time for the same
// real instant. The main loop, the UTC clock and the server-time offset all read it.
#include <chrono>
#include <cstdint>
#include <functional>
#include <optional>

namespace App {

class GameClock {
public:
    using TimePoint = std::chrono::system_clock::time_point;
    using Source = std::function<TimePoint()>;

    explicit GameClock(double speed, Source real = [] { return std::chrono::system_clock::now(); });

    double Speed() const { return speed_; }
    TimePoint Now() const { return FromReal(real_()); }
    // A real instant (the server's reading, say) on the game clock.
    TimePoint FromReal(TimePoint real) const;
    // Game seconds since the previous call (none on the first): what the main loop ticks.
    double TakeElapsed();
    // The server's "get_utc_time" reading (whole real seconds) as the game-clock seconds to
    // measure the offset against, or none when the server agrees with this machine within
    // the reading's resolution: a sub-second offset cannot be measured from it, and applied
    // it would put each client (sped up, by as much as `speed` seconds) somewhere else.
    std::optional<int64_t> ServerReading(int64_t serverUnixSeconds) const;

private:
    double speed_;
    Source real_;
    TimePoint anchor_;
    std::optional<TimePoint> last_;
};

}  // namespace App
