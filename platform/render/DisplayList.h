#pragma once
// What one frame draws, collected in one pass over the widget trees: active widgets in tree
// order, override-sorting canvases by their order, each as a primitive in reference-canvas
// units (origin at the top left, y down). The rasteriser only draws this list, scaled to its
// target; tests and the pointer's hit test read it.
#include <array>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "platform/render/TextLayout.h"
#include "platform/ui/Color.h"
#include "platform/ui/Text.h"
#include "platform/ui/Texture2D.h"
#include "platform/ui/Vector2.h"
#include "platform/ui/Widget.h"

namespace Platform::Render {

using Ui::Vector2;

// x' = a x + c y + tx, y' = b x + d y + ty
struct Affine {
    float a = 1, b = 0, c = 0, d = 1, tx = 0, ty = 0;
    Vector2 Apply(Vector2 p) const { return {a * p.x + c * p.y + tx, b * p.x + d * p.y + ty}; }
    friend Affine operator*(const Affine& m, const Affine& n)
    {
        return {m.a * n.a + m.c * n.b, m.b * n.a + m.d * n.b, m.a * n.c + m.c * n.d,
                m.b * n.c + m.d * n.d, m.a * n.tx + m.c * n.ty + m.tx, m.b * n.tx + m.d * n.ty + m.ty};
    }
    float Determinant() const { return a * d - b * c; }
};

enum class Primitive {
    Rect,            // a plain or sprite stand-in rectangle
    RoundedRect,     // buttons, toggles, input boxes and cards
    Image,           // decoded image bytes
    RadialFill,      // a pie of fill x 360 degrees, clockwise from the top
    HorizontalFill,  // the left (or right) part of the rectangle
    VerticalFill,
    Text,
    Halo,            // a particle effect's glow
};

struct DrawItem {
    Primitive kind = Primitive::Rect;
    const Ui::Widget* widget = nullptr;
    std::string path;
    // The widget's own box, (0, 0) to size with y down, to the canvas.
    Affine toCanvas;
    Vector2 size;
    Ui::Color color;  // already times the canvas groups' alpha
    float fill = 1;
    bool fillClockwise = true;
    bool fillFromEnd = false;  // a bar filled from the right or top
    float cornerRadius = 0;
    // The text to draw (already filtered when it came from a peer) and how.
    std::string text;
    TextStyle textStyle;
    std::shared_ptr<const Ui::Texture2D> texture;
    bool raycastTarget = false;
    // Scroll lists clip what lies outside them (canvas units, axis-aligned).
    std::optional<std::array<float, 4>> clip;  // left, top, right, bottom

    // TL, TR, BR, BL on the canvas.
    std::array<Vector2, 4> Corners() const;
    bool Contains(Vector2 canvasPoint) const;
    // A 180-degree turn about the vertical axis mirrors the box.
    bool Mirrored() const { return toCanvas.Determinant() < 0; }
    // The rotation about the screen axis, degrees counter-clockwise.
    float RotationDegrees() const;
    // How much the widget is scaled on the canvas (the root mean of the axes).
    float Scale() const;
};

struct DisplayList {
    static constexpr Vector2 ReferenceCanvas{1080, 1920};
    Vector2 canvas = ReferenceCanvas;
    std::vector<DrawItem> items;
    // A line of state drawn over everything (the clock, the last sound and music).
    std::string debugLine;

    // The items of the widget at this path (its full path from the root).
    std::vector<const DrawItem*> Of(std::string_view path) const;
    const DrawItem* First(std::string_view path) const;
    // Draw order index of the first item of a path, or -1.
    int IndexOf(std::string_view path) const;
};

// Collects the given roots (or every root of the screen).
DisplayList CollectDisplayList(const std::vector<const Ui::Widget*>& roots,
                               Vector2 canvas = DisplayList::ReferenceCanvas);
DisplayList CollectScreen(Vector2 canvas = DisplayList::ReferenceCanvas);

// How a text widget of this size is laid out, and what of it is drawn (a peer's text filtered).
TextStyle StyleOf(const Ui::Text& text, Vector2 size);
std::string ShownText(const Ui::Text& text);
// Makes layout groups and size fitters measure texts as they are drawn.
void InstallTextMeasurer(Fonts& fonts);

// The stand-in colour of a named sprite: the art asset's colour when installed, else one
// picked by the name (the same for the same name).
Ui::Color StandInColor(std::string_view spriteId);
void SetStandInColours(std::map<std::string, Ui::Color, std::less<>> colours);

// The pointer: the topmost raycast target under a canvas point and what a press there
// reaches through the same click path a test's click by path takes.
struct PointerHit {
    const Ui::Widget* target = nullptr;  // what the pointer is over (nullptr: nothing)
    Ui::Widget* handler = nullptr;       // the selectable that takes the click, if any
};
PointerHit HitTest(const DisplayList& list, Vector2 canvasPoint);
// Runs the click; the handler's path when a click reached one, else empty.
std::string ClickAt(const DisplayList& list, Vector2 canvasPoint);

}  // namespace Platform::Render
