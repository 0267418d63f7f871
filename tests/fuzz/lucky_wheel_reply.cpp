// Lucky-wheel replies: any text is read or refused without crashing; the package lists stay
// the same length.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>

#include "foundation/JsonNode.h"
#include "meta/engagement/luckywheel/LuckyWheel.h"
#include "platform/core/Debug.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    using namespace Features::LayerTwo::LuckyWheel;
    static const bool quiet = [] {
        Platform::Debug::SetStderrSink(false);
        return true;
    }();
    (void)quiet;
    const auto node = Foundation::JsonNode::ParseJsonString(std::string(reinterpret_cast<const char*>(data), size));
    // Refusals arrive as exceptions, and each reader catches its own so that the following ones
    // still run on the same node.
    try {
        const GetRewardsPopupLuckyWheelResponseData r(node);
        // The four lists describe the same rewards by position, so the first one's length is the
        // measure for the others; three rewards with two names abort.
        const size_t n = r.rewardsList.size();
        if (r.rewardsAmountList.size() != n || r.rewardsImageIdList.size() != n || r.rewardsNameList.size() != n) std::abort();
    } catch (const std::exception&) {
    }
    try {
        const GetSingleClaimedRewardPopupLuckyWheelResponseData r(node);
        // A reply whose claimedReward is -1 must not carry a next spin time as well.
        if (r.claimedReward == -1 && r.nextAvailableSpin) std::abort();
    } catch (const std::exception&) {
    }
    try {
        const GetNextAvailableSpinTimePopupLuckyWheelResponseData r(node);
        (void)r;
    } catch (const std::exception&) {
    }
    return 0;
}
