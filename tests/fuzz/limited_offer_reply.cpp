// Limited offer replies: any text reads as a list of packages, each with at least one item.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>

#include "foundation/JsonNode.h"
#include "platform/core/Debug.h"
#include "meta/economy/LimitedOffers.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    namespace Lim = Features::LayerThree::Shop::LimitedOffer;
    static const bool quiet = [] {
        Platform::Debug::SetStderrSink(false);
        return true;
    }();
    (void)quiet;
    const std::string text(reinterpret_cast<const char*>(data), size);
    Lim::GetAllLimitedOffersResponse reply(Foundation::JsonNode::ParseJsonString(text).ToJson(), 1);
    for (const auto& p : reply.GetShopItems())
        if (p.items().empty() || p.price() < 0) std::abort();
    return 0;
}
