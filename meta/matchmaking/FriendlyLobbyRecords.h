/*
 * Maps the friendly-lobby JSON of the main server to plain structs and back. Each record derives
 * from Record and names its keys and members in a single Visit, which both ToJson and FromJson run
 * with their own visitor, so the two directions cannot drift apart. Nested records and vectors are
 * handed to JsonSerializer member by member. ReadReply is the way in from reply text, and the
 * functions declared at the end search the filled records or turn them into values for display.
 */
#pragma once
// The friendly-lobby reply records of the main server. Each field reads its declared key, or
// the key equal to its own name in any letter case; absent and null keys keep the defaults; a
// value of another type makes the record unreadable (the request fails).
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "foundation/JsonSerializer.h"

namespace Features::LayerTwo::FriendlyMatch {

using Foundation::Json;

namespace detail {
// Reads a member as the records do: absent or null leaves the default.
template <class T>
bool ReadMember(const Json& object, std::string_view key, T& out) {
    // A missing key and an explicit null both count as success and leave out untouched, so a
    // member's initializer doubles as its fallback value.
    const Json* member = Foundation::JsonSerializer::FindMember(object, key);
    if (member == nullptr || member->is_null()) return true;
    // Only a value that is present and cannot be converted reports failure, which FromJson passes
    // on for the whole record.
    return Foundation::JsonSerializer::FromJson(*member, out);
}
}  // namespace detail

// A record lists its members once, in Visit(v): v("key", member) for each.
template <class D>
struct Record {
    // Visit is non-const because reading fills the members through it, so writing has to cast
    // const away. The visitor used here must therefore leave the members as they are; changing one
    // would alter an object the caller passed as const.
    void ToJson(Json& out) const {
        const_cast<D&>(static_cast<const D&>(*this)).Visit(
            [&](std::string_view key, auto& member) { Foundation::JsonSerializer::Write(out, key, member); });
    }
    // Returns false at once for an array, a string or any other non-object. Otherwise it visits
    // the members in the order Visit lists them and reports whether all of them could be read.
    bool FromJson(const Json& in) {
        if (!in.is_object()) return false;
        bool ok = true;
        // ReadMember stands before ok in the expression so that it runs for each member even after
        // a failure; swapped, the && would skip the rest. A record that returns false may thus be
        // partly filled and should not be used.
        static_cast<D&>(*this).Visit([&](std::string_view key, auto& member) { ok = detail::ReadMember(in, key, member) && ok; });
        return ok;
    }
};

// Amount is a double here, while FriendlyMatchShare takes the cost as an int, so passing it on
// drops any fraction: 99.5 becomes 99. Currency is a bare number, unlike the nested record in
// Item.
struct EntryCost : Record<EntryCost> {
    int Id = 0;
    double Amount = 0;
    int Currency = 0;
    template <class V> void Visit(V&& v) { v("Id", Id); v("Amount", Amount); v("Currency", Currency); }
};

// Name is what FindCoinAmountInRewardPackage compares with "coin", so the spelling and letter case
// of the server's value matter.
struct Currency : Record<Currency> {
    int Type = 0;
    std::string Name;
    int Priority = 0;
    template <class V> void Visit(V&& v) { v("Type", Type); v("Name", Name); v("Priority", Priority); }
};

struct Item : Record<Item> {
    // The member has the same name as its type, so the type is qualified with its namespace.
    // Unqualified, the name would change its meaning inside the struct, which C++ does not allow.
    // Other records below do the same.
    FriendlyMatch::Currency Currency;
    int Amount = 0;
    std::string Name;
    template <class V> void Visit(V&& v) { v("Currency", Currency); v("Amount", Amount); v("Name", Name); }
};

// Items keeps the order of the reply, and that order decides which coin item counts when there are
// several.
struct RewardPackage : Record<RewardPackage> {
    int Id = 0;
    std::string Name;
    int Type = 0;
    std::string TypeDisplayValue;
    int Priority = 0, Weight = 0;
    bool IsClaimable = false;
    std::string ExpiredAt;
    std::vector<Item> Items;
    template <class V> void Visit(V&& v) {
        v("Id", Id); v("Name", Name); v("Type", Type); v("type_display_value", TypeDisplayValue);
        v("Priority", Priority); v("Weight", Weight); v("is_claimable", IsClaimable); v("expired_at", ExpiredAt);
        v("Items", Items);
    }
};

struct LoadbalancingServersConfig : Record<LoadbalancingServersConfig> {
    std::vector<std::string> Servers;
    // Optional, so that a key the server left out (nullopt) stays distinct from an explicit false.
    // Active below works the same way, whereas plain bool members such as IsActive cannot tell the
    // two apart.
    std::optional<bool> IsAvailable;
    std::string Uid, Url, Port;
    std::optional<bool> Active;
    std::string Key, Scheme;
    template <class V> void Visit(V&& v) {
        v("Servers", Servers); v("is_available", IsAvailable); v("Uid", Uid); v("Url", Url); v("Port", Port);
        v("Active", Active); v("Key", Key); v("Scheme", Scheme);
    }
};

// One entry of a match type's json_config array. Its "config" key holds a single load-balancing
// object, not a list.
struct MatchTypeJsonConfig : Record<MatchTypeJsonConfig> {
    int Id = 0;
    std::string Uuid;
    bool IsActive = false;
    std::string UpdatedTime, CreatedTime, Name;
    FriendlyMatch::LoadbalancingServersConfig LoadbalancingServersConfig;
    int MinClientVersion = 0, MaxClientVersion = 0;
    template <class V> void Visit(V&& v) {
        v("Id", Id); v("Uuid", Uuid); v("is_active", IsActive); v("updated_time", UpdatedTime);
        v("created_time", CreatedTime); v("Name", Name); v("config", LoadbalancingServersConfig);
        v("min_client_version", MinClientVersion); v("max_client_version", MaxClientVersion);
    }
};

// FindFriendlyMatchTypeData picks one of these by Name. Winner and loser packages are separate
// records of the same type, so the coin lookup works on either.
struct FriendlyMatchTypeResponseDto : Record<FriendlyMatchTypeResponseDto> {
    int Id = 0;
    RewardPackage WinnerPackage, LoserPackage;
    FriendlyMatch::EntryCost EntryCost;
    std::string Uuid;
    bool IsActive = false;
    std::string Name;
    int MaxPlayer = 0, MinPlayer = 0, MinXp = 0, Xp = 0;
    std::string MatchmakingQuery, DcReliefTime;
    int MaxCoin = 0, MaxCup = 0;
    // Stays 0 when the reply has no ratio, and FriendlyMatchShare answers 0 for that without a
    // warning.
    double SharedRatio = 0;
    // The main server lists a type's configurations (veto, rules, roles) as an array.
    std::vector<MatchTypeJsonConfig> JsonConfig;
    // The strings are the wire keys and the second arguments the C++ members; a member can be
    // renamed freely as long as its key stays. A member that is not listed here is neither read
    // nor written.
    template <class V> void Visit(V&& v) {
        v("Id", Id); v("winner_package", WinnerPackage); v("loser_package", LoserPackage); v("entry_cost", EntryCost);
        v("Uuid", Uuid); v("is_active", IsActive); v("Name", Name); v("max_player", MaxPlayer);
        v("min_player", MinPlayer); v("min_xp", MinXp); v("Xp", Xp); v("MatchmakingQuery", MatchmakingQuery);
        v("dc_relief_time", DcReliefTime); v("max_coin", MaxCoin); v("max_cup", MaxCup);
        v("shared_ratio", SharedRatio); v("json_config", JsonConfig);
    }
};

struct Config : Record<Config> {
    std::string Key, Scheme, Uid, Url, Port;
    bool Active = false;
    // An absent issuer or domain stays "~", so it can be told from an empty string sent by the
    // server.
    std::string Issuer = "~", Domain = "~";
    template <class V> void Visit(V&& v) {
        v("Key", Key); v("Scheme", Scheme); v("Uid", Uid); v("Url", Url); v("Port", Port); v("Active", Active);
        v("Issuer", Issuer); v("Domain", Domain);
    }
};

// Wraps a Config with its name and client version range. FindServerConfiguration finds the entry
// by Name, and the connection values are then in Configuration.
struct ServerConfig : Record<ServerConfig> {
    int Id = 0;
    std::string Uuid;
    bool IsActive = false;
    std::string UpdatedTime, CreatedTime, Name;
    Config Configuration;
    int MinClientVersion = 0, MaxClientVersion = 0;
    template <class V> void Visit(V&& v) {
        v("Id", Id); v("Uuid", Uuid); v("IsActive", IsActive); v("UpdatedTime", UpdatedTime);
        v("CreatedTime", CreatedTime); v("Name", Name); v("config", Configuration);
        v("min_client_version", MinClientVersion); v("max_client_version", MaxClientVersion);
    }
};

// FindFriendlyMatchServer selects a server by this Name.
struct ServerType : Record<ServerType> {
    int Id = 0;
    std::string Name;
    template <class V> void Visit(V&& v) { v("Id", Id); v("Name", Name); }
};

// Two levels share one key: "config" on a server is an array of ServerConfig, and "config" inside
// each of those is a single object.
struct FriendlyMatchServer : Record<FriendlyMatchServer> {
    int Id = 0;
    FriendlyMatch::ServerType ServerType;
    std::string ServerKey, Uuid;
    bool IsActive = false;
    std::string UpdatedTime, CreatedTime, Name;
    int Priority = 0;
    std::string Url, IP;
    // The port is a number here but text in Config and LoadbalancingServersConfig, so moving a
    // value between them needs a conversion.
    int Port = 0, MaxConcurrency = 0;
    std::vector<ServerConfig> Configs;
    template <class V> void Visit(V&& v) {
        v("Id", Id); v("type", ServerType); v("server_key", ServerKey); v("Uuid", Uuid); v("is_active", IsActive);
        v("updated_time", UpdatedTime); v("created_time", CreatedTime); v("Name", Name); v("Priority", Priority);
        v("Url", Url); v("IP", IP); v("Port", Port); v("max_concurrency", MaxConcurrency); v("config", Configs);
    }
};

// An allowance without a "servers" key still reads successfully and leaves the list empty, so a
// caller has to expect that no server is found.
struct FriendlyLobbyCreationAllowanceDto : Record<FriendlyLobbyCreationAllowanceDto> {
    std::vector<FriendlyMatchServer> Servers;
    template <class V> void Visit(V&& v) { v("Servers", Servers); }
};

// Serves as the reply to a lobby creation, as the lobby inside an invitation and as the lobby in
// LastLobbyDto, so a changed key affects all three.
struct FriendlyLobbyDto : Record<FriendlyLobbyDto> {
    int LobbyID = 0;
    std::vector<FriendlyMatchServer> Servers;
    bool IsActive = false;
    std::string UpdatedTime, CreatedTime, Uuid, LobbyName;
    int Visibility = 0;
    std::string DeepLink;
    bool IsCostSplit = false;
    std::string CreatedAt;
    // OwnerID is the grouping key of FindLastInvitationsPerOwner. A lobby without an "owner" key
    // keeps 0, so several such invitations collapse into one row.
    int MatchType = 0, OwnerID = 0;
    template <class V> void Visit(V&& v) {
        v("id", LobbyID); v("Servers", Servers); v("is_active", IsActive); v("updated_time", UpdatedTime);
        v("created_time", CreatedTime); v("Uuid", Uuid); v("name", LobbyName); v("Visibility", Visibility);
        v("link", DeepLink); v("shared", IsCostSplit); v("created_at", CreatedAt); v("match_type", MatchType);
        v("owner", OwnerID);
    }
};

// The join allowance's lobby: the same keys, named Shared and Owner.
struct FriendlyLobbyJoinAccessDto : Record<FriendlyLobbyJoinAccessDto> {
    int LobbyID = 0;
    std::vector<FriendlyMatchServer> Servers;
    bool IsActive = false;
    std::string UpdatedTime, CreatedTime, Uuid, LobbyName;
    int Visibility = 0;
    std::string DeepLink;
    bool Shared = false;
    std::string CreatedAt;
    int MatchType = 0, Owner = 0;
    // The keys match those of FriendlyLobbyDto one for one; a key that changes on the server has
    // to change in both.
    template <class V> void Visit(V&& v) {
        v("id", LobbyID); v("Servers", Servers); v("is_active", IsActive); v("updated_time", UpdatedTime);
        v("created_time", CreatedTime); v("Uuid", Uuid); v("name", LobbyName); v("Visibility", Visibility);
        v("link", DeepLink); v("shared", Shared); v("created_at", CreatedAt); v("match_type", MatchType);
        v("owner", Owner);
    }
};
using FriendlyLobbyJoinDto = FriendlyLobbyJoinAccessDto;

// Unwraps a reply of the form {"lobby": {...}}. Without that key the read still succeeds and
// LobbyDto keeps its defaults, with LobbyID 0.
struct LastLobbyDto : Record<LastLobbyDto> {
    FriendlyLobbyDto LobbyDto;
    template <class V> void Visit(V&& v) { v("lobby", LobbyDto); }
};

// The avatar arrives as an object, not a plain string; ToAddFriendDto takes Current out of it as
// the avatar id.
struct AvatarDto : Record<AvatarDto> {
    std::string Current;
    template <class V> void Visit(V&& v) { v("Current", Current); }
};

// Describes either side of an invitation. Frame and NamePlaque are plain strings, unlike Avatar,
// and NamePlaque is read from "nameplate".
struct UserDto : Record<UserDto> {
    int Id = 0;
    std::string Uuid;
    AvatarDto Avatar;
    std::string Frame, NamePlaque, ProfileName;
    int Xp = 0, Cup = 0;
    template <class V> void Visit(V&& v) {
        v("Id", Id); v("Uuid", Uuid); v("Avatar", Avatar); v("Frame", Frame); v("nameplate", NamePlaque);
        v("profile_name", ProfileName); v("Xp", Xp); v("Cup", Cup);
    }
};

// id identifies the invitation itself, not its lobby. ToAddFriendDto carries both numbers, since
// accepting or declining needs the first and joining needs the second.
struct Invitation : Record<Invitation> {
    int id = 0;
    FriendlyLobbyDto lobby;
    UserDto inviter, invitee;
    template <class V> void Visit(V&& v) { v("id", id); v("lobby", lobby); v("inviter", inviter); v("invitee", invitee); }
};

// One entry of the friend list reply, which is a bare JSON array of these. CupCount reads "cup",
// so its key differs from the member name.
struct FriendData : Record<FriendData> {
    int Id = 0;
    std::string tarveskId;
    AvatarDto Avatar;
    std::string ProfileName, CreatedTime;
    int Xp = 0, CupCount = 0, CityWins = 0, CityLoses = 0, KovraWins = 0, KovraLoses = 0, Status = 0;
    template <class V> void Visit(V&& v) {
        v("Id", Id); v("tarvesk_id", tarveskId); v("Avatar", Avatar); v("profile_name", ProfileName);
        v("created_time", CreatedTime); v("Xp", Xp); v("cup", CupCount); v("city_wins", CityWins);
        v("city_loses", CityLoses); v("kovra_wins", KovraWins); v("kovra_loses", KovraLoses); v("Status", Status);
    }
};

struct InviteFriendToLobbyResponse : Record<InviteFriendToLobbyResponse> {
    int ID = 0;
    bool IsActive = false;
    std::string UpdatedTime, CreatedTime, Uuid, Name;
    // Kept as raw JSON rather than as FriendlyMatchServer records, so the shape of the entries is
    // not checked. An absent key leaves an empty array, not null.
    Json Servers = Json::array();
    int Visibility = 0;
    std::string Link;
    bool Shared = false;
    std::string CreatedAt;
    int MatchType = 0, Owner = 0;
    template <class V> void Visit(V&& v) {
        v("id", ID); v("is_active", IsActive); v("updated_time", UpdatedTime); v("created_time", CreatedTime); v("uuid", Uuid);
        v("name", Name); v("servers", Servers); v("visibility", Visibility); v("link", Link); v("shared", Shared);
        v("created_at", CreatedAt); v("match_type", MatchType); v("owner", Owner);
    }
};

// An object without "uuid" reads as a success with an empty matchID, so an empty id has to be
// handled by the caller.
struct StartMatchResponseData : Record<StartMatchResponseData> {
    std::string matchID;
    const std::string& GetMatchID() const { return matchID; }
    template <class V> void Visit(V&& v) { v("uuid", matchID); }
};

// One invitation row's data, built from an invitation or a pushed one.
struct AddFriendDto {
    // ToAddFriendDto fills this by position from avatar, frame and name plaque. All three are
    // strings, so reordering them would compile and silently mix them up.
    struct Cosmetics {
        std::string avatarId, frameId, namePlaqueId;
    } CosmeticProfileData;
    std::string FriendName;
    std::string Id;  // the lobby owner's id
    // Takes its value from Invitation::id and is the number the acceptance and rejection routes
    // expect; LobbyID belongs in the join, deletion and invite requests.
    int InvitationId = 0;
    int LobbyID = 0;
    bool IsShared = false;
};

// Reads a record, or a JSON array of them, from reply text; false when unreadable.
template <class T>
bool ReadReply(std::string_view text, T& out) {
    // Reports failure by its result only; ReadOrThrow in the request header turns false into an
    // exception.
    return Foundation::JsonSerializer::Deserialize(text, out);
}

// The coin amount of a reward package: its first "coin" item's amount.
std::optional<int> FindCoinAmountInRewardPackage(const RewardPackage& package);
// The first type named `name`.
const FriendlyMatchTypeResponseDto* FindFriendlyMatchTypeData(const std::vector<FriendlyMatchTypeResponseDto>& types,
                                                              std::string_view name);
// A server of the allowance (or lobby) by its type name, and one of its configurations.
const FriendlyMatchServer* FindFriendlyMatchServer(const std::vector<FriendlyMatchServer>& servers,
                                                   std::string_view serverName);
const ServerConfig* FindServerConfiguration(const FriendlyMatchServer& server, std::string_view configName);

// One member's share of a split entry cost: floor(cost / ratio) for a finite positive ratio
// whose result fits an int; else 0, logged.
int FriendlyMatchShare(int entryCost, double sharedRatio);

// One row per inviting owner, in order of his first invitation, showing his latest one.
std::vector<Invitation> FindLastInvitationsPerOwner(const std::vector<Invitation>& invitations);
AddFriendDto ToAddFriendDto(const Invitation& invitation);

}  // namespace Features::LayerTwo::FriendlyMatch
