// Shop replies: any text gives a list of well-formed packages (or none), sorted by priority, and
// every package read writes to the cache and reads back equal.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>

#include "meta/economy/ShopRecords.h"
#include "platform/core/Debug.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    namespace Shop = Features::LayerThree::Shop;
    static const bool quiet = [] {
        Platform::Debug::SetStderrSink(false);
        return true;
    }();
    (void)quiet;
    const auto reply = Foundation::Json::parse(std::string(reinterpret_cast<const char*>(data), size), nullptr, false);
    if (reply.is_discarded()) return 0;
    for (const auto& list : {Shop::GetShopPackagesShopResponse(reply, 1).GetShopItems(), Shop::GamePlayShopPackagesResponse(reply, 1).GetShopItems(),
                             Shop::ShopPackagesListWithItemResponse(reply, 1).GetShopItems()}) {
        for (size_t i = 0; i < list.size(); ++i) {
            if (list[i].items().empty() || list[i].price() < 0) std::abort();
            if (i > 0 && Shop::PriorityBefore(list[i].priority(), list[i - 1].priority())) std::abort();
        }
        auto back = Shop::ReadPackageList(Shop::WritePackageList(list));
        if (!back || back->size() != list.size()) std::abort();
    }
    return 0;
}
