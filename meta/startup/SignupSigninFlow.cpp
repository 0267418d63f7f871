/*
 * Runs the scene that takes a player from phone number to authenticated account. Step one asks the
 * server whether the number exists, and that answer, kept in isSigningup_, decides which code is
 * requested, what a resend does and where step two leads. A known account finishes at step two,
 * while a new one goes on to avatar and name. Stored data fields remember the resend time and an
 * unfinished sign-up, so both outlast the scene object. Server calls hold a loading overlay until
 * their callbacks stop it, and both endings propagate the same authentication event.
 */
#include "meta/startup/SignupSigninFlow.h"

#include <algorithm>
#include <chrono>
#include <climits>

#include "foundation/BasicEventManager.h"
#include "foundation/DataFields.h"
#include "foundation/DataManager.h"
#include "foundation/GameEvents.h"
#include "foundation/GlobalActionRunner.h"
#include "foundation/ServiceLocator.h"
#include "meta/economy/WalletServices.h"
#include "meta/social/Popup_Profile.h"
#include "meta/startup/AnalyticsEvents.h"
#include "meta/startup/GameStartupEvents.h"
#include "meta/startup/UserAccountManager.h"
#include "platform/core/Routine.h"
#include "platform/core/Scene.h"
#include "platform/core/UtcClock.h"
#include "platform/ui/TweenRunner.h"
#include "ui/ArabicToEnglishConvertor.h"
#include "ui/AudioManager.h"
#include "ui/InputFieldChecker.h"
#include "ui/LoadingOverlay.h"

namespace Features::LayerThree::SignupAndSigninFlow {

namespace Fields = Foundation::DataFields;
using Texts = LoginSignupErrorMassages;
using Platform::Ui::Button;
using Platform::Ui::InputField;
using Platform::Ui::Text;
using Platform::Ui::Widget;

namespace {

std::shared_ptr<Core::Authentication::UserAccountManager> Accounts() {
    return Foundation::ServiceLocator::TryFind<Core::Authentication::UserAccountManager>();
}

std::shared_ptr<Foundation::DataManager> Data() { return Foundation::ServiceLocator::TryFind<Foundation::DataManager>(); }

// Without a data manager this yields the field's own default, so callers need no null check.
template <class Field>
auto Read() {
    auto d = Data();
    return d ? d->GetFieldOfType<Field>().value : Field().value;
}

// Without a data manager the value is silently dropped.
template <class Field, class V>
void Write(const V& v) {
    if (auto d = Data()) d->SetValueForFieldOfType<Field>(v);
}

void Propagate(const Foundation::GameEvent& e, const void* sender) { Foundation::EventManager::PropagateIfRegistered(e, sender); }

// Whole Unix seconds, the unit in which NextCodeResendTime is stored and compared.
int64_t UtcNow() {
    using namespace std::chrono;
    return duration_cast<seconds>(Platform::UtcClock::Now().time_since_epoch()).count();
}

// The overlay's holder for one server call, closed by either outcome.
struct Overlay {
    // Token 0 stands for "nothing held", which is also the case when no overlay is found.
    Overlay() : overlay(LoadingOverlay::Find()), token(overlay ? overlay->StartShowingLoadingOverlay() : 0) {}
    // Clearing the token makes a second call harmless. No destructor does this work, so each
    // callback path has to call Stop itself.
    void Stop() {
        if (overlay && token) overlay->StopShowingLoadingOverlay(token);
        token = 0;
    }
    // Shared ownership keeps the overlay object alive while a server call is pending.
    std::shared_ptr<LoadingOverlay> overlay;
    LoadingOverlay::HolderToken token;
};

}  // namespace

// ---- the flow ----

void MobileSignupAndSigninFlowHandler::RegisterScene() {
    Platform::SceneManager::Register(SceneName, [] {
        Platform::GameObject::Create("MobileSignupAndSigninFlowHandler").AddComponent<MobileSignupAndSigninFlowHandler>();
    });
}

void MobileSignupAndSigninFlowHandler::Awake() { Build(); }

// The raised generation turns a waiting countdown tick stale, and the slides are killed because
// their completion callbacks hold plain widget pointers and would otherwise touch panels that are
// going away.
void MobileSignupAndSigninFlowHandler::OnDestroy() {
    ++countdownGeneration_;
    Platform::RoutineScheduler::Main().StopAll(this);
    for (Widget* w : std::initializer_list<Widget*>{stepOne_, stepTwo_, stepThree_, stepOneError_, stepTwoError_, stepThreeError_})
        Platform::Ui::TweenRunner::Main().Kill(*w);
}

void MobileSignupAndSigninFlowHandler::Play(int sound) {
    if (auto audio = AudioManager::Find()) audio->PlaySound(SoundType(sound));
}

// root_ owns the whole tree; the other widget members are plain pointers into it and live exactly
// as long. Start and the button handlers rely on them being set here.
void MobileSignupAndSigninFlowHandler::Build() {
    root_ = std::make_unique<Widget>(SceneName);
    auto errorLabel = [](Widget& parent) -> Text& {
        auto& t = parent.Add<Text>("ErrorText");
        t.rightToLeft = true;
        t.SetActive(false);
        return t;
    };
    stepOne_ = &root_->Add<Widget>("StepOne");
    phoneInput_ = &stepOne_->Add<InputField>("PhoneNumberInputField");
    stepOne_->Add<Button>("ConfirmButton").onClick.AddListener([this] { StepOneConfirm(); });
    stepOneError_ = &errorLabel(*stepOne_);

    stepTwo_ = &root_->Add<Widget>("StepTwo");
    phoneText_ = &stepTwo_->Add<Text>("PhoneNumberText");
    otpInput_ = &stepTwo_->Add<InputField>("OtpInputField");
    stepTwo_->Add<Button>("ConfirmButton").onClick.AddListener([this] { StepTwoConfirm(); });
    resendButton_ = &stepTwo_->Add<Button>("ResendButton");
    resendButton_->onClick.AddListener([this] { Resend(); });
    counter_ = &stepTwo_->Add<Text>("ResendTimerCounter");
    counter_->rightToLeft = true;
    stepTwo_->Add<Button>("WrongNumberButton").onClick.AddListener([this] { WrongNumber(); });
    stepTwoError_ = &errorLabel(*stepTwo_);

    stepThree_ = &root_->Add<Widget>("StepThree");
    avatarSubstep_ = &stepThree_->Add<Widget>("AvatarSubstep");
    profile_ = &avatarSubstep_->Add<Social::Popup_Profile>("Popup_Profile");
    avatarSubstep_->Add<Button>("ContinueButton").onClick.AddListener([this] { AvatarContinue(); });
    nameSubstep_ = &stepThree_->Add<Widget>("NameSubstep");
    nameInput_ = &nameSubstep_->Add<InputField>("ProfileNameInputField");
    // checkIcon_ is assigned a few lines further down; the listener reads it through this at click
    // time, so the order does no harm.
    nameSubstep_->Add<Button>("RulesCheckButton").onClick.AddListener([this] {
        Play(int(SoundType::ButtonClick));
        ifConfirmedRules_ = !ifConfirmedRules_;
        checkIcon_->SetActive(ifConfirmedRules_);
    });
    checkIcon_ = &nameSubstep_->Add<Widget>("CheckIcon");
    nameSubstep_->Add<Button>("ContinueButton").onClick.AddListener([this] { NameContinue(); });
    backButton_ = &nameSubstep_->Add<Button>("BackButton");
    backButton_->onClick.AddListener([this] { NameBack(); });
    stepThreeError_ = &errorLabel(*stepThree_);
    moderator_ = &root_->Add<Widget>("Moderator");
}

void MobileSignupAndSigninFlowHandler::Start() {
    moderator_->SetActive(false);
    // A new account that verified its code but left before naming itself comes back here.
    if (Read<Fields::IsUserOTPVerifiedButHaventEnteredInfoYet>() == 1) {
        ShowOnly(*stepThree_);
        OpenStepThree();
        return;
    }
    ShowOnly(*stepOne_);
}

// Switches at once, without a slide, and leaves exactly one of the three step panels active.
void MobileSignupAndSigninFlowHandler::ShowOnly(Widget& step) {
    // A slide still under way ends first, so it cannot switch anything afterwards.
    for (Widget* w : {stepOne_, stepTwo_, stepThree_}) Platform::Ui::TweenRunner::Main().Kill(*w, true);
    for (Widget* w : {stepOne_, stepTwo_, stepThree_}) w->SetActive(w == &step);
}

void MobileSignupAndSigninFlowHandler::FadeOutStepAndFadeInAnotherOne(Widget& from, Widget& to,
                                                                     std::vector<Widget*> toActivate,
                                                                     std::vector<Widget*> toDeactivate) {
    auto& tweens = Platform::Ui::TweenRunner::Main();
    // Running slides are finished before the positions are read. Otherwise a panel caught halfway
    // would have that spot recorded as its resting place and drift with every interrupted slide.
    for (Widget* w : {stepOne_, stepTwo_, stepThree_}) tweens.Kill(*w, true);
    // The panels rest at their places between slides.
    const Platform::Ui::Vector2 fromPlace = from.Rect().anchoredPosition, toPlace = to.Rect().anchoredPosition;
    // With both panels resting at (0, 0), the old one moves from 0 to -2000 while the new one
    // starts at -2000 and rises to 0.
    const Platform::Ui::Vector2 below{0, -StepSlideDistance};
    to.Rect().anchoredPosition = toPlace + below;
    to.SetActive(true);
    tweens.Move(from, fromPlace + below, StepSlideSeconds)->OnComplete([&from, fromPlace, toDeactivate] {
        // The panel returns to its resting place before it is hidden, since the next slide takes
        // the current position as that place.
        from.Rect().anchoredPosition = fromPlace;
        from.SetActive(false);
        for (Widget* w : toDeactivate) w->SetActive(false);
    });
    tweens.Move(to, toPlace, StepSlideSeconds)->OnComplete([toActivate] {
        for (Widget* w : toActivate) w->SetActive(true);
    });
}

void MobileSignupAndSigninFlowHandler::ShowError(Text& label, const std::string& text) {
    auto& tweens = Platform::Ui::TweenRunner::Main();
    // A shake still under way ends at its start, so repeated errors cannot walk the label away.
    tweens.Kill(label, true);
    label.SetText(text);
    label.SetActive(true);
    // The label starts transparent and reaches full opacity after 0.1 s. The shake is delayed by
    // the same 0.1 s and lasts 0.25 s, so the whole effect ends at about 0.35 s.
    label.color.a = 0;
    label.Rect().localScale = {1, 1, 1};
    tweens.Fade(label, 1, ErrorFadeSeconds);
    tweens.ShakePosition(label, ErrorShakeSeconds, ErrorShakeStrength, ErrorShakeVibrato, ErrorShakeRandomness)
        ->SetDelay(ErrorFadeSeconds);
    Play(int(SoundType::HardError));
}

void MobileSignupAndSigninFlowHandler::StepOneConfirm() {
    stepOneError_->SetActive(false);
    // Digits are converted first so that the number check sees one digit form, whatever keyboard
    // was used.
    const std::string typed = ArabicToEnglishConvertor::toEnglishNumber(phoneInput_->GetText());
    Play(int(SoundType::ButtonClick));
    auto number = InputFieldChecker::CanonicalPhoneNumber(typed);
    auto accounts = Accounts();
    if (!number || !accounts) return ShowError(*stepOneError_, Texts::InvalidPhoneNumber);
    auto overlay = std::make_shared<Overlay>();
    // Two calls in a row: the existence check, then a code request of the matching kind. One
    // overlay spans both, so the success branch here leaves it running for the inner callbacks to
    // stop.
    accounts->CheckAccountExists(
        *number,
        [this, overlay, number = *number](bool exists) {
            // Looked up again because the reply arrives later, when the service may no longer be
            // registered.
            auto accounts = Accounts();
            if (!accounts) return overlay->Stop();
            // Resend and StepTwoConfirm read this later, so it must be set before step two opens.
            isSigningup_ = !exists;
            Write<Fields::IsThisUsersFirstGameplaySession>(exists ? -1 : 1);
            auto done = [this, overlay, number] {
                overlay->Stop();
                // Kept only once the code request has succeeded; verification and resending use
                // this value and not the input field.
                phoneNumberHolder_ = number;
                Propagate(Global::MicroEvents::EnterOTPFunnel{}, this);
                // The slide is used only while step one is still the visible panel; in any other
                // state the panels are switched directly.
                if (stepOne_->ActiveSelf() && !stepTwo_->ActiveSelf())
                    FadeOutStepAndFadeInAnotherOne(*stepOne_, *stepTwo_, {moderator_}, {});
                else
                    ShowOnly(*stepTwo_);
                OpenStepTwo();
            };
            auto failed = [this, overlay, exists] {
                overlay->Stop();
                ShowError(*stepOneError_, exists ? Texts::SigninUnsuccessful : Texts::SignupUnsuccessful);
            };
            if (exists)
                accounts->RequestSigninCode(number, done, failed);
            else
                accounts->RequestSignupCode(number, done, failed);
        },
        [this, overlay] {
            overlay->Stop();
            ShowError(*stepOneError_, Texts::loginSignupServerError);
        });
}

void MobileSignupAndSigninFlowHandler::OpenStepTwo() {
    phoneText_->SetText(phoneNumberHolder_);
    stepTwoError_->SetActive(false);
    StartCountdown();
}

// Returns the seconds left in the stored wait and opens a new 120 s wait once the old one has run
// out. With a stored time of 1000, a call at 940 gives 60, while a call at 1000 stores 1120 and
// gives 120. Since the end time is stored, leaving step two and coming back resumes the same wait.
// The result is at least 1, and the clamp keeps a distant stored time within int.
int MobileSignupAndSigninFlowHandler::RemainingResendSeconds() {
    const int64_t now = UtcNow();
    int64_t next = Read<Fields::NextCodeResendTime>();
    if (next <= now) {
        next = now + 120;
        Write<Fields::NextCodeResendTime>(next);
    }
    return int(std::min<int64_t>(next - now, INT_MAX));
}

void MobileSignupAndSigninFlowHandler::StartCountdown() {
    remaining_ = RemainingResendSeconds();
    counter_->SetActive(true);
    resendButton_->SetActive(false);
    // Raised before the first tick, so a tick still pending from an earlier countdown finds
    // another number and ends. Without it two chains would lower remaining_ together and the
    // counter would run too fast.
    ++countdownGeneration_;
    CountdownTick();
}

// Shows the current value, lowers it and schedules itself again in one second. Zero is shown too:
// starting from 2 the texts are 2, 1 and 0, and the tick after that finds -1 and swaps the counter
// for the resend button.
void MobileSignupAndSigninFlowHandler::CountdownTick() {
    if (remaining_ < 0) {
        counter_->SetActive(false);
        resendButton_->SetActive(true);
        return;
    }
    counter_->SetText(std::to_string(remaining_) + " ثانیه تا ارسال دوباره کد.");
    --remaining_;
    const uint64_t generation = countdownGeneration_;
    Foundation::RunAfterDelayFor(this, 1.0, [this, generation] {
        if (generation == countdownGeneration_) CountdownTick();
    });
}

void MobileSignupAndSigninFlowHandler::StepTwoConfirm() {
    stepTwoError_->SetActive(false);
    // The typed digits go to the server as text (a leading zero survives); they must still
    // read as a 32-bit number.
    const std::string code = ArabicToEnglishConvertor::toEnglishNumber(otpInput_->GetText());
    Play(int(SoundType::ButtonClick));
    auto accounts = Accounts();
    // Refused here without a server call, with the same text the player sees when the server
    // rejects the code.
    if (!InputFieldChecker::IsInputFieldOnlyNumber(code) || !accounts) return ShowError(*stepTwoError_, Texts::OTPInvalidInput);
    auto overlay = std::make_shared<Overlay>();
    accounts->VerifyOneTimeCode(
        phoneNumberHolder_, code,
        [this, overlay] {
            overlay->Stop();
            if (isSigningup_) {
                // The pair of values marks a verified but unnamed account. Start sees the first
                // and reopens step three directly; only a successful NameContinue resets it.
                Write<Fields::IsUserOTPVerifiedButHaventEnteredInfoYet>(1);
                Write<Fields::IsUserAuthenticatedProperly>(-1);
                // The moderator widget stays visible during the slide and is hidden when step two
                // has left.
                FadeOutStepAndFadeInAnotherOne(*stepTwo_, *stepThree_, {}, {moderator_});
                OpenStepThree();
            } else {
                Write<Fields::IsUserAuthenticatedProperly>(1);
                Propagate(Core::Startup::AuthenticatedSuccessfully_GameStartupEvent{}, this);
            }
        },
        [this, overlay] {
            overlay->Stop();
            ShowError(*stepTwoError_, Texts::OTPInvalidInput);
        });
}

// Requests a code of the same kind as before for the number kept from step one, and restarts the
// wait without waiting for the reply.
void MobileSignupAndSigninFlowHandler::Resend() {
    auto accounts = Accounts();
    if (!accounts) return;
    auto overlay = std::make_shared<Overlay>();
    Play(int(SoundType::ButtonClick));
    Write<Fields::MobileNumber>(std::string());  // lets the resend gate through
    auto done = [overlay] { overlay->Stop(); };
    auto failed = [overlay] {
        overlay->Stop();
        Play(int(SoundType::HardError));
    };
    if (isSigningup_)
        accounts->RequestSignupCode(phoneNumberHolder_, done, failed);
    else
        accounts->RequestSigninCode(phoneNumberHolder_, done, failed);
    // Time 0 always counts as expired, so StartCountdown opens a fresh 120 s wait whatever was
    // stored.
    Write<Fields::NextCodeResendTime>(int64_t(0));
    StartCountdown();
}

void MobileSignupAndSigninFlowHandler::WrongNumber() {
    Play(int(SoundType::CancelButton));
    otpInput_->SetText("");
    stepTwoError_->SetActive(false);
    // Ends the running countdown by making its pending tick stale. The stored resend time is left
    // alone, so entering a number again soon continues the old wait.
    ++countdownGeneration_;
    ShowOnly(*stepOne_);
}

void MobileSignupAndSigninFlowHandler::OpenStepThree() {
    nameSubstep_->SetActive(false);
    avatarSubstep_->SetActive(true);
    stepThreeError_->SetActive(false);
    Propagate(Global::MicroEvents::SelectAvatarForSignupFunnel{}, this);
    // Cleared before the picker is set up, because its callback is what fills the id. Picking an
    // avatar that is not owned empties it again, so a non-empty id always comes from an owned one.
    avatarID_.clear();
    profile_->Setup([this](const std::string& id, bool owned) { avatarID_ = owned ? id : std::string(); });
}

void MobileSignupAndSigninFlowHandler::AvatarContinue() {
    if (avatarID_.empty()) return ShowError(*stepThreeError_, Texts::chooseAvatar);
    Play(int(SoundType::ButtonClick));
    // The rules have to be accepted anew each time the name substep is entered, also after going
    // back to the avatars.
    ifConfirmedRules_ = false;
    checkIcon_->SetActive(false);
    backButton_->SetActive(true);
    stepThreeError_->SetActive(false);
    avatarSubstep_->SetActive(false);
    nameSubstep_->SetActive(true);
}

// The chosen avatar id is kept, so the player can continue again without picking a second time.
void MobileSignupAndSigninFlowHandler::NameBack() {
    backButton_->SetActive(false);
    stepThreeError_->SetActive(false);
    Play(int(SoundType::CancelButton));
    nameSubstep_->SetActive(false);
    avatarSubstep_->SetActive(true);
}

void MobileSignupAndSigninFlowHandler::NameContinue() {
    std::string name = nameInput_->GetText();
    // Trims plain spaces only. In "  red fox " the first letter is at 2 and the last at 8, so 7
    // characters remain. A text of nothing but spaces has no such position and becomes empty.
    const auto b = name.find_first_not_of(' '), e = name.find_last_not_of(' ');
    name = b == std::string::npos ? std::string() : name.substr(b, e - b + 1);
    // The field shows the trimmed name, the same text that is checked and sent.
    nameInput_->SetText(name);
    // Sent on every press, also when the name is refused below.
    Propagate(Global::MicroEvents::EnterNameForSignupFunnel{}, this);
    // The first failing check decides the message, and only one is shown. The rules come before
    // the name, and emptiness before length, so an empty field gets its own text. A negative
    // length result asks for a longer name, a positive one for a shorter.
    const char* refusal = nullptr;
    if (!ifConfirmedRules_) refusal = Texts::confirmRules;
    else if (name.empty()) refusal = Texts::chooseUsername;
    else if (InputFieldChecker::IsInputFieldLengthValid(name, 12, 2) < 0) refusal = Texts::chooseLongerUsername;
    else if (InputFieldChecker::IsInputFieldLengthValid(name, 12, 2) > 0) refusal = Texts::chooseShorterUsername;
    else if (!InputFieldChecker::IsProfileNameCharactersValid(name)) refusal = Texts::profileNamePatternIncorrect;
    if (refusal) return ShowError(*stepThreeError_, refusal);
    stepThreeError_->SetActive(false);
    auto accounts = Accounts();
    if (!accounts) return;
    auto overlay = std::make_shared<Overlay>();
    accounts->EditCosmeticProfile(
        {name, avatarID_, "1", "1"},
        [this, overlay] {
            // Reports the coin amount the wallet holds at this moment, or 0 when there is no
            // wallet service or no Coin entry.
            float coins = 0;
            if (auto wallet = Foundation::ServiceLocator::TryFind<Economy::WalletInitializerService>())
                if (auto coin = wallet->RetrieveCurrencyWithReadAccess("Coin")) coins = float(coin->amount);
            Propagate(Global::MicroEvents::ResourceChangedEvent(Global::MicroEvents::GAResourceFlowType::Source,
                                                                Global::MicroEvents::ResourceCurrencyType::Coin, coins,
                                                                "Sign-up", "Sign-up"),
                      this);
            overlay->Stop();
            // Both fields are written before the event, so its listeners already read a finished
            // sign-up, and a later Start opens at step one.
            Write<Fields::IsUserOTPVerifiedButHaventEnteredInfoYet>(-1);
            Write<Fields::IsUserAuthenticatedProperly>(1);
            Propagate(Core::Startup::AuthenticatedSuccessfully_GameStartupEvent{}, this);
        },
        [overlay] {
            // Step three stays open and the stored fields are untouched, so the player can simply
            // press again.
            Play(int(SoundType::HardError));
            overlay->Stop();
        });
}

}  // namespace Features::LayerThree::SignupAndSigninFlow
