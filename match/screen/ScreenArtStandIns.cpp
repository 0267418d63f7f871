/*
 * Parses a JSON text into two lookup tables: sprite colours, which stay in the object for
 * ColourOf, and animation lengths, which go to SkeletonGraphic through a static call and so are
 * not tied to this object. LoadFile only reads the bytes and hands them to Load, so both ways in
 * treat bad entries alike. Load before looking up: an unknown sprite answers nullopt.
 */
#include "match/screen/ScreenArtStandIns.h"

#include <fstream>
#include <sstream>

#include "foundation/JsonNode.h"
#include "platform/core/Debug.h"
#include "platform/ui/SkeletonGraphic.h"

namespace BoardGame::Kovra::Screen {

namespace {

// Accepts exactly '#' and six hex digits of either case; 16 marks a character that is no hex
// digit. "#FF8000" gives 0xFF8000, so red is 255/255 = 1, green 128/255 or about 0.5, and blue 0.
// Alpha is fixed at 1.
std::optional<Platform::Ui::Color> ParseHex(const std::string& text)
{
    if (text.size() != 7 || text[0] != '#') return std::nullopt;
    unsigned value = 0;
    for (size_t i = 1; i < 7; ++i) {
        char c = text[i];
        unsigned d = c >= '0' && c <= '9' ? unsigned(c - '0')
                   : c >= 'a' && c <= 'f' ? unsigned(c - 'a' + 10)
                   : c >= 'A' && c <= 'F' ? unsigned(c - 'A' + 10)
                                          : 16u;
        if (d == 16) return std::nullopt;
        value = value * 16 + d;
    }
    return Platform::Ui::Color{((value >> 16) & 0xFF) / 255.0f, ((value >> 8) & 0xFF) / 255.0f, (value & 0xFF) / 255.0f, 1};
}

}  // namespace

bool ScreenArtStandIns::Load(std::string_view json)
{
    Foundation::JsonNode root = Foundation::JsonNode::ParseJsonString(json);
    if (!root.IsObject()) {
        Platform::Debug::LogError("ScreenArtStandIns: the art configuration is not a JSON object");
        return false;
    }
    Foundation::JsonNode colours = root["standInColours"];
    // A table that is not an object is passed over without a warning, and Load still returns true.
    for (size_t i = 0; colours.IsObject() && i < colours.Count(); ++i) {
        const std::string& name = colours.Keys()[i];
        if (auto c = ParseHex(colours[i].Value())) colours_[name] = *c;
        else Platform::Debug::LogWarning("ScreenArtStandIns: bad colour for " + name);
    }
    Foundation::JsonNode lengths = root["animationLengths"];
    for (size_t i = 0; lengths.IsObject() && i < lengths.Count(); ++i) {
        double seconds = 0;
        const std::string& name = lengths.Keys()[i];
        if (lengths[i].TryGetDouble(seconds)) Platform::Ui::SkeletonGraphic::SetAnimationLength(name, seconds);
        else Platform::Debug::LogWarning("ScreenArtStandIns: bad length for " + name);
    }
    return true;
}

bool ScreenArtStandIns::LoadFile(const std::string& path)
{
    std::ifstream in(path, std::ios::binary);
    if (!in) {
        Platform::Debug::LogError("ScreenArtStandIns: cannot read " + path);
        return false;
    }
    std::ostringstream text;
    text << in.rdbuf();
    return Load(text.str());
}

std::optional<Platform::Ui::Color> ScreenArtStandIns::ColourOf(std::string_view sprite) const
{
    // The map's std::less<> compares the string_view directly, so no temporary std::string is
    // built.
    auto it = colours_.find(sprite);
    if (it == colours_.end()) return std::nullopt;
    return it->second;
}

}  // namespace BoardGame::Kovra::Screen
