/*
 * Stateless helpers that turn protocol text into checked values and report bad input as nullopt or
 * a fallback. ReadToken ties them together: it cuts out the token's middle part, decodes it with
 * DecodeBase64Loose, hands the bytes to Parse and picks the claims with StringOr and ReadInteger.
 * Nothing is kept between calls, so no order of calls is needed.
 */
#include "platform/net/GameServerCodec.h"

#include <charconv>

#include "platform/core/JsonScan.h"

namespace EssentialServices::Network {

std::optional<GsJson> GameServerCodec::Parse(std::string_view text, size_t maxSize)
{
    if (text.size() > maxSize) return std::nullopt;
    if (!Platform::JsonDepthWithin(text, MaxJsonDepth)) return std::nullopt;
    // The last argument turns the parser's exceptions off: malformed text comes back as a
    // discarded value, which becomes nullopt below.
    GsJson parsed = GsJson::parse(text.begin(), text.end(), nullptr, false);
    if (parsed.is_discarded()) return std::nullopt;
    return parsed;
}

std::optional<std::string> GameServerCodec::DecodeBase64Loose(std::string_view text)
{
    auto value = [](char c) -> int {
        if (c >= 'A' && c <= 'Z') return c - 'A';
        if (c >= 'a' && c <= 'z') return c - 'a' + 26;
        if (c >= '0' && c <= '9') return c - '0' + 52;
        if (c == '+' || c == '-') return 62;
        if (c == '/' || c == '_') return 63;
        return -1;
    };
    while (!text.empty() && text.back() == '=') text.remove_suffix(1);
    // A character carries 6 bits, so a single one left after the groups of four cannot fill a
    // byte; two left give one byte, three give two.
    if (text.size() % 4 == 1) return std::nullopt;
    std::string out;
    out.reserve(text.size() * 3 / 4);
    uint32_t acc = 0;
    int bits = 0;
    for (char c : text) {
        int v = value(c);
        if (v < 0) return std::nullopt;
        // For "TWFu", T is 19 and W is 22: acc becomes 1238 with 12 bits, and 1238 >> 4 gives 77,
        // the letter M. Bits already written stay above the pending ones, hence the mask.
        acc = (acc << 6) | uint32_t(v);
        bits += 6;
        if (bits >= 8) {
            bits -= 8;
            out += char((acc >> bits) & 0xFF);
        }
    }
    return out;
}

std::string GameServerCodec::EncodeBase64(std::string_view bytes, bool padding)
{
    static const char* alphabet = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789+/";
    std::string out;
    out.reserve((bytes.size() + 2) / 3 * 4);
    size_t i = 0;
    for (; i + 2 < bytes.size(); i += 3) {
        uint32_t n = uint32_t(uint8_t(bytes[i])) << 16 | uint32_t(uint8_t(bytes[i + 1])) << 8 | uint8_t(bytes[i + 2]);
        out += alphabet[n >> 18];
        out += alphabet[(n >> 12) & 63];
        out += alphabet[(n >> 6) & 63];
        out += alphabet[n & 63];
    }
    size_t rest = bytes.size() - i;
    if (rest > 0) {
        // One byte left gives two characters, two give three, the missing low bits being zero: "M"
        // becomes "TQ==", or "TQ" without padding.
        uint32_t n = uint32_t(uint8_t(bytes[i])) << 16;
        if (rest == 2) n |= uint32_t(uint8_t(bytes[i + 1])) << 8;
        out += alphabet[n >> 18];
        out += alphabet[(n >> 12) & 63];
        if (rest == 2) out += alphabet[(n >> 6) & 63];
        if (padding) out += rest == 2 ? "=" : "==";
    }
    return out;
}

std::optional<GameServerCodec::TokenClaims> GameServerCodec::ReadToken(std::string_view token)
{
    auto first = token.find('.');
    if (first == std::string_view::npos) return std::nullopt;
    auto second = token.find('.', first + 1);
    if (second == std::string_view::npos || token.find('.', second + 1) != std::string_view::npos) return std::nullopt;
    auto payload = DecodeBase64Loose(token.substr(first + 1, second - first - 1));
    if (!payload) return std::nullopt;
    auto claims = Parse(*payload, 64 * 1024);
    if (!claims || !claims->is_object()) return std::nullopt;
    TokenClaims out;
    out.userId = StringOr(*claims, "uid");
    out.username = StringOr(*claims, "usn");
    // A missing or unreadable expiry leaves 0 and the token still reads; an empty user id rejects
    // it.
    if (claims->contains("exp")) out.expiresAt = ReadInteger(claims->at("exp")).value_or(0);
    if (out.userId.empty()) return std::nullopt;
    return out;
}

std::optional<int64_t> GameServerCodec::ReadInteger(const GsJson& value)
{
    if (value.is_number_integer()) return value.get<int64_t>();
    if (value.is_number_float()) {
        double d = value.get<double>();
        // The range is tested before the cast, which is undefined for a double outside int64_t.
        // Casting back rejects fractions: 3.0 passes, 1.5 does not.
        if (d != d || d < -9.2e18 || d > 9.2e18 || double(int64_t(d)) != d) return std::nullopt;
        return int64_t(d);
    }
    if (value.is_string()) {
        const auto& s = value.get_ref<const std::string&>();
        int64_t out = 0;
        auto [ptr, ec] = std::from_chars(s.data(), s.data() + s.size(), out);
        // Requiring ptr at the end rejects trailing text such as "12a"; overflow arrives in ec.
        if (ec != std::errc() || ptr != s.data() + s.size() || s.empty()) return std::nullopt;
        return out;
    }
    return std::nullopt;
}

std::string GameServerCodec::StringOr(const GsJson& object, const char* key, const std::string& fallback)
{
    if (!object.is_object()) return fallback;
    auto it = object.find(key);
    if (it == object.end() || !it->is_string()) return fallback;
    return it->get<std::string>();
}

}  // namespace EssentialServices::Network
