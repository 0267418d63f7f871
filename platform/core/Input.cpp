/*
 * Turns back-key presses raised on any thread into a flag for one frame and a round of listener
 * calls on the thread that ticks the loop. Raising bumps an atomic counter; the input system
 * registered with the loop drains it each frame. The flag and the listener map have no lock, so
 * they belong to the ticking thread.
 */
#include "platform/core/Input.h"

#include <atomic>
#include <map>
#include <mutex>

#include "platform/core/Loop.h"

namespace Platform {
namespace {

struct InputState {
    std::atomic<int> backPresses{0};
    bool backDown = false;
    std::map<int, std::function<void()>> listeners;
    int nextHandle = 1;

    InputState() {
        Loop::Main().AddSystem(
            Loop::Phase::Input,
            [this] {
                // Reading and zeroing in one step loses no press that lands meanwhile. Three
                // presses between two frames make one round of calls, and a frame without a press
                // lowers the flag.
                backDown = backPresses.exchange(0) > 0;
                if (!backDown) return;
                auto copy = listeners;  // a listener may remove itself
                for (auto& [h, fn] : copy) Loop::Guard("back key listener", fn);
            },
            [this] {
                backPresses = 0;
                backDown = false;
                listeners.clear();
            });
    }
};

// Made at start-up, so that a press raised on any thread finds the loop hooked already.
InputState& State() {
    static InputState state;
    return state;
}
[[maybe_unused]] const bool registered = (State(), true);

}  // namespace

void Input::RaiseBackKey() { ++State().backPresses; }
bool Input::GetBackKeyDown() { return State().backDown; }

int Input::AddBackKeyListener(std::function<void()> listener) {
    auto& s = State();
    int h = s.nextHandle++;
    s.listeners.emplace(h, std::move(listener));
    return h;
}

void Input::RemoveBackKeyListener(int handle) { State().listeners.erase(handle); }

}  // namespace Platform
