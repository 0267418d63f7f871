/*
 * Turns the server's package lists into sorted ShopPackage records and carries the same records to
 * and from cached text. ExtractPackagesData checks one JSON array element by element and appends
 * what passes to shopPackages, and the three response constructors set the rules first and then
 * feed it the arrays of their reply. Server input is read leniently, with fallbacks for many
 * fields, while the cache path through FromJson rejects a whole list over one bad field. Repeated
 * calls on one parser add to the same list and counters, so rules and offerWindow have to be set
 * before the first call.
 */
#include "meta/economy/ShopRecords.h"

#include <algorithm>
#include <cctype>
#include <charconv>
#include <cmath>
#include <limits>

#include "platform/core/Debug.h"

namespace Features::LayerThree::Shop {

using Foundation::Json;

// The cast to unsigned char is needed because std::tolower has undefined behaviour for negative
// values, which a plain char can hold for the bytes of non-ASCII text.
std::string Lower(std::string s) {
    for (auto& c : s) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    return s;
}

ShopPackage::ShopPackage(int id, std::string priority, std::string badgeName, std::string badgeImageId, int price,
                         std::string imageId, std::string sku, std::vector<ShopItem> items, std::string packageType,
                         std::string adjustEventId, std::string packageName, int count, int64_t offerStartTime,
                         int64_t offerEndTime)
    : id_(id), priority_(std::move(priority)), badgeName_(std::move(badgeName)), badgeImageId_(std::move(badgeImageId)),
      price_(price), imageId_(std::move(imageId)), sku_(std::move(sku)), items_(std::move(items)),
      packageType_(std::move(packageType)), adjustEventId_(std::move(adjustEventId)), packageName_(std::move(packageName)),
      count_(count), offerStartTime_(offerStartTime), offerEndTime_(offerEndTime) {}

// One item whose amount exceeds its displayAmount is enough. An item with amount 500 and
// displayAmount 400 counts, and so does one with amount 500 and displayAmount 0, so callers that
// print the smaller number must check for zero themselves.
bool ShopPackage::IsPackageDiscounted() const {
    return std::any_of(items_.begin(), items_.end(), [](const ShopItem& i) { return i.amount() > i.displayAmount(); });
}

std::string ShopPackage::KindName() const { return items_.empty() ? std::string() : Lower(items_.front().itemName()); }

// FromJson requires each key written here, with the same type. Renaming or dropping one on this
// side alone makes ReadPackageList refuse the text.
Json ShopPackage::ToJson() const {
    Json items = Json::array();
    for (const auto& i : items_)
        items.push_back({{"amount", i.amount()},
                         {"displayAmount", i.displayAmount()},
                         {"itemImage", i.itemImage()},
                         {"itemName", i.itemName()},
                         {"currencyID", i.currencyID()},
                         {"unitName", i.unitName()}});
    return {{"id", id_},
            {"priority", priority_},
            {"badgeName", badgeName_},
            {"badgeImageId", badgeImageId_},
            {"price", price_},
            {"imageId", imageId_},
            {"sku", sku_},
            {"packageType", packageType_},
            {"adjustEventId", adjustEventId_},
            {"items", items},
            {"count", count_},
            {"offerStartTime", offerStartTime_},
            {"offerEndTime", offerEndTime_},
            {"packageName", packageName_}};
}

namespace {

// Strict read for the cache: out changes only on success. The value is fetched as 64 bits and
// range-checked before narrowing, so 3000000000 is refused instead of wrapping to a negative int.
bool Int(const Json& j, const char* key, int& out) {
    if (!j.contains(key) || !j[key].is_number_integer()) return false;
    const auto v = j[key].get<int64_t>();
    if (v < std::numeric_limits<int>::min() || v > std::numeric_limits<int>::max()) return false;
    out = static_cast<int>(v);
    return true;
}
bool Text(const Json& j, const char* key, std::string& out) {
    if (!j.contains(key) || !j[key].is_string()) return false;
    out = j[key].get<std::string>();
    return true;
}

// A number read leniently (a missing or non-number value gives the fallback).
double Number(const Json& j, const char* key, double fallback = 0) {
    if (!j.is_object() || !j.contains(key) || !j[key].is_number()) return fallback;
    return j[key].get<double>();
}
std::string String(const Json& j, const char* key) {
    if (!j.is_object() || !j.contains(key) || !j[key].is_string()) return {};
    return j[key].get<std::string>();
}
// Returns a reference into j, or to one shared static null when the key is missing or j is not an
// object. That lets calls be chained, as in Child(Child(p, "image"), "id"), without a check at
// each step. The result must not outlive j.
const Json& Child(const Json& j, const char* key) {
    static const Json none;
    if (!j.is_object() || !j.contains(key)) return none;
    return j[key];
}

bool Contains(const std::string& text, const std::string& word) { return text.find(word) != std::string::npos; }

}  // namespace

// All or nothing: a missing key, a wrong type or one bad item yields nullopt, with no fallback
// values. An empty items array is accepted here, although ExtractPackagesData never stores a
// package without items.
std::optional<ShopPackage> ShopPackage::FromJson(const Json& j) {
    if (!j.is_object()) return std::nullopt;
    int id = 0, price = 0, count = 0;
    std::string priority, badgeName, badgeImageId, imageId, sku, packageType, adjustEventId, packageName;
    // The order of these tests matters, because each contains() check has to run before the
    // indexing that follows it; indexing a const object by a missing key is not allowed.
    if (!Int(j, "id", id) || !Int(j, "price", price) || !Int(j, "count", count) || !Text(j, "priority", priority) ||
        !Text(j, "badgeName", badgeName) || !Text(j, "badgeImageId", badgeImageId) || !Text(j, "imageId", imageId) ||
        !Text(j, "sku", sku) || !Text(j, "packageType", packageType) || !Text(j, "adjustEventId", adjustEventId) ||
        !Text(j, "packageName", packageName) || !j.contains("items") || !j["items"].is_array() ||
        !j.contains("offerStartTime") || !j["offerStartTime"].is_number_integer() || !j.contains("offerEndTime") ||
        !j["offerEndTime"].is_number_integer())
        return std::nullopt;
    std::vector<ShopItem> items;
    for (const auto& i : j["items"]) {
        int currencyID = 0, unitName = 0;
        std::string itemImage, itemName;
        if (!i.is_object() || !i.contains("amount") || !i["amount"].is_number() || !i.contains("displayAmount") ||
            !i["displayAmount"].is_number() || !Text(i, "itemImage", itemImage) || !Text(i, "itemName", itemName) ||
            !Int(i, "currencyID", currencyID) || !Int(i, "unitName", unitName))
            return std::nullopt;
        items.emplace_back(i["amount"].get<float>(), i["displayAmount"].get<float>(), itemImage, itemName, currencyID, unitName);
    }
    return ShopPackage(id, priority, badgeName, badgeImageId, price, imageId, sku, std::move(items), packageType, adjustEventId,
                       packageName, count, j["offerStartTime"].get<int64_t>(), j["offerEndTime"].get<int64_t>());
}

std::optional<std::vector<ShopPackage>> ReadPackageList(const std::string& text) {
    // With exceptions turned off, malformed text gives a discarded value. That is not an array, so
    // the next check handles it together with valid JSON of another shape. The text "[]" succeeds
    // with an empty list.
    const auto j = Json::parse(text, nullptr, false);
    if (!j.is_array()) return std::nullopt;
    std::vector<ShopPackage> out;
    for (const auto& e : j) {
        auto p = ShopPackage::FromJson(e);
        if (!p) return std::nullopt;
        out.push_back(std::move(*p));
    }
    return out;
}

std::string WritePackageList(const std::vector<ShopPackage>& list) {
    Json j = Json::array();
    for (const auto& p : list) j.push_back(p.ToJson());
    return j.dump();
}

// Both strings must parse to their last character to be compared as numbers. "9" then comes before
// "10", which plain text order would reverse. "7x" stops early and an empty string does not parse,
// so either one sends the pair to text comparison.
bool PriorityBefore(const std::string& a, const std::string& b) {
    long long x = 0, y = 0;
    const auto rx = std::from_chars(a.data(), a.data() + a.size(), x);
    const auto ry = std::from_chars(b.data(), b.data() + b.size(), y);
    const bool ix = !a.empty() && rx.ec == std::errc() && rx.ptr == a.data() + a.size();
    const bool iy = !b.empty() && ry.ec == std::errc() && ry.ptr == b.data() + b.size();
    if (ix && iy) return x < y;
    return a < b;
}

void SortByPriority(std::vector<ShopPackage>& list) {
    std::stable_sort(list.begin(), list.end(),
                     [](const ShopPackage& a, const ShopPackage& b) { return PriorityBefore(a.priority(), b.priority()); });
}

// Appends the packages of one array that are sold in the target market. Elements are judged
// independently, so a skipped one does not stop the rest, and coinPackageCount and the other
// counters move only for packages that are kept.
void PackageListParser::ExtractPackagesData(const Json& packages, int targetMarketTypeCode, const std::string& rawJsonHeader) {
    if (!packages.is_array()) {
        // Null is what Child returns for an absent key, so a reply lacking one of the optional
        // arrays passes quietly. Only a value of another type is logged.
        if (!packages.is_null()) Platform::Debug::LogWarning("[Shop]: a package list that is not an array; skipped");
        return;
    }
    for (const auto& element : packages) {
        // With a header such as "package" the record sits one level down. An element without that
        // child becomes null here and is dropped below as not an object.
        const Json& p = rawJsonHeader.empty() ? element : Child(element, rawJsonHeader.c_str());
        const int id = p.is_object() && p.contains("id") && p["id"].is_number_integer() ? p["id"].get<int>() : 0;
        auto skip = [id](const std::string& why) {
            Platform::Debug::LogWarning("[Shop]: package " + std::to_string(id) + " skipped: " + why);
        };
        if (!p.is_object()) {
            skip("not an object");
            continue;
        }
        const Json& market = Child(p, "market");
        if (!market.is_array()) {
            skip("no market list");
            continue;
        }
        bool inMarket = false;
        for (const auto& m : market) inMarket = inMarket || (m.is_number_integer() && m.get<int64_t>() == targetMarketTypeCode);
        if (!inMarket) continue;  // another market's package
        const double price = Number(p, "price");
        // The range is checked on the double, since converting an out-of-range double to int is
        // undefined. A fraction is later cut off, so 12.9 is stored as 12, and a missing price
        // reads as 0 and passes.
        if (price < 0 || !std::isfinite(price) || price > std::numeric_limits<int>::max()) {
            skip("price out of range");
            continue;
        }
        // Text in the shop reply, an integer in the list variant: either reads as text.
        std::string priority;
        const Json& pr = Child(p, "priority");
        if (pr.is_string()) priority = pr.get<std::string>();
        else if (pr.is_number_integer()) priority = std::to_string(pr.get<int64_t>());
        std::string imageId = String(Child(p, "image"), "id");
        std::vector<ShopItem> items;
        bool badItem = false;
        for (const auto& i : Child(p, "items").is_array() ? Child(p, "items") : Json::array()) {
            if (!i.is_object()) {
                badItem = true;
                break;
            }
            const Json& currency = Child(i, "currency");
            const std::string name = String(currency, "name");
            const std::string itemImage = String(Child(currency, "image"), "id");
            const Json& unit = Child(i, "unit");
            // Only a unit object whose name is something other than "gem" in any letter case gives
            // Coin. An item without a unit falls to Gem, while a unit object without a name gives
            // Coin.
            const int unitName = unit.is_object() && Lower(String(unit, "name")) != "gem" ? int(CurrencyName::Coin) : int(CurrencyName::Gem);
            const int currencyID = currency.is_object() && currency.contains("id") && currency["id"].is_number_integer()
                                       ? static_cast<int>(currency["id"].get<int64_t>())
                                       : 0;
            // Tests every item, not just the first, and a later match replaces an earlier one. For
            // a package of a coin item followed by a sticker item, the sticker's image becomes the
            // package image even though the coin decides the kind.
            for (const auto& k : rules.imageKinds)
                if (Contains(Lower(name), k)) {
                    imageId = itemImage;
                    break;
                }
            items.emplace_back(static_cast<float>(Number(i, "amount")), static_cast<float>(Number(i, "display_amount")), itemImage,
                               name, currencyID, unitName);
        }
        if (badItem) {
            skip("an item that is not an object");
            continue;
        }
        if (items.empty()) {
            skip("no items");
            continue;
        }
        // Only the first item decides the kind. It has to be read before items is moved into the
        // new package below.
        const std::string kind = Lower(items.front().itemName());
        std::string matched;
        for (const auto& k : rules.kinds) {
            const bool currency = k == "coin" || k == "gem";
            // Currency words must equal the whole name, the others need only occur in it: "coin"
            // matches but "coin pack" does not, while "gold avatar" matches "avatar". The first
            // hit wins, so the order of rules.kinds settles a name that holds two words.
            if (currency ? kind == k : Contains(kind, k)) {
                matched = k;
                break;
            }
        }
        if (matched.empty()) {
            skip("no known kind (" + kind + ")");
            continue;
        }
        if (matched == "coin" || matched == "gem") {
            // Currency images carry this prefix exactly once: "7" becomes "shopitem_7", and an id
            // that already contains the prefix is left alone.
            if (!Contains(imageId, "shopitem_")) imageId = "shopitem_" + imageId;
            (matched == "coin" ? coinPackageCount : gemPackageCount)++;
        } else if (matched == "sticker") {
            ++stickerPackageCount;
        } else {
            // Frames and nameplates are counted here together with avatars.
            ++avatarPackageCount;
        }
        auto whole = [&](const char* key) -> int64_t {
            const Json& v = Child(p, key);
            return v.is_number_integer() ? v.get<int64_t>() : 0;
        };
        if (offerWindow)
            Platform::Debug::Log(std::string("limited has supporter: ") + (Child(p, "has_supporter") == Json(true) ? "True" : "False"));
        // Outside limited offers the count is -1, which keeps it distinct from an offer whose
        // count is 0. Clamping before the cast keeps a huge 64-bit count from wrapping.
        const int count = offerWindow ? static_cast<int>(std::clamp<int64_t>(whole("count"), INT32_MIN, INT32_MAX)) : -1;
        shopPackages.emplace_back(id, priority, String(Child(p, "badge"), "name"), "", static_cast<int>(price), imageId,
                                  String(p, "sku"), std::move(items), String(p, "type_display_value"), String(p, "adjust_event_id"),
                                  String(p, "name"), count, offerWindow ? whole("start_time") : 0, offerWindow ? whole("expired_at") : 0);
    }
    // Sorts everything gathered so far, not just this array. As the sort is stable, packages of
    // equal priority stay in the order in which their arrays were read.
    if (!offerWindow) SortByPriority(shopPackages);
}

GetShopPackagesShopResponse::GetShopPackagesShopResponse(const Json& reply, int targetMarketTypeCode) {
    rules = {{"coin", "gem", "sticker", "avatar", "frame", "nameplate"}, {"sticker", "avatar", "frame", "nameplate"}};
    if (!reply.is_object()) {
        Platform::Debug::LogWarning("[Shop]: a shop reply that is not an object");
        return;
    }
    ExtractPackagesData(Child(reply, "shop"), targetMarketTypeCode, "");
    const Json& rotation = Child(reply, "rotation");
    // Eight arrays are read, two for each kind. Going through "selected" first puts those packages
    // ahead of "purchased" ones of the same kind and priority.
    for (const char* kind : {"avatar", "sticker", "frame", "nameplate"})
        for (const char* part : {"selected", "purchased"})
            ExtractPackagesData(Child(Child(rotation, kind), part), targetMarketTypeCode, "package");
}

ShopPackagesListWithItemResponse::ShopPackagesListWithItemResponse(const Json& reply, int targetMarketTypeCode) {
    rules = {{"coin", "gem", "sticker", "avatar"}, {"sticker", "avatar"}};
    ExtractPackagesData(reply, targetMarketTypeCode, "");
}

GamePlayShopPackagesResponse::GamePlayShopPackagesResponse(const Json& reply, int targetMarketTypeCode) {
    // Cosmetic words are absent from the kinds, so a package led by a sticker is dropped. They
    // remain in the image rule for currency packages that also hold a cosmetic item.
    rules = {{"coin", "gem"}, {"sticker", "avatar", "frame", "nameplate"}};
    ExtractPackagesData(reply, targetMarketTypeCode, "");
}

}  // namespace Features::LayerThree::Shop
