/*
 * Answers whether a widget can be operated by walking its ancestors and consulting each canvas
 * group on the way. Nothing is cached, so a changed group or a new parent counts at the next call.
 */
#include "platform/ui/Selectable.h"

#include "platform/ui/CanvasGroup.h"

namespace Platform::Ui {

bool Selectable::IsInteractable() const {
    if (!interactable) return false;
    for (Widget* w = Parent(); w; w = w->Parent())
        if (auto* g = dynamic_cast<CanvasGroup*>(w); g && !g->interactable) return false;
    return true;
}

bool Selectable::CanReceiveClick() const {
    if (!ActiveInHierarchy() || !IsInteractable()) return false;
    for (Widget* w = Parent(); w; w = w->Parent())
        if (auto* g = dynamic_cast<CanvasGroup*>(w); g && !g->blocksRaycasts) return false;
    return true;
}

float Selectable::GroupAlpha() const {
    float alpha = 1;
    // Nested groups multiply: two at 0.5 give 0.25.
    for (Widget* w = Parent(); w; w = w->Parent())
        if (auto* g = dynamic_cast<CanvasGroup*>(w)) alpha *= g->Alpha();
    return alpha;
}

}  // namespace Platform::Ui
