/*
 * Builds the account feature's requests to the main server and converts player profiles to and
 * from JSON. Each constructor hands token use, HTTP method, route, body and reply sensitivity to
 * the AccountRequest base, which gives them out when asked and turns a successful reply into its
 * record. Player ids reach a route through PlayerRoute, and the three code requests end theirs
 * with FakeOtpQuery. The profile record has two JSON forms with different member names: the
 * server's reply, which is only read, and the cache text, which is written and read back here.
 */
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

// Dots are replaced after the encoding, because a %2E put in earlier would have its percent sign
// encoded again, to %252E. An id of ".." comes out as "%2E%2E".
std::string RouteSegment(const std::string& text) {
    std::string out;
    for (char c : Platform::Net::UrlEncode(text)) out += c == '.' ? std::string("%2E") : std::string(1, c);
    return out;
}

// Only the id is encoded; the tail is added as it stands, so it must be fixed route text with its
// own closing slash. Id "7" with "update/" gives "/api/player/7/update/", and an empty tail gives
// "/api/player/7/".
std::string PlayerRoute(const std::string& id, const std::string& tail) {
    return "/api/player/" + RouteSegment(id) + "/" + tail;
}

// The result brings its own question mark, so it fits only at the end of a route that has no query
// yet. When empty, it leaves the route unchanged.
std::string FakeOtpQuery(bool mustIncludeFakeOTP) {
#ifdef PARDAVEL_DEV_OPTIONS
    if (mustIncludeFakeOTP) return "?fake=" + Dev::FakeOtpSettings::Code();
#else
    (void)mustIncludeFakeOTP;  // a release build never asks for a fixed code
#endif
    return "";
}

namespace {
using HTTP = HTTPRequestType;
constexpr auto Secrets = ReplyHolds::Secrets;
}  // namespace

SignupMobileRequest::SignupMobileRequest(std::string mobileNumber, std::string deviceId, bool mustIncludeFakeOTP)
    : AccountRequest(true, HTTP::POST, "/api/player/signup/mobile/" + FakeOtpQuery(mustIncludeFakeOTP),
                     {{"mobile_number", mobileNumber}, {"device_id", deviceId}}) {}

// Differs from the signup request only in its route; the body is the same.
SigninMobileRequest::SigninMobileRequest(std::string mobileNumber, std::string deviceId, bool mustIncludeFakeOTP)
    : AccountRequest(true, HTTP::POST, "/api/player/resend/mobile/" + FakeOtpQuery(mustIncludeFakeOTP),
                     {{"mobile_number", mobileNumber}, {"device_id", deviceId}}) {}

// The typed digits go as text: a leading zero survives.
SignupOrSigninMobileVerifyOTPRequest::SignupOrSigninMobileVerifyOTPRequest(std::string mobileNumber, std::string otp,
                                                                           bool mustIncludeFakeOtp)
    : AccountRequest(true, HTTP::POST, "/api/player/signup/mobile/verify/" + FakeOtpQuery(mustIncludeFakeOtp),
                     {{"mobile_number", mobileNumber}, {"otp", otp}}, Secrets) {}

// Replaces the base's handling, so it has to call Succeed itself. Code that runs from Succeed
// still finds the previous tokens in the store.
void SignupOrSigninMobileVerifyOTPRequest::ManageSucceedResponse(const Foundation::JsonNode& response) {
    Succeed(SingleUserDataResponseData(response));
    // Stored after the caller heard of it; an absent or empty member keeps the stored token.
    const auto credentials = response["credentials"];
    const std::string access = credentials.GetString("access"), refresh = credentials.GetString("refresh");
    if (!access.empty()) UnityServerConnection::StoreAccessToken(access);
    if (!refresh.empty()) {
        // Without a registered DataManager the refresh token is dropped silently.
        if (auto data = Foundation::ServiceLocator::TryFind<Foundation::DataManager>())
            data->SetValueForFieldOfType<Foundation::DataFields::RefreshToken>(refresh);
    }
}

// The number travels in the query, where a bare plus sign is commonly read as a space; encoded, it
// goes as %2B.
DoesAccountExistRequest::DoesAccountExistRequest(std::string phoneNumber)
    : AccountRequest(true, HTTP::GET, "/api/player/exists/mobile/?mobile_number=" + Platform::Net::UrlEncode(phoneNumber)) {}

// Made with the token flag off: the refresh token in the body is the credential here, and the
// reply brings the new access token, hence Secrets.
RefreshTokenRequest::RefreshTokenRequest(std::string refreshToken, std::string deviceId)
    : AccountRequest(false, HTTP::POST, "/api/player/token/refresh/", {{"refresh", refreshToken}, {"device_id", deviceId}},
                     Secrets) {}

SigninWithPassowrdTokenRequest::SigninWithPassowrdTokenRequest(std::string mobileNumber, std::string password,
                                                               std::string version, std::string deviceId,
                                                               std::string zone, int marketBundleId)
    : AccountRequest(false, HTTP::POST, "/api/player/signin/mobile/",
                     {{"mobile_number", mobileNumber}, {"password", password}, {"device_id", deviceId},
                      {"bundle_id", marketBundleId}},
                     Secrets) {
    // Version and zone go as headers, not in the body, and an empty one is left out instead of
    // being sent blank.
    if (!version.empty()) AppendHeader("version", version);
    if (!zone.empty()) AppendHeader("zone", zone);
}

// Method and route equal those of the next request; the reply record and the Secrets mark tell
// them apart, so one cannot stand in for the other.
GetThisUserProfileInfoRequest::GetThisUserProfileInfoRequest(std::string id)
    : AccountRequest(true, HTTP::GET, PlayerRoute(id, ""), {}, Secrets) {}

GetOtherUserProfileInfoRequest::GetOtherUserProfileInfoRequest(std::string id)
    : AccountRequest(true, HTTP::GET, PlayerRoute(id, "")) {}

namespace {

// Only what was given goes into the update.
AccountRequestBody ProfileEditBody(const std::string& profileName, const std::string& avatarID,
                                                  const std::string& frameID, const std::string& namePlaqueID,
                                                  int ageClassificationCode, std::optional<bool> isSearchable) {
    // Empty text, -1 and an unset optional each mean "not given". A name "Ann" with age code 3 and
    // nothing else yields just profile_name and age_range. Because of this, a text member cannot
    // be cleared through this update.
    AccountRequestBody body;
    if (!profileName.empty()) body.emplace_back("profile_name", profileName);
    if (!avatarID.empty()) {
        // The avatar id is nested under "current", the same shape the profile reply is read from,
        // while frame and nameplate are plain values.
        Foundation::JsonObject avatar;
        avatar.Add("current", avatarID);
        body.emplace_back("avatar", avatar);
    }
    if (!frameID.empty()) body.emplace_back("frame", frameID);
    if (!namePlaqueID.empty()) body.emplace_back("nameplate", namePlaqueID);
    if (ageClassificationCode != -1) body.emplace_back("age_range", ageClassificationCode);
    // Tests whether a value was given, not the value itself, so false is sent too.
    if (isSearchable) body.emplace_back("is_searchable", *isSearchable);
    return body;
}

}  // namespace

// The body is built before the base object exists, so ProfileEditBody must not depend on this
// object's state.
EditProfileDataRequest::EditProfileDataRequest(std::string id, std::string profileName, std::string avatarID,
                                               std::string frameID, std::string namePlaqueID, int ageClassificationCode,
                                               std::optional<bool> isSearchable)
    : AccountRequest(true, HTTP::POST, PlayerRoute(id, "update/"),
                     ProfileEditBody(profileName, avatarID, frameID, namePlaqueID, ageClassificationCode, isSearchable),
                     Secrets) {}

EditProfileNameRequest::EditProfileNameRequest(std::string playerId, std::string profileName)
    : AccountRequest(true, HTTP::POST, PlayerRoute(playerId, "change/profile_name/"), {{"profile_name", profileName}},
                     Secrets) {
    UseIdempotencyKey();  // a paid change: a re-send must not pay twice
}

// Shares its route with the name change: GET asks the price, POST makes the change. A reply
// without an amount counts as 1000.
ProfileNameChangeCostRetriever::ProfileNameChangeCostRetriever(std::string playerId)
    : AccountRequest(true, HTTP::GET, PlayerRoute(playerId, "change/profile_name/")) {}

// Username, FirstName, LastName, Xp and Level are not read from this reply and keep their
// defaults.
OtherUserProfileResponseData::OtherUserProfileResponseData(const Foundation::JsonNode& reply) {
    data.ID = reply.GetInt("id", 0);
    data.ProfileName = reply.GetString("profile_name");
    data.TarveskID = reply.GetString("tarvesk_id");
    // Copies the profile name read above, so it has to stay after that line.
    data.CosmeticProfileDataModel = {data.ProfileName, reply["avatar"].GetString("current"), reply.GetString("frame"),
                                     reply.GetString("nameplate")};
    data.CupCount = reply.GetInt("cup", 0);
    data.LiberalWins = reply.GetInt("liberal_wins", 0);
    data.LiberalLoses = reply.GetInt("liberal_loses", 0);
    data.FascismLoses = reply.GetInt("fascism_loses", 0);
    data.FascisWins = reply.GetInt("fascism_wins", 0);
    // A missing flag counts as searchable, so the optional is always set on this path, unlike in a
    // record read from the cache.
    data.IsSearchable = reply.GetBoolean("is_searchable", true);
}

// The member names must match those in FromJsonText exactly; a name changed on one side alone
// loses that value on the next read.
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
    // An unset flag is left out, which lets the reader tell "unknown" from false.
    if (IsSearchable) o.Add("IsSearchable", *IsSearchable);
    Foundation::JsonObject cosmetic;
    cosmetic.Add("avatar", CosmeticProfileDataModel.avatarId);
    cosmetic.Add("frame", CosmeticProfileDataModel.frameId);
    cosmetic.Add("nameplate", CosmeticProfileDataModel.namePlaqueId);
    o.Add("CosmeticProfileDataModel", cosmetic);
    return o.ToJsonString();
}

// Text that does not parse to a JSON object gives nullopt, so callers have to check before using
// the record.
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
    // The type is tested first, so a missing or non-boolean member leaves the flag unset instead
    // of turning it into false.
    if (j["IsSearchable"].IsBoolean()) d.IsSearchable = j.GetBoolean("IsSearchable");
    const auto c = j["CosmeticProfileDataModel"];
    // The cache text holds no separate name for the cosmetic record; it is filled from
    // ProfileName, which must already have been read.
    d.CosmeticProfileDataModel = {d.ProfileName, c.GetString("avatar"), c.GetString("frame"), c.GetString("nameplate")};
    return d;
}

}  // namespace Features::Core::Authentication
