// Ad-policy replies: any text decodes or is refused, and the policy built from it always
// names a service for every rotation index.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>

#include "foundation/JsonNode.h"
#include "meta/startup/AdvertisementHandler.h"
#include "platform/core/Debug.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    using namespace Features::LayerOne::Advertisement;
    static const bool quiet = [] {
        Platform::Debug::SetStderrSink(false);
        return true;
    }();
    (void)quiet;
    const std::string text(reinterpret_cast<const char*>(data), size);
    auto model = AdPolicyConfigModel::Decode(Foundation::JsonNode::ParseJsonString(text));
    if (!model) return 0;
    auto config = AdServiceConfig::FromStored(model->policy, model->serviceTypes, model->priorityList);
    if (config.ServiceTypes.empty() || config.PriorityList.empty()) std::abort();
    return 0;
}
