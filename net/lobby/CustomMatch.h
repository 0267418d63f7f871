#pragma once
// The client side of a friendly lobby: a room on the game server that the creator makes and
// friends join; members announce themselves (210), their ready state (201) and their leave
// (220); the server answers with the room's readiness (231/241), the players' presentation
// data (261) and the start of its match (251). Main thread only.
#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "foundation/RoomPlayerData.h"
#include "platform/net/GameServerCodec.h"
#include "net/ListenerHandle.h"

namespace EssentialServices::Network {

class NakamaManager;

enum class GameScenario { Second = 0, Default = 1 };

struct CustomMatchData {
    GameScenario scenario = GameScenario::Default;
    int roomSize = 0;
    std::optional<std::vector<int>> availableRoles;  // none: null
    std::string ToJsonText() const;
};

struct RoomPlayerInfo {
    std::string uuid;
    int64_t id = 0;
    std::string playerName;
    std::string avatarId;
    std::string frameId;
    std::string plaqueId;
    bool isHost = false;
    bool isPlayerReady = false;

    RoomPlayerInfo() = default;
    RoomPlayerInfo(int64_t id, std::string uuid, std::string playerName, std::string avatarId, std::string frameId,
                   std::string namePlaqueId, bool isHost, bool isReady);
    bool operator==(const RoomPlayerInfo&) const = default;
    std::string ToJsonText() const;
};

// One player of the lobby's match as the server lists them in 261 (snake_case keys).
using RoomPlayerData = Foundation::RoomPlayerData;

// nullopt unless the text is an array of player objects of the right types.
std::optional<std::vector<RoomPlayerData>> DecodeLobbyPlayers(const std::string& text);

class CustomMatch {
public:
    static constexpr int OpReady = 201, OpJoined = 210, OpLeaving = 220, OpAllReady = 231, OpNotAllReady = 241,
                         OpStarted = 251, OpPlayers = 261;

    // The creator's room.
    CustomMatch(NakamaManager& manager, GameScenario scenario, int roomSize, std::optional<std::vector<int>> availableRoles);
    // A joiner's room.
    explicit CustomMatch(NakamaManager& manager);
    ~CustomMatch();
    CustomMatch(const CustomMatch&) = delete;
    CustomMatch& operator=(const CustomMatch&) = delete;

    void SetMyRoomPlayerInfo(bool isReady);
    // done(ok, error): every outcome is reported.
    void CreateCustomMatch(std::function<void(bool ok, const std::string& error)> onCreateMatchComplete);
    void JoinCustomMatchLobby(std::function<void(bool ok, const std::string& error)> onJoinMatchComplete);
    void LeaveCustomMatchLobby();
    void SendReadyStatusToNakamaServer(bool isReady);
    // senderUserId: "" for the server's own messages; the lobby's control messages (231, 241,
    // 251, 261) are taken only from it.
    void OnReceivedLobbyState(int opCode, const std::string& rawData, const std::string& senderUserId = "");

    // Events of the lobby screens.
    std::function<void()> ReadyToPlayEvent, UnReadyToPlayEvent, MatchStartEvent;
    std::function<void(const RoomPlayerInfo&)> JoinEvent, LeaveEvent;
    // The friendly-lobby flow's answers (the meta-gameplay port's side).
    std::function<void()> OnLobbyIsFull, onLobbyNotFound, OnStartMatch;
    std::function<void(const std::string& payload)> MakeThePlayersPresentationDataInLobby;
    std::function<void(const std::vector<RoomPlayerData>&, bool)> MakeThePlayersPresentationDataReadyForGameplay;
    std::function<void(const std::string& reason)> OnMatchJoinFailureFromMiddleware;

    void PublishRoomJoinEvent(const RoomPlayerInfo& info);
    void PublishRoomLeaveEvent(const RoomPlayerInfo& info);
    void PublishPresenceChangeEvents(const std::vector<RoomPlayerInfo>& roomPlayers);
    void UpdateRoomInfoList(const RoomPlayerInfo& info, bool isAdd);
    void OnFriendlyMatchFindSuccessfully();

    const std::vector<RoomPlayerInfo>& RoomPlayers() const { return roomPlayersInfo; }
    const RoomPlayerInfo& MyInfo() const { return myRoomPlayerInfo; }
    const std::string& RoomId() const { return roomId; }
    bool IsHost() const { return isHost; }
    const std::vector<RoomPlayerData>& LobbyPlayersForMatch() const { return lobbyPlayers_; }

private:
    void RegisterCallbacks();

    NakamaManager& manager_;
    std::vector<RoomPlayerInfo> roomPlayersInfo;
    RoomPlayerInfo myRoomPlayerInfo;
    std::optional<CustomMatchData> matchData;
    std::string roomId;
    bool isHost = false;
    std::vector<RoomPlayerData> lobbyPlayers_;  // filled by 261
    std::shared_ptr<bool> alive_ = std::make_shared<bool>(true);
    ListenerHandle lobbyListener_;
};

}  // namespace EssentialServices::Network
