#pragma once
// The in-house JSON tree used to read server replies and write request bodies.
// A JsonNode is a cheap handle: copies share the same node (as references do), so a child
// taken from a tree and changed changes the tree. A missing member or a failed parse gives an
// "absent" node (IsValid() false) whose every read gives the default. Object members keep
// their insertion order; looking up a key is constant time.
#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

#include "foundation/JsonSerializer.h"

namespace Foundation {

enum class JsonNodeType { None, Null, Boolean, Number, String, Array, Object };

class JsonArray;
class JsonObject;

class JsonNode {
public:
    JsonNode() = default;  // absent
    // Implicit from values, so bodies read naturally: obj.Add("count", 3).
    JsonNode(std::nullptr_t);
    JsonNode(const std::string& text);
    JsonNode(std::string_view text);
    JsonNode(const char* text);
    template <typename B>
        requires std::same_as<B, bool>
    JsonNode(B value) : JsonNode(MakeBool(value)) {}
    template <typename I>
        requires(std::integral<I> && !std::same_as<I, bool>)
    JsonNode(I value) : JsonNode(std::is_signed_v<I> ? MakeInt(static_cast<int64_t>(value))
                                                     : MakeUnsigned(static_cast<uint64_t>(value))) {}
    template <typename F>
        requires std::floating_point<F>
    JsonNode(F value) : JsonNode(MakeFloat(static_cast<double>(value))) {}

    // Parses text; malformed, too large or too deep input logs an error and gives an absent node.
    static JsonNode ParseJsonString(std::string_view text);

    JsonNodeType Tag() const;
    bool IsValid() const { return impl_ != nullptr; }
    bool IsNull() const { return Tag() == JsonNodeType::Null; }
    bool IsBoolean() const { return Tag() == JsonNodeType::Boolean; }
    bool IsNumber() const { return Tag() == JsonNodeType::Number; }
    bool IsString() const { return Tag() == JsonNodeType::String; }
    bool IsArray() const { return Tag() == JsonNodeType::Array; }
    bool IsObject() const { return Tag() == JsonNodeType::Object; }

    // Member by key (absent node when missing or not an object).
    JsonNode operator[](std::string_view key) const;
    JsonNode operator[](const char* key) const { return (*this)[std::string_view(key)]; }
    // Item by position, for arrays and for objects (their i-th member); absent when out of range.
    JsonNode operator[](size_t index) const;
    JsonNode operator[](int index) const;
    bool ContainsKey(std::string_view key) const;
    size_t Count() const;
    // Children in order: array items, or object member values.
    const std::vector<JsonNode>& Children() const;
    // Object member names in order.
    const std::vector<std::string>& Keys() const;
    std::vector<JsonNode>::const_iterator begin() const { return Children().begin(); }
    std::vector<JsonNode>::const_iterator end() const { return Children().end(); }

    // Text form of a scalar: a string itself, a number in JSON form, "true"/"false";
    // "" for null, absent, arrays and objects.
    std::string Value() const;
    operator std::string() const { return Value(); }

    std::string ToJsonString() const;
    std::string ToJsonPrettyPrintString() const;

    // Bridges to the serializer's document form.
    Json ToJson() const;
    static JsonNode FromJson(const Json& json);

    // Number views (no conversion from text here; the getters do that).
    bool TryGetInt64(int64_t& out) const;
    bool TryGetDouble(double& out) const;
    bool TryGetBool(bool& out) const;

    // Same node (not equal content).
    bool SameAs(const JsonNode& other) const { return impl_ == other.impl_; }

    // NodeJsonExtention getters as members.
    std::string GetString(std::string_view key, const std::string& fallback = "") const;
    int GetInt(std::string_view key, int fallback = 0) const;
    int64_t GetLong(std::string_view key, int64_t fallback = 0) const;
    float GetFloat(std::string_view key, float fallback = 0.0f) const;
    bool GetBoolean(std::string_view key, bool fallback = false) const;
    JsonNode GetJsonNode(std::string_view key, const JsonNode& fallback = JsonNode()) const;
    JsonArray GetJsonArray(std::string_view key) const;
    JsonArray GetJsonArray(std::string_view key, const JsonArray& fallback) const;
    DateTime GetDateTime(std::string_view key, DateTime fallback) const;

protected:
    friend class JsonObject;
    friend class JsonArray;
    struct Impl;
    explicit JsonNode(std::shared_ptr<Impl> impl) : impl_(std::move(impl)) {}
    static JsonNode MakeBool(bool v);
    static JsonNode MakeInt(int64_t v);
    static JsonNode MakeUnsigned(uint64_t v);
    static JsonNode MakeFloat(double v);
    static std::shared_ptr<Impl> NewContainer(JsonNodeType type);

    std::shared_ptr<Impl> impl_;
};

class JsonObject : public JsonNode {
public:
    JsonObject();
    // The node when it is an object; else a new empty object.
    static JsonObject From(const JsonNode& node);
    // Appends, or replaces the value in place when the key exists. Returns *this for chaining.
    JsonObject& Add(std::string_view key, const JsonNode& value);
    bool Remove(std::string_view key);

private:
    explicit JsonObject(std::shared_ptr<Impl> impl) : JsonNode(std::move(impl)) {}
};

class JsonArray : public JsonNode {
public:
    JsonArray();
    // The node when it is an array; else a new empty array.
    static JsonArray From(const JsonNode& node);
    JsonArray& Add(const JsonNode& value);

private:
    explicit JsonArray(std::shared_ptr<Impl> impl) : JsonNode(std::move(impl)) {}
};

}  // namespace Foundation
