#pragma once
// Rewarded ads of the shop and the lucky wheel through one or more ad networks, chosen by the
// server's policy ("adnetwork_policy" of the common configuration) and its priority list.
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "foundation/AbstractSingleServiceInstaller.h"
#include "foundation/JsonNode.h"
#include "foundation/ServiceLocator.h"
#include "platform/vendor/RewardedAdNetwork.h"
#include "server/GeneralPurposeMainServerRequest.h"

namespace Features::LayerOne::Advertisement {

enum class AdType { Shop = 0, LuckyWheel = 1 };
enum class AdServiceType { Adivery = 0, Tapsell = 1 };
enum class AdServicePolicy { Failover = 0, Sequential = 1, Random = 2 };

std::string AdTypeName(AdType type);

struct AdServiceConfig {
    std::vector<AdServiceType> ServiceTypes;
    std::vector<AdServiceType> PriorityList;
    AdServicePolicy Policy = AdServicePolicy::Failover;
    // From the stored texts: unknown policy -> Failover, unknown service -> Adivery, empty
    // lists -> [Adivery].
    static AdServiceConfig FromStored(const std::string& policy, const std::vector<std::string>& services,
                                      const std::vector<std::string>& priority);
};

struct AdPolicyConfigModel {
    bool isActive = false;
    std::string policy;
    std::vector<std::string> priorityList, serviceTypes;
    bool hasPolicy = false, hasPriorityList = false, hasServiceTypes = false;
    // The "adnetwork_policy" entry of element 0's "json_config"; nullopt when absent.
    static std::optional<AdPolicyConfigModel> Decode(const Foundation::JsonNode& reply);
};

class AdPolicyRequest : public GeneralPurposeMainServerRequest<AdPolicyConfigModel> {
public:
    AdPolicyRequest() : GeneralPurposeMainServerRequest(false) {}
    std::string GetLink() override { return "/api/common/configuration/"; }
    HTTPRequestType GetRequestType() override { return HTTPRequestType::GET; }
    void ManageSucceedResponse(const Foundation::JsonNode& response) override;
};

using AdCallback = std::function<void()>;

class IAdNetworkService {
public:
    virtual ~IAdNetworkService() = default;
    virtual void Initialize() = 0;
    virtual void PrepareAd(AdType type) = 0;
    virtual bool IsAdAvailable(AdType type) const = 0;
    virtual void ShowAdIfAvailable(AdType type, AdCallback onAdSeenCompletely, AdCallback onAdSeenNotCompletely,
                                   AdCallback onAdNotAvailable) = 0;
};

class AdiveryAdService : public IAdNetworkService {
public:
    void Initialize() override;
    void PrepareAd(AdType type) override;
    bool IsAdAvailable(AdType type) const override;
    void ShowAdIfAvailable(AdType type, AdCallback complete, AdCallback notComplete, AdCallback notAvailable) override;
    static std::string PlacementOf(AdType type);
};

class TapsellAdService : public IAdNetworkService {
public:
    void Initialize() override;
    void PrepareAd(AdType type) override;
    bool IsAdAvailable(AdType type) const override;
    // A request still loading is waited for, up to showTimeoutSeconds.
    void ShowAdIfAvailable(AdType type, AdCallback complete, AdCallback notComplete, AdCallback notAvailable) override;
    static std::string ZoneOf(AdType type);
    double showTimeoutSeconds = 10;

private:
    std::map<AdType, std::string> loadedAdIds_;
    std::shared_ptr<int> life_ = std::make_shared<int>(0);
};

class AdvertisementHandler : public Foundation::IService {
public:
    // Service factory by type (tests put recording services here).
    using ServiceFactory = std::function<std::unique_ptr<IAdNetworkService>(AdServiceType)>;
    explicit AdvertisementHandler(ServiceFactory factory = nullptr);

    void Initialize();
    void PrepareAd(AdType type);
    bool IsAdAvailable(AdType type);
    void ShowAdIfAvailable(AdType type, AdCallback onAdSeenCompletely, AdCallback onAdSeenNotCompletely,
                           AdCallback onAdNotAvailable);

    bool IsHaveConfig() const { return isHaveConfig; }
    AdServicePolicy Policy() const { return policy; }
    // The rotation: the de-duplicated priority entries that have a service.
    const std::vector<AdServiceType>& Rotation() const { return rotation_; }
    int CurrentServiceIndex() const { return currentServiceIndex; }
    std::optional<AdServiceType> CurrentServiceType() const;
    size_t ServiceCount() const { return adServices.size(); }

    // Set-up from a configuration (also used by Initialize).
    void Setup(const AdServiceConfig& config);

private:
    IAdNetworkService* Current() const;
    void SwitchService(AdType type);

    ServiceFactory factory_;
    bool isHaveConfig = false;
    std::map<AdServiceType, std::unique_ptr<IAdNetworkService>> adServices;
    std::vector<AdServiceType> prioritizedServices;
    std::vector<AdServiceType> rotation_;
    AdServicePolicy policy = AdServicePolicy::Failover;
    int currentServiceIndex = 0;
    std::shared_ptr<int> life_ = std::make_shared<int>(0);
};

class AdvertisementHandler_ServiceInstaller : public Foundation::AbstractSingleServiceInstaller {
public:
    void Install() override;
};

// AppMetrica start-up and its first-launch mark ("HasLaunchedBefore" in the preference store).
class AppMetricaActivator {
public:
    static void Activate();
    static bool IsFirstLaunch();
};

}  // namespace Features::LayerOne::Advertisement
