#pragma once
// The delayed runs every match-screen widget shares. Routines belong to the presenter and stop
// with it.
#include <functional>

#include "platform/core/Routine.h"

namespace BoardGame::Kovra::Screen {

class BasePresenter {
public:
    using Action = std::function<void()>;
    virtual ~BasePresenter();

    // Runs the action after `seconds` of scaled time; the run is kept as the last delay.
    Platform::RoutineHandle WaitSecondsThen(double seconds, Action doneAction);
    // Runs the action after `frames` end-of-frame steps (at once for none).
    void WaitFramesThen(Action doneAction, int frames);
    void StopLastDelay();
    void StopPresenterRoutines();

protected:
    Platform::RoutineHandle lastDelay_;
};

}  // namespace BoardGame::Kovra::Screen
