/*
 * A plain value type that starts as opaque white; equality compares the channels exactly, and
 * nothing here clamps them, so callers keep the range.
 */
#pragma once
// An RGBA colour with channels in [0, 1].

namespace Platform::Ui {

struct Color {
    float r = 1;
    float g = 1;
    float b = 1;
    float a = 1;
    friend bool operator==(const Color&, const Color&) = default;

    static constexpr Color White() { return {1, 1, 1, 1}; }
    static constexpr Color Black() { return {0, 0, 0, 1}; }
    static constexpr Color Clear() { return {0, 0, 0, 0}; }
    Color WithAlpha(float alpha) const { return {r, g, b, alpha}; }
};

}  // namespace Platform::Ui
