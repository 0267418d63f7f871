#pragma once
// Shared pieces of the game-server protocol used by the client and the local server: a
// bounded JSON parse, the token's claims and the text form of identifiers.
#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

#include <nlohmann/json.hpp>

namespace EssentialServices::Network {

using GsJson = nlohmann::ordered_json;

struct GameServerCodec {
    static constexpr size_t MaxEnvelopeSize = size_t(1) << 20;
    static constexpr int MaxJsonDepth = 64;

    // Parses without throwing; nullopt for malformed text, text above maxSize or nesting
    // deeper than MaxJsonDepth (checked before parsing).
    static std::optional<GsJson> Parse(std::string_view text, size_t maxSize = MaxEnvelopeSize);

    // Base64 with or without padding, standard or URL alphabet; nullopt on bad input.
    static std::optional<std::string> DecodeBase64Loose(std::string_view text);
    static std::string EncodeBase64(std::string_view bytes, bool padding = true);

    // The claims part of a three-part session token.
    struct TokenClaims {
        std::string userId;
        std::string username;
        int64_t expiresAt = 0;
    };
    static std::optional<TokenClaims> ReadToken(std::string_view token);

    // Reads an integer that the protocol may send as a JSON number or a decimal string.
    static std::optional<int64_t> ReadInteger(const GsJson& value);
    // A string member, or fallback when missing or of another type.
    static std::string StringOr(const GsJson& object, const char* key, const std::string& fallback = "");
};

}  // namespace EssentialServices::Network
