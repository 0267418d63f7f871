#pragma once
// Role sets: which roles, and how many of each, a table of a given size plays with. The same
// loader reads the shipped assets and the server's "Roles_Config" element.
#include <optional>
#include <string>
#include <vector>

#include "foundation/JsonSerializer.h"
#include "match/rules/AssetReader.h"
#include "match/rules/PlayerRole.h"
#include "match/rules/RoleList.h"

namespace BoardGame::Logic {

struct RoleCountData {
    RoleList role = RoleList::None;
    int count = 1;  // 1 when the JSON leaves it out

    bool IsRole(RoleList r) const { return role == r; }
    int GetCount() const { return count; }
    RoleList GetRole() const { return role; }
    bool operator==(const RoleCountData&) const = default;
};

struct PlayerCountList {
    int playerCounts = 0;  // the exact table size this entry serves
    std::vector<RoleCountData> roleCountData;

    const std::vector<RoleCountData>& GetRoles() const { return roleCountData; }
    // Seats the entry deals (counts applied).
    int SeatCount() const;
    bool operator==(const PlayerCountList&) const = default;
};

class GameCardNumberConfig {
public:
    int configId = 0;
    std::vector<PlayerCountList> cards;

    // The first entry whose playerCounts equals the count exactly, or null.
    const PlayerCountList* GetSuitableCards(int playerCount) const;
    // One role per entry of that list, in order; counts are not applied.
    std::vector<RoleList> GetAllRoles(int playerCount) const;

    void ToJson(Foundation::Json& j) const;
    // Reads `cards` and `configId` from an object; errors go to the reader with their key.
    bool Read(const Foundation::Json& j, AssetReader& reader, std::string_view path = {});
    bool FromJson(const Foundation::Json& j);
    bool operator==(const GameCardNumberConfig&) const = default;
};

class RolesConfig : public GameCardNumberConfig {};

// Checks one entry for real play: seats equal to its table size, only dealt roles of the
// rule set, each role's per-table limits, both sides present and fewer hidden-side seats
// than town seats. Empty when sound, else what is wrong.
std::string CheckRoleSet(const PlayerCountList& entry, RoleRuleSet ruleSet);
// Every entry of a role set; the first problem, with its player count, or empty.
std::string CheckRolesConfig(const GameCardNumberConfig& config, RoleRuleSet ruleSet);

// The role set of a match type from the main server's match-type record: the element of its
// "json_config" array whose "name" is "Roles_Config" carries a "config" object. None when the
// type has none or its cards list is empty; a malformed one is logged and refused.
std::optional<RolesConfig> ReadServerRolesConfig(const Foundation::Json& matchType,
                                                 std::string* error = nullptr);

}  // namespace BoardGame::Logic
