/*
 * Posts the device's push token with its profile name and device id, always marked as active and
 * of type "android".
 */
#include "server/RefreshFCMTokenRequest.h"

RefreshFCMTokenRequest::RefreshFCMTokenRequest(std::string profileName, std::string deviceId, std::string token)
    : GeneralPurposeMainServerRequest(true, "NaN"),
      profileName_(std::move(profileName)),
      deviceId_(std::move(deviceId)),
      token_(std::move(token)) {}

void RefreshFCMTokenRequest::AddParametersToJsonObject(Foundation::JsonObject& body) {
    body.Add("name", profileName_);
    body.Add("registration_id", token_);
    body.Add("device_id", deviceId_);
    body.Add("active", true);
    body.Add("type", "android");
}

// Succeed must be called even without data, because a handler that returns no result fails the
// send.
void RefreshFCMTokenRequest::ManageSucceedResponse(const Foundation::JsonNode&) { Succeed({}); }
