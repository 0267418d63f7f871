/*
 * Turns server JSON into typed offers, completes the card model inside each offer, converts offer
 * packages to the general shop package, and keeps the list of bought offer ids in the preference
 * store. A fetch sends a request, reads the reply element by element so that one unreadable offer
 * or record does not lose the others, stores the result in the manager and then runs the caller's
 * callback. The adapter works in place on the model held by the response and throws when a part it
 * cannot do without is missing. Bought state passes through the preference store alone: the
 * records reply replaces the stored list, a local purchase appends to it, and the bought check
 * reads it again.
 */
#include "meta/economy/AdvancedOffers.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <ctime>

#include "meta/startup/ApplicationMetaDataContainer.h"
#include "platform/core/Debug.h"
#include "platform/io/PreferenceStore.h"
#include "ui/LoadingOverlay.h"

namespace Features::LayerThree::Shop::AdvancedLimitedOffer {

using Foundation::Json;
using Platform::Debug;

namespace {

// Thrown when a JSON value has the wrong type or range; where is its path, such as offer.a[2].b.
// The Read functions and the records reader catch it, so it does not reach their callers.
struct ReadError {
    std::string where;
};

// Declared ahead because Reader calls it for members while its object branch makes a Reader in
// turn.
template <class T>
void ReadValue(const Json& j, T& out, const std::string& where);

// Passed to a type's Visit, which calls it with a key and a field. It keeps a reference to the
// JSON object, so that object must outlive it.
struct Reader {
    const Json& j;
    std::string where;
    template <class T>
    void operator()(const char* key, T& out) {
        // A missing key and an explicit null are treated alike: the field keeps its default and no
        // error is raised. Only a value that is present but of the wrong kind makes the read fail.
        if (!j.contains(key) || j[key].is_null()) return;
        ReadValue(j[key], out, where + "." + key);
    }
};

// Picks the reading rule from the field's type at compile time. The order of the branches matters:
// std::string also has value_type and push_back, so it must be tested before the list branch. A
// type matching none of the earlier branches must be a JSON object and have a Visit method.
template <class T>
void ReadValue(const Json& j, T& out, const std::string& where) {
    if constexpr (std::is_same_v<T, bool>) {
        if (!j.is_boolean()) throw ReadError{where};
        out = j.get<bool>();
    } else if constexpr (std::is_same_v<T, int> || std::is_same_v<T, int64_t>) {
        // A number written with a fraction is refused rather than rounded, and so is a number sent
        // as text.
        if (!j.is_number_integer()) throw ReadError{where};
        const int64_t v = j.get<int64_t>();
        // An unsigned value above INT64_MAX would wrap in the signed read above, so the unsigned
        // form is compared too. For an int field the narrower range follows: 3000000000 fits
        // int64_t but fails here instead of being cut.
        if (j.is_number_unsigned() && j.get<uint64_t>() > uint64_t(INT64_MAX)) throw ReadError{where};
        if constexpr (std::is_same_v<T, int>)
            if (v < INT32_MIN || v > INT32_MAX) throw ReadError{where};
        out = static_cast<T>(v);
    } else if constexpr (std::is_same_v<T, float>) {
        if (!j.is_number()) throw ReadError{where};
        const double v = j.get<double>();
        // The bound lies just under the largest float, so the cast below cannot overflow.
        if (!std::isfinite(v) || std::fabs(v) > 3e38) throw ReadError{where};
        out = static_cast<float>(v);
    } else if constexpr (std::is_same_v<T, std::string>) {
        // Texts holding a number may come as the number itself.
        if (j.is_string()) out = j.get<std::string>();
        else if (j.is_number_integer()) out = j.dump();
        else throw ReadError{where};
    } else if constexpr (requires { typename T::value_type; out.has_value(); }) {
        // Reads the inner type first and fills the optional only on success. Null members do not
        // get here through Reader, so an absent member leaves the optional empty.
        typename T::value_type v{};
        ReadValue(j, v, where);
        out = std::move(v);
    } else if constexpr (requires { out.push_back(std::declval<typename T::value_type>()); }) {
        if (!j.is_array()) throw ReadError{where};
        T list;
        size_t i = 0;
        for (const auto& e : j) {
            typename T::value_type v{};
            // A null element keeps its place with a default value, so [1, null, 3] read as ints
            // gives 1, 0, 3. An element of the wrong kind fails the whole list, with its index in
            // the error path.
            if (!e.is_null()) ReadValue(e, v, where + "[" + std::to_string(i) + "]");
            list.push_back(std::move(v));
            ++i;
        }
        // Assigned only once all elements are read, replacing the former contents rather than
        // adding to them.
        out = std::move(list);
    } else {
        if (!j.is_object()) throw ReadError{where};
        Reader r{j, where};
        out.Visit(r);
    }
}

template <class T>
Json WriteValue(const T& v);

// The counterpart of Reader for the same Visit, so one field list serves both reading and writing
// and the keys cannot drift apart.
struct Writer {
    Json& j;
    template <class T>
    void operator()(const char* key, const T& v) {
        j[key] = WriteValue(v);
    }
};

// Mirrors the type branches of ReadValue; a new kind of field needs a branch in both.
template <class T>
Json WriteValue(const T& v) {
    if constexpr (std::is_same_v<T, bool> || std::is_same_v<T, int> || std::is_same_v<T, int64_t> || std::is_same_v<T, float> ||
                  std::is_same_v<T, std::string>) {
        return Json(v);
    } else if constexpr (requires { v.has_value(); *v; }) {
        // An empty optional is written as null, which Reader skips, so it is empty again when read
        // back.
        return v ? WriteValue(*v) : Json();
    } else if constexpr (requires { v.begin(); v.size(); }) {
        Json a = Json::array();
        for (const auto& e : v) a.push_back(WriteValue(e));
        return a;
    } else {
        Json o = Json::object();
        Writer w{o};
        const_cast<T&>(v).Visit(w);  // Visit only reads through the writer
        return o;
    }
}

std::string Lower(std::string s) { return Features::LayerThree::Shop::Lower(std::move(s)); }

bool Blank(const std::string& s) {
    return std::all_of(s.begin(), s.end(), [](unsigned char c) { return std::isspace(c); });
}

// Accepts a whole decimal number or nothing: "+15" gives 15, while "15s", an empty text or a value
// beyond 64 bits gives no result. The plus sign is stepped over by hand because from_chars does
// not take one.
std::optional<int64_t> ParseLong(const std::string& text) {
    int64_t v = 0;
    const char* b = text.data();
    const char* e = b + text.size();
    if (b != e && *b == '+') ++b;
    auto r = std::from_chars(b, e, v);
    if (b == e || r.ec != std::errc() || r.ptr != e) return std::nullopt;
    return v;
}

// A date-time text in Unix milliseconds: local time unless it carries an offset or Z; 0 when empty or unreadable.
int64_t DateTextToUnixMs(const std::string& text) {
    if (text.empty()) return 0;
    std::tm tm{};
    int y, mo, d, h = 0, mi = 0;
    double s = 0;
    char rest[16] = {0};
    // The return value counts the fields read: 3 for a bare date, which then means midnight, and 7
    // when a zone text follows the seconds. The width 15 leaves room for the terminator in rest.
    const int n = std::sscanf(text.c_str(), "%d-%d-%d%*[T ]%d:%d:%lf%15s", &y, &mo, &d, &h, &mi, &s, rest);
    // Seconds below 61 are let through so that a leap second, 60, is accepted.
    if (n < 3 || mo < 1 || mo > 12 || d < 1 || d > 31 || h < 0 || h > 23 || mi < 0 || mi > 59 || s < 0 || s >= 61) return 0;
    tm.tm_year = y - 1900, tm.tm_mon = mo - 1, tm.tm_mday = d, tm.tm_hour = h, tm.tm_min = mi, tm.tm_sec = int(s);
    const std::string zone = n >= 7 ? std::string(rest) : std::string();
    int64_t seconds;
    if (zone == "Z" || zone == "z") {
        seconds = timegm(&tm);
    } else if (!zone.empty() && (zone[0] == '+' || zone[0] == '-')) {
        int zh = 0, zm = 0;
        if (std::sscanf(zone.c_str() + 1, "%d:%d", &zh, &zm) < 1) return 0;
        // The clock time is first taken as UTC and the offset then removed: +03:30 subtracts 3 *
        // 3600 + 30 * 60 = 12600 seconds, and a minus sign adds them.
        seconds = timegm(&tm) - (zone[0] == '+' ? 1 : -1) * (zh * 3600 + zm * 60);
    } else {
        // With -1, mktime works out itself whether daylight saving time applies; the zero from the
        // initialisation would claim that it does not.
        tm.tm_isdst = -1;
        seconds = mktime(&tm);
    }
    // The whole seconds went through the calendar conversion, so the fraction is added here: 30.5
    // seconds contributes 500 ms.
    return seconds * 1000 + int64_t((s - int(s)) * 1000);
}

}  // namespace

// Ignores case. An unknown name gives no result instead of a default, which leaves the fallback to
// the caller.
std::optional<CurrencyType> ParseCurrencyType(const std::string& name) {
    const std::string n = Lower(name);
    if (n == "coin") return CurrencyType::Coin;
    if (n == "gem") return CurrencyType::Gem;
    if (n == "other") return CurrencyType::Other;
    if (n == "hardcurrency") return CurrencyType::HardCurrency;
    return std::nullopt;
}

Json ALOModel::ToJson() const { return WriteValue(*this); }

// Returns a complete model or none: a model half filled when the error occurs is dropped. The
// error text is written only on failure, and error may be null.
std::optional<ALOModel> ALOModel::Read(const Json& j, std::string* error) {
    ALOModel m;
    try {
        ReadValue(j, m, "image");
    } catch (const ReadError& e) {
        if (error) *error = e.where;
        return std::nullopt;
    }
    return m;
}

std::optional<AdvancedOfferResponse> AdvancedOfferResponse::Read(const Json& j, std::string* error) {
    AdvancedOfferResponse r;
    try {
        ReadValue(j, r, "offer");
    } catch (const ReadError& e) {
        if (error) *error = e.where;
        return std::nullopt;
    }
    return r;
}

// Keeps the readable offers that list the target market. Those for other markets are passed over
// without a log, since that is a normal case, while unreadable ones and those lacking a package or
// market are logged.
GetAllAdvancedLimitedOffersResponse::GetAllAdvancedLimitedOffersResponse(const Json& reply, int targetMarketTypeCode) {
    Debug::Log("[AdvancedLimitedOffer]: offers reply " + reply.dump().substr(0, 2000));
    // Lets the caller tell a reply of the wrong shape from a valid list that holds no offers.
    isArray = reply.is_array();
    if (!isArray) {
        Debug::LogError("[AdvancedLimitedOffer]: the offers reply is not an array");
        return;
    }
    for (const auto& element : reply) {
        std::string where;
        auto offer = AdvancedOfferResponse::Read(element, &where);
        if (!offer) {
            Debug::LogError("[AdvancedLimitedOffer]: an unreadable offer skipped (" + where + ")");
            continue;
        }
        if (!offer->advancedOfferShopPackage || !offer->advancedOfferShopPackage->Market) {
            Debug::LogError("[AdvancedLimitedOffer]: offer " + std::to_string(offer->Id) + " without package or market skipped");
            continue;
        }
        const auto& market = *offer->advancedOfferShopPackage->Market;
        if (std::find(market.begin(), market.end(), targetMarketTypeCode) == market.end()) continue;
        // The offer is held by shared pointer, so its address stays the same when the vector
        // grows; the shop page's maps are keyed by the address of a model.
        offers.push_back(std::make_shared<AdvancedOfferResponse>(std::move(*offer)));
    }
}

// Leaves records unset when the reply is not an array, which differs from an empty array: unset
// keeps the stored bought list, while an empty list clears it.
GetPurchasedAdvancedLimitedOffersRecordsResponse::GetPurchasedAdvancedLimitedOffersRecordsResponse(const Json& reply) {
    Debug::Log("[AdvancedLimitedOffer]: records reply " + reply.dump());
    if (!reply.is_array()) {
        Debug::LogError("[AdvancedLimitedOffer]: the records reply is not an array; the bought cache is kept");
        return;
    }
    std::vector<PurchasedAdvancedLimitedOffer> list;
    for (const auto& element : reply) {
        PurchasedAdvancedLimitedOffer record;
        try {
            ReadValue(element, record, "record");
        } catch (const ReadError& e) {
            Debug::LogError("[AdvancedLimitedOffer]: an unreadable record skipped (" + e.where + ")");
            continue;
        }
        list.push_back(record);
    }
    // Set even when the list is empty or some records were skipped, so the readable records alone
    // become the new bought list.
    records = std::move(list);
}

// ---- adapter ----

ALOModel& AdvancedOfferResponseAdapter::AdaptResponseData(AdvancedOfferResponse* response, bool hasBought) {
    ALOModel& model = ValidateResponse(response);
    PopulateRewardInfo(*response, model);
    PopulatePaymentInfo(*response, model, hasBought);
    PopulatePeriodInfo(*response, model);
    PopulateTimeLimitInfo(*response, model);
    PopulateQuantityLimitInfo(*response, model);
    PopulateSupporterInfo(*response, model);
    return model;
}

ALOModel& AdvancedOfferResponseAdapter::ValidateResponse(AdvancedOfferResponse* response) {
    if (!response) throw AdapterError("Response cannot be null (Parameter 'response')");
    if (!response->advancedOfferShopPackage) throw AdapterError("AdvancedOfferShopPackage is missing in the response");
    if (!response->advancedOfferShopPackage->AloModel) throw AdapterError("AloModel is missing in the response");
    return *response->advancedOfferShopPackage->AloModel;
}

// A missing item, image or reward part is logged but does not throw, so adapting goes on and the
// model keeps the reward data it came with.
void AdvancedOfferResponseAdapter::PopulateRewardInfo(const AdvancedOfferResponse& response, ALOModel& model) {
    const auto& items = response.advancedOfferShopPackage->Items;
    if (items.empty() || !items[0].currency || !items[0].currency->Image || !model.Reward) {
        Debug::LogError("offer has no item");
        Debug::LogError("[AdvancedLimitedOffer]: offer " + std::to_string(response.Id) + " has no item, currency, image or reward part");
        return;
    }
    const Currency& currency = *items[0].currency;
    // A single item takes its asset type from the first listed word found in its currency name:
    // "Avatar Frame" gives avatar, as avatar is listed before frame. Without a match the type from
    // the model stays. Several items are shown as a package, with the first item's image.
    if (items.size() == 1) {
        const std::string name = Lower(currency.Name);
        for (const char* word : {"avatar", "sticker", "nameplate", "frame", "coupon"})
            if (name.find(word) != std::string::npos) {
                model.Reward->AssetType = word;
                break;
            }
    } else {
        model.Reward->AssetType = "package";
    }
    model.Reward->AssetId = currency.Image->Id;
}

void AdvancedOfferResponseAdapter::PopulatePaymentInfo(const AdvancedOfferResponse& response, ALOModel& model, bool hasBought) {
    if (!model.Payment) model.Payment.emplace();
    const auto& package = *response.advancedOfferShopPackage;
    SetBasicPaymentInfo(package, *model.Payment, hasBought);
    SetPriceInfo(package, *model.Payment);
    SetCurrencyType(package, *model.Payment);
}

void AdvancedOfferResponseAdapter::SetBasicPaymentInfo(const AdvancedOfferShopPackage& package, ALOPaymentInfo& payment, bool hasBought) {
    payment.HasBought = hasBought;
    payment.Sku = package.Sku;
}

// The price is clamped before the cast because converting a double outside the int64_t range is
// undefined. Truncation goes toward zero, so 19.99 becomes 19.
void AdvancedOfferResponseAdapter::SetPriceInfo(const AdvancedOfferShopPackage& package, ALOPaymentInfo& payment) {
    // One rule for what is shown, checked and charged: truncation, as the purchase does.
    const double price = std::clamp<double>(package.DisplayPrice, -9e15, 9e15);
    payment.NormalPrice = payment.PriceAfterDiscount = static_cast<int64_t>(std::trunc(price));
    // Both flags follow the percentage already in the model, not a comparison of the two prices,
    // which are equal here.
    payment.HasDiscount = payment.ShowDiscountBadgeOnButton = payment.DiscountPercentage > 0;
}

// Reads the unit of the first item, not its currency. HardCurrency is set first and stays when
// there is no item, no unit or no known name.
void AdvancedOfferResponseAdapter::SetCurrencyType(const AdvancedOfferShopPackage& package, ALOPaymentInfo& payment) {
    payment.Currency = CurrencyType::HardCurrency;
    if (!package.Items.empty() && package.Items[0].unit && !package.Items[0].unit->Name.empty())
        if (auto parsed = ParseCurrencyType(package.Items[0].unit->Name)) payment.Currency = *parsed;
}

void AdvancedOfferResponseAdapter::PopulatePeriodInfo(const AdvancedOfferResponse& response, ALOModel& model) {
    if (!model.Period) model.Period.emplace();
    SetPeriodTurnInfo(response.offerTurn, *model.Period);
}

// Without a turn the offer counts as period 1 of 1. With one, more than one offer in total makes
// it periodic: turn 2 of 3 is periodic, 1 of 1 is not.
void AdvancedOfferResponseAdapter::SetPeriodTurnInfo(const std::optional<OfferTurn>& turn, ALOPeriodInfo& period) {
    if (!turn) {
        period.IsPeriodic = false, period.CurrentPeriod = 1, period.PeriodsCount = 1;
        return;
    }
    period.IsPeriodic = turn->TotalOffers > 1;
    period.CurrentPeriod = turn->Turn;
    period.PeriodsCount = turn->TotalOffers;
}

// Start and end are mandatory, and both are checked before either is parsed; the dereferences
// below rely on those checks. A missing time throws AdapterError, one that is not a whole number
// FormatError.
void AdvancedOfferResponseAdapter::PopulateTimeLimitInfo(const AdvancedOfferResponse& response, ALOModel& model) {
    if (!model.TimeLimit) model.TimeLimit.emplace();
    ValidateTimeField(response.StartOfferAt, "StartOfferAt");
    ValidateTimeField(response.EndOfferAt, "EndOfferAt");
    model.TimeLimit->OfferStartTime = ParseTimeField(*response.StartOfferAt, "StartOfferAt");
    model.TimeLimit->OfferEndTime = ParseTimeField(*response.EndOfferAt, "EndOfferAt");
    SetNextOfferTimeInfo(response.NextOfferTime, *model.TimeLimit);
}

void AdvancedOfferResponseAdapter::ValidateTimeField(const std::optional<std::string>& value, const std::string& fieldName) {
    if (!value || value->empty()) throw AdapterError(fieldName + " is missing in the response");
}

int64_t AdvancedOfferResponseAdapter::ParseTimeField(const std::string& value, const std::string& fieldName) {
    auto parsed = ParseLong(value);
    if (!parsed) throw FormatError("Invalid " + fieldName + " format: " + value);
    return *parsed;
}

// Unlike start and end, an empty next time is no error: it only lowers the declared flag and
// leaves the stored time alone.
void AdvancedOfferResponseAdapter::SetNextOfferTimeInfo(const std::string& nextOfferTime, ALOTimeLimitInfo& timeLimit) {
    if (nextOfferTime.empty()) {
        timeLimit.IsNextOfferStartTimeDeclared = false;
        return;
    }
    timeLimit.NextOfferStartTime = ParseLong(nextOfferTime).value_or(0);
    timeLimit.IsNextOfferStartTimeDeclared = true;
}

void AdvancedOfferResponseAdapter::PopulateQuantityLimitInfo(const AdvancedOfferResponse& response, ALOModel& model) {
    if (!model.QuantityLimit) model.QuantityLimit.emplace();
    SetQuantityLimitValues(response.TotalUseLimit, *model.QuantityLimit);
}

void AdvancedOfferResponseAdapter::SetQuantityLimitValues(int totalUseLimit, ALOQuantityLimitInfo& quantity) {
    // The flag is only ever raised here. Above the limit it keeps the value the model already had,
    // while the remaining quantity is set in both cases.
    if (totalUseLimit <= 29999) quantity.IsLimitedQuantitiesOffer = true;
    quantity.RemainingQuantity = totalUseLimit;
}

// The supporter part must come with the model: it is not created when absent, as the payment,
// period, time and quantity parts are, and its absence rejects the offer.
void AdvancedOfferResponseAdapter::PopulateSupporterInfo(const AdvancedOfferResponse& response, ALOModel& model) {
    if (!model.SupporterInfo) throw AdapterError("SupporterInfo is missing in the response");
    model.SupporterInfo->IsSupporterActive = response.advancedOfferShopPackage->HasSupporter;
    model.SupporterInfo->SupporterType = response.advancedOfferShopPackage->SupportType;
}

// ---- converter ----

CurrencyName AdvancedOfferShopPackageAdapter::ConvertToCurrencyType(const std::optional<Currency>& currency) {
    const std::string name = currency ? Lower(currency->Name) : std::string();
    if (name == "gem") return CurrencyName::Gem;
    if (name == "coin") return CurrencyName::Coin;
    return CurrencyName::Cash;
}

ShopPackage AdvancedOfferShopPackageAdapter::ToShopPackage(const AdvancedOfferShopPackage* p) {
    if (!p) throw AdapterError("Value cannot be null. (Parameter 'advancedPackage')");
    std::vector<ShopItem> items;
    for (const auto& item : p->Items) {
        int id = 0;
        if (item.currency && item.currency->Id) {
            const std::string& text = *item.currency->Id;
            auto r = std::from_chars(text.data(), text.data() + text.size(), id);
            // from_chars stops at the first foreign character and would leave 12 for "12a", so
            // anything but a full match is put back to 0.
            if (r.ec != std::errc() || r.ptr != text.data() + text.size()) id = 0;
        }
        const std::string image = item.currency && item.currency->Image ? item.currency->Image->Id : std::string();
        items.emplace_back(float(item.Amount), item.DisplayAmount, image, item.Name, id, int(ConvertToCurrencyType(item.currency)));
    }
    std::string imageId;
    // The first item's image stands for the whole package. Without one the conversion still goes
    // on, with an empty image id and a log entry.
    if (!p->Items.empty() && p->Items[0].currency && p->Items[0].currency->Image) imageId = p->Items[0].currency->Image->Id;
    else Debug::LogError("could not fetch image id");
    // Clamped to the int range before the truncating cast, which would otherwise be undefined for
    // larger prices.
    const double price = std::clamp<double>(p->DisplayPrice, INT32_MIN, INT32_MAX);
    return ShopPackage(p->Id, std::to_string(p->Priority), p->Badge.value_or(""), "", static_cast<int>(std::trunc(price)), imageId, p->Sku,
                       std::move(items), p->TypeDisplayValue, p->AdjustEventId, p->Name, p->Count.value_or(-1), DateTextToUnixMs(p->StartTime),
                       DateTextToUnixMs(p->ExpiredAt));
}

// ---- manager ----

namespace {

// Holds one showing of the loading overlay, shared by the success and failure callbacks of a
// request. It has no destructor that ends the showing, so each callback must call Stop itself.
struct Overlay {
    explicit Overlay(bool show) {
        if (!show) return;
        overlay = LoadingOverlay::Find();
        if (overlay) token = overlay->StartShowingLoadingOverlay("");
    }
    void Stop() {
        if (overlay) overlay->StopShowingLoadingOverlay(token);
        // Dropping the pointer makes a second Stop do nothing, so the token is handed back once.
        // Stop also does nothing when the overlay was not wanted or not found.
        overlay.reset();
    }
    std::shared_ptr<LoadingOverlay> overlay;
    LoadingOverlay::HolderToken token{};
};

// Prefers the registered container and asks it again on each call. The fallback configuration is
// loaded at most once and its result kept, even an empty one, which gives 0.
int MarketCode() {
    if (auto c = Foundation::ServiceLocator::TryFind<Features::Core::ApplicationMetaData::ApplicationMetaDataContainer>())
        return c->GetMarketServerId();
    static auto shipped = Features::Core::ApplicationMetaData::ApplicationMetaDataConfig::Load();
    return shipped ? shipped->marketServerId : 0;
}

// The stored ids; an unreadable value counts as empty (logged).
std::vector<int> StoredBoughtIds(bool* readable = nullptr) {
    const std::string text = Platform::Preferences().GetString(AdvancedLimitedOfferManager::BoughtOffersDatabaseId, "");
    if (readable) *readable = true;
    if (text.empty()) return {};
    // The last argument turns parse exceptions off: broken text yields a value that is not an
    // array and so ends in the logged case below. In a proper list, entries that are not integers
    // or do not fit int are dropped one by one.
    auto j = Json::parse(text, nullptr, false);
    std::vector<int> ids;
    if (j.is_array()) {
        for (const auto& e : j)
            if (e.is_number_integer() && e.get<int64_t>() >= INT32_MIN && e.get<int64_t>() <= INT32_MAX) ids.push_back(e.get<int>());
        return ids;
    }
    Debug::LogError("[AdvancedLimitedOffer]: the bought offers \"" + text.substr(0, 64) + "\" do not read as a list");
    if (readable) *readable = false;
    return {};
}

}  // namespace

// On success the stored offers are replaced before onComplete runs, so the callback sees the new
// ones. A failed request leaves the earlier offers in place. The callback holds this as a plain
// pointer, so the manager must still exist when the reply arrives.
void AdvancedLimitedOfferManager::GetAllAdvancedLimitedOffersFromServer(Action onComplete, Action onFail, bool mustShowLoadOverlay) {
    auto overlay = std::make_shared<Overlay>(mustShowLoadOverlay);
    auto request = std::make_shared<GetAdvancedLimitedOfferPackageRequest>(MarketCode());
    // Taken from the request, so the reply is filtered by the same market code the request holds.
    const int market = request->targetMarketTypeCode;
    request->SendRequest(
        [this, overlay, onComplete, market](const Foundation::JsonNode& reply) {
            GetAllAdvancedLimitedOffersResponse parsed(reply.ToJson(), market);
            if (parsed.IsArray()) advancedOfferResponses = parsed.GetAllAdvancedLimitedOfferResponses();
            else advancedOfferResponses.reset();
            // Stopped before the caller's callback, so a callback that shows the overlay again
            // starts its own showing.
            overlay->Stop();
            if (onComplete) onComplete();
        },
        [overlay, onFail](const std::string& error) {
            Debug::LogError("[AdvancedLimitedOffer]: the offers fetch failed: " + error);
            overlay->Stop();
            if (onFail) onFail();
        });
}

void AdvancedLimitedOfferManager::GetAllPurchasedAdvancedLimitedOffersFromServer(Action onComplete, Action onFail,
                                                                                 bool mustShowLoadOverlay) {
    auto overlay = std::make_shared<Overlay>(mustShowLoadOverlay);
    auto request = std::make_shared<GetPurchasedAdvancedLimitedOffersRecordsRequest>();
    request->SendRequest(
        [this, overlay, onComplete](const Foundation::JsonNode& reply) {
            // The cache is updated before onComplete, so IsOfferBought already answers from the
            // new records inside the callback.
            HandleResponse(GetPurchasedAdvancedLimitedOffersRecordsResponse(reply.ToJson()));
            overlay->Stop();
            if (onComplete) onComplete();
        },
        [overlay, onFail](const std::string& error) {
            Debug::LogError("[AdvancedLimitedOffer]: the records fetch failed: " + error);
            overlay->Stop();
            if (onFail) onFail();
        });
}

void AdvancedLimitedOfferManager::HandleResponse(const GetPurchasedAdvancedLimitedOffersRecordsResponse& response) {
    const auto& records = response.GetPurchasedAdvancedLimitedOffersFromServer();
    // A reply that is no list leaves the cache as it was.
    if (!records) return;
    std::vector<int> ids;
    for (const auto& r : *records) ids.push_back(r.AdvancedOfferScheduleId);
    UpdateCache(ids);
}

// Replaces the whole stored list and merges nothing: an id added by SaveToBoughtOfferId remains
// only if the new list has it as well.
void AdvancedLimitedOfferManager::UpdateCache(const std::optional<std::vector<int>>& boughtPackageIds) {
    Platform::Preferences().SetString(BoughtOffersDatabaseId, boughtPackageIds ? Json(*boughtPackageIds).dump() : "null");
}

// Reads, appends and writes back the whole list. An id may be stored twice, which does not change
// the answer of IsOfferBought.
void AdvancedLimitedOfferManager::SaveToBoughtOfferId(const AdvancedOfferResponse& offer) {
    std::vector<int> ids = StoredBoughtIds();
    ids.push_back(offer.Id);
    Platform::Preferences().SetString(BoughtOffersDatabaseId, Json(ids).dump());
}

// Reads the store on each call, so there is no copy in memory to go stale. An offer counts as
// bought when its Id equals a stored id, whether that came from a record's AdvancedOfferScheduleId
// or from a local purchase.
bool AdvancedLimitedOfferManager::IsOfferBought(const AdvancedOfferResponse& offer) const {
    const auto ids = StoredBoughtIds();
    return std::find(ids.begin(), ids.end(), offer.Id) != ids.end();
}

void AdvancedLimitedOfferManager_ServiceInstaller::Install() {
    RegisterService(std::make_shared<AdvancedLimitedOfferManager>(), "AdvancedLimitedOfferManagerService");
}

}  // namespace Features::LayerThree::Shop::AdvancedLimitedOffer
