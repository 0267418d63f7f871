// Offer card descriptions: any text reads as a model or is refused; a model read writes keys
// that read back to the same text.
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
    auto model = Alo::ALOModel::Read(Foundation::JsonNode::ParseJsonString(text).ToJson());
    if (!model) return 0;
    const auto written = model->ToJson();
    auto again = Alo::ALOModel::Read(written);
    if (!again || again->ToJson() != written) std::abort();
    return 0;
}
