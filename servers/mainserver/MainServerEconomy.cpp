// The economy's ledger routes: the wallet reply, reward packages, rewarded videos and social
// links, and the control routes that steer them. Every grant or charge first writes its
// reference into `grants` (unique), in the same transaction as its balance and ledger rows, so
// one reward, video permit, link or purchase tier is written once however often it is asked.
#include <unistd.h>

#include <algorithm>
#include <cctype>
#include <cstdlib>

#include "platform/core/Debug.h"
#include "servers/mainserver/MainServerImpl.h"

namespace Servers::MainServer {

namespace {

constexpr int64_t MaxAmount = 2147483647;  // the client keeps amounts in 32 bits

// Compares names without regard to letter case, so "Coin" equals "coin" but not "Coins". The sizes
// are compared first because std::equal with three iterators reads as many characters of b as a
// has. The casts are needed because std::tolower is undefined for negative char values.
bool SameName(const std::string& a, const std::string& b) {
    return a.size() == b.size() && std::equal(a.begin(), a.end(), b.begin(), [](char x, char y) {
               return std::tolower(static_cast<unsigned char>(x)) == std::tolower(static_cast<unsigned char>(y));
           });
}

Reply OkReply(Json body) {
    Reply r;
    r.body = std::move(body);
    return r;
}

// Returns an empty text when the list is in order, otherwise the path of the first bad entry, such
// as "economy.reward_packages[2].items[0].amount: expected a positive integer". An empty array
// passes. The currencies have to be checked before they are passed in, since value() throws on an
// entry that isn't an object.
std::string CheckItems(const nlohmann::json& items, const std::string& where, const nlohmann::json& currencies) {
    if (!items.is_array()) return where + ": expected an array";
    for (size_t i = 0; i < items.size(); ++i) {
        const std::string at = where + "[" + std::to_string(i) + "]";
        const auto& item = items[i];
        if (!item.is_object() || !item.contains("currency") || !item["currency"].is_string())
            return at + ".currency: expected a currency name";
        if (!item.contains("amount") || !item["amount"].is_number_integer() || item["amount"].get<int64_t>() <= 0 ||
            item["amount"].get<int64_t>() > MaxAmount)
            return at + ".amount: expected a positive integer";
        bool known = false;
        // The seed's items must spell a currency exactly as economy.currencies does. The
        // comparison that ignores case is only used when names are looked up later.
        for (const auto& c : currencies) known = known || c.value("name", "") == item["currency"].get<std::string>();
        if (!known) return at + ".currency: not a currency of economy.currencies";
    }
    return {};
}

}  // namespace

// Returns an empty text for a usable economy section, or the first problem found. Much of the code
// below reads seed fields without testing them, such as c["name"] in WalletList or an item's
// amount in ItemsJson, and relies on these checks. A field that is to be read that way needs a
// check here too.
std::string CheckEconomySeed(const nlohmann::json& economy) {
    if (!economy.is_object()) return "economy: expected an object";
    for (const char* key : {"currencies", "assets", "reward_packages", "video_packages", "media_links"})
        if (!economy.contains(key) || !economy[key].is_array()) return std::string("economy.") + key + ": expected an array";
    // Currencies come before the package lists because CheckItems looks names up in them and
    // expects each to be an object with a text name.
    const auto& currencies = economy["currencies"];
    for (size_t i = 0; i < currencies.size(); ++i) {
        const auto& c = currencies[i];
        const std::string at = "economy.currencies[" + std::to_string(i) + "]";
        if (!c.is_object() || !c.contains("id") || !c["id"].is_number_integer()) return at + ".id: expected an integer";
        if (!c.contains("name") || !c["name"].is_string() || c["name"].get<std::string>().empty())
            return at + ".name: expected a text";
        if (!c.contains("type") || !c["type"].is_number_integer()) return at + ".type: expected an integer";
    }
    const auto& assets = economy["assets"];
    for (size_t i = 0; i < assets.size(); ++i) {
        const auto& a = assets[i];
        const std::string at = "economy.assets[" + std::to_string(i) + "]";
        if (!a.is_object() || !a.contains("id") || !a["id"].is_number_integer()) return at + ".id: expected an integer";
        // The kind becomes the `kind` column of the player's `owned` row, where it is part of the
        // primary key together with the item id.
        const std::string kind = a.value("kind", "");
        if (kind != "avatar" && kind != "frame" && kind != "nameplate" && kind != "sticker")
            return at + ".kind: expected avatar, frame, nameplate or sticker";
    }
    for (const char* list : {"reward_packages", "video_packages", "media_links"}) {
        const auto& entries = economy[list];
        for (size_t i = 0; i < entries.size(); ++i) {
            const std::string at = std::string("economy.") + list + "[" + std::to_string(i) + "]";
            if (!entries[i].is_object() || !entries[i].contains("id") || !entries[i]["id"].is_number_integer())
                return at + ".id: expected an integer";
            // A missing "items" turns into a null value, which CheckItems reports as "expected an
            // array" under the entry's path.
            auto error = CheckItems(entries[i].value("items", nlohmann::json()), at + ".items", currencies);
            if (!error.empty()) return error;
        }
    }
    // All three rules must be present, and 0 is allowed. A per_day of 0 means no rewarded videos
    // at all, since a count of 0 already reaches it; a cooldown_seconds of 0 means no wait between
    // two videos.
    const auto rules = economy.value("video_rules", nlohmann::json());
    if (!rules.is_object()) return "economy.video_rules: expected an object";
    for (const char* key : {"min_video_seconds", "cooldown_seconds", "per_day"})
        if (!rules.contains(key) || !rules[key].is_number_integer() || rules[key].get<int64_t>() < 0)
            return std::string("economy.video_rules.") + key + ": expected an integer of at least 0";
    return {};
}

// Returns one list of the seed's economy section, or a shared empty array when the section or key
// is absent, so callers can loop without a test. The result is a reference into economyCache, and
// the pointers that findPackage returns lead there too: they are good only while the cache entry
// stays. A seed changed in the meantime isn't read again until that entry is gone.
const Json& MainServerImpl::Economy(const char* key) const {
    static const Json empty = Json::array();
    auto it = seed.sections.find("economy");
    if (it == seed.sections.end() || !it->second.is_object() || !it->second.contains(key)) return empty;
    // The seed keeps plain json; read it as ordered json once per key.
    auto& cached = economyCache[key];
    // A new cache slot is null, which marks it as not parsed yet. A parsed list isn't null even
    // when it is empty, so it isn't parsed a second time.
    if (cached.is_null()) cached = Json::parse(it->second[key].dump());
    return cached;
}

// Builds the currency object that replies carry. A name that isn't in the seed still gives an
// object with the same keys, with id 0 and type 0, so the reply keeps its shape.
Json MainServerImpl::CurrencyJson(const std::string& name) const {
    for (const auto& c : Economy("currencies"))
        if (SameName(c.value("name", ""), name))
            return {{"id", c["id"]}, {"type", c.value("type", 1)}, {"name", c["name"]}, {"priority", c.value("priority", 0)},
                    {"image", c.value("image", Json{{"id", ""}})}};
    return {{"id", 0}, {"type", 0}, {"name", name}, {"priority", 0}, {"image", {{"id", ""}}}};
}

// Turns a name in any letter case into the seed's spelling. Balances and ledger rows are keyed by
// this text and SQLite compares it case by case, so "coin" and "Coin" would otherwise become two
// separate balances. An unknown name comes back unchanged.
std::string MainServerImpl::CurrencyName(const std::string& name) const {
    for (const auto& c : Economy("currencies"))
        if (SameName(c.value("name", ""), name)) return c.value("name", name);
    return name;
}

// Limits only the number sent in a reply; the stored balance isn't touched. A balance of
// 3000000000 is answered as 2147483647.
int64_t MainServerImpl::Answered(int64_t amount) {
    return std::clamp<int64_t>(amount, 0, MaxAmount);
}

// Each item must have an "amount", because reading a missing key of a const json value is
// undefined. For items from the seed CheckItems has made sure of it.
Json MainServerImpl::ItemsJson(const Json& items) const {
    Json out = Json::array();
    for (const auto& item : items) out.push_back({{"currency", CurrencyJson(item.value("currency", ""))}, {"amount", item["amount"]}});
    return out;
}

// Goes through the seed's currencies, not the player's balance rows. A currency the player has
// never held is therefore listed as well, in seed order, while a stored currency that is no longer
// in the seed is left out. A currency without a type counts as type 1.
Json MainServerImpl::WalletList(int64_t playerId, int type) {
    Json list = Json::array();
    for (const auto& c : Economy("currencies"))
        if (c.value("type", 1) == type)
            list.push_back({{"amount", Answered(Balance(playerId, c["name"].get<std::string>()))},
                            {"currency", CurrencyJson(c["name"].get<std::string>())}});
    return list;
}

// Pays (sign +1) or charges (sign -1) a list of items under one reference. It opens no transaction
// itself. When it returns Refused after the reference was written, that row and the items already
// booked are still in the caller's transaction, and only a rollback removes them. If they were
// committed, the next try would get AlreadyGranted without full payment.
GrantResult MainServerImpl::GrantOnce(int64_t playerId, const std::string& reference, const std::string& kind,
                                      const Json& items, int sign) {
    Statement mark(db->Handle(), "INSERT OR IGNORE INTO grants (reference, player_id, kind, time) VALUES (?1, ?2, ?3, ?4);");
    mark.Bind(1, reference).Bind(2, playerId).Bind(3, kind).Bind(4, Now());
    if (!mark.Run()) return GrantResult::Refused;
    // The reference is the primary key of `grants`, so a repeated one is ignored and changes no
    // row. This has to be read straight after the insert, before ChangeBalance or another write
    // replaces the count.
    if (db->Changes() == 0) return GrantResult::AlreadyGranted;
    for (const auto& item : items) {
        const std::string currency = CurrencyName(item.value("currency", ""));
        const int64_t amount = item.value("amount", int64_t(0));
        // A negative amount would turn a grant into a charge and, with sign -1, a charge into a
        // grant.
        if (amount < 0) return GrantResult::Refused;
        // A grant that would pass the limit is refused, not cut down: 2147483600 plus 100 is over
        // 2147483647, so nothing is added. The sum is made in 64 bits and doesn't overflow.
        // Charges skip the test because they only lower the balance.
        if (sign > 0 && Balance(playerId, currency) + amount > MaxAmount) return GrantResult::Refused;
        if (!ChangeBalance(playerId, currency, sign * amount, kind, reference)) return GrantResult::Refused;
    }
    return GrantResult::Granted;
}

// Tells the caller whether to withhold this reply, and uses up one count each time it says yes.
// With times 2 the first two calls return true and the second removes the entry. The count is
// lowered before it is tested, so a times of 0 still works once.
bool MainServerImpl::DropReply(const std::string& path) {
    auto it = faults.find(path);
    if (it == faults.end() || it->second.mode != "drop_reply") return false;
    if (--it->second.times <= 0) faults.erase(it);
    Platform::Debug::LogWarning("[MainServer]: fault drop_reply on " + path);
    return true;
}

bool MainServerImpl::Granted(const std::string& reference) {
    Statement s(db->Handle(), "SELECT 1 FROM grants WHERE reference = ?1;");
    s.Bind(1, reference);
    return s.Step();
}

// Ends the process on purpose when a fault was set for this path and stage, and otherwise returns
// without effect. std::_Exit runs no destructors, so a transaction open at that moment isn't
// committed and SQLite discards it at the next open. That is how the stages before and after a
// commit come to differ.
void MainServerImpl::Fault(const std::string& path, const char* stage) {
    auto it = faults.find(path);
    if (it == faults.end() || it->second.mode != stage) return;
    if (--it->second.times <= 0) faults.erase(it);
    Platform::Debug::LogWarning(std::string("[MainServer]: fault ") + stage + " on " + path);
    std::_Exit(75);
}

void MainServerImpl::EconomyRoutes() {
    // Loops by reference, so the pointer leads to the cached entry itself and not to a copy that
    // ends with the loop. Null means that no entry has this id.
    auto findPackage = [this](const char* list, int64_t id) -> const Json* {
        for (const auto& p : Economy(list))
            if (p.value("id", int64_t(-1)) == id) return &p;
        return nullptr;
    };

    // ---- reward packages ----
    Get("/api/player/reward/package/", {.auth = true}, [this, findPackage](Call& call) {
        Json list = Json::array();
        Statement s(db->Handle(), "SELECT id, package_id, claimed FROM player_rewards WHERE player_id = ?1 ORDER BY id;");
        s.Bind(1, call.player->id);
        while (s.Step()) {
            const Json* package = findPackage("reward_packages", s.Int(1));
            // The row keeps only the package's id. If the seed no longer has that package there is
            // nothing to show, and the reward is left out here just as claiming it answers 404.
            if (!package) continue;
            list.push_back({{"id", s.Int(0)},
                            {"is_claimed", s.Int(2) != 0},
                            {"package",
                             {{"id", (*package)["id"]},
                              {"name", package->value("name", "")},
                              {"is_claimable", package->value("is_claimable", false)},
                              {"items", ItemsJson(package->value("items", Json::array()))}}}});
        }
        return OkReply(list);
    });

    Post("/api/player/claim/reward/", {.auth = true, .idempotent = true}, [this, findPackage](Call& call) {
        const auto& body = call.body;
        if (!body.contains("player_reward_id") || !body["player_reward_id"].is_number_integer())
            return Error(400, "invalid", "player_reward_id: expected an integer");
        const int64_t rewardId = body["player_reward_id"].get<int64_t>();
        // The player's id is part of the search, so another player's reward looks the same as one
        // that doesn't exist.
        Statement s(db->Handle(), "SELECT package_id, claimed FROM player_rewards WHERE id = ?1 AND player_id = ?2;");
        s.Bind(1, rewardId).Bind(2, call.player->id);
        if (!s.Step()) return Error(404, "not_found", "No such reward.");
        const Json* package = findPackage("reward_packages", s.Int(0));
        if (!package) return Error(404, "not_found", "No such reward.");
        if (s.Int(1) != 0) return Error(400, "already_claimed", "This reward was claimed.");
        if (!package->value("is_claimable", false)) return Error(400, "not_claimable", "This reward cannot be claimed yet.");
        const Json items = package->value("items", Json::array());
        // The reference is made from the row's id, for example "reward:17". As that row belongs to
        // one player, the reference needs no player id.
        const auto granted = GrantOnce(call.player->id, "reward:" + std::to_string(rewardId), "reward", items, +1);
        if (granted == GrantResult::AlreadyGranted) return Error(400, "already_claimed", "This reward was claimed.");
        if (granted == GrantResult::Refused) return Error(409, "refused", "The reward could not be granted.");
        // This column serves the list and the early test above. What prevents a second payment is
        // the row in `grants`, and both are written in the same transaction.
        Statement mark(db->Handle(), "UPDATE player_rewards SET claimed = 1 WHERE id = ?1;");
        mark.Bind(1, rewardId).Run();
        // Read after the grant, so the amounts include it. Currencies of type 1 come first, then
        // those of type 2, in one flat list.
        Json wallet = WalletList(call.player->id, 1);
        for (auto& token : WalletList(call.player->id, 2)) wallet.push_back(token);
        return OkReply({{"updated_wallet", wallet},
                        {"package_claim_result", {{"package", {{"id", (*package)["id"]}, {"items", ItemsJson(items)}}}}}});
    });

    // ---- rewarded videos ----
    auto rules = [this] {
        auto it = seed.sections.find("economy");
        // These defaults apply key by key: a rule given in the seed replaces its default and the
        // others stay.
        Json r = {{"min_video_seconds", 5}, {"cooldown_seconds", 300}, {"per_day", 5}};
        if (it != seed.sections.end() && it->second.contains("video_rules"))
            for (auto& [k, v] : it->second["video_rules"].items()) r[k] = Json::parse(v.dump());
        return r;
    };
    // Seconds when the player may watch again, or 0 when he may now; today's count.
    auto videoState = [this, rules](int64_t playerId, int64_t& watchedToday) {
        const Json r = rules();
        const int64_t now = Now();
        // Days begin at midnight UTC. For a time of 200000 the remainder is 27200, so the day
        // began at 172800 and the next one begins at 259200.
        const int64_t dayStart = now - now % 86400;
        // Counts today's rows that GrantOnce wrote with kind "video", so the claim route has to
        // keep using that word. Without such rows COUNT is 0 and MAX is null, which is read as no
        // earlier video.
        Statement s(db->Handle(), "SELECT COUNT(*), MAX(time) FROM grants WHERE player_id = ?1 AND kind = 'video' AND time >= ?2;");
        s.Bind(1, playerId).Bind(2, dayStart);
        watchedToday = 0;
        int64_t last = 0;
        if (s.Step()) watchedToday = s.Int(0), last = s.IsNull(1) ? 0 : s.Int(1);
        // The daily limit is tested before the cool-down because its wait lasts until the next
        // day. With a cool-down of 300 and the last video at 199900, a request at 200000 gets
        // 200200.
        if (watchedToday >= r["per_day"].get<int64_t>()) return dayStart + 86400;
        if (last > 0 && last + r["cooldown_seconds"].get<int64_t>() > now) return last + r["cooldown_seconds"].get<int64_t>();
        return int64_t(0);
    };

    Get("/api/reward/package/can_watch_video/", {.auth = true}, [this, rules, videoState](Call& call) {
        int64_t today = 0;
        const int64_t next = videoState(call.player->id, today);
        if (next > 0) return OkReply({{"next_ads_video_time", next}});
        // Although it is a GET, each allowed request writes a new permit with the time it was
        // issued. The claim route later measures the watching time from it.
        Statement permit(db->Handle(), "INSERT INTO video_permits (player_id, issued) VALUES (?1, ?2);");
        permit.Bind(1, call.player->id).Bind(2, Now());
        if (!permit.Run()) return Error(500, "server_error", "database");
        return OkReply({{"ads_count", rules()["per_day"].get<int64_t>() - today}, {"id", db->LastInsertId()}});
    });

    Get("/api/reward/package/list_with_item/", {.auth = true}, [this](Call&) {
        Json list = Json::array();
        for (const auto& p : Economy("video_packages")) {
            // Starts from a copy of the seed entry, so its other fields reach the client as they
            // are. Only the items are rebuilt, with the currency's name replaced by its full
            // object.
            Json entry = p;
            Json items = Json::array();
            for (const auto& item : p.value("items", Json::array())) {
                Json i = {{"amount", item["amount"]}, {"currency", CurrencyJson(item.value("currency", ""))}};
                if (item.contains("unit")) i["unit"] = item["unit"];
                items.push_back(i);
            }
            entry["items"] = items;
            list.push_back(entry);
        }
        return OkReply(list);
    });

    Get(R"(/api/reward/package/(\d+)/claim_watch_video/)", {.auth = true, .idempotent = true},
        [this, rules, videoState, findPackage](Call& call) {
            const Json* package = findPackage("video_packages", std::stoll(call.req.matches[1]));
            if (!package || package->value("type", 0) != 4) return Error(404, "not_found", "No such video package.");
            const int64_t minSeconds = rules()["min_video_seconds"].get<int64_t>();
            // The newest open permit: the client's word that a video was watched is bounded by
            // the permit's age, the cool-down and the daily count.
            Statement s(db->Handle(), "SELECT id, issued FROM video_permits WHERE player_id = ?1 AND used = 0 ORDER BY id DESC LIMIT 1;");
            s.Bind(1, call.player->id);
            // With a minimum of 5 seconds a permit issued at 1000 is refused at 1004 and accepted
            // at 1005. Only the newest open permit is looked at, so asking for another one starts
            // the wait again.
            if (!s.Step() || s.Int(1) + minSeconds > Now())
                return Error(400, "not_allowed", "No video was watched for this reward.");
            const int64_t permit = s.Int(0);
            int64_t today = 0;
            if (videoState(call.player->id, today) > 0) return Error(400, "not_allowed", "No video reward now.");
            const Json items = package->value("items", Json::array());
            if (GrantOnce(call.player->id, "video_permit:" + std::to_string(permit), "video", items, +1) != GrantResult::Granted)
                return Error(400, "not_allowed", "This video was rewarded.");
            // Closes all of the player's open permits, not just the one paid for. Otherwise
            // several permits collected in advance could each be claimed after a single video.
            Statement used(db->Handle(), "UPDATE video_permits SET used = 1 WHERE player_id = ?1 AND used = 0;");
            used.Bind(1, call.player->id).Run();
            Json wallet = WalletList(call.player->id, 1);
            return OkReply({{"items", ItemsJson(items)}, {"wallet", wallet}});
        });

    // ---- social links ----
    auto linkReference = [](int64_t playerId, int64_t linkId) {
        // References are unique across all players and many players can claim the same link, so
        // the player's id has to be part of it: player 7 and link 3 give "media_link:7:3".
        // Changing this format would make links that were already rewarded claimable again.
        return "media_link:" + std::to_string(playerId) + ":" + std::to_string(linkId);
    };
    Get("/api/media_link/", {.auth = true}, [this, linkReference](Call& call) {
        Json links = Json::array();
        Json claimed = Json::array();
        for (const auto& l : Economy("media_links")) {
            const int64_t id = l["id"].get<int64_t>();
            links.push_back({{"id", id},
                             {"name", l.value("name", "")},
                             {"url", l.value("url", "")},
                             {"reward", {{"items", ItemsJson(l.value("items", Json::array()))}}}});
            // There is no separate table for claimed links; the row in `grants` is the record. The
            // list and the claim have to build the reference with the same function.
            if (Granted(linkReference(call.player->id, id))) claimed.push_back(id);
        }
        return OkReply({{"links", links}, {"already_media_link_claimed", claimed}});
    });
    Get(R"(/api/media_link/(\d+)/reward)", {.auth = true, .idempotent = true}, [this, findPackage, linkReference](Call& call) {
        const int64_t id = std::stoll(call.req.matches[1]);
        const Json* link = findPackage("media_links", id);
        if (!link) return Error(404, "not_found", "No such link.");
        const Json items = link->value("items", Json::array());
        const auto granted = GrantOnce(call.player->id, linkReference(call.player->id, id), "media_link", items, +1);
        if (granted == GrantResult::AlreadyGranted) return Error(400, "already_claimed", "This link was rewarded.");
        if (granted == GrantResult::Refused) return Error(409, "refused", "The reward could not be granted.");
        return OkReply({{"package", {{"id", id}, {"items", ItemsJson(items)}, {"is_claimable", true}}}});
    });
}

void MainServerImpl::EconomyControlRoutes() {
    const RouteOptions control{.control = true};
    Post(ControlPath("reward"), control, [this](Call& call) {
        const auto& b = call.body;
        if (!b.contains("player") || !b["player"].is_number_integer() || !FindPlayer(b["player"].get<int64_t>()))
            return Error(400, "invalid", "player");
        if (!b.contains("package") || !b["package"].is_number_integer()) return Error(400, "invalid", "package");
        // An unknown package is turned away here because its row would never show in the player's
        // list and could not be claimed.
        bool known = false;
        for (const auto& p : Economy("reward_packages")) known = known || p.value("id", int64_t(-1)) == b["package"].get<int64_t>();
        if (!known) return Error(404, "not_found", "no such package");
        // Only puts the reward in the player's list. Balances don't change until the player claims
        // it.
        Statement s(db->Handle(), "INSERT INTO player_rewards (player_id, package_id, created_time) VALUES (?1, ?2, ?3);");
        s.Bind(1, b["player"].get<int64_t>()).Bind(2, b["package"].get<int64_t>()).Bind(3, Now());
        if (!s.Run()) return Error(500, "server_error", "database");
        return OkReply({{"id", db->LastInsertId()}});
    });
    Post(ControlPath("fault"), control, [this](Call& call) {
        const auto& b = call.body;
        const std::string mode = b.value("mode", "");
        if (!b.contains("path") || !b["path"].is_string()) return Error(400, "invalid", "path");
        // The first two modes are matched by Fault() against its stage and the last one by
        // DropReply(), so a new mode needs both a place here and code that looks for it.
        if (mode != "exit_before_commit" && mode != "exit_after_commit" && mode != "drop_reply")
            return Error(400, "invalid", "mode");
        // A path holds one fault at a time, and setting another replaces both its mode and its
        // remaining count.
        faults[b["path"].get<std::string>()] = {mode, int(b.value("times", 1))};
        return OkReply(Json::object());
    });
    Get(ControlPath("audit"), control, [this](Call&) {
        Json problems = Json::array();
        // Each balance has to equal the sum of its ledger changes: 100 agrees with +150 and -50,
        // but with +150 alone it is reported with a ledger of 150. COALESCE turns the sum of no
        // rows from null into 0, so a balance that has no ledger rows is reported unless it is 0.
        Statement s(db->Handle(),
                    "SELECT b.player_id, b.currency, b.amount, COALESCE((SELECT SUM(delta) FROM ledger l WHERE"
                    " l.player_id = b.player_id AND l.currency = b.currency), 0) FROM balances b;");
        int64_t rows = 0;
        while (s.Step()) {
            ++rows;
            if (s.Int(2) < 0 || s.Int(2) != s.Int(3))
                problems.push_back({{"player", s.Int(0)}, {"currency", s.Text(1)}, {"amount", s.Int(2)}, {"ledger", s.Int(3)}});
        }
        // The first query starts from balances and can't see ledger rows that have none. These are
        // found here and reported when their sum isn't 0; changes that cancel out, such as +50 and
        // -50, are fine without a balance row.
        Statement orphan(db->Handle(),
                         "SELECT l.player_id, l.currency, SUM(l.delta) FROM ledger l LEFT JOIN balances b ON"
                         " b.player_id = l.player_id AND b.currency = l.currency WHERE b.player_id IS NULL"
                         " GROUP BY l.player_id, l.currency;");
        while (orphan.Step())
            if (orphan.Int(2) != 0)
                problems.push_back({{"player", orphan.Int(0)}, {"currency", orphan.Text(1)}, {"amount", 0}, {"ledger", orphan.Int(2)}});
        return OkReply({{"clean", problems.empty()}, {"balances", rows}, {"problems", problems}});
    });
}

// Returns nothing on success and an error reply for the first bad entry. Entries before it have
// already been written to the database, so the caller has to roll back on an error if none of them
// is to remain.
std::optional<Reply> MainServerImpl::ApplyTestEconomy(int64_t playerId, const Json& body) {
    if (body.contains("balances")) {
        if (!body["balances"].is_object()) return Error(400, "invalid", "balances");
        for (const auto& [name, amount] : body["balances"].items()) {
            if (!amount.is_number_integer() || amount.get<int64_t>() < 0 || amount.get<int64_t>() > MaxAmount)
                return Error(400, "invalid", "balances." + name);
            const std::string currency = CurrencyName(name);
            // The body gives the wanted balance, and the difference is what gets booked: from 300
            // to 100 is a change of -200. Going through ChangeBalance instead of overwriting the
            // amount keeps the sums that the audit route compares in step.
            if (!ChangeBalance(playerId, currency, amount.get<int64_t>() - Balance(playerId, currency), "test_control", ""))
                return Error(400, "invalid", "balances." + name);
        }
    }
    if (body.contains("assets")) {
        if (!body["assets"].is_array()) return Error(400, "invalid", "assets");
        for (const auto& id : body["assets"]) {
            const Json* asset = nullptr;
            for (const auto& a : Economy("assets"))
                if (id.is_number_integer() && a["id"] == id) asset = &a;
            // The asset stays null for an id that isn't an integer as well as for one the seed
            // doesn't list, so both end here.
            if (!asset) return Error(400, "invalid", "assets: " + id.dump());
            // An asset the player already owns is ignored, so the same body can be sent again. The
            // kind is taken from the seed, since the request gives only ids.
            Statement s(db->Handle(), "INSERT OR IGNORE INTO owned (player_id, kind, item_id) VALUES (?1, ?2, ?3);");
            s.Bind(1, playerId).Bind(2, (*asset)["kind"].get<std::string>()).Bind(3, id.get<int64_t>()).Run();
        }
    }
    return std::nullopt;
}

}  // namespace Servers::MainServer
