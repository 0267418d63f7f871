// The random match on the main server: the match types, may a player join or rejoin, the
// cooldown and its refresh, the room of a registered match, kill and kick, the game server's
// registration and end reports, and the one match-result intake.
#include <algorithm>
#include <cctype>
#include <cmath>
#include <cstdlib>
#include <ctime>
#include <map>
#include <set>
#include <tuple>
#include <vector>

#include <chrono>
#include <thread>

#include "platform/io/Sha256.h"
#include "servers/mainserver/MainServerImpl.h"

namespace Servers::MainServer {

namespace {

// Every byte pair is XORed into `diff` and the loop has no early exit, so for keys of equal length
// the time taken does not show where they first differ. An empty `b` matches nothing: with no
// internal key configured, the guarded routes answer 403 to everyone.
bool SameKey(const std::string& a, const std::string& b) {
    if (a.size() != b.size() || b.empty()) return false;
    unsigned char diff = 0;
    for (size_t i = 0; i < a.size(); ++i) diff |= static_cast<unsigned char>(a[i] ^ b[i]);
    return diff == 0;
}

// Accepts 1 to 128 letters, digits, '-', '_' or '.'. A slash is refused, which matters because the
// routes take the match id from a path as one segment without a slash.
bool ValidId(const std::string& id) {
    if (id.empty() || id.size() > 128) return false;
    for (char c : id)
        if (!std::isalnum(static_cast<unsigned char>(c)) && c != '-' && c != '_' && c != '.') return false;
    return true;
}

// The side a role plays for, on the winner codes' scale: 0 town, 1 hidden side, 2 radical.
int RoleSide(const Json& role) {
    // A name's position is its role number, so the order must stay as it is; the two Reserved
    // entries hold places 10 and 11. "Godfather" is 3, "None" is 13 and "Radical" is 17.
    static const std::vector<std::string> names = {"Mayor",        "NormalKovra", "DieHard",    "Godfather", "NormalCitizen",
                                                   "Doctor",       "DrLecter",    "Detective",  "Professional",
                                                   "Psychiatrist", "Reserved10",  "Reserved11", "TempKovra", "None",
                                                   "Liberal",      "Fascist",     "Zulmek",     "Radical"};
    // An unknown name, or a value that is neither a whole number nor a text, stays at -1 and falls
    // to the default below, side 0.
    int id = -1;
    if (role.is_number_integer()) id = role.get<int>();
    else if (role.is_string())
        for (size_t i = 0; i < names.size(); ++i)
            if (names[i] == role.get<std::string>()) id = int(i);
    switch (id) {
    // By the table above these are NormalKovra, Godfather, DrLecter, TempKovra, Fascist and
    // Zulmek. A new role of side 1 or 2 needs its number here, otherwise it counts as side 0.
    case 1: case 3: case 6: case 12: case 15: case 16: return 1;
    case 17: return 2;
    default: return 0;
    }
}

// The amount of a package item whose name holds `currency` (any case), 0 without one.
int64_t PackageAmount(const Json& package, const std::string& currency) {
    // `currency` must be given in lower case, since only the item's name is lowered before the
    // search. The first item that both holds the text and has a whole-number amount wins: for
    // "coin", an item "Gold Coin" with amount 50 gives 50. A missing or misshapen package gives 0,
    // so callers need no checks of their own.
    if (!package.is_object() || !package.contains("items") || !package["items"].is_array()) return 0;
    for (const auto& item : package["items"]) {
        if (!item.is_object() || !item.contains("name") || !item["name"].is_string()) continue;
        std::string name = item["name"].get<std::string>();
        std::transform(name.begin(), name.end(), name.begin(), [](unsigned char c) { return char(std::tolower(c)); });
        if (name.find(currency) != std::string::npos && item.contains("amount") && item["amount"].is_number_integer())
            return item["amount"].get<int64_t>();
    }
    return 0;
}

// Formats in UTC, which is why the offset can be fixed text: 0 gives 1970-01-01T00:00:00+00:00.
std::string IsoTime(int64_t unixSeconds) {
    std::time_t t = std::time_t(unixSeconds);
    std::tm tm{};
    gmtime_r(&t, &tm);
    char buf[40];
    std::strftime(buf, sizeof buf, "%Y-%m-%dT%H:%M:%S+00:00", &tm);
    return buf;
}

}  // namespace

// ---- match types ----

const Json* MainServerImpl::MatchType(int64_t id) const {
    // The pointer leads into `matchTypes` itself, so it holds only until that list is rebuilt or
    // grows. An entry without an id reads as -1.
    for (const auto& t : matchTypes)
        if (t.value("id", int64_t(-1)) == id) return &t;
    return nullptr;
}

// Builds the working list by copying the seed's entries, so later changes to `matchTypes` leave
// the seed as it was. A missing or misshapen section gives an empty list to start from.
void MainServerImpl::LoadMatchTypes() {
    auto it = seed.sections.find("match_types");
    matchTypes = Json::array();
    if (it != seed.sections.end() && it->second.is_array())
        for (const auto& t : it->second) matchTypes.push_back(Json(t));
    AddEventMatchTypes();
    // Runs after the event types are added, so the player limits from the options apply to those
    // as well.
    if (options.matchPlayersOverride)
        for (auto& t : matchTypes) {
            t["min_player"] = options.matchMinPlayer;
            t["max_player"] = options.matchMaxPlayer;
        }
}

// Works on copies: the loop variable is taken by value because a field is erased from it, while
// `matchTypes` must keep the cooldown for RegisterMatch to read.
Json MainServerImpl::PublicMatchTypes() const {
    Json out = Json::array();
    for (auto t : matchTypes) {
        t.erase("cooldown_seconds");  // the server's own
        out.push_back(std::move(t));
    }
    return out;
}

// Without a row the answer is 0, a time long past, so callers can compare the result with Now()
// without a special case for players who have no cooldown.
int64_t MainServerImpl::NextJoinTime(int64_t playerId, int64_t matchTypeId) {
    Statement s(db->Handle(), "SELECT next_join_time FROM cooldowns WHERE player_id = ?1 AND match_type_id = ?2;");
    s.Bind(1, playerId).Bind(2, matchTypeId);
    return s.Step() ? s.Int(0) : 0;
}

// A cooldown that has run out keeps its row in the table, so the comparison with Now() decides
// what is listed. The types go out in their public form.
Json MainServerImpl::RemainingTimes(int64_t playerId) {
    Json list = Json::array();
    for (const auto& t : PublicMatchTypes()) {
        const int64_t next = NextJoinTime(playerId, t.value("id", int64_t(0)));
        if (next > Now()) list.push_back({{"match_type", t}, {"next_join_time", next}});
    }
    return list;
}

// A deleted player counts as unknown here, so he cannot be registered for a match, made host or
// removed from one.
std::optional<int64_t> MainServerImpl::PlayerIdByUuid(const std::string& uuid) {
    Statement s(db->Handle(), "SELECT id FROM players WHERE uuid = ?1 AND deleted = 0;");
    s.Bind(1, uuid);
    if (!s.Step()) return std::nullopt;
    return s.Int(0);
}

// An unfinished registered match the player is still in, or "".
std::string MainServerImpl::RunningMatchOf(int64_t playerId) {
    // A killed or kicked player has a non-empty `removed`, so he no longer counts as being in the
    // match and may join another before this one ends.
    Statement s(db->Handle(),
                "SELECT m.id FROM matches m JOIN match_players p ON p.match_id = m.id "
                "WHERE p.player_id = ?1 AND p.removed = '' AND m.finished = 0 ORDER BY m.created DESC LIMIT 1;");
    s.Bind(1, playerId);
    return s.Step() ? s.Text(0) : std::string();
}

// With `stillIn` false a killed or kicked player passes too, as for reading the room or naming the
// host. With true he fails, as for rejoining or being removed.
bool MainServerImpl::IsMatchPlayer(const std::string& matchId, int64_t playerId, bool stillIn) {
    Statement s(db->Handle(), "SELECT removed FROM match_players WHERE match_id = ?1 AND player_id = ?2;");
    s.Bind(1, matchId).Bind(2, playerId);
    if (!s.Step()) return false;
    return !stillIn || s.Text(0).empty();
}

// The one form of a player's public record, shared by the registration reply, the internal player
// lookup and the match history. A profile name not yet set goes out as an empty text, not as null.
Json MainServerImpl::RoomRecord(const Player& p) {
    return {{"profile_name", p.profileName ? Json(*p.profileName) : Json("")},
            {"avatar", {{"current", p.avatar}}},
            {"frame", p.frame},
            {"nameplate", p.nameplate},
            {"id", p.id},
            {"uuid", p.uuid}};
}

Json MainServerImpl::ServersReply() const {
    std::string key = options.gameServerKey;
    // The key from the options wins; the environment variable is read only when that is empty.
    // With neither set, the reply carries an empty key.
    if (key.empty())
        if (const char* env = std::getenv("PARDAVEL_GAMESERVER_KEY")) key = env;
    Json gameServer{{"type", {{"name", "nakama2"}}},
                    {"ip", options.gameServerHost},
                    {"port", options.gameServerPort},
                    {"config", Json::array({{{"name", "nakama2_client_key"},
                                             {"config", {{"key", key}, {"scheme", options.gameServerScheme}}}}})}};
    // Voice is not served here: both entries say so and carry no secret.
    Json vivox{{"type", {{"name", "vivox"}}}, {"config", Json::array({{{"name", "vivox_creds"}, {"config", {{"active", false}}}}})}};
    Json photon{{"type", {{"name", "photon_voice"}}},
                {"config", Json::array({{{"name", "photon_voice_creds"}, {"config", {{"active", false}}}}})}};
    return {{"servers", Json::array({gameServer, vivox, photon})}};
}

// ---- registration, end and result ----

Reply MainServerImpl::RegisterMatch(const Json& body) {
    if (!body.contains("match_id") || !body["match_id"].is_string() || !ValidId(body["match_id"].get<std::string>()))
        return Error(400, "invalid", "match_id");
    if (!body.contains("match_type_id") || !body["match_type_id"].is_number_integer()) return Error(400, "invalid", "match_type_id");
    if (!body.contains("players") || !body["players"].is_array() || body["players"].empty() || body["players"].size() > 64)
        return Error(400, "invalid", "players");
    const std::string matchId = body["match_id"].get<std::string>();
    {
        // A repeated registration gets the stored reply back and stops here, so the players are
        // not charged a second time. Parsing runs without exceptions.
        Statement known(db->Handle(), "SELECT reply FROM matches WHERE id = ?1;");
        known.Bind(1, matchId);
        if (known.Step()) return Ok(Json::parse(known.Text(0), nullptr, false));
    }
    const int64_t typeId = body["match_type_id"].get<int64_t>();
    const Json* type = MatchType(typeId);
    if (!type) return Error(404, "not_found", "no such match type");
    // Absent fields read as 0, so a type without an entry cost is free and one without a cooldown
    // starts none.
    const int64_t cost = (*type).value("entry_cost", Json::object()).value("amount", int64_t(0));
    const int64_t cooldown = (*type).value("cooldown_seconds", int64_t(0));
    Json players = Json::array();
    std::vector<int64_t> ids;
    // The whole list is checked before the first write, so one unfit player refuses the match
    // while nobody has been charged yet. The order of `ids` and `players` follows the request.
    for (const auto& u : body["players"]) {
        if (!u.is_string()) return Error(400, "invalid", "players");
        auto id = PlayerIdByUuid(u.get<std::string>());
        auto p = id ? FindPlayer(*id) : std::nullopt;
        if (!p) return Error(409, "unknown_player", "A player is unknown.");
        // A player listed twice would be charged twice and get two rows in the match. The plain
        // search is cheap, as the list holds at most 64.
        if (std::find(ids.begin(), ids.end(), p->id) != ids.end()) return Error(400, "invalid", "a player twice");
        if (p->blockedUntil > Now()) return Error(409, "you_are_blocked", "A player is blocked.");
        if (!RunningMatchOf(p->id).empty()) return Error(409, "ALREADY_IN_GAME", "A player is in another match.");
        if (cost > 0 && Balance(p->id, "coin") < cost) return Error(409, "not_enough_credits", "A player lacks coins.");
        ids.push_back(p->id);
        players.push_back(RoomRecord(*p));
    }
    Json reply{{"players", players}};
    // The reply is stored as text for two later uses: repeated registrations and the room route.
    // Both therefore show the players as they were at this moment, even if a profile changes
    // afterwards.
    Statement m(db->Handle(), "INSERT INTO matches (id, match_type_id, reply, created) VALUES (?1, ?2, ?3, ?4);");
    m.Bind(1, matchId).Bind(2, typeId).Bind(3, reply.dump()).Bind(4, Now());
    if (!m.Run()) return Error(500, "server_error", "database");
    for (int64_t id : ids) {
        // These two values are what EndMatch needs to undo the entry. With a cost of 20 `charged`
        // is 20 and no cooldown starts, even if the type has one. A free type with a cooldown of
        // 3600 registered at 10000 writes 13600, and `previous` keeps the earlier time.
        int64_t charged = 0, previous = 0;
        if (cost > 0) {
            if (!ChangeBalance(id, "coin", -cost, "match_entry", matchId)) return Error(409, "not_enough_credits", "A player lacks coins.");
            charged = cost;
        } else if (cooldown > 0) {
            // Must be read before the INSERT OR REPLACE below, which overwrites the old time.
            previous = NextJoinTime(id, typeId);
            Statement c(db->Handle(), "INSERT OR REPLACE INTO cooldowns (player_id, match_type_id, next_join_time) VALUES (?1, ?2, ?3);");
            c.Bind(1, id).Bind(2, typeId).Bind(3, Now() + cooldown);
            if (!c.Run()) return Error(500, "server_error", "database");
        }
        Statement p(db->Handle(),
                    "INSERT INTO match_players (match_id, player_id, charged, previous_cooldown) VALUES (?1, ?2, ?3, ?4);");
        p.Bind(1, matchId).Bind(2, id).Bind(3, charged).Bind(4, previous);
        if (!p.Run()) return Error(500, "server_error", "database");
    }
    return Ok(reply);
}

// Chooses between two endings: a match that did not start is undone from the values stored at
// registration, any other goes to ApplyMatchResult.
Reply MainServerImpl::EndMatch(const std::string& matchId, const Json& body) {
    Statement m(db->Handle(), "SELECT match_type_id, finished, host_uuid FROM matches WHERE id = ?1;");
    m.Bind(1, matchId);
    if (!m.Step()) return Error(404, "match_not_found", "No such match.");
    // A second end report is answered as a success and changes nothing, so the sender can repeat
    // one whose answer was lost.
    if (m.Int(1)) return Ok({{"detail", "already ended"}});
    const int64_t typeId = m.Int(0);
    if (body.value("not_started", false)) {
        // Nobody played: every charge is refunded and every cooldown this match started ends.
        Statement ps(db->Handle(), "SELECT player_id, charged, previous_cooldown FROM match_players WHERE match_id = ?1;");
        // The rows are read out in full first, so the query is finished before the balances and
        // cooldowns are changed.
        ps.Bind(1, matchId);
        std::vector<std::tuple<int64_t, int64_t, int64_t>> rows;
        while (ps.Step()) rows.emplace_back(ps.Int(0), ps.Int(1), ps.Int(2));
        for (const auto& [player, charged, previous] : rows) {
            if (charged > 0 && !ChangeBalance(player, "coin", charged, "match_refund", matchId)) return Error(500, "server_error", "refund");
            // A free entry gets its earlier time back. If registration replaced 0 by 13600, this
            // writes 0 and the player may join again at once; where he has no cooldown row the
            // UPDATE changes nothing.
            if (charged == 0) {
                Statement c(db->Handle(), "UPDATE cooldowns SET next_join_time = ?3 WHERE player_id = ?1 AND match_type_id = ?2;");
                c.Bind(1, player).Bind(2, typeId).Bind(3, previous);
                c.Run();
            }
        }
        // No result is stored with it, and MatchHistory asks for one, so an undone match does not
        // show in the players' histories.
        Statement f(db->Handle(), "UPDATE matches SET finished = 1 WHERE id = ?1;");
        f.Bind(1, matchId).Run();
        return Ok({{"detail", "refunded"}});
    }
    return ApplyMatchResult(matchId, body);
}

// Credits the registered players according to the report. The rows of match_players decide who is
// credited, and the report only tells their sides, so a uuid that was not registered gets nothing.
// Both the end report and the control interface come through here, hence the own check for a
// finished match.
Reply MainServerImpl::ApplyMatchResult(const std::string& matchId, const Json& report) {
    Statement m(db->Handle(), "SELECT match_type_id, finished FROM matches WHERE id = ?1;");
    m.Bind(1, matchId);
    if (!m.Step()) return Error(404, "match_not_found", "No such match.");
    if (m.Int(1)) return Ok({{"detail", "already ended"}});
    if (!report.is_object() || !report.contains("winner_side") || !report["winner_side"].is_number_integer())
        return Error(400, "invalid", "winner_side");
    // A negative value means that no side won: everyone then gets the loser package.
    const int winner = report["winner_side"].get<int>();
    // A type that has since gone from the list gives two empty packages, so the amounts are 0 but
    // the match can still be closed.
    const Json* type = MatchType(m.Int(0));
    const Json winnerPackage = type ? type->value("winner_package", Json::object()) : Json::object();
    const Json loserPackage = type ? type->value("loser_package", Json::object()) : Json::object();
    // Side by uuid. A role, when given, decides over a plain `side`; with neither the side is -1,
    // which equals no winner because a win needs a winner of 0 or more.
    std::map<std::string, int> sides;
    if (report.contains("players") && report["players"].is_array())
        for (const auto& p : report["players"])
            if (p.is_object() && p.contains("uuid") && p["uuid"].is_string())
                sides[p["uuid"].get<std::string>()] = p.contains("role") ? RoleSide(p["role"]) : p.value("side", -1);
    std::set<std::string> deserters;
    if (report.contains("deserterPlayers") && report["deserterPlayers"].is_array())
        for (const auto& d : report["deserterPlayers"])
            if (d.is_object() && d.contains("uuid") && d["uuid"].is_string()) deserters.insert(d["uuid"].get<std::string>());
    // Removed players are included. The join supplies the uuid, the key by which the report names
    // players.
    Statement ps(db->Handle(),
                 "SELECT p.player_id, p.removed, pl.uuid FROM match_players p JOIN players pl ON pl.id = p.player_id WHERE p.match_id = ?1;");
    ps.Bind(1, matchId);
    struct Row {
        int64_t id;
        std::string removed, uuid;
    };
    std::vector<Row> rows;
    while (ps.Step()) rows.push_back({ps.Int(0), ps.Text(1), ps.Text(2)});
    for (const auto& r : rows) {
        auto side = sides.find(r.uuid);
        // With winner_side 1 a "Godfather" (role 3, side 1) wins. He gets the loser package
        // instead if he was kicked or is listed as a deserter. A killed player can still win with
        // his side.
        const bool won = winner >= 0 && side != sides.end() && side->second == winner && r.removed != "kick" && !deserters.count(r.uuid);
        const Json& package = won ? winnerPackage : loserPackage;
        if (!AddSeasonPassScore(r.id, PackageAmount(package, "seasonpass"))) return Error(500, "server_error", "season score");
        for (const char* currency : {"coin", "gem", "star"}) {
            const int64_t amount = PackageAmount(package, currency);
            // The ledger's name for gems starts with a capital, while PackageAmount needs the
            // lower-case form to search for.
            const std::string stored = std::string(currency) == "gem" ? "Gem" : currency;
            // A currency the package lacks reads as 0 and makes no ledger entry. The match id goes
            // along as the reference of the entry.
            if (amount > 0 && !ChangeBalance(r.id, stored, amount, won ? "match_win" : "match_loss", matchId))
                return Error(500, "server_error", "credit");
        }
        // Unlike the currencies above, cups are not held to amounts over 0: a loser package with
        // -3 cups lowers the player's `cup` by 3.
        const int64_t cups = PackageAmount(package, "cup");
        if (!AddLeaderboardScores(r.id, m.Int(0), matchId, cups, PackageAmount(package, "star")))
            return Error(500, "server_error", "leaderboards");
        // Chooses the counter to raise: a win of side 0 adds to liberal_wins, a win of side 1 or 2
        // to fascism_wins. Losses are split by side in the same way. The cups are added in the
        // same UPDATE.
        const bool policy = side != sides.end() && (winner == 0 || winner == 1);
        Statement u(db->Handle(), won ? (policy && side->second == 0 ? "UPDATE players SET cup = cup + ?2, liberal_wins = liberal_wins + 1 WHERE id = ?1;"
                                                                     : "UPDATE players SET cup = cup + ?2, fascism_wins = fascism_wins + 1 WHERE id = ?1;")
                                      : (side != sides.end() && side->second == 0 ? "UPDATE players SET cup = cup + ?2, liberal_loses = liberal_loses + 1 WHERE id = ?1;"
                                                                                  : "UPDATE players SET cup = cup + ?2, fascism_loses = fascism_loses + 1 WHERE id = ?1;"));
        u.Bind(1, r.id).Bind(2, cups).Run();
    }
    // From here a further report stops at the check above. The report is kept whole because
    // MatchHistory later reads roles, winner and end time from it.
    Statement f(db->Handle(), "UPDATE matches SET finished = 1, result = ?2 WHERE id = ?1;");
    f.Bind(1, matchId).Bind(2, report.dump()).Run();
    // The hooks come last, so they find the match already finished and its result stored.
    for (const auto& hook : matchResultHooks) hook(matchId, report);
    return Ok({{"detail", "credited"}});
}

// ---- routes ----

void MainServerImpl::MatchRoutes() {
    // Must run before a request arrives, since the routes below look their types up in
    // `matchTypes`.
    LoadMatchTypes();
    Get("/api/match/type/", {.auth = true}, [this](Call&) { return Ok(PublicMatchTypes()); });

    Get(R"(/api/match/type/(\d+)/can_join/)", {.auth = true}, [this](Call& call) {
        // At most nine digits are read, so the value stays below 1000000000 and `stoll` cannot
        // throw for a number too large.
        const int64_t typeId = std::stoll(call.req.matches[1].str().substr(0, 9));
        const Json* type = MatchType(typeId);
        if (!type) return Error(404, "not_found", "no such match type");
        if (maintenance) return Error(503, "maintenance_mode", "The servers are being updated.");
        if (gameServerDown || options.gameServerHost.empty()) return Error(503, "server_not_available", "No game server.");
        const Player& p = *call.player;
        if (p.blockedUntil > Now())
            return Error(403, "you_are_blocked", "You are blocked.", {{"block_info", {{"un_block_time", p.blockedUntil}}}});
        if (!RunningMatchOf(p.id).empty()) return Error(409, "ALREADY_IN_GAME", "You are in a match.");
        // A type with an entry cost is checked by balance, a free one by cooldown, the same split
        // as in RegisterMatch. Nothing is charged or started here; that happens when the match is
        // registered.
        const int64_t cost = type->value("entry_cost", Json::object()).value("amount", int64_t(0));
        if (cost <= 0 && NextJoinTime(p.id, typeId) > Now())
            return Error(409, "cooldown_active", "Wait for the next free match.", {{"next_join_time", NextJoinTime(p.id, typeId)}});
        if (cost > 0 && Balance(p.id, "coin") < cost) return Error(402, "not_enough_credits", "Not enough coins.");
        return Ok(ServersReply());
    });

    Post(R"(/api/match/type/(\d+)/can_join/refresh_time/)", {.auth = true, .idempotent = true}, [this](Call& call) {
        const int64_t typeId = std::stoll(call.req.matches[1].str().substr(0, 9));
        const Json* type = MatchType(typeId);
        if (!type) return Error(404, "not_found", "no such match type");
        if (!type->value("has_refreshable_fee", false)) return Error(400, "not_refreshable", "This match type cannot be refreshed.");
        const int64_t player = call.player->id;
        // Refused before the fee is taken, so a player does not pay to end a cooldown that has
        // already run out.
        if (NextJoinTime(player, typeId) <= Now()) return Error(409, "dont_need_refresh", "No cooldown to end.");
        const int64_t fee = type->value("refresh_fee", Json::object()).value("amount", int64_t(0));
        // The charge comes before the cooldown is cleared: a player short of coins leaves with
        // both unchanged. A fee of 0 skips the ledger and the refresh is free.
        if (fee > 0 && !ChangeBalance(player, "coin", -fee, "cooldown_refresh", std::to_string(typeId)))
            return Error(402, "not_enough_credits", "Not enough coins.");
        // 0 is also what NextJoinTime answers without a row, so a cleared cooldown reads like
        // none.
        Statement c(db->Handle(), "UPDATE cooldowns SET next_join_time = 0 WHERE player_id = ?1 AND match_type_id = ?2;");
        c.Bind(1, player).Bind(2, typeId).Run();
        return Ok({{"detail", "refreshed"}});
    });

    Post(R"(/api/match/([^/]+)/re_join/)", {.auth = true}, [this](Call& call) {
        const std::string matchId = call.req.matches[1];
        Statement m(db->Handle(), "SELECT finished FROM matches WHERE id = ?1;");
        m.Bind(1, matchId);
        // An unknown match, a finished one and one the player was removed from get the same
        // answer. Success returns the same server list as can_join.
        if (!m.Step() || m.Int(0) || !IsMatchPlayer(matchId, call.player->id, true))
            return Error(404, "match_not_found", "No such match.");
        return Ok(ServersReply());
    });

    // Makes the handler for both routes, which differ only in `kind`. The handler keeps the bare
    // pointer, so `kind` must outlive it, as a string literal does.
    auto remove = [this](const char* kind) {
        return [this, kind](Call& call) {
            const std::string matchId = call.req.matches[1];
            if (!call.body.contains("player_uuid") || !call.body["player_uuid"].is_string()) return Error(400, "invalid", "player_uuid");
            const std::string target = call.body["player_uuid"].get<std::string>();
            Statement m(db->Handle(), "SELECT host_uuid, finished FROM matches WHERE id = ?1;");
            m.Bind(1, matchId);
            if (!m.Step() || m.Int(1)) return Error(404, "match_not_found", "No such match.");
            const std::string host = m.Text(0);
            // Until a host has been reported the stored uuid is empty and nobody has a host's
            // rights; a player can then remove only himself, by a kill.
            const bool byHost = !host.empty() && host == call.player->uuid;
            const bool self = target == call.player->uuid;
            // A kill: the player's own, or the host's; a kick: the host's, of another player.
            const bool allowed = std::string(kind) == "kill" ? (self || byHost) : (byHost && !self);
            auto targetId = PlayerIdByUuid(target);
            // The target must still be in the match, so a later kick cannot replace a kill already
            // stored, nor the other way round.
            if (!allowed || !targetId || !IsMatchPlayer(matchId, *targetId, true))
                return Error(403, "permission_denied", "You may not remove this player.");
            // The stored word matters later: "kick" costs the player the win in ApplyMatchResult,
            // "kill" does not. Either one frees him to join another match.
            Statement u(db->Handle(), "UPDATE match_players SET removed = ?3 WHERE match_id = ?1 AND player_id = ?2;");
            u.Bind(1, matchId).Bind(2, *targetId).Bind(3, kind).Run();
            return Ok(Json::object());
        };
    };
    Post(R"(/api/match/([^/]+)/kill/)", {.auth = true}, remove("kill"));
    Post(R"(/api/match/([^/]+)/kick/)", {.auth = true}, remove("kick"));

    // The full profile after a match: once the caller's last match has its end report, waited
    // for up to 5 s (outside the lock, so that the report can arrive meanwhile).
    // With `limit`: the caller's last finished matches, newest first, each with the players'
    // records as they ended (the match history list).
    auto history = Wrap("/api/match/result/history/", {.auth = true}, [this](Call& call) {
        auto p = FindPlayer(call.player->id);
        if (!call.req.has_param("limit")) return Ok(FullProfile(*p, Credentials(p->id, call.deviceId, false)));
        const std::string given = call.req.get_param_value("limit");
        // The length and digit tests come first so that `stoll` gets a short plain number and
        // cannot throw. "007" passes as 7, "100" passes these tests and fails the upper limit.
        if (given.empty() || given.size() > 3 || !std::all_of(given.begin(), given.end(), [](char c) { return c >= '0' && c <= '9'; }) ||
            std::stoll(given) < 1 || std::stoll(given) > 50)
            return Error(400, "invalid", "limit: 1 to 50");
        return Ok(MatchHistory(p->id, std::stoll(given)));
    });
    // Registered on the server directly so that the wait runs before the wrapped handler.
    // LastMatchEnded takes the mutex for one short look at a time, about every 50 ms. When the
    // time is up the profile is sent as it stands.
    server.Get("/api/match/result/history/", [this, history](const httplib::Request& req, httplib::Response& res) {
        if (req.has_param("limit")) return history(req, res);
        // A steady clock, so a change of the system time cannot lengthen or cut the wait.
        // `stopping` ends it early, so a shutdown is not held up.
        const auto until = std::chrono::steady_clock::now() + std::chrono::seconds(5);
        while (!stopping && !LastMatchEnded(req.get_header_value("Authorization")) && std::chrono::steady_clock::now() < until)
            std::this_thread::sleep_for(std::chrono::milliseconds(50));
        history(req, res);
    });

    // The pattern also fits the path of the match type list, with "type" as the id, so that route
    // has to stay registered before this one.
    Get(R"(/api/match/([^/]+)/)", {.auth = true}, [this](Call& call) {
        const std::string matchId = call.req.matches[1];
        if (!IsMatchPlayer(matchId, call.player->id, false)) return Error(404, "match_not_found", "No such match.");
        Statement m(db->Handle(), "SELECT reply FROM matches WHERE id = ?1;");
        m.Bind(1, matchId);
        if (!m.Step()) return Error(404, "match_not_found", "No such match.");
        return Ok(Json::parse(m.Text(0), nullptr, false));
    });
}

// Rebuilds each finished match from its stored report, the member rows and the current profiles
// and match types. Names, avatars and packages are therefore those of today, while roles and
// winner are those of the match.
Json MainServerImpl::MatchHistory(int64_t playerId, int64_t limit) {
    Json list = Json::array();
    Statement m(db->Handle(),
                "SELECT m.id, m.match_type_id, m.result, m.created FROM matches m JOIN match_players p ON p.match_id = m.id "
                "WHERE p.player_id = ?1 AND m.finished = 1 AND m.result IS NOT NULL AND m.result != '' "
                "ORDER BY m.created DESC LIMIT ?2;");
    m.Bind(1, playerId).Bind(2, limit);
    struct Row {
        std::string id;
        int64_t type;
        std::string result;
        int64_t created;
    };
    // Gathered first because the loop below runs further queries for each match.
    std::vector<Row> rows;
    while (m.Step()) rows.push_back({m.Text(0), m.Int(1), m.Text(2), m.Int(3)});
    for (const auto& r : rows) {
        const Json report = Json::parse(r.result, nullptr, false);
        // A result that does not parse as an object is passed over, so the list can be shorter
        // than `limit`.
        if (!report.is_object()) continue;
        const int winner = report.value("winner_side", -1);
        // Role by uuid, as the report gave it, number or text. 13 is "None" in RoleSide's table
        // and stands in for a missing role.
        std::map<std::string, Json> roles;
        if (report.contains("players") && report["players"].is_array())
            for (const auto& p : report["players"])
                if (p.is_object() && p.contains("uuid") && p["uuid"].is_string()) roles[p["uuid"].get<std::string>()] = p.value("role", Json(13));
        Json players = Json::array();
        Statement ps(db->Handle(), "SELECT player_id, removed FROM match_players WHERE match_id = ?1;");
        ps.Bind(1, r.id);
        std::vector<std::pair<int64_t, std::string>> members;
        while (ps.Step()) members.emplace_back(ps.Int(0), ps.Text(1));
        for (const auto& [id, removed] : members) {
            auto p = FindPlayer(id);
            // A member whose player record is not found is left out of the match's list; the
            // others still appear.
            if (!p) continue;
            Json record = RoomRecord(*p);
            auto role = roles.find(p->uuid);
            record["role"] = role != roles.end() ? role->second : Json(13);
            // Worked out from the report, not read from a stored flag: a "Doctor" is side 0, so he
            // won if `winner` is 0 and he was not kicked.
            record["won"] = role != roles.end() && winner >= 0 && RoleSide(role->second) == winner && removed != "kick";
            players.push_back(std::move(record));
        }
        // A copy, so the fields erased and reshaped below stay as they are in `matchTypes`. A type
        // that no longer exists becomes an empty object with 0 cups.
        Json type = MatchType(r.type) ? *MatchType(r.type) : Json::object();
        type.erase("cooldown_seconds");
        // The history reads each package's coins as one amount and the cups beside them.
        type["win_cup"] = PackageAmount(type.value("winner_package", Json::object()), "cup");
        type["lose_cup"] = PackageAmount(type.value("loser_package", Json::object()), "cup");
        // Has to follow the cup lines: PackageAmount needs `items` as a list, and this turns it
        // into a single object. Items of 50 coins and 3 cups end as win_cup 3 and items {"amount":
        // 50}.
        for (const char* key : {"winner_package", "loser_package"})
            if (type.contains(key) && type[key].is_object()) type[key]["items"] = {{"amount", PackageAmount(type[key], "coin")}};
        // The end stays a number of seconds while the start goes out as text. Without a
        // whole-number end in the report, the creation time is used.
        const int64_t end = report.contains("end_time") && report["end_time"].is_number_integer() ? report["end_time"].get<int64_t>() : r.created;
        list.push_back({{"result", {{"players", players},
                                    {"match", {{"id", r.id}, {"start_time", IsoTime(r.created)}, {"end_time", end}, {"match_type", type}}}}}});
    }
    return list;
}

// True means there is nothing to wait for, which includes an unknown or expired token and a player
// without matches. It locks the mutex itself, so it must be called without holding it.
bool MainServerImpl::LastMatchEnded(const std::string& authorization) {
    const std::string prefix = "Bearer ";
    if (authorization.rfind(prefix, 0) != 0) return true;  // the route itself refuses it
    std::lock_guard<std::mutex> lock(mutex);
    Statement t(db->Handle(), "SELECT player_id FROM tokens WHERE hash = ?1 AND kind IN ('access', 'jwt') AND expires > ?2;");
    // The tokens table holds hashes, so the token after "Bearer " is hashed before the lookup.
    t.Bind(1, Platform::Sha256::Hex(authorization.substr(prefix.size()))).Bind(2, Now());
    if (!t.Step()) return true;
    Statement m(db->Handle(),
                "SELECT m.finished FROM matches m JOIN match_players p ON p.match_id = m.id WHERE p.player_id = ?1 "
                "ORDER BY m.created DESC LIMIT 1;");
    m.Bind(1, t.Int(0));
    return !m.Step() || m.Int(0) != 0;
}

void MainServerImpl::MatchInternalRoutes() {
    // Puts the key check in front of a handler, so nothing of the request is acted on before it
    // passes. These routes ask for no player login, and their handlers work from the path and body
    // without `call.player`.
    auto guarded = [this](Handler handler) {
        return [this, handler](Call& call) {
            if (!SameKey(call.req.get_header_value("X-Internal-Key"), options.internalKey))
                return Error(403, "permission_denied", "Wrong internal key.");
            return handler(call);
        };
    };
    Get(R"(/internal/player/([^/]+)/)", {}, guarded([this](Call& call) {
            auto id = PlayerIdByUuid(call.req.matches[1]);
            auto p = id ? FindPlayer(*id) : std::nullopt;
            if (!p) return Error(404, "not_found", "No such player.");
            return Ok(RoomRecord(*p));
        }));
    Post("/internal/match/", {}, guarded([this](Call& call) { return RegisterMatch(call.body); }));
    Post(R"(/internal/match/([^/]+)/host/)", {}, guarded([this](Call& call) {
             const std::string matchId = call.req.matches[1];
             if (!call.body.contains("uuid") || !call.body["uuid"].is_string()) return Error(400, "invalid", "uuid");
             auto id = PlayerIdByUuid(call.body["uuid"].get<std::string>());
             // A player already removed is still accepted as host, since only his place in the
             // match's list is asked for.
             if (!id || !IsMatchPlayer(matchId, *id, false)) return Error(404, "match_not_found", "No such player in the match.");
             // Replaces any earlier host, so a change of host is reported by calling this again;
             // kill and kick follow the new one from then on.
             Statement u(db->Handle(), "UPDATE matches SET host_uuid = ?2 WHERE id = ?1;");
             u.Bind(1, matchId).Bind(2, call.body["uuid"].get<std::string>()).Run();
             return Ok(Json::object());
         }));
    Post(R"(/internal/match/([^/]+)/end/)", {}, guarded([this](Call& call) { return EndMatch(call.req.matches[1], call.body); }));
}

void MainServerImpl::MatchControlRoutes() {
    const RouteOptions control{.control = true};
    Post(ControlPath("maintenance"), control, [this](Call& call) {
        // An empty body turns maintenance on; ending it takes an explicit "on": false. While it is
        // on, can_join answers 503.
        maintenance = call.body.value("on", true);
        return Ok(Json::object());
    });
    Post(ControlPath("game-server"), control, [this](Call& call) {
        // The default is the other way round here: an empty body marks the game server as up
        // again.
        gameServerDown = call.body.value("down", false);
        return Ok(Json::object());
    });
    Post(ControlPath(R"(match-type/(\d+))"), control, [this](Call& call) {
        const int64_t id = std::stoll(call.req.matches[1].str().substr(0, 9));
        for (auto& t : matchTypes)
            if (t.value("id", int64_t(-1)) == id) {
                // Changes the list in memory only, so the edit is gone once LoadMatchTypes builds
                // it anew. Values are replaced whole: a new winner_package must bring all its
                // items. The id stays, as lookups depend on it.
                for (auto& [k, v] : call.body.items())
                    if (k != "id") t[k] = v;
                return Ok(t);
            }
        return Error(404, "not_found", "no such match type");
    });
    Post(ControlPath("match"), control, [this](Call& call) { return RegisterMatch(call.body); });
    // Goes straight to the result intake, so "not_started" has no effect here and the body must
    // carry a winner_side.
    Post(ControlPath(R"(match/([^/]+)/result)"), control, [this](Call& call) { return ApplyMatchResult(call.req.matches[1], call.body); });
}

}  // namespace Servers::MainServer
