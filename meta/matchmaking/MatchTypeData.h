#pragma once
// Match type records as the main server's match-type list gives them, and the reply of that
// list with its lookups. A missing key leaves a member at its default; a present key of the
// wrong type makes the whole record (and so the whole list) unreadable.
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "foundation/JsonSerializer.h"
#include "match/rules/GameCardNumberConfig.h"

namespace Features::LayerThree::MatchJoinFlow {

using Foundation::Json;

struct Cost {
    int Id = 0;
    int Amount = 0;
    int Currency = 0;
    bool FromJson(const Json& j);
    void ToJson(Json& j) const;
};

struct Currency {
    int Id = 0;
    int Type = 0;
    std::string Name;
    int Priority = 0;
    Json Image;
    bool FromJson(const Json& j);
    void ToJson(Json& j) const;
};

struct Item {
    struct Currency Currency;
    int Amount = 0;
    std::string Name;
    bool FromJson(const Json& j);
    void ToJson(Json& j) const;
};

struct MatchPackage {
    int Id = 0;
    std::string Name;
    int Type = 0;
    std::string TypeDisplayValue;
    int Priority = 0;
    int Weight = 0;
    bool IsClaimable = false;
    Json Image;
    Json ExpiredAt;
    std::vector<Item> Items;
    bool HasSupporter = false;
    std::string SupportType;
    bool FromJson(const Json& j);
    void ToJson(Json& j) const;
};

// The body of a named configuration; each configuration uses the members it needs.
struct MatchTypeConfig {
    std::vector<std::string> Servers;
    std::optional<bool> IsVetoActive;
    std::optional<bool> IsAvailable;
    std::string Uid;
    std::string Url;
    std::string Port;
    std::optional<bool> Active;
    std::string Key;
    std::string Scheme;
    std::string AvailableTime;
    bool HasInfo = false;
    std::string InfoTitle;
    std::string InfoText;
    // "game_rules": "policy" or "nightday"; empty means the policy-card game.
    std::string Rules;
    bool FromJson(const Json& j);
    void ToJson(Json& j) const;
};

struct JsonConfig {
    int Id = 0;
    std::string Uuid;
    bool IsActive = false;
    std::string UpdatedTime;
    std::string CreatedTime;
    std::string Name;
    std::optional<MatchTypeConfig> Config;
    int MinClientVersion = 0;
    int MaxClientVersion = 0;
    bool FromJson(const Json& j);
    void ToJson(Json& j) const;
};

struct MatchTypeData {
    int Id = 0;
    std::string Uuid;
    std::string Name;
    std::string MatchMakingQuery;
    bool IsActive = false;
    int MaxPlayer = 0;
    int MinPlayer = 0;
    int MinXp = 0;
    int MaxCoin = 0;
    int MaxCup = 0;
    Cost EntryCost;
    std::optional<Cost> RefreshCost;
    Cost GodEntryCost;
    Cost GodMinimumCup;
    float SharedRatio = 0;
    bool IsRefreshable = false;
    MatchPackage WinnerPackage;
    MatchPackage LoserPackage;
    std::vector<JsonConfig> JsonConfigs;
    bool FromJson(const Json& j);
    void ToJson(Json& j) const;

    // The "game_rules" configuration's rule set ("policy" or "nightday"); "policy" without one.
    std::string RuleSet() const;
};

class GetMatchTypesResponseData {
public:
    GetMatchTypesResponseData() = default;
    // Throws std::runtime_error when the reply is not an array of readable types.
    explicit GetMatchTypesResponseData(const Json& reply);

    std::vector<MatchTypeData> matchTypes;
    Json _response = Json::array();

    const std::vector<MatchTypeData>& GetAllMatchTypes() const { return matchTypes; }
    std::optional<MatchTypeData> GetMatchTypeByName(const std::string& name) const;
    std::optional<MatchTypeData> GetMatchTypeByID(int id) const;
    // 0 for an unknown name.
    int GetMatchTypeEnteryCost(const std::string& name) const;
    // Throws std::out_of_range for an unknown type.
    int GetCurrencyAmount(int matchTypeID, const std::string& currencyName, bool isWinner) const;
    bool IsVetoActive(const std::string& name) const;
    std::optional<BoardGame::Logic::RolesConfig> FindMatchTypeRoleConfig(int matchTypeID) const;
};

// The first configuration of the type whose name, in lower case, contains `needle`.
const JsonConfig* FindConfigContaining(const MatchTypeData& type, const std::string& needle);

}  // namespace Features::LayerThree::MatchJoinFlow
