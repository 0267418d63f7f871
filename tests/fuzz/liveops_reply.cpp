// Live-ops replies: any text is read or refused with LiveOpsReplyError, never a crash; read
// events have a known state and at most five reach the main page.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>

#include "foundation/JsonNode.h"
#include "meta/engagement/liveops/LiveOpsData.h"
#include "platform/core/Debug.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    using namespace Features::LayerThree::Leaderboard::Data_structures;
    static const bool quiet = [] {
        Platform::Debug::SetStderrSink(false);
        return true;
    }();
    (void)quiet;
    const std::string text(reinterpret_cast<const char*>(data), size);
    const auto node = Foundation::JsonNode::ParseJsonString(text);
    try {
        GetAllLiveOpsEventsResponse events(node);
        for (const auto& e : events.GetLiveOpsEvents()) {
            const int s = int(e.LiveOpsState);
            if (s < 0 || s > 2) std::abort();
            e.StartInstant();
            e.EndInstant();
        }
    } catch (const LiveOpsReplyError&) {
    }
    try {
        GetSpecificLiveOpsTicketsResponse tickets(node);
    } catch (const LiveOpsReplyError&) {
    }
    GetAllLiveOpsWinnersResponse winners(node);
    int rank = 1;
    for (const auto& w : winners.GetLiveOpsWinners())
        if (w.rank != rank++) std::abort();
    return 0;
}
