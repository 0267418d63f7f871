// Payloads of the social socket's server events, each decoded at its one boundary.
#include <cstddef>
#include <cstdint>
#include <string>

#include "meta/social/SocialSocketRecords.h"

// Nothing in the input names an event, so one payload goes through every decoder in turn, and each
// must cope with records meant for the others.
extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    using namespace Features::Social;
    const std::string text(reinterpret_cast<const char*>(data), size);
    const SioJson payload = SioJson::parse(text, nullptr, false);
    if (payload.is_discarded()) return 0;
    // The date is still plain text after decoding, so an accepted record can carry one that the
    // date parser has to handle.
    if (auto chat = DecodeGetChat(payload)) (void)ParseIsoDateTime(chat->date);
    if (auto echo = DecodeChat(payload)) (void)ParseIsoDateTime(echo->date);
    (void)DecodeFriendlyMatchInvited(payload);
    (void)DecodeSocialSocketMessage(payload);
    if (auto error = DecodeCustomError(payload)) (void)error->ToString();
    (void)DecodeConnected(payload);
    (void)DecodeInvitations(payload);
    (void)ParseIsoDateTime(text);
    return 0;
}
