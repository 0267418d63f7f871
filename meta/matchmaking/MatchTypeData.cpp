/*
 * Reads match types from JSON, writes them back, and answers lookups on the list. Reading runs
 * from the reply's constructor down through MatchTypeData to its costs, packages and
 * configurations, and a false from any level travels up until the constructor throws. The reply
 * keeps both the parsed records and the raw JSON, because role sets are not parsed with the rest
 * and are read from the raw copy on demand. Writing covers fewer keys than reading, so a record
 * written and read back can lose values.
 */
#include "meta/matchmaking/MatchTypeData.h"

#include <algorithm>
#include <cctype>
#include <stdexcept>

#include "platform/core/Debug.h"

namespace Features::LayerThree::MatchJoinFlow {

using Foundation::JsonSerializer;

namespace {

std::string Lower(std::string s) {
    // The lambda takes unsigned char because std::tolower is undefined for negative values, which
    // a plain char can hold for non-ASCII bytes.
    std::transform(s.begin(), s.end(), s.begin(), [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
    return s;
}

// Reads `key` into out unless absent; a present key of another type fails the record.
template <class T>
bool Opt(const Json& j, const char* key, T& out) {
    auto it = j.find(key);
    if (it == j.end()) return true;
    if (it->is_null()) return true;  // a null leaves the default, as a missing key does
    return JsonSerializer::FromJson(*it, out);
}

// Replaces a value already stored under the key and leaves the other keys of j alone.
template <class T>
void Put(Json& j, const char* key, const T& v) {
    j[key] = JsonSerializer::ToJson(v);
}

}  // namespace

// As in the other readers here, the && chain stops at the first bad key and the members before it
// stay changed, so a record that returned false must be thrown away.
bool Cost::FromJson(const Json& j) {
    return j.is_object() && Opt(j, "id", Id) && Opt(j, "amount", Amount) && Opt(j, "currency", Currency);
}
void Cost::ToJson(Json& j) const {
    Put(j, "id", Id);
    Put(j, "amount", Amount);
    Put(j, "currency", Currency);
}

bool Currency::FromJson(const Json& j) {
    return j.is_object() && Opt(j, "id", Id) && Opt(j, "type", Type) && Opt(j, "name", Name) &&
           Opt(j, "priority", Priority) && Opt(j, "image", Image);
}
void Currency::ToJson(Json& j) const {
    Put(j, "id", Id);
    Put(j, "type", Type);
    Put(j, "name", Name);
    Put(j, "priority", Priority);
    // Image is already Json, so it is stored as it stands, without going through the serializer.
    j["image"] = Image;
}

bool Item::FromJson(const Json& j) {
    return j.is_object() && Opt(j, "currency", Currency) && Opt(j, "amount", Amount) && Opt(j, "name", Name);
}
void Item::ToJson(Json& j) const {
    Put(j, "currency", Currency);
    Put(j, "amount", Amount);
    Put(j, "name", Name);
}

bool MatchPackage::FromJson(const Json& j) {
    return j.is_object() && Opt(j, "id", Id) && Opt(j, "name", Name) && Opt(j, "type", Type) &&
           Opt(j, "type_display_value", TypeDisplayValue) && Opt(j, "priority", Priority) &&
           Opt(j, "weight", Weight) && Opt(j, "is_claimable", IsClaimable) && Opt(j, "image", Image) &&
           Opt(j, "expired_at", ExpiredAt) && Opt(j, "items", Items) && Opt(j, "has_supporter", HasSupporter) &&
           Opt(j, "support_type", SupportType);
}
void MatchPackage::ToJson(Json& j) const {
    Put(j, "id", Id);
    Put(j, "name", Name);
    Put(j, "type", Type);
    Put(j, "type_display_value", TypeDisplayValue);
    Put(j, "priority", Priority);
    Put(j, "weight", Weight);
    Put(j, "is_claimable", IsClaimable);
    j["image"] = Image;
    j["expired_at"] = ExpiredAt;
    Put(j, "items", Items);
    Put(j, "has_supporter", HasSupporter);
    Put(j, "support_type", SupportType);
}

bool MatchTypeConfig::FromJson(const Json& j) {
    return j.is_object() && Opt(j, "servers", Servers) && Opt(j, "is_veto_active", IsVetoActive) &&
           Opt(j, "is_available", IsAvailable) && Opt(j, "uid", Uid) && Opt(j, "url", Url) && Opt(j, "port", Port) &&
           Opt(j, "active", Active) && Opt(j, "key", Key) && Opt(j, "scheme", Scheme) &&
           Opt(j, "available_time", AvailableTime) && Opt(j, "has_info", HasInfo) && Opt(j, "info_title", InfoTitle) &&
           Opt(j, "info_text", InfoText) && Opt(j, "rules", Rules);
}
void MatchTypeConfig::ToJson(Json& j) const {
    // Starts from an empty object so that a configuration with nothing set is written as {} and
    // whatever j held before is dropped.
    j = Json::object();
    if (!Servers.empty()) Put(j, "servers", Servers);
    // Tests whether the optional is set, not its value: a veto flag of false is still written, and
    // only an unset one is left out. IsAvailable and Active work the same way.
    if (IsVetoActive) Put(j, "is_veto_active", *IsVetoActive);
    if (IsAvailable) Put(j, "is_available", *IsAvailable);
    if (Active) Put(j, "active", *Active);
    if (!AvailableTime.empty()) Put(j, "available_time", AvailableTime);
    // Left out when false, which reads back as false because that is the default.
    if (HasInfo) Put(j, "has_info", HasInfo);
    if (!InfoTitle.empty()) Put(j, "info_title", InfoTitle);
    if (!InfoText.empty()) Put(j, "info_text", InfoText);
    if (!Rules.empty()) Put(j, "rules", Rules);
}

bool JsonConfig::FromJson(const Json& j) {
    if (!j.is_object()) return false;
    if (!(Opt(j, "id", Id) && Opt(j, "uuid", Uuid) && Opt(j, "is_active", IsActive) &&
          Opt(j, "updated_time", UpdatedTime) && Opt(j, "created_time", CreatedTime) && Opt(j, "name", Name) &&
          Opt(j, "min_client_version", MinClientVersion) && Opt(j, "max_client_version", MaxClientVersion)))
        return false;
    // Comes after the keys above because the next steps depend on Name. Without a body the entry
    // is still good and Config stays unset.
    auto it = j.find("config");
    if (it == j.end() || it->is_null()) return true;
    // A role set's body is not a match type configuration; only its own reader reads it.
    if (Name == "Roles_Config") return it->is_object();
    // Parsed into a local so that Config is set only from a body that was read in full.
    MatchTypeConfig c;
    if (!c.FromJson(*it)) return false;
    Config = std::move(c);
    return true;
}
void JsonConfig::ToJson(Json& j) const {
    Put(j, "id", Id);
    Put(j, "name", Name);
    Put(j, "is_active", IsActive);
    // A Roles_Config entry read by FromJson has no Config, so it is written without its body.
    if (Config) Put(j, "config", *Config);
}

// Some members are named differently from their keys: "refresh_fee" fills RefreshCost and
// "has_refreshable_fee" fills IsRefreshable. RefreshCost stays unset when its key is missing or
// null, which keeps "no fee given" apart from a fee of 0.
bool MatchTypeData::FromJson(const Json& j) {
    return j.is_object() && Opt(j, "id", Id) && Opt(j, "uuid", Uuid) && Opt(j, "name", Name) &&
           Opt(j, "matchmaking_query", MatchMakingQuery) && Opt(j, "is_active", IsActive) &&
           Opt(j, "max_player", MaxPlayer) && Opt(j, "min_player", MinPlayer) && Opt(j, "min_xp", MinXp) &&
           Opt(j, "max_coin", MaxCoin) && Opt(j, "max_cup", MaxCup) && Opt(j, "entry_cost", EntryCost) &&
           Opt(j, "refresh_fee", RefreshCost) && Opt(j, "god_entry_cost", GodEntryCost) &&
           Opt(j, "god_minimum_cup", GodMinimumCup) && Opt(j, "shared_ratio", SharedRatio) &&
           Opt(j, "has_refreshable_fee", IsRefreshable) && Opt(j, "winner_package", WinnerPackage) &&
           Opt(j, "loser_package", LoserPackage) && Opt(j, "json_config", JsonConfigs);
}
// Leaves out min_xp, max_coin, shared_ratio and the two god costs; they return to their defaults
// if the result is read back.
void MatchTypeData::ToJson(Json& j) const {
    Put(j, "id", Id);
    Put(j, "uuid", Uuid);
    Put(j, "name", Name);
    Put(j, "matchmaking_query", MatchMakingQuery);
    Put(j, "is_active", IsActive);
    Put(j, "max_player", MaxPlayer);
    Put(j, "min_player", MinPlayer);
    Put(j, "max_cup", MaxCup);
    Put(j, "entry_cost", EntryCost);
    if (RefreshCost) Put(j, "refresh_fee", *RefreshCost);
    Put(j, "has_refreshable_fee", IsRefreshable);
    Put(j, "winner_package", WinnerPackage);
    Put(j, "loser_package", LoserPackage);
    Put(j, "json_config", JsonConfigs);
}

// The first "game_rules" entry with a non-empty rule set wins; one with no body or empty rules is
// passed over and the search goes on. IsActive is not consulted.
std::string MatchTypeData::RuleSet() const {
    for (const auto& c : JsonConfigs)
        if (c.Name == "game_rules" && c.Config && !c.Config->Rules.empty()) return c.Config->Rules;
    return "policy";
}

// Only the configuration's name is lowered, so `needle` must already be lower case:
// "available_time" finds "Available_Time_1", but "Available" finds nothing. The result points into
// `type`, so don't call this on a temporary and keep the pointer.
const JsonConfig* FindConfigContaining(const MatchTypeData& type, const std::string& needle) {
    for (const auto& c : type.JsonConfigs)
        if (!c.Name.empty() && Lower(c.Name).find(needle) != std::string::npos) return &c;
    return nullptr;
}

// An empty array is a valid reply with no types. A throw leaves no object behind, so a list is
// never seen half filled.
GetMatchTypesResponseData::GetMatchTypesResponseData(const Json& reply) {
    if (!reply.is_array()) throw std::runtime_error("match types: the reply is not a list");
    for (const auto& element : reply) {
        MatchTypeData t;
        if (!t.FromJson(element)) throw std::runtime_error("match types: an element is not a match type");
        matchTypes.push_back(std::move(t));
    }
    // Kept for FindMatchTypeRoleConfig, which needs the role bodies that the parsed records leave
    // out.
    _response = reply;
}

// The name must match exactly, including case, and the first match wins. The result is a copy, so
// it stays valid after the reply is gone.
std::optional<MatchTypeData> GetMatchTypesResponseData::GetMatchTypeByName(const std::string& name) const {
    for (const auto& t : matchTypes)
        if (t.Name == name) return t;
    return std::nullopt;
}

std::optional<MatchTypeData> GetMatchTypesResponseData::GetMatchTypeByID(int id) const {
    for (const auto& t : matchTypes)
        if (t.Id == id) return t;
    return std::nullopt;
}

int GetMatchTypesResponseData::GetMatchTypeEnteryCost(const std::string& name) const {
    auto t = GetMatchTypeByName(name);
    // A free type also gives 0, so this result can't tell it from an unknown name.
    return t ? t->EntryCost.Amount : 0;
}

// Matches part of the item's own name, not its currency's name, ignoring case. With "coin", items
// "Gold Coins" (50) and "Coin Bonus" (20) give 50: the first match is returned and amounts are not
// added up. A package without a match gives 0.
int GetMatchTypesResponseData::GetCurrencyAmount(int matchTypeID, const std::string& currencyName, bool isWinner) const {
    auto t = GetMatchTypeByID(matchTypeID);
    if (!t) throw std::out_of_range("no match type with id " + std::to_string(matchTypeID));
    const auto& package = isWinner ? t->WinnerPackage : t->LoserPackage;
    const std::string needle = Lower(currencyName);
    for (const auto& item : package.Items)
        if (Lower(item.Name).find(needle) != std::string::npos) return item.Amount;
    return 0;
}

// The first configuration that states the flag decides, whatever its name, so a false there beats
// a later true. Veto counts as active when the type is unknown or no configuration mentions it.
bool GetMatchTypesResponseData::IsVetoActive(const std::string& name) const {
    auto t = GetMatchTypeByName(name);
    if (!t) return true;
    for (const auto& c : t->JsonConfigs)
        if (c.Config && c.Config->IsVetoActive) return *c.Config->IsVetoActive;
    return true;
}

std::optional<BoardGame::Logic::RolesConfig> GetMatchTypesResponseData::FindMatchTypeRoleConfig(int matchTypeID) const {
    if (!_response.is_array()) return std::nullopt;
    for (const auto& element : _response) {
        if (!element.is_object()) continue;
        int id = 0;
        // An element without an id keeps the 0 set above, so it matches a search for type 0.
        if (!Opt(element, "id", id) || id != matchTypeID) continue;
        auto configs = element.find("json_config");
        if (configs == element.end() || !configs->is_array()) continue;
        for (const auto& c : *configs) {
            // Compares as Json, so a missing or non-string name is unequal and the entry is
            // skipped.
            if (!c.is_object() || c.value("name", Json()) != "Roles_Config") continue;
            auto body = c.find("config");
            // Leaves only the inner loop: this element's later entries are ignored, but a later
            // element with the same id can still supply the roles.
            if (body == c.end() || !body->is_object()) break;
            BoardGame::Logic::RolesConfig roles;
            // Goes through text because the body is held as Json here, while this reader is given
            // a string.
            if (JsonSerializer::Deserialize(JsonSerializer::Dump(*body), roles)) return roles;
            Platform::Debug::LogError("[MatchType]: unreadable Roles_Config of match type " + std::to_string(matchTypeID));
            break;
        }
    }
    return std::nullopt;
}

}  // namespace Features::LayerThree::MatchJoinFlow
