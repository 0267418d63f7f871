#pragma once
// The sign-up and sign-in scene: step one takes the number, step two the code (with the resend
// countdown), step three (new accounts only) an avatar, then a name and the rules.
//
//   SignupSigninFlow/StepOne/{PhoneNumberInputField, ConfirmButton, ErrorText}
//   SignupSigninFlow/StepTwo/{PhoneNumberText, OtpInputField, ConfirmButton, ResendButton,
//                             ResendTimerCounter, WrongNumberButton, ErrorText}
//   SignupSigninFlow/StepThree/AvatarSubstep/{Popup_Profile, ContinueButton}  (the profile popup's
//                             avatar-only form: Popup_Profile/AvatarCells below)
//   SignupSigninFlow/StepThree/NameSubstep/{ProfileNameInputField, RulesCheckButton, CheckIcon,
//                                          ContinueButton, BackButton}
//   SignupSigninFlow/StepThree/ErrorText, SignupSigninFlow/Moderator
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "platform/core/GameObject.h"
#include "platform/ui/Button.h"
#include "platform/ui/Image.h"
#include "platform/ui/InputField.h"
#include "platform/ui/Text.h"
#include "platform/ui/Widget.h"

namespace Features::Social {
class Popup_Profile;
}

namespace Features::LayerThree::SignupAndSigninFlow {

struct LoginSignupErrorMassages {
    static constexpr const char* OTPInvalidInput = "کد وارد شده نادرست میباشد";
    static constexpr const char* InvalidPhoneNumber = "شماره وارد شده معتبر نمیباشد";
    static constexpr const char* SigninUnsuccessful = "خطا در ارسال درخواست ورود به اکانت.";
    static constexpr const char* SignupUnsuccessful = "خطا در ارسال درخواست ساخت اکانت جدید.";
    static constexpr const char* loginSignupServerError = "خطا در برقراری ارتباط با سرور";
    static constexpr const char* confirmRules = "لطفا قوانین را خوانده و آن را تایید کنید";
    static constexpr const char* chooseUsername = "لطفا یک نام کاربری برای خود انتخاب کنید";
    static constexpr const char* chooseShorterUsername = "لطفا نام کاربری کوتاهتری انتخاب کنید";
    static constexpr const char* chooseLongerUsername = "لطفا نام کاربری بلندتری انتخاب کنید";
    static constexpr const char* chooseAvatar = "لطفا آواتار خود را انتخاب کنید";
    static constexpr const char* profileNamePatternIncorrect =
        "کاراکتر های مجاز شامل حروف فارسی و انگلیسی، اعداد، فاصله و زیرخط می باشند";
};

class MobileSignupAndSigninFlowHandler : public Platform::Component {
public:
    static constexpr const char* SceneName = "SignupSigninFlow";
    // Where the avatar cells sit below AvatarSubstep.
    static constexpr const char* AvatarCells = "Popup_Profile/Content/EditAvatarSection/EditProfileAvatarPopup/Avatars";
    // The step panels slide this far below their places, in this many seconds.
    static constexpr float StepSlideDistance = 2000;
    static constexpr double StepSlideSeconds = 0.1;
    // An error label fades in, then shakes about its place.
    static constexpr double ErrorFadeSeconds = 0.1;
    static constexpr double ErrorShakeSeconds = 0.25;
    static constexpr float ErrorShakeStrength = 5;
    static constexpr int ErrorShakeVibrato = 20;
    static constexpr float ErrorShakeRandomness = 90;

    Platform::Ui::Widget& Root() const { return *root_; }
    bool IsSigningUp() const { return isSigningup_; }
    // Registers the scene's builder.
    static void RegisterScene();

protected:
    void Awake() override;
    void Start() override;
    void OnDestroy() override;

private:
    void Build();
    void ShowOnly(Platform::Ui::Widget& step);
    // Slides `from` out below and `to` in from below; each end switches its listed objects.
    void FadeOutStepAndFadeInAnotherOne(Platform::Ui::Widget& from, Platform::Ui::Widget& to,
                                        std::vector<Platform::Ui::Widget*> toActivate,
                                        std::vector<Platform::Ui::Widget*> toDeactivate);
    void ShowError(Platform::Ui::Text& label, const std::string& text);
    static void Play(int sound);

    void StepOneConfirm();
    void OpenStepTwo();
    int RemainingResendSeconds();
    void StartCountdown();
    void CountdownTick();
    void StepTwoConfirm();
    void Resend();
    void WrongNumber();
    void OpenStepThree();
    void AvatarContinue();
    void NameBack();
    void NameContinue();

    std::unique_ptr<Platform::Ui::Widget> root_;
    Platform::Ui::Widget *stepOne_ = nullptr, *stepTwo_ = nullptr, *stepThree_ = nullptr;
    Platform::Ui::Widget *avatarSubstep_ = nullptr, *nameSubstep_ = nullptr, *moderator_ = nullptr;
    Platform::Ui::InputField *phoneInput_ = nullptr, *otpInput_ = nullptr, *nameInput_ = nullptr;
    Platform::Ui::Text *stepOneError_ = nullptr, *stepTwoError_ = nullptr, *stepThreeError_ = nullptr;
    Platform::Ui::Text *phoneText_ = nullptr, *counter_ = nullptr;
    Platform::Ui::Button *resendButton_ = nullptr, *backButton_ = nullptr;
    Platform::Ui::Widget* checkIcon_ = nullptr;
    Social::Popup_Profile* profile_ = nullptr;

    bool isSigningup_ = true;
    std::string phoneNumberHolder_;
    std::string avatarID_;
    bool ifConfirmedRules_ = false;
    int remaining_ = 0;
    uint64_t countdownGeneration_ = 0;
};

}  // namespace Features::LayerThree::SignupAndSigninFlow
