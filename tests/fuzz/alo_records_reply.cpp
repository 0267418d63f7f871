// Advanced offer purchase records: any text reads as a list of records or as none.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>

#include "foundation/JsonNode.h"
#include "platform/core/Debug.h"
#include "meta/economy/AdvancedOffers.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    namespace Alo = Features::LayerThree::Shop::AdvancedLimitedOffer;
    // A static initializer runs once per process, so the log sink is switched off on the first
    // input only.
    static const bool quiet = [] {
        Platform::Debug::SetStderrSink(false);
        return true;
    }();
    (void)quiet;
    const std::string text(reinterpret_cast<const char*>(data), size);
    const auto json = Foundation::JsonNode::ParseJsonString(text).ToJson();
    Alo::GetPurchasedAdvancedLimitedOffersRecordsResponse reply(json);
    // The list must be present exactly when the top-level value is an array: [] gives an empty
    // list, while {} gives none.
    if (reply.GetPurchasedAdvancedLimitedOffersFromServer().has_value() != json.is_array()) std::abort();
    return 0;
}
