#pragma once
// The build's configuration (version, market, ids) and this device's id, which every account
// request sends. The device id is made once and kept: the refresh and password tokens are
// bound to it.
#include <memory>
#include <string>

#include "foundation/AbstractSingleServiceInstaller.h"
#include "foundation/ConfigurationManager.h"
#include "foundation/JsonNode.h"
#include "foundation/ServiceLocator.h"

namespace Features::Core::ApplicationMetaData {

enum class MarketType { Bazaar = 0, Myket = 1, Hillapay = 2, ZarinPal = 3 };

class ApplicationMetaDataContainer;

// The configuration asset (a JSON file whose defaults are the documented values).
class ApplicationMetaDataConfig : public Foundation::ScriptableConfigurationFor<ApplicationMetaDataContainer> {
public:
    int bundleVersion = 1;
    int minimumNakamaMatchmakingVersion = 1;
    bool isMarketDomestic = true;
    MarketType marketType = MarketType::Bazaar;
    std::string marketVerificationCodeName;
    int marketServerId = 0;
    std::string marketServerResponsesString;
    std::string purchaseKey;  // a build setting

    // The shipped asset, or the defaults when it cannot be read.
    static std::shared_ptr<ApplicationMetaDataConfig> Load(const std::string& file = DefaultFile());
    static std::shared_ptr<ApplicationMetaDataConfig> FromJson(const Foundation::JsonNode& json);
    static std::string DefaultFile();
    void Configure(ApplicationMetaDataContainer& container) override;
};

class ApplicationMetaDataContainer : public Foundation::IService {
public:
    // Configured from the configuration manager when one holds the asset, else from the shipped
    // asset; then saves the version, the device id and checks the version.
    ApplicationMetaDataContainer();

    std::string GetDeviceId() const;
    int GetBundleVersion() const { return config_->bundleVersion; }
    MarketType GetMarketType() const { return config_->marketType; }
    int GetMarketServerId() const { return config_->marketServerId; }
    std::shared_ptr<ApplicationMetaDataConfig> GetMetaDataConfig() const { return config_; }
    void SaveConfig(std::shared_ptr<ApplicationMetaDataConfig> config) { config_ = std::move(config); }
    std::string GetPackageName() const;
    std::string GetApplicationVersion() const;

private:
    void SaveVersion();
    void SaveDeviceId();
    void CheckVersion();

    std::string deviceId_;
    std::shared_ptr<ApplicationMetaDataConfig> config_;
};

class ApplicationMetaDataUtilities {
public:
    static std::string GetDeviceInfoAsRawString();
    static Foundation::JsonObject GetDeviceInfoAsJsonObject();
};

class AdvertisingIDUtility {
public:
    static constexpr const char* ErrorMarker = "ERR_ADID";
    static std::string GetThisUserAdvertisingID();
    static void ClearCache();
};

class ApplicationMetaDataContainer_ServiceInstaller : public Foundation::AbstractSingleServiceInstaller {
public:
    void Install() override;
};

}  // namespace Features::Core::ApplicationMetaData
