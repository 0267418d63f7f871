/*
 * Keeps the widget trees linked: each node owns its children through unique_ptr and points back at
 * its parent with a raw pointer, while one function-local list owns the roots. Name lookups walk
 * down from a root or a node; size, activity and path are worked out by walking up the parent
 * pointers on each call, so none of them is cached. The destroying calls take nodes out of their
 * owning list first, so a destructor that looks through that list no longer finds them.
 */
#include "platform/ui/Widget.h"

#include <algorithm>

namespace Platform::Ui {

namespace {

// Splits off the first segment of a path; false when the segment is empty.
bool NextSegment(std::string_view& rest, std::string_view& segment) {
    size_t slash = rest.find('/');
    segment = rest.substr(0, slash);
    // "A/B" gives the segment "A" and leaves "B"; a lone "B" leaves nothing, which is how Find
    // knows it has reached the last name.
    rest = slash == std::string_view::npos ? std::string_view{} : rest.substr(slash + 1);
    return !segment.empty();
}

std::vector<std::unique_ptr<Widget>>& Roots() {
    static std::vector<std::unique_ptr<Widget>> roots;
    return roots;
}

}  // namespace

Widget::Widget(std::string name) : name_(std::move(name)) {}

Widget::~Widget() {
    // Children go first, deepest first, while their parent pointers are still valid.
    while (!children_.empty()) children_.pop_back();
}

Widget& Widget::Root() {
    Widget* w = this;
    while (w->parent_) w = w->parent_;
    return *w;
}

size_t Widget::SiblingIndex() const {
    if (!parent_) return 0;
    for (size_t i = 0; i < parent_->children_.size(); ++i)
        if (parent_->children_[i].get() == this) return i;
    return 0;
}

// The child must not be null, as it is dereferenced at once. The returned reference survives later
// growth of the list, because the list holds pointers and not the widgets themselves.
Widget& Widget::Adopt(std::unique_ptr<Widget> child) {
    child->parent_ = this;
    children_.push_back(std::move(child));
    return *children_.back();
}

bool Widget::SetParent(Widget& newParent) {
    if (!parent_) return false;
    // Walks up from the new parent; meeting this widget on the way means the move would make it
    // its own ancestor, and the upward walks would then never end.
    for (Widget* w = &newParent; w; w = w->parent_)
        if (w == this) return false;
    // Already in place: this counts as success, and the position among the siblings is kept.
    if (parent_ == &newParent) return true;
    auto& siblings = parent_->children_;
    auto it = std::find_if(siblings.begin(), siblings.end(),
                           [&](const std::unique_ptr<Widget>& c) { return c.get() == this; });
    if (it == siblings.end()) return false;
    // The local pointer keeps the subtree alive between leaving the old list and joining the new
    // one; erasing the entry without it would destroy this widget.
    std::unique_ptr<Widget> self = std::move(*it);
    siblings.erase(it);
    newParent.Adopt(std::move(self));
    return true;
}

void Widget::SetAsLastSibling() {
    if (!parent_) return;
    auto& siblings = parent_->children_;
    auto it = std::find_if(siblings.begin(), siblings.end(), [&](const std::unique_ptr<Widget>& c) { return c.get() == this; });
    // Shifts the later siblings down by one and keeps their order: moving A in [A, B, C] gives [B,
    // C, A].
    if (it != siblings.end()) std::rotate(it, it + 1, siblings.end());
}

bool Widget::DestroyChild(Widget& child) {
    auto it = std::find_if(children_.begin(), children_.end(),
                           [&](const std::unique_ptr<Widget>& c) { return c.get() == &child; });
    if (it == children_.end()) return false;
    // Take it out of the list before destroying it, so the list is consistent throughout.
    std::unique_ptr<Widget> doomed = std::move(*it);
    children_.erase(it);
    doomed.reset();
    return true;
}

void Widget::DestroyChildren() {
    std::vector<std::unique_ptr<Widget>> doomed = std::move(children_);
    children_.clear();
    doomed.clear();
}

bool Widget::ActiveInHierarchy() const {
    for (const Widget* w = this; w; w = w->parent_)
        if (!w->active_) return false;
    return true;
}

// Recurses up to the root, whose size delta is absolute, then resolves each rect against its
// parent's size on the way back down.
Vector2 Widget::Size() const {
    if (!parent_) return rect_.sizeDelta;
    return rect_.SizeIn(parent_->Size());
}

Widget* Widget::Find(std::string_view path) const {
    if (path.empty()) return nullptr;
    const Widget* at = this;
    std::string_view rest = path;
    while (true) {
        std::string_view segment;
        if (!NextSegment(rest, segment)) return nullptr;
        const Widget* next = nullptr;
        for (const auto& c : at->children_) {
            if (c->name_ == segment) {
                next = c.get();
                break;
            }
        }
        if (!next) return nullptr;
        at = next;
        if (rest.empty()) {
            // A trailing "/" leaves an empty last segment, which is not a name.
            if (path.back() == '/') return nullptr;
            return const_cast<Widget*>(at);
        }
    }
}

std::string Widget::Path() const {
    std::vector<const Widget*> chain;
    for (const Widget* w = this; w; w = w->parent_) chain.push_back(w);
    std::string path;
    for (auto it = chain.rbegin(); it != chain.rend(); ++it) {
        if (!path.empty()) path += '/';
        path += (*it)->name_;
    }
    return path;
}

Widget& UiRoot::Add(std::unique_ptr<Widget> root) {
    Roots().push_back(std::move(root));
    return *Roots().back();
}

Widget* UiRoot::Find(std::string_view path) {
    size_t slash = path.find('/');
    std::string_view rootName = path.substr(0, slash);
    if (rootName.empty()) return nullptr;
    for (const auto& r : Roots()) {
        if (r->Name() != rootName) continue;
        if (slash == std::string_view::npos) return r.get();
        // The first root with a matching name decides the result; a later root of the same name is
        // not tried. "Canvas/" passes an empty path on and so gives nullptr.
        return r->Find(path.substr(slash + 1));
    }
    return nullptr;
}

Widget* UiRoot::At(size_t index) { return index < Roots().size() ? Roots()[index].get() : nullptr; }

bool UiRoot::Destroy(std::string_view rootName) {
    auto& roots = Roots();
    auto it = std::find_if(roots.begin(), roots.end(),
                           [&](const std::unique_ptr<Widget>& r) { return r->Name() == rootName; });
    if (it == roots.end()) return false;
    // Destroyed when the function returns, after the entry has left the list.
    std::unique_ptr<Widget> doomed = std::move(*it);
    roots.erase(it);
    return true;
}

void UiRoot::Clear() {
    std::vector<std::unique_ptr<Widget>> doomed = std::move(Roots());
    Roots().clear();
}

size_t UiRoot::Count() { return Roots().size(); }

}  // namespace Platform::Ui
