// Command texts by opcode: the first byte is the wire opcode, the rest the received text.
// Whatever decodes must encode to a text that decodes again to the same text.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>
#include <string_view>

#include "match/commands/CommandRegistry.h"
#include "platform/core/Debug.h"

using BoardGame::Command::CommandRegistry;

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    static const bool quiet = [] {
        Platform::Debug::SetStderrSink(false);
        return true;
    }();
    (void)quiet;
    if (size < 1) return 0;
    const int opCode = data[0];
    const std::string_view text(reinterpret_cast<const char*>(data + 1), size - 1);

    auto decoded = CommandRegistry::Decode(opCode, text);
    if (!decoded) return 0;
    if (static_cast<int>(decoded->opCode) != opCode) std::abort();

    auto first = CommandRegistry::Encode(*decoded);
    if (!first) std::abort();
    auto again = CommandRegistry::Decode(opCode, *first);
    if (!again) std::abort();
    auto second = CommandRegistry::Encode(*again);
    if (!second || *second != *first) std::abort();
    return 0;
}
