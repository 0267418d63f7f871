// The reader of uploaded log reports (Base64, cipher, padding, nonce line): any input gives a
// text or a reason, never a crash.
#include <cstddef>
#include <cstdint>
#include <string_view>

#include "devtools/logs/LogReader.h"
#include "platform/core/Debug.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    Platform::Debug::SetEnabled(false);
    const std::string_view input(reinterpret_cast<const char*>(data), size);
    auto text = Devtools::LogReader::DecryptReports("fuzz-fixture-key", input);
    if (!text.IsOk() && text.Error().empty()) __builtin_trap();
    return 0;
}
