#pragma once
// The base of the older command records (the room-transport family): the five header fields,
// then the record's own fields, one key each, written with the shared command-data serializer.
// Reading fills whatever keys the text holds and leaves the rest at their defaults, as the older
// peers' serializer did; a pair or triple without one of its "Item" keys reads 0 there. A key
// that is present must have the right type (and an enumeration a defined value), or the whole
// record is refused and keeps its previous values.
#include <charconv>
#include <map>
#include <optional>
#include <string>
#include <string_view>
#include <tuple>
#include <type_traits>
#include <utility>
#include <vector>

#include "match/commands/CommandJson.h"

namespace BoardGame::Kovra::Port {
}

namespace BoardGame::Command::Kovra {

// Inside BoardGame::Command this namespace hides BoardGame::Kovra: it names the ports' namespace.
namespace Port = ::BoardGame::Kovra::Port;

class LegacyFieldReader;

namespace legacy_detail {

using Foundation::detail::IsMap;
using Foundation::detail::IsOptional;
using Foundation::detail::IsPair;
using Foundation::detail::IsTuple;
using Foundation::detail::IsVector;

template <typename T>
void ReadLenient(const Json& node, T& out, const std::string& path);

template <typename T>
struct IsIntKeyedMap : std::false_type {};
template <typename K, typename V, typename C, typename A>
struct IsIntKeyedMap<std::map<K, V, C, A>> : std::bool_constant<std::is_integral_v<K>> {};

}  // namespace legacy_detail

class LegacyFieldReader {
public:
    LegacyFieldReader(const Json& in, std::string path) : in_(in), path_(std::move(path)) {}
    template <typename T>
    void operator()(std::string_view key, T& value)
    {
        const Json* member = Foundation::JsonSerializer::FindMember(in_, key);
        if (member == nullptr) return;  // absent: the default stays
        std::string path = path_.empty() ? std::string(key) : path_ + "." + std::string(key);
        legacy_detail::ReadLenient(*member, value, path);
    }

private:
    const Json& in_;
    std::string path_;
};

namespace legacy_detail {

template <typename Tuple, size_t... I>
void ReadItems(const Json& node, Tuple& t, const std::string& path, std::index_sequence<I...>)
{
    if (!node.is_object()) throw CommandDecodeError(path + ": expected an object");
    LegacyFieldReader r(node, path);
    (r("Item" + std::to_string(I + 1), std::get<I>(t)), ...);
}

template <typename T>
void ReadLenient(const Json& node, T& out, const std::string& path)
{
    if constexpr (IsFieldRecord<T>) {
        if (node.is_null()) {
            out = T{};
            return;
        }
        if (!node.is_object()) throw CommandDecodeError(path + ": expected an object");
        T tmp{};
        LegacyFieldReader r(node, path);
        T::Fields(tmp, r);
        out = std::move(tmp);
    } else if constexpr (IsPair<T>::value) {
        T tmp{};
        if (!node.is_null()) {
            auto tied = std::tie(tmp.first, tmp.second);
            ReadItems(node, tied, path, std::make_index_sequence<2>{});
        }
        out = std::move(tmp);
    } else if constexpr (IsTuple<T>::value) {
        T tmp{};
        if (!node.is_null()) ReadItems(node, tmp, path, std::make_index_sequence<std::tuple_size_v<T>>{});
        out = std::move(tmp);
    } else if constexpr (IsVector<T>::value) {
        T tmp;
        if (!node.is_null()) {
            if (!node.is_array()) throw CommandDecodeError(path + ": expected a list");
            size_t i = 0;
            for (const auto& item : node) {
                typename T::value_type v{};
                ReadLenient(item, v, path + "[" + std::to_string(i++) + "]");
                tmp.push_back(std::move(v));
            }
        }
        out = std::move(tmp);
    } else if constexpr (IsIntKeyedMap<T>::value) {
        // Decimal player-id keys; the values read leniently like everything else.
        T tmp;
        if (!node.is_null()) {
            if (!node.is_object()) throw CommandDecodeError(path + ": expected an object");
            for (const auto& [text, v] : node.items()) {
                typename T::key_type key{};
                const char* last = text.data() + text.size();
                auto [end, ec] = std::from_chars(text.data(), last, key);
                if (text.empty() || ec != std::errc() || end != last)
                    throw CommandDecodeError(path + ": bad key " + text);
                typename T::mapped_type value{};
                ReadLenient(v, value, path + "." + text);
                tmp[key] = std::move(value);
            }
        }
        out = std::move(tmp);
    } else {
        DecodeValue(node, out, path);
    }
}

}  // namespace legacy_detail

// Derive as `class X : public LegacyCommandDataOf<X>` and give X a static Fields template.
template <typename Derived>
class LegacyCommandDataOf : public CommandData {
public:
    using CommandData::CommandData;

    void ToJson(Json& out) const override
    {
        if (!out.is_object()) out = Json::object();
        CommandData::ToJson(out);
        FieldWriter w(out);
        Derived::Fields(static_cast<const Derived&>(*this), w);
    }

    bool FromJson(const Json& in) override
    {
        try {
            Read(in);
            return true;
        } catch (const CommandDecodeError&) {
            return false;
        }
    }

    // All or nothing; throws CommandDecodeError naming the member at fault.
    void Read(const Json& in)
    {
        if (!in.is_object()) throw CommandDecodeError("record is not an object");
        Derived tmp(static_cast<const Derived&>(*this));
        LegacyFieldReader r(in, {});
        r("commandTimer", tmp.commandTimer);
        r("commandNumber", tmp.commandNumber);
        r("opCode", tmp.opCode);
        r("dayNumber", tmp.dayNumber);
        r("receiveCommandNumber", tmp.receiveCommandNumber);
        Derived::Fields(tmp, r);
        static_cast<Derived&>(*this) = std::move(tmp);
    }
};

// Reads one older record from a received text; nothing when the text is not JSON or a
// present key is of the wrong kind (the reason in `error`).
template <typename R>
std::optional<R> DecodeLegacyRecord(std::string_view text, std::string* error = nullptr)
{
    auto parsed = Foundation::JsonSerializer::Parse(text);
    if (!parsed) {
        if (error) *error = parsed.error;
        return std::nullopt;
    }
    R record{};
    try {
        record.Read(*parsed.value);
    } catch (const CommandDecodeError& e) {
        if (error) *error = e.what();
        return std::nullopt;
    }
    return record;
}

}  // namespace BoardGame::Command::Kovra
