// The in-match items: the list, and buying one unit of an item for a match. The n-th purchase
// of an item in a match pays the cost of index n, up to the item's limit per match (by default
// its largest index). Balances change through the ledger, so they never go below zero.
#include <cctype>

#include "servers/mainserver/MainServerImpl.h"

namespace Servers::MainServer {

namespace {

std::string Lower(std::string s) {
    for (auto& c : s) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    return s;
}

const Json* FindItem(const Json& items, int64_t id) {
    for (const auto& item : items)
        if (item.value("id", int64_t(-1)) == id) return &item;
    return nullptr;
}

int64_t Limit(const Json& item) {
    int64_t limit = 0;
    for (const auto& cost : item.value("costs", Json::array())) limit = std::max(limit, cost.value("index", int64_t(0)));
    return limit;
}

}  // namespace

void MainServerImpl::MatchItemRoutes() {
    // Keyed by the player's uuid: ids start again after a test reset, uuids do not.
    db->Exec("CREATE TABLE IF NOT EXISTS match_item_purchases (player_uuid TEXT NOT NULL, match_uuid TEXT NOT NULL,"
             " item_id INTEGER NOT NULL, currency TEXT NOT NULL, price INTEGER NOT NULL, time INTEGER NOT NULL);");
    auto items = [this] {
        auto it = seed.sections.find("match_items");
        return it != seed.sections.end() && it->second.is_array() ? Json(it->second) : Json::array();
    };

    Get("/v1/api/match/items", {.auth = true}, [items](Call&) {
        Reply r;
        r.body = items();
        return r;
    });

    // A player of that registered match (also after its end, for a notice sent late) buys his
    // next unit of an item: tier = purchases so far + 1, the price from the seed, the charge
    // once per (match, player, item, tier).
    Post(R"(/v1/api/match/([^/]+)/purchase/item/)", {.auth = true, .idempotent = true}, [this, items](Call& call) {
        const std::string match = call.req.matches[1];
        const auto& body = call.body;
        if (!body.contains("match_item_id") || !body["match_item_id"].is_number_integer())
            return Error(400, "invalid", "match_item_id: expected an integer");
        if (!body.contains("currency_id") || !body["currency_id"].is_number_integer())
            return Error(400, "invalid", "currency_id: expected an integer");
        if (!IsMatchPlayer(match, call.player->id, false)) return Error(404, "not_found", "no such match of this player");
        const int64_t itemId = body["match_item_id"].get<int64_t>();
        const int64_t currencyId = body["currency_id"].get<int64_t>();
        const Json all = items();
        const Json* item = FindItem(all, itemId);
        if (!item) return Error(404, "not_found", "no such match item");

        Statement count(db->Handle(),
                        "SELECT COUNT(*) FROM match_item_purchases WHERE player_uuid = ?1 AND match_uuid = ?2 AND item_id = ?3;");
        count.Bind(1, call.player->uuid).Bind(2, match).Bind(3, itemId);
        const int64_t bought = count.Step() ? count.Int(0) : 0;
        const int64_t next = bought + 1;
        const int64_t limit = item->contains("limit_per_match") ? item->value("limit_per_match", int64_t(0)) : Limit(*item);
        if (limit > 0 && next > limit) return Error(400, "limit_reached", "No more of this item can be bought in this match.");
        // An unlimited emote stays on its last tier.
        const bool emote = Lower(item->value("type", "")) == "emote";
        const int64_t tier = emote && limit <= 0 ? std::min(next, Limit(*item)) : next;

        Json currency;
        int64_t price = 0;
        const Json token = item->value("token_currency", Json());
        if (token.is_object() && token.value("id", int64_t(-1)) == currencyId) {
            currency = token;
            price = 1;
        } else {
            for (const auto& cost : item->value("costs", Json::array()))
                if (currency.is_null() && cost.value("index", int64_t(0)) == tier &&
                    cost["currency"].value("id", int64_t(-1)) == currencyId) {
                    currency = cost["currency"];
                    price = cost.value("amount", int64_t(0));
                }
            if (currency.is_null()) return Error(404, "not_found", "This item has no price in that currency now.");
        }
        const std::string name = CurrencyName(currency.value("name", ""));
        const std::string reference =
            "match_item:" + match + ":" + call.player->uuid + ":" + std::to_string(itemId) + ":" + std::to_string(next);
        const Json charge = Json::array({{{"currency", name}, {"amount", price}}});
        if (price < 0 || GrantOnce(call.player->id, reference, "match_item", charge, -1) != GrantResult::Granted) {
            const std::string lower = Lower(name);
            const std::string code = lower == "coin" ? "insufficient_coin" : lower == "gem" ? "insufficient_gem" : "insufficient_token";
            return Error(400, code, "Not enough " + name + ".");
        }
        Statement add(db->Handle(),
                      "INSERT INTO match_item_purchases (player_uuid, match_uuid, item_id, currency, price, time)"
                      " VALUES (?1, ?2, ?3, ?4, ?5, ?6);");
        add.Bind(1, call.player->uuid).Bind(2, match).Bind(3, itemId).Bind(4, name).Bind(5, price).Bind(6, Now());
        if (!add.Run()) return Error(500, "server_error", "database");
        Reply r;
        r.body = {{"items", Json::array({{{"item", itemId}, {"purchase_number", next}}})},
                  {"purchase_cost", {{"wallet_amount", Answered(Balance(call.player->id, name))}, {"currency", currency}}}};
        return r;
    });
}

}  // namespace Servers::MainServer
