#include "meta/startup/AccountRequests.h"

#include "foundation/DataFields.h"
#include "foundation/DataManager.h"
#include "platform/core/Debug.h"
#include "platform/net/Url.h"
#include "server/UnityServerConnection.h"
#ifdef PARDAVEL_DEV_OPTIONS
#include "meta/startup/dev/FakeOtpSettings.h"
#endif

namespace Features::Core::Authentication {

std::string CodeRequestBase::FakeQuery(bool mustIncludeFakeOTP) {
#ifdef PARDAVEL_DEV_OPTIONS
    if (mustIncludeFakeOTP) return "?fake=" + Dev::FakeOtpSettings::Code();
#else
    (void)mustIncludeFakeOTP;  // a release build never asks for a fixed code
#endif
    return "";
}

MobileCodeRequest::MobileCodeRequest(std::string mobileNumber, std::string deviceId, bool mustIncludeFakeOTP)
    : AccountRequest(true), mobileNumber_(std::move(mobileNumber)), deviceId_(std::move(deviceId)),
      mustIncludeFakeOTP_(mustIncludeFakeOTP) {}

void MobileCodeRequest::AddParametersToJsonObject(Foundation::JsonObject& body) {
    body.Add("mobile_number", mobileNumber_);
    body.Add("device_id", deviceId_);
}

SignupOrSigninMobileVerifyOTPRequest::SignupOrSigninMobileVerifyOTPRequest(std::string mobileNumber, std::string otp,
                                                                           bool mustIncludeFakeOtp)
    : AccountRequest(true), mobileNumber_(std::move(mobileNumber)), otp_(std::move(otp)),
      mustIncludeFakeOtp_(mustIncludeFakeOtp) {}

void SignupOrSigninMobileVerifyOTPRequest::AddParametersToJsonObject(Foundation::JsonObject& body) {
    body.Add("mobile_number", mobileNumber_);
    body.Add("otp", otp_);  // the typed digits as text: a leading zero survives
}

void SignupOrSigninMobileVerifyOTPRequest::ManageSucceedResponse(const Foundation::JsonNode& response) {
    Succeed(SingleUserDataResponseData(response));
    // Stored after the caller heard of it; an absent or empty member keeps the stored token.
    const auto credentials = response["credentials"];
    const std::string access = credentials.GetString("access"), refresh = credentials.GetString("refresh");
    if (!access.empty()) UnityServerConnection::StoreAccessToken(access);
    if (!refresh.empty()) {
        if (auto data = Foundation::ServiceLocator::TryFind<Foundation::DataManager>())
            data->SetValueForFieldOfType<Foundation::DataFields::RefreshToken>(refresh);
    }
}

DoesAccountExistRequest::DoesAccountExistRequest(std::string phoneNumber)
    : AccountRequest(true), phoneNumber_(std::move(phoneNumber)) {}

std::string DoesAccountExistRequest::GetLink() {
    return "/api/player/exists/mobile/?mobile_number=" + Platform::Net::UrlEncode(phoneNumber_);
}

RefreshTokenRequest::RefreshTokenRequest(std::string refreshToken, std::string deviceId)
    : AccountRequest(false), refreshToken_(std::move(refreshToken)), deviceId_(std::move(deviceId)) {}

void RefreshTokenRequest::AddParametersToJsonObject(Foundation::JsonObject& body) {
    body.Add("refresh", refreshToken_);
    body.Add("device_id", deviceId_);
}

SigninWithPassowrdTokenRequest::SigninWithPassowrdTokenRequest(std::string mobileNumber, std::string password,
                                                               std::string version, std::string deviceId,
                                                               std::string zone, int marketBundleId)
    : AccountRequest(false), mobileNumber_(std::move(mobileNumber)), password_(std::move(password)),
      version_(std::move(version)), deviceId_(std::move(deviceId)), zone_(std::move(zone)),
      marketBundleId_(marketBundleId) {
    if (!version_.empty()) AppendHeader("version", version_);
    if (!zone_.empty()) AppendHeader("zone", zone_);
}

void SigninWithPassowrdTokenRequest::AddParametersToJsonObject(Foundation::JsonObject& body) {
    body.Add("mobile_number", mobileNumber_);
    body.Add("password", password_);
    body.Add("device_id", deviceId_);
    body.Add("bundle_id", marketBundleId_);
}

EditProfileDataRequest::EditProfileDataRequest(std::string id, std::string profileName, std::string avatarID,
                                               std::string frameID, std::string namePlaqueID, int ageClassificationCode,
                                               std::optional<bool> isSearchable)
    : ProfileRequest(true), id_(std::move(id)), profileName_(std::move(profileName)), avatarID_(std::move(avatarID)),
      frameID_(std::move(frameID)), namePlaqueID_(std::move(namePlaqueID)),
      ageClassificationCode_(ageClassificationCode), isSearchable_(isSearchable) {}

void EditProfileDataRequest::AddParametersToJsonObject(Foundation::JsonObject& body) {
    if (!profileName_.empty()) body.Add("profile_name", profileName_);
    if (!avatarID_.empty()) {
        Foundation::JsonObject avatar;
        avatar.Add("current", avatarID_);
        body.Add("avatar", avatar);
    }
    if (!frameID_.empty()) body.Add("frame", frameID_);
    if (!namePlaqueID_.empty()) body.Add("nameplate", namePlaqueID_);
    if (ageClassificationCode_ != -1) body.Add("age_range", ageClassificationCode_);
    if (isSearchable_) body.Add("is_searchable", *isSearchable_);
}

EditProfileNameRequest::EditProfileNameRequest(std::string playerId, std::string profileName)
    : ProfileRequest(true), playerId_(std::move(playerId)), profileName_(std::move(profileName)) {
    UseIdempotencyKey();  // a paid change: a re-send must not pay twice
}

void EditProfileNameRequest::AddParametersToJsonObject(Foundation::JsonObject& body) { body.Add("profile_name", profileName_); }

OtherUserProfileResponseData::OtherUserProfileResponseData(const Foundation::JsonNode& reply) {
    data.ID = reply.GetInt("id", 0);
    data.ProfileName = reply.GetString("profile_name");
    data.TarveskID = reply.GetString("tarvesk_id");
    data.CosmeticProfileDataModel = {data.ProfileName, reply["avatar"].GetString("current"), reply.GetString("frame"),
                                     reply.GetString("nameplate")};
    data.CupCount = reply.GetInt("cup", 0);
    data.LiberalWins = reply.GetInt("liberal_wins", 0);
    data.LiberalLoses = reply.GetInt("liberal_loses", 0);
    data.FascismLoses = reply.GetInt("fascism_loses", 0);
    data.FascisWins = reply.GetInt("fascism_wins", 0);
    data.IsSearchable = reply.GetBoolean("is_searchable", true);
}

std::string OtherUserProfileDataStructure::ToJsonText() const {
    Foundation::JsonObject o;
    o.Add("ID", ID);
    o.Add("Username", Username);
    o.Add("FirstName", FirstName);
    o.Add("LastName", LastName);
    o.Add("TarveskID", TarveskID);
    o.Add("ProfileName", ProfileName);
    o.Add("Xp", Xp);
    o.Add("CupCount", CupCount);
    o.Add("Level", Level);
    o.Add("LiberalWins", LiberalWins);
    o.Add("LiberalLoses", LiberalLoses);
    o.Add("FascisWins", FascisWins);
    o.Add("FascismLoses", FascismLoses);
    if (IsSearchable) o.Add("IsSearchable", *IsSearchable);
    Foundation::JsonObject cosmetic;
    cosmetic.Add("avatar", CosmeticProfileDataModel.avatarId);
    cosmetic.Add("frame", CosmeticProfileDataModel.frameId);
    cosmetic.Add("nameplate", CosmeticProfileDataModel.namePlaqueId);
    o.Add("CosmeticProfileDataModel", cosmetic);
    return o.ToJsonString();
}

std::optional<OtherUserProfileDataStructure> OtherUserProfileDataStructure::FromJsonText(const std::string& text) {
    auto j = Foundation::JsonNode::ParseJsonString(text);
    if (!j.IsObject()) return std::nullopt;
    OtherUserProfileDataStructure d;
    d.ID = j.GetInt("ID");
    d.Username = j.GetString("Username");
    d.FirstName = j.GetString("FirstName");
    d.LastName = j.GetString("LastName");
    d.TarveskID = j.GetString("TarveskID");
    d.ProfileName = j.GetString("ProfileName");
    d.Xp = j.GetInt("Xp");
    d.CupCount = j.GetInt("CupCount");
    d.Level = j.GetInt("Level");
    d.LiberalWins = j.GetInt("LiberalWins");
    d.LiberalLoses = j.GetInt("LiberalLoses");
    d.FascisWins = j.GetInt("FascisWins");
    d.FascismLoses = j.GetInt("FascismLoses");
    if (j["IsSearchable"].IsBoolean()) d.IsSearchable = j.GetBoolean("IsSearchable");
    const auto c = j["CosmeticProfileDataModel"];
    d.CosmeticProfileDataModel = {d.ProfileName, c.GetString("avatar"), c.GetString("frame"), c.GetString("nameplate")};
    return d;
}

}  // namespace Features::Core::Authentication
