#pragma once
// Offline matches drawn: `pardavel shot` (one frame of a seeded match as a PNG, headless, on
// the simulated clock) and `pardavel offline --window` (the match in a window). The commands
// parse their own options; without the renderer they say so and exit 2.
#include <ostream>
#include <string>
#include <vector>

#ifdef PARDAVEL_RENDER
namespace Platform::Render {
class Fonts;
}
#endif

namespace App {

// Whether `offline` was asked for a window, a person or pictures.
bool WantsScreen(const std::vector<std::string>& offlineArgs);
int RunScreenOffline(const std::vector<std::string>& args, std::ostream& out, std::ostream& err);
int RunShot(const std::vector<std::string>& args, std::ostream& out, std::ostream& err);
// The option lines for --help.
const char* ScreenHelp();
#ifdef PARDAVEL_RENDER
// The text measure and the art's stand-in colours, as drawn frames need them; the fonts, or
// null when they are missing.
Platform::Render::Fonts* PrepareScreenDrawing();
#endif

}  // namespace App
