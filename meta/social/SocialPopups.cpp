/*
 * Builds the social popups and runs the server requests behind their buttons: adding a friend,
 * ending a friendship and deleting a conversation. A confirming button looks up the server
 * manager, and success and failure callbacks then update the stored lists, refresh views and
 * report the outcome. Replies can come after a popup has closed, so callbacks carry copies, a
 * shared loading overlay or life tokens instead of counting on the popup. Plain functions turn
 * typed text into a request target, so that choice is made without any widget.
 */
#include "meta/social/SocialPopups.h"

#include <algorithm>

#include "foundation/BasicEventManager.h"
#include "meta/social/SocialData.h"
#include "meta/startup/AnalyticsEvents.h"
#include "platform/core/Debug.h"
#include "server/MainServerRequest.h"
#include "ui/AudioManager.h"
#include "ui/InputFieldChecker.h"
#include "platform/ui/TweenRunner.h"
#include "ui/LoadingOverlay.h"
#include "ui/ToastController.h"

namespace Features::Social {

using Platform::Ui::Button;
using Platform::Ui::Text;
using Platform::Ui::Widget;
namespace Fields = Foundation::DataFields;

namespace {

constexpr double CloseDelay = 0.1;

void Play(SoundType sound) {
    if (auto audio = AudioManager::Find()) audio->PlaySound(sound);
}

// A toast is dropped without a word when no toast controller is found.
void Toast(const std::string& text, float seconds) {
    if (auto toasts = ToastController::Find()) toasts->FireToast(text, seconds);
}

// Replaces only the first mark, whose three characters give the 3: "End {0}?" with Sara gives "End
// Sara?". A pattern without the mark comes back unchanged.
std::string Format0(std::string pattern, const std::string& value) {
    if (auto at = pattern.find("{0}"); at != std::string::npos) pattern.replace(at, 3, value);
    return pattern;
}

// Raises the loading overlay on construction and gives back its own holder token in Hide. There is
// no destructor to lower it, so every path of a request has to call Hide; callbacks share one
// through a shared_ptr.
struct Overlay {
    std::shared_ptr<LoadingOverlay> overlay = LoadingOverlay::Find();
    // Reads the member above, so the two must stay declared in this order. The zero token is never
    // handed back, because Hide checks the overlay first.
    LoadingOverlay::HolderToken holder = overlay ? overlay->StartShowingLoadingOverlay() : LoadingOverlay::HolderToken(0);
    void Hide() const {
        if (overlay) overlay->StopShowingLoadingOverlay(holder);
    }
};

}  // namespace

// ---- base ----

SocialBasePopup::SocialBasePopup(std::string name) : BasePopup(std::move(name)) {}

// Returns the popup itself so that calls can be chained.
SocialBasePopup& SocialBasePopup::DisableBackgroundClose() {
    BackgroundButton().interactable = false;
    return *this;
}

void SocialBasePopup::OnComingSoonClick() { Toast(ComingSoonToast, 3); }

// ---- messages ----

Popup_SocialMessage::Popup_SocialMessage(std::string name) : SocialBasePopup(std::move(name)) {
    message_ = &ContentRoot().Add<Text>("Message");
    message_->rightToLeft = true;
    ContentRoot().Add<Button>("XButton").onClick.AddListener([this] { OnxButton(); });
}

void Popup_SocialMessage::SetMessage(const std::string& message) { message_->SetText(message); }

void Popup_SocialMessage::OnxButton() {
    Play(SoundType::ClosePopup);
    Close(nullptr, CloseDelay);
}

// One instance made on the first call and shared by the popups. The texts are read each time a
// message is shown, so a changed text applies from the next message on.
PopupDynamicTextsConfig& PopupDynamicTextsConfig::Current() {
    static PopupDynamicTextsConfig config;
    return config;
}

Popup_FriendShipMessage::Popup_FriendShipMessage(std::string name) : SocialBasePopup(std::move(name)) {
    messageText_ = &ContentRoot().Add<Text>("MessageText");
    messageText_->rightToLeft = true;
    ContentRoot().Add<Button>("OkButton").onClick.AddListener([this] { Close(nullptr, CloseDelay); });
}

void Popup_FriendShipMessage::ShowSuccessFullMessage() { messageText_->SetText(PopupDynamicTextsConfig::Current().sendFriendShipSuccessMessage); }
void Popup_FriendShipMessage::ShowErrorMessage() { messageText_->SetText(PopupDynamicTextsConfig::Current().sendFriendShipFailMessage); }
void Popup_FriendShipMessage::ShowReachLimitMessage() { messageText_->SetText(PopupDynamicTextsConfig::Current().sendFriendReachLimit); }
void Popup_FriendShipMessage::ShowCancelFriendSuccessFullMessage() {
    messageText_->SetText(PopupDynamicTextsConfig::Current().showCancelFriendShipSuccessFullMessage);
}
void Popup_FriendShipMessage::ShowCancelFriendFailMessage() {
    messageText_->SetText(PopupDynamicTextsConfig::Current().showCancelFriendShipFailedMessage);
}

void SocialMessagePopups::ShowSocialMessage(const std::string& detail) {
    // When no popup could be opened the message is dropped; the same holds for the other openings
    // here.
    if (auto* popup = OpenSocialPopup<Popup_SocialMessage>()) popup->SetMessage(detail);
}

void SocialMessagePopups::ShowReachLimitMessage() {
    if (auto* popup = OpenSocialPopup<Popup_FriendShipMessage>()) popup->ShowReachLimitMessage();
}

void SocialMessagePopups::Install() {
    // One object answers for both interfaces, so either lookup reaches the same instance.
    auto popups = std::make_shared<SocialMessagePopups>();
    Foundation::ServiceLocator::Register<ISocialMessagePopup>(popups);
    Foundation::ServiceLocator::Register<IFriendShipMessagePopup>(popups);
}

// ---- ending a friendship ----

Popup_CancelFriendShip::Popup_CancelFriendShip(std::string name) : SocialBasePopup(std::move(name)) {
    header_ = &ContentRoot().Add<Text>("Header");
    header_->rightToLeft = true;
    ContentRoot().Add<Button>("ConfirmButton").onClick.AddListener([this] { SendCancelFriendShipRequest(); });
    ContentRoot().Add<Button>("CloseButton").onClick.AddListener([this] { Close(nullptr, CloseDelay); });
}

void Popup_CancelFriendShip::Setup(const FriendProfile& profile, std::function<void()> onSuccess) {
    header_->SetText(Format0(PopupDynamicTextsConfig::Current().sendCancelFriendShipTitle, profile.profileName));
    onSuccess_ = std::move(onSuccess);
}

void Popup_CancelFriendShip::SendCancelFriendShipRequest() {
    auto social = Foundation::ServiceLocator::TryFind<SocialServerManager>();
    // The callback and the id are copied before closing, and neither lambda below captures this,
    // so the reply can be handled after the popup is gone.
    auto onSuccess = onSuccess_;
    const int64_t id = playerId_;
    Close(nullptr, CloseDelay);
    // The popup has closed by now even when there is no server manager to ask.
    if (!social) return;
    social->Unfriend(
        [onSuccess, id] {
            // Both stored lists lose the player before the refresh is requested, so a rebuild that
            // reads them no longer finds him.
            SocialData::RemoveAll<Fields::Friends>(id);
            SocialData::RemoveAll<Fields::PinnedPlayer>(id);
            RefreshFriendTab();
            if (auto* popup = OpenSocialPopup<Popup_FriendShipMessage>()) popup->ShowCancelFriendSuccessFullMessage();
            if (onSuccess) onSuccess();
        },
        [](const std::string&) {
            if (auto* popup = OpenSocialPopup<Popup_FriendShipMessage>()) popup->ShowCancelFriendFailMessage();
        },
        id);
}

Popup_FriendShipMessageWithAvatar::Popup_FriendShipMessageWithAvatar(std::string name) : SocialBasePopup(std::move(name)) {
    ContentRoot().Add<Text>("ProfileName");
    ContentRoot().Add<Button>("ConfirmButton").onClick.AddListener([this] { SendFriendRequest(); });
}

void Popup_FriendShipMessageWithAvatar::Setup(const FriendProfile& profile) {
    ContentRoot().Find<Text>("ProfileName")->SetText(profile.profileName);
}

void Popup_FriendShipMessageWithAvatar::SendFriendRequest() {
    auto social = Foundation::ServiceLocator::TryFind<SocialServerManager>();
    Close(nullptr, CloseDelay);
    if (!social) return;
    // Neither callback captures anything, so the closed popup plays no part in the reply. The
    // result is shown in a new message popup.
    social->AddFriend(
        [] {
            RefreshFriendTab();
            if (auto* popup = OpenSocialPopup<Popup_FriendShipMessage>()) popup->ShowSuccessFullMessage();
        },
        [] {
            if (auto* popup = OpenSocialPopup<Popup_FriendShipMessage>()) popup->ShowErrorMessage();
        },
        playerId_, tarveskId_, playerPhoneNumber_);
}

// ---- remove-friend confirmation ----

std::string ReveseIfEnglish(const std::string& name) {
    // Only names made wholly of ASCII letters and digits are turned round: Ali7 becomes 7ilA,
    // while Ali_7 and a Persian name stay as they are, and an empty name stays empty. The unsigned
    // type matters: as signed chars, the bytes of Persian text would be negative, pass the 0x80
    // test and reach isalnum out of its range.
    const bool ascii = std::all_of(name.begin(), name.end(), [](unsigned char c) { return c < 0x80 && std::isalnum(c); });
    return ascii ? std::string(name.rbegin(), name.rend()) : name;
}

Popup_RemoveFriend::Popup_RemoveFriend(std::string name) : SocialBasePopup(std::move(name)) {
    message_ = &ContentRoot().Add<Text>("Message", MessageTemplate);
    message_->rightToLeft = true;
    ContentRoot().Add<Button>("OkButton").onClick.AddListener([this] { OkBtn(); });
}

// Stores whom to remove and which profile popup to close with this one. A null profile gets an
// empty token, which counts as expired, so OkBtn leaves it alone.
void Popup_RemoveFriend::Execute(int64_t playerId, const std::string& profileName, BasePopup* profile) {
    playerId_ = playerId;
    profile_ = profile;
    profileLife_ = profile ? profile->LifeToken() : std::weak_ptr<void>();
    std::string text = MessageTemplate;
    const std::string shown = ReveseIfEnglish(profileName);
    // Replaces each '#' with the name and searches on behind the inserted text: a name of 5 bytes
    // put in at 10 resumes at 15. A '#' inside the name is thus not replaced again, which would
    // otherwise never end.
    for (size_t at = text.find('#'); at != std::string::npos; at = text.find('#', at + shown.size())) text.replace(at, 1, shown);
    message_->SetText(text);
}

// The popup stays open during the request. Success rebuilds the friends tab, then cleans the
// stored lists, rebuilds the leaderboard and closes both popups; failure leaves the popup open for
// another try.
void Popup_RemoveFriend::OkBtn() {
    Play(SoundType::ButtonClick);
    auto social = Foundation::ServiceLocator::TryFind<SocialServerManager>();
    if (!social) return;
    auto overlay = std::make_shared<Overlay>();
    std::weak_ptr<void> alive = LifeToken();
    const int64_t id = playerId_;
    social->Unfriend(
        [this, alive, overlay, id] {
            Platform::Debug::Log("start refresh friends");
            // The bool is ignored: the player leaves the stored lists once the rebuild has ended,
            // whether or not it went well. The leaderboard follows after that, so it is built from
            // the cleaned lists.
            RefreshFriendTab([this, alive, overlay, id](bool) {
                SocialData::RemoveAll<Fields::Friends>(id);
                SocialData::RemoveAll<Fields::PinnedPlayer>(id);
                if (auto* board = CreateSocialLeaderboard::Current()) board->Execute();
                overlay->Hide();
                // Everything above works without this popup; from here on its members are used.
                if (alive.expired()) return;
                // The profile popup has a life of its own and may have closed during the request,
                // so its token is checked separately.
                if (profile_ && !profileLife_.expired()) profile_->Close(nullptr, CloseDelay);
                Close(nullptr, CloseDelay);
            });
        },
        [overlay](const std::string&) {
            overlay->Hide();
            Toast(CreateFriendsTab::ConnectionErrorToast, 3);
        },
        id);
}

// ---- new friend ----

std::optional<std::string> PersianToEnglish(const std::string& text) {
    // Empty text gives an empty string, not nullopt. One character that isn't such a digit rejects
    // the whole text, so a Persian digit followed by an ASCII 9 gives nullopt.
    std::string out;
    // U+06F0..U+06F9 are the bytes DB B0..DB B9 in UTF-8.
    for (size_t i = 0; i < text.size(); i += 2) {
        // The length is tested first, so the second byte is never read past the end of a text with
        // an odd byte count.
        if (i + 1 >= text.size() || static_cast<unsigned char>(text[i]) != 0xDB) return std::nullopt;
        const unsigned char second = static_cast<unsigned char>(text[i + 1]);
        if (second < 0xB0 || second > 0xB9) return std::nullopt;
        // The bytes DB B7 give '0' + 7, which is '7'.
        out.push_back(char('0' + (second - 0xB0)));
    }
    return out;
}

// Picks one way to send the request, in a fixed order: nothing typed, a request to oneself, the
// phone number, the id, and invalid if none fits. Only the field for the chosen way is filled in
// the result.
FriendRequestTarget ChooseFriendRequestTarget(const std::string& typedNumber, const std::string& typedId, const std::string& myMobileNo,
                                              const std::string& myTarveskId) {
    using Outcome = FriendRequestTarget::Outcome;
    FriendRequestTarget t;
    // Text that isn't purely Persian digits is kept as typed, so ASCII numbers pass through to the
    // checks below.
    const std::string number = typedNumber.empty() ? std::string() : PersianToEnglish(typedNumber).value_or(typedNumber);
    if (number.empty() && typedId.empty()) return t;
    // The own number in any form, or the own id, is a request to oneself.
    const auto canonical = number.empty() ? std::nullopt : InputFieldChecker::CanonicalPhoneNumber(number);
    const auto mine = InputFieldChecker::CanonicalPhoneNumber(myMobileNo);
    // Canonical forms are compared only when both numbers parse; the plain comparison also catches
    // an own number typed exactly as stored when it doesn't parse. Ids count only when both are
    // present, so a blank own id matches nothing.
    if ((canonical && mine && *canonical == *mine) || (!number.empty() && number == myMobileNo) ||
        (!typedId.empty() && !myTarveskId.empty() && typedId == myTarveskId)) {
        t.outcome = Outcome::Oneself;
        return t;
    }
    // A readable number wins over an id typed beside it.
    if (canonical) {
        t.outcome = Outcome::ByPhoneNumber;
        t.mobileNumber = *canonical;
        return t;
    }
    // Reached with no number or an unreadable one, so a valid id still goes through beside a
    // mistyped number.
    if (InputFieldChecker::IsTarveskIdValid(typedId)) {
        t.outcome = Outcome::ByTarveskID;
        t.tarveskId = typedId;
        return t;
    }
    t.outcome = Outcome::Invalid;
    return t;
}

Popup_NewFriend::Popup_NewFriend(std::string name) : SocialBasePopup(std::move(name)) {
    auto& c = ContentRoot();
    idInput_ = &c.Add<Platform::Ui::InputField>("IdInput");
    mobileInput_ = &c.Add<Platform::Ui::InputField>("MobileInput");
    error1_ = &c.Add<Text>("Error1", "شناسه یا شماره وارد شده درست نیست");
    error2_ = &c.Add<Text>("Error2", "ارسال درخواست دوستی ناموفق بود");
    error3_ = &c.Add<Text>("Error3", "شناسه یا شماره موبایل را وارد کنید");
    errorText_ = &c.Add<Text>("ErrorText", "شناسه یا شماره وارد شده درست نیست");
    for (Text* t : {error1_, error2_, error3_, errorText_}) t->SetActive(false), t->rightToLeft = true;
    message_ = &c.Add<Widget>("SuccessMessage");
    message_->SetActive(false);
    // The success panel lies inside this popup, so its button hides the panel and closes the popup
    // with it.
    message_->Add<Button>("OkMessageButton").onClick.AddListener([this] {
        Play(SoundType::ButtonClick);
        message_->SetActive(false);
        Close(nullptr, CloseDelay);
    });
    c.Add<Button>("SendButton").onClick.AddListener([this] { SendFriendRequest(); });
    c.Add<Button>("CloseButton").onClick.AddListener([this] { Closing(); });
}

void Popup_NewFriend::Closing() {
    Play(SoundType::ClosePopup);
    Close(nullptr, CloseDelay);
}

void Popup_NewFriend::ShowError(Text& error, const std::string& message) {
    for (Text* t : {error1_, error2_, error3_}) t->SetActive(false);
    error.SetText(message);
    auto& tweens = Platform::Ui::TweenRunner::Main();
    // Tweens left over from an earlier showing are ended before alpha and scale are reset, or they
    // would go on changing the same text.
    tweens.Kill(error, true);
    error.color.a = 0;
    error.Rect().localScale = {1, 1, 1};
    error.SetActive(true);
    tweens.Fade(error, 1, 0.1);
    // The shake starts 0.1 after the call, when the fade-in is due to end, so the text's own token
    // is checked at that time.
    std::weak_ptr<void> alive = error.LifeToken();
    Text* shaken = &error;
    tweens.DelayedCall(0.1, [alive, shaken] {
        if (!alive.expired()) Platform::Ui::TweenRunner::Main().ShakePosition(*shaken, 0.25, 5, 20, 90, true);
    });
    Play(SoundType::HardError);
}

// The overlay goes up before the input is checked, so each early return has to hide it. A valid
// target is counted in analytics and then sent, with the popup left open for the reply.
void Popup_NewFriend::SendFriendRequest() {
    using Outcome = FriendRequestTarget::Outcome;
    auto overlay = std::make_shared<Overlay>();
    Play(SoundType::ButtonClick);
    error1_->SetActive(false);
    error2_->SetActive(false);
    const auto target = ChooseFriendRequestTarget(mobileInput_->GetText(), idInput_->GetText(), SocialData::Read<Fields::MobileNumber>(),
                                                  SocialData::Read<Fields::TarveskID>());
    switch (target.outcome) {
    case Outcome::NothingEntered:
        ShowError(*error3_, error3_->GetText());
        return overlay->Hide();
    case Outcome::Oneself:
        // Both this case and Invalid write to the same text. The constructor's wording is saved
        // once, before it is first overwritten, so an invalid entry after a request to oneself
        // gets its own message back.
        if (!defaultError_) defaultError_ = errorText_->GetText();
        ShowError(*errorText_, InvalidRequest);
        return overlay->Hide();
    case Outcome::Invalid:
        ShowError(*errorText_, defaultError_ ? *defaultError_ : errorText_->GetText());
        return overlay->Hide();
    default: break;
    }
    // Sent before the server is asked, so these count valid attempts and not accepted requests:
    // one event names the way, the next adds to the total.
    Foundation::EventManager::PropagateIfRegistered(
        Features::Global::MicroEvents::SocialAddFriend(target.outcome == Outcome::ByPhoneNumber ? "ByPhoneNumber" : "ByTarveskID"), this);
    Foundation::EventManager::PropagateIfRegistered(Features::Global::MicroEvents::SocialAddFriend("Total"), this);
    auto social = Foundation::ServiceLocator::TryFind<SocialServerManager>();
    if (!social) return overlay->Hide();
    std::weak_ptr<void> alive = LifeToken();
    // The player id is left blank, and the target has filled just one of the id and the number.
    social->AddFriend(
        [this, alive, overlay] {
            // The overlay is hidden before the token check, because it must come down even when
            // the popup is gone.
            overlay->Hide();
            if (!alive.expired()) message_->SetActive(true);
        },
        [this, alive, overlay] {
            overlay->Hide();
            if (!alive.expired()) ShowError(*error2_, error2_->GetText());
        },
        "", target.tarveskId, target.mobileNumber);
}

// ---- the chat action menu ----

ErrorModel ErrorModel::Read(const std::string& failureText) {
    const auto reply = MainServerRequest::DecodeFailure(failureText);
    return {reply.code, reply.detail};
}

// Identifiers other than these two only play the sound. Removing a friend goes on to remove the
// history as well, so it ends with the conversation deleted too.
void ChatMenuPopup_OkBtn::Execute() {
    Play(SoundType::ButtonClick);
    if (identifier_ == Identidier_MenuItem::RemoveFriend) RemoveFriend();
    else if (identifier_ == Identidier_MenuItem::RemoveHistory) RemoveHistory();
}

void ChatMenuPopup_OkBtn::RemoveFriend() {
    auto social = Foundation::ServiceLocator::TryFind<SocialServerManager>();
    if (!social) return;
    auto overlay = std::make_shared<Overlay>();
    // The token belongs to this button object, since the callbacks go on to call its
    // RemoveHistory.
    std::weak_ptr<int> alive = life_;
    // The conversation's id also serves as the friend's player id, both for the request and for
    // the stored friends list.
    const int64_t id = chat_.conversationId;
    social->Unfriend(
        [this, alive, overlay, id] {
            SocialData::RemoveAll<Fields::Friends>(id);
            // Hidden before RemoveHistory, which raises an overlay of its own.
            overlay->Hide();
            if (!alive.expired()) RemoveHistory();
        },
        [this, alive, overlay, id](const std::string& failure) {
            overlay->Hide();
            // Already cancelled elsewhere: the conversation goes all the same.
            if (ErrorModel::Read(failure).code == "friendship_not_found") {
                SocialData::RemoveAll<Fields::Friends>(id);
                if (!alive.expired()) RemoveHistory();
            }
        },
        id);
}

void ChatMenuPopup_OkBtn::RemoveHistory() {
    auto social = Foundation::ServiceLocator::TryFind<SocialServerManager>();
    if (!social) return;
    // Closes as soon as the request is about to go out, if a popup was given and still stands.
    if (popup_ && !popupLife_.expired()) popup_->Close(nullptr, CloseDelay);
    auto overlay = std::make_shared<Overlay>();
    // The callbacks take a copy of the chat with its two steps and never touch this object, so
    // they need no life token.
    OpenChat chat = chat_;
    social->DeleteConversation(
        [overlay, chat](const ConversationRemoverResponse&) {
            // The pin goes first, then the row, then the open conversation; each of the last two
            // steps runs only if it was supplied.
            SocialData::RemoveAll<Fields::PinnedChatRoom>(chat.conversationId);
            if (chat.removeFromChatList) chat.removeFromChatList();
            else Platform::Debug::LogWarning("[ChatMenuPopup_OkBtn]: no chat row for the deleted conversation");
            if (chat.closeChat) chat.closeChat();
            overlay->Hide();
        },
        [overlay](const std::string&) { overlay->Hide(); }, chat.conversationId);
}

}  // namespace Features::Social
