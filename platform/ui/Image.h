#pragma once
// A picture: a sprite named by id (or a loaded texture), a tint and a fill amount in [0, 1]
// for radial and bar fills.
#include <algorithm>
#include <cmath>
#include <memory>
#include <string>

#include "platform/ui/Color.h"
#include "platform/ui/Texture2D.h"
#include "platform/ui/Widget.h"

namespace Platform::Ui {

class Image : public Widget {
public:
    explicit Image(std::string name, std::string spriteId = {})
        : Widget(std::move(name)), spriteId(std::move(spriteId)) {}

    std::string spriteId;
    Color color = Color::White();
    // A texture from downloaded bytes; nullptr when there is none (or it was unusable).
    std::shared_ptr<const Texture2D> texture;

    float FillAmount() const { return fillAmount_; }
    void SetFillAmount(float amount) {
        if (std::isnan(amount)) return;
        fillAmount_ = std::clamp(amount, 0.0f, 1.0f);
    }

private:
    float fillAmount_ = 1;
};

}  // namespace Platform::Ui
