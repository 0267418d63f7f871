/*
 * Reads typed values out of JSON members and falls back to the caller's default instead of
 * failing. The getters look the member up by key and try its matching JSON type first; numbers and
 * booleans may also come as text, and dates come only as text. The two integer getters share
 * ReadWhole, which relies on strict parsers that accept a text only when it is consumed to its
 * last character. Integer and date reads can log why the default was used, while the other getters
 * fall back silently.
 */
#include "foundation/NodeJsonExtention.h"

#include <charconv>
#include <cmath>
#include <limits>

#include "platform/core/Debug.h"

namespace Foundation {

namespace {

bool ParseWholeText(const std::string& text, int64_t& out) {
    const char* begin = text.data();
    const char* end = begin + text.size();
    // from_chars accepts a minus sign but no plus, so a leading plus is stepped over here: "+5"
    // gives 5.
    if (begin != end && *begin == '+') ++begin;
    auto [ptr, ec] = std::from_chars(begin, end, out);
    // The end check refuses trailing characters, so "12abc" and "12 " fail. A value beyond 64 bits
    // fails through ec.
    return ec == std::errc() && ptr == end && begin != end;
}

bool ParseRealText(const std::string& text, double& out) {
    if (text.empty()) return false;
    const char* begin = text.data();
    const char* end = begin + text.size();
    auto [ptr, ec] = std::from_chars(begin, end, out);
    // from_chars also reads "inf" and "nan" successfully; isfinite keeps them from reaching
    // callers as numbers.
    return ec == std::errc() && ptr == end && std::isfinite(out);
}

// Whole number of a member: a JSON number without fraction, or decimal text.
// `fraction` tells the caller that a number was there but not whole.
bool ReadWhole(const JsonNode& member, int64_t& out, bool& fraction) {
    fraction = false;
    if (member.IsNumber()) {
        if (member.TryGetInt64(out)) return true;
        fraction = true;
        return false;
    }
    if (member.IsString()) {
        if (ParseWholeText(member.Value(), out)) return true;
        // Numeric text that isn't a 64-bit whole number, such as "2.5", sets fraction so the
        // caller can warn. Text such as "abc" leaves it false and yields the default without a
        // warning.
        double d = 0;
        fraction = ParseRealText(member.Value(), d);
    }
    return false;
}

std::string Quote(std::string_view key) { return "\"" + std::string(key) + "\""; }

}  // namespace

std::string NodeJsonExtention::GetString(const JsonNode& node, std::string_view key, const std::string& fallback) {
    JsonNode m = node[key];
    // Numbers and booleans are returned as their text; an object or array gives the fallback.
    if (m.IsString() || m.IsNumber() || m.IsBoolean()) return m.Value();
    return fallback;
}

int NodeJsonExtention::GetInt(const JsonNode& node, std::string_view key, int fallback) {
    JsonNode m = node[key];
    if (!m.IsValid()) return fallback;
    int64_t v = 0;
    bool fraction = false;
    if (!ReadWhole(m, v, fraction)) {
        if (fraction || m.IsNumber())
            Platform::Debug::LogWarning("[NodeJsonExtention]: " + Quote(key) + " is not a whole number: " + m.Value() +
                                        "; using the default.");
        return fallback;
    }
    // The range is checked while the value is still 64 bits wide. 3000000000 therefore gives the
    // default, where the bare cast would wrap to -1294967296.
    if (v < std::numeric_limits<int>::min() || v > std::numeric_limits<int>::max()) {
        Platform::Debug::LogWarning("[NodeJsonExtention]: " + Quote(key) + " is outside the int range: " +
                                    std::to_string(v) + "; using the default.");
        return fallback;
    }
    return static_cast<int>(v);
}

int64_t NodeJsonExtention::GetLong(const JsonNode& node, std::string_view key, int64_t fallback) {
    JsonNode m = node[key];
    if (!m.IsValid()) return fallback;
    int64_t v = 0;
    bool fraction = false;
    if (!ReadWhole(m, v, fraction)) {
        if (fraction || m.IsNumber())
            Platform::Debug::LogWarning("[NodeJsonExtention]: " + Quote(key) + " is not a 64-bit whole number: " +
                                        m.Value() + "; using the default.");
        return fallback;
    }
    return v;
}

float NodeJsonExtention::GetFloat(const JsonNode& node, std::string_view key, float fallback) {
    JsonNode m = node[key];
    double d = 0;
    if (m.TryGetDouble(d)) return static_cast<float>(d);
    if (m.IsString() && ParseRealText(m.Value(), d)) return static_cast<float>(d);
    return fallback;
}

bool NodeJsonExtention::GetBoolean(const JsonNode& node, std::string_view key, bool fallback) {
    JsonNode m = node[key];
    bool b = false;
    if (m.TryGetBool(b)) return b;
    // Every nonzero number counts as true, so 0.5 and -1 do as well.
    if (m.IsNumber()) {
        double d = 0;
        m.TryGetDouble(d);
        return d != 0;
    }
    // Only the two words are recognised, in either letter case; the text "1" gives the default.
    if (m.IsString()) {
        const std::string v = m.Value();
        if (JsonSerializer::EqualsIgnoreCase(v, "true")) return true;
        if (JsonSerializer::EqualsIgnoreCase(v, "false")) return false;
    }
    return fallback;
}

JsonNode NodeJsonExtention::GetJsonNode(const JsonNode& node, std::string_view key, const JsonNode& fallback) {
    JsonNode m = node[key];
    return m.IsValid() ? m : fallback;
}

JsonArray NodeJsonExtention::GetJsonArray(const JsonNode& node, std::string_view key) {
    return GetJsonArray(node, key, JsonArray());
}

JsonArray NodeJsonExtention::GetJsonArray(const JsonNode& node, std::string_view key, const JsonArray& fallback) {
    JsonNode m = node[key];
    return m.IsArray() ? JsonArray::From(m) : fallback;
}

DateTime NodeJsonExtention::GetDateTime(const JsonNode& node, std::string_view key, DateTime fallback) {
    JsonNode m = node[key];
    if (!m.IsValid()) return fallback;
    if (m.IsString()) {
        const std::string text = m.Value();
        if (auto t = JsonSerializer::ParseDate(text)) return *t;
        // Ten characters is the length of a bare date: "2024-05-01" is retried as
        // "2024-05-01T00:00:00Z".
        if (text.size() == 10)
            if (auto t = JsonSerializer::ParseDate(text + "T00:00:00Z")) return *t;
    }
    // Members that aren't text, such as a numeric timestamp, end here too.
    Platform::Debug::Log(std::string(key) + " it is not date format!");
    return fallback;
}

}  // namespace Foundation
