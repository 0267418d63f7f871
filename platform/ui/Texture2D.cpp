/*
 * Checks that a byte buffer is a structurally complete PNG or JPEG and reads its dimensions
 * without decoding pixels. LoadImage picks a parser by the leading bytes; the parser fills a
 * Header or gives a reason for refusal. The dimension limits are applied only after a successful
 * parse. Any refusal is logged and returns null, while success hands the texture its own copy of
 * the encoded bytes.
 */
#include "platform/ui/Texture2D.h"

#include <algorithm>
#include <array>

#include "platform/core/Debug.h"

namespace Platform::Ui {

namespace {

struct Header {
    ImageFormat format{};
    uint32_t width = 0;
    uint32_t height = 0;
};

// Big-endian read: 00 00 01 2C gives 300. Neither this nor Be16 checks bounds, so callers must
// first make sure the bytes exist.
uint32_t Be32(std::span<const uint8_t> b, size_t at) {
    return uint32_t(b[at]) << 24 | uint32_t(b[at + 1]) << 16 | uint32_t(b[at + 2]) << 8 | b[at + 3];
}
uint32_t Be16(std::span<const uint8_t> b, size_t at) { return uint32_t(b[at]) << 8 | b[at + 1]; }

// The table holds the effect of eight bit steps for each byte value, so the loop below takes a
// whole byte at a time. It is built once, on the first call.
uint32_t Crc32(std::span<const uint8_t> data) {
    static const std::array<uint32_t, 256> table = [] {
        std::array<uint32_t, 256> t{};
        for (uint32_t n = 0; n < 256; ++n) {
            uint32_t c = n;
            for (int k = 0; k < 8; ++k) c = c & 1 ? 0xEDB88320u ^ (c >> 1) : c >> 1;
            t[n] = c;
        }
        return t;
    }();
    uint32_t c = 0xFFFFFFFFu;
    for (uint8_t byte : data) c = table[(c ^ byte) & 0xFF] ^ (c >> 8);
    return c ^ 0xFFFFFFFFu;
}

constexpr std::array<uint8_t, 8> kPngSignature{0x89, 'P', 'N', 'G', 0x0D, 0x0A, 0x1A, 0x0A};

bool ParsePng(std::span<const uint8_t> b, Header& h, std::string& error) {
    // Signature, then chunks of length, type, data and CRC; IHDR first, IEND last.
    size_t at = kPngSignature.size();
    bool first = true;
    while (true) {
        // 12 is the smallest chunk: 4 bytes each for length, type and CRC. The subtraction cannot
        // wrap, because the caller has matched the 8-byte signature and each step below stays
        // within the buffer.
        if (b.size() - at < 12) {
            error = "PNG is truncated (no IEND chunk)";
            return false;
        }
        uint32_t length = Be32(b, at);
        // Compared with what remains instead of added to the offset, so a huge length cannot
        // overflow the sum.
        if (length > b.size() - at - 12) {
            error = "PNG is truncated inside a chunk";
            return false;
        }
        // The CRC covers type and data but not the length field.
        std::span<const uint8_t> typeAndData = b.subspan(at + 4, 4 + length);
        uint32_t crc = Be32(b, at + 8 + length);
        if (Crc32(typeAndData) != crc) {
            error = "PNG chunk has a bad checksum";
            return false;
        }
        std::string type(typeAndData.begin(), typeAndData.begin() + 4);
        if (first) {
            if (type != "IHDR" || length != 13) {
                error = "PNG does not start with a valid IHDR chunk";
                return false;
            }
            h.format = ImageFormat::Png;
            // Chunk data starts 8 bytes in, and IHDR opens with width, then height. For the first
            // chunk, at offset 8, they lie at 16 and 20.
            h.width = Be32(b, at + 8);
            h.height = Be32(b, at + 12);
            first = false;
        }
        at += 12 + length;
        // Bytes after IEND are not looked at.
        if (type == "IEND") return true;
    }
}

bool IsStartOfFrame(uint8_t marker) {
    // SOF0..SOF15 except DHT (C4), JPG (C8) and DAC (CC).
    return marker >= 0xC0 && marker <= 0xCF && marker != 0xC4 && marker != 0xC8 && marker != 0xCC;
}

bool ParseJpeg(std::span<const uint8_t> b, Header& h, std::string& error) {
    // Skips the two-byte start marker LoadImage has already matched.
    size_t at = 2;
    bool frame = false;
    while (true) {
        if (at >= b.size()) {
            error = "JPEG is truncated before its image data";
            return false;
        }
        if (b[at] != 0xFF) {
            error = "JPEG has a bad segment marker";
            return false;
        }
        while (at < b.size() && b[at] == 0xFF) ++at;  // fill bytes
        if (at >= b.size()) {
            error = "JPEG is truncated before its image data";
            return false;
        }
        uint8_t marker = b[at++];
        // These markers stand alone, so reading a length after them would misread the next marker.
        if (marker == 0x01 || (marker >= 0xD0 && marker <= 0xD7)) continue;  // no length
        if (marker == 0xD8 || marker == 0xD9) {
            error = "JPEG ends before its image data";
            return false;
        }
        if (b.size() - at < 2) {
            error = "JPEG is truncated inside a segment";
            return false;
        }
        // The length counts its own two bytes but not the marker. That is why less than 2 is
        // invalid, and why adding it to the offset lands on the next marker.
        uint32_t length = Be16(b, at);
        if (length < 2 || length > b.size() - at) {
            error = "JPEG is truncated inside a segment";
            return false;
        }
        if (IsStartOfFrame(marker)) {
            // The 8 bytes are length (2), precision (1), height (2), width (2) and component count
            // (1). Height therefore sits at offset 3 and comes before width, unlike in PNG.
            if (length < 8) {
                error = "JPEG frame header is too short";
                return false;
            }
            h.format = ImageFormat::Jpeg;
            h.height = Be16(b, at + 3);
            h.width = Be16(b, at + 5);
            frame = true;
        }
        // Start of scan ends the walk, since compressed data follows instead of further
        // length-prefixed segments.
        if (marker == 0xDA) {
            if (!frame) {
                error = "JPEG has image data before its frame header";
                return false;
            }
            // The scan runs to the end marker; a cut download has none.
            if (b.size() < at + length + 2 || b[b.size() - 2] != 0xFF || b[b.size() - 1] != 0xD9) {
                error = "JPEG is truncated (no end marker)";
                return false;
            }
            return true;
        }
        at += length;
    }
}

}  // namespace

std::shared_ptr<const Texture2D> Texture2D::LoadImage(std::span<const uint8_t> bytes,
                                                      std::string* error,
                                                      const TextureLimits& limits) {
    std::string reason;
    Header h;
    bool ok = false;
    if (bytes.empty()) {
        reason = "image is empty";
    } else if (bytes.size() > limits.maxBytes) {
        reason = "image is larger than " + std::to_string(limits.maxBytes) + " bytes";
    } else if (bytes.size() >= kPngSignature.size() &&
               std::equal(kPngSignature.begin(), kPngSignature.end(), bytes.begin())) {
        ok = ParsePng(bytes, h, reason);
    } else if (bytes.size() >= 3 && bytes[0] == 0xFF && bytes[1] == 0xD8 && bytes[2] == 0xFF) {
        ok = ParseJpeg(bytes, h, reason);
    } else {
        reason = "image is neither PNG nor JPEG";
    }
    if (ok) {
        // A zero or negative limit becomes 0 and refuses every image. The sizes are compared while
        // still unsigned, before the casts to int below.
        uint32_t maxDim = static_cast<uint32_t>(limits.maxDimension > 0 ? limits.maxDimension : 0);
        if (h.width == 0 || h.height == 0) {
            ok = false;
            reason = "image has a zero width or height";
        } else if (h.width > maxDim || h.height > maxDim) {
            ok = false;
            reason = "image is " + std::to_string(h.width) + "x" + std::to_string(h.height) +
                     ", over the limit of " + std::to_string(maxDim);
        }
    }
    if (!ok) {
        Debug::LogError("No usable texture: " + reason);
        if (error) *error = reason;
        return nullptr;
    }
    // Clears any message left in the caller's string by an earlier failure.
    if (error) error->clear();
    return std::shared_ptr<const Texture2D>(new Texture2D(
        h.format, static_cast<int>(h.width), static_cast<int>(h.height),
        std::vector<uint8_t>(bytes.begin(), bytes.end())));
}

}  // namespace Platform::Ui
