// Leaderboards and live-ops events. Periods follow the server's clock in UTC: daily from 00:00,
// weekly from Saturday 00:00, monthly in 30-day periods from the seed's epoch, total from the
// epoch for a century. Scores are kept per board and period start, so a period's final ranking
// stays as that board's history once the clock passes its end. Ranking: score descending, then
// who reached the score first.
//
// Scores come only from the match-result intake (once per match): the cups of the player's
// package go to the cup boards; a match of the running event's type adds its stars to that
// event's board and issues one ticket. Boards, events and their seeded players come from the
// seed's "leaderboards" and "events" sections the first time the database has no boards.
#include <algorithm>

#include "platform/core/Debug.h"
#include "platform/io/Sha256.h"
#include "servers/SqliteStatement.h"
#include "servers/mainserver/MainServerImpl.h"

namespace Servers::MainServer {

namespace {

constexpr int64_t Day = 86400;
constexpr int64_t Week = 7 * Day;
// Month periods are a fixed 30 days counted from the epoch, so they do not line up with calendar
// months.
constexpr int64_t Month = 30 * Day;
constexpr int64_t Century = 36500 * Day;
// 1970-01-03, a Saturday.
constexpr int64_t FirstSaturday = 2 * Day;
// The last rank the total board's route gives as a number; anything beyond it is answered as
// "+10000".
constexpr int64_t TotalRankCap = 10000;

// Rounds `t` down to the nearest period boundary at `origin` plus a whole number of lengths. C++
// division truncates towards zero, so times before the origin need the extra step down:
// FloorTo(-1, 0, 86400) first gets k = 0 with remainder -1, then k = -1, and returns -86400.
// `length` must not be zero.
int64_t FloorTo(int64_t t, int64_t origin, int64_t length) {
    int64_t k = (t - origin) / length;
    if ((t - origin) % length < 0) --k;
    return origin + k * length;
}

// An unrecognised word gets a century, the same as "total". Event boards carry their own duration
// and do not take it from here.
int64_t PeriodLength(const std::string& period) {
    if (period == "daily") return Day;
    if (period == "weekly") return Week;
    if (period == "monthly") return Month;
    return Century;
}

// One row of the leaderboards table. `start` and `duration` place the single period of an event
// board; for the other boards `start` stays 0 and PeriodStart works out the current period from
// the clock.
struct Board {
    int64_t id = 0, kindId = 0, topPlayers = 0, start = 0, duration = 0;
    std::string name, period, sortingKey;
    Json banner, rewards;
};

// One line of a ranking. It holds no position: the index in the vector that Ranking returns is the
// zero-based place.
struct Ranked {
    int64_t playerId = 0, score = 0;
    std::string profileName, avatar, frame, nameplate;
};

}  // namespace

// ---- boards ----

namespace {

// Reads by column number, so the order here must match BoardColumns exactly. The caller must have
// stepped the statement onto a row; the result always holds a board.
std::optional<Board> ReadBoard(Statement& s) {
    Board b;
    b.id = s.Int(0);
    b.kindId = s.Int(1);
    b.name = s.Text(2);
    b.period = s.Text(3);
    b.sortingKey = s.Text(4);
    b.topPlayers = s.Int(5);
    // With exceptions turned off, bad JSON gives a discarded value instead of throwing. BoardReply
    // leaves out a banner that is not an object, so it needs no repair here.
    b.banner = Json::parse(s.Text(6), nullptr, false);
    b.rewards = Json::parse(s.Text(7), nullptr, false);
    b.start = s.Int(8);
    b.duration = s.Int(9);
    // Rewards go into replies as they are, so anything but an array is replaced by an empty one.
    if (b.rewards.is_discarded() || !b.rewards.is_array()) b.rewards = Json::array();
    return b;
}

// Callers append their own WHERE and ORDER BY, which is why the text ends in a space and has no
// semicolon.
constexpr const char* BoardColumns =
    "SELECT id, kind_id, name, period, sorting_key, top_players_count, banner, rewards, start, duration FROM leaderboards ";

// The epoch is the origin of monthly periods and the one start of total boards. Stored scores are
// keyed by period start, so changing it in the seed of a database in use makes those boards look
// under other keys and no longer find their old scores. A missing or non-integer value counts as
// 0.
int64_t Epoch(const Seed& seed) {
    auto it = seed.sections.find("leaderboards");
    if (it == seed.sections.end() || !it->second.is_object()) return 0;
    const auto& e = it->second.value("epoch", Json());
    return e.is_number_integer() ? e.get<int64_t>() : 0;
}

// The start of the period holding `t`.
int64_t PeriodStart(const Board& b, int64_t t, int64_t epoch) {
    // An event board has one period wherever `t` lies, and its scores are stored under this same
    // start.
    if (b.period == "event") return b.start;
    if (b.period == "daily") return FloorTo(t, 0, Day);
    // For t = 1000000, (1000000 - 172800) / 604800 gives 1, so the week starts at 777600, which is
    // 10 January 1970, a Saturday.
    if (b.period == "weekly") return FloorTo(t, FirstSaturday, Week);
    if (b.period == "monthly") return FloorTo(t, epoch, Month);
    // Total boards, and those with an unknown period word, use one fixed start, so their scores
    // are never split.
    return epoch;
}

// Returns the whole ranking of one board and period, not just the top, because BoardReply also
// looks for the caller's own place. Deleted players are filtered out here while their scores stay
// stored, so those below them move up. The player id settles any tie left, which keeps the order
// stable between calls.
std::vector<Ranked> Ranking(sqlite3* db, int64_t boardId, int64_t periodStart) {
    Statement s(db,
                "SELECT s.player_id, s.score, COALESCE(p.profile_name, ''), p.avatar, p.frame, p.nameplate FROM leaderboard_scores s "
                "JOIN players p ON p.id = s.player_id WHERE s.leaderboard_id = ?1 AND s.period_start = ?2 AND p.deleted = 0 "
                "ORDER BY s.score DESC, s.reached ASC, s.player_id ASC;");
    s.Bind(1, boardId).Bind(2, periodStart);
    std::vector<Ranked> rows;
    while (s.Step()) rows.push_back({s.Int(0), s.Int(1), s.Text(2), s.Text(3), s.Text(4), s.Text(5)});
    return rows;
}

// `position` is the zero-based index in the ranking; the rank sent is one higher.
Json PlayerJson(const Ranked& r, size_t position) {
    return Json{{"rank", int64_t(position) + 1}, {"profile_name", r.profileName}, {"avatar", {{"current", r.avatar}}},
                {"frame", r.frame}, {"id", r.playerId}, {"score", r.score}};
}

// The board's reply for one period; playerRank as the route words it.
Json BoardReply(const Board& b, const std::vector<Ranked>& rows, int64_t playerId, bool zeroBased) {
    Json top = Json::array();
    // The list stops at the board's own limit or at the end of the ranking, whichever comes first.
    for (size_t i = 0; i < rows.size() && int64_t(i) < b.topPlayers; ++i) top.push_back(PlayerJson(rows[i], i));
    // A player without a score in this period keeps "-" and 0. The search covers every row, so
    // someone in place 500 of a board that lists 30 still gets a rank.
    std::string rank = "-";
    int64_t score = 0;
    for (size_t i = 0; i < rows.size(); ++i)
        if (rows[i].playerId == playerId) {
            // Only the caller's own rank follows `zeroBased`; the ranks inside top_players start
            // at 1 either way. The leader reads "0" with it set and "1" without.
            rank = std::to_string(zeroBased ? int64_t(i) : int64_t(i) + 1);
            score = rows[i].score;
        }
    Json board{{"id", b.id}, {"name", b.name}};
    if (b.banner.is_object()) board["banner"] = b.banner;
    return Json{{"top_players", top}, {"leaderboard", board}, {"leaderboard_rewards", b.rewards}, {"player_rank", rank},
                {"player_score", score}};
}

// Adds to the player's score for the period, or creates the row. `reached` is a counter over the
// whole table, not a time: each change takes the highest value plus one. If A gets to 50 with
// counter 7 and B gets to 50 with counter 8, A ranks first. A negative amount lowers the score and
// renews the counter too.
bool AddScore(sqlite3* db, int64_t boardId, int64_t periodStart, int64_t playerId, int64_t amount) {
    Statement s(db,
                "INSERT INTO leaderboard_scores (leaderboard_id, period_start, player_id, score, reached) VALUES "
                "(?1, ?2, ?3, ?4, (SELECT COALESCE(MAX(reached), 0) + 1 FROM leaderboard_scores)) "
                "ON CONFLICT (leaderboard_id, period_start, player_id) DO UPDATE SET score = score + excluded.score, "
                "reached = excluded.reached;");
    s.Bind(1, boardId).Bind(2, periodStart).Bind(3, playerId).Bind(4, amount);
    return s.Run();
}

}  // namespace

// Books one match for one player: cups to the ordinary boards, then stars and a ticket to the
// running event. False means a write failed, possibly after earlier ones went through, so the
// caller must undo the whole if it needs all or nothing. Having no running event counts as
// success.
bool MainServerImpl::AddLeaderboardScores(int64_t playerId, int64_t matchTypeId, const std::string& matchId, int64_t cups,
                                          int64_t stars) {
    // One reading of the clock serves all boards and the event lookup, so a match booked around
    // midnight cannot be split between two moments.
    const int64_t now = Now();
    const int64_t epoch = Epoch(seed);
    // Cups may be negative, and a loss is then taken off the scores; only zero is skipped, which
    // also leaves the tie order alone.
    if (cups != 0) {
        Statement s(db->Handle(), (std::string(BoardColumns) + "WHERE period <> 'event';").c_str());
        // The boards are collected first, so the score writes begin only after the query has been
        // read to its end.
        std::vector<Board> boards;
        while (s.Step()) boards.push_back(*ReadBoard(s));
        for (const auto& b : boards)
            if (!AddScore(db->Handle(), b.id, PeriodStart(b, now, epoch), playerId, cups)) return false;
    }
    // The window includes the start and excludes the end: with start 100 and duration 50, times
    // 100 to 149 match. If several events share the match type, only the one that started first
    // counts, with the lower id deciding a tie.
    Statement e(db->Handle(),
                "SELECT id, leaderboard_id, start FROM events WHERE match_type_id = ?1 AND start <= ?2 AND ?2 < start + duration "
                "ORDER BY start, id LIMIT 1;");
    e.Bind(1, matchTypeId).Bind(2, now);
    if (!e.Step()) return true;
    const int64_t eventId = e.Int(0), boardId = e.Int(1), start = e.Int(2);
    // The event's own start is the period key, the same one that PeriodStart gives for an event
    // board. A match without stars leaves the board alone but still gets its ticket below.
    if (stars > 0 && !AddScore(db->Handle(), boardId, start, playerId, stars)) return false;
    // The code is built from the salt, event, player and match, so the same match gives the same
    // code again. For event 3 it is "T3-" followed by eight hex digits.
    const std::string code = "T" + std::to_string(eventId) + "-" +
                             Platform::Sha256::Hex(salt + "|" + std::to_string(eventId) + "|" + std::to_string(playerId) + "|" + matchId).substr(0, 8);
    // OR IGNORE makes a row that collides with a uniqueness constraint a silent success instead of
    // a failed booking.
    Statement t(db->Handle(),
                "INSERT OR IGNORE INTO event_tickets (event_id, player_id, match_id, ticket, event_result) VALUES (?1, ?2, ?3, ?4, ?5);");
    t.Bind(1, eventId).Bind(2, playerId).Bind(3, matchId).Bind(4, code).Bind(5, std::max<int64_t>(0, stars));
    return t.Run();
}

// Adds the match types that the seed's events bring along to the known ones. Entries that are not
// well formed are passed over, and only the first type of each event is looked at, the same one
// that SeedLeaderboards stores as the event's match_type_id.
void MainServerImpl::AddEventMatchTypes() {
    auto it = seed.sections.find("events");
    if (it == seed.sections.end() || !it->second.is_array()) return;
    for (const auto& e : it->second) {
        if (!e.is_object() || !e.contains("match_type") || !e["match_type"].is_array() || e["match_type"].empty()) continue;
        const Json& type = e["match_type"][0];
        if (!type.is_object() || !type.contains("id") || !type["id"].is_number_integer()) continue;
        // The lookup keeps an id from being added twice, so a type already known wins over the
        // event's copy.
        if (!MatchType(type["id"].get<int64_t>())) matchTypes.push_back(Json(type));
    }
}

// Fills boards, players, scores and events in one transaction. Any existing board stops it, so
// later edits to the seed do not reach a database that was already filled.
void MainServerImpl::SeedLeaderboards() {
    {
        // The block ends this statement's life before the transaction below begins.
        Statement any(db->Handle(), "SELECT COUNT(*) FROM leaderboards;");
        if (any.Step() && any.Int(0) > 0) return;
    }
    auto lb = seed.sections.find("leaderboards");
    if (lb == seed.sections.end() || !lb->second.is_object()) return;
    const Json& section = lb->second;
    const int64_t now = Now();
    const int64_t epoch = Epoch(seed);
    if (!db->Begin()) return;
    // Carries the first failure through to the end: every later write is joined with &&, so it is
    // skipped once this is false.
    bool ok = true;
    auto addBoard = [&](const Board& b) {
        Statement s(db->Handle(),
                    "INSERT INTO leaderboards (id, kind_id, name, period, sorting_key, top_players_count, banner, rewards, start, duration) "
                    "VALUES (?1, ?2, ?3, ?4, ?5, ?6, ?7, ?8, ?9, ?10);");
        s.Bind(1, b.id).Bind(2, b.kindId).Bind(3, b.name).Bind(4, b.period).Bind(5, b.sortingKey).Bind(6, b.topPlayers)
            .Bind(7, b.banner.is_object() ? b.banner.dump() : std::string("null")).Bind(8, b.rewards.dump()).Bind(9, b.start)
            .Bind(10, b.duration);
        ok = ok && s.Run();
    };
    std::vector<Board> boards;
    for (const auto& j : section.value("boards", Json::array())) {
        if (!j.is_object() || !j.contains("id") || !j["id"].is_number_integer()) continue;
        Board b;
        b.id = j["id"].get<int64_t>();
        b.kindId = j.value("kind_id", b.id);
        b.name = j.value("name", std::string());
        b.period = j.value("period", std::string("total"));
        b.sortingKey = j.value("sorting_key", std::string("cup"));
        b.topPlayers = j.value("top_players_count", int64_t(30));
        b.banner = j.value("banner", Json());
        b.rewards = j.value("rewards", Json::array());
        b.duration = PeriodLength(b.period);
        // The board's `start` is left at 0, as PeriodStart computes it for every period word
        // except "event".
        addBoard(b);
        boards.push_back(b);
    }
    // The seeded players, by profile name for the events' scores.
    std::map<std::string, int64_t> byName;
    for (const auto& p : section.value("players", Json::array())) {
        if (!p.is_object()) continue;
        auto player = CreatePlayer(std::nullopt);
        if (!player) {
            // Leaving the loop is enough, since the false flag stops the remaining writes and
            // leads to the rollback.
            ok = false;
            break;
        }
        const std::string name = p.value("profile_name", std::string());
        Statement u(db->Handle(), "UPDATE players SET profile_name = ?2, avatar = ?3, frame = ?4 WHERE id = ?1;");
        u.Bind(1, player->id).Bind(2, name).Bind(3, p.value("avatar", std::string("1"))).Bind(4, p.value("frame", std::string("1")));
        ok = ok && u.Run();
        // emplace keeps the first player when a name appears twice, so event scores under that
        // name go to the earlier one.
        byName.emplace(name, player->id);
        for (const auto& b : boards) {
            const Json scores = p.value("scores", Json::object()), previous = p.value("previous", Json::object());
            // Seed scores are given per period word, so every board with the same word receives
            // the same number.
            const int64_t start = PeriodStart(b, now, epoch);
            if (scores.contains(b.period) && scores[b.period].is_number_integer())
                ok = ok && AddScore(db->Handle(), b.id, start, player->id, scores[b.period].get<int64_t>());
            // One second before the current period lies in the one before it, and flooring that
            // time gives its start. These scores are what the history route shows right after
            // seeding.
            if (previous.contains(b.period) && previous[b.period].is_number_integer())
                ok = ok && AddScore(db->Handle(), b.id, PeriodStart(b, start - 1, epoch), player->id, previous[b.period].get<int64_t>());
        }
    }
    auto ev = seed.sections.find("events");
    const Json events = ev != seed.sections.end() && ev->second.is_array() ? Json(ev->second) : Json::array();
    for (const auto& e : events) {
        if (!e.is_object() || !e.contains("id") || !e["id"].is_number_integer()) continue;
        const Json types = e.value("match_type", Json::array());
        // A match reaches an event through its match type, so an event without one could never
        // collect scores.
        if (!types.is_array() || types.empty() || !types[0].is_object()) {
            Platform::Debug::LogWarning("[MainServer]: event " + std::to_string(e["id"].get<int64_t>()) + " has no match type; left out");
            continue;
        }
        Board b;
        b.id = e.value("leaderboard_id", int64_t(0));
        b.kindId = b.id;
        b.name = e.value("name", std::string());
        b.period = "event";
        b.sortingKey = e.value("leaderboard_sorting_key", std::string("star"));
        b.topPlayers = 10;
        b.banner = Json();
        b.rewards = Json::array();
        // The offset is relative to the moment of seeding, so -3600 makes an event that has been
        // running for an hour.
        b.start = now + e.value("start_offset_seconds", int64_t(0));
        b.duration = e.value("duration", int64_t(0));
        addBoard(b);
        // The record keeps the seed's remaining fields for replies. What is dropped is either
        // needed only for seeding or, like the match type, put back by the event routes from the
        // live list.
        Json record = e;
        record.erase("start_offset_seconds");
        record.erase("scores");
        record.erase("match_type");
        Statement s(db->Handle(), "INSERT INTO events (id, record, start, duration, leaderboard_id, match_type_id) VALUES (?1, ?2, ?3, ?4, ?5, ?6);");
        s.Bind(1, e["id"].get<int64_t>()).Bind(2, record.dump()).Bind(3, b.start).Bind(4, b.duration).Bind(5, b.id)
            .Bind(6, types[0].value("id", int64_t(0)));
        ok = ok && s.Run();
        for (const auto& sc : e.value("scores", Json::array())) {
            // Names that belong to no seeded player are passed over without failing the seed.
            auto who = byName.find(sc.value("profile_name", std::string()));
            if (who != byName.end() && sc.contains("score") && sc["score"].is_number_integer())
                ok = ok && AddScore(db->Handle(), b.id, b.start, who->second, sc["score"].get<int64_t>());
        }
    }
    // A failed commit falls through to the rollback as well. The table then stays empty, so the
    // next start tries again.
    if (ok && db->Commit()) return;
    db->Rollback();
    Platform::Debug::LogError("[MainServer]: the leaderboard seed could not be stored");
}

// Seeds first, then registers the read-only routes, so the first request already finds the boards.
void MainServerImpl::LeaderboardRoutes() {
    SeedLeaderboards();

    // Finds event boards too, so the routes by id serve them although the list leaves them out.
    // Handlers take a copy of this lambda because they run after this method has returned.
    auto findBoard = [this](int64_t id) -> std::optional<Board> {
        Statement s(db->Handle(), (std::string(BoardColumns) + "WHERE id = ?1;").c_str());
        s.Bind(1, id);
        if (!s.Step()) return std::nullopt;
        return ReadBoard(s);
    };

    Get("/api/leaderboard/", {.auth = true}, [this](Call&) {
        Statement s(db->Handle(), (std::string(BoardColumns) + "WHERE period <> 'event' ORDER BY id;").c_str());
        Json out = Json::array();
        const int64_t now = Now(), epoch = Epoch(seed);
        while (s.Step()) {
            const Board b = *ReadBoard(s);
            out.push_back({{"id", b.id},
                           {"start_datetime", PeriodStart(b, now, epoch)},
                           {"leaderboard_type",
                            {{"id", b.kindId}, {"name", b.name}, {"sorting_key", b.sortingKey}, {"top_players_count", b.topPlayers},
                             {"duration", PeriodLength(b.period)}}}});
        }
        return Ok(out);
    });

    Get("/api/leaderboard/total/", {.auth = true}, [this](Call& call) {
        Statement s(db->Handle(), (std::string(BoardColumns) + "WHERE period = 'total' ORDER BY id LIMIT 1;").c_str());
        // Without a total board the reply keeps its usual shape, with the caller shown as
        // unranked.
        if (!s.Step()) return Ok({{"top_players", Json::array()}, {"player_rank", "+10000"}, {"player_score", 0}});
        const Board b = *ReadBoard(s);
        const auto rows = Ranking(db->Handle(), b.id, PeriodStart(b, Now(), Epoch(seed)));
        Json reply = BoardReply(b, rows, call.player->id, false);
        const std::string rank = reply["player_rank"].get<std::string>();
        // The test for "-" must come first, because std::stoll throws on it. Rank 10000 is still
        // sent as a number; 10001 becomes "+10000".
        if (rank == "-" || std::stoll(rank) > TotalRankCap) reply["player_rank"] = "+10000";
        return Ok(Json{{"top_players", reply["top_players"]}, {"player_rank", reply["player_rank"]}, {"player_score", reply["player_score"]}});
    });

    Get(R"(/api/leaderboard/(\d{1,9})/)", {.auth = true}, [this, findBoard](Call& call) {
        // The pattern allows at most nine digits, so the conversion cannot overflow.
        auto b = findBoard(std::stoll(call.req.matches[1]));
        if (!b) return Error(404, "not_found", "No such leaderboard.");
        const auto rows = Ranking(db->Handle(), b->id, PeriodStart(*b, Now(), Epoch(seed)));
        return Ok(BoardReply(*b, rows, call.player->id, true));
    });

    Get(R"(/api/leaderboard/(\d{1,9})/history/)", {.auth = true}, [this, findBoard](Call& call) {
        auto b = findBoard(std::stoll(call.req.matches[1]));
        if (!b) return Error(404, "not_found", "No such leaderboard.");
        std::vector<Ranked> rows;
        // Total and event boards have one period: nothing closed before it.
        if (b->period == "daily" || b->period == "weekly" || b->period == "monthly") {
            const int64_t epoch = Epoch(seed);
            // The inner call finds the current period's start, and the second before it belongs to
            // the period that closed last. At noon on a daily board this gives yesterday's 00:00.
            rows = Ranking(db->Handle(), b->id, PeriodStart(*b, PeriodStart(*b, Now(), epoch) - 1, epoch));
        }
        return Ok(BoardReply(*b, rows, call.player->id, false));
    });

    // ---- events ----
    auto eventJson = [this](Statement& s) {
        // The stored record is the base, and the table's columns are written over it, so they win
        // over fields of the same name. A damaged record still gives a usable event.
        Json e = Json::parse(s.Text(1), nullptr, false);
        if (!e.is_object()) e = Json::object();
        const int64_t id = s.Int(0), start = s.Int(2), duration = s.Int(3);
        const int64_t now = Now();
        e["id"] = id;
        e["start_datetime"] = start;
        e["duration"] = duration;
        // 0 is before the start, 1 running, 2 over. With start 100 and duration 50, time 99 gives
        // 0, 149 gives 1 and 150 gives 2. It is worked out on each request, so nothing has to be
        // updated when an event ends.
        e["state"] = now < start ? 0 : now < start + duration ? 1 : 2;
        e["leaderboard_id"] = s.Int(4);
        const Json* type = MatchType(s.Int(5));
        e["match_type"] = type ? Json::array({*type}) : Json::array();
        // Removes the field from the reply's copy only; the server's own match type keeps it.
        if (type) e["match_type"][0].erase("cooldown_seconds");
        return e;
    };
    constexpr const char* EventColumns = "SELECT id, record, start, duration, leaderboard_id, match_type_id FROM events ";

    Get("/api/event/", {.auth = true}, [this, eventJson, EventColumns](Call&) {
        Statement s(db->Handle(), (std::string(EventColumns) + "ORDER BY start, id;").c_str());
        Json results = Json::array();
        while (s.Step()) results.push_back(eventJson(s));
        return Ok(Json{{"results", results}});
    });

    Get(R"(/api/event/(\d{1,9})/)", {.auth = true}, [this, eventJson, EventColumns](Call& call) {
        Statement s(db->Handle(), (std::string(EventColumns) + "WHERE id = ?1;").c_str());
        s.Bind(1, int64_t(std::stoll(call.req.matches[1])));
        if (!s.Step()) return Error(404, "not_found", "No such event.");
        return Ok(eventJson(s));
    });

    Get(R"(/api/event/(\d{1,9})/tickets/)", {.auth = true}, [this](Call& call) {
        Statement s(db->Handle(), "SELECT ticket, event_result, id FROM event_tickets WHERE event_id = ?1 AND player_id = ?2 ORDER BY id;");
        s.Bind(1, int64_t(std::stoll(call.req.matches[1]))).Bind(2, call.player->id);
        Json out = Json::array();
        while (s.Step()) out.push_back({{"ticket", s.Text(0)}, {"event_result", s.Int(1)}, {"id", s.Int(2)}});
        return Ok(out);
    });

    Get(R"(/api/event/(\d{1,9})/results)", {.auth = true}, [this](Call& call) {
        Statement s(db->Handle(), "SELECT leaderboard_id, start, duration FROM events WHERE id = ?1;");
        const int64_t id = std::stoll(call.req.matches[1]);
        s.Bind(1, id);
        if (!s.Step()) return Error(404, "not_found", "No such event.");
        const int64_t board = s.Int(0), start = s.Int(1), duration = s.Int(2);
        // Until the event is over its results are an empty list, not an error, so no provisional
        // winners are shown.
        if (Now() < start + duration) return Ok(Json::array());
        Json winners = Json::array();
        const auto rows = Ranking(db->Handle(), board, start);
        // At most ten winners, in ranking order; fewer if fewer players scored.
        for (size_t i = 0; i < rows.size() && i < 10; ++i) {
            const auto& r = rows[i];
            winners.push_back({{"id", r.playerId}, {"score", r.score}, {"profile_name", r.profileName}, {"avatar", {{"current", r.avatar}}},
                               {"frame", r.frame}, {"nameplate", r.nameplate}});
        }
        return Ok(Json::array({Json{{"id", id}, {"winners", winners}}}));
    });
}

}  // namespace Servers::MainServer
