#pragma once
// SHA-256 (FIPS 180-4), for content keys such as cache file names.
#include <array>
#include <cstdint>
#include <string>
#include <string_view>

namespace Platform {

class Sha256 {
public:
    static std::array<uint8_t, 32> Digest(std::string_view data);
    // Lower-case hexadecimal digest, 64 characters.
    static std::string Hex(std::string_view data);
};

}  // namespace Platform
