#pragma once
// Device input the game code reads: the back key. RaiseBackKey (thread-safe; tests call it)
// records a press; the next frame's input phase makes GetBackKeyDown() true for that frame
// and calls the listeners.
#include <functional>

namespace Platform {

class Input {
public:
    static void RaiseBackKey();
    static bool GetBackKeyDown();
    // Returns a handle for RemoveBackKeyListener. Loop::Reset forgets the listeners.
    static int AddBackKeyListener(std::function<void()> listener);
    static void RemoveBackKeyListener(int handle);
};

}  // namespace Platform
