/*
 * Runs one player's side of a friendly room: creating it, joining it, announcing this player and
 * turning lobby messages into callbacks. Creation ends in the same join path that a friend's
 * client uses, with the room id handed over through the LastFriendlyRoomName data field. Incoming
 * messages arrive through the listener registered in the constructors. The player list from 261 is
 * kept until 251 starts the match and hands it to gameplay. A separate list, roomPlayersInfo, is
 * kept by the Publish methods and is not filled from 261.
 */
#include "net/lobby/CustomMatch.h"

#include "foundation/DataManager.h"
#include "net/NakamaManager.h"
#include "platform/core/Debug.h"

namespace EssentialServices::Network {

using Platform::Debug;
namespace Fields = Foundation::DataFields;

// The availableRoles key is written in either case: null when no roles were given, otherwise the
// array of numbers.
std::string CustomMatchData::ToJsonText() const
{
    GsJson j = {{"scenario", int(scenario)}, {"roomSize", roomSize}, {"availableRoles", nullptr}};
    if (availableRoles) j["availableRoles"] = *availableRoles;
    return j.dump();
}

RoomPlayerInfo::RoomPlayerInfo(int64_t id, std::string uuid, std::string playerName, std::string avatarId, std::string frameId,
                               std::string namePlaqueId, bool isHost, bool isReady)
    : uuid(std::move(uuid)),
      id(id),
      playerName(std::move(playerName)),
      avatarId(std::move(avatarId)),
      frameId(std::move(frameId)),
      plaqueId(std::move(namePlaqueId)),
      isHost(isHost),
      isPlayerReady(isReady)
{
}

std::string RoomPlayerInfo::ToJsonText() const
{
    // The replace handler substitutes invalid UTF-8, for instance in a player name; with the
    // default handler dump would throw. These keys are camelCase, unlike the snake_case ones
    // DecodeLobbyPlayers reads.
    return GsJson{{"uuid", uuid},       {"id", id},           {"playerName", playerName}, {"avatarId", avatarId},
                  {"frameId", frameId}, {"plaqueId", plaqueId}, {"isHost", isHost},         {"isPlayerReady", isPlayerReady}}
        .dump(-1, ' ', false, GsJson::error_handler_t::replace);
}

// All or nothing: one entry with a missing or wrongly typed field rejects the whole list. An empty
// array is valid and gives an empty vector, and unknown keys are ignored.
std::optional<std::vector<RoomPlayerData>> DecodeLobbyPlayers(const std::string& text)
{
    auto parsed = GameServerCodec::Parse(text);
    if (!parsed || !parsed->is_array()) return std::nullopt;
    std::vector<RoomPlayerData> out;
    for (const auto& p : *parsed) {
        if (!p.is_object()) return std::nullopt;
        RoomPlayerData d;
        auto str = [&](const char* key, std::string& v) {
            auto it = p.find(key);
            if (it == p.end() || !it->is_string()) return false;
            v = it->get<std::string>();
            return true;
        };
        auto flag = [&](const char* key, bool& v) {
            auto it = p.find(key);
            if (it == p.end() || !it->is_boolean()) return false;
            v = it->get<bool>();
            return true;
        };
        // The id must be a JSON integer: 7 passes, while 7.0 or "7" rejects the list. The end
        // check stands before the type check because the iterator may point at nothing.
        auto id = p.find("id");
        if (!str("uuid", d.uuid) || !str("player_name", d.profileName) || !str("avatar_id", d.avatarId) ||
            !str("frame_id", d.frameId) || !str("plaque_id", d.plaqueId) || !flag("is_host", d.isHost) ||
            !flag("is_ready", d.isReady) || id == p.end() || !id->is_number_integer())
            return std::nullopt;
        d.id = id->get<int64_t>();
        out.push_back(std::move(d));
    }
    return out;
}

CustomMatch::CustomMatch(NakamaManager& manager, GameScenario scenario, int roomSize, std::optional<std::vector<int>> availableRoles)
    : manager_(manager), matchData(CustomMatchData{scenario, roomSize, std::move(availableRoles)}), isHost(true)
{
    SetMyRoomPlayerInfo(false);
    RegisterCallbacks();
}

CustomMatch::CustomMatch(NakamaManager& manager) : manager_(manager), isHost(false)
{
    SetMyRoomPlayerInfo(false);
    RegisterCallbacks();
}

// Pending matchmaker callbacks hold weak pointers to alive_ and return early once it is released
// with this object.
CustomMatch::~CustomMatch() { *alive_ = false; }

void CustomMatch::RegisterCallbacks()
{
    lobbyListener_ = manager_.RegisterLobbyStateCallback([this](int op, const std::string& text, const std::string& sender) {
        OnReceivedLobbyState(op, text, sender);
    });
}

// Takes a snapshot of the profile fields; later changes to them reach the room messages only after
// another call. Without a DataManager the identity is blank with id 0.
void CustomMatch::SetMyRoomPlayerInfo(bool isReady)
{
    auto data = Foundation::ServiceLocator::TryFind<Foundation::DataManager>();
    if (!data) {
        myRoomPlayerInfo = RoomPlayerInfo(0, "", "", "", "", "", isHost, isReady);
        return;
    }
    int64_t id = 0;
    try {
        // stoll throws on empty, non-numeric or out-of-range text, which leaves the id at 0.
        id = std::stoll(data->GetFieldOfType<Fields::ID>().value);
    } catch (...) {
        id = 0;  // no numeric id yet
    }
    myRoomPlayerInfo = RoomPlayerInfo(id, data->GetFieldOfType<Fields::UUID>().value, data->GetFieldOfType<Fields::ProfileName>().value,
                                      data->GetFieldOfType<Fields::AvatarID>().value, data->GetFieldOfType<Fields::FrameID>().value,
                                      data->GetFieldOfType<Fields::NamePlaqueID>().value, isHost, isReady);
}

void CustomMatch::CreateCustomMatch(std::function<void(bool, const std::string&)> onCreateMatchComplete)
{
    auto done = [onCreateMatchComplete](bool ok, const std::string& error) {
        if (onCreateMatchComplete) onCreateMatchComplete(ok, error);
    };
    // Only the creator's constructor fills matchData, so a joiner's object is refused here before
    // anything is sent.
    if (!matchData) return done(false, "only the creator's room can be created");
    std::weak_ptr<bool> guard = alive_;
    manager_.GetMatchmaker().CreateCustomMatch(matchData->ToJsonText(), [this, guard, done](Platform::Result<std::string> r) {
        if (guard.expired()) return;
        if (!r || r.Value().empty()) {
            // Without the new room's id there is nothing to join (an old room name would be wrong).
            std::string error = r ? "the server named no room" : r.Error();
            Debug::LogError("[CustomMatch]: Match Create Failed! " + error);
            return done(false, error);
        }
        roomId = r.Value();
        manager_.GetMatchmaker().SetMatchMakingStatus(NakamaMatchmakingStatus::Started);
        // Has to be stored before the join, because JoinCustomMatchLobby takes the id from this
        // field and not from roomId.
        if (auto data = Foundation::ServiceLocator::TryFind<Foundation::DataManager>())
            data->SetValueForFieldOfType<Fields::LastFriendlyRoomName>(roomId);
        JoinCustomMatchLobby(done);
    });
}

void CustomMatch::JoinCustomMatchLobby(std::function<void(bool, const std::string&)> onJoinMatchComplete)
{
    auto done = [onJoinMatchComplete](bool ok, const std::string& error) {
        if (onJoinMatchComplete) onJoinMatchComplete(ok, error);
    };
    std::string id;
    if (auto data = Foundation::ServiceLocator::TryFind<Foundation::DataManager>()) id = data->GetFieldOfType<Fields::LastFriendlyRoomName>().value;
    Debug::Log("LastFriendly roomname " + id);
    // The matchmaker's id is only a fallback, for when the field is empty or there is no
    // DataManager.
    if (id.empty()) id = manager_.GetMatchmaker().GetFriendlyMatchId();
    if (id.empty()) {
        Debug::LogError("[CustomMatch]: Match Id Retrieve Failed! ");
        return done(false, "no room id");
    }
    roomId = id;
    std::weak_ptr<bool> guard = alive_;
    // Shared by the two callbacks below: the error callback stores the message and the completion
    // callback reads it. The message therefore has to arrive before the completion to select an
    // event.
    auto refusal = std::make_shared<std::string>();
    manager_.GetMatchmaker().JoinMatchOfID(
        id,
        [this, guard, done, refusal](bool success, bool) {
            if (guard.expired()) return;
            if (success) {
                Debug::Log("match joined ");
                // The 210 announcement goes out before the caller hears of success, so anything
                // the caller sends from its callback follows it.
                manager_.SendMessage_AsMatchState(OpJoined, myRoomPlayerInfo.ToJsonText());
                return done(true, "");
            }
            // Text containing "Match join rejected" counts as a full lobby and other text as a
            // lobby not found. With no text neither event fires, and the caller gets the general
            // error.
            if (refusal->find("Match join rejected") != std::string::npos) {
                if (OnLobbyIsFull) OnLobbyIsFull();
            } else if (!refusal->empty()) {
                if (onLobbyNotFound) onLobbyNotFound();
            }
            done(false, refusal->empty() ? "the room could not be joined" : *refusal);
        },
        [refusal](const std::string& message) { *refusal = message; });
}

void CustomMatch::LeaveCustomMatchLobby()
{
    if (manager_.GetConnectionStatus() != NakamaConnectionStatus::Connected) return;
    // The 220 message is match state, so it must be sent while this player is still in the match.
    manager_.SendMessage_AsMatchState(OpLeaving, myRoomPlayerInfo.ToJsonText());
    manager_.GetMatchmaker().LeaveMatch();
}

void CustomMatch::SendReadyStatusToNakamaServer(bool isReady)
{
    // Stored as well as sent, so a later 220 carries the same ready state.
    myRoomPlayerInfo.isPlayerReady = isReady;
    Debug::Log("myRoomPlayerInfo " + myRoomPlayerInfo.ToJsonText());
    manager_.SendMessage_AsMatchState(OpReady, myRoomPlayerInfo.ToJsonText());
}

void CustomMatch::OnReceivedLobbyState(int opCode, const std::string& rawData, const std::string& senderUserId)
{
    Debug::Log("OnReceivedLobbyState opCode IS " + std::to_string(opCode));
    // These four codes change the lobby for everyone in it, so they count only with an empty
    // sender. For example, 251 with a user id is dropped, while a player's 201 passes this check
    // and ends in the default case without effect.
    const bool control = opCode == OpAllReady || opCode == OpNotAllReady || opCode == OpStarted || opCode == OpPlayers;
    if (control && !senderUserId.empty()) {
        Debug::LogWarning("[CustomMatch]: dropped lobby opcode " + std::to_string(opCode) + " sent by a player");
        return;
    }
    switch (opCode) {
    case OpAllReady:
        if (ReadyToPlayEvent) ReadyToPlayEvent();
        return;
    case OpNotAllReady:
        if (UnReadyToPlayEvent) UnReadyToPlayEvent();
        return;
    case OpStarted:
        Debug::Log("On Received 251 ");
        // Order matters: the matchmaker learns of the start first, then gameplay receives the
        // player data, and only then do the two start handlers run.
        manager_.GetMatchmaker().OnReceivedMatchStartedOnNakama(manager_.GetMatchmaker().GetMatchID());
        OnFriendlyMatchFindSuccessfully();
        if (OnStartMatch) OnStartMatch();
        if (MatchStartEvent) MatchStartEvent();
        return;
    case OpPlayers: {
        auto players = DecodeLobbyPlayers(rawData);
        if (!players) {
            Debug::LogWarning("[CustomMatch]: dropped a malformed player list");
            return;
        }
        // Replaced before the callback, so a handler that reads LobbyPlayersForMatch sees the new
        // list. A malformed message returns earlier and leaves the previous list in place.
        lobbyPlayers_ = std::move(*players);
        if (MakeThePlayersPresentationDataInLobby) MakeThePlayersPresentationDataInLobby(rawData);
        Debug::Log("MakeThePlayersPresentationDataInLobby done");
        return;
    }
    default:
        return;
    }
}

// Depends on an earlier 261: with no players stored it reports a join failure instead of handing
// over data.
void CustomMatch::OnFriendlyMatchFindSuccessfully()
{
    if (lobbyPlayers_.empty()) {
        Debug::LogError("[MatchJoinFlowHandler]: Couldn't get room info...");
        if (OnMatchJoinFailureFromMiddleware) OnMatchJoinFailureFromMiddleware("no room players");
        return;
    }
    Debug::Log("[ inLobbyPlayersData.Count ]" + std::to_string(lobbyPlayers_.size()));
    Debug::Log("[MatchJoinFlowHandler]: Got room info successfully...");
    if (MakeThePlayersPresentationDataReadyForGameplay) MakeThePlayersPresentationDataReadyForGameplay(lobbyPlayers_, false);
}

void CustomMatch::UpdateRoomInfoList(const RoomPlayerInfo& info, bool isAdd)
{
    // Equality covers every field, isPlayerReady included, so a removal needs the info exactly as
    // it was added.
    auto it = std::find(roomPlayersInfo.begin(), roomPlayersInfo.end(), info);
    if (isAdd) {
        if (it != roomPlayersInfo.end()) return;
        roomPlayersInfo.push_back(info);
        // Only the creator knows the room size. With roomSize 4 the event fires on the add that
        // brings the list to four; a duplicate add has already returned.
        if (matchData && int(roomPlayersInfo.size()) == matchData->roomSize && ReadyToPlayEvent) ReadyToPlayEvent();
    } else if (it != roomPlayersInfo.end()) {
        roomPlayersInfo.erase(it);
    }
}

// The list changes before the event, so handlers reading RoomPlayers see the new member. The event
// fires even if the info was already listed.
void CustomMatch::PublishRoomJoinEvent(const RoomPlayerInfo& info)
{
    UpdateRoomInfoList(info, true);
    if (JoinEvent) JoinEvent(info);
}

void CustomMatch::PublishRoomLeaveEvent(const RoomPlayerInfo& info)
{
    UpdateRoomInfoList(info, false);
    if (LeaveEvent) LeaveEvent(info);
}

// Compares by uuid alone, so a known player whose other fields changed causes no event and keeps
// the old entry. With A and B listed and B and C given, C joins first and then A leaves.
void CustomMatch::PublishPresenceChangeEvents(const std::vector<RoomPlayerInfo>& roomPlayers)
{
    auto has = [](const std::vector<RoomPlayerInfo>& list, const std::string& uuid) {
        return std::any_of(list.begin(), list.end(), [&](const RoomPlayerInfo& i) { return i.uuid == uuid; });
    };
    // Publishing edits roomPlayersInfo, so both loops compare against this copy; the second would
    // otherwise iterate over a vector being erased from.
    auto before = roomPlayersInfo;
    for (const auto& p : roomPlayers)
        if (!has(before, p.uuid)) PublishRoomJoinEvent(p);
    for (const auto& p : before)
        if (!has(roomPlayers, p.uuid)) PublishRoomLeaveEvent(p);
}

}  // namespace EssentialServices::Network
