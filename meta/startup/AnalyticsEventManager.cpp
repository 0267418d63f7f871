/*
 * Forwards game events to several analytics clients, as directed by a JSON file.
 * AnalyticsConfigurer::Load parses the file, and MakeConfig turns each entry into a handler object
 * whose Trigger knows one client and one kind of event. AnalyticsEventManager groups these objects
 * by the name of their triggering event, registers for events and starts the clients. OnEvent then
 * looks up the event's type name and triggers the matching objects in file order. Handlers that
 * report a price pass it through RevenueUsable first, and the Flurry handler has its parameters
 * assembled by FlurryPayloadBuilder.
 */
#include "meta/startup/AnalyticsEventManager.h"

#include <cmath>
#include <cstdio>
#include <ctime>
#include <fstream>
#include <sstream>

#include "foundation/ApplicationSeams.h"
#include "foundation/DataFields.h"
#include "foundation/GameEvents.h"
#include "foundation/JsonSerializer.h"
#include "foundation/Utility.h"
#include "meta/startup/AnalyticsEvents.h"
#include "meta/startup/ApplicationMetaDataContainer.h"
#include "meta/startup/StartupDataFields.h"
#include "platform/core/Debug.h"
#include "platform/core/UtcClock.h"
#include "platform/vendor/AnalyticsClients.h"
#include "platform/vendor/AndroidBridge.h"

namespace Features::LayerThree::AnalyticsEventManager {

namespace {

namespace Fields = Foundation::DataFields;
namespace Micro = Features::Global::MicroEvents;
namespace V = Platform::Vendor;
using Foundation::JsonNode;

// A double as C# prints it: shortest round trip, no exponent for whole numbers.
std::string PriceText(double v) {
    char buf[64];
    // Keeps up to 15 significant digits and drops trailing zeros: 2500.0 gives "2500" and 12.5
    // gives "12.5". Whole prices within the limit of IsUsablePrice have at most 13 digits, so they
    // never get an exponent.
    std::snprintf(buf, sizeof buf, "%.15g", v);
    return buf;
}

// Takes the market type as a plain number, so the cases must stay in step with what GetMarketType
// returns. An unlisted number gives an empty name, not an error.
const char* MarketName(int market) {
    switch (market) {
    case 0: return "Bazaar";
    case 1: return "Myket";
    case 2: return "Hillapay";
    case 3: return "ZarinPal";
    default: return "";
    }
}

// Gives the purchase part of the event, or null when the event is of another type, so each caller
// has to test the result. The pointer refers into the event and must not be kept after Trigger
// returns.
const Micro::PurchaseFields* PurchaseOf(const Foundation::GameEvent& e) {
    if (auto* p = e.As<Micro::ShopPurchaseSuccessEvent>()) return p;
    return nullptr;
}

std::string StatusName(Micro::AdStatus s) {
    switch (s) {
    case Micro::AdStatus::Request: return "Request";
    case Micro::AdStatus::Ready: return "Ready";
    case Micro::AdStatus::Complete: return "Complete";
    case Micro::AdStatus::Incomplete: return "Incomplete";
    }
    // Reached only by a value outside the listed ones, which is then written as its number, so the
    // log still shows what arrived. PlaceName does the same.
    return std::to_string(int(s));
}

std::string PlaceName(Micro::AdPlace p) {
    switch (p) {
    case Micro::AdPlace::LuckyWheel: return "LuckyWheel";
    case Micro::AdPlace::ShopCoinAd: return "ShopCoinAd";
    case Micro::AdPlace::ShopGemAd: return "ShopGemAd";
    }
    return std::to_string(int(p));
}

// The four ids of an ad configuration, picked by status.
struct AdIds {
    std::string request, ready, complete, incomplete;
    std::string Pick(Micro::AdStatus s) const {
        switch (s) {
        case Micro::AdStatus::Request: return request;
        case Micro::AdStatus::Ready: return ready;
        case Micro::AdStatus::Complete: return complete;
        case Micro::AdStatus::Incomplete: return incomplete;
        }
        // A status outside the four cases has no id.
        return "";
    }
    // The ad handlers for Adjust, AdTrace and AppMetrica share these four keys. A key missing from
    // the JSON leaves its id empty.
    void Read(const JsonNode& j) {
        request = j.GetString("requestEventID", "");
        ready = j.GetString("readyEventID", "");
        complete = j.GetString("completeEventID", "");
        incomplete = j.GetString("incompleteEventID", "");
    }
};

// Has to run before a price is scaled or cast to an integer, because casting NaN, infinity or an
// out-of-range double to an integer is undefined behaviour. The name in who tells the log which
// handler held its revenue back.
bool RevenueUsable(double price, const std::string& who) {
    if (IsUsablePrice(price)) return true;
    Platform::Debug::LogError("[" + who + "]: the price is not a usable number; no revenue sent");
    return false;
}

// Turns the struct's name into the text Kind() returns. MakeConfig compares the JSON's "kind" with
// the same names written out as strings, so renaming a struct means changing its branch there, and
// the JSON files, as well.
#define PV_KIND(Name)                                \
    std::string Kind() const override { return #Name; }

// The event's content plays no part: whatever event the entry is filed under, the configured id is
// sent. The AdTrace and Metrix "Normal" handlers work the same way.
struct AdjustNormalEventConfig : BaseAnalyticsEventHandlerConfig {
    PV_KIND(AdjustNormalEventConfig)
    std::string adjustEventID;
    void Trigger(const Foundation::GameEvent&) override { V::AdjustClient::TrackEvent(adjustEventID); }
};
// One entry covers all four stages of an ad; the event's status picks which id is sent.
struct AdjustAdEventConfig : BaseAnalyticsEventHandlerConfig {
    PV_KIND(AdjustAdEventConfig)
    AdIds ids;
    void Trigger(const Foundation::GameEvent& e) override {
        auto* ad = e.As<Micro::GameAdEvent>();
        V::AdjustClient::TrackEvent(ad ? ids.Pick(ad->status) : "");
    }
};
// Has no id of its own in the JSON. The id travels with the purchase event, so each product can
// have a different one.
struct AdjustShopEventConfig : BaseAnalyticsEventHandlerConfig {
    PV_KIND(AdjustShopEventConfig)
    void Trigger(const Foundation::GameEvent& e) override {
        auto* p = PurchaseOf(e);
        // An empty id and the literal text "event_id" both count as no id, and the purchase is
        // then not reported here.
        if (!p || p->AdjustEventID.empty() || p->AdjustEventID == "event_id") return;
        if (!RevenueUsable(p->Price, Kind())) return;
        // The price is scaled down by 10000: a Price of 250000 is sent as 25.
        V::AdjustClient::TrackEvent(p->AdjustEventID, p->Price / 10000, "USD");
    }
};
struct AdTraceNormalEventConfig : BaseAnalyticsEventHandlerConfig {
    PV_KIND(AdTraceNormalEventConfig)
    std::string adTraceEventID;
    void Trigger(const Foundation::GameEvent&) override { V::AdTraceClient::TrackEvent(adTraceEventID); }
};
struct AdTraceAdEventConfig : BaseAnalyticsEventHandlerConfig {
    PV_KIND(AdTraceAdEventConfig)
    AdIds ids;
    void Trigger(const Foundation::GameEvent& e) override {
        auto* ad = e.As<Micro::GameAdEvent>();
        V::AdTraceClient::TrackEvent(ad ? ids.Pick(ad->status) : "");
    }
};
// Unlike the Adjust shop handler, this one takes its id from the JSON and sends the price
// unscaled.
struct AdTraceShopEventConfig : BaseAnalyticsEventHandlerConfig {
    PV_KIND(AdTraceShopEventConfig)
    std::string adTraceEventId;
    void Trigger(const Foundation::GameEvent& e) override {
        auto* p = PurchaseOf(e);
        if (!p || !RevenueUsable(p->Price, Kind())) return;
        V::AdTraceClient::TrackEvent(adTraceEventId, p->Price, "Toman");
    }
};
struct MetrixNormalEventConfig : BaseAnalyticsEventHandlerConfig {
    PV_KIND(MetrixNormalEventConfig)
    std::string metrixEventID;
    void Trigger(const Foundation::GameEvent&) override {
        V::MetrixClient::NewEvent(metrixEventID);
        Platform::Debug::Log("[MetrixNormalEventConfig]: Event triggered. (" + metrixEventID + ")");
    }
};
// Only the two final stages have ids. Request and Ready select an empty id, so they are logged but
// not sent.
struct MetrixAdEventConfig : BaseAnalyticsEventHandlerConfig {
    PV_KIND(MetrixAdEventConfig)
    std::string completeEventID, incompleteEventID;
    void Trigger(const Foundation::GameEvent& e) override {
        auto* ad = e.As<Micro::GameAdEvent>();
        if (!ad) return;
        std::string id = ad->status == Micro::AdStatus::Complete     ? completeEventID
                         : ad->status == Micro::AdStatus::Incomplete ? incompleteEventID
                                                                     : "";
        if (!id.empty()) V::MetrixClient::NewEvent(id);
        Platform::Debug::Log("Event has been Sent => status : " + StatusName(ad->status) + ", place : " + PlaceName(ad->place));
    }
};
struct MetrixShopEventConfig : BaseAnalyticsEventHandlerConfig {
    PV_KIND(MetrixShopEventConfig)
    std::string metrixEventID;
    void Trigger(const Foundation::GameEvent& e) override {
        auto* p = PurchaseOf(e);
        if (!p) {
            Platform::Debug::Log("[MetrixShopEventConfig]: Can't Send because event object is null: " + metrixEventID);
            return;
        }
        // An empty id stops both reports below, the AppMetrica one included, although that call
        // does not use the id.
        if (metrixEventID.empty() || !RevenueUsable(p->Price, Kind())) return;
        V::MetrixClient::NewRevenue(metrixEventID, p->Price);
        // The amount is sent in thousandths as a whole number: 12.5 becomes 12500. IsUsablePrice
        // limits the price to 1e12, so the product is at most 1e15 and fits a 64-bit integer.
        V::AppMetricaClient::ReportRevenue(static_cast<long long>(p->Price * 1000), "USD");
        Platform::Debug::Log("[MetrixShopEventConfig]: Event triggered. Amount:" + PriceText(p->Price) + "event id : " + metrixEventID);
    }
};
// Reports to two clients at once: the id goes to Metrix, and AppMetrica gets a fixed ad revenue of
// 1 for each event whose status has an id. A status without an id is only logged.
struct AppMetricaAdEventConfig : BaseAnalyticsEventHandlerConfig {
    PV_KIND(AppMetricaAdEventConfig)
    AdIds ids;
    void Trigger(const Foundation::GameEvent& e) override {
        auto* ad = e.As<Micro::GameAdEvent>();
        if (!ad) return;
        const std::string id = ids.Pick(ad->status);
        if (!id.empty()) {
            V::MetrixClient::NewEvent(id);
            V::AppMetricaClient::ReportAdRevenue(1, "USD");
        }
        Platform::Debug::Log("[AdjustNormalEventConfig]: Event triggered. (" + id + ") + this is (" + StatusName(ad->status) + ")");
    }
};
struct FirebaseSimpleEventConfig : BaseAnalyticsEventHandlerConfig {
    PV_KIND(FirebaseSimpleEventConfig)
    std::string eventName;
    void Trigger(const Foundation::GameEvent&) override {}
};
struct FirebasePurchaseEventConfig : BaseAnalyticsEventHandlerConfig {
    PV_KIND(FirebasePurchaseEventConfig)
    std::string eventName;
    void Trigger(const Foundation::GameEvent& e) override {
        auto* p = PurchaseOf(e);
        if (!p || !RevenueUsable(p->Price, Kind())) return;
        std::string market;
        // The market is optional: without the metadata container the event is still sent, with an
        // empty affiliation.
        if (auto meta = Foundation::ServiceLocator::TryFind<Core::ApplicationMetaData::ApplicationMetaDataContainer>())
            market = MarketName(int(meta->GetMarketType()));
        // Becomes the last part of transaction_id. Sku "gems" at Price 5000 and time 1700000000
        // gives "gems_5000_1700000000", so repeated purchases of one product differ when they fall
        // in different seconds. The value field of the same purchase is "5".
        const int64_t now = Platform::UtcClock::NowUnixSeconds();
        V::FirebaseAnalyticsClient::LogEvent("purchase", {{"item_id", p->Sku},
                                                          {"item_name", p->Sku},
                                                          {"value", PriceText(p->Price / 1000)},
                                                          {"currency", "USD"},
                                                          {"transaction_id", p->Sku + "_" + PriceText(p->Price) + "_" + std::to_string(now)},
                                                          {"item_category", "In App Purchase"},
                                                          {"affiliation", market}});
    }
};
// The video tiles' status as one ad-impression event: complete and shown only.
struct FirebaseAdEventConfig : BaseAnalyticsEventHandlerConfig {
    PV_KIND(FirebaseAdEventConfig)
    void Trigger(const Foundation::GameEvent& e) override {
        auto* ad = e.As<Micro::GameAdEvent>();
        if (!ad) return;
        // Incomplete is reported as "shown". Request and Ready leave the text empty, which skips
        // the send below but not the log line.
        const std::string status = ad->status == Micro::AdStatus::Complete     ? "complete"
                                   : ad->status == Micro::AdStatus::Incomplete ? "shown"
                                                                               : "";
        if (!status.empty()) V::FirebaseAnalyticsClient::LogEvent("ad_impression", {{"ad_status", status}, {"ad_place", PlaceName(ad->place)}});
        Platform::Debug::Log("Event has been Sent => status : " + status + ", place : " + PlaceName(ad->place));
    }
};
struct FlurryEventConfig : BaseAnalyticsEventHandlerConfig {
    PV_KIND(FlurryEventConfig)
    std::string eventID;
    FlurryFlags flags;
    void Trigger(const Foundation::GameEvent& e) override {
        if (eventID.empty()) {
            Platform::Debug::LogWarning("[FlurrySampleConfig]: Event ID is empty.");
            return;
        }
        // A new builder is made for each event, so the data manager and the market are looked up
        // afresh every time.
        auto map = FlurryPayloadBuilder().Build(flags, e);
        // An event with too many parameters is dropped whole, not cut down. Build adds at most
        // seven keys, three fixed and four by flag, so the limit matters only when more are added
        // there.
        if (map.size() > 10) {
            Platform::Debug::LogWarning("[FlurrySampleConfig]: EVENT PARAMS IS LARGER THAN 10");
            return;
        }
        V::FlurryClient::LogEvent(eventID, map);
    }
};
struct GameAnalyticsDesignConfig : BaseAnalyticsEventHandlerConfig {
    PV_KIND(GameAnalyticsDesignConfig)
    std::string eventName;
    void Trigger(const Foundation::GameEvent& e) override {
        std::string id = eventName;
        // ICustomDesignAnalytics is an interface an event may implement beside GameEvent, hence a
        // dynamic_cast to it rather than As with one concrete event type. Null simply means the
        // configured name is used alone.
        auto* custom = dynamic_cast<const Micro::ICustomDesignAnalytics*>(&e);
        if (custom) {
            // The custom part is joined with a colon: eventName "Shop" and CustomId "Open" give
            // "Shop:Open".
            id += ":" + custom->CustomId();
            if (custom->HasValue()) {
                V::GameAnalyticsClient::NewDesignEvent(id, custom->Value());
                Platform::Debug::Log("GameAnalytics Event Triggered - Key:" + id + " Value:" + PriceText(custom->Value()));
                // Leaves here so that the event is not sent a second time, without its value, by
                // the call below.
                return;
            }
        }
        V::GameAnalyticsClient::NewDesignEvent(id);
        Platform::Debug::Log("GameAnalytics Event Triggered - Key:" + id);
    }
};
struct GameAnalyticsResourceEventConfig : BaseAnalyticsEventHandlerConfig {
    PV_KIND(GameAnalyticsResourceEventConfig)
    void Trigger(const Foundation::GameEvent& e) override {
        auto* r = e.As<Features::Global::MicroEvents::ResourceChangedEvent>();
        if (!r) return;
        // A flow type other than Source or Sink is sent as "Undefined" rather than dropped, while
        // a currency other than Gem is sent as "Coin".
        const char* flow = r->ResourceFlowType == Features::Global::MicroEvents::GAResourceFlowType::Source ? "Source"
                           : r->ResourceFlowType == Features::Global::MicroEvents::GAResourceFlowType::Sink ? "Sink"
                                                                                          : "Undefined";
        V::GameAnalyticsClient::NewResourceEvent(flow, r->ResourceCurrency == Features::Global::MicroEvents::ResourceCurrencyType::Gem ? "Gem" : "Coin",
                                                 r->Amount, r->ItemType, r->ItemId);
    }
};
struct GameAnalyticsShopEventConfig : BaseAnalyticsEventHandlerConfig {
    PV_KIND(GameAnalyticsShopEventConfig)
    std::string cartType, currency = "USD";
    void Trigger(const Foundation::GameEvent& e) override {
        auto* p = PurchaseOf(e);
        if (!p) return;
        Platform::Debug::Log("Shop event trigger 1");
        Platform::Debug::Log("Shop event trigger 2 " + p->Sku);
        Platform::Debug::Log("Shop event trigger 3");
        if (!RevenueUsable(p->Price, Kind())) return;
        // The division comes first and is a whole-number one, so the part below a full thousand is
        // lost: 25999.9 becomes 25999, then 25, then 2500. Multiplying first would give 2599.
        // Prices under 1000 give 0.
        const int64_t amount = static_cast<int64_t>(std::trunc(p->Price)) / 1000 * 100;
        V::GameAnalyticsClient::NewBusinessEvent(currency, int(amount), p->IsFirstPurchase ? "FirstPurchase" : "Purchase", p->Sku,
                                                 cartType);
        Platform::Debug::Log("Shop event trigger 4");
    }
};
struct GameAnalyticsAdEventConfig : BaseAnalyticsEventHandlerConfig {
    PV_KIND(GameAnalyticsAdEventConfig)
    void Trigger(const Foundation::GameEvent& e) override {
        auto* ad = e.As<Micro::GameAdEvent>();
        if (!ad) return;
        // Stays null for a status outside the four cases, and nothing is sent then. The names
        // differ from those of StatusName: Ready becomes "Loaded", Complete "RewardReceived" and
        // Incomplete "Show".
        const char* action = nullptr;
        switch (ad->status) {
        case Micro::AdStatus::Request: action = "Request"; break;
        case Micro::AdStatus::Ready: action = "Loaded"; break;
        case Micro::AdStatus::Complete: action = "RewardReceived"; break;
        case Micro::AdStatus::Incomplete: action = "Show"; break;
        }
        if (action) V::GameAnalyticsClient::NewAdEvent(action, "RewardedVideo", "Adivery", PlaceName(ad->place));
        Platform::Debug::Log("Event has been Sent => status : " + StatusName(ad->status) + ", place : " + PlaceName(ad->place));
    }
};
#undef PV_KIND

}  // namespace

// Rejects NaN, infinities and magnitudes above 1e12. Zero and negative prices pass. The handlers
// rely on the limit when they scale a price and cast it to a 64-bit integer, so raising it means
// checking those casts again.
bool IsUsablePrice(double price) { return std::isfinite(price) && std::fabs(price) <= 1e12; }

// ---- the payload builder ----

FlurryPayloadBuilder::FlurryPayloadBuilder() : data_(Foundation::ServiceLocator::TryFind<Foundation::DataManager>()) {
    // Without the container market_ keeps its initial value; the payload is built all the same.
    if (auto meta = Foundation::ServiceLocator::TryFind<Core::ApplicationMetaData::ApplicationMetaDataContainer>())
        market_ = MarketName(int(meta->GetMarketType()));
}

// Returns the local wall-clock time written as if it were UTC, not a true Unix time. At an offset
// of +3:30 the time 1700000000 becomes 1700000000 + 12600 = 1700012600.
int64_t FlurryPayloadBuilder::LocalTimeAsUnixSeconds() {
    const std::time_t now = std::time_t(Platform::UtcClock::NowUnixSeconds());
    std::tm local{};
    // localtime_r writes into the caller's struct, so no buffer is shared between threads. It also
    // fills tm_gmtoff, the offset east of UTC in seconds, with daylight saving time included.
    localtime_r(&now, &local);
    return int64_t(now) + local.tm_gmtoff;
}

// Returns the object as text, because the event's parameters map strings to strings. A nested
// object can only travel as a JSON string inside one value.
std::string FlurryPayloadBuilder::UserStatsJson() const {
    Foundation::Json j = Foundation::Json::object();
    j["globalSegment"] = V::AndroidBridge::Shared().AdvertisingId();
    j["cohort"] = data_ ? data_->GetFieldOfType<Fields::CohortName>().value : "";
    j["market"] = market_;
    // Numbers are written as strings here and in the other nested objects, so whoever reads the
    // payload must expect text. Without a data manager the date is "0".
    j["installDate"] = std::to_string(data_ ? data_->GetFieldOfType<Fields::InstallDate>().value : 0);
    j["buildType"] = "production";
    return j.dump();
}

// Always writes createdAt, sessionNumber and userStats; the flags add the rest. A missing service
// gives zero or empty values instead of leaving a requested key out. Only purchaseStats can be
// absent although asked for.
std::map<std::string, std::string> FlurryPayloadBuilder::Build(const FlurryFlags& f, const Foundation::GameEvent& e) const {
    std::map<std::string, std::string> m;
    // The argument serves only to carry its type: decltype picks the field to read, and the value
    // passed in is ignored.
    auto intField = [this](auto field) { return data_ ? data_->GetFieldOfType<decltype(field)>().value : 0; };
    m["createdAt"] = std::to_string(LocalTimeAsUnixSeconds());
    m["sessionNumber"] = std::to_string(intField(Fields::SessionNumber{}));
    if (f.isMatchIDIncluded) m["matchID"] = data_ ? data_->GetFieldOfType<Fields::LastMatchID>().value : "";
    m["userStats"] = UserStatsJson();
    if (f.isInventoryIncluded) {
        // Stays 0 without a wallet service, and a negative balance is also reported as 0.
        int64_t coins = 0;
        if (auto wallet = Foundation::ServiceLocator::TryFind<Foundation::IWalletCurrencyRetrieverService>())
            coins = std::max<int64_t>(0, wallet->GetCurrencyAmount("coin"));
        m["inventory"] = Foundation::Json{{"coinCount", std::to_string(coins)}, {"cupCount", std::to_string(intField(Fields::CupCount{}))}}.dump();
    }
    if (f.isPurchaseStatsIncluded) {
        // The flag belongs on entries triggered by a shop purchase. For another event the key is
        // left out and an error is logged, but the rest of the payload is still returned.
        if (auto* p = PurchaseOf(e)) m["purchaseStats"] = Foundation::Json{{"price", PriceText(p->Price)}, {"sku", p->Sku}}.dump();
        else Platform::Debug::LogError("[FlurrySampleConfig]: purchase stats asked for an event that is no shop purchase");
    }
    if (f.isMatchmakingProgressionStatsIncluded) {
        Foundation::Json j = Foundation::Json::object();
        // Chooses between two durations, and has no effect unless
        // isMatchmakingProgressionStatsIncluded is set too. The match duration is divided by 60 in
        // whole numbers, so ticks 100 and 3760 give 3660 / 60 = 61, while the matchmaking duration
        // is the plain difference. Widening the first operand to int64_t makes the subtraction
        // 64-bit.
        if (f.isMatchFinishIncluded)
            j["matchDuration"] = std::to_string((int64_t(intField(Fields::EndMatchTick{})) - intField(Fields::StartMatchTick{})) / 60);
        else
            j["matchMakingDuration"] =
                std::to_string(int64_t(intField(Fields::EndMatchmakingTick{})) - intField(Fields::StartMatchmakingTick{}));
        j["matchMakingFailureCause"] = "-";
        m["progressionStats"] = j.dump();
    }
    return m;
}

// ---- the configurer ----

std::string AnalyticsConfigurer::DefaultFile() {
#ifdef PARDAVEL_META_ASSETS_DIR
    // The directory is fixed at build time by the macro. Without it the path is relative, so the
    // file is found only if the program runs from a matching working directory.
    return std::string(PARDAVEL_META_ASSETS_DIR) + "/AnalyticsConfigurer.json";
#else
    return "meta/startup/assets/AnalyticsConfigurer.json";
#endif
}

// Builds the handler named by "kind" and returns null for a non-object or an unknown kind. Each
// branch reads only the fields of its own struct; the fields common to all are filled at the end.
// A new kind needs a struct above and a branch here.
ConfigPtr AnalyticsConfigurer::MakeConfig(const JsonNode& j) {
    if (!j.IsObject()) return nullptr;
    const std::string kind = j.GetString("kind", "");
    ConfigPtr c;
    if (kind == "AdjustNormalEventConfig") {
        // The concrete pointer x is needed to set the fields of this struct, which the base type
        // behind c does not have.
        auto x = std::make_shared<AdjustNormalEventConfig>();
        x->adjustEventID = j.GetString("adjustEventID", "");
        c = x;
    } else if (kind == "AdjustAdEventConfig") {
        auto x = std::make_shared<AdjustAdEventConfig>();
        x->ids.Read(j);
        c = x;
    } else if (kind == "AdjustShopEventConfig") {
        // There is nothing to read: this handler takes its id from the purchase event.
        c = std::make_shared<AdjustShopEventConfig>();
    } else if (kind == "AdTraceNormalEventConfig") {
        auto x = std::make_shared<AdTraceNormalEventConfig>();
        x->adTraceEventID = j.GetString("adTraceEventID", "");
        c = x;
    } else if (kind == "AdTraceAdEventConfig") {
        auto x = std::make_shared<AdTraceAdEventConfig>();
        x->ids.Read(j);
        c = x;
    } else if (kind == "AdTraceShopEventConfig") {
        auto x = std::make_shared<AdTraceShopEventConfig>();
        x->adTraceEventId = j.GetString("adTraceEventId", "");
        c = x;
    } else if (kind == "MetrixNormalEventConfig") {
        auto x = std::make_shared<MetrixNormalEventConfig>();
        x->metrixEventID = j.GetString("metrixEventID", "");
        c = x;
    } else if (kind == "MetrixAdEventConfig") {
        auto x = std::make_shared<MetrixAdEventConfig>();
        x->completeEventID = j.GetString("completeEventID", "");
        x->incompleteEventID = j.GetString("incompleteEventID", "");
        c = x;
    } else if (kind == "MetrixShopEventConfig") {
        auto x = std::make_shared<MetrixShopEventConfig>();
        x->metrixEventID = j.GetString("metrixEventID", "");
        c = x;
    } else if (kind == "AppMetricaAdEventConfig") {
        auto x = std::make_shared<AppMetricaAdEventConfig>();
        x->ids.Read(j);
        c = x;
    } else if (kind == "FirebaseSimpleEventConfig") {
        auto x = std::make_shared<FirebaseSimpleEventConfig>();
        x->eventName = j.GetString("eventName", "");
        c = x;
    } else if (kind == "FirebasePurchaseEventConfig") {
        auto x = std::make_shared<FirebasePurchaseEventConfig>();
        x->eventName = j.GetString("eventName", "");
        c = x;
    } else if (kind == "FirebaseAdEventConfig") {
        c = std::make_shared<FirebaseAdEventConfig>();
    } else if (kind == "FlurryEventConfig") {
        auto x = std::make_shared<FlurryEventConfig>();
        x->eventID = j.GetString("eventID", "");
        // Every flag is off unless the JSON turns it on, so an entry without flags sends only the
        // fixed keys of the payload.
        x->flags.isMatchIDIncluded = j.GetBoolean("isMatchIDIncluded", false);
        x->flags.isInventoryIncluded = j.GetBoolean("isInventoryIncluded", false);
        x->flags.isPurchaseStatsIncluded = j.GetBoolean("isPurchaseStatsIncluded", false);
        x->flags.isMatchmakingProgressionStatsIncluded = j.GetBoolean("isMatchmakingProgressionStatsIncluded", false);
        x->flags.isMatchFinishIncluded = j.GetBoolean("isMatchFinishIncluded", false);
        c = x;
    } else if (kind == "GameAnalyticsDesignConfig") {
        auto x = std::make_shared<GameAnalyticsDesignConfig>();
        x->eventName = j.GetString("eventName", "");
        c = x;
    } else if (kind == "GameAnalyticsResourceEventConfig") {
        c = std::make_shared<GameAnalyticsResourceEventConfig>();
    } else if (kind == "GameAnalyticsShopEventConfig") {
        auto x = std::make_shared<GameAnalyticsShopEventConfig>();
        x->cartType = j.GetString("cartType", "");
        x->currency = j.GetString("currency", "USD");
        c = x;
    } else if (kind == "GameAnalyticsAdEventConfig") {
        c = std::make_shared<GameAnalyticsAdEventConfig>();
    } else {
        Platform::Debug::LogWarning("[AnalyticsConfigurer]: unknown configuration kind '" + kind + "'");
        return nullptr;
    }
    // An entry that does not mention isActive counts as active.
    c->isActive = j.GetBoolean("isActive", true);
    // Must equal the event's TypeName() exactly, since OnEvent finds the entry by this text. A
    // misspelt name gives no error; the entry is just never triggered.
    c->triggeringGameEvent = j.GetString("triggeringGameEvent", "");
    return c;
}

// Something other than an object gives a configurer with its default values and no entries.
AnalyticsConfigurer AnalyticsConfigurer::FromJson(const JsonNode& json) {
    AnalyticsConfigurer c;
    if (!json.IsObject()) return c;
    // The current member value is passed as the fallback, so a missing key keeps the default set
    // in the class.
    c.adjustEnvironment = json.GetString("adjustEnvironment", c.adjustEnvironment);
    c.adTraceEnvironment = json.GetString("adTraceEnvironment", c.adTraceEnvironment);
    c.configsResourcesSubDir = json.GetString("configsResourcesSubDir", "");
    // Null results are kept on purpose: the index SetConfigs logs for a null entry is then its
    // position in the JSON array.
    for (const auto& e : json.GetJsonArray("configs")) c.configs.push_back(MakeConfig(e));
    return c;
}

AnalyticsConfigurer AnalyticsConfigurer::Load(const std::string& file) {
    std::ifstream in(file, std::ios::binary);
    std::stringstream text;
    // A file that could not be opened adds no text here, and the test below then covers a missing
    // file as well as a malformed one.
    text << in.rdbuf();
    auto json = JsonNode::ParseJsonString(text.str());
    if (!json.IsObject()) Platform::Debug::LogError("[AnalyticsConfigurer]: cannot read " + file + "; no analytics events");
    // Also called after the error, so the caller always gets a usable configurer, if need be one
    // without entries.
    return FromJson(json);
}

// ---- the manager ----

AnalyticsEventManager::AnalyticsEventManager(const AnalyticsConfigurer& configurer) {
    // The event manager is looked up only once, so it must be in the service locator before this
    // object is built; otherwise this object does not register for events.
    if (auto events = Foundation::ServiceLocator::TryFind<Foundation::EventManager>()) events->Register(this);
    // Has to come before the set-up call, which starts Adjust and AdTrace with the environments
    // stored here.
    SetConfigs(configurer.configs, configurer.adjustEnvironment, configurer.adTraceEnvironment);
    SetupAnalyticsSDKsAndServices();
}

AnalyticsEventManager::~AnalyticsEventManager() {
    // Registration handed over a bare this pointer, which must not stay with the event manager
    // once the object is gone.
    if (auto events = Foundation::ServiceLocator::TryFind<Foundation::EventManager>()) events->UnRegister(this);
}

// Replaces all earlier entries. The environments are only stored: calling this after construction
// does not restart the clients, which received theirs during set-up.
void AnalyticsEventManager::SetConfigs(const std::vector<ConfigPtr>& configs, const std::string& adjustEnv,
                                       const std::string& adTraceEnv) {
    gameEventTypeToAnalyticsEvent.clear();
    adjustEnvironment = adjustEnv;
    adTraceEnvironment = adTraceEnv;
    for (size_t i = 0; i < configs.size(); ++i) {
        if (!configs[i]) {
            Platform::Debug::LogWarning("[AnalyticsEventManager]: Event config is null. Index: " + std::to_string(i));
            // A null entry is skipped, so one bad item in the file does not cost the others.
            continue;
        }
        // Several entries may share one event type; push_back keeps their order from the file,
        // which is also the order in which they are triggered.
        gameEventTypeToAnalyticsEvent[configs[i]->triggeringGameEvent].push_back(configs[i]);
    }
}

size_t AnalyticsEventManager::ConfigCountFor(const std::string& eventType) const {
    auto it = gameEventTypeToAnalyticsEvent.find(eventType);
    return it == gameEventTypeToAnalyticsEvent.end() ? 0 : it->second.size();
}

void AnalyticsEventManager::OnEvent(const Foundation::GameEvent& gameEvent, const void*) {
    auto it = gameEventTypeToAnalyticsEvent.find(std::string(gameEvent.TypeName()));
    if (it == gameEventTypeToAnalyticsEvent.end()) return;
    // Works on a copy, whose shared pointers keep the handlers alive. If a handler caused
    // SetConfigs to run, clearing the map would otherwise break the loop.
    const auto configs = it->second;
    for (const auto& c : configs) {
        // One configuration's error ends only its own call.
        try {
            c->Trigger(gameEvent);
        } catch (const std::exception& ex) {
            Platform::Debug::LogError("[AnalyticsEventManager]: " + c->Kind() + " failed: " + ex.what());
        } catch (...) {
            Platform::Debug::LogError("[AnalyticsEventManager]: " + c->Kind() + " failed");
        }
    }
}

// Empty when there is no data manager. Set-up reads it once, so an id stored later is not passed
// on to GameAnalytics from here.
std::string AnalyticsEventManager::GetUserId() const {
    auto data = Foundation::ServiceLocator::TryFind<Foundation::DataManager>();
    return data ? data->GetFieldOfType<Fields::ID>().value : "";
}

// Starts the clients that the handlers report to, except two: Firebase gets no start call here,
// and AppMetrica is activated by AppMetricaActivator.
void AnalyticsEventManager::SetupAnalyticsSDKsAndServices() {
    V::AdjustClient::Start(adjustEnvironment);
    V::GameAnalyticsClient::Initialize();
    // The server id, never the mobile number: the number is not the analytics services' to know.
    V::GameAnalyticsClient::SetCustomId(GetUserId());
    V::MetrixClient::Initialize();
    V::FlurryClient::Build(true, true, "debug");
    V::AdTraceClient::Start(adTraceEnvironment);
}

void AnalyticsEventManager_ServiceInstaller::Install() {
    // Loading, registering for events and starting the clients all happen in the constructor,
    // before the service itself is registered, so no separate initialising call follows.
    RegisterService(std::make_shared<AnalyticsEventManager>(AnalyticsConfigurer::Load()), "AnalyticsEventManager");
}

}  // namespace Features::LayerThree::AnalyticsEventManager
