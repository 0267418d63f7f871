/*
 * Fetches the special offer and the starter pack, turns the server's JSON into SpecialOfferData
 * and notes when an offer is new. Both requests go through Fetch, which stores the result before
 * it calls back, so a caller's onComplete can read the fresh data from the manager. Read is
 * lenient with missing fields but refuses an offer with unusable prices. FirstReceipt then
 * compares the offer's id with the one saved in the player's data and raises a global flag when
 * they differ.
 */
#include "meta/economy/SpecialOffers.h"

#include <algorithm>
#include <charconv>
#include <cmath>

#include "foundation/DataFields.h"
#include "foundation/DataManager.h"
#include "foundation/FlagsHolder.h"
#include "meta/economy/ShopRecords.h"
#include "platform/core/Debug.h"
#include "ui/LoadingOverlay.h"

namespace Features::LayerThree::SpecialOffer {

namespace Fields = Foundation::DataFields;
using Foundation::Json;
using Platform::Debug;

namespace {

// These readers never fail: a parent that is no object, a missing key or a value of another type
// gives the empty value or the fallback. The contains test must come before the lookup, since a
// const object cannot gain a missing key.
std::string Text(const Json& j, const char* key) {
    return j.is_object() && j.contains(key) && j[key].is_string() ? j[key].get<std::string>() : std::string();
}
double Number(const Json& j, const char* key) {
    return j.is_object() && j.contains(key) && j[key].is_number() ? j[key].get<double>() : 0.0;
}
int64_t Integer(const Json& j, const char* key) {
    if (!j.is_object() || !j.contains(key) || !j[key].is_number()) return 0;
    const double v = j[key].get<double>();
    // The cast of a double outside the int64 range would be undefined, so such values become 0.
    // The limit lies just below 2^53, up to which a double holds every whole number exactly. 12.7
    // becomes 12.
    return std::isfinite(v) && std::fabs(v) < 9e15 ? static_cast<int64_t>(v) : 0;
}
bool Flag(const Json& j, const char* key, bool fallback) {
    return j.is_object() && j.contains(key) && j[key].is_boolean() ? j[key].get<bool>() : fallback;
}

}  // namespace

int SpecialOfferData::OfferIdAsInt() const {
    int v = -1;
    auto r = std::from_chars(offerId.data(), offerId.data() + offerId.size(), v);
    // The whole text has to be a number in int range: "42" gives 42, while "42a" stops at the
    // letter and gives -1, as do an empty id and one too large for int.
    if (offerId.empty() || r.ec != std::errc() || r.ptr != offerId.data() + offerId.size()) {
        Debug::LogWarning("[SpecialOfferService]: offer id \"" + offerId + "\" is no integer; -1");
        return -1;
    }
    return v;
}

// timeKey names the field that holds the offer's time. Returns nullopt for an offer that cannot be
// used; other gaps are filled with defaults.
std::optional<SpecialOfferData> SpecialOfferData::Read(const Json& o, const char* timeKey) {
    if (!o.is_object()) {
        Debug::LogWarning("[SpecialOfferService]: an offer that is not an object; skipped");
        return std::nullopt;
    }
    SpecialOfferData d;
    // Clamped before the cast so a large id does not wrap: 3000000000 becomes 2147483647.
    d.packageId = static_cast<int>(std::clamp<int64_t>(Integer(o, "id"), INT32_MIN, INT32_MAX));
    d.realValue = static_cast<float>(Number(o, "price"));
    d.discountedValue = static_cast<float>(Number(o, "display_price"));
    // The upper bound keeps the display price within int, whose limit is 2147483647. A missing
    // price reads as 0 and passes.
    if (d.realValue < 0 || d.discountedValue < 0 || d.discountedValue > 2e9f) {
        Debug::LogWarning("[SpecialOfferService]: an offer with a negative price; skipped");
        return std::nullopt;
    }
    d.discount = static_cast<float>(Number(o, "discount"));
    d.sku = Text(o, "sku");
    d.packageType = Text(o, "type_display_value");
    d.adjustEventId = Text(o, "adjust_event_id");
    // One number goes into both fields, and only the one that matches timeKey has meaning:
    // expireAt for "expired_at", remainingTime for "remaining_time".
    d.expireAt = d.remainingTime = Integer(o, timeKey);
    // Without an image an empty object stands in, so the texts below come out empty and the flags
    // take their fallbacks.
    const Json image = o.contains("image") && o["image"].is_object() ? o["image"] : Json::object();
    d.currencyIconId = Text(image, "id");
    // The id may come as a number or as text. Both 17 and "17" end as "17", so the comparison with
    // the saved id does not depend on the form.
    d.offerId = image.contains("offer_id") && image["offer_id"].is_number_integer() ? std::to_string(image["offer_id"].get<int64_t>())
                                                                                    : Text(image, "offer_id");
    d.freeBadgeAvatar = Flag(image, "freebadge_avatar", false);
    d.freeBadgeSticker = Flag(image, "freebadge_sticker", false);
    d.freeBadgeShop = Flag(image, "freebadge_shop", false);
    d.isAvatarActive = Flag(image, "is_avatar_active", true);
    d.backgroundUrl = Text(image, "background_url");
    d.presenterUrl = Text(image, "presenter_url");
    d.popupTitle = Text(image, "popup_title");
    d.popupTitleBgUrl = Text(image, "popup_title_bg_url");
    d.popupAvatarBannerUrl = Text(image, "popup_avatar_banner_url");
    d.iconTitle = Text(image, "icon_title");
    d.popupMiddleDiscription = Text(image, "popup_middle_description");
    d.popupFirstLineDiscription = Text(image, "popup_first_line_description");
    d.popupSecondLineDiscription = Text(image, "popup_second_line_description");
    if (o.contains("items") && o["items"].is_array())
        for (const auto& item : o["items"]) {
            if (!item.is_object()) continue;
            const Json currency = item.contains("currency") && item["currency"].is_object() ? item["currency"] : Json::object();
            // Lower-cased because the searches below are case-sensitive. They match parts of the
            // name and the first hit wins, so "Gem Pack" counts as gems.
            const std::string name = Features::LayerThree::Shop::Lower(Text(currency, "name"));
            // A negative amount becomes 0, and the popup then shows no row for it.
            const int amount = static_cast<int>(std::clamp<int64_t>(Integer(item, "amount"), 0, INT32_MAX));
            const std::string imageId = Text(currency.contains("image") ? currency["image"] : Json(), "id");
            if (name.find("coin") != std::string::npos) d.coinAmount = amount;
            else if (name.find("gem") != std::string::npos) d.gemAmount = amount;
            else if (name.find("avatar") != std::string::npos) d.avatarIds.push_back(imageId);
            else if (name.find("sticker") != std::string::npos) d.stickerIds.push_back(imageId);
        }
    return d;
}

namespace {

template <class Request>
void Fetch(const char* log, bool overlayWanted, std::function<void(const Foundation::JsonNode&)> take, std::function<void()> onComplete,
           std::function<void()> onFail) {
    Debug::Log(log);
    auto overlay = overlayWanted ? LoadingOverlay::Find() : nullptr;
    const auto token = overlay ? overlay->StartShowingLoadingOverlay("") : LoadingOverlay::HolderToken{};
    auto request = std::make_shared<Request>();
    request->SendRequest(
        [overlay, token, take, onComplete](const Foundation::JsonNode& reply) {
            // The data must be stored before onComplete runs, because the caller reads it from the
            // manager there. On failure take is not called, so the offer of an earlier fetch
            // stays.
            take(reply);
            if (overlay) overlay->StopShowingLoadingOverlay(token);
            if (onComplete) onComplete();
        },
        [overlay, token, onFail](const std::string&) {
            if (overlay) overlay->StopShowingLoadingOverlay(token);
            if (onFail) onFail();
        });
}

// Logs, then raises the flag when the id differs from the stored one.
template <class Field>
void FirstReceipt(const SpecialOfferData& d, bool& flag) {
    auto data = Foundation::ServiceLocator::TryFind<Foundation::DataManager>();
    // Without a data manager the saved id counts as empty, so any offer with an id raises the
    // flag.
    const std::string cached = data ? data->GetFieldOfType<Field>().value : std::string();
    Debug::Log("special offer data : " + d.sku);
    Debug::Log("offerId : " + d.offerId);
    Debug::Log("cached offer Id : " + cached);
    // With "12" saved, an offer "13" raises the flag and is saved; fetching "13" again returns
    // here. The flag is not lowered here, so that is left to whoever reads it.
    if (cached == d.offerId) return;
    flag = true;
    if (data) data->SetValueForFieldOfType<Field>(d.offerId);
}

}  // namespace

void SpecialOfferManager::GetSpecialOfferItemsRequest(Action onComplete, Action onFail, bool overlay) {
    Fetch<SpecialOfferRequest>(
        "[SpecialOfferService]: Sending specialOffer Package Request", overlay,
        [this](const Foundation::JsonNode& reply) {
            // The special offer comes as a list, of which only the first entry is used. An offer
            // that Read refuses also clears the stored one.
            const Json j = reply.ToJson();
            // An empty list: no offer.
            specialOfferData = j.is_array() && !j.empty() ? SpecialOfferData::Read(j[0], "expired_at") : std::nullopt;
            if (specialOfferData) CheckIfSpecialOfferReceivedForFirstTime();
        },
        std::move(onComplete), std::move(onFail));
}

void SpecialOfferManager::GetStarterPackItemsRequest(Action onComplete, Action onFail, bool overlay) {
    Fetch<StarterPackRequest>(
        "[SpecialOfferService]: Sending starterPack Package Request", overlay,
        [this](const Foundation::JsonNode& reply) {
            // The starter pack is the reply object itself, not a list, and its time is a remaining
            // length instead of an end.
            starterPackData = SpecialOfferData::Read(reply.ToJson(), "remaining_time");
            if (starterPackData) CheckIfStarterPackReceivedForFirstTime();
        },
        std::move(onComplete), std::move(onFail));
}

void SpecialOfferManager::CheckIfSpecialOfferReceivedForFirstTime() {
    if (specialOfferData) FirstReceipt<Fields::LastOccasionalOfferId>(*specialOfferData, Foundation::FlagsHolder::IsFirstTimeGettingOccasionalOffer);
}

// Each kind has its own saved id and flag, so a new starter pack does not mark the special offer
// as new.
void SpecialOfferManager::CheckIfStarterPackReceivedForFirstTime() {
    if (starterPackData) FirstReceipt<Fields::LastStarterPackId>(*starterPackData, Foundation::FlagsHolder::IsFirstTimeGettingStarterPack);
}

// Until this has run, the popups find no manager and the main page's slots report nothing.
void SpecialOffer_ServiceInstaller::Install() { RegisterService(std::make_shared<SpecialOfferManager>(), "SpecialOfferManager"); }

}  // namespace Features::LayerThree::SpecialOffer
