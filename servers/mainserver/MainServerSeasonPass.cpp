// The season pass: the running season, its levels and rewards, each player's score and
// subscription, and the claims. A claim is checked and granted in one transaction (the
// wrapper's), a claim row is unique per player and reward, and each item goes through the
// ledger with the reference (player, season, reward), so a reward is never granted twice.
// Seasons come from the seed's "season_pass" section the first time the database has none;
// a seeded season starts at the server's clock plus its "start_offset_seconds".
#include <algorithm>
#include <cctype>

#include "platform/core/Debug.h"
#include "servers/SqliteStatement.h"
#include "servers/mainserver/MainServerImpl.h"

namespace Servers::MainServer {

namespace {

// In-memory copy of a seasons row. The season runs in the half-open span from start up to, but not
// including, start + duration, on the same clock as Now().
struct Season {
    int64_t id = 0;
    std::string name;
    Json config, progressFactor, plans;
    int64_t start = 0, duration = 0;
};

// Reads the columns by position, so the order here must match SeasonColumns. The statement must
// already stand on a row. Parsing runs with exceptions off: malformed JSON text gives a discarded
// value instead of a throw, and the season is returned all the same.
std::optional<Season> ReadSeason(Statement& s) {
    Season season;
    season.id = s.Int(0);
    season.name = s.Text(1);
    season.config = Json::parse(s.Text(2), nullptr, false);
    season.progressFactor = Json::parse(s.Text(3), nullptr, false);
    season.start = s.Int(4);
    season.duration = s.Int(5);
    season.plans = Json::parse(s.Text(6), nullptr, false);
    return season;
}

// Ends in a space because findSeason appends its WHERE clause directly. Adding or moving a column
// means changing the indexes in ReadSeason too.
constexpr const char* SeasonColumns = "SELECT id, name, config, progress_factor, start, duration, plans FROM seasons ";

// The owned-asset kind of a resource type, or "" for a countable one.
std::string AssetKindOf(int64_t type) {
    // The texts become the kind column of the owned table. The claim route branches on the result:
    // a named kind is stored as an asset, while the empty text sends the item to the player's
    // balance.
    switch (type) {
        case 1: return "avatar";
        case 2: return "sticker";
        case 3: return "frame";
        case 4: return "background";
        case 5: return "nameplate";
        default: return "";
    }
}

}  // namespace

// If seasons overlap, the latest start wins, and on equal starts the lowest id. With start 100 and
// duration 50 a season is running at 100 and at 149, and over at 150.
std::optional<int64_t> MainServerImpl::RunningSeasonId() {
    Statement s(db->Handle(), "SELECT id FROM seasons WHERE start <= ?1 AND ?1 < start + duration ORDER BY start DESC, id LIMIT 1;");
    s.Bind(1, Now());
    if (!s.Step()) return std::nullopt;
    return s.Int(0);
}

// Score goes to the running season alone. With no season running, or an amount of zero or less,
// nothing is written and the result is still true, so false means a failed database write and not
// a lost score.
bool MainServerImpl::AddSeasonPassScore(int64_t playerId, int64_t amount) {
    if (amount <= 0) return true;
    auto season = RunningSeasonId();
    if (!season) return true;
    // The first score creates the player's row and later ones add to it: 30 and then 20 leave 50.
    // The conflict clause needs (player_id, season_id) to be unique in the table.
    Statement s(db->Handle(),
                "INSERT INTO season_status (player_id, season_id, score) VALUES (?1, ?2, ?3) "
                "ON CONFLICT (player_id, season_id) DO UPDATE SET score = score + excluded.score;");
    s.Bind(1, playerId).Bind(2, *season).Bind(3, amount);
    return s.Run();
}

// Marks the player as premium in the running season if the sku belongs to it. Unlike
// AddSeasonPassScore, having no running season counts as failure here, since there would be
// nothing to deliver for the purchase.
bool MainServerImpl::FulfilSeasonPassPurchase(int64_t playerId, const std::string& sku) {
    auto season = RunningSeasonId();
    if (!season) return false;
    Statement s(db->Handle(), "SELECT plans FROM seasons WHERE id = ?1;");
    s.Bind(1, *season);
    if (!s.Step()) return false;
    const Json plans = Json::parse(s.Text(0), nullptr, false);
    // A sku counts when a plan with plan_type 1 lists it under shop_packages. A plan without a
    // plan_type reads as -1 and is passed over, and plans that are no array sell nothing.
    bool sold = false;
    if (plans.is_array())
        for (const auto& plan : plans)
            if (plan.is_object() && plan.value("plan_type", int64_t(-1)) == 1)
                for (const auto& p : plan.value("shop_packages", Json::array()))
                    if (p.is_object() && p.value("sku", std::string()) == sku) sold = true;
    if (!sold) return false;
    // The update touches the subscription alone, so score earned before the purchase is kept and
    // lower levels open at once for premium claims. Repeating it changes nothing.
    Statement u(db->Handle(),
                "INSERT INTO season_status (player_id, season_id, subscription_type) VALUES (?1, ?2, 1) "
                "ON CONFLICT (player_id, season_id) DO UPDATE SET subscription_type = 1;");
    u.Bind(1, playerId).Bind(2, *season);
    return u.Run();
}

// Fills the three season tables in one transaction, or leaves them empty. Later edits to the seed
// do not reach a database that already holds a season.
void MainServerImpl::SeedSeasonPass() {
    {
        // The inner block ends this statement's life before the transaction below begins.
        Statement any(db->Handle(), "SELECT COUNT(*) FROM seasons;");
        if (any.Step() && any.Int(0) > 0) return;
    }
    auto it = seed.sections.find("season_pass");
    // A seed without this section is allowed: the server then has no seasons, and the routes
    // answer accordingly.
    if (it == seed.sections.end() || !it->second.is_object()) return;
    const Json seasons = it->second.value("seasons", Json::array());
    if (!seasons.is_array()) return;
    if (!db->Begin()) return;
    bool ok = true;
    // Entries that are no object or lack an integer id are skipped, and the remaining seasons are
    // still stored.
    for (const auto& s : seasons) {
        if (!s.is_object() || !s.contains("id") || !s["id"].is_number_integer()) continue;
        const int64_t id = s["id"].get<int64_t>();
        Statement add(db->Handle(),
                      "INSERT INTO seasons (id, name, config, progress_factor, start, duration, plans) VALUES (?1, ?2, ?3, ?4, ?5, ?6, ?7);");
        // JSON parts are stored as dumped text, which ReadSeason parses back. The start is
        // relative to the clock: at time 1000 an offset of -100 with duration 500 gives a season
        // from 900 to 1400, already running when seeded.
        add.Bind(1, id)
            .Bind(2, s.value("name", std::string()))
            .Bind(3, s.value("config", Json::object()).dump())
            .Bind(4, s.value("progress_factor", Json::object()).dump())
            .Bind(5, Now() + s.value("start_offset_seconds", int64_t(0)))
            .Bind(6, s.value("duration", int64_t(0)))
            .Bind(7, s.value("plans", Json::array()).dump());
        // Once one insert has failed, the short circuit keeps the later ones from running. The
        // loops still go round to the end, and the single check after them rolls everything back.
        ok = ok && add.Run();
        // Rewards point at their level by level id alone, without the season, so level ids must
        // differ between seasons too. Otherwise one season's level would also list the other's
        // rewards.
        for (const auto& level : s.value("levels", Json::array())) {
            Statement l(db->Handle(),
                        "INSERT INTO season_levels (id, season_id, level_number, required_score) VALUES (?1, ?2, ?3, ?4);");
            l.Bind(1, level.value("id", int64_t(0))).Bind(2, id).Bind(3, level.value("level_number", int64_t(0)))
                .Bind(4, level.value("required_score", int64_t(0)));
            ok = ok && l.Run();
            for (const auto& reward : level.value("rewards", Json::array())) {
                Statement r(db->Handle(),
                            "INSERT INTO season_rewards (id, level_id, subscription_type, package) VALUES (?1, ?2, ?3, ?4);");
                r.Bind(1, reward.value("id", int64_t(0))).Bind(2, level.value("id", int64_t(0)))
                    .Bind(3, reward.value("subscription_type", int64_t(0)))
                    .Bind(4, reward.value("reward_package", Json::object()).dump());
                ok = ok && r.Run();
            }
        }
    }
    // A commit that fails falls through to the rollback as well. The seasons table then stays
    // empty, so the next start passes the count check above and tries the seed again.
    if (ok && db->Commit()) return;
    db->Rollback();
    Platform::Debug::LogError("[MainServer]: the season pass seed could not be stored");
}

// Seeds first, so that a new database has its seasons before a route can be asked for them. The
// small lambdas below are copied into the handlers, which outlive this call.
void MainServerImpl::SeasonPassRoutes() {
    SeedSeasonPass();

    // Finds a season whether or not it is running, so levels and status of a finished one can
    // still be read. The time check is left to the claim route.
    auto findSeason = [this](int64_t id) -> std::optional<Season> {
        Statement s(db->Handle(), (std::string(SeasonColumns) + "WHERE id = ?1;").c_str());
        s.Bind(1, id);
        if (!s.Step()) return std::nullopt;
        return ReadSeason(s);
    };
    // The player's row: score, subscription type.
    auto status = [this](int64_t player, int64_t season) {
        // A player without a row reads as score 0 and subscription 0, the same as one who has not
        // scored yet. No row is created by looking.
        Statement s(db->Handle(), "SELECT score, subscription_type FROM season_status WHERE player_id = ?1 AND season_id = ?2;");
        s.Bind(1, player).Bind(2, season);
        return s.Step() ? std::make_pair(s.Int(0), s.Int(1)) : std::make_pair(int64_t(0), int64_t(0));
    };
    // Ids beyond what a client holds are no season, not an error of ours.
    auto idOf = [](const std::string& text) -> std::optional<int64_t> {
        // Nine digits stay below 1000000000, so std::stoll cannot overflow and throw; a ten-digit
        // id gives nullopt and then a 404. The text must be all digits, which the (\d+) in the
        // route patterns ensures.
        if (text.empty() || text.size() > 9) return std::nullopt;
        return std::stoll(text);
    };

    // With no running season the reply is a successful empty object, not an error. Note that
    // start_date goes out as a text while duration stays a number.
    Get("/api/season_pass/", {.auth = true}, [this, findSeason](Call&) {
        auto running = RunningSeasonId();
        if (!running) return Ok(Json::object());
        auto season = findSeason(*running);
        if (!season) return Ok(Json::object());
        Json j = Json::object();
        j["id"] = season->id;
        j["season_pass"] = {{"name", season->name}, {"config", season->config}, {"progress_factor", season->progressFactor}};
        j["start_date"] = std::to_string(season->start);
        j["duration"] = season->duration;
        j["plans"] = season->plans;
        return Ok(j);
    });

    Get(R"(/api/season_pass/(\d+))", {.auth = true}, [this, findSeason, idOf](Call& call) {
        auto id = idOf(call.req.matches[1]);
        if (!id || !findSeason(*id)) return Error(404, "not_found", "No such season.");
        Statement ls(db->Handle(),
                     "SELECT id, level_number, required_score FROM season_levels WHERE season_id = ?1 ORDER BY level_number, id;");
        ls.Bind(1, *id);
        Json levels = Json::array();
        while (ls.Step()) {
            Json level = {{"id", ls.Int(0)}, {"level_number", ls.Int(1)}, {"required_score", ls.Int(2)}, {"rewards", Json::array()}};
            // One query per level, run while the outer statement is still stepping. Both are
            // ordered, so the reply is stable between calls.
            Statement rs(db->Handle(), "SELECT id, subscription_type, package FROM season_rewards WHERE level_id = ?1 ORDER BY id;");
            rs.Bind(1, ls.Int(0));
            while (rs.Step())
                level["rewards"].push_back(
                    {{"id", rs.Int(0)}, {"subscription_type", rs.Int(1)}, {"reward_package", Json::parse(rs.Text(2), nullptr, false)}});
            levels.push_back(std::move(level));
        }
        return Ok({{"levels", levels}});
    });

    // Lists the claimed reward ids beside the score, so that a client can tell open rewards from
    // taken ones by comparing with the level list.
    Get(R"(/api/season_pass/(\d+)/my-status/)", {.auth = true}, [this, findSeason, status, idOf](Call& call) {
        auto id = idOf(call.req.matches[1]);
        if (!id || !findSeason(*id)) return Error(404, "not_found", "No such season.");
        const auto [score, type] = status(call.player->id, *id);
        Json claimed = Json::array();
        Statement c(db->Handle(), "SELECT reward_id FROM season_claims WHERE player_id = ?1 AND season_id = ?2 ORDER BY reward_id;");
        c.Bind(1, call.player->id).Bind(2, *id);
        while (c.Step()) claimed.push_back(c.Int(0));
        return Ok({{"score", score}, {"subscription_type", type}, {"claimed_rewards", claimed}});
    });

    // The checks run from existence over season time, subscription and score to the claim row, and
    // the first failure decides the reply. Nothing is written before the claim row, and the items
    // follow it.
    Post(R"(/api/season_pass/(\d+)/reward/(\d+)/claim/)", {.auth = true, .idempotent = true},
         [this, findSeason, status, idOf](Call& call) {
             auto seasonId = idOf(call.req.matches[1]);
             auto rewardId = idOf(call.req.matches[2]);
             if (!seasonId || !rewardId) return Error(404, "not_found", "No such reward.");
             auto season = findSeason(*seasonId);
             // The join ties the reward to the season in the address. If reward 7 belongs to
             // season 2, asking for it under season 1 finds no row and gives a 404.
             Statement r(db->Handle(),
                         "SELECT r.subscription_type, r.package, l.required_score FROM season_rewards r JOIN season_levels l "
                         "ON l.id = r.level_id WHERE r.id = ?1 AND l.season_id = ?2;");
             r.Bind(1, *rewardId).Bind(2, *seasonId);
             if (!season || !r.Step()) return Error(404, "not_found", "No such reward in this season.");
             const int64_t kind = r.Int(0);
             const Json package = Json::parse(r.Text(1), nullptr, false);
             const int64_t required = r.Int(2);
             // Tests the season in the address, not the one RunningSeasonId would pick, so with
             // two overlapping seasons the rewards of both can be claimed. The clock is read once,
             // and the same value is stored with the claim.
             const int64_t now = Now();
             if (now < season->start || now >= season->start + season->duration)
                 return Error(400, "season_not_active", "This season is not running.");
             const int64_t player = call.player->id;
             const auto [score, type] = status(player, *seasonId);
             // Kind 0 is open to everybody and kind 1 needs a subscription type of exactly 1; a
             // stored type of 2 would not do. Any other kind is answered as if the reward did not
             // exist.
             if (kind == 1 && type != 1) return Error(403, "premium_required", "This reward needs the premium pass.");
             if (kind != 0 && kind != 1) return Error(404, "not_found", "No such reward.");
             // The required score is a total, and reaching it exactly is enough. Claiming spends
             // no score.
             if (score < required) return Error(400, "level_not_reached", "This level is not reached yet.");
             // OR IGNORE separates the two outcomes: a repeated claim runs without error but
             // changes no row, while a false from Run is a real database failure. Changes() must
             // be read before another write replaces its count.
             Statement claim(db->Handle(),
                             "INSERT OR IGNORE INTO season_claims (player_id, season_id, reward_id, time) VALUES (?1, ?2, ?3, ?4);");
             claim.Bind(1, player).Bind(2, *seasonId).Bind(3, *rewardId).Bind(4, now);
             if (!claim.Run()) return Error(500, "server_error", "database");
             if (db->Changes() == 0) return Error(400, "reward_already_claimed", "This reward was claimed already.");
             // Player 42 claiming reward 7 of season 1 gives "season_pass:42:1:7". All countable
             // items of the package share this one reference.
             const std::string reference =
                 "season_pass:" + std::to_string(player) + ":" + std::to_string(*seasonId) + ":" + std::to_string(*rewardId);
             // From here on the claim row exists, so an error reply relies on the surrounding
             // transaction being undone. If the row stayed, the player could not claim again and
             // would have lost the reward.
             for (const auto& item : package.value("items", Json::array())) {
                 if (!item.is_object() || !item.contains("currency") || !item["currency"].is_object()) continue;
                 const Json& currency = item["currency"];
                 const int64_t resourceType = currency.value("type", int64_t(0));
                 const int64_t amount = item.value("amount", int64_t(0));
                 const std::string kindName = AssetKindOf(resourceType);
                 if (!kindName.empty()) {
                     // For an asset the amount is ignored, as it is owned or not. If the player
                     // has it already the insert does nothing, the claim still counts, and nothing
                     // is paid in its place.
                     Statement own(db->Handle(), "INSERT OR IGNORE INTO owned (player_id, kind, item_id) VALUES (?1, ?2, ?3);");
                     own.Bind(1, player).Bind(2, kindName).Bind(3, currency.value("id", int64_t(0)));
                     if (!own.Run()) return Error(500, "server_error", "inventory");
                 } else if (amount > 0 && !ChangeBalance(player, currency.value("name", std::string()), amount, "season_pass", reference)) {
                     return Error(500, "server_error", "credit");
                 }
             }
             return Ok({{"reward_id", *rewardId}});
         });
}

// Sets a player's season values directly and bypasses purchase and play. Both values are optional,
// and one that is absent keeps what is stored.
void MainServerImpl::SeasonPassControlRoutes(const RouteOptions& control) {
    // {player: id or uuid, score?, subscription_type?}: the player's row in the running season.
    // The subscription type stands in for the premium purchase until a market verifies one.
    Post(ControlPath("season_pass/score"), control, [this](Call& call) {
        const Json& b = call.body;
        std::optional<int64_t> player;
        // A number is taken as the player id and a text is looked up as a uuid. Both end in the
        // same FindPlayer check.
        if (b.contains("player") && b["player"].is_number_integer()) player = b["player"].get<int64_t>();
        else if (b.contains("player") && b["player"].is_string()) player = PlayerIdByUuid(b["player"].get<std::string>());
        if (!player || !FindPlayer(*player)) return Error(404, "not_found", "no such player");
        for (const char* key : {"score", "subscription_type"})
            if (b.contains(key) && !b[key].is_number_integer()) return Error(400, "invalid", key);
        auto season = RunningSeasonId();
        if (!season) return Error(400, "season_not_active", "No season is running.");
        // Creates the row if it is missing, because the updates below would otherwise match
        // nothing. An existing row is left as it is.
        Statement row(db->Handle(), "INSERT OR IGNORE INTO season_status (player_id, season_id) VALUES (?1, ?2);");
        row.Bind(1, *player).Bind(2, *season).Run();
        if (b.contains("score")) {
            if (b["score"].get<int64_t>() < 0) return Error(400, "invalid", "score");
            // Overwrites instead of adding, so a score can be lowered here: a stored 30 set to 10
            // becomes 10, where AddSeasonPassScore would make it 40.
            Statement s(db->Handle(), "UPDATE season_status SET score = ?3 WHERE player_id = ?1 AND season_id = ?2;");
            s.Bind(1, *player).Bind(2, *season).Bind(3, b["score"].get<int64_t>()).Run();
        }
        if (b.contains("subscription_type")) {
            // The value is stored as given, but the claim route opens premium rewards for 1 alone.
            Statement s(db->Handle(), "UPDATE season_status SET subscription_type = ?3 WHERE player_id = ?1 AND season_id = ?2;");
            s.Bind(1, *player).Bind(2, *season).Bind(3, b["subscription_type"].get<int64_t>()).Run();
        }
        return Ok({{"season_id", *season}});
    });
}

}  // namespace Servers::MainServer
