/*
 * Shows display lists in an X11 window and feeds SDL events back into the widget trees. Recreate
 * ties the window's surface, a software renderer and a Rasteriser together, at opening and again
 * after each size change. Show draws through them and remembers the list, whose canvas CanvasPoint
 * uses to convert pointer pixels. HandleEvents hit-tests a freshly collected list, so input
 * reaches the widgets as they are now, and keeps press, drag and focus state between calls.
 */
#include "platform/render/Window.h"

#include <SDL.h>
#include <SDL_syswm.h>

#include <cmath>

#include "platform/core/Debug.h"
#include "platform/core/Input.h"
#include "platform/render/Rasteriser.h"
#include "platform/ui/Button.h"
#include "platform/ui/InputField.h"
#include "platform/ui/ScrollList.h"
#include "platform/ui/Toggle.h"

namespace Platform::Render {

namespace {

// The search starts at the widget itself, so a hit directly on a list finds that list. A null
// widget gives nullptr.
Ui::ScrollList* ListAbove(const Ui::Widget* w)
{
    for (auto* at = const_cast<Ui::Widget*>(w); at; at = at->Parent())
        if (auto* list = dynamic_cast<Ui::ScrollList*>(at)) return list;
    return nullptr;
}

// Moves a list by a distance in canvas units.
void Scroll(Ui::ScrollList& list, float dx, float dy)
{
    const Vector2 view = list.Size();
    const Vector2 content = list.Content().Size();
    Vector2 pos = list.NormalizedPosition();
    // The normalised position is a fraction of the hidden extent: content 1000 high in a view of
    // 600 moved by 40 changes it by 40 / 400 = 0.1. Content that fits is skipped, which also
    // avoids dividing by zero.
    if (list.vertical && content.y > view.y) pos.y += dy / (content.y - view.y);
    if (list.horizontal && content.x > view.x) pos.x -= dx / (content.x - view.x);
    list.SetNormalizedPosition(pos);
}

}  // namespace

std::unique_ptr<Window> Window::Open(int width, int height, const std::string& title, Fonts* fonts,
                                     std::string* error)
{
    // The press that gives the window focus is a click too, as a player expects of a game.
    SDL_SetHint(SDL_HINT_MOUSE_FOCUS_CLICKTHROUGH, "1");
    // An X11 window: without a display SDL would fall back to a driver nobody sees.
    SDL_SetHint(SDL_HINT_VIDEODRIVER, "x11");
    if (SDL_InitSubSystem(SDL_INIT_VIDEO) != 0) {
        if (error) *error = std::string("no display for a window: ") + SDL_GetError();
        return nullptr;
    }
    // Created only after video has started, because the destructor shuts that subsystem down. From
    // here on, a failed return lets the destructor undo whatever was opened.
    std::unique_ptr<Window> w(new Window());
    w->fonts_ = fonts;
    w->window_ = SDL_CreateWindow(title.c_str(), SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED, width, height,
                                  SDL_WINDOW_RESIZABLE);
    if (!w->window_ || !w->Recreate()) {
        if (error) *error = std::string("cannot open a window: ") + SDL_GetError();
        return nullptr;
    }
    // SDL sends the SDL_TEXTINPUT events that fill input fields only while text input is started.
    SDL_StartTextInput();
    return w;
}

// Torn down in reverse order of creation: the rasteriser uses the renderer, and the renderer draws
// on the window's surface. The surface belongs to the window and is not freed here.
Window::~Window()
{
    raster_.reset();
    if (renderer_) SDL_DestroyRenderer(renderer_);
    if (window_) SDL_DestroyWindow(window_);
    SDL_QuitSubSystem(SDL_INIT_VIDEO);
}

// A size change invalidates the window's surface, so everything built on it is rebuilt. On failure
// raster_ stays null and Show does nothing until a later call succeeds.
bool Window::Recreate()
{
    raster_.reset();
    if (renderer_) SDL_DestroyRenderer(renderer_);
    renderer_ = nullptr;
    // The software renderer on the window's own surface: the same pixels as a PNG.
    surface_ = SDL_GetWindowSurface(window_);
    if (!surface_) return false;
    renderer_ = SDL_CreateSoftwareRenderer(surface_);
    if (!renderer_) return false;
    raster_ = std::make_unique<Rasteriser>(renderer_, fonts_);
    return true;
}

int Window::Width() const { return surface_ ? surface_->w : 0; }
int Window::Height() const { return surface_ ? surface_->h : 0; }

unsigned long Window::NativeId() const
{
    SDL_SysWMinfo info;
    // SDL requires the version to be filled in before the query.
    SDL_VERSION(&info.version);
    if (!SDL_GetWindowWMInfo(window_, &info) || info.subsystem != SDL_SYSWM_X11) return 0;
    return static_cast<unsigned long>(info.info.x11.window);
}

void Window::Show(const DisplayList& list)
{
    if (!raster_) return;
    // Kept even though raster_ draws from list directly: CanvasPoint must map pixels with the
    // canvas that is on screen.
    shown_ = list;
    raster_->Draw(list, surface_->w, surface_->h);
    if (SDL_UpdateWindowSurface(window_) != 0) Debug::LogError(std::string("window: ") + SDL_GetError());
}

bool Window::SaveFrame(const std::string& path, std::string* error) const
{
    return SaveSurfacePng(surface_, path, error);
}

DisplayList Window::Current() const { return collect ? collect() : CollectScreen(); }

Vector2 Window::CanvasPoint(int x, int y) const
{
    // Half a pixel is added to aim at the pixel's centre: pixel 10 is taken as 10.5.
    return Rasteriser::ToCanvas(shown_, Width(), Height(), static_cast<float>(x) + 0.5f, static_cast<float>(y) + 0.5f);
}

Ui::InputField* Window::Focused()
{
    // The token expires with the field, so the pointer is cleared before anyone can follow it.
    if (focusedLife_.expired()) focused_ = nullptr;
    return focused_;
}

void Window::Focus(Ui::InputField* field)
{
    // Going through Focused() means EndEdit is not called on a destroyed field. Focusing the same
    // field again does not end its edit, and nullptr just drops the focus.
    Ui::InputField* old = Focused();
    if (old && old != field) old->EndEdit();
    focused_ = field;
    focusedLife_ = field ? field->LifeToken() : std::weak_ptr<void>{};
}

bool Window::HandleEvents()
{
    bool open = true;
    SDL_Event e;
    // The queue is drained even after a close request; the result is reported at the end.
    while (SDL_PollEvent(&e)) {
        switch (e.type) {
        case SDL_QUIT:
            open = false;
            break;
        case SDL_WINDOWEVENT:
            if (e.window.event == SDL_WINDOWEVENT_CLOSE) open = false;
            if (e.window.event == SDL_WINDOWEVENT_SIZE_CHANGED && !Recreate())
                Debug::LogError(std::string("window: cannot follow the new size: ") + SDL_GetError());
            break;
        case SDL_MOUSEBUTTONDOWN:
            if (e.button.button == SDL_BUTTON_LEFT) {
                // Hit-tested on the trees as they stand now, not as last drawn.
                const PointerHit hit = HitTest(Current(), CanvasPoint(e.button.x, e.button.y));
                // Only compared by address on release, never dereferenced.
                pressed_ = hit.handler;
                pressX_ = e.button.x, pressY_ = e.button.y;
                dragging_ = ListAbove(hit.target) != nullptr;
                auto* field = dynamic_cast<Ui::InputField*>(hit.handler);
                // A press anywhere other than a clickable input field takes the focus away.
                Focus(field && field->CanReceiveClick() ? field : nullptr);
            }
            break;
        case SDL_MOUSEMOTION:
            // The button mask is checked too, so a drag does not continue if the release never
            // arrived.
            if (dragging_ && (e.motion.state & SDL_BUTTON_LMASK)) {
                const DisplayList list = Current();
                if (auto* scroll = ListAbove(HitTest(list, CanvasPoint(pressX_, pressY_)).target)) {
                    // Canvas units per target pixel; subtracting two neighbouring pixels cancels
                    // the offset. With the canvas drawn at half size k is 2, so a 10 pixel drag
                    // scrolls 20 units.
                    const float k = Rasteriser::ToCanvas(list, Width(), Height(), 1, 0).x -
                                    Rasteriser::ToCanvas(list, Width(), Height(), 0, 0).x;
                    Scroll(*scroll, e.motion.xrel * k, e.motion.yrel * k);
                }
                // The next motion looks for its list at this point, so the drag follows the
                // pointer from step to step.
                pressX_ = e.motion.x, pressY_ = e.motion.y;
            }
            break;
        case SDL_MOUSEBUTTONUP:
            if (e.button.button == SDL_BUTTON_LEFT) {
                const DisplayList list = Current();
                const PointerHit hit = HitTest(list, CanvasPoint(e.button.x, e.button.y));
                // A click is a press and release on the same selectable.
                if (pressed_ && hit.handler == pressed_) {
                    const std::string path = ClickAt(list, CanvasPoint(e.button.x, e.button.y));
                    if (!path.empty() && onClick) onClick(path);
                }
                // Cleared on every left release, whether it made a click or not, so a stale press
                // cannot pair with a later release.
                pressed_ = nullptr;
                dragging_ = false;
            }
            break;
        case SDL_MOUSEWHEEL: {
            int x = 0, y = 0;
            // The wheel event's x and y are scroll steps, so the pointer's position is asked for
            // separately. Each step moves the list 60 canvas units.
            SDL_GetMouseState(&x, &y);
            if (auto* scroll = ListAbove(HitTest(Current(), CanvasPoint(x, y)).target))
                Scroll(*scroll, -e.wheel.x * 60.0f, e.wheel.y * 60.0f);
            break;
        }
        case SDL_TEXTINPUT:
            if (auto* field = Focused()) field->Type(e.text.text);
            break;
        case SDL_KEYDOWN:
            if (e.key.keysym.sym == SDLK_ESCAPE) Input::RaiseBackKey();
            if (auto* field = Focused(); field && e.key.keysym.sym == SDLK_BACKSPACE && !field->GetText().empty()) {
                const std::string& t = field->GetText();
                // Drop the last character, not the last byte.
                size_t cut = t.size() - 1;
                while (cut > 0 && (static_cast<unsigned char>(t[cut]) & 0xC0) == 0x80) --cut;
                // UTF-8 continuation bytes have the form 10xxxxxx and are stepped over: for "aé",
                // three bytes, cut goes from 2 to 1 and "a" remains.
                field->SetText(t.substr(0, cut));
            }
            // Enter finishes the edit by dropping the focus, which calls EndEdit on the field.
            if (e.key.keysym.sym == SDLK_RETURN || e.key.keysym.sym == SDLK_KP_ENTER) Focus(nullptr);
            if (e.key.keysym.sym == SDLK_F12) {
                const std::string path = nextShotPath ? nextShotPath() : "pardavel-frame.png";
                std::string error;
                const bool ok = SaveFrame(path, &error);
                if (onShot) onShot(ok ? path : "", error);
            }
            break;
        default:
            break;
        }
    }
    return open;
}

}  // namespace Platform::Render
