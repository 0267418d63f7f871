#pragma once
// A node of the headless widget tree. A widget owns its children; its path is the names
// from the root joined by "/", and Find resolves such a path among the descendants (the
// first child of a name wins when names repeat). Concrete widgets (Text, Button, ...)
// derive from it.
#include <memory>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "platform/ui/RectTransform.h"

namespace Platform::Ui {

// Sizes a widget to its preferred size on the axes set to PreferredSize, when a layout
// rebuild runs (see Layout.h).
enum class FitMode { Unconstrained, PreferredSize };
struct ContentSizeFitter {
    FitMode horizontalFit = FitMode::Unconstrained;
    FitMode verticalFit = FitMode::Unconstrained;
};

class Widget {
public:
    explicit Widget(std::string name);
    virtual ~Widget();
    Widget(const Widget&) = delete;
    Widget& operator=(const Widget&) = delete;

    const std::string& Name() const { return name_; }
    void SetName(std::string name) { name_ = std::move(name); }

    Widget* Parent() const { return parent_; }
    Widget& Root();
    size_t ChildCount() const { return children_.size(); }
    Widget& Child(size_t index) const { return *children_.at(index); }
    // The index of this widget among its parent's children (0 for a root).
    size_t SiblingIndex() const;

    // Creates a child of type T (constructed from the name and args) as the last child.
    template <class T = Widget, class... A>
    T& Add(std::string name, A&&... args) {
        auto child = std::make_unique<T>(std::move(name), std::forward<A>(args)...);
        T& ref = *child;
        Adopt(std::move(child));
        return ref;
    }
    Widget& Adopt(std::unique_ptr<Widget> child);
    // Moves this widget (with its subtree) to the end of another parent's children. Refused
    // (false) for a root, or when the new parent is this widget or lies below it.
    bool SetParent(Widget& newParent);
    // Moves this widget to the end of its parent's children (drawn last, on top).
    void SetAsLastSibling();
    // Destroys a direct child (and its subtree). Returns false when it is not our child.
    bool DestroyChild(Widget& child);
    void DestroyChildren();

    bool ActiveSelf() const { return active_; }
    void SetActive(bool on) { active_ = on; }
    // Active itself and every ancestor active.
    bool ActiveInHierarchy() const;

    RectTransform& Rect() { return rect_; }
    const RectTransform& Rect() const { return rect_; }
    // The widget's size, resolved through its ancestors (a root's size is its size delta).
    Vector2 Size() const;
    // Off on both axes unless set.
    ContentSizeFitter contentSizeFitter;

    // Resolves "A/B/C" relative to this widget. An empty path, an empty segment or a
    // missing name gives nullptr.
    Widget* Find(std::string_view path) const;
    template <class T>
    T* Find(std::string_view path) const {
        return dynamic_cast<T*>(Find(path));
    }
    // Names from the root to this widget, joined by "/".
    std::string Path() const;

    // The nearest ancestor (not this widget) of type T, or nullptr.
    template <class T>
    T* FindInParents() const {
        for (Widget* w = parent_; w; w = w->parent_)
            if (auto* t = dynamic_cast<T*>(w)) return t;
        return nullptr;
    }

    // Expires when the widget is destroyed; tweens hold it to stop touching a dead widget.
    std::weak_ptr<void> LifeToken() const { return life_; }

private:
    std::string name_;
    Widget* parent_ = nullptr;
    std::vector<std::unique_ptr<Widget>> children_;
    bool active_ = true;
    RectTransform rect_;
    std::shared_ptr<int> life_ = std::make_shared<int>(0);
};

// The roots of the widget trees on screen (canvases); a path's first segment names a root,
// as in "Canvas/Popup/OkButton".
class UiRoot {
public:
    template <class T = Widget, class... A>
    static T& Create(std::string name, A&&... args) {
        auto root = std::make_unique<T>(std::move(name), std::forward<A>(args)...);
        T& ref = *root;
        Add(std::move(root));
        return ref;
    }
    static Widget& Add(std::unique_ptr<Widget> root);
    static Widget* Find(std::string_view path);
    template <class T>
    static T* Find(std::string_view path) {
        return dynamic_cast<T*>(Find(path));
    }
    // The roots in creation order; nullptr past the end.
    static Widget* At(size_t index);
    static bool Destroy(std::string_view rootName);
    static void Clear();
    static size_t Count();
};

}  // namespace Platform::Ui
