// Another player's profile reply: any text gives a record, and the record survives the trip
// through the profile cache's JSON text unchanged.
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string>

#include "meta/startup/AccountRequests.h"
#include "platform/core/Debug.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    static const bool quiet = [] {
        Platform::Debug::SetStderrSink(false);
        return true;
    }();
    (void)quiet;
    using Features::Core::Authentication::OtherUserProfileDataStructure;
    using Features::Core::Authentication::OtherUserProfileResponseData;
    const auto reply = Foundation::JsonNode::ParseJsonString(std::string(reinterpret_cast<const char*>(data), size));
    const OtherUserProfileResponseData read(reply);
    const std::string text = read.GetOtherProfileData().ToJsonText();
    const auto back = OtherUserProfileDataStructure::FromJsonText(text);
    if (!back || back->ToJsonText() != text) {
        std::fprintf(stderr, "the profile cache changed the record: %s\n", text.c_str());
        std::abort();
    }
    return 0;
}
