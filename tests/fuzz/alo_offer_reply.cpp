// Advanced offer replies: any text reads as a list of offers sold in the market; each offer
// kept either adapts or fails with an adapter error, and converts to a package.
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
    static const bool quiet = [] {
        Platform::Debug::SetStderrSink(false);
        return true;
    }();
    (void)quiet;
    const std::string text(reinterpret_cast<const char*>(data), size);
    Alo::GetAllAdvancedLimitedOffersResponse reply(Foundation::JsonNode::ParseJsonString(text).ToJson(), 1);
    for (const auto& offer : reply.GetAllAdvancedLimitedOfferResponses()) {
        if (!offer->advancedOfferShopPackage || !offer->advancedOfferShopPackage->Market) std::abort();
        try {
            Alo::AdvancedOfferResponseAdapter::AdaptResponseData(offer.get(), false);
        } catch (const Alo::AdapterError&) {
        }
        Alo::AdvancedOfferShopPackageAdapter::ToShopPackage(&*offer->advancedOfferShopPackage);
    }
    return 0;
}
