#pragma once
// The sign-up and sign-in scene: step one takes the number, step two the code (with the resend
// countdown), step three (new accounts only) an avatar, then a name and the rules.
//
//   SignupSigninFlow/StepOne/{PhoneNumberInputField, ConfirmButton, ErrorText}
//   SignupSigninFlow/StepTwo/{PhoneNumberText, OtpInputField, ConfirmButton, ResendButton,
//                             ResendTimerCounter, WrongNumberButton, ErrorText}
//   SignupSigninFlow/StepThree/AvatarSubstep/{Avatars/Avatar_<id>, ContinueButton}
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

// The avatar picker: one cell per owned avatar (selectable) and one per other avatar of the
// catalogue (hidden).
class SignupSignInSelectAvatarController {
public:
    using OnSelect = std::function<void(const std::string& avatarId, bool isOwned)>;
    explicit SignupSignInSelectAvatarController(Platform::Ui::Widget& parent);
    void Setup(OnSelect onSelect, bool canChangeAvatar);
    void OnAvatarClick(const std::string& id);
    void SetConfirmButtonActive(bool on) { confirmActive_ = on; }
    bool ConfirmButtonActive() const { return confirmActive_; }

private:
    struct Cell {
        std::string id;
        bool owned;
        Platform::Ui::Button* button;
        Platform::Ui::Image* ring;
    };
    Platform::Ui::Widget* list_;
    std::vector<Cell> cells_;
    OnSelect onSelect_;
    bool canChangeAvatar_ = true;
    bool confirmActive_ = false;
};

class MobileSignupAndSigninFlowHandler : public Platform::Component {
public:
    static constexpr const char* SceneName = "SignupSigninFlow";
    static constexpr const char* PreselectedAvatar = "3";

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
    std::unique_ptr<SignupSignInSelectAvatarController> avatars_;

    bool isSigningup_ = true;
    std::string phoneNumberHolder_;
    std::string avatarID_;
    bool ifConfirmedRules_ = false;
    int remaining_ = 0;
    uint64_t countdownGeneration_ = 0;
};

}  // namespace Features::LayerThree::SignupAndSigninFlow
