/*
 * Builds command records filled with repeatable values for round trips and benchmarks.
 * ForEachSample pairs the compile-time list of record types with the registry's rows, MakeSample
 * creates a record with its header, and Filler then visits the record's fields through its static
 * Fields function. A running counter inside Filler supplies the numbers, so the same seed gives
 * the same record.
 */
#pragma once
// Typical values for every field of a command record, so that each field takes part in
// round trips and benchmarks. Values differ from the defaults and from each other.
#include <chrono>
#include <map>
#include <string>
#include <tuple>
#include <type_traits>
#include <utility>
#include <vector>

#include "match/commands/CommandDataList.h"
#include "match/commands/CommandRegistry.h"
#include "match/rules/PlayerRole.h"

namespace BoardGame::Command::Samples {

// A visitor for Fields: it is called with a field's name and a reference to its value, ignores the
// name and picks a sample by type. One Filler should serve a whole record, because its counter is
// what keeps the numbers apart.
class Filler {
public:
    explicit Filler(int seed) : next_(seed) {}

    template <typename T>
    void operator()(std::string_view, T& value)
    {
        Fill(value);
    }

    template <typename T>
    void Fill(T& value)
    {
        // The branches are tested from top to bottom at compile time. Types with a sample of their
        // own must come before the general tests: the named enumerations before is_enum_v, for
        // example, or they would get the value 1.
        if constexpr (std::is_same_v<T, bool>) {
            value = true;
        } else if constexpr (std::is_same_v<T, int> || std::is_same_v<T, int64_t>) {
            // Uses the counter and then advances it: with seed 7 the first number is 7 and the
            // next is 8.
            value = next_++;
        } else if constexpr (std::is_same_v<T, Json>) {
            value = nullptr;
        } else if constexpr (json_detail::IsOptional<T>::value) {
            // An empty optional could not show whether its content survives, so it is given a
            // value and that value is filled.
            value.emplace();
            Fill(*value);
        } else if constexpr (std::is_same_v<T, Logic::RoleSaveData>) {
            value.roleType = Logic::RoleList::Doctor;
            value.abilityUsed = next_++;
        } else if constexpr (std::is_same_v<T, std::string>) {
            value = "text-" + std::to_string(next_++) + " \u0645\u062A\u0646";  // with Persian
        } else if constexpr (std::is_same_v<T, DateTime>) {
            // A fraction with 7 digits, the finest the wire carries.
            value = DateTime(std::chrono::seconds(1767139200 + next_++)) +
                    std::chrono::duration_cast<DateTime::duration>(std::chrono::nanoseconds(1234500));
        } else if constexpr (std::is_same_v<T, Logic::RoleList>) {
            // Stays within 14 to 17 whatever the counter says. With the counter at 7, 7 % 4 is 3
            // and the role is 17.
            value = static_cast<Logic::RoleList>(14 + (next_++ % 4));
        } else if constexpr (std::is_same_v<T, Logic::MessageOpcodes>) {
            value = Logic::MessageOpcodes::ElectionVote;
        } else if constexpr (std::is_same_v<T, GameStates>) {
            value = GameStates::Voting;
        } else if constexpr (std::is_same_v<T, LastMove>) {
            value = LastMove::RedCarpet;
        } else if constexpr (std::is_enum_v<T>) {
            value = static_cast<T>(1);  // defined in every enumeration records carry
        } else if constexpr (std::is_same_v<T, RecordObject>) {
            value.value = Json::object();
            value.value["Id"] = next_++;
            value.value["name"] = "n";
            value.value["list"] = Json::array({1, 2});
        } else if constexpr (std::is_same_v<T, Logic::MayorAbilityData>) {
            value.abilityUsed = true;
            value.selectedId = next_++;
        } else if constexpr (json_detail::IsVector<T>::value) {
            // Cleared first so that three items result even if the record's default is not empty.
            value.clear();
            for (int i = 0; i < 3; ++i) {
                typename T::value_type item{};
                Fill(item);
                value.push_back(std::move(item));
            }
        } else if constexpr (json_detail::IsMap<T>::value) {
            // The three entries need different keys. Number and text keys take theirs from the
            // counter; a key type with a constant sample would leave a single entry.
            value.clear();
            for (int i = 0; i < 3; ++i) {
                typename T::key_type key{};
                Fill(key);
                Fill(value[key]);
            }
        } else if constexpr (json_detail::IsPair<T>::value) {
            Fill(value.first);
            Fill(value.second);
        } else if constexpr (json_detail::IsTuple<T>::value) {
            // The fold over the comma runs from left to right, so the tuple's items get their
            // numbers in a fixed order.
            std::apply([this](auto&... items) { (Fill(items), ...); }, value);
        } else if constexpr (IsFieldRecord<T>) {
            // Passes this same Filler on, so the counter continues through nested records and does
            // not start over.
            T::Fields(value, *this);
        } else {
            // The condition depends on T, so it is evaluated only when a type reaches this branch.
            // A new field type then fails to compile until it gets a sample above.
            static_assert(sizeof(T) == 0, "no sample for this field type");
        }
    }

private:
    int next_;
};

// A record of kind TData with the numbers, its name literal, its opcode and every field set.
template <typename TData>
TData MakeSample(OpCode opCode, int seed = 7)
{
    // With the default seed 7 the command number is 127, the day 3 and the received number 126, so
    // the record answers the command just before it.
    TData data = CommandRegistry::MakeData<TData>(opCode, 120 + seed, 3, 119 + seed);
    // A record without a Fields function has nothing but its header; the requires test lets it
    // compile and skips the filling.
    if constexpr (requires(TData& d, Filler& f) { TData::Fields(d, f); }) {
        Filler filler(seed);
        TData::Fields(data, filler);
    }
    return data;
}

// Calls fn(kind, record) once per registered kind with its sample record.
template <typename Fn>
void ForEachSample(Fn&& fn, int seed = 7)
{
    // The tuple is used for its types alone: apply passes a default-made object of each type, and
    // the fold runs the inner lambda once per type.
    std::apply(
        [&](auto... tag) {
            (
                [&] {
                    using TData = decltype(tag);
                    // Goes through all rows for each type, so a type that serves several opcodes
                    // is sampled once under each of them, with that opcode in its header. A type
                    // without a row yields no call.
                    for (const CommandKind& kind : CommandRegistry::All()) {
                        if (kind.dataType == std::type_index(typeid(TData))) {
                            TData data = MakeSample<TData>(kind.opCode, seed);
                            fn(kind, static_cast<const CommandData&>(data));
                        }
                    }
                }(),
                ...);
        },
        AllCommandDataTypes{});
}

}  // namespace BoardGame::Command::Samples
