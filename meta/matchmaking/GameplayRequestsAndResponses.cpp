/*
 * Turns server replies about a running match into plain callbacks for the caller. A player lookup
 * parses the raw JSON into records, replacing absent fields with defaults, while a kill and a kick
 * share one template that differs only in the request type. Failure texts are dropped here, so a
 * caller learns only that the call failed.
 */
#include "meta/matchmaking/GameplayRequestsAndResponses.h"

#include "platform/core/Debug.h"

namespace Features::LayerThree::GameplayTools {

using Foundation::Json;
using Foundation::JsonSerializer;

namespace {

// Gives the fallback both when the key is absent and when its value is not a string, so a number
// or null under the key cannot make get throw. The object must be a JSON object.
std::string Text(const Json& object, const char* key, const char* fallback) {
    auto it = object.find(key);
    if (it == object.end() || !it->is_string()) return fallback;
    return it->get<std::string>();
}

// One body serves both requests because they derive from the same base and so report the same
// response type. Either callback may be empty.
template <class Request>
void SendRemove(const std::string& matchId, const std::string& playerUUID, std::function<void()> onSuccess,
                std::function<void()> onFail) {
    auto request = std::make_shared<Request>(matchId, playerUUID);
    request->SendRequest([onSuccess](const InGameKillResponseData&) { if (onSuccess) onSuccess(); },
                         [onFail](const std::string&) { if (onFail) onFail(); });
}

}  // namespace

// An early return leaves the list empty, so a malformed reply looks the same to the caller as a
// room without players.
GetRoomPlayersInfoResponseData::GetRoomPlayersInfoResponseData(const Json& reply) {
    if (!reply.is_object()) return;
    auto players = reply.find("players");
    if (players == reply.end() || !players->is_array()) return;
    for (const auto& p : *players) {
        if (!p.is_object()) continue;
        std::string avatar;
        // The avatar is a nested object whose "current" member holds the id. For {"avatar":
        // {"current": "7"}} the result is "7"; without the object it stays empty.
        if (auto a = p.find("avatar"); a != p.end() && a->is_object()) avatar = Text(*a, "current", "");
        // Stays 0 when the player has no "id" key.
        int64_t id = 0;
        if (auto i = p.find("id"); i != p.end()) JsonSerializer::FromJson(*i, id);
        RoomPlayerData record;
        record.profileName = Text(p, "profile_name", "");
        record.avatarId = avatar;
        // Frame and nameplate fall back to "1", unlike the name and uuid, which fall back to an
        // empty text.
        record.frameId = Text(p, "frame", "1");
        record.plaqueId = Text(p, "nameplate", "1");
        record.id = id;
        record.uuid = Text(p, "uuid", "");
        roomPlayersProccessedData.push_back(std::move(record));
    }
}

void GameplayRequestsAndResponses::GetRoomPlayersData(const std::string& matchID,
                                                      std::function<void(std::vector<RoomPlayerData>)> onSuccess,
                                                      std::function<void()> onFail) {
    auto request = std::make_shared<GetRoomPlayersInfoRequest>(matchID);
    request->SendRequest(
        [onSuccess](const Json& reply) {
            Platform::Debug::Log("Raw ~~~ " + JsonSerializer::Dump(reply));
            // The accessor returns a reference into a temporary, which is fine here because the
            // by-value parameter copies the list before the temporary ends.
            if (onSuccess) onSuccess(GetRoomPlayersInfoResponseData(reply).GetRoomPlayersData());
        },
        [onFail](const std::string&) { if (onFail) onFail(); });
}

void GameplayRequestsAndResponses::SendKillRequest(const std::string& matchId, const std::string& playerUUID,
                                                   std::function<void()> onSuccess, std::function<void()> onFail) {
    SendRemove<InGameKillRequest>(matchId, playerUUID, std::move(onSuccess), std::move(onFail));
}

void GameplayRequestsAndResponses::SendKickRequest(const std::string& matchId, const std::string& playerUUID,
                                                   std::function<void()> onSuccess, std::function<void()> onFail) {
    SendRemove<InGameKickRequest>(matchId, playerUUID, std::move(onSuccess), std::move(onFail));
}

}  // namespace Features::LayerThree::GameplayTools
