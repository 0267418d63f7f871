/*
 * Turns the current widget trees into a display list, shows it in a window and, when a shots
 * folder is given, writes a picture once a changed signature has settled. The match screen keeps
 * its own layout, while the other visible roots are flattened into rows by a depth-first walk and
 * stacked above it. Frame, Where and the window's collect callback build the list the same way, so
 * what is drawn agrees with what Where reports. Open prepares the fonts and targets that the rest
 * depends on. Without PARDAVEL_RENDER the same interface is built from stubs and Open returns
 * nullptr.
 */
#include "app/MetaScreen.h"

#include <algorithm>
#include <cstdio>
#include <filesystem>
#include <vector>

#include "app/ScreenMatch.h"
#include "app/ScreenPrinter.h"
#include "foundation/GeneralPurposePopupAndStateManager.h"
#include "foundation/GlobalActionRunner.h"
#include "platform/core/Loop.h"
#include "platform/core/Screen.h"
#include "platform/ui/Button.h"
#include "platform/ui/InputField.h"
#include "platform/ui/Text.h"
#ifdef PARDAVEL_RENDER
#include "platform/render/DisplayList.h"
#include "platform/render/Fonts.h"
#include "platform/render/PeerText.h"
#include "platform/render/Rasteriser.h"
#include "platform/render/Window.h"
#endif

namespace App {

namespace {
// A picture waits this long (game seconds) after its change, so that what the change asked
// for (a reply's texts, a page's first layout) is on it; a later change replaces it.
constexpr double kShotSettle = 0.5;
}  // namespace

// Works byte by byte, so a UTF-8 character outside ASCII becomes one dash per byte, and trailing
// dashes are then dropped. Step 7 with "Main/Shop (2)" gives "007-Main-Shop--2.png"; an empty
// signature gives "007.png".
std::string MetaShotName(int step, const std::string& signature)
{
    char number[16];
    std::snprintf(number, sizeof number, "%03d-", step);
    std::string name = number;
    for (char c : signature) {
        const bool plain = (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') || c == '_';
        name += plain ? c : '-';
    }
    while (!name.empty() && name.back() == '-') name.pop_back();
    return name + ".png";
}

#ifdef PARDAVEL_RENDER

namespace {

using Platform::Render::DrawItem;
using Platform::Render::Primitive;
using Platform::Ui::Color;
using Platform::Ui::Widget;

// The meta pages and popups are built without a layout of their own: they are drawn as rows
// (each visible text, button and input field one row, in tree order), a page over the whole
// canvas and each popup as a panel over a dimmed screen. Every text is drawn by the rules for
// text from players and servers (control characters dropped, a run of its own, one line cut
// with an ellipsis): names, chat, lobby titles and the server's popups are among them.
constexpr float kCanvasW = 1080, kCanvasH = 1920;
constexpr float kMargin = 60, kRowHeight = 76, kRowGap = 12, kTextSize = 34;

// Finds a button's caption by a depth-first search through its active children, taking the first
// non-empty text. The caption may sit several levels down; an empty result makes Walk fall back on
// the button's name.
std::string ButtonLabel(const Widget& w)
{
    for (size_t i = 0; i < w.ChildCount(); ++i) {
        const Widget& c = w.Child(i);
        if (!c.ActiveSelf()) continue;
        if (auto* t = dynamic_cast<const Platform::Ui::Text*>(&c); t && !t->GetText().empty()) return t->GetText();
        // A button nested inside this one has its own caption, which must not be taken for the
        // outer button's.
        if (dynamic_cast<const Platform::Ui::Button*>(&c)) continue;
        if (auto label = ButtonLabel(c); !label.empty()) return label;
    }
    return "";
}

// Lays rows downwards inside one column and appends their draw items to the caller's list. y is
// the top of the next free row; because later items cover earlier ones, a box has to be pushed
// before the label on it.
struct RowLayout {
    std::vector<DrawItem>& items;
    float left, top, width, bottom;
    float y;

    DrawItem Box(const Widget* w, Primitive kind, float x, float yTop, float wide, float high, Color color) const
    {
        DrawItem item;
        item.kind = kind;
        item.widget = w;
        item.path = w ? w->Path() : std::string();
        item.toCanvas = {1, 0, 0, 1, x, yTop};
        item.size = {wide, high};
        item.color = color;
        return item;
    }
    // Appends one line of cleaned text and leaves y alone, so that Row can put a label over a box
    // and advance once for both.
    void Label(const Widget* w, const std::string& text, float x, float yTop, float wide, float high, Color color,
               Platform::Render::HAlign align)
    {
        DrawItem item = Box(w, Primitive::Text, x, yTop, wide, high, color);
        item.text = Platform::Render::CleanPeerText(text);
        item.textStyle.pixelSize = static_cast<int>(kTextSize);
        item.textStyle.maxWidth = wide;
        item.textStyle.boxHeight = high;
        item.textStyle.align = align;
        item.textStyle.wrap = false;
        item.textStyle.ellipsis = true;
        items.push_back(std::move(item));
    }
    // False once the rows reached the bottom (a last row says so).
    bool Row(const Widget& w, const std::string& text, int kind)
    {
        // The whole row must fit. A row advances y by 88, so after 20 rows on a page y is 60 +
        // 1760 = 1820; 1820 + 76 passes 1860, and the remaining 40 units hold the ellipsis.
        if (y + kRowHeight > bottom) {
            if (y < bottom) Label(nullptr, "…", left, y, width, bottom - y, Color{0.3f, 0.3f, 0.35f, 1},
                                  Platform::Render::HAlign::Center);
            // Moving y to the bottom makes a further call draw no second ellipsis, and lets
            // DrawRows size a full popup from y.
            y = bottom;
            return false;
        }
        if (kind == 0) {  // text
            Label(&w, text, left, y, width, kRowHeight, Color{0.1f, 0.1f, 0.12f, 1}, Platform::Render::HAlign::Right);
        } else {
            const auto* selectable = dynamic_cast<const Platform::Ui::Selectable*>(&w);
            const bool enabled = selectable && selectable->CanReceiveClick();
            const Color fill = kind == 1 ? (enabled ? Color{0.27f, 0.4f, 0.78f, 1} : Color{0.62f, 0.63f, 0.67f, 1})
                                         : Color{1, 1, 1, 1};
            DrawItem box = Box(&w, Primitive::RoundedRect, left, y, width, kRowHeight, fill);
            box.cornerRadius = 18;
            box.raycastTarget = true;
            items.push_back(std::move(box));
            const Color ink = kind == 1 ? Color{1, 1, 1, 1} : Color{0.1f, 0.1f, 0.12f, 1};
            Label(&w, text, left + 20, y, width - 40, kRowHeight, ink,
                  kind == 1 ? Platform::Render::HAlign::Center : Platform::Render::HAlign::Right);
        }
        y += kRowHeight + kRowGap;
        return true;
    }
    // Visits the tree in depth-first order and returns false only when the column is full, which
    // ends the walk at every level above. An inactive widget hides its whole subtree, and a button
    // or input field becomes a single row without its children being visited.
    bool Walk(const Widget& w)
    {
        if (!w.ActiveSelf()) return true;
        if (dynamic_cast<const Platform::Ui::Button*>(&w)) {
            if (w.Name() == "Background") return true;  // the dimmed screen around a popup
            const auto label = ButtonLabel(w);
            return Row(w, label.empty() ? w.Name() : label, 1);
        }
        if (auto* f = dynamic_cast<const Platform::Ui::InputField*>(&w))
            return Row(w, f->GetText().empty() ? w.Name() : f->GetText(), 2);
        if (auto* t = dynamic_cast<const Platform::Ui::Text*>(&w); t && !t->GetText().empty())
            if (!Row(w, t->GetText(), 0)) return false;
        for (size_t i = 0; i < w.ChildCount(); ++i)
            if (!Walk(w.Child(i))) return false;
        return true;
    }
};

// Looks at direct children only and needs a button of that name; nullptr makes DrawRows use the
// root itself.
const Widget* FindBackground(const Widget& w)
{
    for (size_t i = 0; i < w.ChildCount(); ++i)
        if (w.Child(i).Name() == "Background" && dynamic_cast<const Platform::Ui::Button*>(&w.Child(i))) return &w.Child(i);
    return nullptr;
}

// The page (bottom) and the popups and overlay above it, each root as a block of rows.
void DrawRows(const std::vector<Widget*>& frontFirst, bool overMatch, std::vector<DrawItem>& items)
{
    // The list arrives front to back, but later items cover earlier ones, so it is walked in
    // reverse.
    for (auto it = frontFirst.rbegin(); it != frontFirst.rend(); ++it) {
        const Widget& root = **it;
        bool popup = false;
        if (auto* popups = Foundation::PrimitiveGameManager::PopupAndStateManagerInstance)
            for (auto* open : popups->OpenPages()) popup = popup || open == &root;
        // Only the rearmost root can be a page. If it is an open popup, or a match lies beneath,
        // it is drawn as a panel over a dimmed screen instead of an opaque sheet.
        const bool page = it == frontFirst.rbegin() && !overMatch && !popup;
        RowLayout rows{items, kMargin, 0, kCanvasW - 2 * kMargin, kCanvasH - kMargin, 0};
        if (page) {
            DrawItem back = rows.Box(&root, Primitive::Rect, 0, 0, kCanvasW, kCanvasH, Color{0.93f, 0.93f, 0.95f, 1});
            items.push_back(std::move(back));
            rows.y = kMargin;
        } else {
            // A click on the dimmed screen goes where a click on the popup's background goes.
            const Widget* background = FindBackground(root);
            DrawItem dim = rows.Box(background ? background : &root, Primitive::Rect, 0, 0, kCanvasW, kCanvasH,
                                    Color{0, 0, 0, 0.45f});
            dim.raycastTarget = true;
            items.push_back(std::move(dim));
            // The panel goes in before its rows so that they paint over it, though its height is
            // known only afterwards. It is kept as an index because later push_back calls may move
            // the vector's storage.
            const size_t panel = items.size();
            items.push_back(rows.Box(&root, Primitive::RoundedRect, kMargin / 2, 0, kCanvasW - kMargin, 0,
                                     Color{0.98f, 0.97f, 0.94f, 1}));
            items[panel].cornerRadius = 28;
            items[panel].raycastTarget = true;
            const float top = 240;
            rows.top = top;
            rows.y = top + 30;
            rows.Label(&root, root.Name(), kMargin, rows.y, rows.width, 40, Color{0.45f, 0.45f, 0.5f, 1},
                       Platform::Render::HAlign::Center);
            rows.y += 52;
            rows.Walk(root);
            // An empty popup leaves y at 322, giving 322 - 240 + 18 = 100, which is raised to 160;
            // a single row gives 188.
            const float height = std::max(rows.y - top + 18, 160.0f);
            items[panel].toCanvas.ty = top;
            items[panel].size.y = height;
            continue;
        }
        rows.Walk(root);
    }
}

}  // namespace

// The state behind one screen. The window and the offscreen target are optional and independent;
// fonts is a plain pointer that both use, and this struct does not delete it.
struct MetaScreen::Impl {
    Options options;
    std::function<Platform::Ui::Widget*()> matchRoot;
    Platform::Render::Fonts* fonts = nullptr;
    std::unique_ptr<Platform::Render::Window> window;
    std::unique_ptr<Platform::Render::OffscreenTarget> offscreen;
    std::string signature;
    bool shotPending = false;
    double shotAt = 0;
    // Shared by the automatic pictures and the F12 ones, so file names follow one sequence.
    int step = 0;

    // Bottom first: the match screen as it is laid out, then the scene's page, the loading
    // overlay and the popups as rows.
    Platform::Render::DisplayList List() const
    {
        Platform::Render::DisplayList list;
        Widget* match = matchRoot ? matchRoot() : nullptr;
        if (match) list = Platform::Render::CollectDisplayList({match});
        DrawRows(ScreenPrinter::VisibleRoots(), match != nullptr, list.items);
        return list;
    }
};

// Builds the state step by step and returns nullptr at the first failure, so error must point to a
// string. With neither a window nor a folder asked for it can still succeed; the result then draws
// nothing but still answers Where.
std::unique_ptr<MetaScreen> MetaScreen::Open(const Options& options, std::function<Platform::Ui::Widget*()> matchRoot,
                                             std::string* error)
{
    auto impl = std::make_unique<Impl>();
    impl->options = options;
    impl->matchRoot = std::move(matchRoot);
    impl->fonts = PrepareScreenDrawing();
    if (!impl->fonts) {
        *error = "the fonts are missing (scripts/setup installs them)";
        return nullptr;
    }
    if (!options.shotsDir.empty()) {
        std::error_code ec;
        std::filesystem::create_directories(options.shotsDir, ec);
        if (ec) {
            *error = "cannot make " + options.shotsDir + ": " + ec.message();
            return nullptr;
        }
        impl->offscreen = std::make_unique<Platform::Render::OffscreenTarget>(options.width, options.height, impl->fonts);
        if (!impl->offscreen->Ok()) {
            *error = "cannot draw offscreen";
            return nullptr;
        }
    }
    if (options.window) {
        impl->window = Platform::Render::Window::Open(options.width, options.height, "Pardavel", impl->fonts, error);
        if (!impl->window) return nullptr;
        Platform::Screen::SetSize(impl->window->Width(), impl->window->Height());
    } else {
        Platform::Screen::SetSize(options.width, options.height);
    }
    auto screen = std::unique_ptr<MetaScreen>(new MetaScreen(std::move(impl)));
    if (auto* window = screen->impl_->window.get()) {
        // The callbacks hold a raw pointer to the screen. It stays valid because the screen owns
        // the window and can be neither copied nor moved. onClick and onShot are tested when
        // called, so they may be set after Open returns.
        auto* self = screen.get();
        window->collect = [self] { return self->impl_->List(); };
        window->onClick = [self](const std::string& path) {
            if (self->onClick) self->onClick(path);
        };
        window->nextShotPath = [self] {
            const std::string dir = self->impl_->options.shotsDir.empty() ? "." : self->impl_->options.shotsDir;
            return (std::filesystem::path(dir) / MetaShotName(++self->impl_->step, "F12")).string();
        };
        window->onShot = [self](const std::string& path, const std::string& why) {
            if (self->onShot) self->onShot(path, why);
        };
    }
    return screen;
}

// Without a window there is nothing to close, so a loop driven by this keeps running when only
// pictures are written.
bool MetaScreen::HandleEvents() { return !impl_->window || impl_->window->HandleEvents(); }

unsigned long MetaScreen::NativeId() const { return impl_->window ? impl_->window->NativeId() : 0; }

// Builds a fresh list and tries the items at this path in turn, taking the first whose centre a
// click would reach. On failure x and y are left as they were and why, which must not be null,
// gets the reason.
bool MetaScreen::Where(const std::string& path, int& x, int& y, std::string* why) const
{
    using namespace Platform::Render;
    const DisplayList list = impl_->List();
    const int width = impl_->window ? impl_->window->Width() : impl_->options.width;
    const int height = impl_->window ? impl_->window->Height() : impl_->options.height;
    for (const DrawItem* item : list.Of(path)) {
        Vector2 centre{0, 0};
        for (const auto& c : item->Corners()) centre = {centre.x + c.x / 4, centre.y + c.y / 4};
        // Only a place where the pointer reaches this widget counts.
        const PointerHit hit = HitTest(list, centre);
        if (!hit.handler || hit.handler->Path() != path) continue;
        const Vector2 pixel = Rasteriser::ToTarget(list, width, height, centre);
        x = static_cast<int>(pixel.x);
        y = static_cast<int>(pixel.y);
        return true;
    }
    *why = list.Of(path).empty() ? "not drawn" : "covered by something else";
    return false;
}

// A change at 10.0 s sets the picture for the first frame at or after 10.5 s; another change at
// 10.3 s moves it to 10.8 s, and the earlier screen gets none. The list is built only when a
// window or a due picture needs it.
void MetaScreen::Frame(const std::string& signature)
{
    auto& s = *impl_;
    const double now = Platform::Loop::Main().Time();
    if (signature != s.signature) {
        s.signature = signature;
        s.shotPending = s.offscreen != nullptr;
        s.shotAt = now + kShotSettle;
    }
    const bool shoot = s.shotPending && now >= s.shotAt;
    if (!s.window && !shoot) return;
    const Platform::Render::DisplayList list = s.List();
    if (s.window) s.window->Show(list);
    if (!shoot) return;
    // Cleared before drawing, so a failed save is reported once and not tried again on every
    // frame.
    s.shotPending = false;
    s.offscreen->Draw(list);
    const std::string path = (std::filesystem::path(s.options.shotsDir) / MetaShotName(++s.step, s.signature)).string();
    std::string error;
    if (s.offscreen->SavePng(path, &error)) {
        if (onShot) onShot(path, "");
    } else if (onShot) {
        onShot("", error);
    }
}

#else

struct MetaScreen::Impl {};

std::unique_ptr<MetaScreen> MetaScreen::Open(const Options&, std::function<Platform::Ui::Widget*()>, std::string* error)
{
    *error = "this build has no renderer (configured with PARDAVEL_RENDER=OFF)";
    return nullptr;
}
bool MetaScreen::HandleEvents() { return true; }
bool MetaScreen::Where(const std::string&, int&, int&, std::string* why) const
{
    *why = "no renderer";
    return false;
}
unsigned long MetaScreen::NativeId() const { return 0; }
void MetaScreen::Frame(const std::string&) {}

#endif

MetaScreen::MetaScreen(std::unique_ptr<Impl> impl) : impl_(std::move(impl)) {}
// Defined here because unique_ptr needs the full Impl to delete it, and the header only declares
// that struct.
MetaScreen::~MetaScreen() = default;

}  // namespace App
