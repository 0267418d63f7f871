#pragma once
// A value between minValue and maxValue (either order), always kept inside the range.
#include <string>

#include "platform/ui/Selectable.h"
#include "platform/ui/UiEvent.h"

namespace Platform::Ui {

class Slider : public Selectable {
public:
    explicit Slider(std::string name, float minValue = 0, float maxValue = 1)
        : Selectable(std::move(name)), min_(minValue), max_(maxValue), value_(minValue) {}

    UiEvent<float> onValueChanged;

    float MinValue() const { return min_; }
    float MaxValue() const { return max_; }
    float Value() const { return value_; }
    bool WholeNumbers() const { return wholeNumbers_; }

    // Clamped into the range (rounded when whole numbers); NaN is refused.
    void SetValue(float value) { Set(value, true); }
    void SetValueWithoutNotify(float value) { Set(value, false); }
    // A new range re-clamps the value and reports it when that changes it.
    void SetRange(float minValue, float maxValue);
    void SetWholeNumbers(bool on);

    // 0 at minValue, 1 at maxValue.
    float NormalizedValue() const;
    void SetNormalizedValue(float t);

    // A simulated drag to a fraction of the track, when the pointer can reach the slider.
    bool DragTo(float normalized);

private:
    void Set(float value, bool notify);
    float Clamp(float value) const;
    float min_;
    float max_;
    float value_;
    bool wholeNumbers_ = false;
};

}  // namespace Platform::Ui
