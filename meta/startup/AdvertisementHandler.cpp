/*
 * Chooses between two rewarded-ad networks and shows their ads for the shop and the lucky wheel.
 * Initialize asks the server for a policy, stores what came back and, on either answer, runs again
 * to build the services from the stored fields through Setup. Setup fills a map of services and a
 * rotation; currentServiceIndex points into that rotation and decides which network answers.
 * SwitchService moves the index by policy and then requests new ads through PrepareAd. Callbacks
 * that use an object's members hold a weak pointer to its life_ and stop once it has expired.
 * AppMetrica's activation and first-launch mark come last.
 */
#include "meta/startup/AdvertisementHandler.h"

#include <algorithm>

#include "foundation/DataManager.h"
#include "foundation/GlobalActionRunner.h"
#include "meta/startup/StartupDataFields.h"
#include "platform/core/Debug.h"
#include "platform/core/Random.h"
#include "platform/io/PreferenceStore.h"
#include "platform/vendor/AnalyticsClients.h"

namespace Features::LayerOne::Advertisement {

namespace {

namespace Fields = Foundation::DataFields;
using Platform::Vendor::AdShowOutcome;
using Platform::Vendor::RewardedAdNetwork;
using Platform::Vendor::VendorSettings;

// The match is exact and case-sensitive, so "tapsell" gives Adivery.
AdServiceType ServiceOf(const std::string& name) { return name == "Tapsell" ? AdServiceType::Tapsell : AdServiceType::Adivery; }

// Runs at most one of the three callbacks. An outcome other than the two "seen" ones counts as not
// available.
void Deliver(AdShowOutcome outcome, const AdCallback& complete, const AdCallback& notComplete, const AdCallback& notAvailable) {
    const AdCallback& cb = outcome == AdShowOutcome::SeenCompletely      ? complete
                           : outcome == AdShowOutcome::SeenNotCompletely ? notComplete
                                                                         : notAvailable;
    // Calling an empty std::function throws std::bad_function_call, so a caller may leave out the
    // callbacks it does not need.
    if (cb) cb();
}

}  // namespace

std::string AdTypeName(AdType type) { return type == AdType::Shop ? "Shop" : "LuckyWheel"; }

AdServiceConfig AdServiceConfig::FromStored(const std::string& p, const std::vector<std::string>& services,
                                            const std::vector<std::string>& priority) {
    AdServiceConfig c;
    c.Policy = p == "Sequential" ? AdServicePolicy::Sequential : p == "Random" ? AdServicePolicy::Random : AdServicePolicy::Failover;
    for (const auto& s : services) c.ServiceTypes.push_back(ServiceOf(s));
    for (const auto& s : priority) c.PriorityList.push_back(ServiceOf(s));
    // The two defaults are applied separately. Stored services [] with priority ["Tapsell"] give
    // ServiceTypes [Adivery] and PriorityList [Tapsell]; Setup then finds no service for the
    // priority entry and rotates over Adivery alone.
    if (c.ServiceTypes.empty()) c.ServiceTypes = {AdServiceType::Adivery};
    if (c.PriorityList.empty()) c.PriorityList = {AdServiceType::Adivery};
    return c;
}

// Takes the first entry with the matching name and ignores later ones. The has... flags tell a
// value that was sent from one that was left out, so that Initialize overwrites only the stored
// fields the server really supplied.
std::optional<AdPolicyConfigModel> AdPolicyConfigModel::Decode(const Foundation::JsonNode& reply) {
    if (!reply.IsArray() || reply.Count() == 0) return std::nullopt;
    for (const auto& entry : reply[size_t(0)].GetJsonArray("json_config")) {
        if (!entry.IsObject() || entry.GetString("name", "") != "adnetwork_policy") continue;
        AdPolicyConfigModel m;
        m.isActive = entry.GetBoolean("is_active", false);
        const auto config = entry.GetJsonNode("config");
        if (config["policy"].IsString()) {
            m.policy = config.GetString("policy");
            m.hasPolicy = true;
        }
        auto strings = [&](const char* key, std::vector<std::string>& out, bool& has) {
            if (!config[key].IsArray()) return;
            // Set before the elements are read, so an empty array counts as sent and replaces the
            // stored list with an empty one. Elements that are not strings are dropped.
            has = true;
            for (const auto& s : config[key])
                if (s.IsString()) out.push_back(s.Value());
        };
        strings("priorityList", m.priorityList, m.hasPriorityList);
        strings("serviceTypes", m.serviceTypes, m.hasServiceTypes);
        return m;
    }
    return std::nullopt;
}

// A reply without the policy entry still succeeds, with a model whose has... flags are all false.
// Initialize then stores nothing and goes on with the values saved earlier.
void AdPolicyRequest::ManageSucceedResponse(const Foundation::JsonNode& response) {
    auto model = AdPolicyConfigModel::Decode(response);
    Succeed(model ? *model : AdPolicyConfigModel{});
}

// ---- the networks ----

std::string AdiveryAdService::PlacementOf(AdType type) {
    const auto& s = VendorSettings::Current();
    return type == AdType::Shop ? s.adiveryShopPlacement : s.adiveryLuckyWheelPlacement;
}

void AdiveryAdService::Initialize() { RewardedAdNetwork::Adivery().Initialize(VendorSettings::Current().adiveryAppId); }

void AdiveryAdService::PrepareAd(AdType type) {
    const std::string placement = PlacementOf(type);
    // The placement is captured by value because the failure callback can run after this method
    // has returned. No success callback is passed; IsAdAvailable asks the network itself whether
    // the ad is loaded.
    RewardedAdNetwork::Adivery().RequestAd(placement, nullptr, [placement](const std::string& reason) {
        Platform::Debug::LogError("[AdvertisementService]: Placement error: " + placement + " ~  Reason: " + reason);
    });
}

bool AdiveryAdService::IsAdAvailable(AdType type) const { return RewardedAdNetwork::Adivery().IsLoaded(PlacementOf(type)); }

void AdiveryAdService::ShowAdIfAvailable(AdType type, AdCallback complete, AdCallback notComplete, AdCallback notAvailable) {
    RewardedAdNetwork::Adivery().ShowAd(PlacementOf(type), [=](AdShowOutcome o) { Deliver(o, complete, notComplete, notAvailable); });
}

std::string TapsellAdService::ZoneOf(AdType type) {
    const auto& s = VendorSettings::Current();
    return type == AdType::Shop ? s.tapsellShopZone : s.tapsellLuckyWheelZone;
}

void TapsellAdService::Initialize() { RewardedAdNetwork::Tapsell().Initialize(""); }

void TapsellAdService::PrepareAd(AdType type) {
    const std::string what = type == AdType::Shop ? "PrepareRewardedAd" : "PrepareLuckyWheelAd";
    Platform::Debug::Log(what + " TapSell ...");
    std::weak_ptr<int> life = life_;
    RewardedAdNetwork::Tapsell().RequestAd(
        ZoneOf(type),
        [this, life, type, what](const std::string& id) {
            // The answer can come after Setup has dropped this service, so life must be tested
            // before loadedAdIds_ is touched.
            if (life.expired()) return;
            loadedAdIds_[type] = id;
            Platform::Debug::Log(what + " Request Succeed = " + id);
        },
        [what](const std::string&) { Platform::Debug::Log(what + " Request Failed TapSell"); });
}

bool TapsellAdService::IsAdAvailable(AdType type) const { return RewardedAdNetwork::Tapsell().IsLoaded(ZoneOf(type)); }

void TapsellAdService::ShowAdIfAvailable(AdType type, AdCallback complete, AdCallback notComplete, AdCallback notAvailable) {
    auto& net = RewardedAdNetwork::Tapsell();
    const std::string zone = ZoneOf(type);
    // With no request under way there is nothing to wait for, and ShowAd reports its outcome
    // through Deliver at once or later.
    if (!net.IsLoading(zone)) {
        net.ShowAd(zone, [=](AdShowOutcome o) { Deliver(o, complete, notComplete, notAvailable); });
        return;
    }
    // Still loading: wait for the load, bounded by the time-out.
    auto waited = std::make_shared<double>(0);
    auto step = std::make_shared<std::function<void()>>();
    // The stored function refers to itself only weakly. A shared pointer captured inside it would
    // form a cycle, and neither the function nor the callbacks it holds would ever be freed.
    std::weak_ptr<std::function<void()>> weakStep = step;
    std::weak_ptr<int> life = life_;
    *step = [=, this] {
        // The service may be destroyed between two polls; zone and the callbacks are copies, but
        // showTimeoutSeconds is a member.
        if (life.expired()) return;
        auto& n = RewardedAdNetwork::Tapsell();
        // Polls every 0.25 seconds. With the default limit of 10, waited reaches the limit after
        // 40 delays, and ShowAd is then called even though the zone is still loading, so that the
        // network decides the outcome.
        if (!n.IsLoading(zone) || *waited >= showTimeoutSeconds) {
            n.ShowAd(zone, [=](AdShowOutcome o) { Deliver(o, complete, notComplete, notAvailable); });
            return;
        }
        *waited += 0.25;
        // The delayed call takes a strong reference, which keeps the function alive until the next
        // poll; the local variable step is gone by then.
        if (auto s = weakStep.lock()) Foundation::RunAfterDelayFor(this, 0.25, [s] { (*s)(); });
    };
    (*step)();
}

// ---- the handler ----

AdvertisementHandler::AdvertisementHandler(ServiceFactory factory) : factory_(std::move(factory)) {
    // Used when the caller passes no factory. Types other than Tapsell get the Adivery service.
    if (!factory_)
        factory_ = [](AdServiceType t) -> std::unique_ptr<IAdNetworkService> {
            if (t == AdServiceType::Tapsell) return std::make_unique<TapsellAdService>();
            return std::make_unique<AdiveryAdService>();
        };
}

void AdvertisementHandler::Initialize() {
    auto data = Foundation::ServiceLocator::TryFind<Foundation::DataManager>();
    // First pass: send the request and leave. Both callbacks set isHaveConfig before they call
    // Initialize again; without that the second pass would send another request instead of
    // reaching Setup.
    if (!isHaveConfig) {
        std::weak_ptr<int> life = life_;
        auto request = std::make_shared<AdPolicyRequest>();
        request->SendRequest(
            [this, life](const AdPolicyConfigModel& m) {
                // The handler may be gone when the reply arrives, and everything below uses its
                // members.
                if (life.expired()) return;
                Platform::Debug::Log("AdNetworkPolicy: policy " + m.policy);
                if (auto d = Foundation::ServiceLocator::TryFind<Foundation::DataManager>()) {
                    if (m.hasPolicy) d->SetValueForFieldOfType<Fields::AdPolicyConfig>(m.policy);
                    if (m.hasServiceTypes)
                        d->SetValueForFieldOfType<Fields::AdServicesConfig>(Core::Startup::WriteStringList(m.serviceTypes));
                    if (m.hasPriorityList)
                        d->SetValueForFieldOfType<Fields::AdServicesPriorityConfig>(Core::Startup::WriteStringList(m.priorityList));
                }
                isHaveConfig = true;
                Initialize();
            },
            [this, life](const std::string&) {
                if (life.expired()) return;
                Platform::Debug::LogError("Couldn't Get Ad Network Policy !");
                // A failed request is not retried here: the policy saved by an earlier run, if
                // there is one, is used instead.
                isHaveConfig = true;
                Initialize();
            });
        return;
    }
    // Without a DataManager these stay empty, and FromStored turns them into Failover with Adivery
    // alone.
    std::string p;
    std::vector<std::string> services, priority;
    if (data) {
        p = data->GetFieldOfType<Fields::AdPolicyConfig>().value;
        services = Core::Startup::ReadStringList(data->GetFieldOfType<Fields::AdServicesConfig>().value);
        priority = Core::Startup::ReadStringList(data->GetFieldOfType<Fields::AdServicesPriorityConfig>().value);
    }
    Setup(AdServiceConfig::FromStored(p, services, priority));
}

// Can be called again at any time: it drops the old services, which also ends their pending
// callbacks through life_, and starts the rotation from its first entry.
void AdvertisementHandler::Setup(const AdServiceConfig& config) {
    isHaveConfig = true;
    adServices.clear();
    for (auto t : config.ServiceTypes) {
        auto service = factory_(t);
        // A factory may return null for a type it does not support; that type then gets no map
        // entry and no place in the rotation.
        if (!service) continue;
        service->Initialize();
        adServices[t] = std::move(service);  // a later duplicate replaces an earlier one
    }
    prioritizedServices = config.PriorityList;
    policy = config.Policy;
    // The rotation holds only entries with a service, once each, so every index names one.
    rotation_.clear();
    // With both services built, a priority list of [Tapsell, Adivery, Tapsell] gives the rotation
    // [Tapsell, Adivery].
    for (auto t : prioritizedServices)
        if (adServices.count(t) && std::find(rotation_.begin(), rotation_.end(), t) == rotation_.end()) rotation_.push_back(t);
    // No priority entry has a service, so all services take part in the map's key order, Adivery
    // before Tapsell.
    if (rotation_.empty())
        for (const auto& [t, s] : adServices) rotation_.push_back(t);
    // Must be reset before the PrepareAd calls, which look up the current service through this
    // index.
    currentServiceIndex = 0;
    PrepareAd(AdType::Shop);
    PrepareAd(AdType::LuckyWheel);
}

// Gives nullopt before the first Setup and when no service could be built.
std::optional<AdServiceType> AdvertisementHandler::CurrentServiceType() const {
    if (rotation_.empty() || currentServiceIndex < 0 || currentServiceIndex >= int(rotation_.size())) return std::nullopt;
    return rotation_[currentServiceIndex];
}

// The pointer is owned by adServices and is valid only until the next Setup.
IAdNetworkService* AdvertisementHandler::Current() const {
    auto t = CurrentServiceType();
    if (!t) return nullptr;
    auto it = adServices.find(*t);
    return it == adServices.end() ? nullptr : it->second.get();
}

// Requests ads only when the current service has none of this type. In that case each service
// lacking one is asked, including those outside the rotation, so that a later switch is more
// likely to find an ad ready.
void AdvertisementHandler::PrepareAd(AdType type) {
    Platform::Debug::Log("PrepareAd " + AdTypeName(type));
    auto* current = Current();
    if (!current) return;
    if (current->IsAdAvailable(type)) return;
    for (auto& [t, s] : adServices)
        if (!s->IsAdAvailable(type)) s->PrepareAd(type);
}

// Not a plain query: when the current service has no ad, it switches once and may request ads.
// With the rotation [Tapsell, Adivery], index 0 and Failover, a missing Tapsell ad moves the index
// to 1, and the result is Adivery's answer. A following ShowAdIfAvailable then uses Adivery.
bool AdvertisementHandler::IsAdAvailable(AdType type) {
    auto* current = Current();
    if (!current) return false;
    if (current->IsAdAvailable(type)) return true;
    SwitchService(type);
    current = Current();
    return current && current->IsAdAvailable(type);
}

void AdvertisementHandler::ShowAdIfAvailable(AdType type, AdCallback onAdSeenCompletely, AdCallback onAdSeenNotCompletely,
                                             AdCallback onAdNotAvailable) {
    auto* current = Current();
    if (!current) return;
    if (current->IsAdAvailable(type))
        current->ShowAdIfAvailable(type, std::move(onAdSeenCompletely), std::move(onAdSeenNotCompletely), onAdNotAvailable);
    else if (onAdNotAvailable)
        onAdNotAvailable();
    // Runs as soon as the call above returns, whether an ad was shown or not; it does not wait for
    // the callbacks.
    SwitchService(type);
}

void AdvertisementHandler::SwitchService(AdType type) {
    // Only several services switch; the used ad is replaced either way.
    const int n = int(rotation_.size());
    // A priority list naming one built service gives a rotation of length 1, so that service stays
    // current even if others exist.
    if (adServices.size() > 1 && n > 1) {
        switch (policy) {
        case AdServicePolicy::Random:
            // The current index is not excluded from the draw, so the same service may be chosen
            // again.
            currentServiceIndex = int(Platform::Random::Shared().Index(uint64_t(n)));
            break;
        case AdServicePolicy::Sequential:
            // The modulo wraps at the end: with n = 2 the index runs 0, 1, 0.
            currentServiceIndex = (currentServiceIndex + 1) % n;
            break;
        case AdServicePolicy::Failover: {
            auto* current = Current();
            // Failover stays with the current service as long as it still has an ad of this type.
            if (!current || !current->IsAdAvailable(type)) currentServiceIndex = (currentServiceIndex + 1) % n;
            break;
        }
        }
    }
    PrepareAd(type);
}

void AdvertisementHandler_ServiceInstaller::Install() {
    auto handler = std::make_shared<AdvertisementHandler>();
    RegisterService(handler, "AdvertisementHandler");
    // Until the policy request is answered the handler has no services: IsAdAvailable returns
    // false and PrepareAd only logs.
    handler->Initialize();
}

void AppMetricaActivator::Activate() {
    Platform::Debug::Log("Activating AppMetrica...");
    Platform::Vendor::AppMetricaClient::Activate();
    IsFirstLaunch();
}

// Asking also sets the mark, so only the first call on a given preference store returns true.
// Activate makes such a call, and later calls in the same run return false.
bool AppMetricaActivator::IsFirstLaunch() {
    auto& prefs = Platform::Preferences();
    if (!prefs.HasKey("HasLaunchedBefore")) {
        Platform::Debug::Log("First app launch detected. Setting PlayerPrefs key.");
        prefs.SetInt("HasLaunchedBefore", 1);
        return true;
    }
    Platform::Debug::Log("App has been launched before.");
    return false;
}

}  // namespace Features::LayerOne::Advertisement
