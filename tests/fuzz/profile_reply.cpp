// Full-profile replies: any text read by the profile readers caches what it can and never
// crashes; an empty or absent credential never replaces a stored one.
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <memory>
#include <string>

#include <unistd.h>

#include "foundation/DataFields.h"
#include "foundation/DataManager.h"
#include "foundation/ServiceLocator.h"
#include "meta/economy/WalletServices.h"
#include "meta/startup/ResponsePresets.h"
#include "platform/core/Debug.h"
#include "platform/io/PreferenceStore.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    namespace Fields = Foundation::DataFields;
    // The setup runs once and the manager is shared by all later inputs, so values cached from one
    // reply are still there when the next is read.
    static std::shared_ptr<Foundation::DataManager> manager = [] {
        Platform::Debug::SetStderrSink(false);
        auto folder = std::filesystem::temp_directory_path() / ("pv-fuzz-profile-" + std::to_string(::getpid()));
        std::filesystem::create_directories(folder);
        // The folder is chosen before the default stores are reset and the manager is built, so
        // this order must stay.
        Platform::SetDataFolder(folder);
        Platform::ResetDefaultStores();
        auto m = std::make_shared<Foundation::DataManager>();
        Foundation::ServiceLocator::Register(m);
        Foundation::ServiceLocator::Register(std::make_shared<Features::Economy::WalletInitializerService>());
        auto assets = std::make_shared<Features::Economy::AssetModelContainer>();
        assets->AddAssetModel({Features::Economy::AssetKind::Avatar, 3, true, true});
        Foundation::ServiceLocator::Register(assets);
        return m;
    }();
    // Put back for each input, since an earlier reply may have stored a token of its own.
    manager->SetValueForFieldOfType<Fields::RefreshToken>(std::string("kept-refresh"));
    const auto reply = Foundation::JsonNode::ParseJsonString(std::string(reinterpret_cast<const char*>(data), size));
    // Construction alone does the work under test; the object is not used again, and the check
    // below looks at what reached the manager.
    Features::LayerThree::ResponsePresets::ProfileResponseDeserializer profile(reply);
    // A reply with a token of its own may rightly replace "kept-refresh", so the check asks only
    // that the stored value is not empty, not that it is unchanged.
    const std::string refresh = manager->GetFieldOfType<Fields::RefreshToken>().value;
    if (refresh.empty()) {
        std::fprintf(stderr, "a profile reply wiped the stored refresh token\n");
        std::abort();
    }
    return 0;
}
