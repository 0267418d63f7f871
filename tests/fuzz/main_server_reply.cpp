// Main-server replies: a request meets a scripted series of answers (bodies, statuses and
// transport errors, an expired token with a refresh that renews or fails) and must end in
// exactly one outcome with its handlers run as the failure dispatch defines.
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <string>

#include <unistd.h>

#include "platform/core/Debug.h"
#include "platform/io/PreferenceStore.h"
#include "tests/server/ReplyDispatchHarness.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    static const bool ready = [] {
        Platform::Debug::SetStderrSink(false);
        auto folder = std::filesystem::temp_directory_path() / ("pv-fuzz-reply-" + std::to_string(::getpid()));
        std::filesystem::create_directories(folder);
        Platform::SetDataFolder(folder);
        Platform::ResetDefaultStores();
        return true;
    }();
    (void)ready;
    auto result = TestSupport::RunReplyDispatch(data, size);
    if (!result.violation.empty()) {
        std::fprintf(stderr, "reply dispatch: %s\n", result.violation.c_str());
        std::abort();
    }
    return 0;
}
