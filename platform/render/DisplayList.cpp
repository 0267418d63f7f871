/*
 * Flattens widget trees into a list of draw items in painting order, and finds what the pointer is
 * over from that same list. CollectScreen gathers the roots and CollectDisplayList sends a
 * Collector down each tree, handing alpha, raycast blocking, sorting order and clip from parent to
 * child. A stable sort by order then keeps tree order among equals, so later items lie on top and
 * HitTest searches from the end. Text measuring uses the same style and text helpers as the
 * collected text widgets, so the two agree. Untextured sprites get their colour from a replaceable
 * table or, failing that, from their name.
 */
#include "platform/render/DisplayList.h"

#include <algorithm>
#include <cmath>

#include "platform/render/PeerText.h"
#include "platform/ui/Button.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/CanvasGroup.h"
#include "platform/ui/Image.h"
#include "platform/ui/InputField.h"
#include "platform/ui/Layout.h"
#include "platform/ui/ParticleSystem.h"
#include "platform/ui/SkeletonGraphic.h"
#include "platform/ui/ScrollList.h"
#include "platform/ui/Slider.h"
#include "platform/ui/Text.h"
#include "platform/ui/Toggle.h"

namespace Platform::Render {

namespace {

using Ui::Color;
using Ui::Widget;

constexpr float kPi = 3.14159265358979f;

// The six numbers are a, b, c, d, tx, ty: x' = a * x + c * y + tx and y' = b * x + d * y + ty.
// Contains relies on the same layout when it inverts them.
Affine Translate(float x, float y) { return {1, 0, 0, 1, x, y}; }
Affine Scale(float x, float y) { return {x, 0, 0, y, 0, 0}; }
// In y-up space a positive angle turns counter-clockwise: 90 degrees takes (1, 0) to (0, 1).
Affine Rotate(float degrees)
{
    const float r = degrees * kPi / 180;
    return {std::cos(r), std::sin(r), -std::sin(r), std::cos(r), 0, 0};
}

Color Times(Color c, float alpha) { return {c.r, c.g, c.b, c.a * alpha}; }
Color Times(Color c, Color d) { return {c.r * d.r, c.g * d.g, c.b * d.b, c.a * d.a}; }

// Treats the anchor's number as row * 3 + column, so it depends on the order of the enum: 5 has
// column 2 and row 1, right and middle.
void Align(Ui::TextAnchor anchor, TextStyle& style)
{
    const int i = static_cast<int>(anchor);
    style.align = i % 3 == 0 ? HAlign::Left : i % 3 == 1 ? HAlign::Center : HAlign::Right;
    style.valign = i / 3 == 0 ? VAlign::Top : i / 3 == 1 ? VAlign::Middle : VAlign::Bottom;
}

struct Collector {
    // Must be set before Visit, since the final flip uses its height.
    Vector2 canvas;
    std::vector<std::pair<int, DrawItem>> items;  // sorting order, item

    // `toCanvasUp` maps the widget's y-up local space (origin lower left) to the canvas's
    // y-up space; the canvas is flipped once at the end.
    void Visit(const Widget& w, const Affine& toCanvasUp, Vector2 size, float alpha, bool raycasts, int order,
               const std::optional<std::array<float, 4>>& clip)
    {
        // Alpha multiplies down the tree, so 0.5 inside 0.5 shows at 0.25. Raycasts once blocked
        // stay off for the whole subtree; a group further down cannot turn them back on.
        if (auto* group = dynamic_cast<const Ui::CanvasGroup*>(&w)) {
            alpha *= group->Alpha();
            raycasts = raycasts && group->blocksRaycasts;
        }
        // A nested canvas with override sorting draws its subtree by its own order.
        if (auto* nested = dynamic_cast<const Ui::Canvas*>(&w); nested && (nested->overrideSorting || !w.Parent()))
            order = nested->sortingOrder;
        // Down here the box is y-down with its origin at the top left.
        const Affine flipLocal{1, 0, 0, -1, 0, size.y};
        const Affine flipCanvas{1, 0, 0, -1, 0, canvas.y};
        DrawItem base;
        base.widget = &w;
        base.path = w.Path();
        // Applied from right to left. On a canvas 1000 high, take a box 50 high whose lower left
        // corner is at (20, 30): its top left (0, 0) becomes (0, 50), then (20, 80), then (20,
        // 920) in the y-down canvas.
        base.toCanvas = flipCanvas * toCanvasUp * flipLocal;
        base.size = size;
        base.clip = clip;
        // Emitted before the children, so with equal order the parent lies beneath them. The item
        // has the clip from above; a list's own box clips only its children.
        Emit(w, base, alpha, raycasts, order);

        std::optional<std::array<float, 4>> childClip = clip;
        const auto* list = dynamic_cast<const Ui::ScrollList*>(&w);
        if (list) {
            // The clip is an axis-aligned box in canvas space. A rotated list therefore clips to
            // the bounds of its four corners, not to its exact outline.
            auto corners = base.Corners();
            std::array<float, 4> box{corners[0].x, corners[0].y, corners[0].x, corners[0].y};
            for (auto p : corners) {
                box[0] = std::min(box[0], p.x), box[1] = std::min(box[1], p.y);
                box[2] = std::max(box[2], p.x), box[3] = std::max(box[3], p.y);
            }
            // Nested lists clip to the overlap of their boxes. If there is none, a minimum exceeds
            // its maximum and Contains rejects every point.
            if (clip) {
                box[0] = std::max(box[0], (*clip)[0]), box[1] = std::max(box[1], (*clip)[1]);
                box[2] = std::min(box[2], (*clip)[2]), box[3] = std::min(box[3], (*clip)[3]);
            }
            childClip = box;
        }
        for (size_t i = 0; i < w.ChildCount(); ++i) {
            const Widget& child = w.Child(i);
            // Skips the whole subtree, not just this child.
            if (!child.ActiveSelf()) continue;
            const auto& rt = child.Rect();
            const Vector2 childSize = rt.SizeIn(size);
            Vector2 minCorner = rt.MinCornerIn(size);
            if (list && &child == &list->Content()) {
                // The scroll position moves the content inside the list.
                const Vector2 pos = list->NormalizedPosition();
                // Spare is how far the content is larger than the list, and zero when it fits, so
                // small content does not move. With content 500 high in a list of 200 it is 300:
                // position 1 leaves the content in place and position 0 raises it by 300.
                const float spareY = std::max(0.0f, childSize.y - size.y);
                const float spareX = std::max(0.0f, childSize.x - size.x);
                if (list->vertical) minCorner.y += (1 - pos.y) * spareY;
                if (list->horizontal) minCorner.x -= pos.x * spareX;
            }
            // The pivot is a fraction of the child's size, turned here into a point in the
            // parent's space; scaling and turning leave that point where it is.
            const Vector2 pivot = minCorner + childSize * rt.pivot;
            // A turn about the vertical (or horizontal) axis shows the box foreshortened, and
            // mirrored past 90 degrees.
            const float sx = rt.localScale.x * std::cos(rt.localEulerAngles.y * kPi / 180);
            const float sy = rt.localScale.y * std::cos(rt.localEulerAngles.x * kPi / 180);
            // Read from right to left: bring the pivot to the origin, scale, turn, then move to
            // the pivot's place. Another order would make the child swing about its corner or
            // skew.
            const Affine local = Translate(pivot.x, pivot.y) * Rotate(rt.localEulerAngles.z) * Scale(sx, sy) *
                                 Translate(-childSize.x * rt.pivot.x, -childSize.y * rt.pivot.y);
            Visit(child, toCanvasUp * local, childSize, alpha, raycasts, order, childClip);
        }
    }

    void Push(int order, DrawItem item) { items.emplace_back(order, std::move(item)); }

    // Copies the base item, so the caption shares its box, transform and clip. The text size
    // follows the height within 14 to 40: a share of 0.12 gives 24 for a height of 200, but 14 for
    // a height of 50, where the product is only 6.
    static DrawItem Caption(const DrawItem& base, std::string text, float alpha, float share)
    {
        DrawItem label = base;
        label.kind = Primitive::Text;
        label.text = std::move(text);
        label.color = Times(Color{0.1f, 0.1f, 0.12f, 1}, alpha);
        label.textStyle.pixelSize = std::clamp(static_cast<int>(base.size.y * share), 14, 40);
        label.textStyle.maxWidth = base.size.x;
        label.textStyle.boxHeight = base.size.y;
        label.textStyle.rightToLeft = true;
        label.textStyle.wrap = true;
        return label;
    }

    // Skeletal animations are stand-ins: a card face (texture slot 1, else 0) is a labelled
    // card; anything else one shape of the skeleton's colour captioned with the animation.
    void EmitSkeleton(const Ui::SkeletonGraphic& s, const DrawItem& base, float alpha, int order)
    {
        const std::string& face =
            !s.material.GetTexture(1).empty() ? s.material.GetTexture(1) : s.material.GetTexture(0);
        DrawItem shape = base;
        shape.kind = Primitive::RoundedRect;
        // Half the shorter side makes fully round ends; 0.08 only softens a card's corners, 8 for
        // a card 100 by 140.
        shape.cornerRadius = std::min(base.size.x, base.size.y) * (face.empty() ? 0.5f : 0.08f);
        const Color tint = face.empty() ? StandInColor(s.skeletonName) : Color{0.97f, 0.95f, 0.88f, 1};
        shape.color = Times(Times(s.color, tint), alpha);
        // Pushed before the caption, which has the same order and so ends up on top.
        Push(order, std::move(shape));
        std::string caption = face.empty() ? s.CurrentAnimation() : face;
        // An idle skeleton is captioned with its own name; if that is empty as well, there is no
        // caption.
        if (caption.empty()) caption = s.skeletonName;
        if (!caption.empty()) Push(order, Caption(base, caption, alpha, face.empty() ? 0.12f : 0.14f));
    }

    // The first matching type decides. A widget of no listed type draws nothing itself, yet Visit
    // still goes through its children. Raycast targets are set for images and selectables only, so
    // text and effects leave the pointer to what is under them.
    void Emit(const Widget& w, const DrawItem& base, float alpha, bool raycasts, int order)
    {
        if (auto* image = dynamic_cast<const Ui::Image*>(&w)) {
            DrawItem item = base;
            // Both must agree: the image's own flag and the groups above it.
            item.raycastTarget = raycasts && image->raycastTarget;
            if (image->texture) {
                item.kind = Primitive::Image;
                item.texture = image->texture;
                item.color = Times(image->color, alpha);
            } else {
                item.kind = Primitive::Rect;
                item.color = Times(image->spriteId.empty() ? image->color : Times(image->color, StandInColor(image->spriteId)),
                                   alpha);
            }
            // A filled image replaces the kind chosen above, while the texture and colour already
            // set stay on the item.
            if (image->type == Ui::ImageType::Filled) {
                item.fill = image->FillAmount();
                switch (image->fillMethod) {
                case Ui::FillMethod::Radial360:
                    item.kind = Primitive::RadialFill;
                    item.fillClockwise = image->fillClockwise;
                    break;
                case Ui::FillMethod::Horizontal:
                    item.kind = Primitive::HorizontalFill;
                    // The fill grows from the left unless its origin is Right; in the vertical
                    // case below, Top plays that part.
                    item.fillFromEnd = image->fillOrigin == Ui::FillOrigin::Right;
                    break;
                case Ui::FillMethod::Vertical:
                    item.kind = Primitive::VerticalFill;
                    item.fillFromEnd = image->fillOrigin == Ui::FillOrigin::Top;
                    break;
                }
            }
            Push(order, std::move(item));
            return;
        }
        if (auto* skeleton = dynamic_cast<const Ui::SkeletonGraphic*>(&w)) {
            EmitSkeleton(*skeleton, base, alpha, order);
            return;
        }
        if (auto* particles = dynamic_cast<const Ui::ParticleSystem*>(&w)) {
            if (!particles->IsPlaying()) return;
            DrawItem item = base;
            item.kind = Primitive::Halo;
            item.color = Times(particles->source.color, alpha);
            Push(order, std::move(item));
            return;
        }
        if (auto* text = dynamic_cast<const Ui::Text*>(&w)) {
            if (text->GetText().empty()) return;
            DrawItem item = base;
            item.kind = Primitive::Text;
            item.color = Times(text->color, alpha);
            item.text = ShownText(*text);
            item.textStyle = StyleOf(*text, base.size);
            Push(order, std::move(item));
            return;
        }
        if (auto* selectable = dynamic_cast<const Ui::Selectable*>(&w)) {
            // Buttons and boxes have no art of their own yet: a translucent rounded box shows
            // where to click.
            DrawItem item = base;
            item.kind = Primitive::RoundedRect;
            item.cornerRadius = std::min(base.size.x, base.size.y) * 0.2f;
            item.raycastTarget = raycasts;
            const bool on = dynamic_cast<const Ui::Toggle*>(&w) && static_cast<const Ui::Toggle*>(&w)->IsOn();
            Color c = on ? Color{0.30f, 0.62f, 0.40f, 0.55f} : Color{0.25f, 0.30f, 0.42f, 0.22f};
            // A disabled control is only dimmed, its alpha going from 0.22 to 0.088. It remains a
            // raycast target and still covers whatever is behind it.
            if (!selectable->IsInteractable()) c.a *= 0.4f;
            item.color = Times(c, alpha);
            Push(order, item);
            // The bar spans the same box as the slider and is pushed after it; the fill alone
            // shows the value.
            if (auto* slider = dynamic_cast<const Ui::Slider*>(&w)) {
                DrawItem bar = base;
                bar.kind = Primitive::HorizontalFill;
                bar.fill = slider->NormalizedValue();
                bar.color = Times(Color{0.30f, 0.45f, 0.75f, 0.8f}, alpha);
                Push(order, std::move(bar));
            }
            if (auto* field = dynamic_cast<const Ui::InputField*>(&w); field && !field->GetText().empty()) {
                DrawItem label = base;
                label.kind = Primitive::Text;
                label.color = Times(Color::Black(), alpha);
                // Drawn from DisplayText, while the check above asks GetText whether there is
                // anything to show.
                label.text = field->DisplayText();
                // Half the box height but at least 12: a field 60 high gets 30.
                label.textStyle.pixelSize = std::max(12, static_cast<int>(base.size.y * 0.5f));
                label.textStyle.maxWidth = base.size.x;
                label.textStyle.boxHeight = base.size.y;
                label.textStyle.align = HAlign::Right;
                label.textStyle.rightToLeft = true;
                label.textStyle.wrap = false;
                label.textStyle.ellipsis = true;
                Push(order, std::move(label));
            }
        }
    }
};

}  // namespace

// Used for drawing and for measuring alike; a change made in only one of the two would give boxes
// that do not fit their text.
TextStyle StyleOf(const Ui::Text& text, Vector2 size)
{
    TextStyle style;
    // Rounded to whole pixels and kept at 1 or more, so a font size of 0.3 does not become 0.
    style.pixelSize = std::max(1, static_cast<int>(std::lround(text.fontSize)));
    style.maxWidth = size.x;
    style.boxHeight = size.y;
    Align(text.alignment, style);
    // A peer's text is its own paragraph: its direction is its own, and it stays on one line
    // cut with an ellipsis, so it cannot run into its neighbours.
    style.rightToLeft = text.rightToLeft && !text.peerText;
    style.wrap = text.horizontalOverflow == Ui::HorizontalWrapMode::Wrap && !text.peerText;
    style.ellipsis = text.peerText;
    return style;
}

std::string ShownText(const Ui::Text& text)
{
    return text.peerText ? CleanPeerText(text.GetText()) : text.GetText();
}

// The installed function keeps a reference to fonts, so fonts must outlive every later
// measurement.
void InstallTextMeasurer(Fonts& fonts)
{
    Ui::TextMeasurer::Install([&fonts](const Ui::Text& text) -> Vector2 {
        TextLayout layout(fonts);
        TextStyle style = StyleOf(text, text.Size());
        // The preferred width is the unbroken line's; the height is that at the current width.
        TextStyle wide = style;
        // A width of 0 means no limit. The ellipsis goes too, since a shortened line would report
        // too small a width.
        wide.maxWidth = 0;
        wide.ellipsis = false;
        const TextLayoutResult line = layout.Layout(ShownText(text), wide);
        // A second layout is needed only for wrapping text with a known width; otherwise the
        // single line's height will do.
        const float height = style.wrap && style.maxWidth > 0 ? layout.Layout(ShownText(text), style).height : line.height;
        // Rounded up so that a width of 80.2 reserves 81 and the text is not cut or wrapped for a
        // fraction of a pixel.
        return {std::ceil(line.width), std::ceil(height)};
    });
}

// Top left, top right, bottom right, bottom left of the box in its own y-down space. After a turn
// or mirroring they may lie anywhere, so Visit takes the minimum and maximum over all four.
std::array<Vector2, 4> DrawItem::Corners() const
{
    return {toCanvas.Apply({0, 0}), toCanvas.Apply({size.x, 0}), toCanvas.Apply({size.x, size.y}),
            toCanvas.Apply({0, size.y})};
}

bool DrawItem::Contains(Vector2 p) const
{
    // The clip is in canvas space, so it is tested before the point is transformed. Its edges
    // count as inside.
    if (clip && (p.x < (*clip)[0] || p.y < (*clip)[1] || p.x > (*clip)[2] || p.y > (*clip)[3])) return false;
    const float det = toCanvas.Determinant();
    // A box flattened to a line, by a zero scale or a 90 degree turn out of the plane, has no
    // inverse and cannot be hit.
    if (std::fabs(det) < 1e-9f) return false;
    // Back into the box's own space.
    const float x = p.x - toCanvas.tx, y = p.y - toCanvas.ty;
    // The inverse of the 2 by 2 part. With a = d = 2 and b = c = 0 the determinant is 4, and x =
    // 10 comes back as 2 * 10 / 4 = 5.
    const float u = (toCanvas.d * x - toCanvas.c * y) / det;
    const float v = (-toCanvas.b * x + toCanvas.a * y) / det;
    return u >= 0 && v >= 0 && u <= size.x && v <= size.y;
}

float DrawItem::RotationDegrees() const
{
    // The canvas is y-down, so a counter-clockwise turn has a negative b.
    return std::atan2(-toCanvas.b, toCanvas.a) * 180 / kPi;
}

// One factor for both axes, the root of the area change: scales of 4 and 1 give 2. Mirroring does
// not make it negative.
float DrawItem::Scale() const { return std::sqrt(std::fabs(toCanvas.Determinant())); }

// The pointers refer into this list's items, so they hold only while that vector is left
// unchanged. One path can give several items, such as a slider's box and its bar.
std::vector<const DrawItem*> DisplayList::Of(std::string_view path) const
{
    std::vector<const DrawItem*> out;
    for (const auto& item : items)
        if (item.path == path) out.push_back(&item);
    return out;
}

// Of several items with this path, the one painted first, which is the lowest.
const DrawItem* DisplayList::First(std::string_view path) const
{
    for (const auto& item : items)
        if (item.path == path) return &item;
    return nullptr;
}

int DisplayList::IndexOf(std::string_view path) const
{
    for (size_t i = 0; i < items.size(); ++i)
        if (items[i].path == path) return static_cast<int>(i);
    return -1;
}

DisplayList CollectDisplayList(const std::vector<const Ui::Widget*>& roots, Vector2 canvas)
{
    Collector c;
    c.canvas = canvas;
    for (const Ui::Widget* root : roots) {
        // Null and inactive roots are skipped, the latter with everything below them.
        if (!root || !root->ActiveSelf()) continue;
        // A root covers the canvas from its lower-left corner at its own size.
        c.Visit(*root, Affine{}, root->Rect().sizeDelta, 1, true, 0, std::nullopt);
    }
    // It has to be stable: equal orders must keep tree order, or a parent could cover its own
    // children and a shape its caption.
    std::stable_sort(c.items.begin(), c.items.end(),
                     [](const auto& x, const auto& y) { return x.first < y.first; });
    DisplayList list;
    list.canvas = canvas;
    list.items.reserve(c.items.size());
    for (auto& [order, item] : c.items) list.items.push_back(std::move(item));
    return list;
}

DisplayList CollectScreen(Vector2 canvas)
{
    std::vector<const Ui::Widget*> roots;
    // The first null ends the walk, so the index needs no separate count.
    for (size_t i = 0; Ui::Widget* root = Ui::UiRoot::At(i); ++i) roots.push_back(root);
    return CollectDisplayList(roots, canvas);
}

namespace {

std::map<std::string, Ui::Color, std::less<>>& StandInTable()
{
    static std::map<std::string, Ui::Color, std::less<>> table;
    return table;
}

}  // namespace

// Replaces the whole table; earlier entries are not merged in.
void SetStandInColours(std::map<std::string, Ui::Color, std::less<>> colours) { StandInTable() = std::move(colours); }

Ui::Color StandInColor(std::string_view spriteId)
{
    // The table's transparent comparison lets a string_view be looked up without building a
    // string.
    if (auto it = StandInTable().find(spriteId); it != StandInTable().end()) return it->second;
    uint32_t h = 2166136261u;
    // The cast keeps the hash of non-ASCII names the same whether char is signed or not. Equal
    // names thus give equal colours on each run, with nothing stored.
    for (char ch : spriteId) h = (h ^ static_cast<unsigned char>(ch)) * 16777619u;
    // A muted colour of a hue picked by the name.
    const float hue = static_cast<float>(h % 360) / 60.0f;
    const float s = 0.45f, v = 0.85f;
    // Hue to RGB by sixths of the circle. For h % 360 = 90 the hue is 1.5, chroma 0.3825, x
    // 0.19125 and m 0.4675, so sector 1 gives about (0.66, 0.85, 0.47).
    const float chroma = v * s, x = chroma * (1 - std::fabs(std::fmod(hue, 2.0f) - 1)), m = v - chroma;
    float r = 0, g = 0, b = 0;
    switch (static_cast<int>(hue)) {
    case 0: r = chroma, g = x; break;
    case 1: r = x, g = chroma; break;
    case 2: g = chroma, b = x; break;
    case 3: g = x, b = chroma; break;
    case 4: r = x, b = chroma; break;
    default: r = chroma, b = x; break;
    }
    return {r + m, g + m, b + m, 1};
}

// Goes from the topmost item down and stops at the first raycast target under the point. If that
// has no selectable at or above it, handler stays unset and nothing further down is tried, so
// plain art can cover a button.
PointerHit HitTest(const DisplayList& list, Vector2 p)
{
    PointerHit hit;
    for (auto it = list.items.rbegin(); it != list.items.rend(); ++it) {
        if (!it->raycastTarget || !it->Contains(p)) continue;
        hit.target = it->widget;
        // The click goes to the nearest selectable at or above what the pointer is over.
        for (Ui::Widget* w = const_cast<Ui::Widget*>(it->widget); w; w = w->Parent())
            if (auto* s = dynamic_cast<Ui::Selectable*>(w)) {
                hit.handler = s;
                break;
            }
        return hit;
    }
    return hit;
}

// Returns the path only when a button or toggle reports that it took the click. An empty string
// covers the rest: nothing hit, no handler, a click refused, or another kind of selectable.
std::string ClickAt(const DisplayList& list, Vector2 p)
{
    PointerHit hit = HitTest(list, p);
    if (!hit.handler) return "";
    // Read before the click, since what the click sets off may move or destroy the widget.
    const std::string path = hit.handler->Path();
    bool reached = false;
    if (auto* button = dynamic_cast<Ui::Button*>(hit.handler))
        reached = button->Click();
    else if (auto* toggle = dynamic_cast<Ui::Toggle*>(hit.handler))
        reached = toggle->Click();
    return reached ? path : "";
}

}  // namespace Platform::Render
