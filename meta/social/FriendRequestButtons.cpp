/*
 * Turns clicks in the friends tab into friendship requests, popups and opened links. A playmate's
 * button sends nothing itself: it passes its stored profile and ids to a message popup. The search
 * box sorts the typed text into an id field and a phone field, sends both through the social
 * server service and empties them at once, so a late reply can only open the success popup or show
 * the error. The delayed callbacks that touch the search box check its life token first, because
 * they may run after it is gone.
 */
#include "meta/social/FriendRequestButtons.h"

#include "foundation/Utility.h"
#include "meta/economy/Rewards.h"
#include "meta/social/SocialPopups.h"
#include "platform/core/Debug.h"
#include "platform/ui/TweenRunner.h"
#include "ui/AudioManager.h"
#include "ui/InputFieldChecker.h"
#include "ui/LoadingOverlay.h"

namespace Features::Social {

using Platform::Ui::Widget;

namespace {

void Play(SoundType sound) {
    if (auto audio = AudioManager::Find()) audio->PlaySound(sound);
}

}  // namespace

// ---- a playmate's request button ----

FriendRequestPresenter::FriendRequestPresenter(std::string name) : Button(std::move(name)) {
    onClick.AddListener([this] { SendFriendRequest(); });
}

// The popup is filled only after it has opened; when none opens, the click does nothing.
void FriendRequestPresenter::SendFriendRequest() {
    auto* popup = OpenSocialPopup<Popup_FriendShipMessageWithAvatar>();
    if (!popup) return;
    popup->Setup(profileDataStructure_);
    popup->SetTarveskId(tarveskId_);
    popup->SetPlayerId(playerId_);
    popup->SetPlayerPhoneNumber(playerPhoneNumber_);
}

// ---- the search box ----

SearchFriendPresenter::SearchFriendPresenter(std::string name) : Widget(std::move(name)) {
    box_ = &Add<Platform::Ui::InputField>("SearchBox");
    error_ = &Add<Widget>("Error");
    error_->SetActive(false);
    Add<Platform::Ui::Button>("SendButton").onClick.AddListener([this] { SendFriendRequest(); });
}

// Stores the text only when it passes. A failing text leaves the field as it was, so an id given
// through SetTarveskId survives the check.
bool SearchFriendPresenter::ValidateTarveskId(const std::string& text) {
    const bool ok = Foundation::Utility::IsTarveskId(text);
    Platform::Debug::Log(std::string("tarveskId is validate ") + (ok ? "True" : "False"));
    if (ok) tarveskId_ = text;
    return ok;
}

bool SearchFriendPresenter::ValidatePhoneNumber(const std::string& text) {
    const bool ok = Foundation::Utility::IsPhoneNumberCorrect(text);
    Platform::Debug::Log(std::string("phone number is validate ") + (ok ? "True" : "False"));
    // A valid number goes in its one stored form; anything else as typed, for the server to refuse.
    if (ok) phoneNumber_ = InputFieldChecker::CanonicalPhoneNumber(text).value_or(text);
    return ok;
}

// Runs both checks on the same text; each fills only its own field, and the caller recognises
// failure by both being empty.
void SearchFriendPresenter::StartValidateSearchString() {
    const std::string text(box_->GetText());
    ValidateTarveskId(text);
    ValidatePhoneNumber(text);
}

void SearchFriendPresenter::ResetSearchFriendData() {
    tarveskId_.clear();
    phoneNumber_.clear();
}

void SearchFriendPresenter::ClearSearchBox() { box_->SetTextWithoutNotify(""); }

void SearchFriendPresenter::ShowError() {
    error_->SetActive(true);
    // Hidden 2 s after the latest failure.
    const int shown = ++errorShows_;
    std::weak_ptr<void> alive = LifeToken();
    // Each failure takes a new number and its own timer. With failures at 0 s and 1.5 s, the timer
    // at 2 s finds 1 against 2 and does nothing; the one at 3.5 s hides the error.
    Platform::Ui::TweenRunner::Main().DelayedCall(ErrorSeconds, [this, alive, shown] {
        if (!alive.expired() && shown == errorShows_) error_->SetActive(false);
    });
}

void SearchFriendPresenter::SendFriendRequest() {
    StartValidateSearchString();
    // Returns before the box is cleared, so the rejected text stays there to be corrected.
    if (tarveskId_.empty() && phoneNumber_.empty()) return ShowError();
    auto social = Foundation::ServiceLocator::TryFind<SocialServerManager>();
    if (!social) {
        Platform::Debug::LogWarning("[SearchFriendPresenter]: no social server service");
        ShowError();
    } else {
        std::weak_ptr<void> alive = LifeToken();
        social->AddFriend(
            [] {
                // Uses nothing of the search box, so it needs no life check.
                if (auto* popup = OpenSocialPopup<Popup_FriendShipMessage>()) popup->ShowSuccessFullMessage();
            },
            [this, alive] {
                if (!alive.expired()) ShowError();
            },
            "", tarveskId_, phoneNumber_);
    }
    ResetSearchFriendData();
    ClearSearchBox();
}

// ---- the new-friend button and its tooltip ----

NewFriendBtn::NewFriendBtn(std::string name) : Button(std::move(name)) {
    onClick.AddListener([this] { Execute(); });
}

void NewFriendBtn::Execute() {
    Play(SoundType::OpenPopup);
    auto overlay = LoadingOverlay::Find();
    const auto holder = overlay ? overlay->StartShowingLoadingOverlay() : LoadingOverlay::HolderToken(0);
    OpenSocialPopup<Popup_NewFriend>();
    if (overlay) overlay->StopShowingLoadingOverlay(holder);
}

NewFriendTooltipBtn::NewFriendTooltipBtn(std::string name) : Button(std::move(name)) {
    tooltip_ = &Add<Widget>("Tooltip");
    tooltip_->SetActive(false);
    onClick.AddListener([this] { Execute(); });
}

void NewFriendTooltipBtn::Execute() {
    // The widget's own active flag decides, not trigger_. Both start off and change together here,
    // and CloseTooltip turns both off.
    const bool show = !tooltip_->ActiveSelf();
    Play(show ? SoundType::OpenPopup : SoundType::ClosePopup);
    tooltip_->SetActive(show);
    trigger_ = !trigger_;
}

void NewFriendTooltipBtn::CloseTooltip() {
    tooltip_->SetActive(false);
    trigger_ = false;
}

// ---- link buttons ----

BtnOpenLink::BtnOpenLink(std::string name, std::string link) : Button(std::move(name)), Link(std::move(link)) {
    // Link is read at the press, so SetSocialMediaItems can build the button first and set its
    // address later.
    onClick.AddListener([this] { OnClick(); });
}

bool BtnOpenLink::OnClick() { return Economy::Rewards::LinkOpener::Open(Link); }

SetSocialMediaItems::SetSocialMediaItems(std::string name) : Widget(std::move(name)) {
    title_ = &Add<Platform::Ui::Text>("Title");
    title_->rightToLeft = true;
    btn_ = &Add<BtnOpenLink>("Button");
}

void SetSocialMediaItems::Execute(const Core::Startup::SocialMediaModel& model) {
    title_->SetText(model.name);
    btn_->Link = model.url;
    SetName("Link " + model.name);
}

}  // namespace Features::Social
