/*
 * Keeps the seats of each room and relays match events between them, with one member acting as
 * master. Every frame or closed connection goes in through OnFrame or OnClosed, which return the
 * messages to send instead of sending them. A connection must authenticate before it joins; the
 * join that fills the room starts the match, and from then on a member who leaves keeps the seat
 * for a rejoin. The user, room and connection maps are shared by all handlers, and the master's
 * stored commands feed the snapshot a rejoining member gets.
 */
#include "servers/roomserver/RoomLogic.h"

#include <algorithm>

#include "platform/core/Debug.h"

namespace Servers::RoomServer {

using Foundation::JsonSerializer;
using Platform::Debug;

namespace {

// The match opcodes of the set-up and start commands, whose texts a rejoin snapshot is made of.
constexpr int kSetupGame = 0, kStartGame = 1;

// A missing key and a value that is not a string both give null, so callers test once. The pointer
// refers into the frame and is good only while that frame lives.
const std::string* TextMember(const Json& frame, const char* key)
{
    auto it = frame.find(key);
    if (it == frame.end() || !it->is_string()) return nullptr;
    return &it->get_ref<const std::string&>();
}

}  // namespace

// At least one seat, since with zero the full-room test in Join would turn away the very first
// member.
RoomLogic::RoomLogic(int players) : players_(std::max(1, players)) {}

void RoomLogic::Drop(std::string_view why) { Debug::LogWarning("[RoomServer] frame dropped: " + std::string(why)); }

void RoomLogic::Send(Out& out, ConnId to, const Json& frame) { out.push_back({to, JsonSerializer::Dump(frame)}); }

// The payload travels as a string inside the frame, so JSON in it is encoded twice and the
// receiver parses it separately. Sender 0 marks events made by the room itself, as actor numbers
// start at 1.
void RoomLogic::SendEvent(Out& out, ConnId to, int code, const std::string& payload, int sender)
{
    Json frame = Json::object();
    frame["op"] = "event";
    frame["code"] = code;
    frame["payload"] = payload;
    frame["sender"] = sender;
    Send(out, to, frame);
}

// When no room is found, *member is not written, so callers set their pointer to null first. A
// room can also come back with a null member, which is why they test both.
RoomLogic::Room* RoomLogic::RoomOf(ConnId conn, Member** member)
{
    auto where = roomOf_.find(conn);
    if (where == roomOf_.end()) return nullptr;
    auto room = rooms_.find(where->second);
    if (room == rooms_.end()) return nullptr;
    if (member) {
        *member = nullptr;
        for (auto& m : room->second.members)
            if (m.conn == conn && m.active) *member = &m;
    }
    return &room->second;
}

std::vector<Outgoing> RoomLogic::OnFrame(ConnId from, std::string_view text)
{
    Out out;
    // The size is tested before parsing, so an oversized frame costs no parse. Dropped frames are
    // only logged: the result stays empty and the sender hears nothing.
    if (text.size() > MaxFrameSize) {
        Drop("too large");
        return out;
    }
    auto parsed = JsonSerializer::Parse(text);
    if (!parsed || !parsed.value->is_object()) {
        Drop(parsed ? "not an object" : parsed.error);
        return out;
    }
    const Json& frame = *parsed.value;
    const std::string* op = TextMember(frame, "op");
    if (!op) {
        Drop("no op");
        return out;
    }
    if (*op == "auth") {
        const std::string* user = TextMember(frame, "userId");
        if (!user) {
            Drop("auth without a user id");
            return out;
        }
        // A seat copies its user id at join time, so changing the id inside a room would leave the
        // two out of step. Outside a room a second auth simply replaces the first.
        if (roomOf_.count(from)) {
            Drop("auth inside a room");
            return out;
        }
        users_[from] = *user;
        Send(out, from, Json{{"op", "connected"}});
    } else if (*op == "join" || *op == "rejoin") {
        Join(from, frame, *op == "rejoin", out);
    } else if (*op == "raise") {
        Raise(from, frame, out);
    } else if (*op == "leave") {
        Leave(from, out);
    } else {
        Drop("unknown op " + *op);
    }
    return out;
}

std::vector<Outgoing> RoomLogic::OnClosed(ConnId from)
{
    Out out;
    // Leave runs first so that the others are told; after that the connection's user id can be
    // forgotten.
    Leave(from, out);
    users_.erase(from);
    return out;
}

// Handles both join and rejoin: refusals come first, then the seat is taken or revived, the joiner
// is answered, the others are told, and last the match may start. Each refusal has its own code,
// and the connection is tied to the room only once none applies.
void RoomLogic::Join(ConnId from, const Json& frame, bool rejoin, Out& out)
{
    auto fail = [&](int code, const std::string& message) {
        Send(out, from, Json{{"op", "joinFailed"}, {"code", code}, {"message", message}});
    };
    auto user = users_.find(from);
    const std::string* name = TextMember(frame, "room");
    const std::string* lobby = TextMember(frame, "lobby");
    if (user == users_.end()) return fail(32767, "not authenticated");
    if (!name || !lobby || name->empty()) return fail(32766, "no room or lobby named");
    if (roomOf_.count(from)) return fail(32765, "already in a room");
    const std::string key = Key(*lobby, *name);
    // The lookup creates the room on first use, so joining and creating are one step.
    Room& room = rooms_[key];
    room.lobby = *lobby;
    room.name = *name;
    // The search goes by user id, not by connection, because a returning member arrives on a new
    // connection.
    auto known = std::find_if(room.members.begin(), room.members.end(),
                              [&](const Member& m) { return m.userId == user->second; });
    Member* member = nullptr;
    if (known != room.members.end()) {
        // A known user gets back only an inactive seat and only by asking to rejoin; a plain join
        // is told so with its own code. The revived seat keeps its actor number and lobbyId.
        if (known->active) return fail(32764, "user already in the room");
        if (!rejoin) return fail(32763, "user left the room: rejoin it");
        known->active = true;
        known->conn = from;
        member = &*known;
    } else {
        if (rejoin) return fail(32762, "user was never in the room");
        // A started room stays closed to newcomers even while seats are inactive, as those are
        // held for their owners.
        if (room.started || static_cast<int>(room.members.size()) >= players_) return fail(32761, "room is full");
        Member m;
        // Actors count from 1, which leaves 0 free to mean "no master"; lobbyId counts from 0.
        // With nobody having left, the third joiner gets actor 3 and lobbyId 2.
        m.actor = room.members.empty() ? 1 : room.members.back().actor + 1;
        m.lobbyId = static_cast<int>(room.members.size());
        m.userId = user->second;
        m.conn = from;
        room.members.push_back(m);
        // Taken after push_back, which may move the vector's elements; nothing is added later, so
        // the pointer holds to the end of the method.
        member = &room.members.back();
        if (room.masterActor == 0) room.masterActor = m.actor;
    }
    roomOf_[from] = key;
    Json members = Json::array();
    for (const auto& m : room.members) members.push_back(Json{{"actor", m.actor}, {"userId", m.userId}});
    // The joiner's reply is queued before any event, so it learns its own actor number first. The
    // list includes inactive members too.
    Send(out, from, Json{{"op", "joined"}, {"actor", member->actor}, {"master", room.masterActor}, {"members", members}});
    for (const auto& other : room.members)
        if (other.active && other.conn != from)
            Send(out, other.conn, Json{{"op", "entered"}, {"actor", member->actor}, {"userId", member->userId}});

    if (rejoin && room.started) {
        // Only the returning member gets the full snapshot; the others need just the two numbers
        // that name the seat.
        SendEvent(out, from, RejoinedPlayer, RejoinSnapshot(room, *member), 0);
        const std::string info = JsonSerializer::Dump(Json{{"actorNumber", member->actor}, {"playerId", member->lobbyId}});
        for (const auto& other : room.members)
            if (other.active && other.conn != from) SendEvent(out, other.conn, RejoinedPlayerForOthers, info, 0);
        return;
    }
    const auto active = std::count_if(room.members.begin(), room.members.end(), [](const Member& m) { return m.active; });
    // The started flag lets this run once per room. With two players, the second join makes the
    // active count 2 and starts the match.
    if (!room.started && active == players_) {
        room.started = true;
        const std::string load = JsonSerializer::Dump(Json{{"matchId", room.name}});
        Json users = Json::array();
        for (const auto& m : room.members) users.push_back(Json{{"lobbyId", m.lobbyId}, {"userId", m.userId}});
        const std::string info = JsonSerializer::Dump(Json{{"userModels", users}});
        // Two loops rather than one, so every LoadGameScene is queued ahead of the first RoomInfo.
        for (const auto& m : room.members) SendEvent(out, m.conn, LoadGameScene, load, 0);
        for (const auto& m : room.members) SendEvent(out, m.conn, RoomInfo, info, 0);
    }
}

void RoomLogic::Raise(ConnId from, const Json& frame, Out& out)
{
    Member* sender = nullptr;
    Room* room = RoomOf(from, &sender);
    if (!room || !sender) return Drop("event outside a room");
    auto code = frame.find("code");
    const std::string* payload = TextMember(frame, "payload");
    if (code == frame.end() || !code->is_number_integer() || !payload) return Drop("event without code or payload");
    const int64_t value = code->get<int64_t>();
    if (value < 0 || value > 255) return Drop("event code outside one byte");
    // Acknowledgements are recorded with the sender's user id and relayed to nobody. They are
    // taken out before the master test, so the master's own count as well.
    if (value == Acknowledge) {
        int acked = 0;
        auto parsedAck = JsonSerializer::Parse(*payload);
        if (!parsedAck || !JsonSerializer::FromJson(*parsedAck.value, acked)) return Drop("acknowledgement without a code");
        acks_.push_back({sender->userId, acked});
        return;
    }
    if (sender->actor != room->masterActor) {
        // Everybody else talks to the master only.
        for (const auto& m : room->members)
            if (m.actor == room->masterActor && m.active) SendEvent(out, m.conn, int(value), *payload, sender->actor);
        return;
    }
    // From the master only codes 0 to 99 are passed on.
    if (value >= 100) return Drop("the master's room-range event " + std::to_string(value));
    // The set-up and start commands make up a rejoining member's snapshot.
    if (value == kSetupGame || value == kStartGame) {
        // The newest object payload replaces the stored one. A payload that doesn't parse to an
        // object leaves the stored command alone but is still relayed below.
        auto parsedCommand = JsonSerializer::Parse(*payload);
        if (parsedCommand && parsedCommand.value->is_object())
            (value == kSetupGame ? room->setup : room->start) = *parsedCommand.value;
    }
    for (const auto& m : room->members)
        if (m.active && m.conn != from) SendEvent(out, m.conn, int(value), *payload, sender->actor);
}

void RoomLogic::Leave(ConnId from, Out& out)
{
    Member* member = nullptr;
    Room* room = RoomOf(from, &member);
    // Erased only after RoomOf has used the entry, and before the early return, so the connection
    // is free to join again in either case.
    roomOf_.erase(from);
    if (!room || !member) return;
    // Copied out now because erasing the seat below invalidates the member pointer.
    const int actor = member->actor;
    const int lobbyId = member->lobbyId;
    if (room->started) {
        member->active = false;  // kept for its rejoin
        member->conn = 0;
    } else {
        room->members.erase(std::remove_if(room->members.begin(), room->members.end(),
                                           [&](const Member& m) { return m.actor == actor; }),
                            room->members.end());
        // Before the start the longest-seated remaining member takes over, or 0 if the room is
        // empty. A started room keeps its master number, so a master who rejoins resumes the role
        // with the same actor.
        if (room->masterActor == actor) room->masterActor = room->members.empty() ? 0 : room->members.front().actor;
    }
    const std::string left = JsonSerializer::Dump(Json{{"playerID", lobbyId}});
    for (const auto& m : room->members) {
        if (!m.active) continue;
        // The "left" frame names the seat by actor number, while the match event names it by
        // lobbyId and is sent only once the match has started.
        Send(out, m.conn, Json{{"op", "left"}, {"actor", actor}});
        if (room->started) SendEvent(out, m.conn, PlayerLeft, left, 0);
    }
}

std::string RoomLogic::RejoinSnapshot(const Room& room, const Member& rejoiner) const
{
    // The rejoining seat's snapshot in the room payload's keys, from the master's set-up and
    // start commands as they were relayed; a key the commands did not carry is left out.
    auto member = [](const Json& command, const char* key) -> const Json* {
        if (!command.is_object()) return nullptr;
        auto it = command.find(key);
        return it == command.end() ? nullptr : &*it;
    };
    Json data = Json::object();
    data["playerId"] = rejoiner.lobbyId;
    const Json* roles = member(room.start, "playerRoles");
    if (roles && roles->is_array()) data["playerRoles"] = *roles;
    if (const Json* speakers = member(room.start, "playersWhoCanSpeak")) data["whoCanSpeak"] = *speakers;
    if (const Json* users = member(room.setup, "users")) data["users"] = *users;
    if (const Json* room_ = member(room.setup, "roomId")) data["roomId"] = *room_;
    if (const Json* seats = member(room.setup, "playersData"); seats && seats->is_array()) {
        data["playersData"] = *seats;
        Json players = Json::array();
        for (size_t i = 0; i < seats->size(); ++i) {
            // A seat's record names a role that exists: the dealt one once the match has started.
            const Json role = roles && roles->is_array() && i < roles->size() ? (*roles)[i] : Json(4);
            players.push_back(Json{{"playerData", (*seats)[i]},
                                   {"isOutOfGame", false},
                                   {"canRequestChallenge", true},
                                   {"roleModelData",
                                    {{"roleType", role},
                                     {"abilityUsed", 0},
                                     {"nightActionsCount", 0},
                                     {"limitedAbilityUsed", 0},
                                     {"shieldUsed", 0}}}});
        }
        data["players"] = players;
    }
    // Lists the lobbyIds of the other members who are away right now. The key is written even when
    // the list is empty, unlike those copied from the commands.
    Json spectators = Json::array();
    for (const auto& m : room.members)
        if (!m.active && m.actor != rejoiner.actor) spectators.push_back(m.lobbyId);
    data["spectatorsId"] = spectators;
    return JsonSerializer::Dump(data);
}

}  // namespace Servers::RoomServer
