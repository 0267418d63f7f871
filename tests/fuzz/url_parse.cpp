// Server addresses as settings and replies give them, and query values.
#include <cstddef>
#include <cstdint>
#include <string>

#include "platform/net/Url.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    const std::string text(reinterpret_cast<const char*>(data), size);
    if (auto url = Platform::Net::Url::Parse(text)) {
        if (url->host.empty() || url->target.empty() || url->target[0] != '/') __builtin_trap();
    }
    // What is encoded decodes back to itself.
    auto back = Platform::Net::UrlDecode(Platform::Net::UrlEncode(text));
    if (!back || *back != text) __builtin_trap();
    (void)Platform::Net::UrlDecode(text);
    return 0;
}
