#pragma once
// Automatic layout, headless: horizontal and vertical layout groups place their active
// children in a row or column (padding, spacing, alignment), and a content size fitter sizes
// a widget to its preferred size. Nothing is laid out by itself: ForceRebuildLayoutImmediate
// recomputes a subtree, children first. Preferred text sizes come from a measurer the
// renderer installs; without one a character is 0.55 and a line 1.2 times the font size.
#include <functional>
#include <string>

#include "platform/ui/Text.h"
#include "platform/ui/Vector2.h"
#include "platform/ui/Widget.h"

namespace Platform::Ui {

struct RectOffset {
    float left = 0;
    float right = 0;
    float top = 0;
    float bottom = 0;
};

class LayoutGroup : public Widget {
public:
    RectOffset padding;
    float spacing = 0;
    TextAnchor childAlignment = TextAnchor::UpperLeft;
    // With control on, the group sets each child's size on that axis to the child's
    // preferred size; off, it keeps the child's own size.
    bool childControlWidth = false;
    bool childControlHeight = false;
    // A disabled group neither places its children nor reports a preferred size of its own.
    bool enabled = true;

    virtual bool IsHorizontal() const = 0;

protected:
    explicit LayoutGroup(std::string name) : Widget(std::move(name)) {}
};

class HorizontalLayoutGroup : public LayoutGroup {
public:
    explicit HorizontalLayoutGroup(std::string name) : LayoutGroup(std::move(name)) {}
    bool IsHorizontal() const override { return true; }
};

class VerticalLayoutGroup : public LayoutGroup {
public:
    explicit VerticalLayoutGroup(std::string name) : LayoutGroup(std::move(name)) {}
    bool IsHorizontal() const override { return false; }
};

class TextMeasurer {
public:
    using Measure = std::function<Vector2(const Text&)>;
    // An empty function puts the headless measure back.
    static void Install(Measure measure);
    static Vector2 PreferredSize(const Text& text);
    static Vector2 Headless(const Text& text);
};

namespace LayoutRebuilder {

// The size the widget asks for: a group's from its children, a text's from the measurer,
// anything else its current size.
Vector2 PreferredSize(const Widget& widget);
void ForceRebuildLayoutImmediate(Widget& widget);

}  // namespace LayoutRebuilder

}  // namespace Platform::Ui
