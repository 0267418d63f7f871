// Friendly lobbies: creation allowance, lobbies and their members, invitations between
// friends, the paid start of a lobby's match, the friend list, and the app-link redirect.
#include <algorithm>
#include <cmath>
#include <set>

#include "meta/startup/DeepLinkFormat.h"
#include "platform/core/Debug.h"
#include "platform/io/Sha256.h"
#include "platform/net/Url.h"
#include "servers/SqliteStatement.h"
#include "servers/mainserver/MainServerImpl.h"

namespace Servers::MainServer {

namespace {

// Counts the owner as well, so a lobby holds at most seven others.
constexpr int LobbySize = 8;
// The ending that a match name may carry when it is asked for on the internal route, which strips
// it before the lookup.
constexpr const char* RoomSuffix = ".nakama-node-1";

// Compared by digest so the time taken says nothing about the key.
bool SameKey(const std::string& a, const std::string& b) { return Platform::Sha256::Digest(a) == Platform::Sha256::Digest(b); }

// The route's id (at most 15 digits by the pattern's use here, so it fits).
int64_t PathId(const Call& call) { return int64_t(std::stoll(call.req.matches[1].str().substr(0, 15))); }

// Reads an id or amount from a request body. Missing, non-integer, zero and negative values all
// become 0, so callers need only one test for "not given".
int64_t Positive(const Json& body, const char* key) {
    if (!body.contains(key) || !body[key].is_number_integer()) return 0;
    const int64_t v = body[key].get<int64_t>();
    return v > 0 ? v : 0;
}

}  // namespace

// Takes the prices from the friendly match type. A null type, or fields of the wrong kind, leave
// the members at their defaults.
FriendlySettings::FriendlySettings(const Json* type) {
    if (!type || !type->is_object()) return;
    const Json cost = type->value("entry_cost", Json::object());
    if (cost.is_object() && cost.contains("amount") && cost["amount"].is_number()) entryCost = cost["amount"].get<int64_t>();
    if (type->contains("shared_ratio") && (*type)["shared_ratio"].is_number()) sharedRatio = (*type)["shared_ratio"].get<double>();
}

// What each player pays in a shared lobby: the entry cost divided by the ratio, rounded down. A
// cost of 100 with ratio 3 gives 33.
int64_t FriendlySettings::Share() const {
    // A ratio of zero, below zero or not finite gives a share of 0 instead of an unusable
    // quotient.
    if (!std::isfinite(sharedRatio) || sharedRatio <= 0) return 0;
    const double share = std::floor(double(entryCost) / sharedRatio);
    // The upper bound keeps the value well inside int64_t, as converting a double outside its
    // range is undefined behaviour.
    return share > 0 && share < 1e15 ? int64_t(share) : 0;
}

// Describes the game server and the voice server in the shape the replies use. It is built anew on
// each call from the options. The type names here are the ones that lobby creation accepts and
// LobbyJson matches, so they must be changed together.
Json MainServerImpl::FriendlyServers() const {
    std::string key = options.gameServerKey;
    // A key from the options wins; the environment variable is only the fallback, and with neither
    // the key is sent empty.
    if (key.empty())
        if (const char* env = std::getenv("PARDAVEL_GAMESERVER_KEY")) key = env;
    Json game{{"id", 1},
              {"type", {{"id", 1}, {"name", "nakama2"}}},
              {"server_key", key},
              {"uuid", "local-game-server"},
              {"is_active", true},
              {"name", "local game server"},
              {"priority", 1},
              {"url", ""},
              {"ip", options.gameServerHost},
              {"port", options.gameServerPort},
              {"max_concurrency", 1000},
              {"config", Json::array({{{"id", 1},
                                       {"name", "nakama2_client_key"},
                                       {"is_active", true},
                                       {"config", {{"key", key}, {"scheme", options.gameServerScheme}}}}})}};
    Json voice{{"id", 2},
               {"type", {{"id", 2}, {"name", "photon_voice"}}},
               {"is_active", false},
               {"name", "voice"},
               {"config", Json::array({{{"id", 2},
                                        {"name", "photon_voice_creds"},
                                        {"is_active", false},
                                        {"config", {{"active", false}, {"url", "~"}, {"port", "0"}}}}})}};
    return Json::array({game, voice});
}

// Returns inactive lobbies too, so callers that need an open one must test `active` themselves.
std::optional<Lobby> MainServerImpl::FindLobby(int64_t id) {
    Statement s(db->Handle(),
                "SELECT id, owner, uuid, name, link, shared, match_type, servers, active FROM lobbies WHERE id = ?1;");
    s.Bind(1, id);
    if (!s.Step()) return std::nullopt;
    Lobby l;
    l.id = s.Int(0);
    l.owner = s.Int(1);
    l.uuid = s.Text(2);
    l.name = s.Text(3);
    l.link = s.Text(4);
    l.shared = s.Int(5) != 0;
    l.matchType = s.Int(6);
    l.servers = Json::parse(s.Text(7), nullptr, false);
    // A list that cannot be read becomes empty, and LobbyJson then shows no servers.
    if (!l.servers.is_array()) l.servers = Json::array();
    l.active = s.Int(8) != 0;
    return l;
}

// Gives those who joined through can_join. Creating a lobby adds no row for its owner, so callers
// have to count the owner separately.
std::vector<int64_t> MainServerImpl::LobbyMembers(int64_t lobbyId) {
    std::vector<int64_t> members;
    Statement s(db->Handle(), "SELECT player_id FROM lobby_members WHERE lobby_id = ?1 ORDER BY rowid;");
    s.Bind(1, lobbyId);
    while (s.Step()) members.push_back(s.Int(0));
    return members;
}

Json MainServerImpl::LobbyJson(const Lobby& l) {
    Json servers = Json::array();
    const Json all = FriendlyServers();
    // A lobby stores only the names of its servers. The details are looked up here, so a changed
    // host or port shows in lobbies that already exist.
    for (const auto& server : all)
        for (const auto& name : l.servers)
            if (server["type"]["name"] == name) servers.push_back(server);
    return {{"id", l.id},         {"servers", servers},       {"is_active", l.active}, {"uuid", l.uuid},
            {"name", l.name},     {"visibility", 0},          {"link", l.link},        {"shared", l.shared},
            {"match_type", l.matchType}, {"owner", l.owner}};
}

// The public form of a player, used for invitations and the internal match reply. A player without
// a profile name gets null, not an empty string.
Json MainServerImpl::UserJson(const Player& p) {
    return {{"id", p.id},
            {"uuid", p.uuid},
            {"avatar", {{"current", p.avatar}}},
            {"frame", p.frame},
            {"nameplate", p.nameplate},
            {"profile_name", p.profileName ? Json(*p.profileName) : Json(nullptr)},
            {"cup", p.cup}};
}

void MainServerImpl::LobbyRoutes() {
    // Prices are read once, here, so the match types must be loaded before the routes are
    // registered; changes to them later do not reach the friendly routes.
    friendly = FriendlySettings(MatchType(FriendlySettings::MatchTypeId));
    const RouteOptions auth{.auth = true};
    auto refusal = [](const char* code) { return Error(403, code, code); };

    // The caller's own active lobby, if any.
    auto ownedLobby = [this](int64_t owner) -> std::optional<Lobby> {
        // The highest id wins should an owner have more than one active lobby.
        Statement s(db->Handle(), "SELECT id FROM lobbies WHERE owner = ?1 AND active = 1 ORDER BY id DESC LIMIT 1;");
        s.Bind(1, owner);
        if (!s.Step()) return std::nullopt;
        return FindLobby(s.Int(0));
    };
    // Only compares the balance: the full entry cost for a lobby the owner pays for, one share for
    // a shared one. No coins move until the match starts, and ChangeBalance decides again there.
    auto canPay = [this](int64_t player, bool shared) {
        return Balance(player, "coin") >= (shared ? friendly.Share() : friendly.entryCost);
    };

    Post(R"(/api/match/type/(\d+)/can_create_friendly/)", auth, [this, ownedLobby, canPay](Call& call) {
        // Compared as text, so only the exact id passes; the same number with leading zeros is
        // refused.
        if (call.req.matches[1] != std::to_string(FriendlySettings::MatchTypeId))
            return Error(404, "not_found", "no such friendly match type");
        const Player& me = *call.player;
        // An open lobby is handed back with status 208 before the other tests, so its owner can
        // return to it during maintenance or with too few coins.
        if (auto lobby = ownedLobby(me.id)) {
            Reply r;
            r.status = 208;
            r.body = {{"lobby", LobbyJson(*lobby)}};
            return r;
        }
        if (maintenance) return Error(503, "maintenance_mode", "The servers are being updated.");
        if (gameServerDown || options.gameServerHost.empty()) return Error(503, "server_not_available", "No game server.");
        if (me.blockedUntil > Now())
            return Error(403, "you_are_blocked", "You are blocked.", {{"block_info", {{"un_block_time", me.blockedUntil}}}});
        // Anything but a JSON true counts as not shared, which means the full entry cost is
        // checked.
        const bool shared = call.body.contains("shared") && call.body["shared"].is_boolean() && call.body["shared"].get<bool>();
        if (!canPay(me.id, shared)) return Error(400, "NOT_ENOUGH_CREDIT", "Not enough coins.");
        Reply r;
        r.body = {{"servers", FriendlyServers()}};
        return r;
    });

    Post("/api/lobby/", auth, [this, canPay, refusal](Call& call) {
        const Json& b = call.body;
        const Player& me = *call.player;
        // The body names the owner, but it has to be the caller. A missing owner reads as 0 and is
        // refused too.
        if (Positive(b, "owner") != me.id) return refusal("permission_denied");
        auto text = [&](const char* key) { return b.contains(key) && b[key].is_string() ? b[key].get<std::string>() : std::string(); };
        const std::string uuid = text("uuid"), name = text("name");
        // Only an empty uuid is refused for being empty; name and link just have a maximum length,
        // counted in bytes.
        if (uuid.empty() || uuid.size() > 128 || name.size() > 200 || text("link").size() > 1000)
            return Error(400, "invalid", "uuid, name and link are needed");
        const bool shared = b.contains("shared") && b["shared"].is_boolean() && b["shared"].get<bool>();
        if (!canPay(me.id, shared)) return Error(400, "not_enough_credits", "Not enough coins.");
        Json servers = Json::array();
        if (b.contains("servers") && b["servers"].is_array())
            for (const auto& s : b["servers"])
                if (s.is_string() && (s == "nakama2" || s == "photon_voice")) servers.push_back(s);
        // One active lobby an owner.
        Statement(db->Handle(), "UPDATE lobbies SET active = 0 WHERE owner = ?1;").Bind(1, me.id).Run();
        // The link is stored empty at first because it may contain the lobby's own id, which
        // exists only after this insert.
        Statement insert(db->Handle(),
                         "INSERT INTO lobbies (owner, uuid, name, link, shared, match_type, servers, created_time) "
                         "VALUES (?1, ?2, ?3, '', ?4, ?5, ?6, ?7);");
        insert.Bind(1, me.id).Bind(2, uuid).Bind(3, name).Bind(4, shared ? 1 : 0)
            .Bind(5, Positive(b, "match_type")).Bind(6, servers.dump()).Bind(7, Now());
        if (!insert.Run()) return Error(500, "server_error", "database");
        // Has to be read before any other insert on this connection, which would replace it.
        const int64_t id = db->LastInsertId();
        std::string link = text("link");
        // Replaces every "{id}", so with id 42 a link ending in "/{id}" ends in "/42". The loop
        // ends because the digits put in cannot form a new placeholder.
        for (size_t at; (at = link.find("{id}")) != std::string::npos;) link.replace(at, 4, std::to_string(id));
        Statement(db->Handle(), "UPDATE lobbies SET link = ?1 WHERE id = ?2;").Bind(1, link).Bind(2, id).Run();
        Reply r;
        r.status = 201;
        r.body = LobbyJson(*FindLobby(id));
        return r;
    });

    // Joins the caller to an open lobby, or just returns it if they already belong.
    Post(R"(/api/lobby/(\d+)/can_join/)", auth, [this, refusal](Call& call) {
        auto lobby = FindLobby(PathId(call));
        if (!lobby || !lobby->active) return Error(404, "LOBBY_NOT_FOUND", "Lobby not found.");
        const Player& me = *call.player;
        auto members = LobbyMembers(lobby->id);
        // The owner and earlier members skip the tests for space and coins, so coming back to a
        // full lobby works and adds no second row.
        const bool member = me.id == lobby->owner || std::count(members.begin(), members.end(), me.id) > 0;
        if (!member) {
            // The one added stands for the owner. With six members 6 + 1 is below 8 and the caller
            // becomes the eighth person; with seven the lobby is full.
            if (int(members.size()) + 1 >= LobbySize) return refusal("permission_denied");
            // Joining costs nothing yet; this only keeps out players who could not pay their share
            // now. In a lobby that is not shared the owner pays, so the balance does not matter.
            if (lobby->shared && Balance(me.id, "coin") < friendly.Share())
                return Error(400, "INSUFFICIENT_FUND", "Not enough coins.");
            Statement(db->Handle(), "INSERT INTO lobby_members (lobby_id, player_id) VALUES (?1, ?2);")
                .Bind(1, lobby->id).Bind(2, me.id).Run();
        }
        Reply r;
        r.body = LobbyJson(*lobby);
        return r;
    });

    // Closing only marks the row inactive. The lobby stays stored, so it can still be found by id,
    // but joining, inviting and starting refuse it.
    server.Delete(R"(/api/lobby/(\d+)/)", Wrap(R"(/api/lobby/(\d+)/)", auth, [this, refusal](Call& call) {
        auto lobby = FindLobby(PathId(call));
        if (!lobby) return Error(404, "LOBBY_NOT_FOUND", "Lobby not found.");
        if (lobby->owner != call.player->id) return refusal("permission_denied");
        Statement(db->Handle(), "UPDATE lobbies SET active = 0 WHERE id = ?1;").Bind(1, lobby->id).Run();
        Reply r;
        r.status = 204;
        r.body = Json();
        return r;
    }));

    Get("/api/lobby/invitation/", auth, [this](Call& call) {
        // Invitations to closed lobbies are filtered by the join on active lobbies, so nothing has
        // to be cleaned up when a lobby closes.
        Statement s(db->Handle(),
                    "SELECT i.id, i.lobby_id, i.inviter FROM lobby_invitations i JOIN lobbies l ON l.id = i.lobby_id "
                    "WHERE i.invitee = ?1 AND i.state = 'pending' AND l.active = 1 ORDER BY i.id;");
        s.Bind(1, call.player->id);
        Reply r;
        r.body = Json::array();
        while (s.Step()) {
            auto lobby = FindLobby(s.Int(1));
            auto inviter = FindPlayer(s.Int(2));
            // An invitation whose lobby or inviter can no longer be loaded is left out, so the
            // rest of the list still arrives.
            if (!lobby || !inviter) continue;
            r.body.push_back({{"id", s.Int(0)},
                              {"lobby", LobbyJson(*lobby)},
                              {"inviter", UserJson(*inviter)},
                              {"invitee", UserJson(*call.player)}});
        }
        return r;
    });

    Post("/api/lobby/invitation/", auth, [this, refusal](Call& call) {
        auto lobby = FindLobby(Positive(call.body, "lobby"));
        const int64_t invitee = Positive(call.body, "invitee");
        // Only the owner may invite, and only to an open lobby. A missing lobby gets the same
        // refusal, so the answer does not tell which test failed.
        if (!lobby || !lobby->active || lobby->owner != call.player->id) return refusal("permission_denied");
        auto friendPlayer = FindPlayer(invitee);
        if (!friendPlayer || friendPlayer->deleted || !AreFriends(call.player->id, invitee)) return refusal("permission_denied");
        Statement insert(db->Handle(),
                         "INSERT INTO lobby_invitations (lobby_id, inviter, invitee, created_time) VALUES (?1, ?2, ?3, ?4);");
        insert.Bind(1, lobby->id).Bind(2, call.player->id).Bind(3, invitee).Bind(4, Now()).Run();
        // The id goes into both the event for the invitee and the reply, so it has to be read
        // before the event is sent.
        const int64_t invitation = db->LastInsertId();
        SocialEvent(invitee, "friendly_match_invited", {{"invitation", {{"owner", SocialChatUser(*call.player)}, {"lobby", lobby->id}, {"id", invitation}, {"name", lobby->name}, {"is_shared", lobby->shared}}}});
        Reply r;
        r.status = 201;
        r.body = LobbyJson(*lobby);
        r.body["invitation"] = invitation;
        return r;
    });

    // Shared by accept and decline. Only the invitee can answer, and only once, since the state
    // must still be pending. Accepting does not put the player into the lobby: that happens
    // through can_join.
    auto answer = [this, refusal](Call& call, const char* state) {
        Statement s(db->Handle(), "SELECT invitee, state FROM lobby_invitations WHERE id = ?1;");
        s.Bind(1, PathId(call));
        if (!s.Step() || s.Int(0) != call.player->id || s.Text(1) != "pending") return refusal("permission_denied");
        Statement(db->Handle(), "UPDATE lobby_invitations SET state = ?1 WHERE id = ?2;")
            .Bind(1, state).Bind(2, PathId(call)).Run();
        Reply r;
        r.status = 204;
        r.body = Json();
        return r;
    };
    Post(R"(/api/lobby/invitation/(\d+)/accept/)", auth, [answer](Call& call) { return answer(call, "accepted"); });
    Post(R"(/api/lobby/invitation/(\d+)/decline/)", auth, [answer](Call& call) { return answer(call, "declined"); });

    // Starting pays for the table, all or nothing; the transaction rolls back on any refusal.
    Post("/api/match/friendly/", {.auth = true, .idempotent = true}, [this, refusal](Call& call) {
        auto lobby = FindLobby(Positive(call.body, "lobby"));
        const Player& me = *call.player;
        if (!lobby || !lobby->active || lobby->owner != me.id) return refusal("permission_denied");
        if (!call.body.contains("players") || !call.body["players"].is_array()) return Error(400, "invalid", "players");
        // Maps the uuid of everyone who may play to their id, starting with the owner, who has no
        // member row. The request names players by uuid, while payments need ids.
        std::map<std::string, int64_t> allowed{{me.uuid, me.id}};
        for (int64_t m : LobbyMembers(lobby->id))
            if (auto p = FindPlayer(m)) allowed[p->uuid] = p->id;
        std::vector<int64_t> players;
        std::set<std::string> seen;
        for (const auto& entry : call.body["players"]) {
            if (!entry.is_string()) return Error(400, "invalid", "players");
            auto it = allowed.find(entry.get<std::string>());
            // Refuses anyone who is not in the lobby, and anyone listed twice, who would otherwise
            // pay two shares.
            if (it == allowed.end() || !seen.insert(it->first).second) return refusal("permission_denied");
            players.push_back(it->second);
        }
        // The owner has to be among the players. A smaller table than the whole lobby is fine, and
        // members left out pay nothing.
        if (!seen.count(me.uuid) || players.size() > size_t(LobbySize)) return refusal("permission_denied");
        const std::string reference = "friendly:" + lobby->uuid;
        if (lobby->shared) {
            // Each listed player pays one share. If the third of four cannot pay, the error undoes
            // the two payments already made.
            for (int64_t p : players)
                if (!ChangeBalance(p, "coin", -friendly.Share(), "friendly_share", reference))
                    return Error(400, "not_enough_credits", "Not enough coins.");
        } else if (!ChangeBalance(me.id, "coin", -friendly.entryCost, "friendly_entry", reference)) {
            return Error(400, "not_enough_credits", "Not enough coins.");
        }
        Json uuids = Json::array();
        // The ids come from players loaded a moment ago in this request, so the lookup is used
        // without a test.
        for (int64_t p : players) uuids.push_back(FindPlayer(p)->uuid);
        Statement insert(db->Handle(),
                         "INSERT INTO friendly_matches (uuid, lobby_id, owner, players, created_time) VALUES (?1, ?2, ?3, ?4, ?5);");
        // The match takes over the lobby's uuid, which is the key the internal route searches by.
        insert.Bind(1, lobby->uuid).Bind(2, lobby->id).Bind(3, me.id).Bind(4, uuids.dump()).Bind(5, Now());
        // The coins are already taken at this point, so a failed insert must end in an error for
        // the rollback to give them back.
        if (!insert.Run()) return Error(409, "already_started", "This lobby's match has started.");
        // Closes the lobby, so nobody can join it or start it again.
        Statement(db->Handle(), "UPDATE lobbies SET active = 0 WHERE id = ?1;").Bind(1, lobby->id).Run();
        Reply r;
        r.body = {{"uuid", lobby->uuid}};
        return r;
    });

    // An app link behind an http address: sent on only when it is one the app would act on.
    server.Get("/api/dl/", [](const httplib::Request& req, httplib::Response& res) {
        // The app link is the whole query, percent-encoded.
        const size_t q = req.target.find('?');
        const auto link = Platform::Net::UrlDecode(q == std::string::npos ? std::string() : req.target.substr(q + 1));
        namespace DL = Features::Core::DeepLink;
        // The length limit applies to the decoded link. A failed decoding, an overlong link and
        // one that does not parse all end as an empty result and get the 400 below.
        auto parsed = link && link->size() <= 2000 ? DL::ParseDeepLinkUrl(*link) : std::nullopt;
        if (!parsed || !DL::CheckDeepLink(*parsed)) {
            res.status = 400;
            res.set_content(R"({"code":"invalid","detail":"Not a link of this app."})", "application/json");
            return;
        }
        res.status = 302;
        res.set_header("Location", *link);
    });

    // Without a configured key the internal route does not exist at all. Routes added below this
    // line would disappear with it, so public ones belong above.
    if (options.internalKey.empty()) return;
    Get(R"(/internal/match/([^/]+)/)", {}, [this](Call& call) {
        if (!SameKey(call.req.get_header_value("X-Internal-Key"), options.internalKey))
            return Error(403, "permission_denied", "Wrong internal key.");
        std::string uuid = call.req.matches[1];
        // The size test leaves a name alone when it consists of the suffix only, so the uuid never
        // becomes empty. "abc.nakama-node-1" becomes "abc".
        if (uuid.size() > std::string(RoomSuffix).size() && uuid.ends_with(RoomSuffix))
            uuid.resize(uuid.size() - std::string(RoomSuffix).size());
        Statement s(db->Handle(), "SELECT players, owner FROM friendly_matches WHERE uuid = ?1;");
        s.Bind(1, uuid);
        if (!s.Step()) return Error(404, "not_found", "No such match.");
        // Holds the uuids in the order the start route stored them, which is also the order of the
        // players in the reply.
        const Json uuids = Json::parse(s.Text(0), nullptr, false);
        auto owner = FindPlayer(s.Int(1));
        Reply r;
        r.body = {{"uuid", uuid}, {"host", owner ? owner->uuid : ""}, {"players", Json::array()}};
        if (uuids.is_array())
            for (const auto& u : uuids) {
                Statement p(db->Handle(), "SELECT id FROM players WHERE uuid = ?1;");
                p.Bind(1, u.get<std::string>());
                // A uuid that no longer leads to a player is skipped, so the reply may list fewer
                // players than were stored.
                if (p.Step())
                    if (auto player = FindPlayer(p.Int(0))) r.body["players"].push_back(UserJson(*player));
            }
        return r;
    });
}

// Routes for control requests, which the caller guards through `control`. Both routes make
// friendships through MakeFriends.
void MainServerImpl::LobbyControlRoutes(const RouteOptions& control) {
    Post(ControlPath("friendship"), control, [this](Call& call) {
        const int64_t a = Positive(call.body, "a"), b = Positive(call.body, "b");
        // Missing ids read as 0 and are refused, as are unknown players and a player paired with
        // themselves.
        if (!a || !b || a == b || !FindPlayer(a) || !FindPlayer(b)) return Error(400, "invalid", "two players");
        MakeFriends(a, b);
        return Reply{};
    });
    Post(ControlPath("bot"), control, [this](Call& call) {
        const int64_t p = Positive(call.body, "player");
        if (!p || !FindPlayer(p)) return Error(400, "invalid", "player");
        // A bot is a real friend of every account, those made later too (see CreatePlayer).
        Statement(db->Handle(), "INSERT OR IGNORE INTO everyone_friends (player_id) VALUES (?1);").Bind(1, p).Run();
        Statement others(db->Handle(), "SELECT id FROM players WHERE id != ?1 AND deleted = 0;");
        others.Bind(1, p);
        // The ids are read to the end before any friendship is written, so the writes do not
        // change data under an open query.
        std::vector<int64_t> ids;
        while (others.Step()) ids.push_back(others.Int(0));
        for (int64_t other : ids) MakeFriends(p, other);
        return Reply{};
    });
}

}  // namespace Servers::MainServer
