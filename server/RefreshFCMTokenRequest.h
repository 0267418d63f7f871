#pragma once
// Sends the push token of this device to the main server.
#include <string>

#include "server/GeneralPurposeMainServerRequest.h"

struct RefreshFCMTokenResponseData {};

class RefreshFCMTokenRequest : public GeneralPurposeMainServerRequest<RefreshFCMTokenResponseData> {
public:
    RefreshFCMTokenRequest(std::string profileName, std::string deviceId, std::string token);

    std::string GetLink() override { return "/api/fcm/"; }
    HTTPRequestType GetRequestType() override { return HTTPRequestType::POST; }
    void AddParametersToJsonObject(Foundation::JsonObject& body) override;
    // The reply body is ignored.
    void ManageSucceedResponse(const Foundation::JsonNode& response) override;

private:
    std::string profileName_;
    std::string deviceId_;
    std::string token_;
};
