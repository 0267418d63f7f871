// HillaPay's callback texts: any text through any of the four callbacks ends in at most one
// outcome, and the readers never fail.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <memory>
#include <string>

#include "meta/economy/ShopPurchase.h"
#include "platform/core/Debug.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    namespace V = Features::LayerThree::Shop::PaymentVerification;
    static const bool quiet = [] {
        Platform::Debug::SetStderrSink(false);
        return true;
    }();
    (void)quiet;
    const std::string text(reinterpret_cast<const char*>(data), size);
    (void)Platform::Vendor::HillaPaySdk::GetErrorType(text);
    (void)Platform::Vendor::HillaPaySdk::GetErrorMessage(text);
    for (const char* method : {"paymentResult", "verifyResult", "failedSDK", "DirectDebitResult"}) {
        auto bridge = std::make_shared<V::HillaPayInterface>();
        int outcomes = 0;
        Platform::Vendor::Reachability::SetReachable(false);  // the SDK is never reached; only its texts
        bridge->Pay(1, "sku", "", [&](const V::PaymenetSuccessResultData&) { ++outcomes; }, [&](V::ErrorType) { ++outcomes; });
        outcomes = 0;
        bridge->SendMessage(method, text);
        if (outcomes > 1) std::abort();
    }
    return 0;
}
