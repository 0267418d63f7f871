#pragma once
// Game events to analytics and attribution calls: each event type's full name maps to the
// configurations of the configurer asset, run in asset order.
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "foundation/AbstractSingleServiceInstaller.h"
#include "foundation/BasicEventManager.h"
#include "foundation/JsonNode.h"
#include "foundation/ServiceLocator.h"
#include "meta/startup/FlurryPayloadBuilder.h"

namespace Features::LayerThree::AnalyticsEventManager {

class BaseAnalyticsEventHandlerConfig {
public:
    virtual ~BaseAnalyticsEventHandlerConfig() = default;
    bool isActive = true;
    std::string triggeringGameEvent;
    virtual void Trigger(const Foundation::GameEvent& gameEvent) = 0;
    virtual std::string Kind() const = 0;
};
using ConfigPtr = std::shared_ptr<BaseAnalyticsEventHandlerConfig>;

// A revenue number usable in whole-number arithmetic: finite and within this bound.
bool IsUsablePrice(double price);

struct AnalyticsConfigurer {
    std::vector<ConfigPtr> configs;  // null entries are kept (and skipped with a warning)
    std::string adjustEnvironment = "sandbox";
    std::string adTraceEnvironment = "sandbox";
    std::string configsResourcesSubDir;
    // A configuration of an unknown kind reads as null (a warning names it).
    static AnalyticsConfigurer FromJson(const Foundation::JsonNode& json);
    static AnalyticsConfigurer Load(const std::string& file = DefaultFile());
    static std::string DefaultFile();
    // Makes one configuration from its JSON ({"kind", "triggeringGameEvent", fields}); null when
    // the kind is unknown.
    static ConfigPtr MakeConfig(const Foundation::JsonNode& json);
};

class AnalyticsEventManager : public Foundation::IService, public Foundation::EventListener {
public:
    // Registers on the event manager, takes the configurer's configurations and starts the
    // services in their order.
    explicit AnalyticsEventManager(const AnalyticsConfigurer& configurer);
    ~AnalyticsEventManager() override;

    void SetConfigs(const std::vector<ConfigPtr>& configs, const std::string& adjustEnvironment,
                    const std::string& adTraceEnvironment);
    void OnEvent(const Foundation::GameEvent& gameEvent, const void* sender) override;
    // The player's server id: what the analytics services know the player by.
    std::string GetUserId() const;
    size_t ConfigCountFor(const std::string& eventType) const;

private:
    void SetupAnalyticsSDKsAndServices();
    std::map<std::string, std::vector<ConfigPtr>> gameEventTypeToAnalyticsEvent;
    std::string adjustEnvironment, adTraceEnvironment;
};

class AnalyticsEventManager_ServiceInstaller : public Foundation::AbstractSingleServiceInstaller {
public:
    void Install() override;
};

}  // namespace Features::LayerThree::AnalyticsEventManager
