/*
 * Draws random values from the kernel through Fill, which the other methods reach directly or by
 * way of UInt64 and Index. No state is kept between calls, and a failure in Fill passes to the
 * caller as an exception.
 */
#include "platform/core/SecureRandom.h"

#include <sys/random.h>

#include <cerrno>
#include <cstring>
#include <limits>
#include <stdexcept>

namespace Platform {

void SecureRandom::Fill(void* buffer, size_t size)
{
    auto* out = static_cast<unsigned char*>(buffer);
    while (size > 0) {
        // The kernel may return fewer bytes than asked, so the loop advances by what it got; a
        // call interrupted by a signal is repeated.
        ssize_t got = getrandom(out, size, 0);
        if (got < 0) {
            if (errno == EINTR) continue;
            throw std::runtime_error(std::string("getrandom failed: ") + std::strerror(errno));
        }
        out += got;
        size -= size_t(got);
    }
}

uint64_t SecureRandom::UInt64()
{
    uint64_t value;
    Fill(&value, sizeof value);
    return value;
}

uint64_t SecureRandom::Index(uint64_t bound)
{
    if (bound == 0) return 0;
    // Reject the top partial range so every value is equally likely.
    const uint64_t limit = std::numeric_limits<uint64_t>::max() - std::numeric_limits<uint64_t>::max() % bound;
    for (;;) {
        uint64_t value = UInt64();
        // With bound 10, limit is 18446744073709551610, a multiple of 10; the six values from
        // there up are drawn again.
        if (value < limit) return value % bound;
    }
}

std::string SecureRandom::Hex(size_t byteCount)
{
    static const char digits[] = "0123456789abcdef";
    std::string bytes(byteCount, '\0');
    Fill(bytes.data(), bytes.size());
    std::string out;
    out.reserve(byteCount * 2);
    for (unsigned char c : bytes) {
        out += digits[c >> 4];
        out += digits[c & 15];
    }
    return out;
}

std::string SecureRandom::FromAlphabet(size_t length, std::string_view alphabet)
{
    std::string out;
    if (alphabet.empty()) return out;
    out.reserve(length);
    for (size_t i = 0; i < length; ++i) out += alphabet[size_t(Index(alphabet.size()))];
    return out;
}

std::string SecureRandom::Uuid()
{
    unsigned char b[16];
    Fill(b, sizeof b);
    b[6] = (b[6] & 0x0f) | 0x40;  // version 4
    b[8] = (b[8] & 0x3f) | 0x80;  // RFC 4122 variant
    static const char digits[] = "0123456789abcdef";
    std::string out;
    for (int i = 0; i < 16; ++i) {
        // Dashes before bytes 4, 6, 8 and 10 split the 32 digits into groups of 8-4-4-4-12.
        if (i == 4 || i == 6 || i == 8 || i == 10) out += '-';
        out += digits[b[i] >> 4];
        out += digits[b[i] & 15];
    }
    return out;
}

}  // namespace Platform
