// The main runner's tie to the main loop, kept apart so that runners driven by hand need
// nothing from the loop. It is a loop system rather than a frame hook: a hook would be
// forgotten by Loop::Reset, while a system is told to reset (and then kills every tween).
#include "platform/core/Loop.h"
#include "platform/ui/TweenRunner.h"

namespace Platform::Ui {

TweenRunner& TweenRunner::Main() {
    static TweenRunner runner;
    static const bool attached = [] {
        Loop::Main().AddSystem(
            Loop::Phase::Update,
            [] { runner.Update(Loop::Main().DeltaTime(), Loop::Main().UnscaledDeltaTime()); },
            [] { runner.Reset(); });
        return true;
    }();
    (void)attached;
    return runner;
}

}  // namespace Platform::Ui
