#pragma once
// The room service's client: authenticate with a user id, join or create a room in a lobby,
// raise custom events (one-byte code, JSON text payload) to the room's master client, receive
// events with their code, payload and sender actor, leave as inactive and rejoin. It speaks the
// local room server's JSON frames over a websocket; every callback runs on the main thread.
#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <string>

#include "platform/net/WebSocketClient.h"

namespace Platform::Room {

struct RoomEvent {
    uint8_t code = 0;
    std::string payload;
    int sender = 0;  // the raising actor; 0 is the room itself
};

struct RoomCallbacks {
    std::function<void()> onConnectedToMaster;
    std::function<void()> onJoinedRoom;
    std::function<void(int returnCode, const std::string& message)> onJoinFailed;
    std::function<void(int actor, const std::string& userId)> onPlayerEntered;
    std::function<void(int actor)> onPlayerLeft;
    std::function<void(const RoomEvent& event)> onEvent;
    std::function<void(const std::string& reason)> onDisconnected;
};

struct RoomAuthValues {
    std::string userId;
};

class RoomClient {
public:
    RoomClient();
    ~RoomClient();
    RoomClient(const RoomClient&) = delete;
    RoomClient& operator=(const RoomClient&) = delete;

    void SetCallbacks(RoomCallbacks callbacks) { callbacks_ = std::move(callbacks); }

    // Connects and authenticates; onConnectedToMaster follows. False for a bad URL.
    bool ConnectUsingSettings(const std::string& serverUrl, const RoomAuthValues& auth);
    bool JoinOrCreateRoom(const std::string& roomName, const std::string& lobbyName);
    // Takes the seat this user left in the last room.
    bool RejoinRoom();
    // Sent to the room's master client. False when not in a room.
    bool RaiseEvent(uint8_t code, const std::string& payload);
    // Leaves the room and stays inactive in it, so that a rejoin finds the seat.
    void LeaveRoom();
    void Disconnect();

    bool IsConnected() const { return connected_; }
    bool InRoom() const { return inRoom_; }
    int LocalActorNumber() const { return actor_; }
    int MasterActorNumber() const { return master_; }
    bool IsMasterClient() const { return inRoom_ && actor_ == master_; }
    const std::string& UserId() const { return auth_.userId; }
    // The user id of every actor the room has named to this client.
    const std::map<int, std::string>& ActorUsers() const { return actorUsers_; }

private:
    void OnMessage(const std::string& text);
    bool SendFrame(const std::string& text);

    Net::WebSocketClient socket_;
    RoomCallbacks callbacks_;
    RoomAuthValues auth_;
    std::string roomName_;
    std::string lobbyName_;
    bool connected_ = false;
    bool inRoom_ = false;
    int actor_ = 0;
    int master_ = 0;
    std::map<int, std::string> actorUsers_;
    std::shared_ptr<bool> alive_ = std::make_shared<bool>(true);
};

}  // namespace Platform::Room
