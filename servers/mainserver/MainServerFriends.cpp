// Friendships and friend requests: the friends list with presence, recent playmates, the
// requests addressed to the caller, sending, accepting and ignoring a request, and unfriending.
// A request finds its target by player id, in-house id or canonical mobile number; a player who
// hid himself is found by player id only. Live events go to the outbox in the same transaction.
#include <algorithm>
#include <set>

#include "platform/core/Debug.h"
#include "servers/mainserver/MainServerImpl.h"
#include "ui/InputFieldChecker.h"

namespace Servers::MainServer {

namespace {

// A positive id given as a number or as decimal text (at most 15 digits), else 0.
int64_t IdMember(const Json& body, const char* key) {
    // Tested first because indexing a const JSON object with a missing key is undefined in
    // nlohmann::json.
    if (!body.contains(key)) return 0;
    const Json& v = body[key];
    // A negative number becomes 0, which callers read as no id. A fraction such as 5.0 is not an
    // integer to the library and ends as 0 below.
    if (v.is_number_integer()) return std::max<int64_t>(0, v.get<int64_t>());
    if (!v.is_string()) return 0;
    const std::string text = v.get<std::string>();
    // Fifteen digits always fit int64_t, so std::stoll cannot throw out of range. "007" gives 7,
    // while "-5", "+5" and "1.5" fail the digit test and give 0.
    if (text.empty() || text.size() > 15 || !std::all_of(text.begin(), text.end(), [](unsigned char c) { return std::isdigit(c); }))
        return 0;
    return std::stoll(text);
}

std::optional<std::string> TextMember(const Json& body, const char* key) {
    // An empty string counts as absent, which lets the request route go on to the next way of
    // naming a player.
    if (!body.contains(key) || !body[key].is_string() || body[key].get<std::string>().empty()) return std::nullopt;
    return body[key].get<std::string>();
}

int64_t SeedNumber(const Seed& seed, const char* key, int64_t fallback) {
    // The fallback covers a missing section, a missing key and a value of the wrong type alike,
    // without a log entry.
    auto it = seed.sections.find("social");
    if (it == seed.sections.end() || !it->second.is_object() || !it->second.contains(key) || !it->second[key].is_number_integer())
        return fallback;
    return it->second[key].get<int64_t>();
}

}  // namespace

Json MainServerImpl::SocialUserJson(const Player& p, int64_t createdTime, int status) {
    // A player without a profile name is sent with an empty string, not null. In the reply below,
    // the city_ and kovra_ counts repeat the liberal and fascism ones, so each pair must change
    // together.
    const std::string name = p.profileName ? *p.profileName : std::string();
    // Level and experience are not kept here: every player is at level 1.
    return {{"id", p.id},
            {"username", p.tarveskId},
            {"first_name", ""},
            {"last_name", ""},
            {"tarvesk_id", p.tarveskId},
            {"avatar", {{"current", p.avatar}}},
            {"frame", p.frame},
            {"nameplate", p.nameplate},
            {"profile_name", name},
            {"level", 1},
            {"xp", 0},
            {"cup", p.cup},
            {"liberal_wins", p.liberalWins},
            {"liberal_loses", p.liberalLoses},
            {"fascism_wins", p.fascismWins},
            {"fascism_loses", p.fascismLoses},
            {"city_wins", p.liberalWins},
            {"city_loses", p.liberalLoses},
            {"kovra_wins", p.fascismWins},
            {"kovra_loses", p.fascismLoses},
            {"is_searchable", p.isSearchable},
            {"created_time", IsoSeconds(createdTime)},
            {"status", status}};
}

// A friendship is one row with the lower id in a and the higher in b: players 9 and 4 are stored
// as (4, 9). Ordering the arguments the same way makes the answer independent of who asks.
bool MainServerImpl::AreFriends(int64_t a, int64_t b) {
    if (a == b) return false;
    Statement s(db->Handle(), "SELECT 1 FROM friendships WHERE a = ?1 AND b = ?2;");
    s.Bind(1, std::min(a, b)).Bind(2, std::max(a, b));
    return s.Step();
}

int64_t MainServerImpl::FriendCount(int64_t player) {
    // The player may stand in either column, depending on whether his id is lower or higher than
    // the friend's, so both are searched.
    Statement s(db->Handle(), "SELECT COUNT(*) FROM friendships WHERE a = ?1 OR b = ?1;");
    s.Bind(1, player);
    return s.Step() ? s.Int(0) : 0;
}

// Safe to repeat for an existing pair: the insert is ignored and the request update still runs.
// The friend limit is not checked here, so a route that enforces it must do so before calling.
void MainServerImpl::MakeFriends(int64_t a, int64_t b) {
    if (a == b) return;
    Statement(db->Handle(), "INSERT OR IGNORE INTO friendships (a, b, created_time) VALUES (?1, ?2, ?3);")
        .Bind(1, std::min(a, b)).Bind(2, std::max(a, b)).Bind(3, Now()).Run();
    // Requests between the two are answered by the friendship.
    Statement(db->Handle(),
              "UPDATE friend_requests SET state = 'accepted' WHERE state = 'pending' AND "
              "((sender = ?1 AND receiver = ?2) OR (sender = ?2 AND receiver = ?1));")
        .Bind(1, a).Bind(2, b).Run();
}

void MainServerImpl::BefriendEveryoneFriend(int64_t player) {
    Statement s(db->Handle(), "SELECT player_id FROM everyone_friends WHERE player_id != ?1;");
    s.Bind(1, player);
    // The ids are read to the end before MakeFriends starts writing, so the query is never stepped
    // between inserts.
    std::vector<int64_t> bots;
    while (s.Step()) bots.push_back(s.Int(0));
    for (int64_t bot : bots) MakeFriends(bot, player);
}

void MainServerImpl::FriendRoutes() {
    const RouteOptions auth{.auth = true};
    // The three limits are read once, when the routes are registered, and copied into the
    // handlers. The seed must be loaded by then, or the fallbacks stay in force.
    const int64_t friendLimit = SeedNumber(seed, "friend_limit", 100);
    const int64_t inboxLimit = SeedNumber(seed, "pending_requests_limit", 50);
    const int64_t perHour = SeedNumber(seed, "requests_per_hour", 30);

    // Picks the other side of each row: for player 4, rows (4, 9) and (2, 4) give friends 2 and 9,
    // in id order. Handlers take this lambda by copy because they run after FriendRoutes has
    // returned.
    auto friendsOf = [this](int64_t me) {
        std::vector<std::pair<int64_t, int64_t>> out;  // friend id, created time
        Statement s(db->Handle(),
                    "SELECT CASE WHEN a = ?1 THEN b ELSE a END, created_time FROM friendships WHERE a = ?1 OR b = ?1 "
                    "ORDER BY CASE WHEN a = ?1 THEN b ELSE a END;");
        s.Bind(1, me);
        while (s.Step()) out.emplace_back(s.Int(0), s.Int(1));
        return out;
    };

    Get("/api/social/friendship/", auth, [this, friendsOf](Call& call) {
        Reply r;
        r.body = Json::array();
        // The auth option guarantees call.player here. Each entry's created_time is the
        // friendship's, not the account's.
        for (const auto& [id, created] : friendsOf(call.player->id))
            if (auto p = FindPlayer(id); p && !p->deleted) r.body.push_back(SocialUserJson(*p, created, SocialStatus(p->id)));
        return r;
    });

    // The players of the caller's last 20 registered matches, newest first, each once.
    Get("/api/player/recently_playmate/", auth, [this](Call& call) {
        const int64_t me = call.player->id;
        // The inner query applies the limit before the other players are joined, so 20 counts
        // matches and not people. The rowid settles the order of matches created in the same
        // second.
        Statement s(db->Handle(),
                    "SELECT o.player_id, m.created FROM (SELECT m.id, m.created FROM matches m JOIN match_players p ON p.match_id = m.id "
                    "WHERE p.player_id = ?1 ORDER BY m.created DESC, m.rowid DESC LIMIT 20) m "
                    "JOIN match_players o ON o.match_id = m.id WHERE o.player_id != ?1 ORDER BY m.created DESC, o.player_id;");
        s.Bind(1, me);
        std::vector<std::pair<int64_t, int64_t>> rows;
        while (s.Step()) rows.emplace_back(s.Int(0), s.Int(1));
        Reply r;
        r.body = Json::array();
        // Rows come newest first, so the first sighting of a player is his latest match. Someone
        // met at times 500 and 300 is listed once, with 500.
        std::set<int64_t> seen;
        for (const auto& [id, created] : rows) {
            if (!seen.insert(id).second) continue;
            // Presence is not looked up for playmates; the status is sent as 0.
            if (auto p = FindPlayer(id); p && !p->deleted) r.body.push_back(SocialUserJson(*p, created, 0));
        }
        return r;
    });

    Get("/api/social/friendship/request/", auth, [this](Call& call) {
        Statement s(db->Handle(),
                    "SELECT id, sender, created_time FROM friend_requests WHERE receiver = ?1 AND state = 'pending' ORDER BY id;");
        s.Bind(1, call.player->id);
        std::vector<std::tuple<int64_t, int64_t, int64_t>> rows;
        while (s.Step()) rows.emplace_back(s.Int(0), s.Int(1), s.Int(2));
        Reply r;
        r.body = Json::array();
        // A deleted sender's request stays pending in the table but is left out of the list, and
        // accepting it answers 404.
        for (const auto& [id, sender, created] : rows)
            if (auto p = FindPlayer(sender); p && !p->deleted)
                r.body.push_back({{"id", id}, {"created_time", IsoSeconds(created)}, {"sender", SocialUserJson(*p, created, 0)}});
        return r;
    });

    Post("/api/player/friendship/request/", auth, [this, friendLimit, inboxLimit, perHour](Call& call) {
        const int64_t me = call.player->id;
        // Every attempt counts against the sender's hourly allowance, so probing for players is bounded too.
        {
            // A sliding window of one hour. With the fallback of 30, the 31st attempt within 3600
            // seconds gets 429. That refusal returns before the insert below, so throttled calls
            // do not prolong the wait.
            Statement count(db->Handle(), "SELECT COUNT(*) FROM friend_request_sends WHERE sender = ?1 AND time > ?2;");
            count.Bind(1, me).Bind(2, Now() - 3600);
            if (count.Step() && count.Int(0) >= perHour) return Error(429, "throttled", "Too many friend requests; try again later.");
            // Only rows that have left the window are removed, so the count is unaffected and the
            // sender's rows do not pile up.
            Statement(db->Handle(), "DELETE FROM friend_request_sends WHERE sender = ?1 AND time <= ?2;").Bind(1, me).Bind(2, Now() - 3600).Run();
            Statement(db->Handle(), "INSERT INTO friend_request_sends (sender, time) VALUES (?1, ?2);").Bind(1, me).Bind(2, Now()).Run();
        }
        // An error reply is rolled back unless commitAnyway is set, which would also undo the
        // attempt just recorded. Refusals after this point must go through here to cost the sender
        // an attempt.
        auto refuse = [](int status, const char* code, const char* detail) {
            Reply r = Error(status, code, detail);
            r.commitAnyway = true;
            return r;
        };
        const Json& b = call.body;
        std::optional<Player> target;
        std::optional<std::string> mobile;
        // The first usable key wins. A player_id that is malformed, zero or negative reads as 0
        // and falls through to the other two.
        if (const int64_t id = IdMember(b, "player_id")) {
            target = FindPlayer(id);
        } else if (auto tarvesk = TextMember(b, "tarvesk_id")) {
            if (!InputFieldChecker::IsTarveskIdValid(*tarvesk)) return refuse(400, "invalid_request", "Invalid id.");
            Statement s(db->Handle(), "SELECT id FROM players WHERE tarvesk_id = ?1 COLLATE NOCASE;");
            s.Bind(1, *tarvesk);
            if (s.Step()) target = FindPlayer(s.Int(0));
            // A hidden player is dropped here and gets the same 404 as an unknown id. The caller's
            // own id is exempt so that he reaches the "yourself" refusal instead.
            if (target && !target->isSearchable && target->id != me) target.reset();
        } else if (auto typed = TextMember(b, "mobile_number")) {
            mobile = InputFieldChecker::CanonicalPhoneNumber(*typed);
            if (!mobile) return refuse(400, "invalid_request", "Invalid mobile number.");
            target = FindPlayerByMobile(*mobile);
            if (target && !target->isSearchable && target->id != me) target.reset();
        } else {
            return refuse(400, "invalid_request", "Name one player by player_id, tarvesk_id or mobile_number.");
        }
        if (target && target->id == me) return refuse(400, "invalid_request", "You cannot befriend yourself.");
        if (!target || target->deleted) return refuse(404, "not_found", "No such player.");
        if (AreFriends(me, target->id)) return refuse(400, "already_friend", "You are friends already.");
        // A pending request from the target: this one answers it.
        Statement crossed(db->Handle(), "SELECT id FROM friend_requests WHERE sender = ?1 AND receiver = ?2 AND state = 'pending';");
        // The ids are bound in reverse: the target is the sender and the caller the receiver.
        crossed.Bind(1, target->id).Bind(2, me);
        if (crossed.Step()) {
            // Both sides need room for one more: at a limit of 100, a player with 99 friends
            // passes and one with 100 does not. A refusal leaves the target's request pending.
            if (FriendCount(me) >= friendLimit || FriendCount(target->id) >= friendLimit)
                return refuse(400, "you_have_reach_friend_limit", "The friend limit is reached.");
            MakeFriends(me, target->id);
            // The event goes to the target, who asked first; the caller learns of the friendship
            // from the reply.
            SocialEvent(target->id, "friend_request_accepted", {{"message", "friend_request_accepted"}, {"sender", SocialChatUser(*call.player)}});
            Reply r;
            r.body = {{"detail", "Your friendship is made."}, {"code", "friendship_made"}};
            return r;
        }
        Statement repeat(db->Handle(), "SELECT id FROM friend_requests WHERE sender = ?1 AND receiver = ?2 AND state = 'pending';");
        repeat.Bind(1, me).Bind(2, target->id);
        Reply sent;
        sent.body = {{"detail", "Friendship request sent."}, {"code", "sent"}};
        // A repeat is answered as sent, with no second row or event. It comes before the inbox
        // check, so repeating a request to a player whose inbox has since filled still succeeds.
        if (repeat.Step()) return sent;
        Statement inbox(db->Handle(), "SELECT COUNT(*) FROM friend_requests WHERE receiver = ?1 AND state = 'pending';");
        inbox.Bind(1, target->id);
        // Only pending requests fill the inbox; accepted and ignored ones free their place.
        if (inbox.Step() && inbox.Int(0) >= inboxLimit)
            return refuse(400, "reach_max_friendship_request_received", "This player has too many pending requests.");
        // No state is given, so the column's default must be 'pending' for the other queries to
        // find this row.
        Statement insert(db->Handle(), "INSERT INTO friend_requests (sender, receiver, created_time) VALUES (?1, ?2, ?3);");
        insert.Bind(1, me).Bind(2, target->id).Bind(3, Now());
        // A plain error without commitAnyway: a failed insert also takes back the recorded
        // attempt.
        if (!insert.Run()) return Error(500, "server_error", "database");
        SocialEvent(target->id, "friend_request_received", {{"message", "friend_request_received"}, {"sender", SocialChatUser(*call.player)}});
        return sent;
    });

    // Only the addressee answers a request; to anyone else it does not exist.
    auto pendingTo = [this](int64_t requestId, int64_t me) -> std::optional<std::pair<int64_t, int64_t>> {
        Statement s(db->Handle(), "SELECT sender, created_time FROM friend_requests WHERE id = ?1 AND receiver = ?2 AND state = 'pending';");
        s.Bind(1, requestId).Bind(2, me);
        if (!s.Step()) return std::nullopt;
        return std::make_pair(s.Int(0), s.Int(1));
    };

    Post(R"(/api/social/friendship/request/(\d{1,15})/accept/)", auth, [this, pendingTo, friendLimit](Call& call) {
        // The route pattern admits at most 15 digits, so std::stoll stays in range.
        const int64_t me = call.player->id, requestId = std::stoll(call.req.matches[1].str());
        auto request = pendingTo(requestId, me);
        auto sender = request ? FindPlayer(request->first) : std::nullopt;
        if (!sender || sender->deleted) return Error(404, "not_found", "No such friendship request.");
        if (AreFriends(me, sender->id)) {
            // The existing friendship row is kept; the call is made for its update, which marks
            // the request accepted. The error reply needs commitAnyway or that update would be
            // lost.
            MakeFriends(me, sender->id);  // the request is answered by the friendship
            Reply r = Error(400, "already_friend", "You are friends already.");
            r.commitAnyway = true;
            return r;
        }
        // Nothing has been written yet, so a plain error suffices. The request stays pending and
        // can be accepted once both have room.
        if (FriendCount(me) >= friendLimit || FriendCount(sender->id) >= friendLimit)
            return Error(400, "you_have_reach_friend_limit", "The friend limit is reached.");
        MakeFriends(me, sender->id);
        SocialEvent(sender->id, "friend_request_accepted", {{"message", "friend_request_accepted"}, {"sender", SocialChatUser(*call.player)}});
        Reply r;
        // Here created_time is the moment of acceptance, not of the request, and state carries the
        // sender's presence.
        r.body = {{"id", requestId}, {"created_time", IsoSeconds(Now())}, {"state", SocialStatus(sender->id)},
                  {"second_player", SocialUserJson(*sender, Now(), SocialStatus(sender->id))}};
        return r;
    });

    Post(R"(/api/social/friendship/request/(\d{1,15})/ignore/)", auth, [this, pendingTo](Call& call) {
        const int64_t me = call.player->id, requestId = std::stoll(call.req.matches[1].str());
        if (!pendingTo(requestId, me)) return Error(404, "not_found", "No such friendship request.");
        // The receiver was checked by pendingTo, so the id alone is enough. No event tells the
        // sender, and since only pending rows count as repeats, he can send a new request.
        Statement(db->Handle(), "UPDATE friend_requests SET state = 'ignored' WHERE id = ?1;").Bind(1, requestId).Run();
        Reply r;
        r.body = {{"detail", "Friendship request ignored."}, {"code", "ignored"}};
        return r;
    });

    Post("/api/player/unfriend/", auth, [this](Call& call) {
        const int64_t me = call.player->id, other = IdMember(call.body, "player_id");
        // An id of 0 means a missing or malformed player_id and gets the same answer as a
        // stranger's.
        if (!other || !AreFriends(me, other)) return Error(400, "friendship_not_found", "You are not friends.");
        // The pair must be ordered as MakeFriends stores it, or the delete would match no row. No
        // event is sent to the other player.
        Statement(db->Handle(), "DELETE FROM friendships WHERE a = ?1 AND b = ?2;").Bind(1, std::min(me, other)).Bind(2, std::max(me, other)).Run();
        Reply r;
        r.body = {{"detail", "ok"}};
        return r;
    });
}

}  // namespace Servers::MainServer
