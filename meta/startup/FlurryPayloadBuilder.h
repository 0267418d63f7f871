#pragma once
// The parameter map of a Flurry event: base entries, user stats and the optional inventory,
// purchase and progression entries.
#include <map>
#include <memory>
#include <string>

#include "foundation/BasicEventManager.h"
#include "foundation/DataManager.h"

namespace Features::LayerThree::AnalyticsEventManager {

struct FlurryFlags {
    bool isMatchIDIncluded = false;
    bool isInventoryIncluded = false;
    bool isPurchaseStatsIncluded = false;
    bool isMatchmakingProgressionStatsIncluded = false;
    bool isMatchFinishIncluded = false;
};

class FlurryPayloadBuilder {
public:
    // Looks up the data manager and the build metadata once.
    FlurryPayloadBuilder();
    std::map<std::string, std::string> Build(const FlurryFlags& flags, const Foundation::GameEvent& event) const;
    // {"globalSegment","cohort","market","installDate","buildType"} as JSON text.
    std::string UserStatsJson() const;
    // The local wall clock read as if it were UTC, in Unix seconds, as the analytics
    // backend has always received it.
    static int64_t LocalTimeAsUnixSeconds();

private:
    std::shared_ptr<Foundation::DataManager> data_;
    std::string market_;
};

}  // namespace Features::LayerThree::AnalyticsEventManager
