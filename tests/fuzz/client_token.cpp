// Session tokens as the game server hands them to the client.
#include <cstddef>
#include <cstdint>
#include <string_view>

#include "platform/net/GameServerCodec.h"
#include "platform/core/Debug.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    Platform::Debug::SetEnabled(false);
    auto claims = EssentialServices::Network::GameServerCodec::ReadToken(
        std::string_view(reinterpret_cast<const char*>(data), size));
    if (claims && claims->userId.empty()) __builtin_trap();  // a token without a user is refused
    return 0;
}
