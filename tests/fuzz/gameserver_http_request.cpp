// What the game server reads out of HTTP requests: the first byte picks the reader (query
// string, Basic server key, storage cursor, storage write body), the rest is its input.
#include <cstddef>
#include <cstdint>
#include <string>

#include "platform/core/Debug.h"
#include "servers/gameserver/GameServerRequests.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    Platform::Debug::SetEnabled(false);
    if (size == 0) return 0;
    std::string text(reinterpret_cast<const char*>(data) + 1, size - 1);
    using namespace Servers::GameServer;
    switch (data[0] % 4) {
    case 0:
        (void)ParseQuery(text);
        break;
    case 1:
        (void)BasicServerKey(text);
        break;
    case 2:
        (void)ParseStorageCursor(text);
        break;
    default: {
        auto write = ParseStorageWrite(text, "writer", 1);
        // A refusal carries no objects; an acceptance names what it refused nothing of.
        if (!write.error.empty() && !write.objects.empty()) __builtin_trap();
        break;
    }
    }
    return 0;
}
