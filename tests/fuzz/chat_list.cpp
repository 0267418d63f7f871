// The stored chat list (ChatListData) as the chat manager reads it back at start.
#include <cstddef>
#include <cstdint>
#include <string>

#include "meta/social/ChatItemModel.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    using namespace Features::Social;
    const std::string text(reinterpret_cast<const char*>(data), size);
    const auto list = ChatListFromJson(text);
    // What was read is written and read again to the same list.
    if (ChatListToJson(ChatListFromJson(ChatListToJson(list))) != ChatListToJson(list)) __builtin_trap();
    return 0;
}
