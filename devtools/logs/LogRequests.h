#pragma once
// The two uploads to the main server's log route ("/api/common/log/", POST, with the access
// token): the player's encrypted report and a log saver's batch.
#include <functional>
#include <string>

#include "server/GeneralPurposeMainServerRequest.h"

namespace Devtools {

struct SendPlayerLogResponseData {
    // Logs the warning "SendPlayerLogResponseData " + the reply's JSON text.
    explicit SendPlayerLogResponseData(const Foundation::JsonNode& reply);
    static constexpr const char* TypeName = "SendPlayerLogResponseData";
};

class SendPlayerLogRequest : public GeneralPurposeMainServerRequest<SendPlayerLogResponseData> {
public:
    SendPlayerLogRequest(int category, std::string content, std::string name, std::string config = "");
    std::string GetLink() override { return "/api/common/log/"; }
    HTTPRequestType GetRequestType() override { return HTTPRequestType::POST; }
    void AddParametersToJsonObject(Foundation::JsonObject& body) override;
    void ManageSucceedResponse(const Foundation::JsonNode& response) override;

private:
    int category_;
    std::string content_, name_, config_;
};

struct LogSendResponseData {};

class LogSendRequest : public GeneralPurposeMainServerRequest<LogSendResponseData> {
public:
    LogSendRequest(std::string name, std::string content, int category, std::string targetId, std::string secondaryId);
    std::string GetLink() override { return "/api/common/log/"; }
    HTTPRequestType GetRequestType() override { return HTTPRequestType::POST; }
    void AddParametersToJsonObject(Foundation::JsonObject& body) override;
    void ManageSucceedResponse(const Foundation::JsonNode& response) override;

private:
    std::string name_, content_;
    int category_;
    std::string targetId_, secondaryId_;
};

class LogSender {
public:
    // Sends a batch with the request's error handling off; the error text is dropped.
    static void SendLog(const std::string& name, const std::string& content, int category, const std::string& targetId,
                        const std::string& secondaryId, std::function<void()> onSuccess,
                        std::function<void()> onFail);
};

}  // namespace Devtools
