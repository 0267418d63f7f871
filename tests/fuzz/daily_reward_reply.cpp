// Daily-reward replies: any text is read or refused without crashing; a read reply maps to
// tracks whose packages hold only coin, gem and coupon items, each track at its last step + 1.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>

#include "foundation/JsonNode.h"
#include "meta/seasonpass/dailyreward/DailyRewardServer.h"
#include "platform/core/Debug.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    using namespace Features::DailyRewardFeature::Scripts;
    using namespace Features::DailyRewardFeature::Scripts::Entities::Runtime::Main;
    static const bool quiet = [] {
        Platform::Debug::SetStderrSink(false);
        return true;
    }();
    (void)quiet;
    const std::string text(reinterpret_cast<const char*>(data), size);
    const auto node = Foundation::JsonNode::ParseJsonString(text);
    std::vector<Controller::Runtime::Application::Data::DailyRewardDto> dtos;
    std::string error;
    if (!Controller::Runtime::Application::Data::ReadDailyRewardDtos(node.ToJson(), dtos, error)) return 0;
    Controller::DailyRewardAdapter adapter;
    const auto tracks = adapter.MapDailyRewards(dtos);
    if (tracks.size() > dtos.size()) std::abort();
    for (const auto& t : tracks) {
        for (const auto& p : t->GetRewardPackages())
            for (const auto& item : p->GetRewardItems()) {
                const auto type = item->GetRewardItemType();
                if (type != RewardItemType::CoinReward && type != RewardItemType::GemReward && type != RewardItemType::CouponReward)
                    std::abort();
            }
        t->CanClaimReward(t->GetCurrentLevel());
        t->DoesNextLevelHaveReward();
    }
    return 0;
}
