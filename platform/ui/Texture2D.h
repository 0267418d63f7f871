#pragma once
// The stand-in for a decoded picture. Bytes (a download, a cached file) are checked before
// anything uses them: a PNG must have its signature, a well-formed IHDR and intact chunks
// up to IEND; a JPEG its start marker, a frame header before the scan and the end marker.
// Width and height come from the header. Anything else, an empty or oversized input, or a
// zero or oversized dimension gives no texture and a reason, never a crash.
#include <cstddef>
#include <cstdint>
#include <memory>
#include <span>
#include <string>
#include <vector>

namespace Platform::Ui {

enum class ImageFormat { Png, Jpeg };

struct TextureLimits {
    size_t maxBytes = 16u << 20;
    int maxDimension = 8192;
};

class Texture2D {
public:
    // nullptr when the bytes are no usable picture; `error` (when given) says why, and the
    // reason is logged as an error.
    static std::shared_ptr<const Texture2D> LoadImage(std::span<const uint8_t> bytes,
                                                      std::string* error = nullptr,
                                                      const TextureLimits& limits = {});

    ImageFormat Format() const { return format_; }
    int Width() const { return width_; }
    int Height() const { return height_; }
    const std::vector<uint8_t>& Bytes() const { return bytes_; }

private:
    Texture2D(ImageFormat format, int width, int height, std::vector<uint8_t> bytes)
        : format_(format), width_(width), height_(height), bytes_(std::move(bytes)) {}
    ImageFormat format_;
    int width_;
    int height_;
    std::vector<uint8_t> bytes_;
};

}  // namespace Platform::Ui
