/*
 * Runs the player's account against the server: codes by mobile number, sign-in, token refresh and
 * profile requests. Each operation builds a request, sends it and answers through callbacks, while
 * credentials are kept in data fields that are read again whenever a request is built. When a
 * refresh token is refused, RefreshAccessToken falls back to SignInAgain, which repeats
 * AttemptSignIn until it succeeds or the server has refused three times. Replies that touch the
 * manager first check a weak reference to alive_, because they can arrive after it is destroyed.
 */
#include "meta/startup/UserAccountManager.h"

#include <algorithm>

#include "foundation/ApplicationManager.h"
#include "foundation/ApplicationManagerSceneController.h"
#include "foundation/DataFields.h"
#include "foundation/DataManager.h"
#include "foundation/FeatureLevelCacheScheduler.h"
#include "foundation/GeneralPurposePopupAndStateManager.h"
#include "foundation/GlobalActionRunner.h"
#include "foundation/ServiceLocator.h"
#include "foundation/Utility.h"
#include "meta/economy/WalletServices.h"
#include "meta/startup/ApplicationMetaDataContainer.h"
#include "meta/startup/ResponsePresets.h"
#include "platform/core/Debug.h"
#include "platform/core/UtcClock.h"
#include "server/UnityServerConnection.h"
#include "ui/InputFieldChecker.h"
#include "ui/GeneralStaticTexts.h"
#include "ui/LoadingOverlay.h"
#include "ui/MessagePopupTitleAndContentContainer.h"
#include "ui/Popup_Message.h"

namespace Features::Core::Authentication {

namespace Fields = Foundation::DataFields;

namespace {

std::shared_ptr<Foundation::DataManager> Data() { return Foundation::ServiceLocator::TryFind<Foundation::DataManager>(); }

// Takes the value from the DataManager when one is registered, and otherwise loads the field
// straight from persistent data, so account code also works without that service.
template <class Field>
auto Read() {
    if (auto d = Data()) return d->GetFieldOfType<Field>().value;
    Field stored;
    stored.ReadPersistentData();
    return stored.value;
}

// Mirrors Read: the value goes through the DataManager if there is one, so that its copy and later
// reads agree, and otherwise through a field of its own.
template <class Field, class V>
void Write(const V& value) {
    if (auto d = Data()) {
        d->SetValueForFieldOfType<Field>(value);
        return;
    }
    Field stored;
    stored.SetValue(value);
}

int64_t UtcNowSeconds() {
    using namespace std::chrono;
    // The cast drops the fraction: 10.9 seconds becomes 10.
    return duration_cast<seconds>(Platform::UtcClock::Now().time_since_epoch()).count();
}

// Replies the server gives to credentials it refuses (as opposed to an unreachable server).
bool IsExplicitRefusal(const std::string& failureText) {
    // Just these three codes count against the stored credentials. A failure with another code, or
    // with none, makes AttemptSignIn wait and retry instead of moving towards a sign-out.
    const auto reply = MainServerRequest::DecodeFailure(failureText);
    return reply.code == "authentication_failed" || reply.code == "user_not_found" || reply.code == "token_not_valid";
}

// Lets callers pass an empty callback; calling an empty std::function directly would throw.
void Run(const UserAccountManager::Action& a) {
    if (a) a();
}

}  // namespace

UserAccountManager::UserAccountManager(UserAccountBuildOptions options) {
    // Read once, so silent sign-ins send the version that was stored when the manager was built.
    applicationVersionAsIntegerUsedForAuthentication = Read<Fields::ApplicationVersion>();
#ifdef PARDAVEL_DEV_OPTIONS
    mustIncludeFakeOTP = options.mustIncludeFakeOtpUrl;
#else
    (void)options;  // a release build never asks for a fixed code
#endif
    // Without an event manager the account service still works; it just receives no events.
    if (auto events = Foundation::ServiceLocator::TryFind<Foundation::BasicEventManager>()) events->Register(this);
}

UserAccountManager::~UserAccountManager() = default;  // the listener leaves the event manager by itself

void UserAccountManager::SetMustIncludeFakeOtp(bool on) {
#ifdef PARDAVEL_DEV_OPTIONS
    mustIncludeFakeOTP = on;
#else
    (void)on;
#endif
}

// The metadata container's answer comes first; the stored field serves when that service is not
// registered.
std::string UserAccountManager::DeviceId() const {
    if (auto meta = Foundation::ServiceLocator::TryFind<ApplicationMetaData::ApplicationMetaDataContainer>())
        return meta->GetDeviceId();
    return Read<Fields::DeviceID>();
}

// Read at each call, so a request built after SignOutLocally no longer carries the old id.
std::string UserAccountManager::Id() const { return Read<Fields::ID>(); }

// Does nothing without a popup manager, so callers must not count on the player having seen the
// message.
void UserAccountManager::ShowPopup(const std::string& title, const std::string& content) {
    auto* popups = Foundation::PrimitiveGameManager::PopupAndStateManagerInstance;
    if (!popups) return;
    if (auto* popup = popups->OpenPopup<Popup_Message>()) popup->Setup(title, content, "تایید");
}

// Can be called repeatedly with the same value: each retry asks for the popup again, and one
// already open is left as it is. Closing when none is open does nothing.
void UserAccountManager::ShowConnectionPopup(bool on) {
    auto* popups = Foundation::PrimitiveGameManager::PopupAndStateManagerInstance;
    if (!popups) return;
    auto* open = popups->GetPopup<ConnectionPopup>();
    if (!on) {
        if (open) popups->ClosePopup(open, 0);
        return;
    }
    if (open) return;
    if (auto* popup = popups->OpenPopup<ConnectionPopup>())
        popup->Setup(MessagePopupTitleAndContentContainer::title_internetIsntConnected, GeneralStaticTexts::RetryingConnection);
}

// Blocks when the stored moment has not passed and the number is the stored one. With 1000 stored,
// the same number is blocked at second 1000 and let through at 1001, while another number passes
// at once. Numbers are compared as exact text, so another spelling counts as another number.
bool UserAccountManager::CanResendCode(const std::string& mobileNumber) {
    if (UtcNowSeconds() <= Read<Fields::NextCodeResendTime>() && mobileNumber == Read<Fields::MobileNumber>()) return false;
    // A passed gate is also cleared, so this function changes stored data: later calls go through
    // until a new moment is stored.
    Write<Fields::NextCodeResendTime>(int64_t(0));
    return true;
}

// Unlike RequestSigninCode, this has no resend gate and does not store the number.
void UserAccountManager::RequestSignupCode(const std::string& mobileNumber, Action onComplete, Action onFail) {
    auto request = std::make_shared<SignupMobileRequest>(mobileNumber, DeviceId(), mustIncludeFakeOTP);
    request->SetHandleError(true);
    for (const char* code : {ThrottledDetail, "throttled"})
        request->AddSpecificError(code, [](const std::string&) { ShowPopup("خطا در ثبت نام", "لطفا بعدا مجددا تلاش کنید."); });
    request->SendRequest([onComplete](const NoReplyData&) { Run(onComplete); }, [onFail](const std::string&) { Run(onFail); });
    // Set once the request has been handed over, without waiting for the reply: asking for a code
    // leaves the player signed out until VerifyOneTimeCode succeeds.
    authenticationStatus = AuthenticationStatus::NotLoggedIn;
}

void UserAccountManager::RequestSigninCode(const std::string& mobileNumber, Action onComplete, Action onFail) {
    // A blocked resend is reported as success, so the caller moves on to code entry as if a new
    // code had been sent. No request goes out and the status stays as it was.
    if (!CanResendCode(mobileNumber)) {
        Run(onComplete);  // the code sent earlier is still valid
        return;
    }
    // Stored before sending, and kept even if the request fails. CanResendCode compares against
    // this number and AttemptSignIn signs in with it.
    Write<Fields::MobileNumber>(mobileNumber);
    auto request = std::make_shared<SigninMobileRequest>(mobileNumber, DeviceId(), mustIncludeFakeOTP);
    request->SetHandleError(false);
    request->SendRequest([onComplete](const NoReplyData&) { Run(onComplete); }, [onFail](const std::string&) { Run(onFail); });
    authenticationStatus = AuthenticationStatus::NotLoggedIn;
}

// Ends the code flow and sets the status from the reply. If the manager is gone by then, neither
// callback runs.
void UserAccountManager::VerifyOneTimeCode(const std::string& mobileNumber, const std::string& code, Action onComplete,
                                           Action onFail) {
    auto request = std::make_shared<SignupOrSigninMobileVerifyOTPRequest>(mobileNumber, code, mustIncludeFakeOTP);
    request->SetHandleError(true);
    request->AddSpecificError("otp_expired", [](const std::string&) { ShowPopup("خطا", "کد تایید منقضی شده است."); });
    std::weak_ptr<bool> alive = alive_;
    // The lambdas capture a raw this, which is why alive is checked before any member is touched.
    request->SendRequest(
        [this, alive, onComplete](const SingleUserDataResponseData&) {
            if (alive.expired()) return;
            Write<Fields::IsUserAuthenticatedProperly>(-1);
            // Set before the callback, so that code run by onComplete already sees IsLoggedIn as
            // true.
            authenticationStatus = AuthenticationStatus::LoggedIn;
            Run(onComplete);
        },
        [this, alive, onFail](const std::string&) {
            if (alive.expired()) return;
            authenticationStatus = AuthenticationStatus::LoginFailed;
            Run(onFail);
        });
}

void UserAccountManager::CheckAccountExists(const std::string& mobileNumber, std::function<void(bool)> onResult, Action onFail) {
    // One account for every spelling of a number: the canonical form is sent (and stored).
    const std::string number = InputFieldChecker::CanonicalPhoneNumber(mobileNumber).value_or(mobileNumber);
    auto request = std::make_shared<DoesAccountExistRequest>(number);
    request->SetHandleError(true);
    for (const char* code : {ThrottledDetail, "throttled"})
        request->AddSpecificError(code, [](const std::string&) { ShowPopup("خطا در ثبت نام", "لطفا بعدا مجددا تلاش کنید."); });
    // Neither lambda uses the manager, so the answer is delivered even if the manager has been
    // destroyed.
    request->SendRequest(
        [onResult](const DoesAccountExistResponseData& reply) {
            if (onResult) onResult(reply.DoesItExist());
        },
        [onFail](const std::string&) { Run(onFail); });
}

// Reloads the player's own profile and announces it. The reply's data is not passed on: onComplete
// just learns that the request succeeded.
void UserAccountManager::FetchOwnProfile(Action onComplete, Action onFail) {
    auto request = std::make_shared<GetThisUserProfileInfoRequest>(Id());
    request->SetHandleError(true);
    // Reached only by a transport that hands a 401 to the success path; this one finds expiry
    // through token_not_valid instead.
    request->AddSpecificCode(401, [weak = std::weak_ptr<GetThisUserProfileInfoRequest>(request)](const std::string&) {
        if (auto r = weak.lock()) Foundation::EventManager::PropagateIfRegistered(AccessTokenExpiredEvent{}, r.get());
    });
    std::weak_ptr<bool> alive = alive_;
    request->SendRequest(
        [this, alive, onComplete](const SingleUserDataResponseData&) {
            if (alive.expired()) return;
            // Listeners hear of the new profile before onComplete runs.
            Foundation::EventManager::PropagateIfRegistered(Manager::Events::UserProfileWasUpdated{}, this);
            Run(onComplete);
        },
        [onFail](const std::string& text) {
            Platform::Debug::Log("[UserAccountManager]: GetProf Failed: " + MainServerRequest::DecodeFailure(text).code);
            Run(onFail);
        });
}

// Answers from a cache kept per player id when it can, and otherwise asks the server. On a cache
// hit, onComplete runs before this function returns, so callers must be ready for both timings.
void UserAccountManager::FetchOtherProfile(std::function<void(const OtherUserProfileDataStructure&)> onComplete,
                                           Action onFail, const std::string& id, bool mustShowLoadingOverlay) {
    Foundation::FeatureLevelCacheScheduler cache;
    const std::string key = "other_profile_cache" + id;
    auto [fresh, text] = cache.ShouldUseCachedDataAndIfYesIncludeDataInResponse(key);
    if (fresh) {
        // Cached text that does not parse is treated as a miss and falls through to a new request.
        if (auto cached = OtherUserProfileDataStructure::FromJsonText(text)) {
            if (onComplete) onComplete(*cached);
            return;
        }
    }
    // Looked up after the cache check, so a cached answer never flashes the overlay. The holder
    // token must be given back on both the success and the failure path, or the overlay would stay
    // up.
    auto overlay = mustShowLoadingOverlay ? LoadingOverlay::Find() : nullptr;
    const auto holder = overlay ? overlay->StartShowingLoadingOverlay("") : LoadingOverlay::HolderToken(0);
    auto request = std::make_shared<GetOtherUserProfileInfoRequest>(id);
    request->SetHandleError(false);
    request->SendRequest(
        [onComplete, overlay, holder, key](const OtherUserProfileResponseData& reply) {
            Foundation::FeatureLevelCacheScheduler scheduler;
            // The profile is cached for two hours as JSON text, the form FromJsonText reads above.
            // Until then a change made by the other player may not show.
            scheduler.ScheduleCacheWithATimespan(std::chrono::hours(2), key, reply.GetOtherProfileData().ToJsonText());
            if (overlay) overlay->StopShowingLoadingOverlay(holder);
            if (onComplete) onComplete(reply.GetOtherProfileData());
        },
        [onFail, overlay, holder](const std::string&) {
            if (overlay) overlay->StopShowingLoadingOverlay(holder);
            Run(onFail);
        });
}

// Adapts the overload above for callers that want text: it shares the same cache and turns the
// profile back into JSON, even when it was just parsed from the cache.
void UserAccountManager::FetchOtherProfile(const std::string& serverId, std::function<void(const std::string&)> onComplete,
                                           std::function<void()> onFail) {
    FetchOtherProfile(
        [onComplete](const OtherUserProfileDataStructure& profile) {
            if (onComplete) onComplete(profile.ToJsonText());
        },
        std::move(onFail), serverId, false);
}

// Fills the name and the three cosmetic ids and passes -1 as the age code. SetAgeRange builds the
// same request the other way round, with just the age code filled.
void UserAccountManager::EditCosmeticProfile(const CosmeticProfileDataModel& model, Action onSuccess, Action onFail) {
    SendProfileEdit(std::make_shared<EditProfileDataRequest>(Id(), model.profileName, model.avatarId, model.frameId,
                                                             model.namePlaqueId, -1, std::nullopt),
                    std::move(onSuccess), std::move(onFail));
}

// Shared end of both profile edits.
void UserAccountManager::SendProfileEdit(std::shared_ptr<EditProfileDataRequest> request, Action onSuccess, Action onFail) {
    request->SetHandleError(false);
    std::weak_ptr<bool> alive = alive_;
    request->SendRequest(
        [this, alive, onSuccess](const SingleUserDataResponseData&) {
            // Runs even if the manager is gone, since the edit did succeed on the server. The
            // alive check comes afterwards because the callback itself may destroy the manager,
            // and the event needs a valid sender.
            Run(onSuccess);
            if (!alive.expired()) Foundation::EventManager::PropagateIfRegistered(Manager::Events::UserProfileWasUpdated{}, this);
        },
        [onFail](const std::string&) { Run(onFail); });
}

void UserAccountManager::SetAgeRange(int ageRangeCode, Action onSuccess, Action onFail) {
    SendProfileEdit(std::make_shared<EditProfileDataRequest>(Id(), "", "", "", "", ageRangeCode, std::nullopt),
                    std::move(onSuccess), std::move(onFail));
}

// The failure text is passed on undecoded, so the caller can tell a refused name from other
// failures.
void UserAccountManager::SendProfileNameChange(const std::string& profileName, Action onSuccess,
                                               std::function<void(const std::string&)> onFail) {
    auto request = std::make_shared<EditProfileNameRequest>(Id(), profileName);
    request->SetHandleError(false);
    std::weak_ptr<bool> alive = alive_;
    request->SendRequest(
        [this, alive, onSuccess](const SingleUserDataResponseData&) {
            // The event goes out before onSuccess, the reverse of SendProfileEdit, so listeners
            // have reacted by the time the caller continues.
            if (!alive.expired()) Foundation::EventManager::PropagateIfRegistered(Manager::Events::UserProfileWasUpdated{}, this);
            Run(onSuccess);
        },
        [onFail](const std::string& text) {
            if (onFail) onFail(text);
        });
    // A signed-in player stays signed in while he renames himself.
}

// Uses no manager state in its replies, so it needs no alive check.
void UserAccountManager::FetchNameChangeCost(std::function<void(int)> onSuccess, Action onFail) {
    auto request = std::make_shared<ProfileNameChangeCostRetriever>(Id());
    request->SetHandleError(false);
    request->SendRequest(
        [onSuccess](const GetProfileNameChangeCostResponseData& reply) {
            if (onSuccess) onSuccess(reply.GetChangeProfileCost());
        },
        [onFail](const std::string&) { Run(onFail); });
}

// Gets a new access token and reports through done whether requests can go on. done must hold a
// function, because it is called without the check that Run makes. It is kept in a shared pointer
// since the success path, the failure path and the silent sign-in all need it.
void UserAccountManager::RefreshAccessToken(std::function<void(bool)> done) {
    auto finish = std::make_shared<std::function<void(bool)>>(std::move(done));
    auto request = std::make_shared<RefreshTokenRequest>(Read<Fields::RefreshToken>(), DeviceId());
    request->SetHandleError(true);
    std::weak_ptr<bool> alive = alive_;
    request->SendRequest(
        [finish](const RefreshTokenResponseData& reply) {
            // The reply holds a token: only its type is logged.
            Platform::Debug::Log("Refresh Succeeded: RefreshTokenResponseData");
            // A reply without a token counts as a failure even though the request itself
            // succeeded, so the stored token is not overwritten with nothing.
            if (reply.GetAccessToken().empty()) {
                (*finish)(false);
                return;
            }
            // Stored before done(true), so whoever waits for the refresh finds the new token in
            // place.
            UnityServerConnection::StoreAccessToken(reply.GetAccessToken());
            // Success is reported half a second later; the lambda keeps finish alive until then.
            Foundation::PrimitiveGameManager::DelayCall(0.5, [finish] { (*finish)(true); });
        },
        [this, alive, finish](const std::string& text) {
            const auto reply = MainServerRequest::DecodeFailure(text);
            Platform::Debug::Log("Refresh Failed: " + (reply.code.empty() ? text : reply.code + " " + reply.detail));
            // Just the exact InvalidRefreshDetail text leads to a silent sign-in. Other failures,
            // such as a lost connection, say nothing about the refresh token, so they report false
            // and leave the credentials alone. With the manager gone, false is still reported so
            // that the waiting side gets its answer.
            if (alive.expired() || reply.detail != InvalidRefreshDetail) {
                (*finish)(false);
                return;
            }
            // The refresh now ends with the sign-in: done gets true once it succeeds, or false
            // after the third refusal. While the server stays unreachable, done keeps waiting.
            SignInAgain([finish] { (*finish)(true); }, [finish] { (*finish)(false); });
        });
}

void UserAccountManager::SignInAgain(Action onSuccess, Action onFail) {
    Platform::Debug::Log("[UserAccountManager]: Signing in again...");
    // A new run starts again from the shortest wait. The refusal count is not touched here; a
    // success or the third refusal resets it.
    backOffSeconds_ = 0;
    // The callbacks are shared so that each retry, including the delayed ones, passes on the same
    // pair.
    AttemptSignIn(std::make_shared<Action>(std::move(onSuccess)), std::make_shared<Action>(std::move(onFail)));
}

// Makes one silent sign-in and, depending on the reply, finishes, schedules itself again or signs
// out. Number, password token and time zone are read anew each time, so a retry uses what is
// stored at that moment. The bundle version is 0 without the metadata container.
void UserAccountManager::AttemptSignIn(std::shared_ptr<Action> onSuccess, std::shared_ptr<Action> onFail) {
    int bundle = 0;
    if (auto meta = Foundation::ServiceLocator::TryFind<ApplicationMetaData::ApplicationMetaDataContainer>())
        bundle = meta->GetBundleVersion();
    auto request = std::make_shared<SigninWithPassowrdTokenRequest>(
        Read<Fields::MobileNumber>(), Read<Fields::PasswordToken>(), applicationVersionAsIntegerUsedForAuthentication,
        DeviceId(), Read<Fields::ServerTimeZone>(), bundle);
    request->SetHandleError(false);
    std::weak_ptr<bool> alive = alive_;
    request->SendRequest(
        [this, alive, onSuccess](const SingleUserDataResponseData&) {
            if (alive.expired()) return;
            authenticationStatus = AuthenticationStatus::LoggedIn;
            // Success wipes earlier refusals, so a later run has its full three tries again.
            signInRetryCount = 0;
            backOffSeconds_ = 0;
            ShowConnectionPopup(false);
            Run(*onSuccess);
        },
        [this, alive, onSuccess, onFail](const std::string& text) {
            if (alive.expired()) return;
            // Also set while retries are still to come, so IsLoggedIn is false during the whole
            // wait.
            authenticationStatus = AuthenticationStatus::LoginFailed;
            if (!IsExplicitRefusal(text)) {
                // An unreachable or failing server says nothing about the credentials: wait and
                // try again, counting nothing.
                backOffSeconds_ = backOffSeconds_ <= 0 ? FirstBackOffSeconds : std::min(backOffSeconds_ * 2, LongestBackOffSeconds);
                Platform::Debug::LogWarning("[UserAccountManager]: the server cannot be reached; signing in again in " +
                                            std::to_string(int(backOffSeconds_)) + " s");
                ShowConnectionPopup(true);
                // There is no limit on these retries, and onFail is not called for an unreachable
                // server. The manager may be destroyed during the wait, hence the second alive
                // check inside the delayed call.
                Foundation::PrimitiveGameManager::DelayCall(backOffSeconds_, [this, alive, onSuccess, onFail] {
                    if (!alive.expired()) AttemptSignIn(onSuccess, onFail);
                });
                return;
            }
            // The server did answer, so the wait starts from the shortest again and the connection
            // popup goes away.
            backOffSeconds_ = 0;
            ShowConnectionPopup(false);
            // The first and second refusals raise the count to 1 and 2 and try again at once; the
            // third makes it 3 and signs out. Failed connections in between neither add to the
            // count nor reset it.
            if (++signInRetryCount <= 2) {
                AttemptSignIn(onSuccess, onFail);
                return;
            }
            signInRetryCount = 0;
            // Comes before onFail, so the callback already finds the credentials cleared and the
            // status at NotLoggedIn.
            SignOutLocally();
            Run(*onFail);
        });
}

// Clears the tokens and the player's ids but keeps the mobile number and the device id. The
// credentials go before the scene change, so the sign-in flow does not start with the refused ones
// still stored.
void UserAccountManager::SignOutLocally() {
    // Three refusals in a row: the credentials are gone, the rest of the player's data stays.
    Platform::Debug::LogWarning("[UserAccountManager]: the stored sign-in was refused three times; signing out");
    Write<Fields::AccessToken>(std::string());
    Write<Fields::RefreshToken>(std::string());
    Write<Fields::JwtToken>(std::string());
    Write<Fields::PasswordToken>(std::string());
    Write<Fields::ID>(std::string());
    Write<Fields::UUID>(std::string());
    Write<Fields::IsUserAuthenticatedProperly>(-1);
    authenticationStatus = AuthenticationStatus::NotLoggedIn;
    // Without a scene controller the player is signed out but stays on the current screen.
    if (auto scenes = Foundation::ServiceLocator::TryFind<Foundation::ApplicationManagerSceneController>())
        scenes->RequestToChangeSceneToSignupSigninFlow();
}

// A logout chosen by the player wipes all data, unlike SignOutLocally, which removes just the
// credentials.
void UserAccountManager::Logout() { WipeDataAndRestart(); }

void UserAccountManager::WipeDataAndRestart() {
    if (auto app = Foundation::ServiceLocator::TryFind<Foundation::ApplicationManager>()) {
        app->WipeAllDataAndRestartTheGame();
        return;
    }
    // Without the application manager the data is still wiped, but the game is not restarted.
    if (auto d = Data()) d->WipeAllPersistentData();
}

void UserAccountManager::OnEvent(const Foundation::GameEvent&, const void*) {
    // AccessTokenExpiredEvent: the connection's refresh gate already calls RefreshAccessToken
    // once for every group of expired requests; a second refresh here would race it.
}

// The profile cacher and the wallet services go in first, so they are present once the account
// manager can be found. The manager is built with default options, so the test code option starts
// off.
void UserAccountManager_ServiceInstaller::Install() {
    LayerThree::ResponsePresets::InstallProfileCacher();
    Economy::InstallMinimalWalletServices();
    RegisterService(std::make_shared<UserAccountManager>(), "UserAccountManager");
}

// Registers factories under fixed names; an installer is built when its factory is called, not
// here. The names are the lookup keys, so changing one means changing whatever asks for it.
void RegisterStartupInstallers() {
    Foundation::ServiceInstallerRegistry::Register("ApplicationMetaDataContainer_ServiceInstaller", [] {
        return std::make_unique<ApplicationMetaData::ApplicationMetaDataContainer_ServiceInstaller>();
    });
    Foundation::ServiceInstallerRegistry::Register("UserAccountManager_ServiceInstaller",
                                                   [] { return std::make_unique<UserAccountManager_ServiceInstaller>(); });
}

}  // namespace Features::Core::Authentication
