/*
 * Keeps timed string data in the preference store, one JSON record per cache key with its UTC
 * deadline. Scheduling also lists the key in an index, which the static wipe walks to find the
 * records. Reading leaves an expired record in place and hands its data back with false, so the
 * caller can tell stale from missing.
 */
#include "foundation/FeatureLevelCacheScheduler.h"

#include <algorithm>
#include <vector>

#include "platform/core/Debug.h"
#include "platform/io/PreferenceStore.h"

namespace Foundation {

namespace {
// The list of cached keys, so that a wipe can find them all. Outside the entries' prefix, so
// that no cache key can land on it.
const std::string IndexKey = "FeatureLevelCacheIndex";

std::vector<std::string> ReadIndex(const Platform::PreferenceStore& store) {
    std::vector<std::string> keys;
    // An unreadable index counts as empty, dropping whatever was parsed before the failure.
    if (store.HasKey(IndexKey) && !JsonSerializer::Deserialize(store.GetString(IndexKey), keys)) keys.clear();
    return keys;
}
}  // namespace

void CachedFeatureData::ToJson(Json& j) const {
    JsonSerializer::Write(j, "cacheKey", cacheKey);
    JsonSerializer::Write(j, "deadline", deadline);
    JsonSerializer::Write(j, "data", data);
}

bool CachedFeatureData::FromJson(const Json& j) {
    // Key and deadline are required; a record without data still loads.
    return JsonSerializer::Read(j, "cacheKey", cacheKey) && JsonSerializer::Read(j, "deadline", deadline) &&
           JsonSerializer::ReadOptional(j, "data", data);
}

FeatureLevelCacheScheduler::FeatureLevelCacheScheduler(Platform::PreferenceStore* store) : store_(store) {}

Platform::PreferenceStore& FeatureLevelCacheScheduler::Store() const {
    return store_ ? *store_ : Platform::Preferences();
}

void FeatureLevelCacheScheduler::ScheduleCacheWithATimespan(TimeSpan span, const std::string& cacheKey,
                                                            const std::string& data, bool /*persistentCache*/) {
    auto& store = Store();
    const std::string key = KeyPrefix + cacheKey;
    if (store.HasKey(key))
        Platform::Debug::Log("[FeatureLevelCacheScheduler]: Data with this cache key already exists. Will overwrite.");
    // The deadline is absolute, so it holds across restarts: one hour scheduled at 10:00 UTC ends
    // at 11:00. Overwriting starts a new span.
    CachedFeatureData record{cacheKey, Utility::GetDateTimeUtc() + span, data};
    store.SetString(key, JsonSerializer::Serialize(record));

    auto keys = ReadIndex(store);
    // Each key is listed once and without the prefix, which the wipe adds itself.
    if (std::find(keys.begin(), keys.end(), cacheKey) == keys.end()) {
        keys.push_back(cacheKey);
        store.SetString(IndexKey, JsonSerializer::Serialize(keys));
    }
}

std::pair<bool, std::string> FeatureLevelCacheScheduler::ShouldUseCachedDataAndIfYesIncludeDataInResponse(
    const std::string& cacheKey) const {
    auto& store = Store();
    const std::string key = KeyPrefix + cacheKey;
    if (!store.HasKey(key)) {
        Platform::Debug::Log("[FeatureLevelCacheScheduler]: This data hasn't been cached before.");
        return {false, ""};
    }
    CachedFeatureData record;
    std::string error;
    if (!JsonSerializer::Deserialize(store.GetString(key), record, &error)) {
        Platform::Debug::LogError("[FeatureLevelCacheScheduler]: Cached data of " + cacheKey +
                                  " is unreadable and is ignored: " + error);
        return {false, ""};
    }
    // The comparison is strict, so a record read exactly at its deadline already counts as
    // expired.
    return {record.deadline - Utility::GetDateTimeUtc() > TimeSpan::zero(), record.data};
}

// The key stays in the index, so scheduling it again adds no second entry.
void FeatureLevelCacheScheduler::Remove(const std::string& cacheKey) { Store().DeleteKey(KeyPrefix + cacheKey); }

void FeatureLevelCacheScheduler::WipeAllEntries(Platform::PreferenceStore& store) {
    for (const auto& k : ReadIndex(store)) store.DeleteKey(KeyPrefix + k);
    // Deleted last, since the loop needs the index to find the records.
    store.DeleteKey(IndexKey);
}

}  // namespace Foundation
