#pragma once
// The room logic of the second transport, without sockets: rooms in lobbies, a master client
// (the first member), custom events with a one-byte code, and the match set-up events the
// sandbox expects of its room (163, 161, 164, 165, 198). Every frame is a JSON object; a
// malformed one is logged and dropped. The server hands each frame in and sends what comes out.
#include <cstdint>
#include <map>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "foundation/JsonSerializer.h"

namespace Servers::RoomServer {

using ConnId = uint64_t;
using Json = Foundation::Json;

struct Outgoing {
    ConnId to = 0;
    std::string text;
};

// Event codes the room logic itself raises; sender 0 is the room.
enum RoomEventCode : int {
    RoomInfo = 161,
    LoadGameScene = 163,
    PlayerLeft = 164,
    RejoinedPlayer = 165,
    Acknowledge = 174,
    RejoinedPlayerForOthers = 198,
};

struct RecordedAck {
    std::string userId;
    int code = 0;  // the acknowledged code
};

class RoomLogic {
public:
    // A room starts its match when `players` members are in.
    explicit RoomLogic(int players);

    std::vector<Outgoing> OnFrame(ConnId from, std::string_view text);
    // The connection is gone: its member (if any) is left inactive.
    std::vector<Outgoing> OnClosed(ConnId from);

    const std::vector<RecordedAck>& Acknowledgements() const { return acks_; }

    static constexpr size_t MaxFrameSize = 1 << 20;

private:
    struct Member {
        int actor = 0;
        int lobbyId = 0;  // join order, 0-based: the seat
        std::string userId;
        ConnId conn = 0;
        bool active = true;
    };
    struct Room {
        std::string lobby;
        std::string name;
        std::vector<Member> members;
        int masterActor = 0;
        bool started = false;
        Json setup;  // the master's relayed set-up and start commands, null until seen
        Json start;
    };
    using Out = std::vector<Outgoing>;

    void Join(ConnId from, const Json& frame, bool rejoin, Out& out);
    void Raise(ConnId from, const Json& frame, Out& out);
    void Leave(ConnId from, Out& out);
    Room* RoomOf(ConnId conn, Member** member = nullptr);
    static std::string Key(const std::string& lobby, const std::string& name) { return lobby + "\n" + name; }
    static void Send(Out& out, ConnId to, const Json& frame);
    static void SendEvent(Out& out, ConnId to, int code, const std::string& payload, int sender);
    std::string RejoinSnapshot(const Room& room, const Member& rejoiner) const;
    static void Drop(std::string_view why);

    int players_;
    std::map<ConnId, std::string> users_;     // authenticated connections
    std::map<ConnId, std::string> roomOf_;    // connection -> room key
    std::map<std::string, Room> rooms_;
    std::vector<RecordedAck> acks_;
};

}  // namespace Servers::RoomServer
