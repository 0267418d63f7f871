#pragma once
// What a person would see of the meta screens, as text: the scene, the page, the popup stack
// (top first), a status line, and every visible text, button and input field of the page, the
// popups and the loading overlay with its widget path. Buttons a click cannot reach are marked
// "(disabled)". Used by `pardavel meta` and its commands.
#include <string>
#include <vector>

namespace Platform::Ui {
class Button;
class InputField;
class Widget;
}  // namespace Platform::Ui

namespace App {

class ScreenPrinter {
public:
    // The whole screen, one item a line.
    static std::string Describe();
    // The visible trees, front first: the popups top first, the overlay, then the scene's own.
    static std::vector<Platform::Ui::Widget*> VisibleRoots();
    // Every visible text (labels included).
    static std::vector<std::string> VisibleTexts();
    // A button by its path (as printed, or relative to a visible tree) or by the text it shows;
    // the frontmost match.
    static Platform::Ui::Button* FindButton(const std::string& pathOrText);
    static Platform::Ui::InputField* FindInput(const std::string& path);
    static std::string PageName();
    // The scene, page and popup stack: a change of it prints the screen again.
    static std::string Signature();
};

}  // namespace App
