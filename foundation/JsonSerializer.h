#pragma once
// The one JSON serializer for data records (foundation records, command records, replies).
// Conventions, kept identical everywhere so that peers and stored files agree:
//  - dates: ISO-8601 UTC, "2024-03-01T10:20:30.1234567Z" (fraction trimmed, at most 7 digits);
//  - enums: their numeric value (a name is also accepted when reading, if the enum has names);
//  - pairs and tuples: objects with "Item1", "Item2", "Item3";
//  - maps keyed by integers: decimal text keys; maps keyed by enums: the enum's name;
//  - a null list or map reads as empty; a null text reads as "".
// Objects keep their members in insertion order (ordered_json).
// Reading never throws: every Read returns false on a missing or mistyped value and leaves
// the target untouched. Parse caps the size and nesting of the text and reports an error.
#include <chrono>
#include <cstdint>
#include <limits>
#include <map>
#include <optional>
#include <string>
#include <string_view>
#include <tuple>
#include <type_traits>
#include <utility>
#include <vector>

#include <nlohmann/json.hpp>

namespace Foundation {

using Json = nlohmann::ordered_json;
using DateTime = std::chrono::system_clock::time_point;
// The latest and earliest moments the app works with: half the clock's reach either side of
// 1970 (about the years 1824 to 2116), so that spans and offsets added to them cannot overflow.
inline constexpr DateTime MaxDateTime = DateTime{} + DateTime::duration::max() / 2;
inline constexpr DateTime MinDateTime = DateTime{} - DateTime::duration::max() / 2;

// Names of an enum's values, for enum-keyed maps (and optional name reading). Specialize:
//   template <> struct Foundation::EnumNames<MyEnum> {
//       static const std::vector<std::pair<MyEnum, std::string_view>>& Table();
//   };
template <typename E>
struct EnumNames {};

template <typename E>
concept NamedEnum = std::is_enum_v<E> && requires { EnumNames<E>::Table(); };

// A record serializes itself: `void ToJson(Json&) const` fills an object,
// `bool FromJson(const Json&)` reads one and says whether it was well formed.
template <typename T>
concept JsonRecord = requires(const T& c, T& m, Json& out, const Json& in) {
    c.ToJson(out);
    { m.FromJson(in) } -> std::convertible_to<bool>;
};

// For types that cannot carry members: specialize with
//   static Json Write(const T&);  static bool Read(const Json&, T&);
template <typename T>
struct JsonCodec {};

template <typename T>
concept HasJsonCodec = requires(const T& c, T& m, const Json& in) {
    { JsonCodec<T>::Write(c) } -> std::convertible_to<Json>;
    { JsonCodec<T>::Read(in, m) } -> std::convertible_to<bool>;
};

namespace detail {
template <typename T> struct IsVector : std::false_type {};
template <typename T, typename A> struct IsVector<std::vector<T, A>> : std::true_type {};
template <typename T> struct IsMap : std::false_type {};
template <typename K, typename V, typename C, typename A>
struct IsMap<std::map<K, V, C, A>> : std::true_type {};
template <typename T> struct IsOptional : std::false_type {};
template <typename T> struct IsOptional<std::optional<T>> : std::true_type {};
template <typename T> struct IsPair : std::false_type {};
template <typename A, typename B> struct IsPair<std::pair<A, B>> : std::true_type {};
template <typename T> struct IsTuple : std::false_type {};
template <typename... Ts> struct IsTuple<std::tuple<Ts...>> : std::true_type {};
}  // namespace detail

class JsonSerializer {
public:
    static constexpr size_t DefaultMaxSize = 4 * 1024 * 1024;
    static constexpr int MaxDepth = 256;

    struct ParseResult {
        std::optional<Json> value;
        std::string error;  // empty on success
        explicit operator bool() const { return value.has_value(); }
    };

    // Parses text; too large, too deep or malformed input gives an error, never an exception.
    static ParseResult Parse(std::string_view text, size_t maxSize = DefaultMaxSize);
    // Compact text; invalid UTF-8 in strings is replaced rather than thrown on.
    static std::string Dump(const Json& value);
    static std::string DumpPretty(const Json& value);

    static std::string FormatDate(DateTime time);
    static std::optional<DateTime> ParseDate(std::string_view text);

    // The member under `key`: exact match first, else the first ASCII case-insensitive match.
    static const Json* FindMember(const Json& object, std::string_view key);
    static bool EqualsIgnoreCase(std::string_view a, std::string_view b);

    // ---- values ----
    template <typename T>
    static Json ToJson(const T& value);
    template <typename T>
    static bool FromJson(const Json& node, T& out);

    // ---- members ----
    template <typename T>
    static void Write(Json& object, std::string_view key, const T& value) {
        if (!object.is_object()) object = Json::object();
        object[std::string(key)] = ToJson(value);
    }
    // False when the member is missing or mistyped (out untouched).
    template <typename T>
    static bool Read(const Json& object, std::string_view key, T& out) {
        const Json* member = FindMember(object, key);
        return member != nullptr && FromJson(*member, out);
    }
    // True when the member is missing (out keeps its default) or read; false only when it
    // is present but mistyped.
    template <typename T>
    static bool ReadOptional(const Json& object, std::string_view key, T& out) {
        const Json* member = FindMember(object, key);
        return member == nullptr || FromJson(*member, out);
    }

    // ---- whole texts ----
    template <typename T>
    static std::string Serialize(const T& value) { return Dump(ToJson(value)); }
    template <typename T>
    static bool Deserialize(std::string_view text, T& out, std::string* error = nullptr,
                            size_t maxSize = DefaultMaxSize) {
        ParseResult parsed = Parse(text, maxSize);
        if (!parsed) {
            if (error) *error = parsed.error;
            return false;
        }
        T tmp{};
        if (!FromJson(*parsed.value, tmp)) {
            if (error) *error = "value does not match the expected shape";
            return false;
        }
        out = std::move(tmp);
        return true;
    }

    template <NamedEnum E>
    static std::optional<std::string> EnumToName(E value) {
        for (const auto& [v, name] : EnumNames<E>::Table())
            if (v == value) return std::string(name);
        return std::nullopt;
    }
    template <NamedEnum E>
    static std::optional<E> EnumFromName(std::string_view text) {
        for (const auto& [v, name] : EnumNames<E>::Table())
            if (EqualsIgnoreCase(name, text)) return v;
        return std::nullopt;
    }

private:
    static bool ReadInt64(const Json& node, int64_t& out);
    static bool ReadUInt64(const Json& node, uint64_t& out);

    template <typename I>
    static bool ReadInteger(const Json& node, I& out) {
        if constexpr (std::is_signed_v<I>) {
            int64_t v = 0;
            if (!ReadInt64(node, v)) return false;
            if (v < static_cast<int64_t>(std::numeric_limits<I>::min()) ||
                v > static_cast<int64_t>(std::numeric_limits<I>::max()))
                return false;
            out = static_cast<I>(v);
        } else {
            uint64_t v = 0;
            if (!ReadUInt64(node, v)) return false;
            if (v > static_cast<uint64_t>(std::numeric_limits<I>::max())) return false;
            out = static_cast<I>(v);
        }
        return true;
    }

    template <typename K>
    static std::optional<std::string> KeyToText(const K& key) {
        if constexpr (std::is_same_v<K, std::string>) {
            return key;
        } else if constexpr (NamedEnum<K>) {
            return EnumToName(key);
        } else if constexpr (std::is_enum_v<K>) {
            return std::to_string(static_cast<std::underlying_type_t<K>>(key));
        } else {
            static_assert(std::is_integral_v<K>, "map keys must be text, integers or enums");
            return std::to_string(key);
        }
    }
    template <typename K>
    static bool KeyFromText(const std::string& text, K& key) {
        if constexpr (std::is_same_v<K, std::string>) {
            key = text;
            return true;
        } else if constexpr (std::is_enum_v<K>) {
            if constexpr (NamedEnum<K>) {
                if (auto v = EnumFromName<K>(text)) {
                    key = *v;
                    return true;
                }
            }
            std::underlying_type_t<K> raw{};
            if (!KeyFromText(text, raw)) return false;
            key = static_cast<K>(raw);
            return true;
        } else {
            static_assert(std::is_integral_v<K>, "map keys must be text, integers or enums");
            Json number;
            if (!ParseDecimal(text, number)) return false;
            return ReadInteger(number, key);
        }
    }
    static bool ParseDecimal(const std::string& text, Json& number);

    template <typename Tuple, size_t... I>
    static Json TupleToJson(const Tuple& t, std::index_sequence<I...>) {
        Json o = Json::object();
        ((o["Item" + std::to_string(I + 1)] = ToJson(std::get<I>(t))), ...);
        return o;
    }
    template <typename Tuple, size_t... I>
    static bool TupleFromJson(const Json& node, Tuple& t, std::index_sequence<I...>) {
        if (!node.is_object()) return false;
        // A missing item keeps its default, as the wire format allows.
        return (ReadOptional(node, "Item" + std::to_string(I + 1), std::get<I>(t)) && ...);
    }
};

template <typename T>
Json JsonSerializer::ToJson(const T& value) {
    if constexpr (HasJsonCodec<T>) {
        return JsonCodec<T>::Write(value);
    } else if constexpr (JsonRecord<T>) {
        Json o = Json::object();
        value.ToJson(o);
        return o;
    } else if constexpr (std::is_same_v<T, Json>) {
        return value;
    } else if constexpr (std::is_same_v<T, bool>) {
        return Json(value);
    } else if constexpr (std::is_enum_v<T>) {
        return Json(static_cast<std::underlying_type_t<T>>(value));
    } else if constexpr (std::is_integral_v<T> || std::is_floating_point_v<T>) {
        return Json(value);
    } else if constexpr (std::is_convertible_v<const T&, std::string_view>) {
        return Json(std::string(std::string_view(value)));
    } else if constexpr (std::is_same_v<T, DateTime>) {
        return Json(FormatDate(value));
    } else if constexpr (detail::IsOptional<T>::value) {
        return value ? ToJson(*value) : Json(nullptr);
    } else if constexpr (detail::IsPair<T>::value) {
        return TupleToJson(std::tie(value.first, value.second), std::make_index_sequence<2>{});
    } else if constexpr (detail::IsTuple<T>::value) {
        return TupleToJson(value, std::make_index_sequence<std::tuple_size_v<T>>{});
    } else if constexpr (detail::IsVector<T>::value) {
        Json a = Json::array();
        for (const auto& item : value) a.push_back(ToJson(item));
        return a;
    } else if constexpr (detail::IsMap<T>::value) {
        Json o = Json::object();
        using K = typename T::key_type;
        // Text and integer keys of a map are distinct texts: append them without the
        // document's linear lookup, which would make a large map quadratic.
        constexpr bool distinct = std::is_same_v<K, std::string> || std::is_integral_v<K>;
        auto& members = o.get_ref<Json::object_t&>();
        for (const auto& [k, v] : value) {
            auto key = KeyToText(k);
            if (!key) continue;  // an enum value without a name cannot be keyed
            if constexpr (distinct) members.emplace_back(std::move(*key), ToJson(v));
            else o[*key] = ToJson(v);
        }
        return o;
    } else {
        static_assert(sizeof(T) == 0, "type has no JSON form: give it ToJson/FromJson or a JsonCodec");
    }
}

template <typename T>
bool JsonSerializer::FromJson(const Json& node, T& out) {
    if constexpr (HasJsonCodec<T>) {
        return JsonCodec<T>::Read(node, out);
    } else if constexpr (JsonRecord<T>) {
        if (!node.is_object()) return false;
        T tmp{};
        if (!tmp.FromJson(node)) return false;
        out = std::move(tmp);
        return true;
    } else if constexpr (std::is_same_v<T, Json>) {
        out = node;
        return true;
    } else if constexpr (std::is_same_v<T, bool>) {
        if (node.is_boolean()) {
            out = node.get<bool>();
            return true;
        }
        if (node.is_number_integer()) {
            out = node.get<int64_t>() != 0;
            return true;
        }
        return false;
    } else if constexpr (std::is_enum_v<T>) {
        if constexpr (NamedEnum<T>) {
            if (node.is_string()) {
                auto v = EnumFromName<T>(node.get_ref<const std::string&>());
                if (!v) return false;
                out = *v;
                return true;
            }
        }
        std::underlying_type_t<T> raw{};
        if (!ReadInteger(node, raw)) return false;
        out = static_cast<T>(raw);
        return true;
    } else if constexpr (std::is_integral_v<T>) {
        return ReadInteger(node, out);
    } else if constexpr (std::is_floating_point_v<T>) {
        if (!node.is_number()) return false;
        out = node.get<T>();
        return true;
    } else if constexpr (std::is_same_v<T, std::string>) {
        if (node.is_null()) {
            out.clear();
            return true;
        }
        if (!node.is_string()) return false;
        out = node.get_ref<const std::string&>();
        return true;
    } else if constexpr (std::is_same_v<T, DateTime>) {
        if (!node.is_string()) return false;
        auto t = ParseDate(node.get_ref<const std::string&>());
        if (!t) return false;
        out = *t;
        return true;
    } else if constexpr (detail::IsOptional<T>::value) {
        if (node.is_null()) {
            out.reset();
            return true;
        }
        typename T::value_type v{};
        if (!FromJson(node, v)) return false;
        out = std::move(v);
        return true;
    } else if constexpr (detail::IsPair<T>::value) {
        T tmp{};
        auto tied = std::tie(tmp.first, tmp.second);
        if (!TupleFromJson(node, tied, std::make_index_sequence<2>{})) return false;
        out = std::move(tmp);
        return true;
    } else if constexpr (detail::IsTuple<T>::value) {
        T tmp{};
        if (!TupleFromJson(node, tmp, std::make_index_sequence<std::tuple_size_v<T>>{})) return false;
        out = std::move(tmp);
        return true;
    } else if constexpr (detail::IsVector<T>::value) {
        T tmp;
        if (node.is_null()) {
            out = std::move(tmp);
            return true;
        }
        if (!node.is_array()) return false;
        tmp.reserve(node.size());
        for (const auto& item : node) {
            typename T::value_type v{};
            if (!FromJson(item, v)) return false;
            tmp.push_back(std::move(v));
        }
        out = std::move(tmp);
        return true;
    } else if constexpr (detail::IsMap<T>::value) {
        T tmp;
        if (node.is_null()) {
            out = std::move(tmp);
            return true;
        }
        if (!node.is_object()) return false;
        for (const auto& [k, v] : node.items()) {
            typename T::key_type key{};
            typename T::mapped_type value{};
            if (!KeyFromText(k, key) || !FromJson(v, value)) return false;
            tmp[std::move(key)] = std::move(value);
        }
        out = std::move(tmp);
        return true;
    } else {
        static_assert(sizeof(T) == 0, "type has no JSON form: give it ToJson/FromJson or a JsonCodec");
    }
}

}  // namespace Foundation
