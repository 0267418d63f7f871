#pragma once
// Where a widget sits inside its parent: anchors as fractions of the parent's rect, a pivot
// as a fraction of its own rect, a size delta added to the anchored span, and the position
// of the pivot relative to the anchor point.
#include "platform/ui/Vector2.h"

namespace Platform::Ui {

struct RectTransform {
    Vector2 anchorMin{0.5f, 0.5f};
    Vector2 anchorMax{0.5f, 0.5f};
    Vector2 pivot{0.5f, 0.5f};
    Vector2 sizeDelta{100, 100};
    Vector2 anchoredPosition{0, 0};
    Vector3 localScale{1, 1, 1};
    Vector3 localEulerAngles{0, 0, 0};

    // The widget's own size for a parent of the given size.
    Vector2 SizeIn(Vector2 parentSize) const {
        return parentSize * (anchorMax - anchorMin) + sizeDelta;
    }
    // The lower-left corner of the widget's rect in the parent's space (origin at the
    // parent's lower-left corner).
    Vector2 MinCornerIn(Vector2 parentSize) const {
        Vector2 anchorLo = parentSize * anchorMin;
        Vector2 anchorHi = parentSize * anchorMax;
        Vector2 anchorRef = anchorLo + (anchorHi - anchorLo) * pivot;
        return anchorRef + anchoredPosition - SizeIn(parentSize) * pivot;
    }
    // Stretches to fill the parent exactly.
    void Stretch() {
        anchorMin = {0, 0};
        anchorMax = {1, 1};
        sizeDelta = {0, 0};
        anchoredPosition = {0, 0};
    }
};

}  // namespace Platform::Ui
