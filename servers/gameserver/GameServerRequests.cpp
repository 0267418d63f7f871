/*
 * Turns raw request text into checked values and keeps no state between calls. Base64 and JSON go
 * through Codec and URL decoding through UrlDecode; the functions here add the checks of prefix,
 * size, type and range. A refusal is false, an empty optional or, for a storage write, a filled
 * `error` beside an empty object list. ParseQuery alone skips a bad part and keeps the rest.
 */
#include "servers/gameserver/GameServerRequests.h"

#include <cstdint>

#include "platform/net/GameServerCodec.h"
#include "platform/net/Url.h"

namespace Servers::GameServer {

using Codec = EssentialServices::Network::GameServerCodec;

// The lead byte tells how many continuation bytes follow, with 4 marking a byte that cannot lead;
// empty text is valid. For C3 A9 `extra` is 1, the mask 0x1F leaves 3, and 3 << 6 | 0x29 makes
// U+00E9.
bool ValidUtf8(std::string_view text)
{
    size_t i = 0;
    while (i < text.size()) {
        auto c = uint8_t(text[i]);
        size_t extra = c < 0x80 ? 0 : (c >> 5) == 0x6 ? 1 : (c >> 4) == 0xE ? 2 : (c >> 3) == 0x1E ? 3 : 4;
        // The last continuation byte sits at i + extra, so this bound keeps the reads below inside
        // the text and refuses a sequence cut short.
        if (extra == 4 || i + extra >= text.size()) return false;
        uint32_t point = extra ? c & (0x3F >> extra) : c;
        for (size_t k = 1; k <= extra; ++k) {
            auto next = uint8_t(text[i + k]);
            if ((next & 0xC0) != 0x80) return false;
            point = point << 6 | (next & 0x3F);
        }
        // No overlong forms, surrogates or points past U+10FFFF.
        static constexpr uint32_t least[] = {0, 0x80, 0x800, 0x10000};
        if (point < least[extra] || (point >= 0xD800 && point <= 0xDFFF) || point > 0x10FFFF) return false;
        i += extra + 1;
    }
    return true;
}

std::map<std::string, std::string> ParseQuery(const std::string& query)
{
    std::map<std::string, std::string> out;
    size_t start = 0;
    while (start <= query.size()) {
        size_t end = query.find('&', start);
        if (end == std::string::npos) end = query.size();
        std::string pair = query.substr(start, end - start);
        if (!pair.empty()) {
            auto eq = pair.find('=');
            // Decoding comes after the split, so an encoded '&' or '=' stays inside its key or
            // value. A pair without '=' gets an empty value, and of a repeated key the last value
            // stays.
            auto key = Platform::Net::UrlDecode(pair.substr(0, eq));
            auto value = Platform::Net::UrlDecode(eq == std::string::npos ? "" : pair.substr(eq + 1));
            if (key && value) out[*key] = *value;
        }
        start = end + 1;
    }
    return out;
}

std::optional<std::string> BasicServerKey(const std::string& authorization)
{
    static const std::string basic = "Basic ";
    if (authorization.rfind(basic, 0) != 0) return std::nullopt;
    auto decoded = Codec::DecodeBase64Loose(authorization.substr(basic.size()));
    if (!decoded) return std::nullopt;
    // Anything after the first colon is dropped; with no colon, find gives npos and the whole text
    // is returned.
    return decoded->substr(0, decoded->find(':'));
}

std::optional<std::pair<std::string, std::string>> ParseStorageCursor(const std::string& text)
{
    auto decoded = Codec::DecodeBase64Loose(text);
    auto cursor = decoded ? Codec::Parse(*decoded, 4096) : std::nullopt;
    // The order matters: the elements are indexed only once the value is known to be an array of
    // two.
    if (!cursor || !cursor->is_array() || cursor->size() != 2 || !(*cursor)[0].is_string() || !(*cursor)[1].is_string())
        return std::nullopt;
    return std::make_pair((*cursor)[0].get<std::string>(), (*cursor)[1].get<std::string>());
}

// All or nothing: 1 to 100 items, and the first bad one ends the loop and sets `error`.
StorageWrite ParseStorageWrite(const std::string& text, const std::string& writerId, int64_t now)
{
    StorageWrite out;
    auto body = Codec::Parse(text);
    if (!body || !body->is_object() || !body->contains("objects") || !body->at("objects").is_array() ||
        body->at("objects").empty() || body->at("objects").size() > 100) {
        out.error = "Invalid objects";
        return out;
    }
    for (const auto& item : body->at("objects")) {
        StorageObject o;
        o.collection = Codec::StringOr(item, "collection");
        o.key = Codec::StringOr(item, "key");
        o.value = Codec::StringOr(item, "value");
        // The owner comes from the caller, so a user id inside an item has no effect.
        o.userId = writerId;
        // The value is a string that must itself hold a JSON object: "{}" passes, "[1]" does not.
        auto value = Codec::Parse(o.value);
        if (o.collection.empty() || o.collection.size() > 128 || o.key.empty() || o.key.size() > 128 || !value ||
            !value->is_object()) {
            out.error = "Invalid object";
            break;
        }
        // A missing permission counts as 1; a present one that ReadInteger turns down fails the
        // range check below.
        auto field = [&](const char* key) -> std::optional<int64_t> {
            return item.contains(key) ? Codec::ReadInteger(item[key]) : int64_t(1);
        };
        auto readPermission = field("permission_read");
        auto writePermission = field("permission_write");
        if (!readPermission || *readPermission < 0 || *readPermission > 2 || !writePermission || *writePermission < 0 ||
            *writePermission > 1) {
            out.error = "Invalid permission";
            break;
        }
        o.permissionRead = int(*readPermission);
        o.permissionWrite = int(*writePermission);
        o.createTime = o.updateTime = now;
        out.objects.push_back(std::move(o));
    }
    if (!out.error.empty()) out.objects.clear();
    return out;
}

}  // namespace Servers::GameServer
