/*
 * Turns room calls into JSON text frames on one websocket, and turns the frames that come back
 * into state changes and callbacks. ConnectUsingSettings comes first: the open socket sends the
 * auth frame, and the server's "connected" frame sets connected_, which joining and rejoining
 * require. A "joined" frame then sets inRoom_, which RaiseEvent and LeaveRoom require. The result
 * of a sending method speaks for the send alone; whether a join succeeded is known later, through
 * OnMessage.
 */
#include "platform/room/RoomClient.h"

#include <nlohmann/json.hpp>

#include "platform/core/Debug.h"

namespace Platform::Room {

using Json = nlohmann::json;

RoomClient::RoomClient() = default;

RoomClient::~RoomClient()
{
    *alive_ = false;
    socket_.Close();
}

bool RoomClient::ConnectUsingSettings(const std::string& serverUrl, const RoomAuthValues& auth)
{
    // Kept in a member because onOpen reads the user id later, when the caller's argument may be
    // gone.
    auth_ = auth;
    connected_ = false;
    inRoom_ = false;
    // The handlers capture this, so each first checks the weak pointer. alive_ is the last member
    // and is destroyed before socket_, so a handler fired by the socket's own destruction finds it
    // expired and does nothing.
    std::weak_ptr<bool> alive = alive_;
    Net::WebSocketClient::Handlers handlers;
    handlers.onOpen = [this, alive] {
        if (alive.expired()) return;
        Json frame = {{"op", "auth"}, {"userId", auth_.userId}};
        SendFrame(frame.dump());
    };
    handlers.onMessage = [this, alive](const std::string& text) {
        if (!alive.expired()) OnMessage(text);
    };
    handlers.onClose = [this, alive](int, const std::string& reason) {
        if (alive.expired()) return;
        connected_ = false;
        inRoom_ = false;
        if (callbacks_.onDisconnected) callbacks_.onDisconnected(reason);
    };
    socket_.SetHandlers(std::move(handlers));
    return socket_.Connect(serverUrl);
}

bool RoomClient::SendFrame(const std::string& text) { return socket_.Send(text); }

bool RoomClient::JoinOrCreateRoom(const std::string& roomName, const std::string& lobbyName)
{
    if (!connected_) return false;
    // Stored before the server answers and kept by LeaveRoom, because RejoinRoom repeats both
    // names.
    roomName_ = roomName;
    lobbyName_ = lobbyName;
    return SendFrame(Json{{"op", "join"}, {"room", roomName}, {"lobby", lobbyName}}.dump());
}

bool RoomClient::RejoinRoom()
{
    if (!connected_ || roomName_.empty() || inRoom_) return false;
    return SendFrame(Json{{"op", "rejoin"}, {"room", roomName_}, {"lobby", lobbyName_}}.dump());
}

bool RoomClient::RaiseEvent(uint8_t code, const std::string& payload)
{
    if (!inRoom_) return false;
    return SendFrame(Json{{"op", "raise"}, {"code", code}, {"payload", payload}}.dump());
}

void RoomClient::LeaveRoom()
{
    if (!inRoom_) return;
    // Cleared without waiting for a reply, so RaiseEvent refuses from here on and RejoinRoom is
    // allowed again.
    inRoom_ = false;
    SendFrame(Json{{"op", "leave"}}.dump());
}

void RoomClient::Disconnect()
{
    inRoom_ = false;
    socket_.Close();
}

void RoomClient::OnMessage(const std::string& text)
{
    // With exceptions turned off, malformed text yields a discarded value, which the next check
    // drops together with valid JSON of the wrong shape.
    Json frame = Json::parse(text, nullptr, false);
    if (frame.is_discarded() || !frame.is_object() || !frame.contains("op") || !frame["op"].is_string()) {
        Debug::LogWarning("[RoomClient] frame dropped: not a room frame");
        return;
    }
    const std::string op = frame["op"];
    // A field of the wrong type counts as absent, since get would throw on a mismatch.
    auto intOf = [&](const char* key, int fallback) {
        auto it = frame.find(key);
        return it != frame.end() && it->is_number_integer() ? it->get<int>() : fallback;
    };
    auto textOf = [&](const char* key) {
        auto it = frame.find(key);
        return it != frame.end() && it->is_string() ? it->get<std::string>() : std::string();
    };
    if (op == "connected") {
        // State is updated before the callback runs, so the callback can already call
        // JoinOrCreateRoom.
        connected_ = true;
        if (callbacks_.onConnectedToMaster) callbacks_.onConnectedToMaster();
    } else if (op == "joined") {
        inRoom_ = true;
        actor_ = intOf("actor", 0);
        master_ = intOf("master", 0);
        // Actor numbers from an earlier room must not mix with this member list.
        actorUsers_.clear();
        if (auto members = frame.find("members"); members != frame.end() && members->is_array())
            for (const auto& m : *members)
                if (m.is_object() && m.contains("actor") && m["actor"].is_number_integer() && m.contains("userId") &&
                    m["userId"].is_string())
                    actorUsers_[m["actor"].get<int>()] = m["userId"].get<std::string>();
        if (callbacks_.onJoinedRoom) callbacks_.onJoinedRoom();
    } else if (op == "joinFailed") {
        if (callbacks_.onJoinFailed) callbacks_.onJoinFailed(intOf("code", 0), textOf("message"));
    } else if (op == "entered") {
        actorUsers_[intOf("actor", 0)] = textOf("userId");
        if (callbacks_.onPlayerEntered) callbacks_.onPlayerEntered(intOf("actor", 0), textOf("userId"));
    } else if (op == "left") {
        // The entry in actorUsers_ stays, so the user id of an actor who left can still be looked
        // up until the next join.
        if (callbacks_.onPlayerLeft) callbacks_.onPlayerLeft(intOf("actor", 0));
    } else if (op == "event") {
        const int code = intOf("code", -1);
        auto payload = frame.find("payload");
        // The range is checked before the cast to one byte: 256 would otherwise arrive as code 0.
        // A missing code reads as -1 and is dropped here too.
        if (code < 0 || code > 255 || payload == frame.end() || !payload->is_string()) {
            Debug::LogWarning("[RoomClient] event dropped: bad code or payload");
            return;
        }
        RoomEvent event{static_cast<uint8_t>(code), payload->get<std::string>(), intOf("sender", 0)};
        if (callbacks_.onEvent) callbacks_.onEvent(event);
    } else {
        Debug::LogWarning("[RoomClient] frame dropped: unknown op " + op);
    }
}

}  // namespace Platform::Room
