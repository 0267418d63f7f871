#pragma once
// The screen's size in pixels; tests and the app set it (portrait phone by default).
namespace Platform {

class Screen {
public:
    static int Width();
    static int Height();
    // Width over height.
    static float Aspect();
    // Non-positive sizes are refused with a logged error.
    static void SetSize(int width, int height);
};

}  // namespace Platform
