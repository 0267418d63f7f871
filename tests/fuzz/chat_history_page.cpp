// One history page of a conversation, as the chat list's synchronisation builds it.
#include <cstddef>
#include <cstdint>
#include <stdexcept>
#include <string>

#include "meta/social/InitializeChatList.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    using namespace Features::Social;
    const std::string text(reinterpret_cast<const char*>(data), size);
    const Json reply = Json::parse(text, nullptr, false);
    if (reply.is_discarded()) return 0;
    try {
        const Features::LayerThree::Social::ChatHistoryModel page(ReadAllChats(reply), "1");
        (void)page;
    } catch (const std::runtime_error&) {
        // A page of the wrong shape as a whole fails its request.
    }
    return 0;
}
