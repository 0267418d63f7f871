// The older command records: any text decodes or is refused; a decoded record writes a text
// that decodes again to the same text.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>
#include <tuple>

#include "match/commands/legacy/LegacyCommandRecords.h"
#include "platform/core/Debug.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    using namespace BoardGame::Command::Kovra;
    static const bool quiet = [] {
        Platform::Debug::SetStderrSink(false);
        return true;
    }();
    (void)quiet;
    if (size == 0) return 0;
    // The first byte picks the record, the rest is the text.
    const std::string text(reinterpret_cast<const char*>(data) + 1, size - 1);
    size_t pick = data[0] % std::tuple_size_v<LegacyCommandDataTypes>;
    std::apply(
        [&](auto... tag) {
            size_t i = 0;
            (
                [&] {
                    if (i++ != pick) return;
                    using R = decltype(tag);
                    auto record = DecodeLegacyRecord<R>(text);
                    if (!record) return;
                    const std::string once = record->ToJsonText();
                    auto again = DecodeLegacyRecord<R>(once);
                    if (!again || again->ToJsonText() != once) std::abort();
                }(),
                ...);
        },
        LegacyCommandDataTypes{});
    return 0;
}
