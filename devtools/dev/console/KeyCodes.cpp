/*
 * Turns key codes into names and tracks which keys are held or newly pressed. Press and Release
 * feed the keyboard state, and a key stays new until it is released or EndFrame runs.
 */
#include "devtools/dev/console/KeyCodes.h"

namespace Devtools::Dev {

std::string KeyName(KeyCode key) {
    const int k = int(key);
    // The letter, digit and function-key ranges rely on the enumeration listing them in unbroken
    // order: F3 lies 2 after F1, and the added 1 gives "F3".
    if (key >= KeyCode::A && key <= KeyCode::Z) return std::string(1, char('A' + (k - int(KeyCode::A))));
    if (key >= KeyCode::Alpha0 && key <= KeyCode::Alpha9) return "Alpha" + std::to_string(k - int(KeyCode::Alpha0));
    if (key >= KeyCode::F1 && key <= KeyCode::F12) return "F" + std::to_string(k - int(KeyCode::F1) + 1);
    switch (key) {
        case KeyCode::Space: return "Space";
        case KeyCode::Return: return "Return";
        case KeyCode::Escape: return "Escape";
        case KeyCode::Tab: return "Tab";
        case KeyCode::Backspace: return "Backspace";
        case KeyCode::LeftShift: return "LeftShift";
        case KeyCode::RightShift: return "RightShift";
        case KeyCode::LeftControl: return "LeftControl";
        case KeyCode::RightControl: return "RightControl";
        case KeyCode::LeftAlt: return "LeftAlt";
        case KeyCode::RightAlt: return "RightAlt";
        case KeyCode::UpArrow: return "UpArrow";
        case KeyCode::DownArrow: return "DownArrow";
        case KeyCode::LeftArrow: return "LeftArrow";
        case KeyCode::RightArrow: return "RightArrow";
        default: return "None";
    }
}

Keyboard& Keyboard::Current() {
    static Keyboard keyboard;
    return keyboard;
}

void Keyboard::Press(KeyCode key) {
    // A repeated press of a held key inserts nothing, so it does not count as new again.
    if (held_.insert(key).second) down_.insert(key);
}

void Keyboard::Release(KeyCode key) {
    held_.erase(key);
    down_.erase(key);
}

}  // namespace Devtools::Dev
