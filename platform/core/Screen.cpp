/*
 * Keeps the screen's width and height in two atomics shared by the whole process, which start as a
 * portrait size and change only through SetSize.
 */
#include "platform/core/Screen.h"

#include <atomic>
#include <string>

#include "platform/core/Debug.h"

namespace Platform {
namespace {
std::atomic<int> width{1080};
std::atomic<int> height{1920};
}  // namespace

int Screen::Width() { return width; }
int Screen::Height() { return height; }
// Cast before dividing: 1080 / 1920 gives 0.5625, not integer 0.
float Screen::Aspect() { return static_cast<float>(width) / static_cast<float>(height); }

void Screen::SetSize(int w, int h) {
    if (w <= 0 || h <= 0) {
        Debug::LogError("[Screen] refused size " + std::to_string(w) + "x" + std::to_string(h));
        return;
    }
    width = w;
    height = h;
}

}  // namespace Platform
