#include "meta/startup/ApplicationMetaDataContainer.h"

#include <fstream>
#include <sstream>

#include "foundation/DataFields.h"
#include "foundation/DataManager.h"
#include "foundation/FlagsHolder.h"
#include "platform/core/Debug.h"
#include "platform/core/SecureRandom.h"
#include "platform/core/SystemInfo.h"
#include "platform/io/PreferenceStore.h"

namespace Features::Core::ApplicationMetaData {

namespace Fields = Foundation::DataFields;

namespace {

template <class Field>
std::string ReadText() {
    if (auto data = Foundation::ServiceLocator::TryFind<Foundation::DataManager>()) return data->GetFieldOfType<Field>().value;
    Field stored;
    stored.ReadPersistentData();
    return stored.value;
}

template <class Field>
void WriteText(const std::string& value) {
    if (auto data = Foundation::ServiceLocator::TryFind<Foundation::DataManager>()) {
        data->SetValueForFieldOfType<Field>(value);
        return;
    }
    Field stored;
    stored.SetValue(value);
}

}  // namespace

std::string ApplicationMetaDataConfig::DefaultFile() {
#ifdef PARDAVEL_META_ASSETS_DIR
    return std::string(PARDAVEL_META_ASSETS_DIR) + "/ApplicationMetaDataConfig.json";
#else
    return "meta/startup/assets/ApplicationMetaDataConfig.json";
#endif
}

std::shared_ptr<ApplicationMetaDataConfig> ApplicationMetaDataConfig::FromJson(const Foundation::JsonNode& json) {
    auto c = std::make_shared<ApplicationMetaDataConfig>();
    c->bundleVersion = json.GetInt("bundleVersion", c->bundleVersion);
    c->minimumNakamaMatchmakingVersion = json.GetInt("minimumNakamaMatchmakingVersion", c->minimumNakamaMatchmakingVersion);
    c->isMarketDomestic = json.GetBoolean("isMarketDomestic", c->isMarketDomestic);
    const int market = json.GetInt("marketType", 0);
    c->marketType = market >= 0 && market <= 3 ? MarketType(market) : MarketType::Bazaar;
    c->marketVerificationCodeName = json.GetString("marketVerificationCodeName");
    c->marketServerId = json.GetInt("marketServerId", c->marketServerId);
    c->marketServerResponsesString = json.GetString("marketServerResponsesString");
    c->purchaseKey = json.GetString("purchaseKey");
    return c;
}

std::shared_ptr<ApplicationMetaDataConfig> ApplicationMetaDataConfig::Load(const std::string& file) {
    std::ifstream in(file, std::ios::binary);
    std::stringstream text;
    text << in.rdbuf();
    auto json = Foundation::JsonNode::ParseJsonString(text.str());
    if (!json.IsObject()) {
        Platform::Debug::LogError("[ApplicationMetaData]: cannot read " + file + "; using the defaults");
        return std::make_shared<ApplicationMetaDataConfig>();
    }
    return FromJson(json);
}

void ApplicationMetaDataConfig::Configure(ApplicationMetaDataContainer& container) {
    container.SaveConfig(std::static_pointer_cast<ApplicationMetaDataConfig>(shared_from_this()));
}

ApplicationMetaDataContainer::ApplicationMetaDataContainer() {
    auto configs = Foundation::ServiceLocator::TryFind<Foundation::ConfigurationManager>();
    if (!configs || !configs->FindConfigurer<ApplicationMetaDataConfig>() || !configs->Configure(*this))
        config_ = ApplicationMetaDataConfig::Load();
    if (!config_) config_ = std::make_shared<ApplicationMetaDataConfig>();
    SaveVersion();
    SaveDeviceId();
    CheckVersion();
}

void ApplicationMetaDataContainer::SaveVersion() { WriteText<Fields::ApplicationVersion>(Platform::SystemInfo::ApplicationVersion()); }

void ApplicationMetaDataContainer::SaveDeviceId() {
    // The first id is kept: the server binds refresh and password tokens to it.
    std::string id = ReadText<Fields::DeviceID>();
    if (id.empty() || id == "n/a") {
        id = Platform::SystemInfo::DeviceUniqueIdentifier();
        if (id.empty() || id == "n/a") id = Platform::SecureRandom::Uuid();
        WriteText<Fields::DeviceID>(id);
    }
    deviceId_ = id;
}

void ApplicationMetaDataContainer::CheckVersion() {
    auto& prefs = Platform::Preferences();
    if (prefs.GetInt("lastVersion", -1) != config_->bundleVersion) {
        Foundation::FlagsHolder::ShowGameUpdatePopup = true;
        prefs.SetInt("lastVersion", config_->bundleVersion);
    }
}

std::string ApplicationMetaDataContainer::GetDeviceId() const {
    const std::string stored = ReadText<Fields::DeviceID>();
    return stored.empty() ? deviceId_ : stored;
}

std::string ApplicationMetaDataContainer::GetPackageName() const { return Platform::SystemInfo::ApplicationIdentifier(); }

std::string ApplicationMetaDataContainer::GetApplicationVersion() const { return ReadText<Fields::ApplicationVersion>(); }

std::string ApplicationMetaDataUtilities::GetDeviceInfoAsRawString() {
    using Platform::SystemInfo;
    return "Device Model: " + SystemInfo::DeviceModel() + "\n" + "Device Name: " + SystemInfo::DeviceName() + "\n" +
           "Operating System: " + SystemInfo::OperatingSystem() + "\n" +
           "System Memory Size: " + std::to_string(SystemInfo::SystemMemorySizeMegabytes()) + "\n" +
           "Client Version: " + SystemInfo::ApplicationVersion() + "\n";
}

Foundation::JsonObject ApplicationMetaDataUtilities::GetDeviceInfoAsJsonObject() {
    using Platform::SystemInfo;
    Foundation::JsonObject o;
    o.Add("device_model", SystemInfo::DeviceModel());
    o.Add("device_name", SystemInfo::DeviceName());
    o.Add("os", SystemInfo::OperatingSystem());
    o.Add("system_memory_size", SystemInfo::SystemMemorySizeMegabytes());
    o.Add("client_version", SystemInfo::ApplicationVersion());
    return o;
}

namespace {
std::string& AdvertisingCache() {
    static std::string cache;
    return cache;
}
}  // namespace

std::string AdvertisingIDUtility::GetThisUserAdvertisingID() {
    auto& cache = AdvertisingCache();
    if (!cache.empty() && cache != ErrorMarker) return cache;
    try {
        cache = Platform::SystemInfo::AdvertisingId();
        return cache;
    } catch (...) {
        return ErrorMarker;  // the cache keeps its old value
    }
}

void AdvertisingIDUtility::ClearCache() { AdvertisingCache().clear(); }

void ApplicationMetaDataContainer_ServiceInstaller::Install() {
    RegisterService(std::make_shared<ApplicationMetaDataContainer>(), "ApplicationMetaDataContainer");
}

}  // namespace Features::Core::ApplicationMetaData
