// The purchase journal's text: any text is read whole or refused, and what is read writes back
// to the same entries.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>

#include "meta/economy/ShopPurchase.h"
#include "platform/core/Debug.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    namespace Shop = Features::LayerThree::Shop;
    static const bool quiet = [] {
        Platform::Debug::SetStderrSink(false);
        return true;
    }();
    (void)quiet;
    auto entries = Shop::PurchaseJournal::Decode(std::string(reinterpret_cast<const char*>(data), size));
    if (!entries) return 0;
    auto again = Shop::PurchaseJournal::Decode(Shop::PurchaseJournal::Encode(*entries));
    if (!again || *again != *entries) std::abort();
    return 0;
}
