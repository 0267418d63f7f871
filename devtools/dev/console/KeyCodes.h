#pragma once
// Developer builds only: the keys shortcuts name, and the keyboard state they read each
// frame (a key held, or gone down this frame). Key names follow the enumeration.
#include <set>
#include <string>

namespace Devtools::Dev {

enum class KeyCode {
    None, A, B, C, D, E, F, G, H, I, J, K, L, M, N, O, P, Q, R, S, T, U, V, W, X, Y, Z,
    Alpha0, Alpha1, Alpha2, Alpha3, Alpha4, Alpha5, Alpha6, Alpha7, Alpha8, Alpha9,
    Space, Return, Escape, Tab, Backspace, LeftShift, RightShift, LeftControl, RightControl, LeftAlt, RightAlt,
    F1, F2, F3, F4, F5, F6, F7, F8, F9, F10, F11, F12, UpArrow, DownArrow, LeftArrow, RightArrow,
};

std::string KeyName(KeyCode key);

class Keyboard {
public:
    static Keyboard& Current();
    void Press(KeyCode key);
    void Release(KeyCode key);
    bool GetKey(KeyCode key) const { return held_.count(key) > 0; }
    bool GetKeyDown(KeyCode key) const { return down_.count(key) > 0; }
    // The frame is over: keys gone down stay held but are no longer new.
    void EndFrame() { down_.clear(); }
    void Clear() { held_.clear(), down_.clear(); }

private:
    std::set<KeyCode> held_, down_;
};

}  // namespace Devtools::Dev
