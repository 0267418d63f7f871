#pragma once
// gzip streams (RFC 1952) over zlib. Unpacking is capped: a small stream cannot expand into
// an unbounded allocation, and bad input is a failure result, never an exception.
#include <cstddef>
#include <string>
#include <string_view>

#include "platform/io/Result.h"

namespace Platform {

class Gzip {
public:
    static constexpr size_t DefaultMaxSize = size_t(64) << 20;

    static Result<std::string> Compress(std::string_view data);
    // Accepts one or more concatenated gzip members; fails on anything else, on a truncated
    // stream, a bad checksum, or an unpacked size above maxSize.
    static Result<std::string> Decompress(std::string_view data, size_t maxSize = DefaultMaxSize);
};

}  // namespace Platform
