// Cohort replies: any text decodes or is refused without crashing, and the adapted
// configuration takes its type name only from a "random_match" entry.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>

#include "foundation/JsonNode.h"
#include "meta/matchmaking/Cohort_Service.h"
#include "platform/core/Debug.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    using namespace Features::Matchmaking::Cohort;
    static const bool quiet = [] {
        Platform::Debug::SetStderrSink(false);
        return true;
    }();
    (void)quiet;
    const std::string text(reinterpret_cast<const char*>(data), size);
    auto reply = CommonCohortConfigResponseData::Decode(Foundation::JsonNode::ParseJsonString(text));
    if (!reply) return 0;
    auto config = CohortConfig::Adapt(*reply);
    bool named = false;
    for (const auto& e : reply->CohortJsonConfig) named = named || e.Name == "random_match";
    if (!named && !config.RandomMatchTypeName.empty()) std::abort();
    return 0;
}
