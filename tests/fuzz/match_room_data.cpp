// The game server's 161 payload (the found room's players, a JSON string holding an object):
// any text gives a room or none, never a crash.
#include <cstddef>
#include <cstdint>
#include <string>

#include "meta/matchmaking/MatchJoinFlowHandlerService.h"
#include "platform/core/Debug.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    static Features::LayerThree::MatchJoinFlow::MatchJoinFlowHandlerService* flow = [] {
        Platform::Debug::SetStderrSink(false);
        return new Features::LayerThree::MatchJoinFlow::MatchJoinFlowHandlerService();
    }();
    flow->SetRoomData(std::string(reinterpret_cast<const char*>(data), size));
    if (flow->RetrievedRoomData())
        for (const auto& p : *flow->RetrievedRoomData()) (void)p.profileName.size();
    return 0;
}
