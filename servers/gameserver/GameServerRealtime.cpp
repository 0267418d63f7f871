// The realtime side of the local game server: envelopes, matchmaker, matches and the match
// logic the game relies on.
#include <algorithm>
#include <cstdio>

#include "platform/core/Debug.h"
#include "servers/gameserver/GameServerImpl.h"
#include "servers/gameserver/GameServerRequests.h"

namespace Servers::GameServer {

using Codec = EssentialServices::Network::GameServerCodec;
using Platform::Debug;

namespace {

// Realtime error codes of the protocol.
constexpr int kErrorRuntime = 0;
constexpr int kErrorUnrecognized = 1;
// Covers every refusal of a request's contents: bad ticket counts or properties, an unknown
// ticket, a bad room size, and also the caps on tickets and open matches.
constexpr int kErrorBadInput = 3;
constexpr int kErrorMatchNotFound = 4;
constexpr int kErrorMatchJoinRejected = 5;
constexpr int kErrorRuntimeFunctionNotFound = 6;

// Opcodes handled in HandleKovraData's switch or sent by the match logic. From a client the switch
// accepts 142, 174, 198 and 6969; the others it drops, because in a match with a table only the
// server may say them.
constexpr int64_t kOpReady = 142, kOpStart = 143, kOpNotSetUp = 151, kOpPing = 173, kOpHostAlive = 174,
                  kOpTerminated = 185, kOpNotReady = 186, kOpStartFailed = 187, kOpRejoin = 198,
                  kOpRejoinData = 199, kOpStatistics = 6969, kOpStatisticsStored = 6970, kOpPresenceTable = 9090;
// The exceptions among the commands 0 to 99: 32 and 43 may come from any player, and neither they
// nor 39 are written to the match's history when the host sends them.
constexpr int64_t kOpPlayerMessage = 32, kOpSendGameData = 39, kOpSendReact = 43;
// Clients send 201, 210, 211, 220 and 250, which HandleLobby reads. The server answers with 231,
// 241, 251 and 261, and HandleLobby drops those four when a client sends them.
constexpr int64_t kOpLobbyReady = 201, kOpLobbyJoined = 210, kOpLobbyCreated = 211, kOpLobbyLeaving = 220,
                  kOpLobbyAllReady = 231, kOpLobbyNotAllReady = 241, kOpLobbyStart = 250, kOpLobbyStarted = 251,
                  kOpLobbyPlayers = 261;
// 320 brings a message in and 321 carries it out to the players. 360 and 370 are two requests for
// the history that get the same answer, 365.
constexpr int64_t kOpChatSend = 320, kOpChatMessage = 321, kOpChatHistoryMode0 = 360, kOpChatHistory = 365,
                  kOpChatHistoryMode1 = 370;
constexpr size_t kChatHistoryLength = 100;

// What only the server sends (or, for 6969, only the server takes): never relayed from a client.
bool ServerOpcode(int64_t op)
{
    // Asked for relayed matches, where any opcode not listed here is passed on unread. Matches
    // with a table don't need it, since HandleKovraData lets through only what it knows.
    switch (op) {
    case kOpStart: case kOpNotSetUp: case kOpPing: case kOpTerminated: case kOpNotReady: case kOpStartFailed:
    case kOpRejoinData: case kOpStatistics: case kOpStatisticsStored: case kOpPresenceTable: case kOpLobbyAllReady:
    case kOpLobbyNotAllReady: case kOpLobbyStarted: case kOpLobbyPlayers: case kOpChatMessage: case kOpChatHistory:
        return true;
    default:
        return false;
    }
}

// Keeps the fraction, so 1500 ms gives 1.5 and can be compared directly with the time-outs in the
// options, which are in seconds.
double Seconds(Clock::duration d) { return std::chrono::duration<double>(d).count(); }

// Cuts at the first separator: "abc___Bob" gives "abc", and a name without one is taken whole.
// LoadMatches derives the base name again this way, so it isn't stored apart from the user name.
std::string BaseName(const std::string& username)
{
    auto separator = username.find("___");
    return separator == std::string::npos ? username : username.substr(0, separator);
}

// Saves what the event changed when the event's handler returns, whichever way it returns.
struct SaveWhenDone {
    // An entry point such as Tick or OnSocketMessage holds one of these, and the handlers it calls
    // only mark matches with Changed. A join marks its match more than once, yet it is written
    // once, in its final state.
    GameServer::Impl& server;
    ~SaveWhenDone() { server.SaveChanged(); }
};

// Both queries must accept the other side's properties, as one player may be content with a
// partner who is not. The user check keeps two tickets of one user, even from different sessions,
// out of the same match.
bool TicketsCompatible(const Ticket& a, const Ticket& b)
{
    return a.userId != b.userId && a.query.Accepts(b.properties) && b.query.Accepts(a.properties);
}

}  // namespace

// The pointer goes into the rows vector, so it is good only until a row is added, removed or the
// rows are sorted. HandleMatchJoin looks its row up again after the sort for that reason.
Row* Match::FindRow(const std::string& userId)
{
    for (auto& row : rows)
        if (row.userId == userId) return &row;
    return nullptr;
}

// Null is a normal answer: a gathering match has no host until it fills or its lobby starts, and a
// running one has none while no online player has caught up. ChooseHost keeps it to one host at a
// time.
Row* Match::Host()
{
    for (auto& row : rows)
        if (row.status == RowStatus::Host) return &row;
    return nullptr;
}

// Counts seats with a session behind them. It can be below rows.size(), because a running match
// keeps the rows of players who left and a resumed match begins with every row offline.
size_t Match::OnlineCount() const
{
    return size_t(std::count_if(rows.begin(), rows.end(), [](const Row& r) { return r.Online(); }));
}

void GameServer::Impl::OnSocketOpen(const std::shared_ptr<WsConnection>& connection)
{
    // Inserted before the running check, so that a socket turned away at once is still held here
    // until OnSocketClosed removes it.
    connections.insert(connection);
    if (!running) return connection->Close();
    ClientSession& session = sessions[connection->sessionId];
    session.id = connection->sessionId;
    session.userId = connection->userId;
    session.username = connection->username;
    session.connection = connection;
    // The bucket starts full, so a new session may send a whole burst of match data before the
    // rate per second limits it. The refill time has to be set with it, as the next refill is
    // counted from there.
    session.matchDataTokens = options.matchDataBurst;
    session.refilled = Clock::now();
    Debug::Log("[GameServer]: session " + session.id + " opened for user " + session.userId);
}

void GameServer::Impl::OnSocketClosed(const std::shared_ptr<WsConnection>& connection)
{
    // Declared first, so it is destroyed last: the seats freed by the LeaveMatch calls below are
    // saved after the session itself is gone.
    SaveWhenDone save{*this};
    connections.erase(connection);
    auto it = sessions.find(connection->sessionId);
    // A socket refused in OnSocketOpen never got a session, so there is nothing more to undo.
    if (it == sessions.end()) return;
    ClientSession& session = it->second;
    // A stopping server closes every socket: its matches stay as stored, to be resumed.
    if (!running) return (void)sessions.erase(it);
    // Tickets go before the seats do; otherwise the next TryMatchmake could group a player who is
    // no longer connected and give a match a seat that nobody fills.
    tickets.erase(std::remove_if(tickets.begin(), tickets.end(),
                                 [&](const Ticket& t) { return t.sessionId == session.id; }),
                  tickets.end());
    // Walks a copy, since LeaveMatch erases the id from session.matches, which would invalidate
    // both the iterator and the id reference passed to it.
    for (const auto& matchId : std::set<std::string>(session.matches)) LeaveMatch(session, matchId);
    Debug::Log("[GameServer]: session " + session.id + " closed");
    // Must stay last: session is a reference into this map entry and is used up to here.
    sessions.erase(it);
}

void GameServer::Impl::SendTo(const std::string& sessionId, const Json& envelope)
{
    // A session may have gone since its id was noted in a ticket or a row, so an unknown id is no
    // error and the message is simply not sent.
    auto it = sessions.find(sessionId);
    if (it == sessions.end() || !it->second.connection) return;
    it->second.connection->Send(std::make_shared<const std::string>(envelope.dump()));
}

// Merges the body's keys beside the cid: a ping with cid "5" is answered {"cid":"5","pong":{}}.
// Without a cid the client has nothing to match an answer to, so none is sent.
void GameServer::Impl::Reply(ClientSession& session, const std::string& cid, Json body)
{
    if (cid.empty()) return;
    Json envelope = {{"cid", cid}};
    for (auto& [k, v] : body.items()) envelope[k] = v;
    SendTo(session.id, envelope);
}

// Unlike Reply this also sends without a cid, so a client hears of an error even when its message
// could not be read far enough to find one.
void GameServer::Impl::ReplyError(ClientSession& session, const std::string& cid, int code, const std::string& message)
{
    Json envelope = Json::object();
    if (!cid.empty()) envelope["cid"] = cid;
    envelope["error"] = Json{{"code", code}, {"message", message}};
    SendTo(session.id, envelope);
}

void GameServer::Impl::OnSocketMessage(const std::shared_ptr<WsConnection>& connection, std::string_view text)
{
    auto it = sessions.find(connection->sessionId);
    if (it == sessions.end()) return;
    SaveWhenDone save{*this};
    ClientSession& session = it->second;
    // The size limit goes into the parser, which gives nothing for text it refuses; a list, a
    // string or a number is turned away just below as well, because the message kind is looked up
    // as a key.
    auto envelope = Codec::Parse(text, options.maxMessageSize);
    if (!envelope || !envelope->is_object()) {
        Debug::LogWarning("[GameServer]: dropped malformed envelope from session " + session.id);
        return ReplyError(session, "", kErrorUnrecognized, "Unrecognized message.");
    }
    // A numeric cid comes back as text: 7 is answered with "7". Other types leave it empty, which
    // means that Reply stays silent while the request itself is still carried out.
    std::string cid;
    if (auto c = envelope->find("cid"); c != envelope->end()) {
        if (c->is_string()) cid = c->get<std::string>();
        else if (c->is_number_integer()) cid = std::to_string(c->get<int64_t>());
    }
    auto body = [&](const char* key) -> const Json* {
        auto b = envelope->find(key);
        if (b == envelope->end()) return nullptr;
        return &*b;
    };
    // Static, because objectOf hands out a reference to it. A body that is not an object is read
    // as {}, so a handler meets missing fields and not a wrong type: {"matchmaker_add": 5} fails
    // on its minimum count.
    static const Json empty = Json::object();
    auto objectOf = [&](const Json* b) -> const Json& { return b && b->is_object() ? *b : empty; };

    // The first key found in this order decides, so an envelope carrying two kinds has only the
    // earlier one handled.
    if (body("ping")) return Reply(session, cid, Json{{"pong", Json::object()}});
    if (auto b = body("matchmaker_add")) return HandleMatchmakerAdd(session, cid, objectOf(b));
    if (auto b = body("matchmaker_remove")) return HandleMatchmakerRemove(session, cid, objectOf(b));
    if (body("match_create")) return HandleMatchCreate(session, cid);
    if (auto b = body("match_join")) return HandleMatchJoin(session, cid, objectOf(b));
    if (auto b = body("match_leave")) return HandleMatchLeave(session, cid, objectOf(b));
    if (auto b = body("match_data_send")) return HandleMatchDataSend(session, objectOf(b));
    if (auto b = body("rpc")) return HandleRpc(session, cid, objectOf(b));
    // Acknowledged only, so that a client waiting on its cid goes on; nothing of the status is
    // kept.
    if (body("status_update")) return Reply(session, cid, Json::object());
    Debug::LogWarning("[GameServer]: dropped unrecognized envelope from session " + session.id);
    ReplyError(session, cid, kErrorUnrecognized, "Unrecognized message.");
}

// Checks the request, queues a ticket and tries to match at once. A ticket that completes no group
// now stays queued, and Tick tries it again. Each refusal returns before the ticket is pushed, so
// no half-filled ticket can enter the queue.
void GameServer::Impl::HandleMatchmakerAdd(ClientSession& s, const std::string& cid, const Json& body)
{
    std::optional<int64_t> minCount, maxCount;
    if (body.contains("min_count")) minCount = Codec::ReadInteger(body["min_count"]);
    if (body.contains("max_count")) maxCount = Codec::ReadInteger(body["max_count"]);
    // Both counts are required, with 2 <= min <= max <= 100. A count that ReadInteger can't read
    // is treated like a missing one.
    if (!minCount || *minCount < 2 || *minCount > 100)
        return ReplyError(s, cid, kErrorBadInput, "Invalid minimum count, must be >= 2");
    if (!maxCount || *maxCount < *minCount || *maxCount > 100)
        return ReplyError(s, cid, kErrorBadInput, "Invalid maximum count, must be >= minimum count");
    // At most three tickets wait per session; the count is taken from the queue itself, so a
    // matched or removed ticket frees its place with no counter to maintain.
    size_t owned = size_t(std::count_if(tickets.begin(), tickets.end(), [&](const Ticket& t) { return t.sessionId == s.id; }));
    if (owned >= 3) return ReplyError(s, cid, kErrorBadInput, "Too many matchmaker tickets");
    Ticket ticket;
    ticket.id = NewId();
    ticket.sessionId = s.id;
    ticket.userId = s.userId;
    ticket.username = s.username;
    ticket.minCount = int(*minCount);
    ticket.maxCount = int(*maxCount);
    ticket.query = MatchmakerQuery::Parse(Codec::StringOr(body, "query", "*"));
    ticket.stringProperties = Json::object();
    ticket.numericProperties = Json::object();
    // Each property is kept twice: as a plain value that the other tickets' queries are tested
    // against, and as the JSON that goes back out to the matched players and into the match's
    // settings.
    if (body.contains("string_properties") && body["string_properties"].is_object()) {
        for (auto& [k, v] : body["string_properties"].items()) {
            if (!v.is_string()) return ReplyError(s, cid, kErrorBadInput, "Invalid string property " + k);
            ticket.properties.strings[k] = v.get<std::string>();
            ticket.stringProperties[k] = v;
        }
    }
    if (body.contains("numeric_properties") && body["numeric_properties"].is_object()) {
        for (auto& [k, v] : body["numeric_properties"].items()) {
            if (!v.is_number()) return ReplyError(s, cid, kErrorBadInput, "Invalid numeric property " + k);
            ticket.properties.numbers[k] = v.get<double>();
            ticket.numericProperties[k] = v;
        }
    }
    ticket.created = Clock::now();
    Debug::Log("[GameServer]: matchmaker ticket " + ticket.id + " for user " + s.userId);
    // Copied first, as the ticket is moved into the queue on the next line and TryMatchmake may
    // erase it from there.
    std::string id = ticket.id;
    tickets.push_back(std::move(ticket));
    // Answered before matching: a ticket that completes a group at once would otherwise be
    // announced as matched before the client has learned its id.
    Reply(s, cid, Json{{"matchmaker_ticket", Json{{"ticket", id}}}});
    TryMatchmake(Clock::now());
}

void GameServer::Impl::HandleMatchmakerRemove(ClientSession& s, const std::string& cid, const Json& body)
{
    std::string id = Codec::StringOr(body, "ticket");
    // The session must own the ticket; someone else's id gets the same answer as an unknown one.
    auto it = std::find_if(tickets.begin(), tickets.end(), [&](const Ticket& t) { return t.id == id && t.sessionId == s.id; });
    if (it == tickets.end()) return ReplyError(s, cid, kErrorBadInput, "Matchmaker ticket not found");
    tickets.erase(it);
    Reply(s, cid, Json::object());
}

// Tries each ticket as a seed and grows a group around it greedily, in queue order. Once a group
// is formed its tickets leave the queue and the search starts over, because the indexes have
// shifted; it ends when a whole pass forms nothing.
void GameServer::Impl::TryMatchmake(Clock::time_point now)
{
    bool formed = true;
    while (formed) {
        formed = false;
        for (size_t seed = 0; seed < tickets.size() && !formed; ++seed) {
            std::vector<size_t> group{seed};
            // The bounds of the whole group: lower is the largest minimum and upper the smallest
            // maximum of its tickets. Adding a ticket of 2 to 2 players to a seed of 2 to 4 lowers
            // upper from 4 to 2, and the pair is full.
            int lower = tickets[seed].minCount, upper = tickets[seed].maxCount;
            for (size_t i = 0; i < tickets.size() && int(group.size()) < upper; ++i) {
                if (i == seed) continue;
                const Ticket& candidate = tickets[i];
                // Skips a ticket that would not allow the group with itself added, or that needs
                // more players than the group may have. So upper never falls below the group's
                // size.
                if (candidate.maxCount < int(group.size()) + 1 || candidate.minCount > upper) continue;
                // Checked against every member and not just the seed, as acceptance doesn't carry
                // over: A and B may both accept C while refusing each other.
                bool fits = std::all_of(group.begin(), group.end(),
                                        [&](size_t g) { return TicketsCompatible(tickets[g], candidate); });
                if (!fits) continue;
                group.push_back(i);
                lower = std::max(lower, candidate.minCount);
                upper = std::min(upper, candidate.maxCount);
            }
            // A full group forms at once. A smaller one that has reached its minimum holds out for
            // more players until the seed, whose age alone counts, has waited
            // matchmakerWaitSeconds. With bounds 2 and 4, two tickets wait and four do not.
            bool full = int(group.size()) == upper;
            bool waited = Seconds(now - tickets[seed].created) >= options.matchmakerWaitSeconds;
            if (int(group.size()) < lower || !(full || waited)) continue;
            formed = true;
            // The capacity is the size of the group as found, not the tickets' maximum, so a match
            // formed with three counts as full once those three are in.
            Match& match = CreateMatch(MatchKind::Matchmade, group.size());
            Json users = Json::array();
            Json settings = {{"minCount", lower}, {"maxCount", upper}, {"players", Json::array()}};
            for (size_t g : group) {
                const Ticket& t = tickets[g];
                // Only these users may take a seat in HandleMatchJoin. The ids are written to the
                // settings too, from which LoadMatches fills this set again after a restart.
                match.expectedUsers.insert(t.userId);
                settings["players"].push_back(Json{{"userId", t.userId},
                                                   {"stringProperties", t.stringProperties},
                                                   {"numericProperties", t.numericProperties}});
                users.push_back(Json{{"presence", PresenceJson({t.userId, t.sessionId, t.username})},
                                     {"string_properties", t.stringProperties},
                                     {"numeric_properties", t.numericProperties}});
            }
            // A second pass, because each player's message carries the complete users list, which
            // exists only once the first pass is through.
            for (size_t g : group) {
                const Ticket& t = tickets[g];
                Json matched = {{"ticket", t.id},
                                {"match_id", match.id},
                                {"users", users},
                                {"self", Json{{"presence", PresenceJson({t.userId, t.sessionId, t.username})},
                                              {"string_properties", t.stringProperties},
                                              {"numeric_properties", t.numericProperties}}}};
                SendTo(t.sessionId, Json{{"matchmaker_matched", matched}});
            }
            // Has to come before the registration, which adds its own keys to match.settings;
            // assigned afterwards, this would wipe them.
            match.settings = std::move(settings);
            Changed(match);
            Debug::Log("[GameServer]: matched " + std::to_string(group.size()) + " players into " + match.id);
            if (mainServer) {
                // Copies the tickets while the indexes in group still hold; they are erased from
                // the queue just below.
                std::vector<Ticket> grouped;
                for (size_t g : group) grouped.push_back(tickets[g]);
                RegisterWithMainServer(match, grouped);
            }
            // Erased from the highest index down, so that the lower ones stay valid. With 0, 3 and
            // 5, removing 0 first would turn 3 and 5 into 2 and 4.
            std::sort(group.begin(), group.end(), std::greater<size_t>());
            for (size_t g : group) tickets.erase(tickets.begin() + long(g));
        }
    }
}

// Enters a gathering match without seats in the map; the caller sets the rest. The reference stays
// good while other matches come and go, as std::map doesn't move its entries.
Match& GameServer::Impl::CreateMatch(MatchKind kind, size_t capacity)
{
    // The node name follows a dot, and MainServerMatchId cuts at the first dot: "abc.node" is
    // known to the main server as "abc".
    std::string id = NewId() + "." + options.nodeName;
    Match& match = matches[id];
    match.id = id;
    match.kind = kind;
    match.capacity = capacity;
    match.created = Clock::now();
    return match;
}

Json GameServer::Impl::PresenceJson(const Presence& p) const
{
    return Json{{"user_id", p.userId}, {"session_id", p.sessionId}, {"username", p.username}};
}

Presence GameServer::Impl::RowPresence(const Row& row) const { return Presence{row.userId, row.sessionId, row.username}; }

// The size counts self while the presences leave it out: with three players online each is told
// size 3 and two presences. Offline rows appear in neither.
Json GameServer::Impl::MatchJson(const Match& match, const ClientSession& self) const
{
    Json presences = Json::array();
    size_t size = 0;
    if (match.kind == MatchKind::Relayed) {
        for (const auto& p : match.relayed) {
            ++size;
            if (p.sessionId != self.id) presences.push_back(PresenceJson(p));
        }
    } else {
        for (const auto& row : match.rows) {
            if (!row.Online()) continue;
            ++size;
            if (row.sessionId != self.id) presences.push_back(PresenceJson(RowPresence(row)));
        }
    }
    return Json{{"match_id", match.id},
                {"authoritative", match.kind != MatchKind::Relayed},
                {"label", ""},
                {"size", size},
                {"presences", presences},
                {"self", PresenceJson({self.userId, self.id, self.username})}};
}

// Sends the refusal itself, so a caller just returns on false. With a cap of 3 the third match
// passes, as 2 are open, and the fourth is refused. Ended matches no longer count, even while they
// linger in the map.
bool GameServer::Impl::MayCreateMatch(ClientSession& s, const std::string& cid)
{
    size_t open = size_t(std::count_if(matches.begin(), matches.end(), [&](const auto& m) {
        return m.second.creatorSessionId == s.id && m.second.phase != MatchPhase::Ended;
    }));
    if (open < options.maxMatchesPerSession) return true;
    Debug::LogWarning("[GameServer]: session " + s.id + " has " + std::to_string(open) + " open matches; creation refused");
    ReplyError(s, cid, kErrorBadInput, "Too many open matches");
    return false;
}

void GameServer::Impl::HandleMatchCreate(ClientSession& s, const std::string& cid)
{
    if (!MayCreateMatch(s, cid)) return;
    // A relayed match has no seats, table or start: its members are plain presences, the creator
    // being the first, and HandleMatchDataSend passes their messages on.
    Match& match = CreateMatch(MatchKind::Relayed, 100);
    match.creatorSessionId = s.id;
    match.relayed.push_back({s.userId, s.id, s.username});
    s.matches.insert(match.id);
    Reply(s, cid, Json{{"match", MatchJson(match, s)}});
}

// Gives the player a seat, or his old one back, then tells him and the others, picks a host if one
// is due, sends the table and checks for the start. In that order the joiner has his reply before
// any match data, and the table already names the host.
void GameServer::Impl::HandleMatchJoin(ClientSession& s, const std::string& cid, const Json& body)
{
    std::string matchId = Codec::StringOr(body, "match_id");
    auto it = matches.find(matchId);
    // A matched player of a match the main server refused still hears why it will not start.
    if (it != matches.end() && it->second.registration == Registration::Failed && it->second.expectedUsers.count(s.userId)) {
        Reply(s, cid, Json{{"match", MatchJson(it->second, s)}});
        Json data = {{"match_id", matchId}, {"op_code", std::to_string(kOpStartFailed)}, {"reliable", true}};
        return SendTo(s.id, Json{{"match_data", data}});
    }
    // An ended match stays in the map for a while, but to a joiner it looks like one that never
    // existed.
    if (it == matches.end() || it->second.phase == MatchPhase::Ended)
        return ReplyError(s, cid, kErrorMatchNotFound, "Match not found");
    Match& match = it->second;
    // A repeated join from the same session is only answered again; it adds no second row and
    // announces nothing.
    if (s.matches.count(matchId)) return Reply(s, cid, Json{{"match", MatchJson(match, s)}});

    if (match.kind == MatchKind::Relayed) {
        if (match.relayed.size() >= match.capacity) return ReplyError(s, cid, kErrorMatchJoinRejected, "Match join rejected");
        Presence joined{s.userId, s.id, s.username};
        for (const auto& p : match.relayed)
            SendTo(p.sessionId, Json{{"match_presence_event", Json{{"match_id", match.id}, {"joins", Json::array({PresenceJson(joined)})}}}});
        // Added after the others were told, so the joiner doesn't receive its own join event.
        match.relayed.push_back(joined);
        s.matches.insert(matchId);
        return Reply(s, cid, Json{{"match", MatchJson(match, s)}});
    }

    Row* row = match.FindRow(s.userId);
    if (!row) {
        // A new seat is given only before the match runs and while one is free. Later just the
        // users who already have a row get in, through the two branches below. A room takes
        // anyone, a matchmade match only the users it was formed for.
        bool allowed = match.phase == MatchPhase::Gathering && match.rows.size() < match.capacity &&
                       (match.kind == MatchKind::Room || match.expectedUsers.count(s.userId));
        if (!allowed) {
            Debug::LogWarning("[GameServer]: join of " + matchId + " by " + s.userId + " rejected");
            return ReplyError(s, cid, kErrorMatchJoinRejected, "Match join rejected");
        }
        // Takes the lowest free id, so a seat given up is filled again: with 0 and 2 taken the new
        // player gets 1.
        int logicalId = 0;
        while (std::any_of(match.rows.begin(), match.rows.end(), [&](const Row& r) { return r.logicalId == logicalId; }))
            ++logicalId;
        Row fresh;
        fresh.userId = s.userId;
        fresh.username = s.username;
        fresh.baseName = BaseName(s.username);
        fresh.logicalId = logicalId;
        fresh.status = RowStatus::NonHost;
        match.rows.push_back(fresh);
        // Rows stay in logical-id order, which ChooseHost's walk and the order of the sent table
        // rely on. Pushing and sorting may move rows, so the pointer is looked up afresh.
        std::sort(match.rows.begin(), match.rows.end(), [](const Row& a, const Row& b) { return a.logicalId < b.logicalId; });
        row = match.FindRow(s.userId);
    } else if (row->Online()) {
        // The same user from a new session takes the row over.
        auto old = sessions.find(row->sessionId);
        // With the match gone from its list, the old session can no longer send match data here,
        // and its closing won't free the seat that the new session now holds.
        if (old != sessions.end()) old->second.matches.erase(matchId);
        row->caughtUp = match.phase != MatchPhase::Running;
    } else {
        row->status = RowStatus::NonHost;  // a rejoin: Offline -> NonHost
        // Someone who comes back to a running match lacks what was played meanwhile, so he can't
        // be made host until his 198 is accepted. Before the start there is nothing to catch up
        // on.
        row->caughtUp = match.phase != MatchPhase::Running;
        Debug::Log("[GameServer]: logical id " + std::to_string(row->logicalId) + " rejoined " + matchId);
    }
    row->sessionId = s.id;
    s.matches.insert(matchId);
    db->AddMatchPlayer(matchId, s.userId);
    Changed(match);
    Reply(s, cid, Json{{"match", MatchJson(match, s)}});
    // Sent to this player alone, and only if the main server has registered the match and it
    // hasn't begun. If the answer is still out, OnRegistered sends the records to everybody later.
    SendRoomData(match, s.id);

    Json joins = Json::array({PresenceJson(RowPresence(*row))});
    for (const auto& other : match.rows)
        if (other.Online() && other.sessionId != s.id)
            SendTo(other.sessionId, Json{{"match_presence_event", Json{{"match_id", match.id}, {"joins", joins}}}});

    // Every seat must have a row and every row a session; after a restart the rows are all there
    // but offline, so both halves are needed.
    bool full = match.rows.size() == match.capacity && match.OnlineCount() == match.capacity;
    // Set once, as Tick counts a room's ready time-out from it. A player coming and going must not
    // start the clock anew, except where LeaveMatch resets it because a seat is free again.
    if (full && !match.fullSince) match.fullSince = Clock::now();
    if (!match.Host()) {
        // Before the start a host is chosen only when everyone is in. In a running match the first
        // player who may host will do, which a player just back may not yet, so this can leave the
        // match without a host.
        if (match.phase == MatchPhase::Running || full) ChooseHost(match, nullptr);
    }
    BroadcastTable(match);
    // A join can be the last thing missing: readiness is stored, so the players of a resumed match
    // may already be marked ready when the last of them returns.
    CheckStart(match);
}

void GameServer::Impl::HandleMatchLeave(ClientSession& s, const std::string& cid, const Json& body)
{
    std::string matchId = Codec::StringOr(body, "match_id");
    if (!s.matches.count(matchId)) return ReplyError(s, cid, kErrorMatchNotFound, "Match not found");
    LeaveMatch(s, matchId);
    Reply(s, cid, Json::object());
}

void GameServer::Impl::LeaveMatch(ClientSession& s, const std::string& matchId)
{
    // Erased first, so the session no longer counts as a member whichever way this returns, even
    // when the match has already been removed.
    s.matches.erase(matchId);
    auto it = matches.find(matchId);
    if (it == matches.end()) return;
    Match& match = it->second;
    Json leaves = Json::array({PresenceJson({s.userId, s.id, s.username})});
    auto notify = [&](const std::string& sessionId) {
        SendTo(sessionId, Json{{"match_presence_event", Json{{"match_id", match.id}, {"leaves", leaves}}}});
    };
    if (match.kind == MatchKind::Relayed) {
        match.relayed.erase(std::remove_if(match.relayed.begin(), match.relayed.end(),
                                           [&](const Presence& p) { return p.sessionId == s.id; }),
                            match.relayed.end());
        for (const auto& p : match.relayed) notify(p.sessionId);
        // Nobody can come back to an empty relayed match, so it ends with the last member. Opcode
        // 0 means that nothing is sent.
        if (match.relayed.empty()) EndMatch(match, 0);
        return;
    }
    Row* row = match.FindRow(s.userId);
    // The seat may by now belong to a newer session of the same user; then this older one has
    // nothing to give up.
    if (!row || row->sessionId != s.id) return;
    Changed(match);
    for (const auto& other : match.rows)
        if (other.Online() && other.sessionId != s.id) notify(other.sessionId);
    bool wasHost = row->status == RowStatus::Host;
    if (match.phase == MatchPhase::Gathering) {
        // Before the match runs a leaving player gives the seat up.
        std::string userId = row->userId;
        match.rows.erase(std::remove_if(match.rows.begin(), match.rows.end(), [&](const Row& r) { return r.userId == userId; }),
                         match.rows.end());
        // A freed seat opens the room again: the record of the player is dropped, the full time is
        // forgotten and the rest get a new list and readiness, as the one who left may have been
        // the only one not ready.
        if (match.kind == MatchKind::Room) {
            match.lobbyPlayers.erase(userId);
            match.fullSince.reset();
            SendLobbyPlayers(match);
            SendLobbyReadiness(match);
        }
    } else {
        // Once the match has run, the row stays with its logical id so that the player can rejoin.
        // The empty session id is what marks him offline, and he is made so before ChooseHost
        // looks for a successor.
        row->sessionId.clear();
        row->status = RowStatus::Offline;
        row->ready = false;
        if (wasHost && match.phase == MatchPhase::Running) ChooseHost(match, row);
    }
    if (match.phase == MatchPhase::Ended) return;
    // A running match with nobody left ends at once, without the grace period Tick gives to a
    // single player. An empty room that is still gathering stays, until Tick expires it.
    if (match.OnlineCount() == 0 && match.phase == MatchPhase::Running) {
        Debug::Log("[GameServer]: every player left " + match.id);
        return EndMatch(match, 0);
    }
    BroadcastTable(match);
}

// Moves the host role but doesn't send the table; callers do that. If no row qualifies nothing
// changes, so a host who missed his pings keeps the role while nobody can take over.
void GameServer::Impl::ChooseHost(Match& match, const Row* previousHost)
{
    // The next online row after the previous host in logical-id order, wrapping; the lowest
    // online row when there was none.
    std::vector<Row*> order;
    for (auto& row : match.rows) order.push_back(&row);
    size_t start = 0;
    // With ids 0 to 3 and previous host 2, start is 3 and the walk goes 3, 0, 1. With previous
    // host 3, start is 4 and the modulo brings it back to 0.
    if (previousHost) {
        for (size_t i = 0; i < order.size(); ++i)
            if (order[i]->userId == previousHost->userId) start = i + 1;
    }
    for (size_t k = 0; k < order.size(); ++k) {
        Row* candidate = order[(start + k) % order.size()];
        if (!candidate->Online() || (previousHost && candidate->userId == previousHost->userId)) continue;
        // A running match is hosted only by a player that holds it so far.
        if (match.phase == MatchPhase::Running && !candidate->caughtUp) continue;
        // Takes the role from whoever has it before giving it out, so that two rows are never Host
        // together. An old host who is gone becomes Offline.
        for (auto& row : match.rows)
            if (row.status == RowStatus::Host) row.status = row.Online() ? RowStatus::NonHost : RowStatus::Offline;
        candidate->status = RowStatus::Host;
        Changed(match);
        // The ping count belonged to the old host; carried over, it could cost the new one the
        // role before his first answer.
        match.awaitingPong = false;
        match.missedPings = 0;
        Debug::Log("[GameServer]: host of " + match.id + " is logical id " + std::to_string(candidate->logicalId));
        ReportHost(match);
        return;
    }
}

// Each row carries its status now and the one in the last table sent, so clients see the change. A
// host who drops out shows 3 after 2, and in the next table 3 after 3. A new row starts from 0.
void GameServer::Impl::BroadcastTable(Match& match)
{
    Json table = Json::array();
    for (auto& row : match.rows) {
        table.push_back(Json{{"user_id", row.userId},
                             {"user_username", row.baseName},
                             {"logical_id", row.logicalId},
                             {"user_stat", int(row.status)},
                             {"prev_user_stat", int(row.sentStatus)}});
        row.sentStatus = row.status;
    }
    // sentStatus is part of the stored state, so sending a table is itself a change to be saved.
    Changed(match);
    ServerSend(match, kOpPresenceTable, table.dump());
}

// Speaks as the server: the message has no presence, unlike those from Relay. It reaches the
// online rows, or only onlySession if one is named, and so nobody in a relayed match, which has no
// rows.
void GameServer::Impl::ServerSend(Match& match, int64_t opCode, const std::string& data, const std::string& onlySession)
{
    Json body = {{"match_id", match.id}, {"op_code", std::to_string(opCode)}};
    // Like the real server, an empty payload is left out.
    if (!data.empty()) body["data"] = Codec::EncodeBase64(data);
    body["reliable"] = true;
    Json envelope = {{"match_data", body}};
    // Encoded once, and the same text is shared by every recipient's queue.
    auto text = std::make_shared<const std::string>(envelope.dump());
    for (const auto& row : match.rows) {
        if (!row.Online() || (!onlySession.empty() && row.sessionId != onlySession)) continue;
        auto it = sessions.find(row.sessionId);
        if (it != sessions.end() && it->second.connection) it->second.connection->Send(text);
    }
}

// Passes one player's message on under his own presence, which the server fills in from the seat
// or session, so what the client claims about itself plays no part.
void GameServer::Impl::Relay(Match& match, const Presence& sender, int64_t opCode, const std::string& data,
                             const Json& targets)
{
    Json body = {{"match_id", match.id}, {"presence", PresenceJson(sender)}, {"op_code", std::to_string(opCode)}};
    if (!data.empty()) body["data"] = Codec::EncodeBase64(data);
    body["reliable"] = true;
    Json envelope = {{"match_data", body}};
    auto text = std::make_shared<const std::string>(envelope.dump());
    // An empty presence list means the whole match; the sender never gets its own message.
    struct Target {
        std::string userId, sessionId;
    };
    std::vector<Target> wanted;
    wanted.reserve(targets.size());
    // Read out once, before the walk over the members. A target that names only a user matches
    // whatever session he has; one that names a session as well must match both.
    for (const auto& t : targets) wanted.push_back({Codec::StringOr(t, "user_id"), Codec::StringOr(t, "session_id")});
    auto deliver = [&](const std::string& userId, const std::string& sessionId) {
        // Applies even when the sender names himself as a target.
        if (sessionId == sender.sessionId) return;
        if (!wanted.empty() && std::none_of(wanted.begin(), wanted.end(), [&](const Target& t) {
                return t.userId == userId && (t.sessionId.empty() || t.sessionId == sessionId);
            }))
            return;
        auto it = sessions.find(sessionId);
        if (it != sessions.end() && it->second.connection) it->second.connection->Send(text);
    };
    // Sending never changes the member lists at once (a slow peer is closed later), so they
    // are walked in place.
    if (match.kind == MatchKind::Relayed) {
        for (const auto& member : match.relayed) deliver(member.userId, member.sessionId);
    } else {
        for (const auto& row : match.rows)
            if (row.Online()) deliver(row.userId, row.sessionId);
    }
}

bool GameServer::Impl::TakeMatchDataToken(ClientSession& s)
{
    // A rate of zero or less turns the limit off.
    if (options.matchDataPerSecond <= 0) return true;
    auto now = Clock::now();
    s.matchDataTokens = std::min(options.matchDataBurst, s.matchDataTokens + Seconds(now - s.refilled) * options.matchDataPerSecond);
    s.refilled = now;
    if (s.matchDataTokens >= 1) {
        s.matchDataTokens -= 1;
        return true;
    }
    ++s.unloggedDrops;
    // At most one warning a second per session, with the number of drops since the last one; a
    // line for every drop would let a flooding client flood the log too.
    if (Seconds(now - s.lastDropLog) >= 1.0) {
        Debug::LogWarning("[GameServer]: session " + s.id + " sends match data too fast: dropped " +
                          std::to_string(s.unloggedDrops));
        s.unloggedDrops = 0;
        s.lastDropLog = now;
    }
    return false;
}

void GameServer::Impl::HandleMatchDataSend(ClientSession& s, const Json& body)
{
    // Taken before anything is read, so malformed messages and those for a foreign match use up
    // the allowance as well.
    if (!TakeMatchDataToken(s)) return;
    std::string matchId = Codec::StringOr(body, "match_id");
    auto it = matches.find(matchId);
    // The match must exist and this very session must be in it. Drops here are logged but not
    // answered, as match data has no reply.
    if (it == matches.end() || !s.matches.count(matchId)) {
        Debug::LogWarning("[GameServer]: dropped match data for a match the session is not in");
        return;
    }
    std::optional<int64_t> opCode;
    if (body.contains("op_code")) opCode = Codec::ReadInteger(body["op_code"]);
    std::string data;
    if (body.contains("data") && !body["data"].is_null()) {
        // A missing or null payload is valid and means empty data, as a ready message may be. A
        // payload that is there must be a string that decodes, or the whole message is dropped.
        auto decoded = body["data"].is_string() ? Codec::DecodeBase64Loose(body["data"].get<std::string>()) : std::nullopt;
        if (!decoded) {
            Debug::LogWarning("[GameServer]: dropped match data with a malformed payload");
            return;
        }
        data = std::move(*decoded);
    }
    Json targets = Json::array();
    if (body.contains("presences") && body["presences"].is_array()) targets = body["presences"];
    if (!opCode) {
        Debug::LogWarning("[GameServer]: dropped match data without an opcode");
        return;
    }
    Match& match = it->second;
    if (match.kind == MatchKind::Relayed) {
        if (ServerOpcode(*opCode)) {
            Debug::LogWarning("[GameServer]: dropped server opcode " + std::to_string(*opCode) + " from session " + s.id);
            return;
        }
        return Relay(match, {s.userId, s.id, s.username}, *opCode, data, targets);
    }
    Row* row = match.FindRow(s.userId);
    // Checks that the row still belongs to this session, because everything beyond here trusts the
    // row as the sender.
    if (!row || row->sessionId != s.id) return;
    HandleKovraData(match, *row, *opCode, data, targets);
}

// Sorts messages by opcode range: 0 to 99 are game commands, 200 to 299 go to the lobby, 300 to
// 399 to the chat, 400 to 409 pass unchanged, and the switch takes single control codes. Whatever
// is left, negative numbers included, is dropped.
void GameServer::Impl::HandleKovraData(Match& match, Row& sender, int64_t op, const std::string& data, const Json& targets)
{
    std::string from = " from logical id " + std::to_string(sender.logicalId);
    bool isHost = sender.status == RowStatus::Host;
    if (op >= 0 && op <= 99) {
        if (op == kOpSendReact) {
            // A reaction names its sender in ids.Item2; it must be the real sender.
            auto parsed = Codec::Parse(data);
            const Json* ids = parsed && parsed->is_object() && parsed->contains("ids") ? &(*parsed)["ids"] : nullptr;
            // Item2 has to equal the sender's logical id: seat 1 sending {"ids":{"Item2":2}} is
            // dropped, and so is a reaction with no readable id.
            auto item2 = ids && ids->is_object() && ids->contains("Item2") ? Codec::ReadInteger((*ids)["Item2"]) : std::nullopt;
            if (!item2 || *item2 != sender.logicalId) {
                Debug::LogWarning("[GameServer]: dropped forged reaction" + from);
                return;
            }
        } else if (op != kOpPlayerMessage && !isHost) {
            Debug::LogWarning("[GameServer]: dropped command " + std::to_string(op) + " from a non-host" + from);
            return;
        }
        // Stored before it is relayed: no player holds a command that a restarted server lacks.
        if (isHost && op != kOpPlayerMessage && op != kOpSendGameData && op != kOpSendReact && !StoreHistory(match, data)) {
            Debug::LogWarning("[GameServer]: dropped command " + std::to_string(op) + " that could not be stored" + from);
            return;
        }
        Relay(match, RowPresence(sender), op, data, targets);
        return;
    }
    if (op >= 200 && op <= 299) return HandleLobby(match, sender, op, data, targets);
    if (op >= 300 && op <= 399) return HandleChat(match, sender, op, data);
    // Friendly-match messages travel between the players unchanged.
    if (op >= 400 && op <= 409) return Relay(match, RowPresence(sender), op, data, targets);
    switch (op) {
    case kOpReady:
        // Ready counts only while gathering. During the match it is ignored, and after the end the
        // player is told 187, so that he doesn't wait for a start that can't come.
        if (match.phase == MatchPhase::Gathering) {
            sender.ready = true;
            Changed(match);
            CheckStart(match);
        } else if (match.phase == MatchPhase::Ended) {
            ServerSend(match, kOpStartFailed, "", sender.sessionId);
        }
        return;
    case kOpHostAlive:
        // Only the host's answer counts; from others it would hide that the host has fallen
        // silent.
        if (isHost) {
            match.awaitingPong = false;
            match.missedPings = 0;
        }
        return;
    case kOpRejoin: {
        auto parsed = Codec::Parse(data);
        // The payload is the player's own logical id: seat 2 must send 2. A match that isn't
        // running has nothing to rejoin.
        auto id = parsed ? Codec::ReadInteger(*parsed) : std::nullopt;
        if (!id || *id != sender.logicalId || match.phase != MatchPhase::Running) {
            Debug::LogWarning("[GameServer]: dropped rejoin request" + from);
            return;
        }
        // Goes to the whole match and not only to the one who asked, so the others also learn
        // which seat is back.
        ServerSend(match, kOpRejoinData, std::to_string(sender.logicalId));
        // It has read the history: it may host, and hosts at once in a match that has none.
        sender.caughtUp = true;
        if (!match.Host()) {
            // Leaves the match as it is when there is still nobody to host, hence the second look
            // before a new table is sent.
            ChooseHost(match, nullptr);
            if (match.Host()) BroadcastTable(match);
        }
        return;
    }
    case kOpStatistics:
        if (!isHost) {
            Debug::LogWarning("[GameServer]: dropped match statistics" + from);
            return;
        }
        // The first record stays; a resend (the host missed our answer) is answered again.
        if (!match.statsSaved) {
            // The main server's check comes first: a record that it refuses is neither stored nor
            // answered. statsSaved is set only once the database has the record, so after a failed
            // write a resend gets another try.
            if (!ForwardResult(match, data)) return;
            if (!db->SaveMatchResult(match.id, sender.userId, data, UnixNow())) {
                Debug::LogError("[GameServer]: statistics of " + match.id + " not stored");
                return;
            }
            match.statsSaved = true;
            Changed(match);
        }
        // Tells the host alone that his record is stored; a repeat gets the same answer without
        // the data being read again.
        ServerSend(match, kOpStatisticsStored, Json{{"stored", true}, {"matchId", match.id}}.dump(), sender.sessionId);
        return;
    case kOpPresenceTable:
        Debug::LogWarning("[GameServer]: dropped a presence table sent by a client" + from);
        return;
    default:
        Debug::LogWarning("[GameServer]: dropped opcode " + std::to_string(op) + from);
        return;
    }
}

// Keeps a room's lobby: each member's last record, the lobby id and the start given by the
// creator. It changes state only in a room that is still gathering; elsewhere the member records
// are merely relayed.
void GameServer::Impl::HandleLobby(Match& match, Row& sender, int64_t op, const std::string& data, const Json& targets)
{
    std::string from = " from logical id " + std::to_string(sender.logicalId);
    bool room = match.kind == MatchKind::Room && match.phase == MatchPhase::Gathering;
    if (op == kOpLobbyReady || op == kOpLobbyJoined || op == kOpLobbyLeaving) {
        auto info = Codec::Parse(data);
        if (!info || !info->is_object()) {
            Debug::LogWarning("[GameServer]: dropped a malformed lobby record" + from);
            return;
        }
        // Relayed as it came, before the server's own list follows, so the others hear both the
        // single change and the resulting whole.
        Relay(match, RowPresence(sender), op, data, targets);
        if (!room) return;
        if (op == kOpLobbyLeaving) match.lobbyPlayers.erase(sender.userId);
        else match.lobbyPlayers[sender.userId] = *info;
        Changed(match);
        SendLobbyPlayers(match);
        // A member who has just announced himself (210) brings a new list but no readiness
        // message; that follows only a change of ready state or a leaving.
        if (op == kOpLobbyReady || op == kOpLobbyLeaving) SendLobbyReadiness(match);
        return;
    }
    if (op == kOpLobbyCreated) {
        auto id = Codec::Parse(data);
        auto value = id ? Codec::ReadInteger(*id) : std::nullopt;
        // The creator is known by his user id, not his session, so he keeps this right after a
        // reconnect.
        if (!room || sender.userId != match.creatorUserId || !value) {
            Debug::LogWarning("[GameServer]: dropped a lobby id" + from);
            return;
        }
        match.lobbyId = *value;
        Changed(match);
        return;
    }
    // Starts the lobby, not the match: the phase stays Gathering, and CheckStart begins the match
    // once the remaining players have sent 142.
    if (op == kOpLobbyStart) {
        if (!room || match.lobbyStarted || sender.userId != match.creatorUserId) {
            Debug::LogWarning("[GameServer]: dropped a lobby start" + from);
            return;
        }
        // Every guest still here must be ready (the creator starts, so he is), and a match needs
        // two players.
        size_t online = 0;
        for (const auto& row : match.rows) {
            if (!row.Online()) continue;
            ++online;
            if (row.userId == match.creatorUserId) continue;
            auto it = match.lobbyPlayers.find(row.userId);
            // A member without a record, or whose isPlayerReady is not a true boolean, counts as
            // not ready, and one such member refuses the start.
            bool ready = it != match.lobbyPlayers.end() && it->second.contains("isPlayerReady") &&
                         it->second["isPlayerReady"].is_boolean() && it->second["isPlayerReady"].get<bool>();
            if (!ready) {
                Debug::LogWarning("[GameServer]: lobby start refused: logical id " + std::to_string(row.logicalId) + " is not ready");
                return;
            }
        }
        if (online < 2) {
            Debug::LogWarning("[GameServer]: lobby start refused: fewer than two players");
            return;
        }
        match.lobbyStarted = true;
        Changed(match);
        // The match is played by those who are here: the room shrinks to them.
        std::erase_if(match.rows, [](const Row& r) { return !r.Online(); });
        // CheckStart wants as many rows as the capacity, so a room for four that starts with three
        // must become one for three, or it would never begin. It also closes the room to new
        // players.
        match.capacity = match.rows.size();
        // From here Tick counts the ready time-out, which a lobby with member records doesn't have
        // before its start.
        match.fullSince = Clock::now();
        // The room may never have been full, in which case no join has chosen a host yet.
        if (!match.Host()) ChooseHost(match, nullptr);
        Debug::Log("[GameServer]: lobby " + match.id + " starts with " + std::to_string(match.rows.size()) + " players");
        SendLobbyPlayers(match);
        ServerSend(match, kOpLobbyStarted, "");
        BroadcastTable(match);
        return;
    }
    Debug::LogWarning("[GameServer]: dropped lobby opcode " + std::to_string(op) + from);
}

void GameServer::Impl::SendLobbyPlayers(Match& match)
{
    // The whole list each time: every member's last record, the creator as the host.
    Json players = Json::array();
    for (const auto& row : match.rows) {
        if (!row.Online()) continue;
        auto found = match.lobbyPlayers.find(row.userId);
        // A member who has sent no record is listed all the same, with empty texts, id 0 and not
        // ready, so the list has one entry for each online seat.
        const Json info = found != match.lobbyPlayers.end() ? found->second : Json::object();
        auto text = [&](const char* key) { return Codec::StringOr(info, key); };
        auto flag = [&](const char* key) { return info.contains(key) && info[key].is_boolean() && info[key].get<bool>(); };
        Json id = info.contains("id") && info["id"].is_number_integer() ? info["id"] : Json(0);
        players.push_back(Json{{"uuid", text("uuid")},
                               {"player_name", text("playerName")},
                               {"avatar_id", text("avatarId")},
                               {"frame_id", text("frameId")},
                               {"plaque_id", text("plaqueId")},
                               {"is_host", row.userId == match.creatorUserId},
                               {"is_ready", flag("isPlayerReady")},
                               {"id", id}});
    }
    ServerSend(match, kOpLobbyPlayers, players.dump());
}

// Reports whether the creator could start now, by the same rule as the start itself. With three
// online and one guest ready the count is 2 of 3, so 241 goes out; a creator alone gets 241 too,
// as two players are needed.
void GameServer::Impl::SendLobbyReadiness(Match& match)
{
    size_t online = 0, ready = 0;
    for (const auto& row : match.rows) {
        if (!row.Online()) continue;
        ++online;
        if (row.userId == match.creatorUserId) {
            ++ready;  // the creator starts the match: he is ready by being there
            continue;
        }
        auto it = match.lobbyPlayers.find(row.userId);
        if (it != match.lobbyPlayers.end() && it->second.contains("isPlayerReady") && it->second["isPlayerReady"].is_boolean() &&
            it->second["isPlayerReady"].get<bool>())
            ++ready;
    }
    ServerSend(match, online >= 2 && ready == online ? kOpLobbyAllReady : kOpLobbyNotAllReady, "");
}

void GameServer::Impl::HandleChat(Match& match, Row& sender, int64_t op, const std::string& data)
{
    std::string from = " from logical id " + std::to_string(sender.logicalId);
    if (op == kOpChatSend) {
        // A chat message has its own, smaller limit of 16 * 1024 = 16384 bytes, since up to a
        // hundred of them are kept and sent together as the history.
        auto message = Codec::Parse(data, 16 * 1024);
        if (!message || !message->is_object() || !message->contains("message") || !(*message)["message"].is_string()) {
            Debug::LogWarning("[GameServer]: dropped a malformed chat message" + from);
            return;
        }
        // A message that names a seat must come from that seat.
        const Json* claimed = message->contains("sender") && (*message)["sender"].is_object() &&
                                      (*message)["sender"].contains("logicalId")
                                  ? &(*message)["sender"]["logicalId"]
                                  : nullptr;
        auto claimedId = claimed ? Codec::ReadInteger(*claimed) : std::nullopt;
        // Only a readable id of zero or more is compared; a message with no seat or a negative one
        // passes, as the presence sent along names the real sender anyway.
        if (claimedId && *claimedId >= 0 && *claimedId != sender.logicalId) {
            Debug::LogWarning("[GameServer]: dropped a chat message in another seat's name" + from);
            return;
        }
        // Keeps the text as it came. The history lives in memory only, for SaveChanged doesn't
        // write it, so a resumed match begins with an empty chat.
        match.chatHistory.push_back(data);
        // With a hundred kept, the 101st message pushes out the oldest.
        if (match.chatHistory.size() > kChatHistoryLength) match.chatHistory.pop_front();
        // Every player hears it back, the sender too: that is how a sender sees its own message.
        Json body = {{"match_id", match.id},
                     {"presence", PresenceJson(RowPresence(sender))},
                     {"op_code", std::to_string(kOpChatMessage)},
                     {"data", Codec::EncodeBase64(data)},
                     {"reliable", true}};
        // Built here because neither helper fits: Relay leaves the sender out, and ServerSend
        // carries no presence.
        auto text = std::make_shared<const std::string>(Json{{"match_data", body}}.dump());
        for (const auto& row : match.rows) {
            auto it = row.Online() ? sessions.find(row.sessionId) : sessions.end();
            if (it != sessions.end() && it->second.connection) it->second.connection->Send(text);
        }
        return;
    }
    if (op == kOpChatHistoryMode0 || op == kOpChatHistoryMode1) {
        // The answer is an empty object when there are no messages and a list, oldest first, when
        // there are.
        std::string history = "{}";
        if (!match.chatHistory.empty()) {
            Json list = Json::array();
            // Each text was parsed once before it was kept; here too the parser is told not to
            // throw.
            for (const auto& m : match.chatHistory) list.push_back(Json::parse(m, nullptr, false));
            history = list.dump();
        }
        ServerSend(match, kOpChatHistory, history, sender.sessionId);
        return;
    }
    Debug::LogWarning("[GameServer]: dropped chat opcode " + std::to_string(op) + from);
}

// Writes one host command as an object in the match's own collection, under a running number.
// HandleKovraData relays the command only if this returns true.
bool GameServer::Impl::StoreHistory(Match& match, const std::string& data)
{
    // A command is JSON text; bytes that are not UTF-8 cannot go into the stored record.
    if (!ValidUtf8(data)) return false;
    char key[24];
    // Padded to twelve digits, so that keys sorted as text are also in the order played: 9 and 10
    // become 000000000009 and 000000000010, where plain "10" would come before "9".
    std::snprintf(key, sizeof key, "%012lld", (long long)++match.historySequence);
    StorageObject object;
    object.collection = match.id;
    object.key = key;
    object.userId = "";
    object.value = Json{{"data", data}}.dump();
    object.permissionRead = 1;
    object.permissionWrite = 0;
    object.createTime = object.updateTime = UnixNow();
    if (db->WriteObject(object)) return true;
    Debug::LogError("[GameServer]: history write failed for " + match.id);
    // Gives the number back, so the next command takes the same key and the history has no gap
    // where a write failed.
    --match.historySequence;
    return false;
}

// Called whenever one of its conditions may have become true: a join, a ready message, the main
// server's answer. It does nothing until all hold: every seat taken, online and ready, a host
// chosen, and no registration open or refused.
void GameServer::Impl::CheckStart(Match& match)
{
    if (match.phase != MatchPhase::Gathering || match.rows.size() != match.capacity || !match.Host()) return;
    // Not before the main server has the match (its players hold their room records then).
    if (match.registration == Registration::Pending || match.registration == Registration::Failed) return;
    for (const auto& row : match.rows)
        if (!row.Online() || !row.ready) return;
    // Set before the start is sent; the phase check at the top then makes any later call return,
    // so 143 goes out once.
    match.phase = MatchPhase::Running;
    Changed(match);
    // The first ping comes a full interval after the start. Going through milliseconds keeps
    // fractions: 2.5 seconds become 2500 ms.
    match.nextPing = Clock::now() + std::chrono::milliseconds(int64_t(options.pingIntervalSeconds * 1000));
    Debug::Log("[GameServer]: match " + match.id + " starts");
    ServerSend(match, kOpStart, "");
}

// Marks the match as ended but leaves it in the map, so references held by callers stay good; Tick
// removes it after the linger time. Opcode 0 ends it without a word to the players.
void GameServer::Impl::EndMatch(Match& match, int64_t opCode)
{
    if (opCode) ServerSend(match, opCode, "");
    // Just the two ready time-outs mean that a match never came about; other endings are not
    // reported as such.
    if (opCode == kOpNotSetUp || opCode == kOpNotReady) ReportNotStarted(match);
    match.phase = MatchPhase::Ended;
    match.endedAt = Clock::now();
    Changed(match);
    Debug::Log("[GameServer]: match " + match.id + " ended" + (opCode ? " with " + std::to_string(opCode) : ""));
}

// Does what depends on time alone: matches waiting tickets, removes ended matches, expires empty
// rooms, ends matches that don't start or have run low on players, and pings hosts. Relayed
// matches are touched only once they have ended.
void GameServer::Impl::Tick()
{
    SaveWhenDone save{*this};
    auto now = Clock::now();
    if (!tickets.empty()) TryMatchmake(now);
    for (auto it = matches.begin(); it != matches.end();) {
        Match& match = it->second;
        if (match.phase == MatchPhase::Ended) {
            // The linger time lets late messages still find the match, such as a ready that is
            // answered with 187.
            if (Seconds(now - match.endedAt) >= options.endedMatchLingerSeconds) {
                // Taken out of the sessions first, so no session lists a match that the map no
                // longer has.
                for (auto& [id, session] : sessions) session.matches.erase(match.id);
                it = matches.erase(it);
                continue;
            }
        } else if (match.kind == MatchKind::Room && match.phase == MatchPhase::Gathering && match.OnlineCount() == 0 &&
                   match.emptySince && Seconds(now - *match.emptySince) >= options.emptyRoomSeconds) {
            Debug::Log("[GameServer]: room " + match.id + " expired: nobody in it");
            EndMatch(match, 0);
        } else if (match.kind != MatchKind::Relayed) {
            if (match.kind == MatchKind::Room) {
                // The time alone starts at the first tick that finds the room empty and is dropped
                // at the first that finds somebody in, so only an unbroken absence expires it.
                if (match.OnlineCount() > 0) match.emptySince.reset();
                else if (!match.emptySince) match.emptySince = now;
            }
            // A room waits for its players without limit; its time-out counts from when it filled,
            // or, for a lobby whose members announced themselves, from the lobby's start.
            std::optional<Clock::time_point> since = match.created;
            // A matchmade match keeps counting from its creation. A room has no time-out while it
            // isn't full, or while its members are still getting ready in the lobby.
            if (match.kind == MatchKind::Room)
                since = match.lobbyPlayers.empty() || match.lobbyStarted ? match.fullSince : std::nullopt;
            if (match.phase == MatchPhase::Gathering && since && Seconds(now - *since) >= options.readyTimeoutSeconds) {
                // Tells the players which half failed: 186 if all were in but somebody never got
                // ready, 151 if a seat stayed empty.
                bool everyoneJoined = match.rows.size() == match.capacity && match.OnlineCount() == match.capacity;
                EndMatch(match, everyoneJoined ? kOpNotReady : kOpNotSetUp);
            } else if (match.phase == MatchPhase::Running) {
                // Each ping first settles the one before. With a limit of 3 and no answers at all,
                // the second, third and fourth ping times count 1, 2 and 3, and the fourth moves
                // the host.
                if (now >= match.nextPing) {
                    if (match.awaitingPong && ++match.missedPings >= options.missedPingsToMoveHost) {
                        Row* host = match.Host();
                        Debug::LogWarning("[GameServer]: host of " + match.id + " missed " +
                                          std::to_string(match.missedPings) + " pings");
                        if (host) {
                            // A copy, as ChooseHost changes the statuses of the rows while it
                            // still asks who the previous host was.
                            Row previous = *host;
                            ChooseHost(match, &previous);
                            BroadcastTable(match);
                        }
                        // Reset even if nobody could take over, so the old host gets a fresh run
                        // of pings before the next attempt.
                        match.missedPings = 0;
                    }
                    match.awaitingPong = true;
                    match.nextPing = now + std::chrono::milliseconds(int64_t(options.pingIntervalSeconds * 1000));
                    ServerSend(match, kOpPing, "");
                }
                if (match.OnlineCount() < 2) {
                    // One player may wait this long for another to come back. A match resumed
                    // after a restart starts with nobody online and gets the same time to regain
                    // two.
                    if (!match.lowSince) match.lowSince = now;
                    else if (Seconds(now - *match.lowSince) >= options.terminateGraceSeconds) EndMatch(match, kOpTerminated);
                } else {
                    match.lowSince.reset();
                }
            }
        }
        ++it;
    }
}

// Answers by function name. The result is JSON text inside the JSON reply, so the client parses
// the payload once more.
void GameServer::Impl::HandleRpc(ClientSession& s, const std::string& cid, const Json& body)
{
    std::string id = Codec::StringOr(body, "id");
    std::string payload = Codec::StringOr(body, "payload");
    auto reply = [&](const Json& result) { Reply(s, cid, Json{{"rpc", Json{{"id", id}, {"payload", result.dump()}}}}); };
    if (id == "get_utc_time") return reply(Json{{"raw_time", UnixNow()}});
    if (id == "get_match_alive") {
        auto parsed = Codec::Parse(payload);
        std::string matchId = parsed ? Codec::StringOr(*parsed, "match_id") : "";
        auto it = matches.find(matchId);
        // An unknown id and an ended match both give false, so a client can ask about a match that
        // was removed long ago.
        return reply(Json{{"is_alive", it != matches.end() && it->second.phase != MatchPhase::Ended}});
    }
    if (id == "create_room") {
        auto parsed = Codec::Parse(payload);
        auto size = parsed && parsed->is_object() && parsed->contains("roomSize") ? Codec::ReadInteger((*parsed)["roomSize"])
                                                                                  : std::nullopt;
        // The size becomes the room's capacity; up to 100 fits the limit that LoadMatches puts on
        // a stored match.
        if (!size || *size < 2 || *size > 100) return ReplyError(s, cid, kErrorBadInput, "Invalid room size");
        if (!MayCreateMatch(s, cid)) return;
        Match& match = CreateMatch(MatchKind::Room, size_t(*size));
        // Creating a room gives no seat: the creator has to send match_join like everybody else,
        // and is recognised as the creator by this user id.
        match.creatorUserId = s.userId;
        match.creatorSessionId = s.id;
        match.settings = Json{{"room", *parsed}};
        Changed(match);
        Debug::Log("[GameServer]: room " + match.id + " created for " + std::to_string(*size));
        return reply(Json{{"match_id", match.id}});
    }
    (void)kErrorRuntime;
    ReplyError(s, cid, kErrorRuntimeFunctionNotFound, "RPC function not found");
}

void GameServer::Impl::Changed(const Match& match)
{
    // Only notes the id; a set, so marking twice costs nothing. Relayed matches are left out and
    // don't survive a restart.
    if (match.kind != MatchKind::Relayed) changed.insert(match.id);
}

// Turns each marked match into a stored record and hands them over together. Sessions, pings and
// time-outs are not part of it, since they mean nothing after a restart.
void GameServer::Impl::SaveChanged()
{
    if (changed.empty() || !db) return;
    std::vector<StoredMatch> stored;
    for (const auto& id : changed) {
        auto it = matches.find(id);
        // A match may have been removed after it was marked.
        if (it == matches.end()) continue;
        const Match& m = it->second;
        StoredMatch s;
        s.id = m.id;
        s.kind = int(m.kind);
        s.phase = int(m.phase);
        s.capacity = int64_t(m.capacity);
        s.settings = m.settings.dump();
        s.creatorUserId = m.creatorUserId;
        s.statsSaved = m.statsSaved;
        Json players = Json::object();
        for (const auto& [user, record] : m.lobbyPlayers) players[user] = record;
        Json lobby = {{"started", m.lobbyStarted}, {"players", players}};
        if (m.lobbyId) lobby["id"] = *m.lobbyId;
        s.lobby = lobby.dump();
        for (const auto& r : m.rows)
            s.rows.push_back(StoredRow{r.userId, r.username, r.logicalId, int(r.status), int(r.sentStatus), r.ready});
        stored.push_back(std::move(s));
    }
    changed.clear();
    db->SaveMatches(stored);
}

// Rebuilds the stored matches with empty seats, so that the players can rejoin under their old
// logical ids. Only matchmade matches and rooms are taken, and a record that can't be read is
// skipped without stopping the rest.
void GameServer::Impl::LoadMatches()
{
    auto now = Clock::now();
    for (auto& s : db->LoadMatches(int(MatchPhase::Ended))) {
        if (s.kind != int(MatchKind::Matchmade) && s.kind != int(MatchKind::Room)) continue;
        auto settings = Codec::Parse(s.settings);
        auto lobby = Codec::Parse(s.lobby);
        // Checked before the match is entered in the map, so a bad record leaves no half-built
        // match behind.
        if (!settings || !settings->is_object() || !lobby || !lobby->is_object() || s.capacity < 2 || s.capacity > 100) {
            Debug::LogError("[GameServer]: stored match " + s.id + " is unreadable, not resumed");
            continue;
        }
        Match& match = matches[s.id];
        match.id = s.id;
        match.kind = MatchKind(s.kind);
        match.phase = s.phase == int(MatchPhase::Running) ? MatchPhase::Running : MatchPhase::Gathering;
        match.capacity = size_t(s.capacity);
        match.settings = *settings;
        match.creatorUserId = s.creatorUserId;
        match.statsSaved = s.statsSaved;
        // Only the four known states are taken over. A match without one, such as a room, keeps
        // None, which doesn't hold up its start.
        if (auto state = settings->contains("registration") ? Codec::ReadInteger((*settings)["registration"]) : std::nullopt;
            state && *state >= 0 && *state <= 3) {
            match.registration = Registration(*state);
            match.roomData = Codec::StringOr(*settings, "roomData");
        }
        // TryMatchmake wrote these players into the settings; without them nobody who had not yet
        // taken his seat could join the resumed match. A room has no such list and needs none.
        if (settings->contains("players") && (*settings)["players"].is_array())
            for (const auto& p : (*settings)["players"]) match.expectedUsers.insert(Codec::StringOr(p, "userId"));
        match.lobbyStarted = lobby->contains("started") && (*lobby)["started"].is_boolean() && (*lobby)["started"].get<bool>();
        if (lobby->contains("id")) match.lobbyId = Codec::ReadInteger((*lobby)["id"]);
        if (lobby->contains("players") && (*lobby)["players"].is_object())
            for (auto& [user, record] : (*lobby)["players"].items()) match.lobbyPlayers[user] = record;
        // Nobody is connected yet: every row waits Offline for its player's rejoin (and counts as
        // shown Offline, as the players lost the server), and the host is chosen again from
        // whoever comes back first.
        for (const auto& r : s.rows) {
            Row row;
            row.userId = r.userId;
            row.username = r.username;
            row.baseName = BaseName(r.username);
            row.logicalId = r.logicalId;
            row.status = RowStatus::Offline;
            row.sentStatus = RowStatus::Offline;
            // Readiness is kept, so a match that was still gathering can start on the return of
            // its players without a new 142.
            row.ready = r.ready;
            // In a running match nobody may host before his 198. For one still gathering, the join
            // sets it back to true.
            row.caughtUp = false;
            match.rows.push_back(std::move(row));
        }
        // The time-outs count afresh from the restart.
        match.created = now;
        // The stored state has no full time, so each resumed room gets one; otherwise a room that
        // had filled without a lobby would wait for ever.
        if (match.kind == MatchKind::Room) match.fullSince = now;
        match.nextPing = now + std::chrono::milliseconds(int64_t(options.pingIntervalSeconds * 1000));
        std::string last = db->LastHistoryKey(match.id);
        // Continues after the last stored command: "000000000042" gives 42, and the next key is
        // 43. Base 10 is named because the leading zeros must not be read as octal.
        match.historySequence = last.empty() ? 0 : std::strtoll(last.c_str(), nullptr, 10);
        // Comes after the settings and the state are restored, since it sends the stored request
        // again. It does so only for a match whose answer was still open.
        ResumeRegistration(match);
        Debug::Log("[GameServer]: resumed match " + match.id + " with " + std::to_string(match.rows.size()) + " seats");
    }
}

}  // namespace Servers::GameServer
