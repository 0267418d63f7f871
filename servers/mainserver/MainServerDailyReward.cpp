// The daily reward (a streak and a milestone track per player, claimed once per UTC day of the
// server's clock) and gift codes. Grants go through the ledger with the references
// "daily_reward:<player>:<day>" and "gift_code:<player>:<code>"; coupons become owned tokens.
#include <cctype>

#include "platform/core/Debug.h"
#include "servers/mainserver/MainServerImpl.h"

namespace Servers::MainServer {

namespace {

// Dividing a time in seconds by this gives the day number that daily_tracks stores: 86399 is day 0
// and 86400 is day 1.
constexpr int64_t DaySeconds = 24 * 3600;

// Either a currency amount or a coupon. The empty currency is what currencyJson and grant test to
// tell them apart.
struct SeedItem {
    std::string currency;  // a seeded currency's name, or empty for a coupon
    int64_t couponImage = 0;
    int64_t amount = 0;
};
// The items given on reaching one step. Steps count from 1, as a first claim goes from 0 to 1.
struct SeedPackage {
    int64_t step = 0;
    std::string name;
    std::vector<SeedItem> items;
};
// The definition is kept whole because the reply sends it back unchanged; steps and resettable are
// copies of two of its members for the claim logic.
struct SeedTrack {
    int64_t id = 0, setId = 0;
    Json definition;
    int64_t steps = 0;
    bool resettable = false;
    std::vector<SeedPackage> packages;
};
// multiUse decides whether several players may use the code; one player can use it once in either
// case. Without expiresAt it does not expire.
struct SeedGiftCode {
    std::string code;
    bool multiUse = true;
    std::optional<int64_t> expiresAt;
    std::vector<SeedItem> items;
};

// Narrows the range from b up to but excluding e from both ends; text of nothing but spaces gives
// an empty string.
std::string Trim(const std::string& s) {
    size_t b = 0, e = s.size();
    while (b < e && std::isspace(static_cast<unsigned char>(s[b]))) ++b;
    while (e > b && std::isspace(static_cast<unsigned char>(s[e - 1]))) --e;
    return s.substr(b, e - b);
}

// Reports bad seed data by throwing: at() does so for a missing member and get() for a wrong type,
// so no partly read list is returned.
std::vector<SeedItem> ReadItems(const Json& list) {
    std::vector<SeedItem> items;
    if (!list.is_array()) throw std::runtime_error("items: expected an array");
    for (const auto& i : list) {
        SeedItem item;
        item.amount = i.at("amount").get<int64_t>();
        // When an item has both members, the coupon wins and the currency is not read.
        if (i.contains("coupon")) item.couponImage = i.at("coupon").get<int64_t>();
        else item.currency = i.at("currency").get<std::string>();
        if (item.amount <= 0) throw std::runtime_error("amount: must be above 0");
        items.push_back(std::move(item));
    }
    return items;
}

std::vector<SeedTrack> ReadTracks(const Json& section) {
    std::vector<SeedTrack> tracks;
    for (const auto& t : section.at("tracks")) {
        SeedTrack track;
        track.id = t.at("id").get<int64_t>();
        track.setId = t.at("set_id").get<int64_t>();
        track.definition = t.at("definition");
        track.steps = track.definition.at("number_of_steps").get<int64_t>();
        track.resettable = track.definition.at("is_resettable").get<bool>();
        // The claim caps the step at this number, so with 0 or less it could not reach step 1.
        if (track.steps <= 0) throw std::runtime_error("number_of_steps: must be above 0");
        for (const auto& p : t.at("packages"))
            track.packages.push_back({p.at("step").get<int64_t>(), p.at("name").get<std::string>(), ReadItems(p.at("items"))});
        tracks.push_back(std::move(track));
    }
    return tracks;
}

std::vector<SeedGiftCode> ReadGiftCodes(const Json& section) {
    std::vector<SeedGiftCode> codes;
    for (const auto& c : section) {
        SeedGiftCode code;
        code.code = c.at("code").get<std::string>();
        code.multiUse = c.at("multi_use").get<bool>();
        // A null expiry means the same as a missing one.
        if (c.contains("expires_at") && !c["expires_at"].is_null()) code.expiresAt = c["expires_at"].get<int64_t>();
        code.items = ReadItems(c.at("items"));
        codes.push_back(std::move(code));
    }
    return codes;
}

}  // namespace

// The seed is read once, when the routes are registered. The handlers outlive this function, so
// they hold the lists through shared pointers and the helper lambdas as copies.
void MainServerImpl::DailyRewardRoutes() {
    auto tracks = std::make_shared<std::vector<SeedTrack>>();
    auto codes = std::make_shared<std::vector<SeedGiftCode>>();
    // A list is filled only when its whole section was read. Each section has its own flag, so a
    // bad gift code section leaves the daily reward working, and the routes with a bad seed still
    // exist but answer 500.
    const bool dailyOk = [&] {
        auto t = ReadSection(seed, "daily_reward", ReadTracks);
        if (t) *tracks = std::move(*t);
        return t.has_value();
    }();
    const bool codesOk = [&] {
        auto c = ReadSection(seed, "gift_codes", ReadGiftCodes);
        if (c) *codes = std::move(*c);
        return c.has_value();
    }();

    auto currencyJson = [this](const SeedItem& item) {
        if (item.currency.empty())
            return Json{{"id", 100 + item.couponImage}, {"type", 6}, {"name", "discount_coupon"}, {"priority", 0},
                        {"image", {{"id", item.couponImage}}}};
        // Stays 0 when the seed knows no currency of this name.
        int64_t id = 0;
        for (const auto& c : seed.accounts.currencies)
            if (c.name == item.currency) id = c.id;
        return Json{{"id", id}, {"type", 0}, {"name", item.currency}, {"priority", 0}, {"image", {{"id", id}}}};
    };
    // False when a grant could not be written (the caller's transaction is rolled back).
    auto grant = [this](int64_t playerId, const std::vector<SeedItem>& items, const std::string& reason, const std::string& reference) {
        // Stops at the first failure with earlier items already written, so a caller must answer
        // with an error on false and not carry on.
        for (const auto& item : items) {
            if (item.currency.empty()) {
                // A token the player already owns is left as it is and counts as granted.
                Statement s(db->Handle(), "INSERT OR IGNORE INTO owned (player_id, kind, item_id) VALUES (?1, 'token', ?2);");
                if (!s.Bind(1, playerId).Bind(2, item.couponImage).Run()) return false;
            } else if (!ChangeBalance(playerId, item.currency, item.amount, reason, reference)) {
                return false;
            }
        }
        return true;
    };

    // The defaults describe a player without a row for the track: step 0 and no claim yet.
    struct TrackState {
        int64_t lastStep = 0;
        std::optional<int64_t> lastDay, lastTime;
    };
    auto state = [this](int64_t playerId, int64_t trackId) {
        TrackState s;
        Statement q(db->Handle(), "SELECT last_step, last_day, last_time FROM daily_tracks WHERE player_id = ?1 AND track_id = ?2;");
        q.Bind(1, playerId).Bind(2, trackId);
        if (q.Step()) {
            s.lastStep = q.Int(0);
            // A null column leaves the member empty, so that it isn't mistaken for day 0 or time
            // 0.
            if (!q.IsNull(1)) s.lastDay = q.Int(1);
            if (!q.IsNull(2)) s.lastTime = q.Int(2);
        }
        return s;
    };
    // The step the player's next claim starts from: a resettable track starts again after its
    // last step or a missed day.
    auto effectiveStep = [](const SeedTrack& t, const TrackState& s, int64_t today) {
        // After today's claim the stored step is returned as it is, so a player who has just
        // reached the last step sees that step and not 0. A track that isn't resettable keeps its
        // step through missed days and at the end.
        if (!t.resettable || !s.lastDay || *s.lastDay >= today) return s.lastStep;
        // With 7 steps and a last claim at step 3 on day 100, day 101 goes on from 3, while day
        // 102 starts from 0 because day 101 was missed. A last claim at step 7 on day 100 gives 0
        // on day 101.
        if (*s.lastDay < today - 1 || s.lastStep >= t.steps) return int64_t(0);
        return s.lastStep;
    };
    // Builds the answer shared by the read route and the claim route. It writes nothing: a broken
    // streak shows as last_step 0 while the stored row keeps its old step until the next claim.
    auto reply = [this, tracks, currencyJson, state, effectiveStep](int64_t playerId) {
        const int64_t today = Now() / DaySeconds;
        Json all = Json::array();
        for (const auto& t : *tracks) {
            const TrackState s = state(playerId, t.id);
            Json packages = Json::array();
            for (const auto& p : t.packages) {
                Json items = Json::array();
                for (const auto& i : p.items) items.push_back({{"currency", currencyJson(i)}, {"amount", i.amount}});
                // Set 3 and step 5 give id 305; ids stay distinct between sets as long as steps
                // are below 100.
                packages.push_back({{"id", t.setId * 100 + p.step},
                                    {"step", p.step},
                                    {"reward_package", {{"id", t.setId * 100 + p.step}, {"name", p.name}, {"items", items}}}});
            }
            all.push_back({{"id", t.id},
                           {"last_step", effectiveStep(t, s, today)},
                           {"last_step_update_time", s.lastTime ? Json(*s.lastTime) : Json(nullptr)},
                           {"daily_reward_set", {{"id", t.setId}, {"packages", packages}}},
                           {"daily_reward_definition", t.definition}});
        }
        Reply r;
        r.body = all;
        return r;
    };
    // Answers of the daily routes are never cached.
    auto noStore = [this](const std::string& pattern, RouteOptions ro, Handler handler) {
        // Registers on the server directly because the header has to be set after the wrapped
        // handler has run; it is therefore set on error replies too.
        server.Get(pattern, [wrapped = Wrap(pattern, ro, std::move(handler))](const httplib::Request& req, httplib::Response& res) {
            wrapped(req, res);
            res.set_header("Cache-Control", "no-store");
        });
    };
    auto unusable = [](const char* what) { return Error(500, "server_error", std::string(what) + " seed is unusable"); };

    noStore("/api/daily_reward/", {.auth = true}, [reply, dailyOk, unusable](Call& call) {
        if (!dailyOk) return unusable("daily_reward");
        return reply(call.player->id);
    });

    // A GET that changes data: it checks all tracks, grants and stores each track's new step, then
    // answers with the state just written.
    noStore("/api/daily_reward/claim/", {.auth = true, .idempotent = true},
            [this, tracks, state, effectiveStep, grant, reply, dailyOk, unusable](Call& call) {
                if (!dailyOk) return unusable("daily_reward");
                const int64_t playerId = call.player->id;
                // The day is derived from the same reading of the clock that is stored as the
                // claim time, so the two agree even around midnight.
                const int64_t now = Now(), today = now / DaySeconds;
                // A separate pass before any grant: one track already claimed today refuses the
                // whole claim while nothing has been written. The test is "today or later", so a
                // clock set back does not open a second claim.
                for (const auto& t : *tracks) {
                    const TrackState s = state(playerId, t.id);
                    if (s.lastDay && *s.lastDay >= today)
                        return Error(400, "daily_reward_already_claimed", "Today's daily reward was claimed already.");
                }
                const std::string reference = "daily_reward:" + std::to_string(playerId) + ":" + std::to_string(today);
                for (const auto& t : *tracks) {
                    // Uses the same rule as the reply, so the claim goes on from the step the
                    // player was shown.
                    const int64_t from = effectiveStep(t, state(playerId, t.id), today);
                    // From step 0 this gives 1. A track that isn't resettable and stands at 7 of 7
                    // stays at 7, and the test below then skips the grant so that the last reward
                    // isn't given again.
                    const int64_t step = std::min(from + 1, t.steps);
                    if (step != from)
                        for (const auto& p : t.packages)
                            if (p.step == step && !grant(playerId, p.items, "daily_reward", reference))
                                return Error(500, "server_error", "grant failed");
                    // Written even when the step did not move, because last_day is what refuses
                    // another claim today. The upsert covers both a first claim and later ones.
                    Statement w(db->Handle(),
                                "INSERT INTO daily_tracks (player_id, track_id, last_step, last_day, last_time) VALUES (?1, ?2, ?3, ?4, ?5) "
                                "ON CONFLICT (player_id, track_id) DO UPDATE SET last_step = excluded.last_step,"
                                " last_day = excluded.last_day, last_time = excluded.last_time;");
                    if (!w.Bind(1, playerId).Bind(2, t.id).Bind(3, step).Bind(4, today).Bind(5, now).Run())
                        return Error(500, "server_error", "database");
                }
                return reply(playerId);
            });

    Post("/api/player/gift-code/", {.auth = true, .idempotent = true}, [this, codes, grant, codesOk, unusable](Call& call) {
        if (!codesOk) return unusable("gift_codes");
        if (!call.body.contains("code") || !call.body["code"].is_string()) return Error(400, "invalid", "code: expected a text");
        // Spaces around the typed code are dropped, but upper and lower case must match the seed.
        const std::string typed = Trim(call.body["code"].get<std::string>());
        const SeedGiftCode* code = nullptr;
        for (const auto& c : *codes)
            if (c.code == typed) code = &c;
        // An unknown code and an expired one get the same answer. A code is already expired in the
        // very second of expiresAt.
        if (!code || (code->expiresAt && *code->expiresAt <= Now())) return Error(400, "gift_code_not_found", "Gift code not found.");
        const int64_t playerId = call.player->id;
        // One query returns the uses by all players and those by this player. COALESCE is needed
        // because SUM over no rows is NULL.
        Statement used(db->Handle(), "SELECT COUNT(*), COALESCE(SUM(player_id = ?2), 0) FROM gift_code_uses WHERE code = ?1;");
        used.Bind(1, code->code).Bind(2, playerId);
        const int64_t uses = used.Step() ? used.Int(0) : 0;
        const int64_t mine = uses > 0 ? used.Int(1) : 0;
        // Refuses a second use by the same player for any code, and a use by anyone once a
        // single-use code has been taken.
        if (mine > 0 || (!code->multiUse && uses > 0)) return Error(400, "code_already_used", "This code was used already.");
        // The use is recorded before the grant, so a use that can't be stored gives out nothing.
        Statement add(db->Handle(), "INSERT INTO gift_code_uses (code, player_id, time) VALUES (?1, ?2, ?3);");
        if (!add.Bind(1, code->code).Bind(2, playerId).Bind(3, Now()).Run()) return Error(400, "code_already_used", "This code was used already.");
        if (!grant(playerId, code->items, "gift_code", "gift_code:" + std::to_string(playerId) + ":" + code->code))
            return Error(500, "server_error", "grant failed");
        Reply r;
        // Read after the grant, so the answer includes what the code gave.
        r.body = {{"inventory", Wallet(playerId)}};
        return r;
    });
}

}  // namespace Servers::MainServer
