#pragma once
// The account service: sign-up and sign-in by mobile number and code, the access token kept
// fresh, a silent sign-in with the stored password token when the refresh token is refused,
// and the profile operations other screens use.
#include <functional>
#include <memory>
#include <optional>
#include <string>

#include "foundation/AbstractSingleServiceInstaller.h"
#include "foundation/ApplicationSeams.h"
#include "foundation/BasicEventManager.h"
#include "foundation/GameEvents.h"
#include "meta/startup/AccountRequests.h"
#include "server/AccessTokenExpiredEvent.h"
#include "server/IAccessTokenRefresher.h"
#include "ui/Popup_Message.h"

namespace Features::Core::Authentication {

enum class AuthenticationStatus { LoggedIn = 0, NotLoggedIn = 1, LoginFailed = 2, Disconnected = 3, None = 4 };

PV_FIELDLESS_EVENT(AuthenticationEvent, "Features.Core.Authentication")
PV_FIELDLESS_EVENT(LoginSuccessEvent, "Features.Core.Authentication")

// The configuration asset of the test option (developer builds only read it).
struct UserAccountBuildOptions {
    bool mustIncludeFakeOtpUrl = false;
};

// Shown while a silent sign-in waits to reach the server again; closed when it gets through or
// is refused. At most one is open.
class ConnectionPopup : public Popup_Message {
public:
    explicit ConnectionPopup(std::string name = "ConnectionPopup") : Popup_Message(std::move(name)) {}
};

class UserAccountManager : public Foundation::IUserAccountManager,
                           public IAccessTokenRefresher,
                           public Foundation::EventListener {
public:
    using Action = std::function<void()>;
    static constexpr const char* ThrottledDetail = "Request was throttled. Expected available in 7768 seconds";
    static constexpr const char* InvalidRefreshDetail = "Token is invalid or expired";
    // Back-off of a silent sign-in that could not reach the server.
    static constexpr double FirstBackOffSeconds = 1, LongestBackOffSeconds = 30;

    explicit UserAccountManager(UserAccountBuildOptions options = {});
    ~UserAccountManager() override;

    void RequestSignupCode(const std::string& mobileNumber, Action onComplete, Action onFail);
    void RequestSigninCode(const std::string& mobileNumber, Action onComplete, Action onFail);
    void VerifyOneTimeCode(const std::string& mobileNumber, const std::string& code, Action onComplete, Action onFail);
    void CheckAccountExists(const std::string& mobileNumber, std::function<void(bool)> onResult, Action onFail);
    void FetchOwnProfile(Action onComplete, Action onFail) override;
    void FetchOtherProfile(std::function<void(const OtherUserProfileDataStructure&)> onComplete, Action onFail,
                           const std::string& id, bool mustShowLoadingOverlay);
    // The match screen's seam: the profile as the profile cache's JSON text, no overlay.
    void FetchOtherProfile(const std::string& serverId, std::function<void(const std::string&)> onComplete,
                           std::function<void()> onFail) override;
    void EditCosmeticProfile(const CosmeticProfileDataModel& model, Action onSuccess, Action onFail);
    void SetAgeRange(int ageRangeCode, Action onSuccess, Action onFail);
    // onFail with the failure text (the server's refusal body, when it answered).
    void SendProfileNameChange(const std::string& profileName, Action onSuccess, std::function<void(const std::string&)> onFail);
    void FetchNameChangeCost(std::function<void(int)> onSuccess, Action onFail);
    // onSuccess after a successful sign-in; onFail after three explicit refusals in a row.
    void SignInAgain(Action onSuccess, Action onFail = nullptr);
    void RefreshAccessToken(std::function<void(bool refreshed)> done) override;
    void Logout();
    void WipeDataAndRestart();
    AuthenticationStatus GetAuthenticationStatus() const { return authenticationStatus; }
    bool IsLoggedIn() const { return authenticationStatus == AuthenticationStatus::LoggedIn; }
    void SetMustIncludeFakeOtp(bool on);

    // The resend gate: false while the stored moment has not passed for the same number.
    static bool CanResendCode(const std::string& mobileNumber);

    void OnEvent(const Foundation::GameEvent& gameEvent, const void* sender) override;

    int SignInRetryCount() const { return signInRetryCount; }
    double CurrentBackOffSeconds() const { return backOffSeconds_; }

private:
    std::string DeviceId() const;
    std::string Id() const;
    void AttemptSignIn(std::shared_ptr<Action> onSuccess, std::shared_ptr<Action> onFail);
    void SignOutLocally();
    void SendProfileEdit(std::shared_ptr<EditProfileDataRequest> request, Action onSuccess, Action onFail);
    static void ShowPopup(const std::string& title, const std::string& content);
    static void ShowConnectionPopup(bool on);

    AuthenticationStatus authenticationStatus = AuthenticationStatus::None;
    std::string applicationVersionAsIntegerUsedForAuthentication;
    bool mustIncludeFakeOTP = false;
    int signInRetryCount = 0;
    double backOffSeconds_ = 0;
    std::shared_ptr<bool> alive_ = std::make_shared<bool>(true);
};

class UserAccountManager_ServiceInstaller : public Foundation::AbstractSingleServiceInstaller {
public:
    void Install() override;
};

// Registers this feature's installers by name (application metadata, the account manager).
void RegisterStartupInstallers();

}  // namespace Features::Core::Authentication
