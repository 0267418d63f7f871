#pragma once
// The account feature's main-server requests and the reply records they build.
#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <type_traits>
#include <utility>
#include <vector>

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

// One path segment of a route, from text that may come from elsewhere (another player's id):
// percent-encoded, dots too, so it cannot leave its segment.
std::string RouteSegment(const std::string& text);
// "/api/player/<id>/<tail>".
std::string PlayerRoute(const std::string& id, const std::string& tail);

using AccountRequestBody = std::vector<std::pair<std::string, Foundation::JsonNode>>;
// Replies holding tokens are never logged.
enum class ReplyHolds { Nothing, Secrets };

// Every account request: method, route and body are fixed when it is made, and the reply
// record is built by its constructor from the JSON tree.
template <class Reply>
class AccountRequest : public GeneralPurposeMainServerRequest<Reply> {
public:
    using Body = AccountRequestBody;

    AccountRequest(bool withToken, HTTPRequestType type, std::string link, Body body = {},
                   ReplyHolds reply = ReplyHolds::Nothing)
        : GeneralPurposeMainServerRequest<Reply>(withToken), type_(type), link_(std::move(link)),
          body_(std::move(body)), sensitive_(reply == ReplyHolds::Secrets) {}

    std::string GetLink() override { return link_; }
    HTTPRequestType GetRequestType() override { return type_; }
    void AddParametersToJsonObject(Foundation::JsonObject& body) override {
        for (const auto& member : body_) body.Add(member.first, member.second);
    }
    void ManageSucceedResponse(const Foundation::JsonNode& response) override {
        if constexpr (std::is_same_v<Reply, NoReplyData>)
            this->Succeed({});
        else
            this->Succeed(Reply(response));
    }

protected:
    bool IsReplySensitive() const override { return sensitive_; }

private:
    HTTPRequestType type_;
    std::string link_;
    Body body_;
    bool sensitive_;
};

// The fixed test code of the three code requests exists only in developer builds.
std::string FakeOtpQuery(bool mustIncludeFakeOTP);

// A code request: the number and this device.
class SignupMobileRequest : public AccountRequest<NoReplyData> {
public:
    SignupMobileRequest(std::string mobileNumber, std::string deviceId, bool mustIncludeFakeOTP);
};

class SigninMobileRequest : public AccountRequest<NoReplyData> {
public:
    SigninMobileRequest(std::string mobileNumber, std::string deviceId, bool mustIncludeFakeOTP);
};

class SignupOrSigninMobileVerifyOTPRequest : public AccountRequest<SingleUserDataResponseData> {
public:
    SignupOrSigninMobileVerifyOTPRequest(std::string mobileNumber, std::string otp, bool mustIncludeFakeOtp);
    void ManageSucceedResponse(const Foundation::JsonNode& response) override;
};

class DoesAccountExistRequest : public AccountRequest<DoesAccountExistResponseData> {
public:
    explicit DoesAccountExistRequest(std::string phoneNumber);
};

class RefreshTokenRequest : public AccountRequest<RefreshTokenResponseData> {
public:
    RefreshTokenRequest(std::string refreshToken, std::string deviceId);
};

class SigninWithPassowrdTokenRequest : public AccountRequest<SingleUserDataResponseData> {
public:
    SigninWithPassowrdTokenRequest(std::string mobileNumber, std::string password, std::string version,
                                   std::string deviceId, std::string zone, int marketBundleId);
};

class GetThisUserProfileInfoRequest : public AccountRequest<SingleUserDataResponseData> {
public:
    explicit GetThisUserProfileInfoRequest(std::string id);
};

class GetOtherUserProfileInfoRequest : public AccountRequest<OtherUserProfileResponseData> {
public:
    explicit GetOtherUserProfileInfoRequest(std::string id);
};

class EditProfileDataRequest : public AccountRequest<SingleUserDataResponseData> {
public:
    EditProfileDataRequest(std::string id, std::string profileName, std::string avatarID, std::string frameID,
                           std::string namePlaqueID, int ageClassificationCode, std::optional<bool> isSearchable);
};

class EditProfileNameRequest : public AccountRequest<SingleUserDataResponseData> {
public:
    EditProfileNameRequest(std::string playerId, std::string profileName);
};

class ProfileNameChangeCostRetriever : public AccountRequest<GetProfileNameChangeCostResponseData> {
public:
    explicit ProfileNameChangeCostRetriever(std::string playerId);
};

}  // namespace Features::Core::Authentication
