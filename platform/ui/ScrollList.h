#pragma once
// A scrolled list: its items are the children of the "Content" child, and the scroll
// position is normalized per axis (0 = left / bottom, 1 = right / top).
#include <string>
#include <utility>

#include "platform/ui/UiEvent.h"
#include "platform/ui/Vector2.h"
#include "platform/ui/Widget.h"

namespace Platform::Ui {

class ScrollList : public Widget {
public:
    explicit ScrollList(std::string name) : Widget(std::move(name)), content_(&Add("Content")) {}

    UiEvent<Vector2> onValueChanged;
    bool horizontal = false;
    bool vertical = true;

    Widget& Content() const { return *content_; }
    template <class T = Widget, class... A>
    T& AddItem(std::string name, A&&... args) {
        return content_->Add<T>(std::move(name), std::forward<A>(args)...);
    }
    size_t ItemCount() const { return content_->ChildCount(); }
    Widget& Item(size_t index) const { return content_->Child(index); }
    void ClearItems() { content_->DestroyChildren(); }

    Vector2 NormalizedPosition() const { return position_; }
    // Each axis clamped to [0, 1]; NaN keeps the old value.
    void SetNormalizedPosition(Vector2 position);
    void SetVerticalNormalizedPosition(float y) { SetNormalizedPosition({position_.x, y}); }
    void SetHorizontalNormalizedPosition(float x) { SetNormalizedPosition({x, position_.y}); }

private:
    Widget* content_;
    // A new list shows its top.
    Vector2 position_{0, 1};
};

}  // namespace Platform::Ui
