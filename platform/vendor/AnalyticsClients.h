#pragma once
// The analytics and install-attribution clients as the game calls them: recording stand-ins
// that append each call to the vendor call log and never reach a vendor. Keys and app ids
// come from settings (VendorSettings); they are never logged.
#include <map>
#include <string>

namespace Platform::Vendor {

using StringMap = std::map<std::string, std::string>;

// Attribution clients (first, second and third).
struct AdjustClient {
    static void Start(const std::string& environment);
    static void TrackEvent(const std::string& token, double revenue = -1, const std::string& currency = "");
};
struct AdTraceClient {
    static void Start(const std::string& environment);
    static void TrackEvent(const std::string& token, double revenue = -1, const std::string& currency = "");
};
struct MetrixClient {
    static void Initialize();
    static void NewEvent(const std::string& id);
    static void NewRevenue(const std::string& id, double amount);
};

// Analytics clients.
struct FlurryClient {
    static void Build(bool crashReporting, bool logging, const std::string& logLevel);
    static void LogEvent(const std::string& id, const StringMap& parameters);
};
struct GameAnalyticsClient {
    static void Initialize();
    static void SetCustomId(const std::string& id);
    static void SetCustomDimension01(const std::string& value);
    static void SetCustomDimension02(const std::string& value);
    static void NewDesignEvent(const std::string& id);
    static void NewDesignEvent(const std::string& id, float value);
    static void NewResourceEvent(const std::string& flow, const std::string& currency, float amount,
                                 const std::string& itemType, const std::string& itemId);
    static void NewBusinessEvent(const std::string& currency, int amount, const std::string& itemType,
                                 const std::string& itemId, const std::string& cartType);
    static void NewAdEvent(const std::string& action, const std::string& type, const std::string& network,
                           const std::string& placement);
};
struct FirebaseAnalyticsClient {
    static void LogEvent(const std::string& name, const StringMap& parameters);
};
struct AppMetricaClient {
    static void Activate();
    static void ReportRevenue(long long amountMicros, const std::string& currency);
    static void ReportAdRevenue(double amount, const std::string& currency);
};

// Keys and ids of the vendor accounts: settings, with placeholders shipped.
struct VendorSettings {
    std::string adjustAppToken = "placeholder0";
    std::string adTraceAppToken = "placeholder0";
    std::string metrixAppId = "placeholderappid";
    std::string flurryKey = "PLACEHOLDERFLURRYKEY";
    std::string appMetricaKey = "00000000-0000-0000-0000-000000000000";
    std::string adiveryAppId = "00000000-0000-0000-0000-000000000000";
    std::string adiveryShopPlacement = "00000000-0000-0000-0000-000000000001";
    std::string adiveryLuckyWheelPlacement = "00000000-0000-0000-0000-000000000002";
    std::string tapsellShopZone = "00000000-0000-0000-0000-000000000003";
    std::string tapsellLuckyWheelZone = "00000000-0000-0000-0000-000000000004";
    // The install-attribution tracking link that the referral invite carries.
    std::string attributionInstallLink = "https://app.adjust.com/placeholder";
    static VendorSettings& Current();
};

}  // namespace Platform::Vendor
