#pragma once
// Getters on a node's member with a default: the member's value, or the default when the node
// is absent, the key is missing, or the member cannot be read as the asked type. Numbers given
// as decimal text are read too. An int32 read of a number outside int32, or of a fraction,
// gives the default with a warning rather than a wrapped or cut value.
#include <cstdint>
#include <string>
#include <string_view>

#include "foundation/JsonNode.h"

namespace Foundation {

class NodeJsonExtention {
public:
    static std::string GetString(const JsonNode& node, std::string_view key, const std::string& fallback = "");
    static int GetInt(const JsonNode& node, std::string_view key, int fallback = 0);
    static int64_t GetLong(const JsonNode& node, std::string_view key, int64_t fallback = 0);
    static float GetFloat(const JsonNode& node, std::string_view key, float fallback = 0.0f);
    static bool GetBoolean(const JsonNode& node, std::string_view key, bool fallback = false);
    static JsonNode GetJsonNode(const JsonNode& node, std::string_view key, const JsonNode& fallback = JsonNode());
    // An empty array when the key is missing or not an array.
    static JsonArray GetJsonArray(const JsonNode& node, std::string_view key);
    static JsonArray GetJsonArray(const JsonNode& node, std::string_view key, const JsonArray& fallback);
    // The member parsed as an ISO-8601 date and time (with "Z", an offset, or none for UTC;
    // a bare date is midnight UTC). Missing: the default. Not a date: logs
    // key + " it is not date format!" and gives the default.
    static DateTime GetDateTime(const JsonNode& node, std::string_view key, DateTime fallback);
};

}  // namespace Foundation
