#pragma once
// Packed game state for a rejoining player: UTF-8 JSON text -> gzip -> Base64. Unpacking caps
// both the packed text and the unpacked size, and answers nullopt (logged) on bad input.
#include <optional>
#include <string>
#include <string_view>

namespace BoardGame::Logic {

class PackedGameData {
public:
    static constexpr size_t MaxPackedSize = 4 * 1024 * 1024;
    static constexpr size_t MaxUnpackedSize = 8 * 1024 * 1024;

    static std::string Pack(std::string_view jsonText);
    static std::optional<std::string> Unpack(std::string_view packed, size_t maxUnpacked = MaxUnpackedSize);
};

}  // namespace BoardGame::Logic
