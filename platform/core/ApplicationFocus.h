#pragma once
// The application's pause and focus, as the device reports them: the app is paused when it goes
// to the background and loses focus when another app (a browser, a system dialog) comes in front.
// Raise* is thread-safe (tests and the app's `pause` and `resume` call it); each change reaches
// the listeners, in order, at the next frame's input phase, and the state reads as delivered.
#include <functional>

namespace Platform {

class ApplicationFocus {
public:
    static void RaisePause(bool paused);
    static void RaiseFocus(bool hasFocus);
    // Focused and not paused until told otherwise (and after Loop::Reset).
    static bool IsPaused();
    static bool HasFocus();
    // Handles for the Remove calls. Loop::Reset forgets the listeners.
    static int AddPauseListener(std::function<void(bool paused)> listener);
    static int AddFocusListener(std::function<void(bool hasFocus)> listener);
    static void RemoveListener(int handle);
};

}  // namespace Platform
