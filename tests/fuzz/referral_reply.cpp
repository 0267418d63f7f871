// Referral replies: any text is read or refused without crashing; rows count 1, 2, 3, ... and
// only avatar rewards carry an image id.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>

#include "foundation/JsonNode.h"
#include "meta/engagement/referral/Referral.h"
#include "platform/core/Debug.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    using namespace Features::LayerTwo::Referral;
    static const bool quiet = [] {
        Platform::Debug::SetStderrSink(false);
        Platform::Debug::SetEnabled(false);
        return true;
    }();
    (void)quiet;
    const auto node = Foundation::JsonNode::ParseJsonString(std::string(reinterpret_cast<const char*>(data), size));
    // A reader refuses a reply by throwing. The aborts inside the block are not exceptions, so the
    // catch cannot hide a broken rule.
    try {
        const GetReferralRowsResponse rows(node);
        int last = 0;
        for (const auto& r : rows.rows) {
            // Placements must rise strictly from above 0: 1, 2, 3 passes, while a first row of 0
            // or a second row numbered 1 aborts.
            if (r.placement <= last) std::abort();
            last = r.placement;
            for (const auto& reward : r.referralRewards)
                if (reward.type != ReferralRewardType::Avatar && !reward.rewardAvatarID.empty()) std::abort();
        }
    } catch (const std::exception&) {
    }
    // A separate try block, so that the same node is also read as an invitation when the rows were
    // refused.
    try {
        const ReferralDeepLinkResponse invitation(node);
        (void)invitation;
    } catch (const std::exception&) {
    }
    return 0;
}
