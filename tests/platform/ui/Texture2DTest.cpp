/*
 * Builds small PNG and JPEG files in memory and checks that Texture2D::LoadImage reads their
 * format and size, or returns null with a reason. The helpers assemble only as much structure as
 * the loader inspects. The failure cases then cut or alter those files at chosen offsets, so the
 * byte layout the helpers produce is part of what the tests rely on.
 */
#include <gtest/gtest.h>

#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "platform/core/Debug.h"
#include "platform/ui/Texture2D.h"

using namespace Platform;
using namespace Platform::Ui;

namespace {

using Bytes = std::vector<uint8_t>;

// The bitwise CRC-32 that PNG chunks carry, taken over count bytes starting at from.
uint32_t Crc(const Bytes& data, size_t from, size_t count) {
    uint32_t c = 0xFFFFFFFFu;
    for (size_t i = from; i < from + count; ++i) {
        c ^= data[i];
        for (int k = 0; k < 8; ++k) c = c & 1 ? 0xEDB88320u ^ (c >> 1) : c >> 1;
    }
    return c ^ 0xFFFFFFFFu;
}

// Appends the most significant byte first, as PNG requires: 256 becomes 0, 0, 1, 0.
void Be32(Bytes& b, uint32_t v) {
    for (int s = 24; s >= 0; s -= 8) b.push_back(uint8_t(v >> s));
}

void Chunk(Bytes& b, const char* type, const Bytes& data) {
    Be32(b, uint32_t(data.size()));
    // Taken after the length is written, because the checksum covers the type and the data but not
    // the length field.
    size_t start = b.size();
    b.insert(b.end(), type, type + 4);
    b.insert(b.end(), data.begin(), data.end());
    Be32(b, Crc(b, start, 4 + data.size()));
}

Bytes Png(uint32_t w, uint32_t h) {
    Bytes b{0x89, 'P', 'N', 'G', 0x0D, 0x0A, 0x1A, 0x0A};
    Bytes ihdr;
    Be32(ihdr, w);
    Be32(ihdr, h);
    ihdr.insert(ihdr.end(), {8, 6, 0, 0, 0});
    Chunk(b, "IHDR", ihdr);
    Chunk(b, "IDAT", Bytes{0x78, 0x9C, 0x63, 0x00, 0x00, 0x00, 0x01, 0x00, 0x01});
    // An empty chunk takes 12 bytes (length, type and checksum), which is why cutting 12 bytes off
    // the end removes exactly this one.
    Chunk(b, "IEND", {});
    return b;
}

Bytes Jpeg(uint16_t w, uint16_t h) {
    Bytes b{0xFF, 0xD8};
    b.insert(b.end(), {0xFF, 0xE0, 0x00, 0x10, 'J', 'F', 'I', 'F', 0, 1, 1, 0, 0, 1, 0, 1, 0, 0});
    // A frame header stores the height before the width.
    b.insert(b.end(), {0xFF, 0xC0, 0x00, 0x11, 0x08, uint8_t(h >> 8), uint8_t(h), uint8_t(w >> 8), uint8_t(w),
                       0x03, 1, 0x22, 0, 2, 0x11, 1, 3, 0x11, 1});
    b.insert(b.end(), {0xFF, 0xDA, 0x00, 0x0C, 0x03, 1, 0, 2, 0x11, 3, 0x11, 0, 0x3F, 0});
    b.insert(b.end(), {0x12, 0x34, 0xFF, 0x00, 0x56});  // scan data with a stuffed 0xFF
    b.insert(b.end(), {0xFF, 0xD9});
    return b;
}

TEST(Texture2D, ReadsFormatAndSizeFromGoodHeaders) {
    struct Case {
        Bytes bytes;
        ImageFormat format;
        int w, h;
    };
    const Case cases[] = {
        {Png(256, 128), ImageFormat::Png, 256, 128},
        {Png(1, 8192), ImageFormat::Png, 1, 8192},
        {Jpeg(640, 480), ImageFormat::Jpeg, 640, 480},
    };
    for (const Case& c : cases) {
        std::string error;
        auto tex = Texture2D::LoadImage(c.bytes, &error);
        ASSERT_NE(tex, nullptr) << error;
        EXPECT_EQ(tex->Format(), c.format);
        EXPECT_EQ(tex->Width(), c.w);
        EXPECT_EQ(tex->Height(), c.h);
        EXPECT_EQ(tex->Bytes(), c.bytes);
        EXPECT_TRUE(error.empty());
    }
}

TEST(Texture2D, BadOrTruncatedBytesGiveNoTextureAndAReason) {
    const Bytes png = Png(64, 64);
    const Bytes jpeg = Jpeg(64, 64);
    auto cut = [](Bytes b, size_t keep) {
        b.resize(keep);
        return b;
    };
    // Applied at offset 18, this turns a width of 64 into 320. That is still an allowed size, so
    // only the checksum can reveal the change.
    auto flip = [](Bytes b, size_t at) {
        b[at] ^= 0x01;
        return b;
    };
    struct Case {
        const char* what;
        Bytes bytes;
        const char* reason;
    };
    // Offsets follow the helpers: the PNG signature is 8 bytes and the width starts at byte 16,
    // while the JPEG frame header starts at byte 20, so a cut at 25 falls inside it. Removing 3
    // bytes from the JPEG's end takes the end marker and the last scan byte.
    const Case cases[] = {
        {"empty", {}, "empty"},
        {"html error page", Bytes{'<', 'h', 't', 'm', 'l', '>'}, "neither PNG nor JPEG"},
        {"png signature only", cut(png, 8), "truncated"},
        {"png cut inside IHDR", cut(png, 20), "truncated"},
        {"png cut before IEND", cut(png, png.size() - 12), "truncated"},
        {"png cut inside IEND", cut(png, png.size() - 3), "truncated"},
        {"png width altered", flip(png, 18), "checksum"},
        {"png zero width", Png(0, 10), "zero"},
        {"png too wide", Png(8193, 10), "over the limit"},
        {"png huge height", Png(10, 0xFFFFFFFFu), "over the limit"},
        {"jpeg start only", Bytes{0xFF, 0xD8, 0xFF}, "truncated"},
        {"jpeg cut in frame header", cut(jpeg, 25), "truncated"},
        {"jpeg cut in scan", cut(jpeg, jpeg.size() - 3), "no end marker"},
        {"jpeg zero height", Jpeg(64, 0), "zero"},
    };
    for (const Case& c : cases) {
        LogCapture log;
        std::string error;
        EXPECT_EQ(Texture2D::LoadImage(c.bytes, &error), nullptr) << c.what;
        // Matches a fragment of the reason, so each case must fail for its own cause and not just
        // fail.
        EXPECT_NE(error.find(c.reason), std::string::npos) << c.what << ": " << error;
        EXPECT_TRUE(log.Contains(LogLevel::Error, "No usable texture")) << c.what;
    }
}

TEST(Texture2D, EveryPrefixOfAGoodFileIsRefusedWithoutACrash) {
    for (const Bytes& full : {Png(32, 32), Jpeg(32, 32)}) {
        // Stops before the full length, since the complete file would load.
        for (size_t n = 0; n < full.size(); ++n) {
            Bytes prefix(full.begin(), full.begin() + n);
            EXPECT_EQ(Texture2D::LoadImage(prefix), nullptr) << n;
        }
    }
}

TEST(Texture2D, ByteCapIsApplied) {
    Bytes png = Png(16, 16);
    TextureLimits limits;
    // The limit is inclusive: one byte less than the file is refused, while exactly its size is
    // accepted below.
    limits.maxBytes = png.size() - 1;
    std::string error;
    EXPECT_EQ(Texture2D::LoadImage(png, &error, limits), nullptr);
    EXPECT_NE(error.find("larger than"), std::string::npos);
    limits.maxBytes = png.size();
    EXPECT_NE(Texture2D::LoadImage(png, &error, limits), nullptr);
}

}  // namespace
