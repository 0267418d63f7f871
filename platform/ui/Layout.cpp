/*
 * Turns preferred sizes into child rects. ForceRebuildLayoutImmediate goes depth first: a widget's
 * children are finished, then its own fitter sets its size delta, then an enabled group places its
 * active children inside that size. Preferred sizes are worked out on demand and never stored; for
 * nested groups that control child sizes, the query recurses down the tree. Text sizes come from
 * one measurer slot shared by the whole program.
 */
#include "platform/ui/Layout.h"

#include <algorithm>

namespace Platform::Ui {

namespace {

TextMeasurer::Measure& Installed() {
    static TextMeasurer::Measure measure;
    return measure;
}

// 0 for left/upper, 0.5 for centre/middle, 1 for right/lower.
float AlignX(TextAnchor a) {
    switch (a) {
        case TextAnchor::UpperCenter: case TextAnchor::MiddleCenter: case TextAnchor::LowerCenter: return 0.5f;
        case TextAnchor::UpperRight: case TextAnchor::MiddleRight: case TextAnchor::LowerRight: return 1;
        default: return 0;
    }
}
float AlignY(TextAnchor a) {
    switch (a) {
        case TextAnchor::MiddleLeft: case TextAnchor::MiddleCenter: case TextAnchor::MiddleRight: return 0.5f;
        case TextAnchor::LowerLeft: case TextAnchor::LowerCenter: case TextAnchor::LowerRight: return 1;
        default: return 0;
    }
}

// Returns a reference, so the same helper reads and writes an axis. Passing h gives the group's
// main axis and !h its cross axis, which lets one routine serve rows and columns.
float& Along(Vector2& v, bool x) { return x ? v.x : v.y; }

// The size a group gives a child: its preferred size on controlled axes, else its own.
Vector2 ChildSize(const LayoutGroup& group, const Widget& child) {
    Vector2 size = child.Size();
    if (group.childControlWidth || group.childControlHeight) {
        Vector2 preferred = LayoutRebuilder::PreferredSize(child);
        if (group.childControlWidth) size.x = preferred.x;
        if (group.childControlHeight) size.y = preferred.y;
    }
    return size;
}

// Sums the active children along the main axis and takes the largest across it. A row with widths
// 100 and 50, spacing 10 and side paddings of 5 asks for 150 + 10 + 10 = 170.
Vector2 GroupPreferred(const LayoutGroup& group) {
    bool h = group.IsHorizontal();
    float main = 0, cross = 0;
    int n = 0;
    for (size_t i = 0; i < group.ChildCount(); ++i) {
        const Widget& c = group.Child(i);
        if (!c.ActiveSelf()) continue;
        Vector2 s = ChildSize(group, c);
        main += Along(s, h);
        cross = std::max(cross, Along(s, !h));
        ++n;
    }
    // Only active children are counted, so a hidden one leaves no gap. Without the test an empty
    // group would subtract one spacing.
    if (n > 1) main += group.spacing * static_cast<float>(n - 1);
    Vector2 out;
    Along(out, h) = main;
    Along(out, !h) = cross;
    out.x += group.padding.left + group.padding.right;
    out.y += group.padding.top + group.padding.bottom;
    return out;
}

void PlaceChildren(LayoutGroup& group) {
    bool h = group.IsHorizontal();
    Vector2 own = group.Size();
    // Content already includes the padding, so own minus content is the free space the alignment
    // shares out. A 170 wide row centred in 300 with left padding 5 starts at 5 + 130 * 0.5 = 70.
    // Content larger than the group makes this negative, and the row then overflows on the side
    // the alignment decides.
    Vector2 content = GroupPreferred(group);
    float alignX = AlignX(group.childAlignment), alignY = AlignY(group.childAlignment);
    float innerW = own.x - group.padding.left - group.padding.right;
    float innerH = own.y - group.padding.top - group.padding.bottom;
    // Offsets from the group's top-left corner, growing rightwards and downwards.
    float cursor = h ? group.padding.left + (own.x - content.x) * alignX
                     : group.padding.top + (own.y - content.y) * alignY;
    for (size_t i = 0; i < group.ChildCount(); ++i) {
        Widget& c = group.Child(i);
        if (!c.ActiveSelf()) continue;
        Vector2 size = ChildSize(group, c);
        float x, y;
        if (h) {
            x = cursor;
            y = group.padding.top + (innerH - size.y) * alignY;
            cursor += size.x + group.spacing;
        } else {
            x = group.padding.left + (innerW - size.x) * alignX;
            y = cursor;
            cursor += size.y + group.spacing;
        }
        RectTransform& r = c.Rect();
        // Both anchors sit on the parent's upper-left corner, so the anchored span is zero and
        // sizeDelta is the whole size.
        r.anchorMin = r.anchorMax = {0, 1};
        r.sizeDelta = size;
        // Moves from the child's top-left corner to its pivot, and negates y because rects grow
        // upwards. A 100 x 40 child at x 70, y 5 with a centred pivot gets {120, -25}.
        r.anchoredPosition = {x + size.x * r.pivot.x, -(y + size.y * (1 - r.pivot.y))};
    }
}

void Fit(Widget& w) {
    const ContentSizeFitter& f = w.contentSizeFitter;
    if (f.horizontalFit == FitMode::Unconstrained && f.verticalFit == FitMode::Unconstrained) return;
    Vector2 preferred = LayoutRebuilder::PreferredSize(w);
    // A root has no span to subtract, so its delta is the full preferred size. Under a parent 400
    // wide, anchors 0.25 to 0.5 span 100, and a preferred width of 120 leaves a delta of 20.
    Vector2 parent = w.Parent() ? w.Parent()->Size() : Vector2{};
    RectTransform& r = w.Rect();
    // The anchored span counts towards the size, so the delta is what remains of it.
    if (f.horizontalFit == FitMode::PreferredSize)
        r.sizeDelta.x = preferred.x - parent.x * (r.anchorMax.x - r.anchorMin.x);
    if (f.verticalFit == FitMode::PreferredSize)
        r.sizeDelta.y = preferred.y - parent.y * (r.anchorMax.y - r.anchorMin.y);
}

}  // namespace

void TextMeasurer::Install(Measure measure) { Installed() = std::move(measure); }

Vector2 TextMeasurer::PreferredSize(const Text& text) {
    if (Installed()) return Installed()(text);
    return Headless(text);
}

// At font size 10, "ab\nabc" has a longest line of 3 and 2 lines, giving about 16.5 x 24. A
// trailing newline counts as one more line.
Vector2 TextMeasurer::Headless(const Text& text) {
    const std::string& s = text.GetText();
    if (s.empty()) return {0, 0};
    size_t longest = 0, current = 0, lines = 1;
    for (unsigned char ch : s) {
        if (ch == '\n') {
            longest = std::max(longest, current);
            current = 0;
            ++lines;
        } else if ((ch & 0xC0) != 0x80) {
            ++current;  // counts code points, not UTF-8 bytes
        }
    }
    // The last line has no newline to close it, so it is compared here.
    longest = std::max(longest, current);
    return {0.55f * text.fontSize * static_cast<float>(longest), 1.2f * text.fontSize * static_cast<float>(lines)};
}

namespace LayoutRebuilder {

Vector2 PreferredSize(const Widget& widget) {
    // A disabled group falls through and reports its current size.
    if (auto* g = dynamic_cast<const LayoutGroup*>(&widget); g && g->enabled) return GroupPreferred(*g);
    if (auto* t = dynamic_cast<const Text*>(&widget)) return TextMeasurer::PreferredSize(*t);
    return widget.Size();
}

void ForceRebuildLayoutImmediate(Widget& widget) {
    for (size_t i = 0; i < widget.ChildCount(); ++i) ForceRebuildLayoutImmediate(widget.Child(i));
    // The fitter must run after the children, whose sizes feed the preferred size, and before
    // PlaceChildren, which aligns within the group's final size.
    Fit(widget);
    if (auto* g = dynamic_cast<LayoutGroup*>(&widget); g && g->enabled) PlaceChildren(*g);
}

}  // namespace LayoutRebuilder

}  // namespace Platform::Ui
