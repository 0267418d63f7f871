/*
 * Loads, writes and checks role sets, the lists of roles dealt at each table size. Reading goes
 * member by member through an AssetReader, which is given the path of the failing key, and fills a
 * separate object that replaces the current one only on success. CheckRoleSet and CheckRolesConfig
 * judge whether the numbers make a playable table; they are separate from loading, so a set that
 * reads well can still fail them. ReadServerRolesConfig feeds the same reader from a match-type
 * record.
 */
#include "match/rules/GameCardNumberConfig.h"

#include <map>

#include "platform/core/Debug.h"

namespace BoardGame::Logic {

using Foundation::Json;
using Foundation::JsonSerializer;

int PlayerCountList::SeatCount() const {
    int seats = 0;
    for (const auto& r : roleCountData) seats += r.count;
    return seats;
}

const PlayerCountList* GameCardNumberConfig::GetSuitableCards(int playerCount) const {
    for (const auto& entry : cards)
        if (entry.playerCounts == playerCount) return &entry;
    return nullptr;
}

std::vector<RoleList> GameCardNumberConfig::GetAllRoles(int playerCount) const {
    std::vector<RoleList> roles;
    if (const PlayerCountList* entry = GetSuitableCards(playerCount))
        for (const auto& r : entry->roleCountData) roles.push_back(r.role);
    return roles;
}

// Roles are written as their enum numbers, so renumbering RoleList changes the meaning of stored
// sets.
void GameCardNumberConfig::ToJson(Json& j) const {
    JsonSerializer::Write(j, "configId", configId);
    Json list = Json::array();
    for (const auto& entry : cards) {
        Json e = Json::object();
        e["playerCounts"] = entry.playerCounts;
        Json roles = Json::array();
        for (const auto& r : entry.roleCountData)
            roles.push_back(Json{{"role", static_cast<int>(r.role)}, {"count", r.count}});
        e["roleCountData"] = std::move(roles);
        list.push_back(std::move(e));
    }
    j["cards"] = std::move(list);
}

bool GameCardNumberConfig::Read(const Json& j, AssetReader& reader, std::string_view path) {
    // Filled on the side so that a failure halfway leaves the current set as it was.
    GameCardNumberConfig read;
    if (!reader.Require(j, path, "configId", read.configId)) return false;
    const Json* list = reader.RequireArray(j, path, "cards");
    if (list == nullptr) return false;
    const std::string cardsPath = AssetReader::Member(path, "cards");
    for (size_t i = 0; i < list->size(); ++i) {
        const Json& e = (*list)[i];
        const std::string ePath = AssetReader::Index(cardsPath, i);
        PlayerCountList entry;
        if (!reader.Require(e, ePath, "playerCounts", entry.playerCounts)) return false;
        if (entry.playerCounts <= 0) return reader.Fail(AssetReader::Member(ePath, "playerCounts"), "must be positive");
        const Json* roles = reader.RequireArray(e, ePath, "roleCountData");
        if (roles == nullptr) return false;
        const std::string rPath = AssetReader::Member(ePath, "roleCountData");
        for (size_t k = 0; k < roles->size(); ++k) {
            const Json& r = (*roles)[k];
            const std::string itemPath = AssetReader::Index(rPath, k);
            RoleCountData data;
            if (!reader.Require(r, itemPath, "role", data.role)) return false;
            // The range test comes first because the number came from JSON; RoleTraitsOf is then
            // asked only about a known role.
            if (!RoleListFromInt(static_cast<int>(data.role)) || !RoleTraitsOf(data.role).dealt)
                return reader.Fail(AssetReader::Member(itemPath, "role"), "not a role that can be dealt");
            if (!reader.Optional(r, itemPath, "count", data.count)) return false;
            // Zero passes: the role stays listed, and GetAllRoles still returns it, but it adds no
            // seat.
            if (data.count < 0) return reader.Fail(AssetReader::Member(itemPath, "count"), "must not be negative");
            entry.roleCountData.push_back(data);
        }
        read.cards.push_back(std::move(entry));
    }
    *this = std::move(read);
    return true;
}

bool GameCardNumberConfig::FromJson(const Json& j) {
    AssetReader reader("role set");
    return Read(j, reader);
}

std::string CheckRoleSet(const PlayerCountList& entry, RoleRuleSet ruleSet) {
    const std::string where = "player count " + std::to_string(entry.playerCounts) + ": ";
    std::map<RoleList, int> counts;
    int kovra = 0, town = 0;
    for (const auto& r : entry.roleCountData) {
        const RoleTraits& traits = RoleTraitsOf(r.role);
        if (!traits.dealt) return where + "role " + std::string(RoleListName(r.role)) + " cannot be dealt";
        if (traits.ruleSet != ruleSet)
            return where + "role " + std::string(RoleListName(r.role)) + " belongs to the other rule set";
        // Rows naming the same role add up here, so the per-table limits see the total: rows of 1
        // and 2 count as 3.
        counts[r.role] += r.count;
        (traits.kovraSide ? kovra : town) += r.count;
    }
    if (kovra + town != entry.playerCounts)
        return where + "deals " + std::to_string(kovra + town) + " seats";
    // Runs over the rule set's roles rather than the entry's rows, so a role the entry leaves out
    // counts as 0 and can fail its minimum. A maxPerTable of 0 or less sets no upper limit.
    for (int v = 0; v < RoleListCount; ++v) {
        const auto role = static_cast<RoleList>(v);
        const RoleTraits& traits = RoleTraitsOf(role);
        if (traits.ruleSet != ruleSet || !traits.dealt) continue;
        const int n = counts.count(role) ? counts[role] : 0;
        if (traits.maxPerTable > 0 && n > traits.maxPerTable)
            return where + std::to_string(n) + " seats of " + std::string(RoleListName(role));
        if (n < traits.minPerTable)
            return where + "needs " + std::string(RoleListName(role));
    }
    if (kovra == 0 || town == 0) return where + "both sides must be present";
    // At 10 seats, 4 hidden against 6 town passes and 5 against 5 is refused.
    if (kovra >= town) return where + "the hidden side must have fewer seats than the town";
    return {};
}

std::string CheckRolesConfig(const GameCardNumberConfig& config, RoleRuleSet ruleSet) {
    std::map<int, int> seen;
    for (const auto& entry : config.cards) {
        // GetSuitableCards returns the first match, so a second entry for the same size would not
        // be reached.
        if (++seen[entry.playerCounts] > 1)
            return "player count " + std::to_string(entry.playerCounts) + " is listed twice";
        std::string problem = CheckRoleSet(entry, ruleSet);
        if (!problem.empty()) return problem;
    }
    return {};
}

std::optional<RolesConfig> ReadServerRolesConfig(const Json& matchType, std::string* error) {
    const Json* list = matchType.is_object() ? JsonSerializer::FindMember(matchType, "json_config") : nullptr;
    if (list == nullptr || !list->is_array()) return std::nullopt;
    for (size_t i = 0; i < list->size(); ++i) {
        const Json& element = (*list)[i];
        std::string name;
        // Elements that are not objects, lack a name or carry another name are passed over; the
        // first one named Roles_Config decides the result.
        if (!element.is_object() || !JsonSerializer::Read(element, "name", name) || name != "Roles_Config")
            continue;
        AssetReader reader("Roles_Config");
        const Json* config = reader.RequireObject(element, "", "config");
        RolesConfig roles;
        if (config == nullptr || !roles.Read(*config, reader, "config")) {
            Platform::Debug::LogError("[RolesConfig]: server role set refused: " + reader.Error());
            if (error) *error = reader.Error();
            return std::nullopt;
        }
        // The error text stays untouched here and when no element is found; it is written only for
        // a malformed set.
        if (roles.cards.empty()) return std::nullopt;
        return roles;
    }
    return std::nullopt;
}

}  // namespace BoardGame::Logic
