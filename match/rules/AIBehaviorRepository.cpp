/*
 * Loads bot behaviour and the president candidate setting from JSON. Each setting passes through
 * ReadValue or ReadSelection, which return false on bad input, and the first false ends the whole
 * read. The repository builds its new list aside and swaps it in only when every entry has been
 * read.
 */
#include "match/rules/AIBehaviorRepository.h"

namespace BoardGame::Logic {

using Foundation::Json;
using Foundation::JsonSerializer;

namespace {

// Tries the forms in order: an object with "variable", an object with "constant", then a bare
// value. When an object has both keys, "variable" wins.
template <typename T>
bool ReadValue(const Json& object, std::string_view path, std::string_view key,
               ConfigurableValue<T>& out, AssetReader& reader) {
    const Json* member = reader.RequireMember(object, path, key);
    if (member == nullptr) return false;
    const std::string here = AssetReader::Member(path, key);
    if (member->is_object() && member->contains("variable")) {
        const std::string at = AssetReader::Member(here, "variable");
        const Json* variable = reader.RequireObject(*member, here, "variable");
        std::string type;
        if (variable == nullptr || !reader.Require(*variable, at, "type", type)) return false;
        // The value's type decides at compile time which variable is accepted: a chance for
        // booleans, a seat pick for the others. A known type name on the wrong kind of value
        // therefore ends in the failure below.
        if constexpr (std::is_same_v<T, bool>) {
            if (type == "SeededChanceVariable") {
                double chance = -1;
                if (!reader.Require(*variable, at, "chance", chance)) return false;
                // Both ends are allowed, so 0 and 1 pass while 1.2 fails. The negated form also
                // rejects NaN, for which both comparisons are false.
                if (!(chance >= 0 && chance <= 1)) return reader.Fail(at, "chance outside 0..1");
                out.chance = chance;
                return true;
            }
        } else {
            if (type == "SeededSeatPickVariable") {
                out.pickOffered = true;
                return true;
            }
        }
        return reader.Fail(at, "no shared variable of type " + type + " for this value");
    }
    if (member->is_object()) return reader.Require(*member, here, "constant", out.constant);
    if (!JsonSerializer::FromJson(*member, out.constant)) return reader.Fail(here, "wrong type");
    return true;
}

bool ReadSelection(const Json& object, std::string_view path, std::string_view key,
                   PolicySelection& out, AssetReader& reader) {
    const Json* member = reader.RequireObject(object, path, key);
    if (member == nullptr) return false;
    // Reading into a local leaves the caller's selection untouched on failure.
    PolicySelection read;
    if (!read.FromJson(*member)) return reader.Fail(AssetReader::Member(path, key), "not a policy selection");
    out = std::move(read);
    return true;
}

}  // namespace

bool ReadConfigurable(const Json& object, std::string_view path, std::string_view key,
                      ConfigurableInt& out, AssetReader& reader) {
    return ReadValue(object, path, key, out, reader);
}

bool ReadConfigurable(const Json& object, std::string_view path, std::string_view key,
                      ConfigurableBool& out, AssetReader& reader) {
    return ReadValue(object, path, key, out, reader);
}

// With duplicate ids the earliest entry wins. The pointer refers into the list, so a later
// successful Read makes it invalid.
const AIBehaviorConfig* AIBehaviorRepository::GetConfigById(int configId) const {
    for (const auto& c : _behaviorConfig)
        if (c.configId == configId) return &c;
    return nullptr;
}

bool AIBehaviorRepository::Read(const Json& j, AssetReader& reader) {
    const Json* list = reader.RequireArray(j, "", "_behaviorConfig");
    if (list == nullptr) return false;
    std::vector<AIBehaviorConfig> read;
    for (size_t i = 0; i < list->size(); ++i) {
        const Json& e = (*list)[i];
        const std::string path = AssetReader::Index("_behaviorConfig", i);
        AIBehaviorConfig c;
        if (!reader.Require(e, path, "configId", c.configId) ||
            !ReadConfigurable(e, path, "nominatedChancellor", c.nominatedChancellor, reader) ||
            !ReadConfigurable(e, path, "electionVote", c.electionVote, reader) ||
            !ReadSelection(e, path, "presidentPolicySelection", c.presidentPolicySelection, reader) ||
            !ReadSelection(e, path, "chancellorPolicySelection", c.chancellorPolicySelection, reader))
            return false;
        // An absent key leaves its optional empty, which differs from a stored false. A key that
        // is present but malformed still fails the whole read.
        for (auto [key, slot] : {std::pair{"vetoRequest", &c.vetoRequest}, std::pair{"vetoConfirm", &c.vetoConfirm},
                                 std::pair{"candidateChange", &c.candidateChange}}) {
            if (!e.contains(key)) continue;
            ConfigurableBool value;
            if (!ReadConfigurable(e, path, key, value, reader)) return false;
            *slot = value;
        }
        read.push_back(std::move(c));
    }
    // Reached only when every entry was good; one bad entry leaves the earlier configs in place.
    _behaviorConfig = std::move(read);
    return true;
}

// The key sits at the root of the JSON, hence the empty path, and it is required.
bool PresidentConfig::Read(const Json& j, AssetReader& reader) {
    return ReadConfigurable(j, "", "presidentialCandidate", presidentialCandidate, reader);
}

}  // namespace BoardGame::Logic
