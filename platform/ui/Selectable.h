#pragma once
// The base of widgets a player can operate (buttons, toggles, sliders, input fields).
// A simulated click reaches one only when it is active in the hierarchy, interactable
// itself, and every canvas group above it is interactable and blocks raycasts.
#include <string>

#include "platform/ui/Widget.h"

namespace Platform::Ui {

class Selectable : public Widget {
public:
    explicit Selectable(std::string name) : Widget(std::move(name)) {}

    bool interactable = true;

    // Interactable itself and under no non-interactable canvas group.
    bool IsInteractable() const;
    // What a pointer click needs: active, interactable and reachable through the groups.
    bool CanReceiveClick() const;
    // The product of the alphas of the canvas groups above.
    float GroupAlpha() const;
};

}  // namespace Platform::Ui
