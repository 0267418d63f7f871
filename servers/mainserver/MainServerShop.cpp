// The shop on the ledger: the package lists, purchases paid with coins or gems, the
// verification of store purchases against the market, and the ZarinPal relay. A store purchase
// is credited once by its (market, transaction id) reference, owned by the first player who
// verifies it; the price and the content always come from the catalogue, never from the client.
//
// With the control interface on, /test/market/ is the markets' stand-in: purchases of Cafe
// Bazaar, Myket and HillaPay with their state, and the ZarinPal relay's payment page.
#include <algorithm>
#include <cctype>
#include <cmath>
#include <set>

#include "platform/core/Debug.h"
#include "platform/core/SecureRandom.h"
#include "platform/io/Sha256.h"
#include "platform/net/Url.h"
#include "servers/mainserver/MainServerImpl.h"

namespace Servers::MainServer {

namespace {

// Works on its own copy. The cast to unsigned char is needed because std::tolower is undefined for
// negative values, which bytes above 127 are where char is signed.
std::string LowerText(std::string s) {
    for (auto& c : s) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    return s;
}

// The first 6 hex digits of a secret's SHA-256: enough to match log lines, nothing to replay.
std::string Mask(const std::string& secret) { return Platform::Sha256::Hex(secret).substr(0, 6); }

// Markets whose purchases go through VerifyStorePurchase, in lower case because the request's name
// is lowered before the lookup. ZarinPal is not among them: its payments reach CreditStorePurchase
// directly from the relay.
const char* const Markets[] = {"bazaar", "myket", "hillapay"};

bool KnownStoreMarket(const std::string& m) {
    return std::find(std::begin(Markets), std::end(Markets), m) != std::end(Markets);
}

}  // namespace

// Returns the first problem found. The reading code leans on what is proved here: ShopPackageJson,
// for one, indexes "market" and "asset" without looking whether they exist.
std::string CheckShopSeed(const nlohmann::json& shop) {
    if (!shop.is_object()) return "shop: expected an object";
    if (!shop.contains("game_package_name") || !shop["game_package_name"].is_string())
        return "shop.game_package_name: expected a text";
    if (!shop.contains("markets") || !shop["markets"].is_object()) return "shop.markets: expected an object";
    for (const auto& [name, id] : shop["markets"].items())
        if (!id.is_number_integer()) return "shop.markets." + name + ": expected an integer";
    if (!shop.contains("products") || !shop["products"].is_array()) return "shop.products: expected an array";
    // Each sku's content and price as a pair. A sku may be listed twice if both agree; the same
    // sku at 5000 and again at 6000 is refused. ShopProduct takes the first match, so differing
    // entries would make the price depend on their order.
    std::map<std::string, nlohmann::json> contents;
    const auto& products = shop["products"];
    for (size_t i = 0; i < products.size(); ++i) {
        const auto& p = products[i];
        const std::string at = "shop.products[" + std::to_string(i) + "]";
        if (!p.is_object() || !p.contains("sku") || !p["sku"].is_string() || p["sku"].get<std::string>().empty())
            return at + ".sku: expected a text";
        if (!p.contains("price") || !p["price"].is_number_integer() || p["price"].get<int64_t>() < 0)
            return at + ".price: expected an integer price in toman";
        if (!p.contains("content") || !p["content"].is_array()) return at + ".content: expected an array";
        const std::string sku = p["sku"].get<std::string>();
        auto it = contents.find(sku);
        if (it != contents.end() && it->second != nlohmann::json{p["content"], p["price"]})
            return at + ".sku: " + sku + " names two contents";
        contents[sku] = nlohmann::json{p["content"], p["price"]};
    }
    if (!shop.contains("packages") || !shop["packages"].is_array()) return "shop.packages: expected an array";
    // Ids must be unique because ShopPackageById stops at the first match and purchases are
    // remembered by package id.
    std::set<int64_t> ids;
    const auto& packages = shop["packages"];
    for (size_t i = 0; i < packages.size(); ++i) {
        const auto& p = packages[i];
        const std::string at = "shop.packages[" + std::to_string(i) + "]";
        if (!p.is_object() || !p.contains("id") || !p["id"].is_number_integer()) return at + ".id: expected an integer";
        if (!ids.insert(p["id"].get<int64_t>()).second) return at + ".id: used twice";
        const std::string kind = p.value("kind", "");
        // Packages of kind subscription appear in none of the lists of ShopRoutes, yet the payment
        // verification accepts their sku like that of any other package.
        static const std::set<std::string> kinds = {"shop", "rotation", "in_game", "occasional", "starter_pack", "subscription"};
        if (!kinds.count(kind)) return at + ".kind: expected shop, rotation, in_game, occasional or starter_pack";
        if (!p.contains("market") || !p["market"].is_array()) return at + ".market: expected an array of market ids";
        // A package has one of two forms. With a sku, content and price come from the product,
        // which is why the products are checked first; without one it names a single asset and
        // carries its own price.
        if (p.contains("sku")) {
            if (!p["sku"].is_string() || !contents.count(p["sku"].get<std::string>()))
                return at + ".sku: not a product of shop.products";
        } else {
            if (!p.contains("asset") || !p["asset"].is_number_integer()) return at + ".asset: expected an asset id (or a sku)";
            if (!p.contains("price") || !p["price"].is_number_integer() || p["price"].get<int64_t>() < 0)
                return at + ".price: expected an integer";
        }
        // The package list builds its rotation groups for these four pools, so a new pool has to
        // be added in both places.
        if (kind == "rotation") {
            const std::string pool = p.value("pool", "");
            if (pool != "avatar" && pool != "sticker" && pool != "frame" && pool != "nameplate")
                return at + ".pool: expected avatar, sticker, frame or nameplate";
        }
    }
    return {};
}

// Gives a part of the shop section, or an empty array when it is missing, so callers can loop
// without a check. A part expected to be an object therefore needs an is_object test first, as in
// MarketServerId.
const Json& MainServerImpl::Shop(const char* key) const {
    static const Json empty = Json::array();
    auto it = seed.sections.find("shop");
    if (it == seed.sections.end() || !it->second.is_object() || !it->second.contains(key)) return empty;
    auto& cached = shopCache[key];
    // The section's value is turned into a Json by way of its text, once per key. ShopProduct and
    // ShopPackageById hand out pointers into this cache, so a filled entry must not be replaced.
    // The first use of a key writes although the method is const, which matters if two threads
    // call it.
    if (cached.is_null()) cached = Json::parse(it->second[key].dump());
    return cached;
}

// Null for a sku outside the catalogue. The pointer leads into the cache behind Shop and must not
// be freed.
const Json* MainServerImpl::ShopProduct(const std::string& sku) const {
    for (const auto& p : Shop("products"))
        if (p.value("sku", "") == sku) return &p;
    return nullptr;
}

const Json* MainServerImpl::ShopPackageById(int64_t id) const {
    for (const auto& p : Shop("packages"))
        if (p.value("id", int64_t(-1)) == id) return &p;
    return nullptr;
}

// Returns -1 for a market without an id. The result is compared with the market ids of packages,
// so -1 must not be used as a real id in the seed.
int64_t MainServerImpl::MarketServerId(const std::string& market) const {
    const auto& markets = Shop("markets");
    if (markets.is_object() && markets.contains(market) && markets[market].is_number_integer()) return markets[market].get<int64_t>();
    return -1;
}

// Looks at the item id and not at the kind, so an avatar and a frame with the same id would count
// as one. Asset ids have to be unique across kinds.
bool MainServerImpl::OwnsAsset(int64_t playerId, int64_t assetId) {
    Statement s(db->Handle(), "SELECT 1 FROM owned WHERE player_id = ?1 AND item_id = ?2;");
    s.Bind(1, playerId).Bind(2, assetId);
    return s.Step();
}

// True after a single purchase, whether paid from the wallet or in a store, as both paths write a
// shop_purchases row with the package id.
bool MainServerImpl::BoughtPackage(int64_t playerId, int64_t packageId) {
    Statement s(db->Handle(), "SELECT 1 FROM shop_purchases WHERE player_id = ?1 AND package_id = ?2;");
    s.Bind(1, playerId).Bind(2, packageId);
    return s.Step();
}

// Builds the client's view of both package forms: a product's content for a sku, or a single item
// for an asset. The price shown for a sku is the product's, the one a store purchase is checked
// against.
Json MainServerImpl::ShopPackageJson(const Json& p) const {
    Json items = Json::array();
    Json unit;
    if (p.contains("unit")) unit = {{"name", CurrencyName(p["unit"].get<std::string>())}};
    int64_t price = p.value("price", int64_t(0));
    if (p.contains("sku")) {
        const Json* product = ShopProduct(p["sku"].get<std::string>());
        price = product ? (*product)["price"].get<int64_t>() : 0;
        // Display amounts change what is shown, not what is credited. With content of 100 and a
        // display value of 120 for that currency, the client shows 120 while the grant uses 100.
        const Json display = p.value("display", Json::object());
        for (const auto& c : product ? (*product)["content"] : Json::array()) {
            const std::string name = c.value("currency", "");
            Json item = {{"currency", CurrencyJson(name)}, {"amount", c["amount"]},
                         {"display_amount", display.value(name, c["amount"])}};
            items.push_back(item);
        }
    } else {
        const int64_t assetId = p["asset"].get<int64_t>();
        // Stands if the economy section does not list the asset: the id is still sent, with an
        // empty name and image.
        Json currency = {{"id", assetId}, {"name", ""}, {"image", {{"id", ""}}}};
        for (const auto& a : Economy("assets"))
            if (a.value("id", int64_t(-1)) == assetId)
                currency = {{"id", assetId}, {"name", a.value("name", "")}, {"image", a.value("image", Json{{"id", ""}})}};
        Json item = {{"currency", currency}, {"amount", 1}, {"display_amount", 1}};
        if (!unit.is_null()) item["unit"] = unit;
        items.push_back(item);
    }
    Json out = {{"id", p["id"]},
                {"name", p.value("name", "")},
                {"price", price},
                {"display_price", price},
                {"badge", {{"name", p.value("badge", "")}}},
                {"image", {{"id", p.value("image", "")}}},
                {"sku", p.value("sku", "")},
                {"type_display_value", p.value("type_display_value", "")},
                {"adjust_event_id", p.value("adjust_event_id", "")},
                {"priority", p.value("priority", "0")},
                {"market", p["market"]},
                {"items", items}};
    return out;
}

// The caller picks the name and meaning of the time field: the occasional offer passes an end
// moment as "expired_at", the starter pack a number of seconds left as "remaining_time".
Json MainServerImpl::OfferJson(const Json& p, const char* timeKey, int64_t time) const {
    const Json* product = ShopProduct(p.value("sku", ""));
    const int64_t price = product ? (*product)["price"].get<int64_t>() : 0;
    Json items = Json::array();
    for (const auto& c : product ? (*product)["content"] : Json::array()) {
        const std::string name = c.value("currency", "");
        Json currency = CurrencyJson(name);
        // Content may name an asset instead of a currency. An asset of the same name takes
        // precedence and brings its own id and image.
        for (const auto& a : Economy("assets"))
            if (a.value("name", "") == name) currency = {{"id", a["id"]}, {"name", name}, {"image", a.value("image", Json{{"id", ""}})}};
        items.push_back({{"currency", currency}, {"amount", c["amount"]}});
    }
    // Starts from the offer's presentation values. The id and offer_id set next replace keys of
    // the same name in it.
    Json image = p.value("presentation", Json::object());
    image["id"] = p.value("image", "");
    image["offer_id"] = std::to_string(p["id"].get<int64_t>());
    // The price before the discount, or the catalogue price if none is given. With a real price of
    // 200 and a catalogue price of 150 the discount is (200 - 150) * 100 / 200 = 25. Equal prices
    // give 0, and a real price of 0 skips the division.
    const int64_t real = p.value("real_price", price);
    return {{"id", p["id"]},
            {"price", real},
            {"display_price", price},
            {"discount", real > 0 ? double(real - price) * 100.0 / double(real) : 0.0},
            {"sku", p.value("sku", "")},
            {"type_display_value", p.value("type_display_value", "")},
            {"adjust_event_id", p.value("adjust_event_id", "")},
            {timeKey, time},
            {"image", image},
            {"items", items}};
}

// How long after the account's creation the starter pack is offered. "2 12:30:00" gives 172800 +
// 43200 + 1800 = 217800 seconds.
int64_t MainServerImpl::StarterPackSeconds() const {
    const auto& configuration = Shop("configuration");
    std::string text = configuration.is_object() ? configuration.value("starter_pack_duration", "") : "";
    // "days hh:mm:ss"
    int d = 7, h = 0, m = 0, s = 0;
    // All four parts must be read. A shorter text such as "3 5" has already overwritten d and h
    // when sscanf stops, so they are reset to the full default of 7 days (604800 seconds).
    if (std::sscanf(text.c_str(), "%d %d:%d:%d", &d, &h, &m, &s) != 4) d = 7, h = m = s = 0;
    return int64_t(d) * 86400 + h * 3600 + m * 60 + s;
}

Json MainServerImpl::WalletReplyList(int64_t playerId) {
    Json wallet = WalletList(playerId, 1);
    for (auto& token : WalletList(playerId, 2)) wallet.push_back(token);
    return wallet;
}

void MainServerImpl::ShopRoutes() {
    // ---- package lists ----
    Get("/api/shop/package/shop/", {.auth = true}, [this](Call& call) {
        Json shop = Json::array();
        Json rotation = Json::object();
        // The groups are made up front, so the client finds both lists for each pool even when
        // they are empty.
        for (const char* pool : {"avatar", "sticker", "frame", "nameplate"})
            rotation[pool] = {{"selected", Json::array()}, {"purchased", Json::array()}};
        for (const auto& p : Shop("packages")) {
            const std::string kind = p.value("kind", "");
            if (kind == "shop") shop.push_back(ShopPackageJson(p));
            if (kind == "rotation") {
                // An owned asset moves its package from "selected" to "purchased". A rotation
                // package sold by sku has no asset to look up and stays under "selected".
                const bool owned = p.contains("asset") && OwnsAsset(call.player->id, p["asset"].get<int64_t>());
                rotation[p.value("pool", "")][owned ? "purchased" : "selected"].push_back({{"package", ShopPackageJson(p)}});
            }
        }
        return Ok({{"shop", shop}, {"rotation", rotation}});
    });
    Get("/api/shop/package/shop/in-game/", {.auth = true}, [this](Call&) {
        Json list = Json::array();
        for (const auto& p : Shop("packages"))
            if (p.value("kind", "") == "in_game") list.push_back(ShopPackageJson(p));
        return Ok(list);
    });
    Get("/api/shop/configuration/", {.auth = true}, [this](Call&) {
        const auto& c = Shop("configuration");
        return Ok({{"starter_pack_duration", c.is_object() ? c.value("starter_pack_duration", "") : ""}});
    });
    // Offers at most one package: the first in seed order that is inside its time window and not
    // yet bought. Once it is bought, the next call moves on to the following one.
    Get("/v1/api/shop/package/occasional/", {.auth = true}, [this](Call& call) {
        Json list = Json::array();
        const int64_t now = Now();
        for (const auto& p : Shop("packages")) {
            if (p.value("kind", "") != "occasional") continue;
            // The end is exclusive. A package without expired_at reads as 0 and so counts as over.
            if (now < p.value("start_time", int64_t(0)) || now >= p.value("expired_at", int64_t(0))) continue;
            if (BoughtPackage(call.player->id, p["id"].get<int64_t>())) continue;
            list.push_back(OfferJson(p, "expired_at", p.value("expired_at", int64_t(0))));
            break;
        }
        return Ok(list);
    });
    Get("/v1/api/shop/package/starter_pack/", {.auth = true}, [this](Call& call) {
        const int64_t end = call.player->createdTime + StarterPackSeconds();
        for (const auto& p : Shop("packages")) {
            if (p.value("kind", "") != "starter_pack") continue;
            // The first starter pack alone decides. If it is bought or its time is up the loop
            // ends and the reply is a 404, without trying a second one as the occasional list
            // does.
            if (Now() >= end || BoughtPackage(call.player->id, p["id"].get<int64_t>())) break;
            return Ok(OfferJson(p, "remaining_time", end - Now()));
        }
        return Error(404, "not_found", "No starter pack.");
    });

    // ---- purchase with coins or gems ----
    Post("/api/player/purchase_with_out_cash/", {.auth = true, .idempotent = true}, [this](Call& call) {
        const auto& b = call.body;
        if (!b.contains("shop_package") || !b["shop_package"].is_number_integer())
            return Error(400, "invalid", "shop_package: expected an integer");
        // Limited offers get the first look at the id. A reply from there, good or bad, ends the
        // request, and without one the id is treated as a plain shop package.
        if (auto limited = PurchaseLimitedOffer(call, b["shop_package"].get<int64_t>())) return *limited;
        const Json* p = ShopPackageById(b["shop_package"].get<int64_t>());
        // A package with a sku is paid for in a store and one without a unit has no wallet
        // currency, so neither can be bought here. After this test the package has an asset and a
        // price, as CheckShopSeed requires.
        if (!p || p->contains("sku") || !p->contains("unit")) return Error(404, "not_found", "No such package.");
        const int64_t assetId = (*p)["asset"].get<int64_t>();
        if (OwnsAsset(call.player->id, assetId)) return Error(400, "already_owned", "You own this item.");
        const std::string unit = CurrencyName((*p)["unit"].get<std::string>());
        const int64_t price = (*p)["price"].get<int64_t>();
        // Checked ahead of the ledger so that the client learns which currency is short, since any
        // refusal by GrantOnce below is answered as already owned.
        if (Balance(call.player->id, unit) < price)
            return Error(400, LowerText(unit) == "gem" ? "insufficient_gem" : "insufficient_coin", "Not enough currency.");
        // Built from player and asset, not the package: for player 42 and asset 301 it is
        // "shop_cosmetic:42:301". The same asset offered in two packages is therefore charged
        // once.
        const std::string reference = "shop_cosmetic:" + std::to_string(call.player->id) + ":" + std::to_string(assetId);
        // The amount stays positive and the last argument gives the direction: -1 takes it from
        // the wallet, where CreditStorePurchase passes +1 to add.
        if (GrantOnce(call.player->id, reference, "shop", Json::array({{{"currency", unit}, {"amount", price}}}), -1) !=
            GrantResult::Granted)
            return Error(400, "already_owned", "You own this item.");
        // Stays empty for an asset the economy section does not list. Ownership still works then,
        // because OwnsAsset does not look at the kind.
        std::string kind;
        for (const auto& a : Economy("assets"))
            if (a.value("id", int64_t(-1)) == assetId) kind = a.value("kind", "");
        Statement own(db->Handle(), "INSERT OR IGNORE INTO owned (player_id, kind, item_id) VALUES (?1, ?2, ?3);");
        own.Bind(1, call.player->id).Bind(2, kind).Bind(3, assetId);
        Statement bought(db->Handle(), "INSERT INTO shop_purchases (player_id, package_id, sku, time) VALUES (?1, ?2, '', ?3);");
        bought.Bind(1, call.player->id).Bind(2, (*p)["id"].get<int64_t>()).Bind(3, Now());
        // The charge is already booked at this point, so a failure here has to be undone together
        // with it.
        if (!own.Run() || !bought.Run()) return Error(500, "server_error", "database");
        return Ok({{"updated_wallet", WalletReplyList(call.player->id)}});
    });

    // ---- verification of a store purchase ----
    Post("/api/player/verify/payment/", {.auth = true, .idempotent = true}, [this](Call& call) {
        // A sku is sold in a market if some package carries it and lists that market's id. With
        // market ids [1, 3] on the package, a purchase from market 2 is refused.
        auto soldIn = [this](const std::string& sku, int64_t marketId) {
            for (const auto& p : Shop("packages"))
                if (p.value("sku", "") == sku)
                    for (const auto& m : p["market"])
                        if (m.is_number_integer() && m.get<int64_t>() == marketId) return true;
            return false;
        };
        return VerifyStorePurchase(call, soldIn, {});
    });

    // ---- the ZarinPal relay ----
    Get("/api/player/zarinpal/payment/", {.auth = true}, [this](Call& call) {
        const std::string key = call.req.get_param_value("key");
        Statement s(db->Handle(), "SELECT player_id, package_id, state FROM zarinpal_payments WHERE id = ?1;");
        s.Bind(1, key);
        // A payment of another player gets the same reply as an unknown key, so the answer does
        // not tell that the key exists. Step must come before the column is read.
        if (key.empty() || !s.Step() || s.Int(0) != call.player->id) return Error(404, "not_found", "No such payment.");
        return Ok({{"state", s.Text(2)}, {"shop_package", s.Int(1)}});
    });
}

// Checks a store purchase from the cheapest test to the dearest: names and catalogue first, then
// the market, then whether the token was credited before. Only a purchase that passes all of it
// reaches CreditStorePurchase.
Reply MainServerImpl::VerifyStorePurchase(Call& call, const std::function<bool(const std::string&, int64_t)>& soldIn,
                                          const Fulfilment& fulfil) {
    const auto& b = call.body;
    // A missing field and one of another type both read as an empty text, which the checks below
    // refuse.
    auto text = [&](const char* key) { return b.contains(key) && b[key].is_string() ? b[key].get<std::string>() : std::string(); };
    const std::string market = LowerText(text("market_name"));
    const std::string sku = text("shop_package_sku");
    const std::string token = text("transaction_id");
    // The client gets one and the same answer for these refusals, and the reason goes to the log
    // alone.
    const auto invalid = [](const std::string& why) {
        Platform::Debug::LogWarning("[MainServer]: a purchase refused: " + why);
        return Error(400, "invalid_purchase", "The purchase could not be verified.");
    };
    if (!KnownStoreMarket(market)) return invalid("unknown market");
    if (text("game_package_name") != Shop("game_package_name").get<std::string>()) return invalid("another package name");
    const Json* product = ShopProduct(sku);
    if (!product || token.empty()) return invalid("unknown sku or no token");
    if (!soldIn(sku, MarketServerId(market))) return invalid("sku not sold in " + market);
    if (!marketValidator) return Error(503, "market_unavailable", "The market cannot be reached.");
    // Catalogue prices are in toman and the validator takes rial, ten to one: 5000 toman are
    // checked as 50000 rial.
    const auto state = marketValidator->Check(market, token, sku, text("game_package_name"), (*product)["price"].get<int64_t>() * 10);
    // A consumed purchase is accepted too. If the client consumed it before the credit went
    // through, its first verification must still pay out. The log gets the masked token instead of
    // the token itself.
    if (state != MarketState::Paid && state != MarketState::Consumed)
        return invalid("market says " + std::to_string(int(state)) + " for " + Mask(token));
    // The market is part of the reference, so the same token text from two markets stands for two
    // purchases.
    const std::string reference = market + ":" + token;
    Statement owner(db->Handle(), "SELECT player_id FROM grants WHERE reference = ?1;");
    owner.Bind(1, reference);
    if (owner.Step()) {
        if (owner.Int(0) != call.player->id) return invalid("a token verified by another player");
        // Both replies mean that the credit was given earlier. The code tells the client whether
        // the purchase still has to be consumed at the market or is finished.
        if (state == MarketState::Consumed) return Error(400, "you_have_consumed_before", "This purchase was consumed.");
        return Error(400, "you_should_consume", "This purchase was credited; consume it.");
    }
    return CreditStorePurchase(call.player->id, reference, sku, fulfil);
}

// Common end of both money paths, the verified store purchase and the ZarinPal relay. The caller
// has already established that the money was paid; here the content is granted once per reference,
// the fulfilments run and the purchase is recorded.
Reply MainServerImpl::CreditStorePurchase(int64_t playerId, const std::string& reference, const std::string& sku,
                                          const Fulfilment& extra) {
    const Json* product = ShopProduct(sku);
    if (!product) return Error(400, "invalid_purchase", "Unknown product.");
    auto hasContent = [&](const char* currency) {
        for (const auto& c : (*product)["content"])
            if (LowerText(c.value("currency", "")) == currency) return true;
        return false;
    };
    // Judges past purchases by the present catalogue: a sku that has since been removed has no
    // content to look at and does not count.
    auto earlier = [&](const char* currency) {
        Statement s(db->Handle(), "SELECT sku FROM shop_purchases WHERE player_id = ?1 AND sku <> '';");
        s.Bind(1, playerId);
        while (s.Step()) {
            const Json* p = ShopProduct(s.Text(0));
            if (!p) continue;
            for (const auto& c : (*p)["content"])
                if (LowerText(c.value("currency", "")) == currency) return true;
        }
        return false;
    };
    // The three first-purchase flags have to be worked out before this purchase is inserted below.
    // Afterwards the query would find the new row and no purchase would be a first one.
    Statement same(db->Handle(), "SELECT 1 FROM shop_purchases WHERE player_id = ?1 AND sku = ?2;");
    same.Bind(1, playerId).Bind(2, sku);
    const bool firstPurchase = !same.Step();
    // True if this product contains coins and no earlier one did. A gem-only product leaves the
    // coin flag false and keeps the player's first coin purchase open.
    const bool coinFirst = hasContent("coin") && !earlier("coin");
    const bool gemFirst = hasContent("gem") && !earlier("gem");
    // Comes before the fulfilments, so a reference that was already used ends here and they do not
    // run a second time for it.
    if (GrantOnce(playerId, reference, "store_purchase", (*product)["content"], +1) != GrantResult::Granted)
        return Error(409, "refused", "The purchase could not be credited.");
    // Each registered fulfilment sees each sku, and a false from one refuses the whole purchase.
    // One that has nothing to do for a sku must return true.
    for (const auto& fulfil : purchaseFulfilments)
        if (!fulfil(playerId, sku)) return Error(409, "refused", "The purchase could not be fulfilled.");
    if (extra && !extra(playerId, sku)) return Error(409, "refused", "The purchase could not be fulfilled.");
    // The first package with this sku is recorded, or 0 if none has it. Further packages sharing
    // the sku are not marked as bought for BoughtPackage.
    int64_t packageId = 0;
    for (const auto& p : Shop("packages"))
        if (p.value("sku", "") == sku && packageId == 0) packageId = p["id"].get<int64_t>();
    Statement bought(db->Handle(), "INSERT INTO shop_purchases (player_id, package_id, sku, time) VALUES (?1, ?2, ?3, ?4);");
    bought.Bind(1, playerId).Bind(2, packageId).Bind(3, sku).Bind(4, Now());
    if (!bought.Run()) return Error(500, "server_error", "database");
    return Ok({{"updated_wallet", WalletReplyList(playerId)},
               {"first_purchase", firstPurchase},
               {"coin_first_purchase", coinFirst},
               {"gem_first_purchase", gemFirst}});
}

// ---- the markets' stand-in ----

namespace {

// Answers purchase checks from the market_purchases table, which the control routes below fill. It
// keeps a plain reference to the server, which holds this object in marketValidator and so must
// outlive it.
class StandInMarkets : public IMarketValidator {
public:
    explicit StandInMarkets(MainServerImpl& s) : server_(s) {}
    MarketState Check(const std::string& market, const std::string& token, const std::string& sku,
                      const std::string& packageName, int64_t amountRial) override {
        Statement s(server_.db->Handle(),
                    "SELECT sku, package_name, amount, state FROM market_purchases WHERE market = ?1 AND token = ?2;");
        s.Bind(1, market).Bind(2, token);
        // A token that is not recorded, or was recorded for another sku or package name, is
        // Unknown, which VerifyStorePurchase refuses.
        if (!s.Step()) return MarketState::Unknown;
        if (s.Text(0) != sku || s.Text(1) != packageName) return MarketState::Unknown;
        // HillaPay asks the amount of the client; anything but the price in rial is refused.
        if (market == "hillapay" && s.Int(2) != amountRial) return MarketState::Unknown;
        const std::string state = s.Text(3);
        if (state == "paid") return MarketState::Paid;
        if (state == "consumed") return MarketState::Consumed;
        // Whatever is neither paid nor consumed counts as refunded, so an unexpected state is
        // refused instead of credited.
        return MarketState::Refunded;
    }

private:
    MainServerImpl& server_;
};

}  // namespace

void MainServerImpl::ShopControlRoutes(const RouteOptions& control) {
    marketValidator = std::make_unique<StandInMarkets>(*this);
    Post(R"(/test/market/(bazaar|myket|hillapay)/purchase)", control, [this](Call& call) {
        const std::string market = call.req.matches[1];
        const auto& b = call.body;
        auto text = [&](const char* key) { return b.contains(key) && b[key].is_string() ? b[key].get<std::string>() : std::string(); };
        // Callers may choose the token, for instance to provoke a conflict; otherwise a random one
        // is made and returned.
        const std::string token = text("token").empty() ? Platform::SecureRandom::Hex(16) : text("token");
        const Json* product = ShopProduct(text("sku"));
        // In rial, to match what the validator is asked. An unknown sku is recorded with amount 0
        // and not refused here.
        int64_t amount = product ? (*product)["price"].get<int64_t>() * 10 : 0;
        // HillaPay records what the client asked to pay.
        if (market == "hillapay" && b.contains("amount") && b["amount"].is_number_integer()) amount = b["amount"].get<int64_t>();
        Statement s(db->Handle(),
                    "INSERT INTO market_purchases (market, token, sku, package_name, amount, order_id, player, state, time)"
                    " VALUES (?1, ?2, ?3, ?4, ?5, ?6, ?7, 'paid', ?8);");
        s.Bind(1, market).Bind(2, token).Bind(3, text("sku")).Bind(4, text("package_name")).Bind(5, amount)
            .Bind(6, text("order_id")).Bind(7, text("player")).Bind(8, Now());
        if (!s.Run()) return Error(409, "conflict", "token in use");
        return Ok({{"token", token}, {"amount", amount}});
    });
    // Registers one route per action. The target is captured by value because the loop's variables
    // are gone when a request arrives.
    for (const char* action : {"consume", "refund"}) {
        const std::string target = std::string(action) == "consume" ? "consumed" : "refunded";
        Post(std::string(R"(/test/market/(bazaar|myket|hillapay)/)") + action, control, [this, target](Call& call) {
            const std::string token = call.body.value("token", "");
            // Both actions start from "paid" alone. A second consume, or a refund after consuming,
            // changes no row and is answered with a 400.
            Statement s(db->Handle(), "UPDATE market_purchases SET state = ?3 WHERE market = ?1 AND token = ?2 AND state = 'paid';");
            s.Bind(1, std::string(call.req.matches[1])).Bind(2, token).Bind(3, target);
            if (!s.Run() || db->Changes() == 0) return Error(400, "not_paid", "No paid purchase with that token.");
            return Ok({{"state", target}});
        });
    }
    Get(R"(/test/market/(bazaar|myket|hillapay)/purchases)", control, [this](Call& call) {
        Json list = Json::array();
        Statement s(db->Handle(), "SELECT token, sku, amount, order_id, state FROM market_purchases WHERE market = ?1 ORDER BY time;");
        s.Bind(1, std::string(call.req.matches[1]));
        while (s.Step())
            list.push_back({{"token", s.Text(0)}, {"sku", s.Text(1)}, {"amount", s.Int(2)}, {"order_id", s.Text(3)}, {"state", s.Text(4)}});
        return Ok(list);
    });

    // The relay's payment page: the six keys, a payment recorded at the catalogue price.
    Raw("GET", "/api/v2/zarinpal/pay", [this](const httplib::Request& req, httplib::Response& res) {
        if (!IsLoopbackAddress(req.remote_addr)) {
            res.status = 404;
            return;
        }
        const std::string deepLink = req.get_param_value("deepLink"), errorLink = req.get_param_value("errorDeepLink"),
                          userId = req.get_param_value("userId"), packageName = req.get_param_value("packageName"),
                          packageId = req.get_param_value("packageId"), market = req.get_param_value("market");
        auto fail = [&](int status, const std::string& text) {
            res.status = status;
            res.set_content(text, "text/plain");
        };
        if (market != "QDV_ZARINPAL" || packageId.empty() || userId.empty()) return fail(400, "missing keys");
        // The payment is keyed by the id of the success link ("...?id!<key>"), which may sit
        // percent-encoded inside a web address that leads to the app.
        std::string link = deepLink;
        // Each round removes one layer of encoding: "%253Fid!abc" becomes "%3Fid!abc" and then
        // "?id!abc". Three rounds bound the work, and a link that cannot be decoded is kept as it
        // is.
        for (int i = 0; i < 3 && link.find('%') != std::string::npos; ++i)
            if (auto decoded = Platform::Net::UrlDecode(link)) link = *decoded;
        // The last marker is taken, so one in an enclosing address does not win over the app's own
        // link. Adding 4 skips the characters of "?id!", and the rest of the link is the key.
        const auto at = link.rfind("?id!");
        if (at == std::string::npos) return fail(400, "no payment id in the success link");
        const std::string key = link.substr(at + 4);
        if (key.empty() || key.size() > 64) return fail(400, "bad payment id");
        // Taken after the text checks and held to the end, because the catalogue cache and the
        // database are used from here on.
        std::lock_guard<std::mutex> lock(mutex);
        std::optional<int64_t> player;
        // std::stoll throws on a text that is no number or is too large. The player then stays
        // empty and the request ends in the 404 below.
        try {
            player = FindPlayer(std::stoll(userId)) ? std::optional<int64_t>(std::stoll(userId)) : std::nullopt;
        } catch (...) {
        }
        int64_t pid = -1;
        try {
            pid = std::stoll(packageId);
        } catch (...) {
        }
        const Json* p = ShopPackageById(pid);
        // A package for wallet currency has no sku and so no product, which makes it unpayable
        // here.
        const Json* product = p && p->contains("sku") ? ShopProduct((*p)["sku"].get<std::string>()) : nullptr;
        if (!player || !product || packageName != Shop("game_package_name").get<std::string>())
            return fail(404, "unknown player, package or application");
        // Opening the page again with the same key leaves the first row untouched, so a finished
        // payment does not fall back to pending.
        Statement s(db->Handle(),
                    "INSERT OR IGNORE INTO zarinpal_payments (id, player_id, package_id, sku, amount, deep_link, error_link, state, time)"
                    " VALUES (?1, ?2, ?3, ?4, ?5, ?6, ?7, 'pending', ?8);");
        s.Bind(1, key).Bind(2, *player).Bind(3, pid).Bind(4, (*p)["sku"].get<std::string>()).Bind(5, (*product)["price"].get<int64_t>())
            .Bind(6, deepLink).Bind(7, errorLink).Bind(8, Now());
        s.Run();
        // The key becomes a path segment and is encoded for it, since the complete route matches
        // no slash there.
        const std::string complete = "/test/market/zarinpal/" + Platform::Net::UrlEncode(key) + "/complete";
        res.set_content("<html><body><h1>ZarinPal</h1><p>" + std::to_string((*product)["price"].get<int64_t>()) +
                            " toman</p><form method=post action='" + complete +
                            "?ok=1'><button>pay</button></form><form method=post action='" + complete +
                            "?ok=0'><button>cancel</button></form></body></html>",
                        "text/html");
    });
    // Ends a payment and sends the browser back to the app. Only a pending payment is acted on, so
    // a repeated request credits nothing and just redirects again.
    Post(R"(/test/market/zarinpal/([^/]+)/complete)", control, [this](Call& call) {
        const std::string key = call.req.matches[1];
        bool ok = call.body.value("ok", false);
        // The page's buttons pass ok in the query, which overrides a value in the body. With
        // neither the payment counts as cancelled.
        if (call.req.has_param("ok")) ok = call.req.get_param_value("ok") == "1";
        Statement s(db->Handle(), "SELECT player_id, sku, deep_link, error_link, state FROM zarinpal_payments WHERE id = ?1;");
        s.Bind(1, key);
        if (!s.Step()) return Error(404, "not_found", "No such payment.");
        const int64_t player = s.Int(0);
        const std::string sku = s.Text(1), deepLink = s.Text(2), errorLink = s.Text(3), state = s.Text(4);
        if (state == "pending") {
            if (ok) {
                // The reference is tied to the payment key, so the ledger can credit it once. The
                // credit runs before the state changes: if it fails, its error is returned and the
                // update to "paid" is not reached.
                auto credited = CreditStorePurchase(player, "zarinpal:" + key, sku);
                if (credited.status >= 400) return credited;
            }
            Statement u(db->Handle(), "UPDATE zarinpal_payments SET state = ?2 WHERE id = ?1;");
            u.Bind(1, key).Bind(2, std::string(ok ? "paid" : "failed")).Run();
        }
        Reply r;
        r.status = 302;
        // The state variable still holds the value read before the update. A payment just decided
        // follows ok, while an older one follows its stored state: pressing cancel on a paid one
        // still leads to the success link.
        r.location = (state == "pending" ? ok : state == "paid") ? deepLink : errorLink;
        r.body = {{"location", r.location}};
        return r;
    });
}

}  // namespace Servers::MainServer
