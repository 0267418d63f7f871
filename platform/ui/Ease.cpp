/*
 * Computes each easing curve in closed form from the progress alone, with no state between calls.
 * The in-out curves are two halves that meet at 0.5.
 */
#include "platform/ui/Ease.h"

#include <algorithm>
#include <cmath>
#include <numbers>

namespace Platform::Ui {

double Evaluate(Ease ease, double t) {
    // Callers may overshoot the end of a tween. OutCirc also depends on this clamp: at t = 2.5 its
    // square root would get a negative number.
    t = std::clamp(t, 0.0, 1.0);
    constexpr double s = 1.70158;  // the usual overshoot of the back eases
    switch (ease) {
        case Ease::Linear: return t;
        case Ease::InQuad: return t * t;
        case Ease::OutQuad: return t * (2 - t);
        // Both branches give 0.5 at t = 0.5, so the curve does not jump.
        case Ease::InOutQuad: return t < 0.5 ? 2 * t * t : -1 + (4 - 2 * t) * t;
        case Ease::InCubic: return t * t * t;
        case Ease::OutCubic: {
            double u = t - 1;
            return u * u * u + 1;
        }
        case Ease::InOutCubic: {
            if (t < 0.5) return 4 * t * t * t;
            double u = 2 * t - 2;
            return 0.5 * u * u * u + 1;
        }
        // The back eases leave [0, 1] on purpose: at t = 0.5 this gives about -0.088 and OutBack
        // about 1.088, so the result must not be used as a bounded fraction.
        case Ease::InBack: return t * t * ((s + 1) * t - s);
        case Ease::OutBack: {
            double u = t - 1;
            return u * u * ((s + 1) * u + s) + 1;
        }
        case Ease::InOutBack: {
            double s2 = s * 1.525;
            double u = t * 2;
            if (u < 1) return 0.5 * (u * u * ((s2 + 1) * u - s2));
            u -= 2;
            return 0.5 * (u * u * ((s2 + 1) * u + s2) + 2);
        }
        case Ease::InSine: return 1 - std::cos(t * std::numbers::pi / 2);
        case Ease::OutSine: return std::sin(t * std::numbers::pi / 2);
        case Ease::InOutSine: return -(std::cos(std::numbers::pi * t) - 1) / 2;
        case Ease::OutCirc: return std::sqrt(1 - (t - 1) * (t - 1));
        case Ease::OutQuart: return 1 - std::pow(1 - t, 4);
        case Ease::InOutQuart: return t < 0.5 ? 8 * std::pow(t, 4) : 1 - std::pow(-2 * t + 2, 4) / 2;
        case Ease::InOutQuint: return t < 0.5 ? 16 * std::pow(t, 5) : 1 - std::pow(-2 * t + 2, 5) / 2;
    }
    // Reached only by a value outside the enumeration, which is treated as linear.
    return t;
}

}  // namespace Platform::Ui
