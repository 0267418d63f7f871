/*
 * Turns bytes into padded Base64 text and back. Both directions share one alphabet: Encode indexes
 * it by 6-bit value, Decode uses the reverse table built from it at compile time. Decode makes two
 * passes, first counting symbols to check length and size before it allocates, then converting
 * groups of four.
 */
#include "platform/io/Base64.h"

#include <array>
#include <cstdint>

namespace Platform {
namespace {

constexpr char Alphabet[] = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789+/";

constexpr std::array<int8_t, 256> MakeTable() {
    std::array<int8_t, 256> t{};
    // -1 marks a byte outside the alphabet, so Decode can index with whatever byte it meets; 'A'
    // gives 0 and '/' gives 63.
    for (auto& v : t) v = -1;
    for (int i = 0; i < 64; ++i) t[static_cast<unsigned char>(Alphabet[i])] = static_cast<int8_t>(i);
    return t;
}
constexpr auto Table = MakeTable();

bool IsSpace(char c) { return c == ' ' || c == '\t' || c == '\n' || c == '\r' || c == '\f' || c == '\v'; }

}  // namespace

std::string Base64::Encode(std::string_view bytes) {
    std::string out;
    // Rounds up to whole groups: 4 bytes give (4 + 2) / 3 * 4 = 8 characters.
    out.reserve((bytes.size() + 2) / 3 * 4);
    size_t i = 0;
    auto at = [&](size_t k) { return static_cast<uint32_t>(static_cast<unsigned char>(bytes[k])); };
    for (; i + 3 <= bytes.size(); i += 3) {
        uint32_t n = at(i) << 16 | at(i + 1) << 8 | at(i + 2);
        out += Alphabet[n >> 18 & 63];
        out += Alphabet[n >> 12 & 63];
        out += Alphabet[n >> 6 & 63];
        out += Alphabet[n & 63];
    }
    size_t rest = bytes.size() - i;
    if (rest == 1) {
        // One byte fills two symbols, the low 4 bits of the second being zero: 'M' (0x4D) gives 19
        // and 16, so "TQ==".
        uint32_t n = at(i) << 16;
        out += Alphabet[n >> 18 & 63];
        out += Alphabet[n >> 12 & 63];
        out += "==";
    } else if (rest == 2) {
        uint32_t n = at(i) << 16 | at(i + 1) << 8;
        out += Alphabet[n >> 18 & 63];
        out += Alphabet[n >> 12 & 63];
        out += Alphabet[n >> 6 & 63];
        out += '=';
    }
    return out;
}

Result<std::string> Base64::Decode(std::string_view text, size_t maxSize) {
    using R = Result<std::string>;
    size_t symbols = 0;
    for (char c : text)
        if (!IsSpace(c)) ++symbols;
    if (symbols % 4 != 0) return R::Failure("base64: length is not a multiple of 4");
    // The + 2 allows for padding not yet looked at: with maxSize 1, four symbols may still be a
    // single byte, so 3 > 3 lets them through and the check at the end decides.
    if (symbols / 4 * 3 > maxSize + 2) return R::Failure("base64: decoded size exceeds " + std::to_string(maxSize) + " bytes");

    std::string out;
    out.reserve(symbols / 4 * 3);
    uint32_t quad[4];
    int filled = 0;
    int padding = 0;
    for (char c : text) {
        if (IsSpace(c)) continue;
        if (padding > 0 && c != '=') return R::Failure("base64: data after padding");
        int v;
        if (c == '=') {
            // A group needs two symbols to hold even one byte, so '=' can only be third or fourth.
            if (filled < 2) return R::Failure("base64: misplaced padding");
            ++padding;
            v = 0;
        } else {
            v = Table[static_cast<unsigned char>(c)];
            if (v < 0) return R::Failure("base64: invalid character");
        }
        quad[filled++] = static_cast<uint32_t>(v);
        if (filled == 4) {
            uint32_t n = quad[0] << 18 | quad[1] << 12 | quad[2] << 6 | quad[3];
            out += static_cast<char>(n >> 16 & 0xFF);
            if (padding < 2) out += static_cast<char>(n >> 8 & 0xFF);
            if (padding < 1) out += static_cast<char>(n & 0xFF);
            filled = 0;
            if (padding > 0) break;
        }
    }
    // Padding ends the text: a quad after it leaves the output short.
    if (padding > 0 && out.size() != symbols / 4 * 3 - static_cast<size_t>(padding))
        return R::Failure("base64: data after padding");
    if (out.size() > maxSize) return R::Failure("base64: decoded size exceeds " + std::to_string(maxSize) + " bytes");
    return R::Success(std::move(out));
}

}  // namespace Platform
