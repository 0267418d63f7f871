#pragma once
// A picture: a sprite named by id (or a loaded texture), a tint and, for a filled image, how
// much of it shows (a fill amount in [0, 1], swept radially or as a bar).
#include <algorithm>
#include <cmath>
#include <memory>
#include <string>

#include "platform/ui/Color.h"
#include "platform/ui/Texture2D.h"
#include "platform/ui/Widget.h"

namespace Platform::Ui {

enum class ImageType { Simple, Filled };
enum class FillMethod { Horizontal, Vertical, Radial360 };
// Where a fill starts: for a radial fill the side the sweep starts from; for a bar fill
// Bottom/Left (0) or Top/Right (1).
enum class FillOrigin { Bottom = 0, Right = 1, Top = 2, Left = 3 };

class Image : public Widget {
public:
    explicit Image(std::string name, std::string spriteId = {})
        : Widget(std::move(name)), spriteId(std::move(spriteId)) {}

    std::string spriteId;
    Color color = Color::White();
    // A texture from downloaded bytes; nullptr when there is none (or it was unusable).
    std::shared_ptr<const Texture2D> texture;
    ImageType type = ImageType::Simple;
    FillMethod fillMethod = FillMethod::Radial360;
    FillOrigin fillOrigin = FillOrigin::Top;
    bool fillClockwise = true;
    // Whether the picture catches pointer input (drawn pictures on top of a button do).
    bool raycastTarget = true;

    // The usual countdown ring: radial, clockwise from the top.
    void SetRadialFill() {
        type = ImageType::Filled;
        fillMethod = FillMethod::Radial360;
        fillOrigin = FillOrigin::Top;
        fillClockwise = true;
    }
    void SetHorizontalFill(bool fromLeft = true) {
        type = ImageType::Filled;
        fillMethod = FillMethod::Horizontal;
        fillOrigin = fromLeft ? FillOrigin::Bottom : FillOrigin::Right;
    }

    float FillAmount() const { return fillAmount_; }
    void SetFillAmount(float amount) {
        if (std::isnan(amount)) return;
        fillAmount_ = std::clamp(amount, 0.0f, 1.0f);
    }

private:
    float fillAmount_ = 1;
};

}  // namespace Platform::Ui
