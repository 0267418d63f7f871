// Match-item lists: any text decodes to items or to none, and every item answers its tier,
// feasibility and price questions without a failure.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>

#include "foundation/JsonNode.h"
#include "meta/economy/MatchItems.h"
#include "platform/core/Debug.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    static const bool quiet = [] {
        Platform::Debug::SetStderrSink(false);
        return true;
    }();
    (void)quiet;
    const std::string text(reinterpret_cast<const char*>(data), size);
    auto dtos = BoardGame::Kovra::Screen::MatchItemDto::ListFromJson(Foundation::JsonNode::ParseJsonString(text));
    auto items = Features::MatchItem::Controllers::Runtime::ConsumableMatchItemAdapter::Convert(dtos);
    if (items.size() != dtos.size()) std::abort();
    for (const auto& item : items) {
        for (int use = 0; use < 4 && item->CanConsume(); ++use) {
            if (auto cost = item->GetCurrentBaseCost())
                if (cost->GetCurrency()->GetAmount() < 0) std::abort();
            item->GetCurrentCost("coin");
            item->Consume();
        }
        if (item->Limit() > 0 && item->UsageCount() > item->Limit()) std::abort();
    }
    return 0;
}
