#pragma once
// Steps the match timers' routines on the main loop: once per fixed step (the controllers)
// or once per frame (the HUD countdown). These are engine systems of the loop, registered on
// first use, so a Loop::Reset does not drop a running countdown the way it drops plain hooks.
// The fixed steps run at the point of the frame where the loop's fixed hooks run (before the
// frame hooks), once for each fixed step of the frame.
#include <functional>

namespace BoardGame::Kovra::Featurs::Timer {

class TimerLoopSystem {
public:
    enum class When { FixedStep, Frame };

    // Returns a handle (never 0). A fixed step added while the fixed steps run first runs in
    // the next fixed step (of the same frame when it has one more), as a fixed hook would; a
    // frame step added during the frame pass waits for the next frame.
    static int Add(When when, std::function<void()> step);
    // A fixed step that returns whether it changed anything beyond reading the clock. On the
    // simulated clock, which moves once a frame, a pass in which no step changed anything (and
    // none was added or removed) would repeat itself exactly, so the frame's remaining fixed
    // steps are not run. On the real clock every fixed step runs.
    static int AddFixedStep(std::function<bool()> step);
    // Safe while the system runs, also from inside the step itself; 0 is ignored.
    static void Remove(int handle);
    static bool Contains(int handle);
};

}  // namespace BoardGame::Kovra::Featurs::Timer
