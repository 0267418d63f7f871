/*
 * Funnels changes of value, range and rounding through Set, which clamps, stores and then notifies
 * only if the stored value changed.
 */
#include "platform/ui/Slider.h"

#include <algorithm>
#include <cmath>

#include "platform/core/Debug.h"

namespace Platform::Ui {

float Slider::Clamp(float value) const {
    // The range may be given in reverse, and std::clamp needs its bounds in order.
    float lo = std::min(min_, max_);
    float hi = std::max(min_, max_);
    if (wholeNumbers_) value = std::round(value);
    // Between 0.2 and 0.8 with whole numbers on, 0.6 rounds to 1 and ends at 0.8.
    value = std::clamp(value, lo, hi);
    // Rounding may not land inside a fractional range; the bounds win.
    return value;
}

void Slider::Set(float value, bool notify) {
    if (std::isnan(value)) {
        Debug::LogWarning("Slider " + Name() + ": refused a value that is not a number");
        return;
    }
    float next = Clamp(value);
    if (next == value_) return;
    value_ = next;
    if (notify) onValueChanged.Invoke(value_);
}

void Slider::SetRange(float minValue, float maxValue) {
    if (std::isnan(minValue) || std::isnan(maxValue)) {
        Debug::LogWarning("Slider " + Name() + ": refused a range that is not a number");
        return;
    }
    min_ = minValue;
    max_ = maxValue;
    Set(value_, true);
}

void Slider::SetWholeNumbers(bool on) {
    wholeNumbers_ = on;
    Set(value_, true);
}

float Slider::NormalizedValue() const {
    // An empty range would divide by zero.
    if (max_ == min_) return 0;
    return (value_ - min_) / (max_ - min_);
}

void Slider::SetNormalizedValue(float t) {
    if (std::isnan(t)) return;
    t = std::clamp(t, 0.0f, 1.0f);
    // Works for reversed ranges too: from 10 to 0, a t of 0.25 gives 7.5.
    SetValue(min_ + (max_ - min_) * t);
}

bool Slider::DragTo(float normalized) {
    if (!CanReceiveClick()) return false;
    SetNormalizedValue(normalized);
    // True means the pointer reached the slider, even if the value stayed the same.
    return true;
}

}  // namespace Platform::Ui
