#pragma once
// The match screen's art is not on this machine: every sprite is a name with a stand-in colour,
// and every skeletal animation a name with a length. Both tables ship beside the screen's art
// configuration ("standInColours": name -> "#RRGGBB", "animationLengths": name -> seconds).
#include <map>
#include <optional>
#include <string>
#include <string_view>

#include "platform/ui/Color.h"

namespace BoardGame::Kovra::Screen {

class ScreenArtStandIns {
public:
    // Reads both tables and fills the skeletal animations' length table. Bad entries are
    // logged and skipped; false only when the text is not a JSON object.
    bool Load(std::string_view json);
    bool LoadFile(const std::string& path);
    std::optional<Platform::Ui::Color> ColourOf(std::string_view sprite) const;
    const std::map<std::string, Platform::Ui::Color, std::less<>>& Colours() const { return colours_; }

private:
    std::map<std::string, Platform::Ui::Color, std::less<>> colours_;
};

}  // namespace BoardGame::Kovra::Screen
