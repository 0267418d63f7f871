/*
 * Builds the JSON bodies of the two log uploads and turns their replies into typed successes. The
 * constructors store the values, AddParametersToJsonObject copies them into the body, and
 * ManageSucceedResponse passes a response object to Succeed. LogSender wraps the second request in
 * plain callbacks that carry neither the reply nor the error text.
 */
#include "devtools/logs/LogRequests.h"

#include <memory>

#include "meta/startup/ApplicationMetaDataContainer.h"
#include "platform/core/Debug.h"

namespace Devtools {

SendPlayerLogResponseData::SendPlayerLogResponseData(const Foundation::JsonNode& reply) {
    // The reply is logged but not stored, so whoever receives this object learns of the success
    // and gets no data from it.
    Platform::Debug::LogWarning(std::string(TypeName) + " " + reply.ToJsonString());
}

SendPlayerLogRequest::SendPlayerLogRequest(int category, std::string content, std::string name, std::string config)
    : GeneralPurposeMainServerRequest(true, "NaN"),
      category_(category),
      content_(std::move(content)),
      name_(std::move(name)),
      config_(std::move(config)) {}

void SendPlayerLogRequest::AddParametersToJsonObject(Foundation::JsonObject& body) {
    body.Add("category", category_);
    body.Add("config", config_);
    body.Add("content", content_);
    body.Add("name", name_);
}

void SendPlayerLogRequest::ManageSucceedResponse(const Foundation::JsonNode& response) {
    Succeed(SendPlayerLogResponseData(response));
}

LogSendRequest::LogSendRequest(std::string name, std::string content, int category, std::string targetId,
                               std::string secondaryId)
    : GeneralPurposeMainServerRequest(true, "NaN"),
      name_(std::move(name)),
      content_(std::move(content)),
      category_(category),
      targetId_(std::move(targetId)),
      secondaryId_(std::move(secondaryId)) {}

void LogSendRequest::AddParametersToJsonObject(Foundation::JsonObject& body) {
    using Features::Core::ApplicationMetaData::ApplicationMetaDataUtilities;
    body.Add("name", name_);
    body.Add("content", content_);
    // The device info is fetched when the body is built, not when the request is constructed.
    // SendPlayerLogRequest differs here: it sends the config string its caller gave it.
    body.Add("config", ApplicationMetaDataUtilities::GetDeviceInfoAsJsonObject());
    body.Add("category", category_);
    body.Add("target_id", targetId_);
    body.Add("secondary_id", secondaryId_);
}

// The reply's content is ignored; an empty response object is enough to report success.
void LogSendRequest::ManageSucceedResponse(const Foundation::JsonNode&) { Succeed({}); }

void LogSender::SendLog(const std::string& name, const std::string& content, int category, const std::string& targetId,
                        const std::string& secondaryId, std::function<void()> onSuccess,
                        std::function<void()> onFail) {
    auto request = std::make_shared<LogSendRequest>(name, content, category, targetId, secondaryId);
    request->SetHandleError(false);
    // The callbacks are captured by value, so they do not depend on SendLog's arguments still
    // existing when an answer arrives. An empty callback is skipped, since calling an empty
    // std::function throws.
    request->SendRequest(
        [onSuccess](const LogSendResponseData&) {
            if (onSuccess) onSuccess();
        },
        [onFail](const std::string&) {
            if (onFail) onFail();
        });
}

}  // namespace Devtools
