#pragma once
// Small records carried inside command records and player messages.
#include <string>
#include <utility>

#include "match/commands/CommandJson.h"

namespace BoardGame::Command {

// A sub-record owned by another area (deck, night results, match statistics, voice entries
// ...), carried verbatim: it must be a JSON object, or null when absent. The owning area
// reads its typed form from `value`.
struct RecordObject {
    Json value = Json::object();

    RecordObject() = default;
    explicit RecordObject(Json v) : value(std::move(v)) {}
    bool operator==(const RecordObject&) const = default;
};

template <>
inline Json EncodeValue<RecordObject>(const RecordObject& r)
{
    return r.value;
}

template <>
inline void DecodeValue<RecordObject>(const Json& node, RecordObject& out, const std::string& path)
{
    if (!node.is_object() && !node.is_null()) throw CommandDecodeError(path + ": expected an object");
    out.value = node;
}

// Last-move cards of the night-and-day game; Default is "no card".
enum class LastMove : int {
    Vertigo = 0,
    GreenPath = 1,
    RedCarpet = 2,
    BeautifulMind = 3,
    FinalShot = 4,
    Insomnia = 5,
    Default = 6,
};
inline bool IsDefinedValue(LastMove v) { return static_cast<int>(v) >= 0 && static_cast<int>(v) <= 6; }

// One player's cabinet vote (policy-card game).
struct PlayerVoteData : JsonFieldRecord<PlayerVoteData> {
    int PlayerId = 0;
    bool IsYes = false;

    PlayerVoteData() = default;
    PlayerVoteData(int playerId, bool isYes) : PlayerId(playerId), IsYes(isYes) {}
    bool operator==(const PlayerVoteData&) const = default;

    template <typename S, typename V>
    static void Fields(S& s, V& v)
    {
        v("PlayerId", s.PlayerId);
        v("IsYes", s.IsYes);
    }
};

// One night action: who acted, as which role, on whom, guessing which role.
struct RoleActionsData : JsonFieldRecord<RoleActionsData> {
    int selectorId = 0;
    Logic::RoleList role = Logic::RoleList::None;
    int selectedId = 0;  // for a yes/no ability: 1 used, 0 not
    Logic::RoleList selectedRole = Logic::RoleList::None;

    bool operator==(const RoleActionsData&) const = default;

    template <typename S, typename V>
    static void Fields(S& s, V& v)
    {
        v("selectorId", s.selectorId);
        v("role", s.role);
        v("selectedId", s.selectedId);
        v("selectedRole", s.selectedRole);
    }
};

// A thrown emote: player message and the payload of its announcement.
struct SendEmoteMessageData : JsonFieldRecord<SendEmoteMessageData> {
    int SenderId = 0;
    int GetterId = 0;
    std::string EmoteName;

    bool operator==(const SendEmoteMessageData&) const = default;

    template <typename S, typename V>
    static void Fields(S& s, V& v)
    {
        v("SenderId", s.SenderId);
        v("GetterId", s.GetterId);
        v("EmoteName", s.EmoteName);
    }
};

// A player removed for staying away too long, by user uuid.
struct DeserterPlayer : JsonFieldRecord<DeserterPlayer> {
    std::string uuid;

    bool operator==(const DeserterPlayer&) const = default;

    template <typename S, typename V>
    static void Fields(S& s, V& v)
    {
        v("uuid", s.uuid);
    }
};

}  // namespace BoardGame::Command
