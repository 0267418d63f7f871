// Limited offers and advanced (scheduled) offers on the ledger. Windows follow the server's
// clock; a seed window is given in seconds from the server's start. Stock lives in one row per
// offer that each sale updates itself (remaining > 0), so a last unit is sold once; a player's
// purchases are counted per offer for the per-player limit.
//
// Advanced offers are grouped in series of numbered turns: the offers reply carries each
// series' current turn (the latest one started, or the first when none has).
#include <algorithm>
#include <cctype>
#include <chrono>
#include <set>

#include "platform/core/Debug.h"
#include "servers/mainserver/MainServerImpl.h"

namespace Servers::MainServer {

namespace {

// The cast to unsigned char comes first because std::tolower is undefined for negative char
// values, which bytes outside ASCII can have.
std::string Lower(std::string s) {
    for (auto& c : s) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    return s;
}

// Stock at or above this is unlimited: never counted down.
constexpr int64_t UnlimitedStock = 30000;

// The contains test has to run first: reading a missing key through a const JSON object is
// undefined. A quoted number or a value such as 5.0 doesn't count as an integer here.
bool IsInteger(const nlohmann::json& o, const char* key) { return o.contains(key) && o[key].is_number_integer(); }

// Returns an empty string when the list is good, otherwise the first problem with its path, such
// as "offers.advanced[2].package.items[0].amount: expected an amount". An amount of 0 passes.
std::string CheckItems(const nlohmann::json& items, const std::string& at) {
    if (!items.is_array() || items.empty()) return at + ": expected a non-empty array";
    for (size_t i = 0; i < items.size(); ++i) {
        const auto& item = items[i];
        const std::string here = at + "[" + std::to_string(i) + "]";
        if (!item.is_object()) return here + ": expected an object";
        if (!(item.contains("currency") && item["currency"].is_string()) && !IsInteger(item, "asset"))
            return here + ": expected a currency name or an asset id";
        if (!IsInteger(item, "amount") || item["amount"].get<int64_t>() < 0) return here + ".amount: expected an amount";
    }
    return {};
}

// Both bounds are offsets in seconds, so a negative starts_in is accepted and means the window was
// already open when the server started. A window of zero length is refused: starts_in 60 with
// ends_in 60 counts as ending before it starts.
std::string CheckWindow(const nlohmann::json& o, const std::string& at) {
    if (!IsInteger(o, "starts_in") || !IsInteger(o, "ends_in")) return at + ": expected starts_in and ends_in (seconds)";
    if (o["ends_in"].get<int64_t>() <= o["starts_in"].get<int64_t>()) return at + ": ends before it starts";
    return {};
}

}  // namespace

// Stops at the first problem and returns its text; an empty string means the section passed. The
// methods below read ids, prices, units, markets and packages without testing for them, so
// loosening a check here means adding one there.
std::string CheckOffersSeed(const nlohmann::json& offers) {
    if (!offers.is_object()) return "offers: expected an object";
    std::set<int64_t> ids;
    // A missing list falls back to an empty array and passes, so a seed may hold one kind of offer
    // only. A list that is present but not an array is an error.
    const auto limited = offers.value("limited", nlohmann::json::array());
    if (!limited.is_array()) return "offers.limited: expected an array";
    for (size_t i = 0; i < limited.size(); ++i) {
        const auto& o = limited[i];
        const std::string at = "offers.limited[" + std::to_string(i) + "]";
        if (!o.is_object() || !IsInteger(o, "id")) return at + ".id: expected an integer";
        // The id is the offer's key in the stock and purchase tables, so two limited offers with
        // one id would share their stock and per-player counts.
        if (!ids.insert(o["id"].get<int64_t>()).second) return at + ".id: used twice";
        if (!IsInteger(o, "asset")) return at + ".asset: expected an asset id";
        if (!IsInteger(o, "price") || o["price"].get<int64_t>() < 0) return at + ".price: expected an integer";
        if (!o.contains("unit") || !o["unit"].is_string()) return at + ".unit: expected coin or Gem";
        if (!IsInteger(o, "stock") || o["stock"].get<int64_t>() < 0) return at + ".stock: expected a count";
        // The limit starts at 1 while stock may be 0: an offer can be seeded as sold out.
        if (!IsInteger(o, "per_player_limit") || o["per_player_limit"].get<int64_t>() < 1) return at + ".per_player_limit: expected a count";
        if (!o.contains("market") || !o["market"].is_array()) return at + ".market: expected an array of market ids";
        if (auto e = CheckWindow(o, at); !e.empty()) return e;
    }
    // Schedules get their own set because the tables key rows by kind as well as id, so a limited
    // and an advanced offer may both be number 7. Package ids are a third numbering, separate from
    // the schedule ids.
    std::set<int64_t> schedules, packages;
    const auto advanced = offers.value("advanced", nlohmann::json::array());
    if (!advanced.is_array()) return "offers.advanced: expected an array";
    for (size_t i = 0; i < advanced.size(); ++i) {
        const auto& o = advanced[i];
        const std::string at = "offers.advanced[" + std::to_string(i) + "]";
        if (!o.is_object() || !IsInteger(o, "id")) return at + ".id: expected an integer";
        if (!schedules.insert(o["id"].get<int64_t>()).second) return at + ".id: used twice";
        if (auto e = CheckWindow(o, at); !e.empty()) return e;
        if (!IsInteger(o, "total_use_limit") || o["total_use_limit"].get<int64_t>() < 0) return at + ".total_use_limit: expected a count";
        if (!IsInteger(o, "per_player_use_limit") || o["per_player_use_limit"].get<int64_t>() < 1)
            return at + ".per_player_use_limit: expected a count";
        if (o.contains("series") && (!o["series"].is_string() || !IsInteger(o, "turn") || o["turn"].get<int64_t>() < 1))
            return at + ": a series needs a turn counted from 1";
        if (!o.contains("package") || !o["package"].is_object()) return at + ".package: expected an object";
        const auto& p = o["package"];
        if (!IsInteger(p, "id")) return at + ".package.id: expected an integer";
        // FindOffer looks advanced offers up by package id, so that id must lead to a single
        // schedule, even between turns of one series.
        if (!packages.insert(p["id"].get<int64_t>()).second) return at + ".package.id: used twice";
        if (!IsInteger(p, "display_price") || p["display_price"].get<int64_t>() < 0) return at + ".package.display_price: expected an integer";
        if (!p.contains("market") || !p["market"].is_array()) return at + ".package.market: expected an array of market ids";
        // The two sides are equal when both keys are present or both are missing, so exactly one
        // of them must be given. PurchaseOffer relies on this: a package without a sku is sure to
        // have a unit to charge in.
        if (p.contains("sku") == p.contains("unit")) return at + ".package: expected a sku (real money) or a unit (coin or Gem)";
        // Missing items arrive as null, which CheckItems refuses as not being an array.
        if (auto e = CheckItems(p.value("items", nlohmann::json()), at + ".package.items"); !e.empty()) return e;
    }
    return {};
}

// Gives an empty array for a missing section or key, so callers can loop without testing.
// FindOffer and ShownAdvancedOffers hand out pointers into the returned value, so a cached entry
// must not be changed or replaced once it is filled.
const Json& MainServerImpl::Offers(const char* key) const {
    static const Json empty = Json::array();
    auto it = seed.sections.find("offers");
    if (it == seed.sections.end() || !it->second.is_object() || !it->second.contains(key)) return empty;
    auto& cached = offersCache[key];
    if (cached.is_null()) cached = Json::parse(it->second[key].dump());
    return cached;
}

// With offersEpoch at 1000, a starts_in of -60 gives 940 and an ends_in of 300 gives 1300.
// OfferRoutes sets the epoch, so the windows move each time it runs, while rows already in the
// tables stay as they are.
int64_t MainServerImpl::OfferTime(const Json& offer, const char* key) const { return offersEpoch + offer.value(key, int64_t(0)); }

// Reading the stock also creates its row, which is why the listings write to the database and why
// a sale calls this before its UPDATE. INSERT OR IGNORE keeps an existing row, so changing the
// seeded number later has no effect on an offer that already has one. For advanced offers the
// seeded number is total_use_limit.
int64_t MainServerImpl::OfferStock(const std::string& kind, const Json& offer) {
    const int64_t seeded = kind == "limited" ? offer.value("stock", int64_t(0)) : offer.value("total_use_limit", int64_t(0));
    Statement add(db->Handle(), "INSERT OR IGNORE INTO offer_stock (kind, offer_id, remaining) VALUES (?1, ?2, ?3);");
    add.Bind(1, kind).Bind(2, offer["id"].get<int64_t>()).Bind(3, seeded).Run();
    Statement s(db->Handle(), "SELECT remaining FROM offer_stock WHERE kind = ?1 AND offer_id = ?2;");
    s.Bind(1, kind).Bind(2, offer["id"].get<int64_t>());
    return s.Step() ? s.Int(0) : seeded;
}

// A player who has not bought the offer has no row, which reads as 0.
int64_t MainServerImpl::OfferPurchases(int64_t playerId, const std::string& kind, int64_t offerId) {
    Statement s(db->Handle(), "SELECT count FROM offer_purchases WHERE player_id = ?1 AND kind = ?2 AND offer_id = ?3;");
    s.Bind(1, playerId).Bind(2, kind).Bind(3, offerId);
    return s.Step() ? s.Int(0) : 0;
}

// An unknown id gives nullptr, and callers must allow for it: they fall back to an empty name,
// image id or kind.
const Json* MainServerImpl::OfferAsset(int64_t assetId) const {
    for (const auto& a : Economy("assets"))
        if (a.value("id", int64_t(-1)) == assetId) return &a;
    return nullptr;
}

// An item as both readers take it: currency {id, type, name, priority, image {id}}, amounts and unit.
Json MainServerImpl::OfferItemJson(const Json& item, const std::string& unit, bool idAsText) const {
    Json currency;
    if (item.contains("asset")) {
        const Json* a = OfferAsset(item["asset"].get<int64_t>());
        currency = {{"id", item["asset"]}, {"type", 3}, {"name", a ? a->value("name", "") : ""}, {"priority", 0},
                    {"image", a ? a->value("image", Json{{"id", ""}}) : Json{{"id", ""}}}};
    } else {
        currency = CurrencyJson(item["currency"].get<std::string>());
    }
    // The advanced reply carries ids as text, so 41 becomes "41". Ids that are already strings are
    // left alone, because dump would put a second pair of quotes around them.
    if (idAsText && currency["id"].is_number()) currency["id"] = currency["id"].dump();
    Json out = {{"currency", currency},
                {"name", currency["name"]},
                {"amount", item["amount"]},
                {"display_amount", item["amount"]}};
    // An empty unit means the package is sold by sku, and the key is then left out of the item.
    if (!unit.empty()) out["unit"] = {{"id", 0}, {"name", unit}};
    return out;
}

// A limited offer is sold as one unit of one asset, so its items list is built here with amount 1.
// The count sent is what remains, not the seeded stock; reading it may insert the stock row, so
// the method can't be const.
Json MainServerImpl::LimitedOfferJson(const Json& o) {
    const std::string unit = CurrencyName(o["unit"].get<std::string>());
    const Json item = OfferItemJson({{"asset", o["asset"]}, {"amount", 1}}, unit, false);
    const Json* a = OfferAsset(o["asset"].get<int64_t>());
    return {{"id", o["id"]},
            {"name", o.value("name", "")},
            {"price", o["price"]},
            {"display_price", o["price"]},
            {"badge", {{"name", o.value("badge", "")}}},
            {"image", {{"id", a ? a->value("image", Json{{"id", ""}}).value("id", "") : ""}}},
            {"sku", ""},
            {"type_display_value", o.value("type_display_value", "")},
            {"adjust_event_id", o.value("adjust_event_id", "")},
            {"priority", o.value("priority", "0")},
            {"market", o["market"]},
            {"count", OfferStock("limited", o)},
            {"start_time", OfferTime(o, "starts_in")},
            {"expired_at", OfferTime(o, "ends_in")},
            {"has_supporter", o.value("has_supporter", false)},
            {"items", Json::array({item})}};
}

// Image addresses beginning with /media/ point at this server.
static void PointMediaAtServer(Json& node, const std::string& base) {
    // Walks arrays and objects to any depth and rewrites strings in place. rfind with position 0
    // matches only at the very start, so "/media/a.png" gets the base put in front while a full
    // address that merely contains /media/ is untouched. A rewritten string no longer matches, so
    // a second pass changes nothing.
    if (node.is_string()) {
        const std::string s = node.get<std::string>();
        if (s.rfind("/media/", 0) == 0) node = base + s;
    } else if (node.is_structured()) {
        for (auto& child : node) PointMediaAtServer(child, base);
    }
}

Json MainServerImpl::AdvancedOfferJson(const Json& o) {
    const Json& p = o["package"];
    const std::string unit = p.contains("unit") ? CurrencyName(p["unit"].get<std::string>()) : "";
    Json items = Json::array();
    for (const auto& item : p["items"]) items.push_back(OfferItemJson(item, unit, true));
    // The template is copied, so the patch and the address rewrite don't reach the cached seed.
    // Offers returns an array when there is no template, hence the is_object test. In the merge
    // the package's own keys win, and a null there removes the template's key. Addresses are
    // rewritten after the merge so that those from both sources are covered.
    Json image = Offers("image_template").is_object() ? Offers("image_template") : Json::object();
    if (p.contains("image")) image.merge_patch(p["image"]);
    PointMediaAtServer(image, "http://127.0.0.1:" + std::to_string(port));
    Json package = {{"id", p["id"]},
                    {"badge", p.contains("badge") ? Json(p["badge"]) : Json()},
                    {"price", p["display_price"]},
                    {"discount", 0},
                    {"display_price", p["display_price"]},
                    {"type_display_value", p.value("type_display_value", "")},
                    {"has_supporter", p.value("has_supporter", false)},
                    {"items", items},
                    {"uuid", "alo-" + std::to_string(p["id"].get<int64_t>())},
                    {"name", p.value("name", "")},
                    {"priority", p.value("priority", 0)},
                    {"one_off", false},
                    {"image", image},
                    {"adjust_event_id", p.value("adjust_event_id", "")},
                    {"support_type", p.value("support_type", "")},
                    {"type", 0},
                    {"sku", p.value("sku", "")},
                    {"cohort", Json::array()},
                    {"market", p["market"]}};
    // Times go out as text here, unlike in the limited reply. A seeded end_offer_at replaces only
    // the end that is shown; PurchaseOffer still goes by ends_in. total_use_limit carries the
    // remaining stock.
    Json out = {{"id", o["id"]},
                {"start_offer_at", std::to_string(OfferTime(o, "starts_in"))},
                {"end_offer_at", o.contains("end_offer_at") ? Json(o["end_offer_at"]) : Json(std::to_string(OfferTime(o, "ends_in")))},
                {"total_use_limit", OfferStock("advanced", o)},
                {"per_player_use_limit", o["per_player_use_limit"]},
                {"advanced_offer_shop_package", package},
                {"next_offer_time", ""}};
    // For turn 2 of a series with turns 1, 2 and 3, total_offers is 3 and next is turn 3. The
    // start of the next turn is sent only if this offer sets declare_next; otherwise, and for the
    // last turn, next_offer_time stays empty.
    if (o.contains("series")) {
        int64_t total = 0;
        const Json* next = nullptr;
        for (const auto& other : Offers("advanced"))
            if (other.value("series", "") == o["series"]) {
                ++total;
                if (other["turn"] == o["turn"].get<int64_t>() + 1) next = &other;
            }
        out["offer_turn"] = {{"total_offers", total}, {"turn", o["turn"]}};
        if (next && o.value("declare_next", false)) out["next_offer_time"] = std::to_string(OfferTime(*next, "starts_in"));
    }
    return out;
}

// Offers without a series come first, in seed order, then one turn per series. Ended offers are
// not filtered out: a series keeps showing its last started turn after that turn's window has
// closed, and the purchase checks refuse it.
std::vector<const Json*> MainServerImpl::ShownAdvancedOffers() const {
    std::vector<const Json*> shown;
    std::map<std::string, const Json*> current;
    std::vector<std::string> order;
    const int64_t now = Now();
    for (const auto& o : Offers("advanced")) {
        if (!o.contains("series")) {
            shown.push_back(&o);
            continue;
        }
        const std::string series = o["series"].get<std::string>();
        auto it = current.find(series);
        if (it == current.end()) {
            // Remembers the order in which series first appear, since the map would list them by
            // name.
            order.push_back(series);
            current[series] = &o;
            continue;
        }
        // With turns 1 and 2 started and 3 still to come, the held turn goes from 1 to 2 and stays
        // there, because an unstarted turn can't replace a started one. The seed may list the
        // turns in any order.
        const Json* held = it->second;
        const bool started = OfferTime(o, "starts_in") <= now;
        const bool heldStarted = OfferTime(*held, "starts_in") <= now;
        // The latest started turn; before any has started, the first.
        if (started && (!heldStarted || (*held)["turn"] < o["turn"])) it->second = &o;
        else if (!started && !heldStarted && o["turn"] < (*held)["turn"]) it->second = &o;
    }
    for (const auto& s : order) shown.push_back(current[s]);
    return shown;
}

// For advanced offers the id is the package's, not the schedule's, and only turns now shown are
// searched, so the package of an earlier or later turn is not found. The window is not tested
// here.
const Json* MainServerImpl::FindOffer(const std::string& kind, int64_t id) const {
    if (kind == "limited") {
        for (const auto& o : Offers("limited"))
            if (o["id"] == id) return &o;
        return nullptr;
    }
    // The advanced road names the package; the current turn that sells it.
    for (const Json* o : ShownAdvancedOffers())
        if ((*o)["package"]["id"] == id) return o;
    return nullptr;
}

// The in-game road of both kinds: the checks in order, then debit, grant, stock and record in
// the caller's transaction, referenced per purchase.
Reply MainServerImpl::PurchaseOffer(Call& call, const std::string& kind, int64_t id) {
    const Json* o = FindOffer(kind, id);
    if (!o) return Error(404, "not_found", "No such offer.");
    const bool limited = kind == "limited";
    // A limited offer carries its price and unit itself; an advanced one keeps them in its
    // package.
    const Json& p = limited ? *o : (*o)["package"];
    // Must come before the unit is read below, since a package with a sku has none.
    if (!limited && p.contains("sku")) return Error(400, "invalid_purchase", "This offer is sold for money only.");
    const int64_t now = Now();
    // The start is included and the end is not: a window from 100 to 200 sells at 100 and refuses
    // at 200.
    if (now < OfferTime(*o, "starts_in")) return Error(400, "coming_soon", "The offer has not started.");
    if (now >= OfferTime(*o, "ends_in")) return Error(400, "expired", "The offer has ended.");
    // Stock and purchase rows use the schedule's id, which for an advanced offer differs in
    // meaning from the package id passed in.
    const int64_t offerId = (*o)["id"].get<int64_t>();
    const int64_t stock = OfferStock(kind, *o);
    // Only advanced offers can be unlimited: at 30000 remaining they are not counted down, at
    // 29999 they are. A limited offer is counted whatever its stock.
    const bool counted = limited || stock < UnlimitedStock;
    if (counted && stock <= 0) return Error(400, "out_of_stock", "None left.");
    const int64_t bought = OfferPurchases(call.player->id, kind, offerId);
    // With a limit of 2, a player who has bought once may buy again and one who has bought twice
    // is refused.
    if (bought >= (*o).value(limited ? "per_player_limit" : "per_player_use_limit", int64_t(1)))
        return Error(400, "player_usage_limit", "You have bought this offer as often as allowed.");
    const Json items = limited ? Json::array({{{"asset", (*o)["asset"]}, {"amount", 1}}}) : p["items"];
    // One owned asset refuses the whole package, before anything is charged.
    for (const auto& item : items)
        if (item.contains("asset") && OwnsAsset(call.player->id, item["asset"].get<int64_t>()))
            return Error(400, "already_owned", "You own this item.");
    const std::string unit = CurrencyName(p["unit"].get<std::string>());
    const int64_t price = limited ? p["price"].get<int64_t>() : p["display_price"].get<int64_t>();
    if (Balance(call.player->id, unit) < price)
        return Error(400, Lower(unit) == "gem" ? "insufficient_gem" : "insufficient_coin", "Not enough currency.");

    // The purchase number makes each reference new: player 42's third purchase of advanced offer 7
    // is "offer:advanced:7:42:3". The number moves on only because RecordOfferPurchase raises the
    // count at the end.
    const std::string reference =
        "offer:" + kind + ":" + std::to_string(offerId) + ":" + std::to_string(call.player->id) + ":" + std::to_string(bought + 1);
    Json pay = Json::array(), grant = Json::array();
    if (price > 0) pay.push_back({{"currency", unit}, {"amount", price}});
    // Assets are not part of the grant; they become rows in owned further down.
    for (const auto& item : items)
        if (item.contains("currency")) grant.push_back({{"currency", item["currency"]}, {"amount", item["amount"]}});
    // The debit runs first, and the grant is not tried if it fails. The ":pay" suffix gives the
    // two halves separate references. Every error reply after this point may follow a completed
    // debit, so the caller has to roll its transaction back on an error.
    if (GrantOnce(call.player->id, reference + ":pay", "offer", pay, -1) != GrantResult::Granted ||
        GrantOnce(call.player->id, reference, "offer", grant, +1) != GrantResult::Granted)
        return Error(409, "refused", "The purchase could not be made.");
    for (const auto& item : items) {
        if (!item.contains("asset")) continue;
        const Json* a = OfferAsset(item["asset"].get<int64_t>());
        Statement own(db->Handle(), "INSERT OR IGNORE INTO owned (player_id, kind, item_id) VALUES (?1, ?2, ?3);");
        own.Bind(1, call.player->id).Bind(2, a ? a->value("kind", "") : "").Bind(3, item["asset"].get<int64_t>());
        if (!own.Run()) return Error(500, "server_error", "database");
    }
    if (counted) {
        Statement take(db->Handle(),
                       "UPDATE offer_stock SET remaining = remaining - 1 WHERE kind = ?1 AND offer_id = ?2 AND remaining > 0;");
        take.Bind(1, kind).Bind(2, offerId);
        // The stock read earlier only allows an early refusal; this UPDATE decides. No changed row
        // means that nothing was left to take.
        if (!take.Run() || db->Changes() != 1) return Error(400, "out_of_stock", "None left.");
    }
    if (!RecordOfferPurchase(call.player->id, kind, offerId)) return Error(500, "server_error", "database");
    return Ok({{"updated_wallet", WalletReplyList(call.player->id)}});
}

// The first purchase inserts a count of 1 and later ones add 1. The conflict target has to match
// the primary key that OfferRoutes creates.
bool MainServerImpl::RecordOfferPurchase(int64_t playerId, const std::string& kind, int64_t offerId) {
    Statement s(db->Handle(),
                "INSERT INTO offer_purchases (player_id, kind, offer_id, count) VALUES (?1, ?2, ?3, 1)"
                " ON CONFLICT (player_id, kind, offer_id) DO UPDATE SET count = count + 1;");
    s.Bind(1, playerId).Bind(2, kind).Bind(3, offerId);
    return s.Run();
}

// An empty result means the id is not a limited offer, which lets the caller tell that apart from
// a purchase that was refused.
std::optional<Reply> MainServerImpl::PurchaseLimitedOffer(Call& call, int64_t id) {
    if (!FindOffer("limited", id)) return std::nullopt;
    return PurchaseOffer(call, "limited", id);
}

// A paid real-money offer: the schedule that sells the sku is recorded and its stock counted
// down, never below 0 (the player has paid; an oversell is logged).
bool MainServerImpl::FulfilAdvancedOffer(int64_t playerId, const std::string& sku) {
    // Turns of a series may share a sku, so the shown turn is tried first and takes the sale.
    const Json* schedule = nullptr;
    for (const Json* o : ShownAdvancedOffers())
        if ((*o)["package"].value("sku", "") == sku && !schedule) schedule = o;
    // Falls back to any schedule with the sku, so that a payment for a turn no longer shown is
    // still recorded. The first match in seed order is used.
    for (const auto& o : Offers("advanced"))
        if (!schedule && o["package"].value("sku", "") == sku) schedule = &o;
    if (!schedule) return false;
    const int64_t id = (*schedule)["id"].get<int64_t>();
    const int64_t stock = OfferStock("advanced", *schedule);
    if (stock < UnlimitedStock) {
        Statement take(db->Handle(),
                       "UPDATE offer_stock SET remaining = remaining - 1 WHERE kind = 'advanced' AND offer_id = ?1 AND remaining > 0;");
        take.Bind(1, id);
        if (!take.Run()) return false;
        // Unlike in PurchaseOffer, an empty stock doesn't stop the sale here; it is only logged.
        if (db->Changes() == 0)
            Platform::Debug::LogWarning("[MainServer]: advanced offer " + std::to_string(id) + " sold past its stock to player " +
                                        std::to_string(playerId));
    }
    // The window is checked for the log alone, and the purchase is recorded either way.
    const int64_t now = Now();
    if (now < OfferTime(*schedule, "starts_in") || now >= OfferTime(*schedule, "ends_in"))
        Platform::Debug::LogWarning("[MainServer]: advanced offer " + std::to_string(id) + " paid outside its window by player " +
                                    std::to_string(playerId));
    return RecordOfferPurchase(playerId, "advanced", id);
}

// Has to run before any other offer method: it creates the tables they query and sets the epoch
// that OfferTime adds to. The primary keys are what INSERT OR IGNORE and ON CONFLICT act on, and
// the CHECK backs up the remaining > 0 condition of the sales.
void MainServerImpl::OfferRoutes() {
    db->Exec("CREATE TABLE IF NOT EXISTS offer_stock (kind TEXT NOT NULL, offer_id INTEGER NOT NULL,"
             " remaining INTEGER NOT NULL CHECK (remaining >= 0), PRIMARY KEY (kind, offer_id));");
    db->Exec("CREATE TABLE IF NOT EXISTS offer_purchases (player_id INTEGER NOT NULL, kind TEXT NOT NULL,"
             " offer_id INTEGER NOT NULL, count INTEGER NOT NULL, PRIMARY KEY (player_id, kind, offer_id));");
    // Whole seconds, because the seeded offsets are in seconds and the sums are compared with
    // Now().
    offersEpoch = std::chrono::duration_cast<std::chrono::seconds>(std::chrono::system_clock::now().time_since_epoch()).count();
    for (const auto& [name, bytes] : seed.media) images.emplace(name, bytes);

    // Lists every limited offer, including ones not yet started, ended or sold out; start_time,
    // expired_at and count tell them apart.
    Get("/api/shop/package/shop/limited", {.auth = true}, [this](Call&) {
        Json list = Json::array();
        for (const auto& o : Offers("limited")) list.push_back(LimitedOfferJson(o));
        return Ok(list);
    });
    Get("/api/shop/package/shop/advanced-offer", {.auth = true}, [this](Call&) {
        Json list = Json::array();
        for (const Json* o : ShownAdvancedOffers()) list.push_back(AdvancedOfferJson(*o));
        return Ok(list);
    });
    // The id returned is the schedule's, as stored with the purchase, not the package id used for
    // buying. Offers the player has not bought are absent rather than listed with 0.
    Get("/api/player/advanced-offer-record", {.auth = true}, [this](Call& call) {
        Json list = Json::array();
        Statement s(db->Handle(), "SELECT offer_id, count FROM offer_purchases WHERE player_id = ?1 AND kind = 'advanced' ORDER BY offer_id;");
        s.Bind(1, call.player->id);
        while (s.Step()) list.push_back({{"advanced_offer_schedule_id", s.Int(0)}, {"count", s.Int(1)}});
        return Ok(list);
    });
    // shop_package is the package id that FindOffer expects. A number sent as text is refused.
    Post("/api/player/advanced_offer_purchase_without_cash/", {.auth = true, .idempotent = true}, [this](Call& call) {
        if (!call.body.contains("shop_package") || !call.body["shop_package"].is_number_integer())
            return Error(400, "invalid", "shop_package: expected an integer");
        return PurchaseOffer(call, "advanced", call.body["shop_package"].get<int64_t>());
    });
    Post("/api/player/verify/advanced-offer-payment/", {.auth = true, .idempotent = true}, [this](Call& call) {
        // Searches all turns, not only the shown ones, in line with the fallback in
        // FulfilAdvancedOffer. A turn with the right sku but another market doesn't end the
        // search, so a sku used by two turns passes if either lists the market.
        auto soldIn = [this](const std::string& sku, int64_t marketId) {
            for (const auto& o : Offers("advanced"))
                if (o["package"].value("sku", "") == sku)
                    for (const auto& m : o["package"]["market"])
                        if (m.is_number_integer() && m.get<int64_t>() == marketId) return true;
            return false;
        };
        return VerifyStorePurchase(call, soldIn, [this](int64_t playerId, const std::string& sku) { return FulfilAdvancedOffer(playerId, sku); });
    });
}

}  // namespace Servers::MainServer
