#pragma once
// Groups a subtree for fading and input: a non-interactable group makes every selectable
// below it non-interactable, and one that does not block raycasts lets no click reach them.
#include <algorithm>
#include <cmath>
#include <string>

#include "platform/ui/Widget.h"

namespace Platform::Ui {

class CanvasGroup : public Widget {
public:
    explicit CanvasGroup(std::string name) : Widget(std::move(name)) {}

    float Alpha() const { return alpha_; }
    void SetAlpha(float alpha) {
        if (std::isnan(alpha)) return;
        alpha_ = std::clamp(alpha, 0.0f, 1.0f);
    }
    bool interactable = true;
    bool blocksRaycasts = true;

private:
    float alpha_ = 1;
};

}  // namespace Platform::Ui
