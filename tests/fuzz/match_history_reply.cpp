// The match history reply: any JSON gives a list of readable matches or a refusal of the whole.
#include <cstddef>
#include <cstdint>
#include <stdexcept>
#include <string>

#include "meta/social/ProfileNameAndHistory.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    const std::string text(reinterpret_cast<const char*>(data), size);
    const Foundation::Json reply = Foundation::Json::parse(text, nullptr, false);
    if (reply.is_discarded()) return 0;
    try {
        for (const auto& match : Features::Social::ReadMatchHistory(reply, "me").matchHistories)
            (void)Features::Social::FormatMatchHistoryRow(match);
    } catch (const std::runtime_error&) {
    }
    return 0;
}
