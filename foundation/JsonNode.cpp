/*
 * Implements a JSON tree whose nodes are handles to a shared Impl, so an edit through one handle
 * shows through the others that share it. Text is parsed to a Json document and copied into nodes
 * by FromJson; ToJson and the string methods go the other way. Reading a missing key or the wrong
 * type gives a default node, an empty list or false instead of throwing. The tree must stay free
 * of cycles, since conversion recurses through children, and the Add methods enforce this.
 */
#include "foundation/JsonNode.h"

#include <cmath>
#include <functional>

#include "foundation/NodeJsonExtention.h"
#include "platform/core/Debug.h"

namespace Foundation {

// For numbers, kind tells which one of i, u and d holds the value. For objects, items, keys and
// index must change together: items[k] belongs to keys[k], and index maps keys[k] to k. Arrays use
// items alone.
struct JsonNode::Impl {
    enum class NumberKind { Int, Unsigned, Float };

    JsonNodeType type = JsonNodeType::Null;
    bool boolean = false;
    NumberKind kind = NumberKind::Int;
    int64_t i = 0;
    uint64_t u = 0;
    double d = 0;
    std::string text;
    std::vector<JsonNode> items;                 // array items or object values
    std::vector<std::string> keys;               // object keys, parallel to items
    std::unordered_map<std::string, size_t> index;  // object key -> position
};

namespace {
// Static, so that Children can return a reference even for a node that has no items.
const std::vector<JsonNode>& EmptyNodes() {
    static const std::vector<JsonNode> none;
    return none;
}
const std::vector<std::string>& EmptyKeys() {
    static const std::vector<std::string> none;
    return none;
}
}  // namespace

// An explicit null has an Impl, so its Tag is Null, unlike a handle without an Impl, whose Tag is
// None.
JsonNode::JsonNode(std::nullptr_t) : impl_(std::make_shared<Impl>()) {}

JsonNode::JsonNode(const std::string& text) : impl_(std::make_shared<Impl>()) {
    impl_->type = JsonNodeType::String;
    impl_->text = text;
}

JsonNode::JsonNode(std::string_view text) : JsonNode(std::string(text)) {}

// A null pointer becomes JSON null; building a std::string from it would be undefined behaviour.
JsonNode::JsonNode(const char* text) : impl_(std::make_shared<Impl>()) {
    if (text) {
        impl_->type = JsonNodeType::String;
        impl_->text = text;
    }
}

JsonNode JsonNode::MakeBool(bool v) {
    auto impl = std::make_shared<Impl>();
    impl->type = JsonNodeType::Boolean;
    impl->boolean = v;
    return JsonNode(std::move(impl));
}

JsonNode JsonNode::MakeInt(int64_t v) {
    auto impl = std::make_shared<Impl>();
    impl->type = JsonNodeType::Number;
    impl->kind = Impl::NumberKind::Int;
    impl->i = v;
    return JsonNode(std::move(impl));
}

// Values that fit int64 are stored as Int, so 5 becomes Int and 9223372036854775808 becomes
// Unsigned. TryGetInt64 relies on this when it rejects the Unsigned kind outright.
JsonNode JsonNode::MakeUnsigned(uint64_t v) {
    if (v <= static_cast<uint64_t>(std::numeric_limits<int64_t>::max())) return MakeInt(static_cast<int64_t>(v));
    auto impl = std::make_shared<Impl>();
    impl->type = JsonNodeType::Number;
    impl->kind = Impl::NumberKind::Unsigned;
    impl->u = v;
    return JsonNode(std::move(impl));
}

JsonNode JsonNode::MakeFloat(double v) {
    auto impl = std::make_shared<Impl>();
    impl->type = JsonNodeType::Number;
    impl->kind = Impl::NumberKind::Float;
    impl->d = v;
    return JsonNode(std::move(impl));
}

std::shared_ptr<JsonNode::Impl> JsonNode::NewContainer(JsonNodeType type) {
    auto impl = std::make_shared<Impl>();
    impl->type = type;
    return impl;
}

// A parse failure is logged and yields a default node, so callers need no exception handling for
// malformed text.
JsonNode JsonNode::ParseJsonString(std::string_view text) {
    auto parsed = JsonSerializer::Parse(text);
    if (!parsed) {
        Platform::Debug::LogError("[JsonNode]: Could not parse JSON text: " + parsed.error);
        return JsonNode();
    }
    return FromJson(*parsed.value);
}

// Handling the missing Impl here lets Value and ToJson switch on Tag before they touch impl_.
JsonNodeType JsonNode::Tag() const { return impl_ ? impl_->type : JsonNodeType::None; }

// A miss returns a default node, so chained lookups through an absent key fall through quietly.
// ContainsKey answers whether the key is present.
JsonNode JsonNode::operator[](std::string_view key) const {
    if (!IsObject()) return JsonNode();
    auto it = impl_->index.find(std::string(key));
    return it == impl_->index.end() ? JsonNode() : impl_->items[it->second];
}

// Works on objects too, giving the value whose key is at the same position in Keys.
JsonNode JsonNode::operator[](size_t index) const {
    if (!IsArray() && !IsObject()) return JsonNode();
    return index < impl_->items.size() ? impl_->items[index] : JsonNode();
}

JsonNode JsonNode::operator[](int index) const {
    if (index < 0) return JsonNode();
    return (*this)[static_cast<size_t>(index)];
}

bool JsonNode::ContainsKey(std::string_view key) const {
    return IsObject() && impl_->index.count(std::string(key)) > 0;
}

size_t JsonNode::Count() const { return (IsArray() || IsObject()) ? impl_->items.size() : 0; }

// The reference points into the shared Impl, so adding or removing members while iterating over it
// can invalidate the iteration.
const std::vector<JsonNode>& JsonNode::Children() const {
    return (IsArray() || IsObject()) ? impl_->items : EmptyNodes();
}

const std::vector<std::string>& JsonNode::Keys() const { return IsObject() ? impl_->keys : EmptyKeys(); }

// Strings come back raw, without quotes or escapes, and numbers as their JSON text. Null, arrays
// and objects give an empty string; ToJsonString is the call that prints those.
std::string JsonNode::Value() const {
    switch (Tag()) {
        case JsonNodeType::String: return impl_->text;
        case JsonNodeType::Boolean: return impl_->boolean ? "true" : "false";
        case JsonNodeType::Number: return ToJsonString();
        default: return "";
    }
}

// Builds a deep copy, one recursion level per level of nesting, so a cycle would never finish.
Json JsonNode::ToJson() const {
    switch (Tag()) {
        case JsonNodeType::None:
        case JsonNodeType::Null: return Json(nullptr);
        case JsonNodeType::Boolean: return Json(impl_->boolean);
        case JsonNodeType::String: return Json(impl_->text);
        case JsonNodeType::Number:
            switch (impl_->kind) {
                case Impl::NumberKind::Int: return Json(impl_->i);
                case Impl::NumberKind::Unsigned: return Json(impl_->u);
                case Impl::NumberKind::Float: return Json(impl_->d);  // non-finite prints as null
            }
            return Json(nullptr);
        case JsonNodeType::Array: {
            Json a = Json::array();
            for (const JsonNode& n : impl_->items) a.push_back(n.ToJson());
            return a;
        }
        case JsonNodeType::Object: {
            // Keys are unique here, so members are appended without the document's linear lookup.
            Json o = Json::object();
            auto& members = o.get_ref<Json::object_t&>();
            members.reserve(impl_->keys.size());
            for (size_t k = 0; k < impl_->keys.size(); ++k) members.emplace_back(impl_->keys[k], impl_->items[k].ToJson());
            return o;
        }
    }
    return Json(nullptr);
}

// Copies the document into new nodes and keeps no link to it. Binary and discarded values have no
// counterpart here and become null.
JsonNode JsonNode::FromJson(const Json& json) {
    switch (json.type()) {
        case Json::value_t::null:
        case Json::value_t::discarded: return JsonNode(nullptr);
        case Json::value_t::boolean: return MakeBool(json.get<bool>());
        case Json::value_t::number_integer: return MakeInt(json.get<int64_t>());
        case Json::value_t::number_unsigned: return MakeUnsigned(json.get<uint64_t>());
        case Json::value_t::number_float: return MakeFloat(json.get<double>());
        case Json::value_t::string: return JsonNode(json.get_ref<const std::string&>());
        case Json::value_t::binary: return JsonNode(nullptr);
        // Children made here are new, so they cannot hold their parent: Add's cycle walk, which
        // costs the child's whole subtree at every level, is left out.
        case Json::value_t::array: {
            JsonArray a;
            a.impl_->items.reserve(json.size());
            for (const auto& item : json) a.impl_->items.push_back(FromJson(item));
            return a;
        }
        case Json::value_t::object: {
            JsonObject o;
            Impl& impl = *o.impl_;
            impl.items.reserve(json.size());
            impl.keys.reserve(json.size());
            for (auto it = json.begin(); it != json.end(); ++it) {
                // If a key comes up twice, the last value wins at the first position: a=1, b=2,
                // a=3 gives a=3 at 0 and b=2 at 1. The position is taken from items.size() before
                // the push, so key and value must both be appended below.
                auto [at, added] = impl.index.try_emplace(it.key(), impl.items.size());
                if (!added) {
                    impl.items[at->second] = FromJson(it.value());
                    continue;
                }
                impl.keys.push_back(it.key());
                impl.items.push_back(FromJson(it.value()));
            }
            return o;
        }
    }
    return JsonNode(nullptr);
}

std::string JsonNode::ToJsonString() const { return JsonSerializer::Dump(ToJson()); }

std::string JsonNode::ToJsonPrettyPrintString() const { return JsonSerializer::DumpPretty(ToJson()); }

// Whole floats count as integers: 3.0 gives 3, while 3.5 fails. On false, out is left untouched.
bool JsonNode::TryGetInt64(int64_t& out) const {
    if (!IsNumber()) return false;
    switch (impl_->kind) {
        case Impl::NumberKind::Int: out = impl_->i; return true;
        case Impl::NumberKind::Unsigned: return false;  // above int64
        case Impl::NumberKind::Float: {
            const double v = impl_->d;
            // The literal is 2^63 as a double. The lower bound -2^63 fits int64 but +2^63 does
            // not, hence < on one side and >= on the other. The checks must precede the cast,
            // which is undefined for NaN, infinity and values out of range.
            if (!std::isfinite(v) || std::floor(v) != v || v < -9.2233720368547758e18 || v >= 9.2233720368547758e18)
                return false;
            out = static_cast<int64_t>(v);
            return true;
        }
    }
    return false;
}

// Any number succeeds, but integers beyond 2^53 may be rounded: 9007199254740993 comes out as
// 9007199254740992.
bool JsonNode::TryGetDouble(double& out) const {
    if (!IsNumber()) return false;
    switch (impl_->kind) {
        case Impl::NumberKind::Int: out = static_cast<double>(impl_->i); break;
        case Impl::NumberKind::Unsigned: out = static_cast<double>(impl_->u); break;
        case Impl::NumberKind::Float: out = impl_->d; break;
    }
    return true;
}

// Strict on type: the number 1 or the string "true" returns false and leaves out unchanged.
bool JsonNode::TryGetBool(bool& out) const {
    if (!IsBoolean()) return false;
    out = impl_->boolean;
    return true;
}

// This and the keyed getters below only forward, so their conversion and fallback rules are
// changed in NodeJsonExtention, not here.
std::string JsonNode::GetString(std::string_view key, const std::string& fallback) const {
    return NodeJsonExtention::GetString(*this, key, fallback);
}
int JsonNode::GetInt(std::string_view key, int fallback) const { return NodeJsonExtention::GetInt(*this, key, fallback); }
int64_t JsonNode::GetLong(std::string_view key, int64_t fallback) const {
    return NodeJsonExtention::GetLong(*this, key, fallback);
}
float JsonNode::GetFloat(std::string_view key, float fallback) const {
    return NodeJsonExtention::GetFloat(*this, key, fallback);
}
bool JsonNode::GetBoolean(std::string_view key, bool fallback) const {
    return NodeJsonExtention::GetBoolean(*this, key, fallback);
}
JsonNode JsonNode::GetJsonNode(std::string_view key, const JsonNode& fallback) const {
    return NodeJsonExtention::GetJsonNode(*this, key, fallback);
}
JsonArray JsonNode::GetJsonArray(std::string_view key) const { return NodeJsonExtention::GetJsonArray(*this, key); }
JsonArray JsonNode::GetJsonArray(std::string_view key, const JsonArray& fallback) const {
    return NodeJsonExtention::GetJsonArray(*this, key, fallback);
}
DateTime JsonNode::GetDateTime(std::string_view key, DateTime fallback) const {
    return NodeJsonExtention::GetDateTime(*this, key, fallback);
}

// ---- containers ----

namespace {
// Whether `root`'s subtree holds the node `target` (adding it would make a cycle).
bool Holds(const JsonNode& root, const JsonNode& target) {
    // The root itself counts, which catches adding a container directly to itself. The search
    // visits the whole subtree when there is no match, so adding a large container costs time in
    // proportion to its size.
    if (root.SameAs(target)) return true;
    for (const JsonNode& child : root.Children())
        if (Holds(child, target)) return true;
    return false;
}
}  // namespace

JsonObject::JsonObject() : JsonNode(NewContainer(JsonNodeType::Object)) {}

// For an object node the result shares its Impl, so adding through it also changes the node. Other
// types give a new empty object with no tie to the node.
JsonObject JsonObject::From(const JsonNode& node) {
    JsonObject o;
    if (node.IsObject()) o.impl_ = node.impl_;
    return o;
}

JsonObject& JsonObject::Add(std::string_view key, const JsonNode& value) {
    // Scalars have no children and skip the walk. A refused add is logged and leaves the object
    // unchanged, yet still returns it for chaining.
    if ((value.IsArray() || value.IsObject()) && Holds(value, *this)) {
        Platform::Debug::LogError("[JsonNode]: Cannot add a node inside itself (key " + std::string(key) + ").");
        return *this;
    }
    // A handle without a value is stored as explicit null, so the key still exists and prints as
    // null.
    JsonNode stored = value.IsValid() ? value : JsonNode(nullptr);
    std::string k(key);
    auto it = impl_->index.find(k);
    if (it != impl_->index.end()) {
        // Replacing a value keeps the key's position, so the output order does not change.
        impl_->items[it->second] = std::move(stored);
    } else {
        // The index entry comes first: it needs items.size() before the push, and k before it is
        // moved into keys.
        impl_->index.emplace(k, impl_->items.size());
        impl_->keys.push_back(std::move(k));
        impl_->items.push_back(std::move(stored));
    }
    return *this;
}

bool JsonObject::Remove(std::string_view key) {
    auto it = impl_->index.find(std::string(key));
    if (it == impl_->index.end()) return false;
    const size_t pos = it->second;
    impl_->items.erase(impl_->items.begin() + static_cast<std::ptrdiff_t>(pos));
    impl_->keys.erase(impl_->keys.begin() + static_cast<std::ptrdiff_t>(pos));
    // Erasing shifts later members down, so their stored positions are stale. Removing a from a,
    // b, c moves b from 1 to 0 and c from 2 to 1; rebuilding the index makes each removal linear
    // in the member count.
    impl_->index.clear();
    for (size_t k = 0; k < impl_->keys.size(); ++k) impl_->index.emplace(impl_->keys[k], k);
    return true;
}

JsonArray::JsonArray() : JsonNode(NewContainer(JsonNodeType::Array)) {}

// Shares storage with an array node as JsonObject::From does with an object; a node of another
// type gives a new empty array.
JsonArray JsonArray::From(const JsonNode& node) {
    JsonArray a;
    if (node.IsArray()) a.impl_ = node.impl_;
    return a;
}

// Only cycles are refused. The same child may be added more than once, and each add appends
// another item.
JsonArray& JsonArray::Add(const JsonNode& value) {
    if ((value.IsArray() || value.IsObject()) && Holds(value, *this)) {
        Platform::Debug::LogError("[JsonNode]: Cannot add a node inside itself.");
        return *this;
    }
    impl_->items.push_back(value.IsValid() ? value : JsonNode(nullptr));
    return *this;
}

}  // namespace Foundation
