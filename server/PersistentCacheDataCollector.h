#pragma once
// The locally kept key-value data that the server-side cache should hold. SendCachedData
// marks the server-side cache as received and sends the kept values; only when the server
// confirms are the sent values dropped locally, so a failed send loses nothing.
#include <functional>
#include <map>
#include <string>

class PersistentCacheDataCollector {
public:
    // Preference key of the kept values (a JSON object of texts).
    static constexpr const char* StoreKey = "PersistentCacheData";
    static constexpr const char* Link = "/api/cache/";

    static void KeepValue(const std::string& key, const std::string& value);
    static std::map<std::string, std::string> KeptValues();

    // Both callbacks may be absent.
    void SendCachedData(std::function<void()> onComplete = nullptr, std::function<void()> onFail = nullptr);

private:
    static void Store(const std::map<std::string, std::string>& values);
};
