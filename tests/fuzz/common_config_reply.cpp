// Common-configuration replies: any text decodes to a record (defaults where unreadable) and
// never crashes; a game-server address, when kept, has a host and a port in range.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>

#include "foundation/JsonNode.h"
#include "meta/startup/CommonConfig.h"
#include "platform/core/Debug.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    static const bool quiet = [] {
        Platform::Debug::SetStderrSink(false);
        return true;
    }();
    (void)quiet;
    const std::string text(reinterpret_cast<const char*>(data), size);
    auto reply = Features::Core::Startup::GetCommonConfigsResponseData::Decode(Foundation::JsonNode::ParseJsonString(text));
    if (reply.nakamaServer && (reply.nakamaServer->host.empty() || reply.nakamaServer->port < 1 || reply.nakamaServer->port > 65535))
        std::abort();
    (void)Features::Core::Startup::IsAllowedUpdateLink(reply.forceUpdateLink);
    return 0;
}
