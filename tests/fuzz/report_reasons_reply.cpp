// Report-reason replies and the stored reason memory: any text is read or refused without
// crashing; levels come out in order and codes are known ones.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>

#include "foundation/JsonNode.h"
#include "meta/engagement/report/ReportManager.h"
#include "platform/core/Debug.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    using namespace Engagement;
    static const bool quiet = [] {
        Platform::Debug::SetStderrSink(false);
        return true;
    }();
    (void)quiet;
    const std::string text(reinterpret_cast<const char*>(data), size);
    try {
        const GetReasonsResponseData reply(Foundation::JsonNode::ParseJsonString(text));
        for (const auto& r : reply.reasons) {
            const int c = int(r.code);
            if (c < -1 || c > 6 || c == 5) std::abort();
            for (size_t i = 1; i < r.punishmentlevel.size(); ++i)
                if (r.punishmentlevel[i - 1].level > r.punishmentlevel[i].level) std::abort();
        }
    } catch (const std::exception&) {
    }
    const auto memory = ReportReasonSavedData::FromJsonText(text);
    const auto again = ReportReasonSavedData::FromJsonText(memory.ToJsonText());
    if (again.ToJsonText() != memory.ToJsonText()) std::abort();
    return 0;
}
