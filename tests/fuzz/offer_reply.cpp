// Offer replies: any object is read or refused whole; a record read has no negative price.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>

#include "meta/economy/SpecialOffers.h"
#include "platform/core/Debug.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    namespace Offer = Features::LayerThree::SpecialOffer;
    // The static's initialiser runs once per process, on the first input, so logging to stderr is
    // off before any reply is read.
    static const bool quiet = [] {
        Platform::Debug::SetStderrSink(false);
        return true;
    }();
    (void)quiet;
    // With exceptions switched off by the last argument, bad JSON comes back as a discarded value
    // and the input ends here.
    const auto reply = Foundation::Json::parse(std::string(reinterpret_cast<const char*>(data), size), nullptr, false);
    if (reply.is_discarded()) return 0;
    // Each reply is read under both time keys, and a refusal under one does not skip the other.
    for (const char* key : {"expired_at", "remaining_time"}) {
        auto offer = Offer::SpecialOfferData::Read(reply, key);
        if (!offer) continue;
        // Zero passes. Aborting makes the fuzzer keep the input.
        if (offer->discountedValue < 0 || offer->realValue < 0 || offer->coinAmount < 0 || offer->gemAmount < 0) std::abort();
        (void)offer->OfferIdAsInt();
        (void)offer->Price();
    }
    return 0;
}
