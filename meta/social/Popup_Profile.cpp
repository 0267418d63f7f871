#include "meta/social/Popup_Profile.h"

#include "foundation/ServiceLocator.h"
#include "meta/startup/UserAccountManager.h"
#include "ui/AudioManager.h"
#include "ui/LoadingOverlay.h"

namespace Features::Social {

using Platform::Ui::Button;
using Platform::Ui::Widget;

namespace {

void Play(SoundType sound) {
    if (auto audio = AudioManager::Find()) audio->PlaySound(sound);
}

}  // namespace

EditProfileAvatarPopup::EditProfileAvatarPopup(std::string name)
    : Widget(std::move(name)),
      avatars_(std::make_unique<LayerThree::SignupAndSigninFlow::SignupSignInSelectAvatarController>(*this)) {
    Add<Button>("ConfirmButton").onClick.AddListener([this] { OnConfirmButtonClick(); });
    Add<Button>("BackButton").onClick.AddListener([this] { OnBack(); });
}

void EditProfileAvatarPopup::Setup(SetAvatarTemp setAvatarTemp, std::function<void()> onCancel, DoneAction doneAction,
                                   bool canChangeAvatar) {
    Play(SoundType::ClosePopup);
    setAvatarTemp_ = std::move(setAvatarTemp);
    onCancel_ = std::move(onCancel);
    doneAction_ = std::move(doneAction);
    avatars_->Setup([this](const std::string& id, bool owned) { SetCurrentSelectedAvatarId(id, owned); }, canChangeAvatar);
}

void EditProfileAvatarPopup::SetCurrentSelectedAvatarId(const std::string& id, bool isOwned) {
    avatarID_ = id;
    if (setAvatarTemp_) setAvatarTemp_(id, isOwned);
}

void EditProfileAvatarPopup::OnBack() {
    // Copies: either callback may set the chooser up again.
    auto done = doneAction_;
    auto cancel = onCancel_;
    if (done) done(false, "");
    if (cancel) cancel();
}

void EditProfileAvatarPopup::OnConfirmButtonClick() {
    if (avatarID_.empty()) return;
    auto accounts = Foundation::ServiceLocator::TryFind<Core::Authentication::UserAccountManager>();
    if (!accounts) return;
    Play(SoundType::ButtonClick);
    auto overlay = LoadingOverlay::Find();
    const auto holder = overlay ? overlay->StartShowingLoadingOverlay() : LoadingOverlay::HolderToken(0);
    const std::string id = avatarID_;
    std::weak_ptr<void> alive = LifeToken();
    accounts->EditCosmeticProfile(
        {"", id, "1", "1"},
        [this, alive, overlay, holder, id] {
            if (overlay) overlay->StopShowingLoadingOverlay(holder);
            if (!alive.expired() && doneAction_) doneAction_(true, id);
        },
        [overlay, holder] {
            if (overlay) overlay->StopShowingLoadingOverlay(holder);
        });
}

Popup_Profile::Popup_Profile(std::string name) : BasePopup(std::move(name)) {
    auto& content = ContentRoot();
    avatar_ = &content.Add<Widget>("ProfilePresenter").Add<Platform::Ui::Image>("Avatar");
    tarveskId_ = &content.Add<Widget>("TarveskId");
    idText_ = &tarveskId_->Add<Platform::Ui::Text>("IdText");
    myPlayerSection_ = &content.Add<Widget>("MyPlayerSection");
    otherPlayersSection_ = &content.Add<Widget>("OtherPlayersSection");
    dataSection_ = &content.Add<Widget>("DataSection");
    editAvatarSection_ = &content.Add<Widget>("EditAvatarSection");
    chooser_ = &editAvatarSection_->Add<EditProfileAvatarPopup>("EditProfileAvatarPopup");
    editAvatarSection_->SetActive(false);
    backButton_ = &content.Add<Button>("BackButton");
    backButton_->onClick.AddListener([this] {
        Play(SoundType::CancelButton);
        Close();
    });
}

void Popup_Profile::SetAvatar(const std::string& id, bool isOwned) {
    avatar_->spriteId = id;
    const float shade = isOwned ? 1.0f : 0.078f;
    avatar_->color = Platform::Ui::Color{shade, shade, shade, 1};
}

void Popup_Profile::Setup(AvatarCallback setCurrentSelectedAvatarId) {
    Play(SoundType::OpenPopup);
    // Inside the sign-up step, not over a page: no dimmed background to tap away.
    isBackgroundClickable = false;
    BackgroundButton().SetActive(false);
    tarveskId_->SetActive(false);
    idText_->SetActive(false);
    itsMe_ = true;
    myPlayerSection_->SetActive(false);
    otherPlayersSection_->SetActive(false);
    dataSection_->SetActive(false);
    editAvatarSection_->SetActive(true);
    backButton_->SetActive(false);
    currentAvatarId_ = std::string(SignupAvatar);
    SetAvatar(SignupAvatar, true);
    auto report = std::make_shared<AvatarCallback>(std::move(setCurrentSelectedAvatarId));
    if (*report) (*report)(SignupAvatar, true);
    chooser_->Setup(
        [this, report](const std::string& id, bool owned) {
            SetAvatar(id, owned);
            if (*report) (*report)(id, owned);
        },
        nullptr, nullptr, true);
}

}  // namespace Features::Social
