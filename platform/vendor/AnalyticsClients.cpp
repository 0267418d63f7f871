/*
 * Turns each analytics or attribution call into one entry of the shared vendor call log, made of a
 * vendor name, a call name and a JSON object of arguments. The client methods keep no state and
 * return nothing; they differ only in the names and fields they pass to Rec, with Map and Revenue
 * building the arguments that need more than a plain list. The account settings live apart in a
 * single mutable object, which none of the clients here reads or records.
 */
#include "platform/vendor/AnalyticsClients.h"

#include "platform/vendor/VendorCallLog.h"

namespace Platform::Vendor {

namespace {
// Calls without arguments are recorded with an empty object rather than null, so a reader of the
// log can look for fields in the same way for each entry.
void Rec(const char* vendor, const char* call, nlohmann::ordered_json args = nlohmann::ordered_json::object()) {
    VendorCallLog::Shared().Record(vendor, call, std::move(args));
}
// Keys come out in sorted order, because StringMap is a std::map and ordered_json keeps the order
// of insertion.
nlohmann::ordered_json Map(const StringMap& m) {
    nlohmann::ordered_json j = nlohmann::ordered_json::object();
    for (const auto& [k, v] : m) j[k] = v;
    return j;
}
nlohmann::ordered_json Revenue(const std::string& token, double revenue, const std::string& currency) {
    nlohmann::ordered_json j = {{"token", token}};
    // A negative revenue, the default in the header, means an event without money: only the token
    // is recorded. Zero counts as a real amount, so 0 with "EUR" records both revenue and
    // currency.
    if (revenue >= 0) {
        j["revenue"] = revenue;
        j["currency"] = currency;
    }
    return j;
}
}  // namespace

// Returns the one shared instance by reference, so a change made through it is seen by every later
// caller.
VendorSettings& VendorSettings::Current() {
    static VendorSettings settings;
    return settings;
}

void AdjustClient::Start(const std::string& environment) { Rec("Adjust", "Start", {{"environment", environment}}); }
void AdjustClient::TrackEvent(const std::string& token, double revenue, const std::string& currency) {
    Rec("Adjust", "TrackEvent", Revenue(token, revenue, currency));
}
void AdTraceClient::Start(const std::string& environment) { Rec("AdTrace", "Start", {{"environment", environment}}); }
void AdTraceClient::TrackEvent(const std::string& token, double revenue, const std::string& currency) {
    Rec("AdTrace", "TrackEvent", Revenue(token, revenue, currency));
}
void MetrixClient::Initialize() { Rec("Metrix", "Initialize"); }
void MetrixClient::NewEvent(const std::string& id) { Rec("Metrix", "NewEvent", {{"id", id}}); }
// Unlike the Revenue helper, this has no "no amount" case: a negative amount is recorded as it
// stands.
void MetrixClient::NewRevenue(const std::string& id, double amount) {
    Rec("Metrix", "NewRevenue", {{"id", id}, {"amount", amount}});
}

void FlurryClient::Build(bool crashReporting, bool logging, const std::string& logLevel) {
    Rec("Flurry", "Build", {{"crashReporting", crashReporting}, {"logging", logging}, {"logLevel", logLevel}});
}
void FlurryClient::LogEvent(const std::string& id, const StringMap& parameters) {
    // The parameters are nested under their own key, so one that is itself named "id" cannot
    // overwrite the event's id.
    Rec("Flurry", "LogEvent", {{"id", id}, {"parameters", Map(parameters)}});
}

void GameAnalyticsClient::Initialize() { Rec("GameAnalytics", "Initialize"); }
void GameAnalyticsClient::SetCustomId(const std::string& id) { Rec("GameAnalytics", "SetCustomId", {{"id", id}}); }
void GameAnalyticsClient::SetCustomDimension01(const std::string& value) {
    Rec("GameAnalytics", "SetCustomDimension01", {{"value", value}});
}
void GameAnalyticsClient::SetCustomDimension02(const std::string& value) {
    Rec("GameAnalytics", "SetCustomDimension02", {{"value", value}});
}
void GameAnalyticsClient::NewDesignEvent(const std::string& id) { Rec("GameAnalytics", "NewDesignEvent", {{"id", id}}); }
// Shares its call name with the overload above; in the log only the presence of "value" tells them
// apart. The float is widened to double, so 0.1f is stored as about 0.100000001.
void GameAnalyticsClient::NewDesignEvent(const std::string& id, float value) {
    Rec("GameAnalytics", "NewDesignEvent", {{"id", id}, {"value", value}});
}
void GameAnalyticsClient::NewResourceEvent(const std::string& flow, const std::string& currency, float amount,
                                           const std::string& itemType, const std::string& itemId) {
    Rec("GameAnalytics", "NewResourceEvent",
        {{"flow", flow}, {"currency", currency}, {"amount", amount}, {"itemType", itemType}, {"itemId", itemId}});
}
void GameAnalyticsClient::NewBusinessEvent(const std::string& currency, int amount, const std::string& itemType,
                                           const std::string& itemId, const std::string& cartType) {
    Rec("GameAnalytics", "NewBusinessEvent",
        {{"currency", currency}, {"amount", amount}, {"itemType", itemType}, {"itemId", itemId}, {"cartType", cartType}});
}
void GameAnalyticsClient::NewAdEvent(const std::string& action, const std::string& type, const std::string& network,
                                     const std::string& placement) {
    Rec("GameAnalytics", "NewAdEvent", {{"action", action}, {"type", type}, {"network", network}, {"placement", placement}});
}

void FirebaseAnalyticsClient::LogEvent(const std::string& name, const StringMap& parameters) {
    Rec("Firebase", "LogEvent", {{"name", name}, {"parameters", Map(parameters)}});
}

void AppMetricaClient::Activate() { Rec("AppMetrica", "Activate"); }
// The amount is logged in micros without conversion: 1500000 stays 1500000 under "amount", while
// ReportAdRevenue uses the same key for a plain amount such as 1.5.
void AppMetricaClient::ReportRevenue(long long amountMicros, const std::string& currency) {
    Rec("AppMetrica", "ReportRevenue", {{"amount", amountMicros}, {"currency", currency}});
}
void AppMetricaClient::ReportAdRevenue(double amount, const std::string& currency) {
    Rec("AppMetrica", "ReportAdRevenue", {{"amount", amount}, {"currency", currency}});
}

}  // namespace Platform::Vendor
