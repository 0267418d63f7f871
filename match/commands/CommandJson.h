#pragma once
// Field-level JSON of command records, on top of the shared serializer.
// A record lists its fields once, in wire order:
//     template <typename S, typename V> static void Fields(S& self, V& v) {
//         v("toBeVoted", self.toBeVoted);
//         v("utcNow", self.utcNow);
//     }
// and the same list writes it and reads it. Reading is strict: a missing, mistyped or
// out-of-range member throws CommandDecodeError, which the registry's boundary catches.
// Enum values are range-checked here (the shared serializer accepts any number), and maps
// keyed by RoleList are keyed by the role's name.
#include <algorithm>
#include <charconv>
#include <cmath>
#include <limits>
#include <map>
#include <system_error>
#include <optional>
#include <stdexcept>
#include <string>
#include <string_view>
#include <tuple>
#include <type_traits>
#include <utility>
#include <vector>

#include <nlohmann/json.hpp>

#include "foundation/JsonSerializer.h"
#include "match/commands/GameStates.h"
#include "match/commands/OpCode.h"
#include "match/engine/CommandData.h"
#include "match/rules/RoleList.h"

namespace BoardGame::Command {

using DateTime = Foundation::DateTime;
using Foundation::JsonSerializer;

// Why a record could not be read; carries the member path ("votes[2].IsYes").
class CommandDecodeError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

namespace json_detail {

// The container traits are the serializer's.
using Foundation::detail::IsMap;
using Foundation::detail::IsOptional;
using Foundation::detail::IsPair;
using Foundation::detail::IsTuple;
using Foundation::detail::IsVector;

// Types owned elsewhere that speak nlohmann's to_json/from_json.
template <typename T>
concept AdlJson = requires(const T& c, T& m, Json& out, const Json& in) {
    to_json(out, c);
    from_json(in, m);
};

}  // namespace json_detail

// Defined enum values; anything else received is refused.
inline bool IsDefinedValue(OpCode v) { return IsDefinedOpCode(static_cast<int>(v)); }
inline bool IsDefinedValue(GameStates v) { return IsDefinedGameState(static_cast<int>(v)); }
inline bool IsDefinedValue(Logic::RoleList v)
{
    return Logic::RoleListFromInt(static_cast<int>(v)).has_value();
}
inline bool IsDefinedValue(Logic::MessageOpcodes v)
{
    return Logic::MessageOpcodesFromInt(static_cast<int>(v)).has_value();
}

template <typename E>
concept CheckedEnum = std::is_enum_v<E> && requires(E e) {
    { IsDefinedValue(e) } -> std::convertible_to<bool>;
};

class FieldWriter;
class FieldReader;

// ---- values ----

template <typename T>
Json EncodeValue(const T& value);
template <typename T>
void DecodeValue(const Json& node, T& out, const std::string& path);

// Marks a record of this folder (nested records: PlayerVoteData, RoleActionsData ...).
// Derive as `struct X : JsonFieldRecord<X>` and give X a static Fields template.
template <typename Derived>
struct JsonFieldRecord {
    void ToJson(Json& out) const;
    bool FromJson(const Json& in);
    // Lets records default their own equality.
    bool operator==(const JsonFieldRecord&) const = default;
};

template <typename T>
concept IsFieldRecord = std::is_base_of_v<JsonFieldRecord<T>, T>;

class FieldWriter {
public:
    explicit FieldWriter(Json& out) : out_(out) {}
    template <typename T>
    void operator()(std::string_view key, const T& value)
    {
        out_[std::string(key)] = EncodeValue(value);
    }

private:
    Json& out_;
};

class FieldReader {
public:
    FieldReader(const Json& in, std::string path) : in_(in), path_(std::move(path)) {}
    template <typename T>
    void operator()(std::string_view key, T& value)
    {
        std::string path = path_.empty() ? std::string(key) : path_ + "." + std::string(key);
        const Json* member = JsonSerializer::FindMember(in_, key);
        if (member == nullptr) throw CommandDecodeError("missing " + path);
        DecodeValue(*member, value, path);
    }

private:
    const Json& in_;
    std::string path_;
};

template <typename Derived>
void JsonFieldRecord<Derived>::ToJson(Json& out) const
{
    if (!out.is_object()) out = Json::object();
    FieldWriter w(out);
    Derived::Fields(static_cast<const Derived&>(*this), w);
}

template <typename Derived>
bool JsonFieldRecord<Derived>::FromJson(const Json& in)
{
    if (!in.is_object()) return false;
    try {
        FieldReader r(in, {});
        Derived::Fields(static_cast<Derived&>(*this), r);
        return true;
    } catch (const CommandDecodeError&) {
        return false;
    }
}

namespace json_detail {

template <typename Tuple, size_t... I>
Json TupleToJson(const Tuple& t, std::index_sequence<I...>)
{
    Json o = Json::object();
    ((o["Item" + std::to_string(I + 1)] = EncodeValue(std::get<I>(t))), ...);
    return o;
}

template <typename Tuple, size_t... I>
void TupleFromJson(const Json& node, Tuple& t, const std::string& path, std::index_sequence<I...>)
{
    if (!node.is_object()) throw CommandDecodeError(path + ": expected an object");
    FieldReader r(node, path);
    (r("Item" + std::to_string(I + 1), std::get<I>(t)), ...);
}

inline std::string RoleKey(Logic::RoleList role) { return std::string(Logic::RoleListName(role)); }

}  // namespace json_detail

template <typename T>
Json EncodeValue(const T& value)
{
    using namespace json_detail;
    if constexpr (std::is_same_v<T, Json>) {
        return value;
    } else if constexpr (IsFieldRecord<T>) {
        Json o = Json::object();
        value.ToJson(o);
        return o;
    } else if constexpr (IsOptional<T>::value) {
        return value ? EncodeValue(*value) : Json(nullptr);
    } else if constexpr (IsPair<T>::value) {
        return TupleToJson(std::tie(value.first, value.second), std::make_index_sequence<2>{});
    } else if constexpr (IsTuple<T>::value) {
        return TupleToJson(value, std::make_index_sequence<std::tuple_size_v<T>>{});
    } else if constexpr (IsVector<T>::value) {
        Json a = Json::array();
        for (const auto& item : value) a.push_back(EncodeValue(item));
        return a;
    } else if constexpr (IsMap<T>::value) {
        using K = typename T::key_type;
        Json o = Json::object();
        for (const auto& [k, v] : value) {
            if constexpr (std::is_same_v<K, Logic::RoleList>) {
                o[RoleKey(k)] = EncodeValue(v);
            } else if constexpr (std::is_integral_v<K>) {
                o[std::to_string(k)] = EncodeValue(v);
            } else {
                static_assert(std::is_same_v<K, std::string>, "unsupported map key");
                o[k] = EncodeValue(v);
            }
        }
        return o;
    } else if constexpr (AdlJson<T> && !std::is_arithmetic_v<T> && !std::is_enum_v<T> &&
                         !std::is_same_v<T, std::string> && !std::is_same_v<T, DateTime>) {
        Json o;
        to_json(o, value);
        return o;
    } else {
        return JsonSerializer::ToJson(value);
    }
}

template <typename T>
void DecodeValue(const Json& node, T& out, const std::string& path)
{
    using namespace json_detail;
    if constexpr (std::is_same_v<T, Json>) {
        out = node;
    } else if constexpr (IsFieldRecord<T>) {
        if (!node.is_object()) throw CommandDecodeError(path + ": expected an object");
        T tmp{};
        FieldReader r(node, path);
        T::Fields(tmp, r);
        out = std::move(tmp);
    } else if constexpr (IsOptional<T>::value) {
        if (node.is_null()) {
            out.reset();
        } else {
            typename T::value_type v{};
            DecodeValue(node, v, path);
            out = std::move(v);
        }
    } else if constexpr (IsPair<T>::value) {
        T tmp{};
        auto tied = std::tie(tmp.first, tmp.second);
        TupleFromJson(node, tied, path, std::make_index_sequence<2>{});
        out = std::move(tmp);
    } else if constexpr (IsTuple<T>::value) {
        T tmp{};
        TupleFromJson(node, tmp, path, std::make_index_sequence<std::tuple_size_v<T>>{});
        out = std::move(tmp);
    } else if constexpr (IsVector<T>::value) {
        T tmp;
        if (!node.is_null()) {  // a missing list is sent as null and read as empty
            if (!node.is_array()) throw CommandDecodeError(path + ": expected a list");
            tmp.reserve(node.size());
            size_t i = 0;
            for (const auto& item : node) {
                typename T::value_type v{};
                DecodeValue(item, v, path + "[" + std::to_string(i++) + "]");
                tmp.push_back(std::move(v));
            }
        }
        out = std::move(tmp);
    } else if constexpr (IsMap<T>::value) {
        using K = typename T::key_type;
        T tmp;
        if (!node.is_null()) {
            if (!node.is_object()) throw CommandDecodeError(path + ": expected an object");
            for (const auto& [text, v] : node.items()) {
                K key{};
                if constexpr (std::is_same_v<K, Logic::RoleList>) {
                    auto role = Logic::RoleListFromName(text);
                    if (!role) throw CommandDecodeError(path + ": unknown role key " + text);
                    key = *role;
                } else if constexpr (std::is_integral_v<K>) {
                    const char* first = text.data();
                    const char* last = first + text.size();
                    auto [end, ec] = std::from_chars(first, last, key);
                    if (ec != std::errc() || end != last || text.empty())
                        throw CommandDecodeError(path + ": bad key " + text);
                } else {
                    key = text;
                }
                typename T::mapped_type value{};
                DecodeValue(v, value, path + "." + text);
                tmp[std::move(key)] = std::move(value);
            }
        }
        out = std::move(tmp);
    } else if constexpr (std::is_enum_v<T>) {
        // Numbers only on the wire; names are not accepted for command records.
        std::underlying_type_t<T> raw{};
        if (!node.is_number() || !JsonSerializer::FromJson(node, raw))
            throw CommandDecodeError(path + ": expected an enumeration number");
        T value = static_cast<T>(raw);
        if constexpr (CheckedEnum<T>) {
            if (!IsDefinedValue(value))
                throw CommandDecodeError(path + ": value " + std::to_string(raw) + " out of range");
        }
        out = value;
    } else if constexpr (std::is_same_v<T, bool>) {
        if (!node.is_boolean()) throw CommandDecodeError(path + ": expected true or false");
        out = node.get<bool>();
    } else if constexpr (std::is_same_v<T, std::string>) {
        if (node.is_null()) {
            out.clear();
        } else {
            if (!node.is_string()) throw CommandDecodeError(path + ": expected a text");
            out = node.get_ref<const std::string&>();
        }
    } else if constexpr (std::is_floating_point_v<T>) {
        // Must be a finite value of the target type, or it would not be written back.
        if (!node.is_number()) throw CommandDecodeError(path + ": expected a number");
        const double v = node.get<double>();
        if (!std::isfinite(v) || std::fabs(v) > static_cast<double>(std::numeric_limits<T>::max()))
            throw CommandDecodeError(path + ": number out of range");
        out = static_cast<T>(v);
    } else if constexpr (std::is_same_v<T, DateTime>) {
        // The clock counts nanoseconds in 64 bits: years outside 1678..2261 do not fit, and
        // converting them would overflow. Such a date is refused before it is converted.
        if (!node.is_string()) throw CommandDecodeError(path + ": expected a date");
        const std::string& text = node.get_ref<const std::string&>();
        int year = 0;
        auto [end, ec] = std::from_chars(text.data(), text.data() + std::min<size_t>(text.size(), 4), year);
        if (ec != std::errc() || end != text.data() + 4 || year < 1678 || year > 2261)
            throw CommandDecodeError(path + ": date out of range");
        if (!JsonSerializer::FromJson(node, out)) throw CommandDecodeError(path + ": not a date");
    } else if constexpr (AdlJson<T> && !std::is_arithmetic_v<T> && !std::is_same_v<T, DateTime>) {
        try {
            T tmp{};
            from_json(node, tmp);
            out = std::move(tmp);
        } catch (const std::exception& e) {
            throw CommandDecodeError(path + ": " + e.what());
        }
    } else {
        if (!JsonSerializer::FromJson(node, out))
            throw CommandDecodeError(path + ": wrong type or out of range");
    }
}

// ---- command records ----

// Strict reading of the base fields: commandTimer, commandNumber, opCode, dayNumber,
// receiveCommandNumber.
inline void ReadCommandDataBase(CommandData& data, const Json& in)
{
    if (!in.is_object()) throw CommandDecodeError("record is not an object");
    FieldReader r(in, {});
    r("commandTimer", data.commandTimer);
    r("commandNumber", data.commandNumber);
    r("opCode", data.opCode);
    r("dayNumber", data.dayNumber);
    r("receiveCommandNumber", data.receiveCommandNumber);
}

// A record whose reader can say why it refused a text.
class StrictCommandRecord : public CommandData {
public:
    using CommandData::CommandData;
    // Reads the whole record or throws CommandDecodeError naming the member at fault.
    virtual void ReadStrict(const Json& in) = 0;
};

// Base of every record of this folder: writes the five base fields, then the record's own
// Fields list; reads them back strictly. The serializer's record form (ToJson / FromJson)
// is kept, so records also nest in other records and state models.
template <typename Derived>
class CommandDataOf : public StrictCommandRecord {
public:
    using StrictCommandRecord::StrictCommandRecord;

    void ToJson(Json& out) const override
    {
        if (!out.is_object()) out = Json::object();
        CommandData::ToJson(out);
        FieldWriter w(out);
        Derived::Fields(static_cast<const Derived&>(*this), w);
    }

    // All or nothing: on refusal the record keeps its previous values.
    bool FromJson(const Json& in) override
    {
        try {
            Derived tmp(static_cast<const Derived&>(*this));
            tmp.ReadStrict(in);
            static_cast<Derived&>(*this) = std::move(tmp);
            return true;
        } catch (const CommandDecodeError&) {
            return false;
        }
    }

    void ReadStrict(const Json& in) override
    {
        ReadCommandDataBase(*this, in);
        FieldReader r(in, {});
        Derived::Fields(static_cast<Derived&>(*this), r);
    }
};

}  // namespace BoardGame::Command
