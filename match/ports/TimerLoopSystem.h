#pragma once
// Steps the match timers' routines on the main loop: once per fixed step (the controllers)
// or once per frame (the HUD countdown). It is one engine system of the loop, registered on
// first use, so a Loop::Reset does not drop a running countdown the way it drops plain hooks:
// the reset only rebases the system's count of fixed steps.
#include <functional>

namespace BoardGame::Kovra::Featurs::Timer {

class TimerLoopSystem {
public:
    enum class When { FixedStep, Frame };

    // Returns a handle (never 0). A step added while the system runs first runs in the next
    // pass.
    static int Add(When when, std::function<void()> step);
    // Safe while the system runs, also from inside the step itself; 0 is ignored.
    static void Remove(int handle);
    static bool Contains(int handle);
};

}  // namespace BoardGame::Kovra::Featurs::Timer
