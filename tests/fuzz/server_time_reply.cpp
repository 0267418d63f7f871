// The game server's "get_utc_time" reply.
#include <cstddef>
#include <cstdint>
#include <string>

#include "net/KovraMetaGameplayPort.h"
#include "platform/core/Debug.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    Platform::Debug::SetEnabled(false);
    // Built from pointer and length, so a zero byte inside the input reaches the parser instead of
    // ending the text early.
    const std::string reply(reinterpret_cast<const char*>(data), size);
    (void)EssentialServices::Network::KovraMetaGameplayPort::ParseServerTime(reply);
    return 0;
}
