// Verification replies: any text reads without a failure, into counts of at least 0.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>

#include "meta/economy/ShopPurchase.h"
#include "platform/core/Debug.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    static const bool quiet = [] {
        Platform::Debug::SetStderrSink(false);
        return true;
    }();
    (void)quiet;
    // Bad JSON gives a discarded value rather than an exception, so only parsed values reach the
    // reader.
    const auto reply = Foundation::Json::parse(std::string(reinterpret_cast<const char*>(data), size), nullptr, false);
    if (reply.is_discarded()) return 0;
    // The reader returns a record and not an optional: a reply of the wrong shape still has to
    // yield counts that pass the check below.
    auto d = Features::LayerThree::Shop::PaymentVerification::VerifyPurchaseResponseData::Read(reply);
    if (d.cointCount < 0 || d.gemCount < 0) std::abort();
    return 0;
}
