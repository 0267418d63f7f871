#pragma once
// The account feature's main-server requests and the reply records they build.
#include <cstdint>
#include <memory>
#include <optional>
#include <string>

#include "foundation/JsonNode.h"
#include "server/GeneralPurposeMainServerRequest.h"
#include "server/MatchResultRequest.h"
#include "server/RefreshFCMTokenRequest.h"

namespace Features::Core::Authentication {

struct NoReplyData {};
using SignupMobileResponseData = NoReplyData;
using SigninMobileResponseData = NoReplyData;

struct RefreshTokenResponseData {
    explicit RefreshTokenResponseData(const Foundation::JsonNode& reply) : accessToken(reply.GetString("access")) {}
    const std::string& GetAccessToken() const { return accessToken; }
    std::string accessToken;
};

struct DoesAccountExistResponseData {
    explicit DoesAccountExistResponseData(const Foundation::JsonNode& reply) : doesItExist(reply.GetBoolean("detail", false)) {}
    bool DoesItExist() const { return doesItExist; }
    bool doesItExist;
};

struct GetProfileNameChangeCostResponseData {
    explicit GetProfileNameChangeCostResponseData(const Foundation::JsonNode& reply)
        : changeProfileCost(reply.GetInt("amount", 1000)) {}
    int GetChangeProfileCost() const { return changeProfileCost; }
    int changeProfileCost;
};

// A cosmetic as the profile shows it: the avatar, frame and name-plaque ids.
struct CosmeticProfileDataModel {
    std::string profileName;
    std::string avatarId;
    std::string frameId;
    std::string namePlaqueId;
};

struct OtherUserProfileDataStructure {
    int ID = 0;
    std::string Username, FirstName, LastName, TarveskID, ProfileName;
    int Xp = 0, CupCount = 0, Level = 0, LiberalWins = 0, LiberalLoses = 0, FascisWins = 0, FascismLoses = 0;
    std::optional<bool> IsSearchable;
    Authentication::CosmeticProfileDataModel CosmeticProfileDataModel;

    // The profile cache's JSON text, member names as the property names.
    std::string ToJsonText() const;
    static std::optional<OtherUserProfileDataStructure> FromJsonText(const std::string& text);
};

// Never throws; unreadable members keep their defaults.
struct OtherUserProfileResponseData {
    explicit OtherUserProfileResponseData(const Foundation::JsonNode& reply);
    const OtherUserProfileDataStructure& GetOtherProfileData() const { return data; }
    OtherUserProfileDataStructure data;
};

// Requests whose reply is parsed by a constructor from the JSON tree.
template <class Reply>
class AccountRequest : public GeneralPurposeMainServerRequest<Reply> {
public:
    using GeneralPurposeMainServerRequest<Reply>::GeneralPurposeMainServerRequest;
    void ManageSucceedResponse(const Foundation::JsonNode& response) override {
        if constexpr (std::is_same_v<Reply, NoReplyData>)
            this->Succeed({});
        else
            this->Succeed(Reply(response));
    }
};

// The three code requests: the fixed test code exists only in developer builds.
class CodeRequestBase {
protected:
    static std::string FakeQuery(bool mustIncludeFakeOTP);
};

// A code request's body: the number and this device.
class MobileCodeRequest : public AccountRequest<NoReplyData>, protected CodeRequestBase {
public:
    MobileCodeRequest(std::string mobileNumber, std::string deviceId, bool mustIncludeFakeOTP);
    HTTPRequestType GetRequestType() override { return HTTPRequestType::POST; }
    void AddParametersToJsonObject(Foundation::JsonObject& body) override;

protected:
    std::string mobileNumber_, deviceId_;
    bool mustIncludeFakeOTP_;
};

class SignupMobileRequest : public MobileCodeRequest {
public:
    using MobileCodeRequest::MobileCodeRequest;
    std::string GetLink() override { return "/api/player/signup/mobile/" + FakeQuery(mustIncludeFakeOTP_); }
};

class SigninMobileRequest : public MobileCodeRequest {
public:
    using MobileCodeRequest::MobileCodeRequest;
    std::string GetLink() override { return "/api/player/resend/mobile/" + FakeQuery(mustIncludeFakeOTP_); }
};

class SignupOrSigninMobileVerifyOTPRequest : public AccountRequest<SingleUserDataResponseData>, CodeRequestBase {
public:
    SignupOrSigninMobileVerifyOTPRequest(std::string mobileNumber, std::string otp, bool mustIncludeFakeOtp);
    std::string GetLink() override { return "/api/player/signup/mobile/verify/" + FakeQuery(mustIncludeFakeOtp_); }
    HTTPRequestType GetRequestType() override { return HTTPRequestType::POST; }
    void AddParametersToJsonObject(Foundation::JsonObject& body) override;
    void ManageSucceedResponse(const Foundation::JsonNode& response) override;

protected:
    bool IsReplySensitive() const override { return true; }

private:
    std::string mobileNumber_, otp_;
    bool mustIncludeFakeOtp_;
};

class DoesAccountExistRequest : public AccountRequest<DoesAccountExistResponseData> {
public:
    explicit DoesAccountExistRequest(std::string phoneNumber);
    std::string GetLink() override;
    HTTPRequestType GetRequestType() override { return HTTPRequestType::GET; }

private:
    std::string phoneNumber_;
};

class RefreshTokenRequest : public AccountRequest<RefreshTokenResponseData> {
public:
    RefreshTokenRequest(std::string refreshToken, std::string deviceId);
    std::string GetLink() override { return "/api/player/token/refresh/"; }
    HTTPRequestType GetRequestType() override { return HTTPRequestType::POST; }
    void AddParametersToJsonObject(Foundation::JsonObject& body) override;

protected:
    bool IsReplySensitive() const override { return true; }

private:
    std::string refreshToken_, deviceId_;
};

class SigninWithPassowrdTokenRequest : public AccountRequest<SingleUserDataResponseData> {
public:
    SigninWithPassowrdTokenRequest(std::string mobileNumber, std::string password, std::string version,
                                   std::string deviceId, std::string zone, int marketBundleId);
    std::string GetLink() override { return "/api/player/signin/mobile/"; }
    HTTPRequestType GetRequestType() override { return HTTPRequestType::POST; }
    void AddParametersToJsonObject(Foundation::JsonObject& body) override;

protected:
    bool IsReplySensitive() const override { return true; }

private:
    std::string mobileNumber_, password_, version_, deviceId_, zone_;
    int marketBundleId_;
};

// Own profile, update and name change: their replies carry the full profile.
class ProfileRequest : public AccountRequest<SingleUserDataResponseData> {
public:
    using AccountRequest::AccountRequest;

protected:
    bool IsReplySensitive() const override { return true; }
};

class GetThisUserProfileInfoRequest : public ProfileRequest {
public:
    explicit GetThisUserProfileInfoRequest(std::string id) : ProfileRequest(true), id_(std::move(id)) {}
    std::string GetLink() override { return "/api/player/" + id_ + "/"; }
    HTTPRequestType GetRequestType() override { return HTTPRequestType::GET; }

private:
    std::string id_;
};

class GetOtherUserProfileInfoRequest : public AccountRequest<OtherUserProfileResponseData> {
public:
    explicit GetOtherUserProfileInfoRequest(std::string id) : AccountRequest(true), id_(std::move(id)) {}
    std::string GetLink() override { return "/api/player/" + id_ + "/"; }
    HTTPRequestType GetRequestType() override { return HTTPRequestType::GET; }

private:
    std::string id_;
};

class EditProfileDataRequest : public ProfileRequest {
public:
    EditProfileDataRequest(std::string id, std::string profileName, std::string avatarID, std::string frameID,
                           std::string namePlaqueID, int ageClassificationCode, std::optional<bool> isSearchable);
    std::string GetLink() override { return "/api/player/" + id_ + "/update/"; }
    HTTPRequestType GetRequestType() override { return HTTPRequestType::POST; }
    void AddParametersToJsonObject(Foundation::JsonObject& body) override;

private:
    std::string id_, profileName_, avatarID_, frameID_, namePlaqueID_;
    int ageClassificationCode_;
    std::optional<bool> isSearchable_;
};

class EditProfileNameRequest : public ProfileRequest {
public:
    EditProfileNameRequest(std::string playerId, std::string profileName);
    std::string GetLink() override { return "/api/player/" + playerId_ + "/change/profile_name/"; }
    HTTPRequestType GetRequestType() override { return HTTPRequestType::POST; }
    void AddParametersToJsonObject(Foundation::JsonObject& body) override;

private:
    std::string playerId_, profileName_;
};

class ProfileNameChangeCostRetriever : public AccountRequest<GetProfileNameChangeCostResponseData> {
public:
    explicit ProfileNameChangeCostRetriever(std::string playerId) : AccountRequest(true), playerId_(std::move(playerId)) {}
    std::string GetLink() override { return "/api/player/" + playerId_ + "/change/profile_name/"; }
    HTTPRequestType GetRequestType() override { return HTTPRequestType::GET; }

private:
    std::string playerId_;
};

}  // namespace Features::Core::Authentication
