#pragma once
// Standard Base64 (RFC 4648, "+/" with "=" padding). Decoding skips ASCII white space and
// fails on any other character outside the alphabet, misplaced padding or a bad length.
#include <cstddef>
#include <string>
#include <string_view>

#include "platform/io/Result.h"

namespace Platform {

class Base64 {
public:
    static constexpr size_t DefaultMaxSize = size_t(64) << 20;

    static std::string Encode(std::string_view bytes);
    static Result<std::string> Decode(std::string_view text, size_t maxSize = DefaultMaxSize);
};

}  // namespace Platform
