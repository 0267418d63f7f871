#pragma once
// The match drawn in an SDL2 window (x11) by the same software rasteriser as a PNG, the
// reference canvas scaled to fit. Input goes into the widget trees: a press and release on
// the same selectable clicks it through the path a test's click takes; the wheel and a drag
// scroll the list under the pointer; typed text goes to the focused input field; Esc raises
// the back key; F12 writes a PNG of the frame on screen.
#include <functional>
#include <memory>
#include <string>

#include "platform/render/DisplayList.h"
#include "platform/render/Fonts.h"

struct SDL_Window;
struct SDL_Renderer;
struct SDL_Surface;

namespace Platform::Ui {
class InputField;
}

namespace Platform::Render {

class Rasteriser;

class Window {
public:
    // nullptr and a reason without a display or SDL video.
    static std::unique_ptr<Window> Open(int width, int height, const std::string& title, Fonts* fonts,
                                        std::string* error);
    ~Window();
    Window(const Window&) = delete;
    Window& operator=(const Window&) = delete;

    // Draws the list and shows it.
    void Show(const DisplayList& list);
    // Handles what arrived since the last call; false once the window was closed.
    bool HandleEvents();
    // The frame on screen as a PNG.
    bool SaveFrame(const std::string& path, std::string* error) const;

    int Width() const;
    int Height() const;
    // The X11 window id (for captures in tests), 0 when unknown.
    unsigned long NativeId() const;

    // Reported after a click reached a selectable (its path).
    std::function<void(const std::string&)> onClick;
    // Where F12 writes its pictures; called for the path of the next one.
    std::function<std::string()> nextShotPath;
    // Reported after F12 wrote a picture (or failed: empty path and the reason).
    std::function<void(const std::string& path, const std::string& error)> onShot;
    // What input is routed into; the screen's trees when unset.
    std::function<DisplayList()> collect;

private:
    Window() = default;
    bool Recreate();
    DisplayList Current() const;
    Vector2 CanvasPoint(int x, int y) const;

    SDL_Window* window_ = nullptr;
    SDL_Surface* surface_ = nullptr;
    SDL_Renderer* renderer_ = nullptr;
    Fonts* fonts_ = nullptr;
    std::unique_ptr<Rasteriser> raster_;
    DisplayList shown_;
    Ui::Widget* pressed_ = nullptr;
    bool dragging_ = false;
    int pressX_ = 0, pressY_ = 0;
    Ui::InputField* focused_ = nullptr;
    // The focused field may be destroyed by the match between events.
    std::weak_ptr<void> focusedLife_;
    Ui::InputField* Focused();
    void Focus(Ui::InputField* field);
};

}  // namespace Platform::Render
