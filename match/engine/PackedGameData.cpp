/*
 * Turns JSON text into compact printable text and back, with each direction undoing the other's
 * steps in reverse order. Failures are logged and reported through the return value.
 */
#include "match/engine/PackedGameData.h"

#include "platform/core/Debug.h"
#include "platform/io/Base64.h"
#include "platform/io/Gzip.h"

namespace BoardGame::Logic {

std::string PackedGameData::Pack(std::string_view jsonText)
{
    auto zipped = Platform::Gzip::Compress(jsonText);
    if (!zipped) {
        Platform::Debug::LogError("[PackedGameData] gzip failed: " + zipped.Error());
        // An empty string is the only sign of failure the caller gets.
        return {};
    }
    return Platform::Base64::Encode(zipped.Value());
}

std::optional<std::string> PackedGameData::Unpack(std::string_view packed, size_t maxUnpacked)
{
    // The length is checked before decoding, so oversized text costs no decoding work.
    if (packed.size() > MaxPackedSize) {
        Platform::Debug::LogError("[PackedGameData] packed text of " + std::to_string(packed.size()) +
                                  " bytes is too large; dropped");
        return std::nullopt;
    }
    auto bytes = Platform::Base64::Decode(packed, MaxPackedSize);
    if (!bytes) {
        Platform::Debug::LogError("[PackedGameData] bad Base64 (" + std::to_string(packed.size()) +
                                  " bytes): " + bytes.Error() + "; dropped");
        return std::nullopt;
    }
    // The limit applies to the expanded text, since a small gzip stream can unpack to something
    // far larger than the packed cap.
    auto text = Platform::Gzip::Decompress(bytes.Value(), maxUnpacked);
    if (!text) {
        Platform::Debug::LogError("[PackedGameData] bad gzip (" + std::to_string(bytes.Value().size()) +
                                  " bytes): " + text.Error() + "; dropped");
        return std::nullopt;
    }
    return std::move(text).Value();
}

}  // namespace BoardGame::Logic
