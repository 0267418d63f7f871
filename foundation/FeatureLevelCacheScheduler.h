#pragma once
// Caches a feature's server reply in the preference store until a deadline. Entries are kept
// as JSON records {cacheKey, deadline, data} under "FeatureLevelCache_" + key, with deadlines
// on the server-corrected UTC clock, and are wiped with the player's data.
#include <string>
#include <utility>

#include "foundation/JsonSerializer.h"
#include "foundation/ServiceLocator.h"
#include "foundation/Utility.h"

namespace Platform {
class PreferenceStore;
}

namespace Foundation {

struct CachedFeatureData {
    std::string cacheKey;
    DateTime deadline{};
    std::string data;

    void ToJson(Json& j) const;
    bool FromJson(const Json& j);
};

class FeatureLevelCacheScheduler : public IService {
public:
    static constexpr const char* KeyPrefix = "FeatureLevelCache_";

    // Null means the process's preference store.
    explicit FeatureLevelCacheScheduler(Platform::PreferenceStore* store = nullptr);

    // `persistentCache` changes nothing: every entry is kept in the store.
    void ScheduleCacheWithATimespan(TimeSpan span, const std::string& cacheKey, const std::string& data,
                                    bool persistentCache = true);
    // (true, data) before the deadline, (false, data) after it, (false, "") when nothing is
    // cached (or the stored record is unreadable).
    std::pair<bool, std::string> ShouldUseCachedDataAndIfYesIncludeDataInResponse(const std::string& cacheKey) const;

    // Removes one entry, so that the next look goes to the server.
    void Remove(const std::string& cacheKey);
    // Removes every entry (the data wipe calls it).
    static void WipeAllEntries(Platform::PreferenceStore& store);

private:
    Platform::PreferenceStore& Store() const;
    Platform::PreferenceStore* store_;
};

}  // namespace Foundation
