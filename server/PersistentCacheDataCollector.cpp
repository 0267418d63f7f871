/*
 * Keeps key-value texts in one preference entry as a JSON object and posts them to the server.
 * Each change reads the whole map, edits it and writes it back through Store. After a confirmed
 * send the map is read again, so that only entries the server has received are removed.
 */
#include "server/PersistentCacheDataCollector.h"

#include <memory>

#include "foundation/JsonNode.h"
#include "platform/core/Debug.h"
#include "platform/io/PreferenceStore.h"
#include "server/GeneralPurposeMainServerRequest.h"

namespace {

class SendCachedDataRequest : public GeneralPurposeMainServerRequest<Foundation::JsonNode> {
public:
    explicit SendCachedDataRequest(std::map<std::string, std::string> values)
        : GeneralPurposeMainServerRequest(true, "NaN"), values_(std::move(values)) {}
    std::string GetLink() override { return PersistentCacheDataCollector::Link; }
    HTTPRequestType GetRequestType() override { return HTTPRequestType::POST; }
    void AddParametersToJsonObject(Foundation::JsonObject& body) override {
        Foundation::JsonObject values;
        for (const auto& [k, v] : values_) values.Add(k, v);
        // Sent even when there are no values, as SendCachedData does not skip an empty map.
        body.Add("received", true);
        body.Add("values", values);
    }
    void ManageSucceedResponse(const Foundation::JsonNode& response) override { Succeed(response); }

private:
    std::map<std::string, std::string> values_;
};

}  // namespace

std::map<std::string, std::string> PersistentCacheDataCollector::KeptValues() {
    std::map<std::string, std::string> values;
    std::string text = Platform::Preferences().GetString(StoreKey, "");
    if (text.empty()) return values;
    Foundation::JsonNode node = Foundation::JsonNode::ParseJsonString(text);
    if (!node.IsObject()) {
        // Only the result is empty here; the stored text stays until the next Store overwrites or
        // deletes it.
        Platform::Debug::LogError("[PersistentCacheDataCollector]: kept values are unreadable; dropped");
        return values;
    }
    const auto& keys = node.Keys();
    // Keys and positions run in parallel, so index i reads the value that belongs to keys[i].
    for (size_t i = 0; i < keys.size(); ++i) values[keys[i]] = node[i].Value();
    return values;
}

void PersistentCacheDataCollector::Store(const std::map<std::string, std::string>& values) {
    // An empty map removes the entry, which KeptValues reads back as an empty map.
    if (values.empty()) {
        Platform::Preferences().DeleteKey(StoreKey);
        return;
    }
    Foundation::JsonObject obj;
    for (const auto& [k, v] : values) obj.Add(k, v);
    Platform::Preferences().SetString(StoreKey, obj.ToJsonString());
}

void PersistentCacheDataCollector::KeepValue(const std::string& key, const std::string& value) {
    auto values = KeptValues();
    values[key] = value;
    Store(values);
}

void PersistentCacheDataCollector::SendCachedData(std::function<void()> onComplete, std::function<void()> onFail) {
    auto sent = KeptValues();
    auto request = std::make_shared<SendCachedDataRequest>(sent);
    request->SendRequest(
        [sent, onComplete](const Foundation::JsonNode&) {
            // Drop what the server now holds; values changed since the send stay kept.
            auto values = KeptValues();
            // With a=1 and b=2 sent and b changed to 3 before the reply, a is erased and b=3 stays
            // for the next send. Comparing keys alone would lose the new b. The callback uses only
            // static methods and its own copies, so the collector object need not outlive the
            // send.
            for (const auto& [k, v] : sent) {
                auto it = values.find(k);
                if (it != values.end() && it->second == v) values.erase(it);
            }
            Store(values);
            Platform::Debug::Log("[PersistentCacheDataCollector]: cached data sent");
            if (onComplete) onComplete();
        },
        [onFail](const std::string&) {
            Platform::Debug::LogWarning("[PersistentCacheDataCollector]: sending cached data failed; values kept");
            if (onFail) onFail();
        });
}
