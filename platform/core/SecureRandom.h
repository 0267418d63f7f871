#pragma once
// Unpredictable bytes from the kernel (getrandom(2)) for credentials: device ids, tokens,
// codes, keys. Never seeded and never replayable; game randomness stays with Random.
// Thread-safe. Throws std::runtime_error when the kernel gives no randomness.
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

namespace Platform {

class SecureRandom {
public:
    static void Fill(void* buffer, size_t size);
    static uint64_t UInt64();
    // Uniform in [0, bound) without modulo bias; 0 when bound is 0.
    static uint64_t Index(uint64_t bound);
    // `byteCount` random bytes as lower-case hex (twice as many characters).
    static std::string Hex(size_t byteCount);
    // `length` characters drawn uniformly from `alphabet` (empty alphabet: empty text).
    static std::string FromAlphabet(size_t length, std::string_view alphabet);
    // A version-4 UUID in its 36-character text form.
    static std::string Uuid();
};

}  // namespace Platform
