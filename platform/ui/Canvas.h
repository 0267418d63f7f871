#pragma once
// A nested canvas: with override sorting on, its subtree is drawn by its own sorting order
// instead of the tree order (higher orders on top), as a raised seat or a popup needs.
#include <string>

#include "platform/ui/Widget.h"

namespace Platform::Ui {

class Canvas : public Widget {
public:
    explicit Canvas(std::string name) : Widget(std::move(name)) {}

    bool overrideSorting = false;
    int sortingOrder = 0;

    // The sorting order that applies to a widget: that of the nearest canvas above it (or
    // itself) with override sorting on, else 0.
    static int EffectiveSortingOrder(const Widget& widget) {
        for (const Widget* w = &widget; w; w = w->Parent())
            if (auto* c = dynamic_cast<const Canvas*>(w); c && c->overrideSorting) return c->sortingOrder;
        return 0;
    }
};

}  // namespace Platform::Ui
