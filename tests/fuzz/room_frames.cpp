// The room server's frames: any sequence of texts from a few connections is handled or
// dropped, and whatever the room sends back is a JSON object with an op.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>

#include "foundation/JsonSerializer.h"
#include "platform/core/Debug.h"
#include "servers/roomserver/RoomLogic.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    using namespace Servers::RoomServer;
    static const bool quiet = [] {
        Platform::Debug::SetStderrSink(false);
        return true;
    }();
    (void)quiet;
    RoomLogic room(2);
    // Frames are separated by a zero byte; the byte before each picks the connection (1 to 3)
    // or, when it is 0xFF, closes it.
    const std::string all(reinterpret_cast<const char*>(data), size);
    size_t start = 0;
    while (start < all.size()) {
        size_t end = all.find('\0', start);
        if (end == std::string::npos) end = all.size();
        if (end > start) {
            const unsigned char head = static_cast<unsigned char>(all[start]);
            const ConnId conn = 1 + head % 3;
            auto out = head == 0xFF ? room.OnClosed(conn) : room.OnFrame(conn, all.substr(start + 1, end - start - 1));
            for (const auto& o : out) {
                auto parsed = Foundation::JsonSerializer::Parse(o.text);
                if (!parsed || !parsed.value->is_object() || !parsed.value->contains("op")) std::abort();
            }
        }
        start = end + 1;
    }
    return 0;
}
