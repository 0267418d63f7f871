// Private chat between friends, read marks, reports, per-player hiding of a conversation,
// presence, and the outbox of live events that the social server delivers. Every change and
// the event that reports it are written in one transaction, so REST and the socket agree.
#include <algorithm>
#include <ctime>
#include <set>

#include "platform/core/Debug.h"
#include "platform/core/SecureRandom.h"
#include "platform/io/Sha256.h"
#include "servers/mainserver/MainServerImpl.h"

namespace Servers::MainServer {

namespace {

constexpr int64_t OutboxKeepSeconds = 24 * 3600;
constexpr size_t MaxMessageCodePoints = 1000;
constexpr size_t MaxClientIdBytes = 100;
constexpr size_t MaxEventsPerPoll = 200;
constexpr int DefaultPollMs = 10000;
constexpr int MaxPollMs = 25000;

bool SameKey(const std::string& a, const std::string& b) { return Platform::Sha256::Digest(a) == Platform::Sha256::Digest(b); }

// Code points of valid UTF-8; nullopt for malformed text.
std::optional<size_t> CodePoints(const std::string& text) {
    size_t count = 0;
    for (size_t i = 0; i < text.size();) {
        const unsigned char c = static_cast<unsigned char>(text[i]);
        size_t length = c < 0x80 ? 1 : (c >> 5) == 0x6 ? 2 : (c >> 4) == 0xE ? 3 : (c >> 3) == 0x1E ? 4 : 0;
        if (length == 0 || i + length > text.size()) return std::nullopt;
        for (size_t k = 1; k < length; ++k)
            if ((static_cast<unsigned char>(text[i + k]) & 0xC0) != 0x80) return std::nullopt;
        i += length;
        ++count;
    }
    return count;
}

bool Blank(const std::string& text) {
    return std::all_of(text.begin(), text.end(), [](unsigned char c) { return c == ' ' || (c >= '\t' && c <= '\r'); });
}

// A positive decimal id of at most 15 digits, else 0.
int64_t DecimalId(const std::string& text) {
    if (text.empty() || text.size() > 15 || !std::all_of(text.begin(), text.end(), [](unsigned char c) { return std::isdigit(c); }))
        return 0;
    return std::stoll(text);
}

int64_t PositiveMember(const Json& body, const char* key) {
    if (!body.contains(key)) return 0;
    const Json& v = body[key];
    if (v.is_number_integer()) return std::max<int64_t>(0, v.get<int64_t>());
    if (v.is_string()) return DecimalId(v.get<std::string>());
    return 0;
}

struct Message {
    int64_t id = 0;
    std::string uuid;
    int64_t sender = 0, receiver = 0;
    std::string text;
    int64_t created = 0;
    bool isRead = false, senderDelete = false, receiverDelete = false;
    std::string clientId;
};

constexpr const char* MessageColumns =
    "id, uuid, sender, receiver, text, created_time, is_read, sender_delete, receiver_delete, client_id";

Message ReadMessage(const Statement& s) {
    Message m;
    m.id = s.Int(0);
    m.uuid = s.Text(1);
    m.sender = s.Int(2);
    m.receiver = s.Int(3);
    m.text = s.Text(4);
    m.created = s.Int(5);
    m.isRead = s.Int(6) != 0;
    m.senderDelete = s.Int(7) != 0;
    m.receiverDelete = s.Int(8) != 0;
    m.clientId = s.IsNull(9) ? std::string() : s.Text(9);
    return m;
}

}  // namespace

// A contact as the chat replies show one: flat, with the three cosmetic ids.
static Json ContactJson(const Player& p) {
    return {{"id", p.id},
            {"tarvesk_id", p.tarveskId},
            {"avatar", {{"current", p.avatar}}},
            {"frame", p.frame},
            {"nameplate", p.nameplate},
            {"profile_name", p.profileName ? Json(*p.profileName) : Json("")}};
}

// The sender of a live message, with the cosmetic profile the client draws.
Json MainServerImpl::SocialChatUser(const Player& p) {
    const std::string name = p.profileName ? *p.profileName : std::string();
    auto item = [](const std::string& id) { return Json{{"image", {{"id", id}}}}; };
    return {{"id", p.id},
            {"profile_name", name},
            {"CosmeticProfileDataModel",
             {{"UserProfileName", name}, {"AvatarData", item(p.avatar)}, {"FrameData", item(p.frame)}, {"UserNamePlaqueData", item(p.nameplate)}}}};
}

void MainServerImpl::SocialEvent(int64_t player, const std::string& event, const Json& payload) {
    Statement purge(db->Handle(), "DELETE FROM social_outbox WHERE created_time <= ?1;");
    purge.Bind(1, Now() - OutboxKeepSeconds).Run();
    Statement s(db->Handle(), "INSERT INTO social_outbox (player, event, payload, created_time) VALUES (?1, ?2, ?3, ?4);");
    s.Bind(1, player).Bind(2, event).Bind(3, payload.dump()).Bind(4, Now()).Run();
}

int MainServerImpl::SocialStatus(int64_t playerId) {
    if (!RunningMatchOf(playerId).empty()) return 2;
    Statement s(db->Handle(), "SELECT 1 FROM social_presence WHERE player_id = ?1 AND connections > 0;");
    s.Bind(1, playerId);
    return s.Step() ? 1 : 0;
}

void MainServerImpl::SocialRoutes() {
    const RouteOptions auth{.auth = true};

    auto findMessage = [this](int64_t id) -> std::optional<Message> {
        Statement s(db->Handle(), (std::string("SELECT ") + MessageColumns + " FROM chat_messages WHERE id = ?1;").c_str());
        s.Bind(1, id);
        if (!s.Step()) return std::nullopt;
        return ReadMessage(s);
    };
    // The message as one entry of a conversation's page.
    auto messageJson = [this](const Message& m) {
        auto sender = FindPlayer(m.sender);
        auto receiver = FindPlayer(m.receiver);
        const std::string date = IsoSeconds(m.created);
        return Json{{"id", std::to_string(m.id)},
                    {"sender", sender ? ContactJson(*sender) : Json::object()},
                    {"receiver", receiver ? ContactJson(*receiver) : Json::object()},
                    {"uuid", m.uuid},
                    {"is_active", true},
                    {"updated_time", date},
                    {"created_time", date},
                    {"client_sent_time", date},
                    {"message", m.text},
                    {"is_read", m.isRead},
                    {"sender_delete", m.senderDelete},
                    {"receiver_delete", m.receiverDelete}};
    };
    // Messages between the caller and a contact that the caller still sees.
    const std::string visible =
        "((sender = ?1 AND receiver = ?2 AND sender_delete = 0) OR (sender = ?2 AND receiver = ?1 AND receiver_delete = 0))";

    Get("/api/social/chat/conversations/", auth, [this](Call& call) {
        const int64_t me = call.player->id;
        Statement s(db->Handle(),
                    "SELECT CASE WHEN sender = ?1 THEN receiver ELSE sender END AS contact, MAX(id) AS last FROM chat_messages "
                    "WHERE (sender = ?1 AND sender_delete = 0) OR (receiver = ?1 AND receiver_delete = 0) "
                    "GROUP BY contact ORDER BY last DESC;");
        s.Bind(1, me);
        Reply r;
        r.body = Json::array();
        while (s.Step())
            if (auto p = FindPlayer(s.Int(0)); p && !p->deleted) r.body.push_back(ContactJson(*p));
        return r;
    });

    Get("/api/social/chat/summary/", auth, [this](Call& call) {
        Statement s(db->Handle(),
                    "SELECT sender, COUNT(*) FROM chat_messages WHERE receiver = ?1 AND is_read = 0 AND receiver_delete = 0 "
                    "GROUP BY sender ORDER BY MAX(id) DESC;");
        s.Bind(1, call.player->id);
        Reply r;
        r.body = Json::array();
        while (s.Step())
            if (auto p = FindPlayer(s.Int(0)); p && !p->deleted) r.body.push_back({{"count", s.Int(1)}, {"sender", ContactJson(*p)}});
        return r;
    });

    Get("/api/social/chat/list", auth, [this, findMessage, messageJson, visible](Call& call) {
        const int64_t me = call.player->id;
        const int64_t contact = DecimalId(call.req.get_param_value("contact"));
        if (!contact) return Error(400, "invalid", "contact");
        int64_t limit = 20;
        if (const std::string l = call.req.get_param_value("limit"); !l.empty()) {
            limit = DecimalId(l);
            if (limit < 1 || limit > 100) return Error(400, "invalid", "limit: 1 to 100");
        }
        std::string direction = call.req.get_param_value("direction");
        if (direction.empty()) direction = "next";
        if (direction != "next" && direction != "previous") return Error(400, "invalid", "direction: next or previous");
        const std::string offsetText = call.req.get_param_value("offset");
        std::optional<int64_t> offset;
        if (!offsetText.empty()) {
            offset = DecimalId(offsetText);
            auto m = *offset ? findMessage(*offset) : std::nullopt;
            const bool seen = m && ((m->sender == me && m->receiver == contact && !m->senderDelete) ||
                                    (m->sender == contact && m->receiver == me && !m->receiverDelete));
            if (!seen) return Error(404, "not_found", "offset: no such message in this conversation");
        }
        const bool next = direction == "next";
        std::string sql = std::string("SELECT ") + MessageColumns + " FROM chat_messages WHERE " + visible;
        if (offset) sql += next ? " AND id >= ?3" : " AND id <= ?3";
        sql += next ? " ORDER BY id ASC LIMIT ?4;" : " ORDER BY id DESC LIMIT ?4;";
        Statement s(db->Handle(), sql.c_str());
        s.Bind(1, me).Bind(2, contact).Bind(4, limit);
        if (offset) s.Bind(3, *offset);
        Reply r;
        r.body = {{"result", Json::array()}, {"total_docs", 0}};
        while (s.Step()) r.body["result"].push_back(messageJson(ReadMessage(s)));
        Statement total(db->Handle(), ("SELECT COUNT(*) FROM chat_messages WHERE " + visible + ";").c_str());
        total.Bind(1, me).Bind(2, contact);
        if (total.Step()) r.body["total_docs"] = total.Int(0);
        return r;
    });

    Post("/api/social/chat/read/", auth, [this, findMessage](Call& call) {
        if (!call.body.contains("messages") || !call.body["messages"].is_array() || call.body["messages"].size() > 1000)
            return Error(400, "invalid", "messages: an array of at most 1000 ids");
        Reply r;
        r.body = {{"chats", Json::array()}};
        for (const auto& entry : call.body["messages"]) {
            const int64_t id = entry.is_string() ? DecimalId(entry.get<std::string>()) : entry.is_number_integer() ? entry.get<int64_t>() : 0;
            auto m = id > 0 ? findMessage(id) : std::nullopt;
            // Only what the caller received is his to mark.
            if (!m || m->receiver != call.player->id) continue;
            Statement(db->Handle(), "UPDATE chat_messages SET is_read = 1 WHERE id = ?1;").Bind(1, id).Run();
            r.body["chats"].push_back(std::to_string(id));
        }
        return r;
    });

    Post(R"(/api/social/chat/(\d{1,15})/report/)", auth, [this, findMessage](Call& call) {
        auto m = findMessage(std::stoll(call.req.matches[1].str()));
        const int64_t me = call.player->id;
        if (!m || (m->sender != me && m->receiver != me)) return Error(404, "not_found", "No such message.");
        Statement insert(db->Handle(), "INSERT OR IGNORE INTO chat_reports (reporter, message_id, created_time) VALUES (?1, ?2, ?3);");
        insert.Bind(1, me).Bind(2, m->id).Bind(3, Now()).Run();
        if (db->Changes() == 0) return Error(400, "already_reported", "You have reported this message already.");
        auto reported = FindPlayer(m->sender == me ? m->receiver : m->sender);
        auto person = [](const Player& p) {
            return Json{{"id", p.id}, {"tarvesk_id", p.tarveskId}, {"avatar", {{"current", p.avatar}}},
                        {"profile_name", p.profileName ? Json(*p.profileName) : Json("")}};
        };
        Reply r;
        r.status = 201;
        r.body = {{"message", "reported"},
                  {"Chat", {{"message", m->text}, {"reporter", person(*call.player)}, {"reported", reported ? person(*reported) : Json::object()}}}};
        return r;
    });

    server.Delete("/api/social/chat/delete_conversation/", Wrap("/api/social/chat/delete_conversation/", auth, [this](Call& call) {
        const int64_t me = call.player->id;
        const int64_t contact = DecimalId(call.req.get_param_value("contact"));
        if (!contact) return Error(400, "invalid", "contact");
        Statement(db->Handle(), "UPDATE chat_messages SET sender_delete = 1 WHERE sender = ?1 AND receiver = ?2;").Bind(1, me).Bind(2, contact).Run();
        int hidden = db->Changes();
        Statement(db->Handle(), "UPDATE chat_messages SET receiver_delete = 1 WHERE sender = ?2 AND receiver = ?1;").Bind(1, me).Bind(2, contact).Run();
        hidden += db->Changes();
        Reply r;
        r.body = {{"detail", "ok"}, {"hidden", hidden}};
        return r;
    }));

    if (!options.internalKey.empty()) {
        auto keyed = [this](Call& call) -> std::optional<Reply> {
            if (!SameKey(call.req.get_header_value("X-Internal-Key"), options.internalKey))
                return Error(403, "permission_denied", "Wrong internal key.");
            return std::nullopt;
        };

        // A message from the social server on behalf of the connection's own player.
        Post("/internal/social/chat", {}, [this, keyed, findMessage](Call& call) {
            if (auto refused = keyed(call)) return *refused;
            const Json& b = call.body;
            const int64_t senderId = PositiveMember(b, "sender"), receiverId = PositiveMember(b, "recipient");
            auto sender = senderId ? FindPlayer(senderId) : std::nullopt;
            auto receiver = receiverId ? FindPlayer(receiverId) : std::nullopt;
            if (!sender || sender->deleted) return Error(400, "invalid", "sender");
            if (!receiver || receiver->deleted) return Error(404, "not_found", "No such player.");
            if (!b.contains("message") || !b["message"].is_string()) return Error(400, "invalid_message", "message: a text");
            const std::string text = b["message"].get<std::string>();
            const auto length = CodePoints(text);
            if (!length || *length < 1 || *length > MaxMessageCodePoints || Blank(text))
                return Error(400, "invalid_message", "message: 1 to 1000 characters, not blank");
            std::string clientId;
            if (b.contains("client_id") && !b["client_id"].is_null()) {
                if (!b["client_id"].is_string() || b["client_id"].get<std::string>().size() > MaxClientIdBytes)
                    return Error(400, "invalid", "client_id: a text of at most 100 bytes");
                clientId = b["client_id"].get<std::string>();
            }
            if (!AreFriends(sender->id, receiver->id)) return Error(403, "not_friend", "You can only chat with your friends.");
            std::optional<Message> stored;
            if (!clientId.empty()) {
                Statement s(db->Handle(), (std::string("SELECT ") + MessageColumns +
                                           " FROM chat_messages WHERE sender = ?1 AND client_id = ?2;").c_str());
                s.Bind(1, sender->id).Bind(2, clientId);
                if (s.Step()) stored = ReadMessage(s);
            }
            const bool resent = stored.has_value();
            if (!resent) {
                Statement insert(db->Handle(),
                                 "INSERT INTO chat_messages (uuid, sender, receiver, text, created_time, client_id) "
                                 "VALUES (?1, ?2, ?3, ?4, ?5, ?6);");
                insert.Bind(1, Platform::SecureRandom::Uuid()).Bind(2, sender->id).Bind(3, receiver->id).Bind(4, text).Bind(5, Now());
                if (clientId.empty()) insert.BindNull(6);
                else insert.Bind(6, clientId);
                if (!insert.Run()) return Error(500, "server_error", "database");
                stored = findMessage(db->LastInsertId());
                if (!stored) return Error(500, "server_error", "database");
            }
            const std::string id = std::to_string(stored->id), date = IsoSeconds(stored->created);
            // A resent message is confirmed again to its sender but reaches the receiver once.
            if (!resent)
                SocialEvent(stored->receiver, "get_chat",
                            {{"message", stored->text}, {"sender", SocialChatUser(*sender)}, {"id", id}, {"date", date}});
            Json echo{{"id", id}, {"recipient", std::to_string(stored->receiver)}, {"message", stored->text}, {"date", date}};
            if (!clientId.empty()) echo["client_id"] = clientId;
            SocialEvent(stored->sender, "chat", echo);
            Reply r;
            r.status = resent ? 200 : 201;
            r.body = {{"id", id}, {"client_id", clientId}};
            return r;
        });

        // The player's pending invitations, as the lobby issue's list shows them.
        Get("/internal/social/invitations", {}, [this, keyed](Call& call) {
            if (auto refused = keyed(call)) return *refused;
            auto me = FindPlayer(DecimalId(call.req.get_param_value("player")));
            if (!me) return Error(404, "not_found", "No such player.");
            Statement s(db->Handle(),
                        "SELECT i.id, i.lobby_id, i.inviter FROM lobby_invitations i JOIN lobbies l ON l.id = i.lobby_id "
                        "WHERE i.invitee = ?1 AND i.state = 'pending' AND l.active = 1 ORDER BY i.id;");
            s.Bind(1, me->id);
            Reply r;
            r.body = {{"invitations", Json::array()}};
            while (s.Step()) {
                auto lobby = FindLobby(s.Int(1));
                auto inviter = FindPlayer(s.Int(2));
                if (!lobby || !inviter) continue;
                r.body["invitations"].push_back(
                    {{"id", s.Int(0)}, {"lobby", LobbyJson(*lobby)}, {"inviter", UserJson(*inviter)}, {"invitee", UserJson(*me)}});
            }
            return r;
        });

        // Connections per player as the social server counts them; "clear" forgets all of them.
        Post("/internal/social/presence", {}, [this, keyed](Call& call) {
            if (auto refused = keyed(call)) return *refused;
            const Json& b = call.body;
            if (b.contains("clear") && b["clear"] == true) {
                Statement(db->Handle(), "DELETE FROM social_presence;").Run();
                return Reply{};
            }
            const int64_t player = PositiveMember(b, "player");
            if (!player || !b.contains("online") || !b["online"].is_boolean()) return Error(400, "invalid", "player and online");
            if (b["online"].get<bool>())
                Statement(db->Handle(),
                          "INSERT INTO social_presence (player_id, connections) VALUES (?1, 1) "
                          "ON CONFLICT (player_id) DO UPDATE SET connections = connections + 1;")
                    .Bind(1, player).Run();
            else
                Statement(db->Handle(), "UPDATE social_presence SET connections = MAX(0, connections - 1) WHERE player_id = ?1;")
                    .Bind(1, player).Run();
            return Reply{};
        });

        // The events after a cursor, waiting a while for one when there is none. Without a
        // cursor: none, and the outbox's end as the cursor to start from.
        Raw("GET", "/internal/social/events", [this](const httplib::Request& req, httplib::Response& res) {
            if (!SameKey(req.get_header_value("X-Internal-Key"), options.internalKey))
                return WriteJson(res, 403, Error(403, "permission_denied", "Wrong internal key.").body);
            const std::string afterText = req.get_param_value("after");
            int waitMs = DefaultPollMs;
            if (req.has_param("wait_ms")) {
                const int64_t w = DecimalId(req.get_param_value("wait_ms"));
                waitMs = int(std::min<int64_t>(w, MaxPollMs));
            }
            auto read = [this](int64_t after, Json& events) {
                std::lock_guard<std::mutex> lock(mutex);
                Statement s(db->Handle(), "SELECT seq, player, event, payload FROM social_outbox WHERE seq > ?1 ORDER BY seq LIMIT ?2;");
                s.Bind(1, after).Bind(2, int64_t(MaxEventsPerPoll));
                int64_t last = after;
                while (s.Step()) {
                    Json payload = Json::parse(s.Text(3), nullptr, false);
                    events.push_back({{"seq", s.Int(0)}, {"player", s.Int(1)}, {"event", s.Text(2)}, {"payload", payload}});
                    last = s.Int(0);
                }
                return last;
            };
            if (afterText.empty()) {
                std::lock_guard<std::mutex> lock(mutex);
                Statement s(db->Handle(), "SELECT COALESCE(MAX(seq), 0) FROM social_outbox;");
                const int64_t end = s.Step() ? s.Int(0) : 0;
                return WriteJson(res, 200, {{"events", Json::array()}, {"cursor", end}});
            }
            if (afterText != "0" && !DecimalId(afterText))
                return WriteJson(res, 400, Error(400, "invalid", "after: a cursor").body);
            const int64_t after = afterText == "0" ? 0 : DecimalId(afterText);
            Json events = Json::array();
            int64_t cursor = after;
            for (int waited = 0;; waited += 20) {
                cursor = read(after, events);
                if (!events.empty() || waited >= waitMs || stopping) break;
                Sleep(20);
            }
            WriteJson(res, 200, {{"events", events}, {"cursor", cursor}});
        });
    }

    if (options.testControls) {
        const RouteOptions control{.control = true};
        Post(ControlPath("social/event"), control, [this](Call& call) {
            const int64_t player = PositiveMember(call.body, "player");
            if (!player || !call.body.contains("event") || !call.body["event"].is_string())
                return Error(400, "invalid", "player and event");
            SocialEvent(player, call.body["event"].get<std::string>(), call.body.value("payload", Json::object()));
            return Reply{};
        });
        // count messages between a and b, alternating from a, one second apart, ending now.
        Post(ControlPath("social/messages"), control, [this](Call& call) {
            const int64_t a = PositiveMember(call.body, "a"), b = PositiveMember(call.body, "b");
            const int64_t count = PositiveMember(call.body, "count");
            if (!a || !b || a == b || !FindPlayer(a) || !FindPlayer(b) || count > 10000) return Error(400, "invalid", "a, b and count");
            const bool read = call.body.value("read", false);
            Reply r;
            r.body = {{"ids", Json::array()}};
            for (int64_t i = 0; i < count; ++i) {
                const bool fromA = i % 2 == 0;
                Statement insert(db->Handle(),
                                 "INSERT INTO chat_messages (uuid, sender, receiver, text, created_time, is_read) "
                                 "VALUES (?1, ?2, ?3, ?4, ?5, ?6);");
                insert.Bind(1, Platform::SecureRandom::Uuid()).Bind(2, fromA ? a : b).Bind(3, fromA ? b : a)
                    .Bind(4, "message " + std::to_string(i + 1)).Bind(5, Now() - (count - 1 - i)).Bind(6, read ? 1 : 0);
                if (!insert.Run()) return Error(500, "server_error", "database");
                r.body["ids"].push_back(std::to_string(db->LastInsertId()));
            }
            return r;
        });
    }
}

}  // namespace Servers::MainServer
