/*
 * Drives the profile popup and the avatar chooser inside it. A Setup overload picks the form (own
 * profile, another player's, or the avatar step of sign-up) by showing some sections of one widget
 * tree and hiding others. The two kinds of profile pass through Opened first, which hides both
 * player sections and registers for events, and then fill the texts. Avatar choices flow from the
 * chooser back through callbacks: a choice is previewed at once, while currentAvatarId_ follows
 * only after a successful save, so that a cancel can restore the picture.
 */
#include "meta/social/Popup_Profile.h"

#include "foundation/GameEvents.h"
#include "foundation/ServiceLocator.h"
#include "meta/social/CosmeticsEditor.h"
#include "meta/social/ProfileNameAndHistory.h"
#include "meta/social/SocialData.h"
#include "meta/social/SocialPopups.h"
#include "meta/startup/AnalyticsEvents.h"
#include "meta/startup/UserAccountManager.h"
#include "platform/core/Debug.h"
#include "platform/vendor/AndroidBridge.h"
#include "ui/AudioManager.h"
#include "ui/LoadingOverlay.h"
#include "ui/ToastController.h"

namespace Features::Social {

using Platform::Ui::Button;
using Platform::Ui::Text;
using Platform::Ui::Widget;
namespace Fields = Foundation::DataFields;

namespace {

// Sound is optional: with no audio manager the call does nothing, so callers need no check of
// their own.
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

// The callbacks stay in place until the next Setup, and each may be empty because it is tested
// before use. They are stored before avatars_->Setup so that a choice reported during that call
// already reaches the new owner.
void EditProfileAvatarPopup::Setup(SetAvatarTemp setAvatarTemp, std::function<void()> onCancel, DoneAction doneAction,
                                   bool canChangeAvatar) {
    Play(SoundType::ClosePopup);
    setAvatarTemp_ = std::move(setAvatarTemp);
    onCancel_ = std::move(onCancel);
    doneAction_ = std::move(doneAction);
    avatars_->Setup([this](const std::string& id, bool owned) { SetCurrentSelectedAvatarId(id, owned); }, canChangeAvatar);
}

// Remembers the id for a later confirm and passes it on for preview. The ownership flag is not
// kept here; Popup_Profile uses it to pick the shade of the picture.
void EditProfileAvatarPopup::SetCurrentSelectedAvatarId(const std::string& id, bool isOwned) {
    avatarID_ = id;
    if (setAvatarTemp_) setAvatarTemp_(id, isOwned);
}

void EditProfileAvatarPopup::OnBack() {
    // Copies: either callback may set the chooser up again.
    auto done = doneAction_;
    auto cancel = onCancel_;
    // The order matters to Popup_Profile: done leaves the edit state without touching
    // currentAvatarId_, then cancel redraws the avatar from that unchanged id.
    if (done) done(false, "");
    if (cancel) cancel();
}

// Does nothing until an avatar has been chosen. The reply arrives later, so the id is copied: a
// choice made meanwhile cannot change which avatar is reported as saved.
void EditProfileAvatarPopup::OnConfirmButtonClick() {
    if (avatarID_.empty()) return;
    auto accounts = Foundation::ServiceLocator::TryFind<Core::Authentication::UserAccountManager>();
    if (!accounts) return;
    Play(SoundType::ButtonClick);
    auto overlay = LoadingOverlay::Find();
    // Token 0 is a placeholder for the case without an overlay. It is never handed back, because
    // both callbacks test overlay before stopping it.
    const auto holder = overlay ? overlay->StartShowingLoadingOverlay() : LoadingOverlay::HolderToken(0);
    const std::string id = avatarID_;
    std::weak_ptr<void> alive = LifeToken();
    accounts->EditCosmeticProfile(
        {"", id, "", ""},
        [this, alive, overlay, holder, id] {
            // Hidden before the life check, so the overlay goes away even if the chooser was
            // destroyed while the request was running.
            if (overlay) overlay->StopShowingLoadingOverlay(holder);
            if (!alive.expired() && doneAction_) doneAction_(true, id);
        },
        [overlay, holder] {
            // A failed save only removes the overlay. The done callback is not called, so the
            // chooser stays open with its choice and the player can confirm again.
            if (overlay) overlay->StopShowingLoadingOverlay(holder);
        });
}

// These names become the widgets of the data section and are the keys that Stat looks up, so a new
// statistic needs its name here before any Setup can fill it.
const char* const StatNames[] = {"TrophyAmount", "WinCount", "PlayerWinsAsKovra", "PlayerWinsAsCity", "PlayerWins", "PlayerLose",
                                  "MatchPlayed", "PlayerLoseFascist", "PlayerLoseLiberal", "Rank", "Level"};

// Friendship decides first: a friend gets unfriend and private chat, or neither when the profile
// was opened from his chat, and is never offered the add button.
FriendButtons FriendButtonRule(bool isFriend, bool notFromChatView, std::optional<FriendTabItemType> friendTabItemType, bool itsMe,
                               std::optional<bool> isSearchable) {
    FriendButtons b;
    if (isFriend) {
        b.unfriend = b.privateChat = notFromChatView;
        return b;
    }
    // A missing isSearchable counts as searchable. For example, a stranger with no tab type and no
    // flag gets the add button, while the same stranger opened from any friends tab does not get
    // it from this rule.
    b.addFriend = !friendTabItemType && !itsMe && isSearchable.value_or(true);
    return b;
}

// The whole text must be a number within 32 bits. "42" gives 42; "42x" stops after two of three
// characters and gives 0; "3000000000" parses but is out of range and also gives 0.
int ProfileCount(const std::string& text) {
    try {
        size_t used = 0;
        const long long v = std::stoll(text, &used);
        if (used == text.size() && v >= INT32_MIN && v <= INT32_MAX) return int(v);
    } catch (const std::exception&) {
    }
    // Empty text also ends up as 0, but without a log line.
    if (!text.empty()) Platform::Debug::LogWarning("[Popup_Profile]: unreadable count \"" + text + "\" shown as 0");
    return 0;
}

Popup_Profile::Popup_Profile(std::string name) : BasePopup(std::move(name)) {
    // Default editors. The click handlers read these public members at click time, so a caller may
    // replace them after construction.
    openNameEditor = OpenProfileEditNamePopup;
    openCosmeticsEditor = OpenCosmeticsEditor;
    auto& content = ContentRoot();
    auto& presenter = content.Add<Widget>("ProfilePresenter");
    avatar_ = &presenter.Add<Platform::Ui::Image>("Avatar");
    frame_ = &presenter.Add<Platform::Ui::Image>("Frame");
    namePlaque_ = &presenter.Add<Platform::Ui::Image>("NamePlaque");
    name_ = &presenter.Add<Text>("Name");
    name_->rightToLeft = true;
    tarveskId_ = &content.Add<Widget>("TarveskId");
    idText_ = &tarveskId_->Add<Text>("IdText");
    tarveskId_->Add<Button>("CopyButton").onClick.AddListener([this] { OnCopyIdClick(); });
    myPlayerSection_ = &content.Add<Widget>("MyPlayerSection");
    editProfileButton_ = &myPlayerSection_->Add<Button>("EditProfileButton");
    editProfileButton_->onClick.AddListener([this] {
        if (!friendTabItemType_ && openCosmeticsEditor) openCosmeticsEditor();
    });
    myPlayerSection_->Add<Button>("EditNameButton").onClick.AddListener([this] { OnEditNameButtonClick(); });
    myPlayerSection_->Add<Button>("EditAvatarButton").onClick.AddListener([this] { OnEditAvatarButtonClick(); });
    otherPlayersSection_ = &content.Add<Widget>("OtherPlayersSection");
    friendStatus_ = &otherPlayersSection_->Add<Widget>("FriendStatus");
    friendStatus_->Add<Button>("AddFriendButton").onClick.AddListener([this] { FriendRequest(); });
    unfriendBtn_ = &otherPlayersSection_->Add<Button>("UnfriendButton");
    unfriendBtn_->onClick.AddListener([this] { OnUnfriendClick(); });
    privateChat_ = &otherPlayersSection_->Add<Button>("PrivateChat");
    // Friend actions start hidden. This matters most for private chat, which ApplyFriendButtonRule
    // can turn on but never off.
    for (Widget* w : {friendStatus_, static_cast<Widget*>(unfriendBtn_), static_cast<Widget*>(privateChat_)}) w->SetActive(false);
    dataSection_ = &content.Add<Widget>("DataSection");
    for (const char* stat : StatNames) dataSection_->Add<Text>(stat);
    editAvatarSection_ = &content.Add<Widget>("EditAvatarSection");
    chooser_ = &editAvatarSection_->Add<EditProfileAvatarPopup>("EditProfileAvatarPopup");
    editAvatarSection_->SetActive(false);
    backButton_ = &content.Add<Button>("BackButton");
    backButton_->onClick.AddListener([this] {
        // While the avatar is being edited, back leaves the chooser and keeps the popup open; a
        // second press then closes it.
        if (avatarState_) return chooser_->OnBack();
        Play(SoundType::CancelButton);
        Close();
    });
}

Popup_Profile::~Popup_Profile() {
    if (registered_)
        if (auto events = Foundation::ServiceLocator::TryFind<Foundation::EventManager>()) events->UnRegister(this);
}

// The lookup result is dereferenced unchecked, so name must be one of StatNames.
Text& Popup_Profile::Stat(const std::string& name) const { return *dataSection_->Find<Text>(name); }

// Common start of the profile forms. The flag prevents a second registration when the popup is set
// up again, and stays false without an event manager, so the next opening tries again. Both player
// sections are hidden until the caller shows the right one.
void Popup_Profile::Opened() {
    Play(SoundType::OpenPopup);
    if (!registered_)
        if (auto events = Foundation::ServiceLocator::TryFind<Foundation::EventManager>()) events->Register(this), registered_ = true;
    myPlayerSection_->SetActive(false);
    otherPlayersSection_->SetActive(false);
}

void Popup_Profile::ShowCosmetics(const Authentication::CosmeticProfileDataModel& c, const std::string& name) {
    SetAvatar(c.avatarId, true);
    frame_->spriteId = c.frameId;
    namePlaque_->spriteId = c.namePlaqueId;
    name_->SetText(name);
}

void Popup_Profile::Setup(const ProfileDataStructure& p) {
    Opened();
    idText_->SetText("ID : " + SocialData::Read<Fields::TarveskID>());
    itsMe_ = true;
    currentAvatarId_ = p.CosmeticProfileDataModel.avatarId;
    ShowCosmetics(p.CosmeticProfileDataModel, p.profileName);
    // The counts are parsed for the sums only; the single statistics show the received text. An
    // unreadable count is therefore displayed as it came but adds 0 to the totals.
    const int winsF = ProfileCount(p.playerWinsAsFasist), winsL = ProfileCount(p.playerWinsAsLiberal);
    const int losesL = ProfileCount(p.playerLosesAsLiberal), losesF = ProfileCount(p.playerLosesAsFascist);
    Stat("TrophyAmount").SetText(p.trophyAmount);
    Stat("WinCount").SetText(p.trophyAmount);
    Stat("PlayerWinsAsKovra").SetText(p.playerWinsAsFasist);
    Stat("PlayerWinsAsCity").SetText(p.playerWinsAsLiberal);
    // Widened before adding, since two valid 32-bit counts can exceed the range together:
    // 2000000000 + 2000000000 gives 4000000000 here instead of overflowing.
    Stat("PlayerWins").SetText(std::to_string(int64_t(winsF) + winsL));
    Stat("MatchPlayed").SetText(std::to_string(int64_t(winsF) + winsL + losesL + losesF));
    Stat("PlayerLoseFascist").SetText(p.playerLosesAsFascist);
    Stat("PlayerLoseLiberal").SetText(p.playerLosesAsLiberal);
    Stat("PlayerLose").SetText(std::to_string(int64_t(losesL) + losesF));
    Stat("Rank").SetText(p.playerRank);
    Stat("Level").SetText(p.playerLevel);
    myPlayerSection_->SetActive(true);
    playerName_ = p.profileName;
}

// Fills everything that does not depend on how the profile was opened. The callers set
// notFromChatView_ or friendTabItemType_ beforehand because the button rule reads them. Rank and
// the two per-side loss texts are not written here.
void Popup_Profile::ShowOther(const OtherUserProfileDataStructure& p) {
    profileDataStructure_ = {p.ProfileName, p.CosmeticProfileDataModel};
    idText_->SetText("ID : " + p.TarveskID);
    currentAvatarId_ = p.CosmeticProfileDataModel.avatarId;
    playerId_ = p.ID;
    playerName_ = p.ProfileName;
    // An id of 0 never counts as the own player, even if OwnId also returns 0. The flag must be
    // set before the button rule, which uses it to withhold the add button.
    itsMe_ = p.ID != 0 && p.ID == SocialData::OwnId();
    ShowCosmetics(p.CosmeticProfileDataModel, p.ProfileName);
    ApplyFriendButtonRule(p);
    Stat("TrophyAmount").SetText(std::to_string(p.CupCount));
    Stat("WinCount").SetText(std::to_string(p.CupCount));
    Stat("PlayerWinsAsKovra").SetText(std::to_string(p.FascisWins));
    Stat("PlayerWinsAsCity").SetText(std::to_string(p.LiberalWins));
    Stat("PlayerWins").SetText(std::to_string(int64_t(p.FascisWins) + p.LiberalWins));
    Stat("MatchPlayed").SetText(std::to_string(int64_t(p.FascisWins) + p.LiberalWins + p.FascismLoses + p.LiberalLoses));
    Stat("PlayerLose").SetText(std::to_string(int64_t(p.FascismLoses) + p.LiberalLoses));
    Stat("Level").SetText(std::to_string(p.Level));
    otherPlayersSection_->SetActive(true);
    editProfileButton_->SetActive(false);
}

void Popup_Profile::ApplyFriendButtonRule(const OtherUserProfileDataStructure& p) {
    const bool isFriend = SocialData::Holds(SocialData::Read<Fields::Friends>(), p.ID);
    const FriendButtons b = FriendButtonRule(isFriend, notFromChatView_, friendTabItemType_, itsMe_, p.IsSearchable);
    unfriendBtn_->SetActive(b.unfriend);
    // Turned on only, so a private chat button that the friends-tab Setup has already shown stays
    // visible even if the friends list does not hold this player.
    if (b.privateChat) privateChat_->SetActive(true);
    friendStatus_->SetActive(b.addFriend);
}

void Popup_Profile::Setup(const OtherUserProfileDataStructure& profile, bool notFromChatview) {
    Opened();
    notFromChatView_ = notFromChatview;
    ShowOther(profile);
}

void Popup_Profile::Setup(const OtherUserProfileDataStructure& profile, FriendTabItemType type) {
    Opened();
    notFromChatView_ = true;
    switch (type) {
    case FriendTabItemType::requests: privateChat_->SetActive(false); break;
    case FriendTabItemType::playMate: friendStatus_->SetActive(true); break;
    case FriendTabItemType::friend_: privateChat_->SetActive(true); break;
    default:
        // Shown as another player's profile without friend actions.
        Platform::Debug::LogError("[Popup_Profile]: This friendTabItemType not handled: " + FriendTabItemTypeName(type));
        friendTabItemType_ = type;
        ShowOther(profile);
        // ShowOther has just applied the button rule, so the friend actions must be hidden after
        // it, not before.
        unfriendBtn_->SetActive(false);
        privateChat_->SetActive(false);
        friendStatus_->SetActive(false);
        return;
    }
    friendTabItemType_ = type;
    ShowOther(profile);
    // With a tab type set, the rule has just hidden the add button. A playmate who is not yet a
    // friend gets it back here, which is why this follows ShowOther.
    if (type == FriendTabItemType::playMate && !SocialData::Holds(SocialData::Read<Fields::Friends>(), profile.ID))
        friendStatus_->SetActive(true);
}

// Both analytics events go out before the service lookup, so they record the click, not a
// successful request. The reply callbacks use nothing of this popup and may run after it has
// closed.
void Popup_Profile::FriendRequest() {
    namespace Micro = Features::Global::MicroEvents;
    Foundation::EventManager::PropagateIfRegistered(Micro::SocialAddFriend("ByProfile"), this);
    Foundation::EventManager::PropagateIfRegistered(Micro::SocialAddFriend("Total"), this);
    auto social = Foundation::ServiceLocator::TryFind<SocialServerManager>();
    if (!social) return;
    social->AddFriend(
        [] {
            if (auto* popup = OpenSocialPopup<Popup_FriendShipMessage>()) popup->ShowSuccessFullMessage();
        },
        [] {
            if (auto* popup = OpenSocialPopup<Popup_FriendShipMessage>()) popup->ShowErrorMessage();
        },
        std::to_string(playerId_), "", "");
}

void Popup_Profile::OnUnfriendClick() {
    auto* popup = OpenSocialPopup<Popup_CancelFriendShip>();
    if (!popup) return;
    // The confirmation popup may outlive this one, so its callback checks the life token before
    // closing the profile.
    std::weak_ptr<void> alive = LifeToken();
    popup->Setup(profileDataStructure_, [this, alive] {
        if (!alive.expired()) Close(nullptr, 0.1);
    });
    popup->SetPlayerId(playerId_);
}

// Keeps the flag and the two sections in step: statistics and chooser are never both shown by it,
// and the back button relies on the flag.
void Popup_Profile::GoToEditAvatarState(bool on) {
    avatarState_ = on;
    dataSection_->SetActive(!on);
    editAvatarSection_->SetActive(on);
}

// Works as a toggle: a second press drops the preview, redraws the avatar from currentAvatarId_
// and returns to the statistics.
void Popup_Profile::OnEditAvatarButtonClick() {
    if (avatarState_) {
        SetAvatar(currentAvatarId_, true);
        GoToEditAvatarState(false);
        return;
    }
    // Without visible statistics there is nothing to swap for the chooser, so the press is
    // ignored.
    if (!dataSection_->ActiveSelf()) return;
    GoToEditAvatarState(true);
    chooser_->Setup([this](const std::string& id, bool owned) { SetAvatar(id, owned); },
                    [this] { SetAvatar(currentAvatarId_, true); },
                    [this](bool applied, const std::string& id) {
                        GoToEditAvatarState(false);
                        // The preview already shows the new picture; only the id that later
                        // cancels restore has to move on.
                        if (applied) currentAvatarId_ = id;
                    },
                    true);
}

void Popup_Profile::OnEditNameButtonClick() {
    if (openNameEditor) openNameEditor();
}

void Popup_Profile::OnCopyIdClick() {
    const std::string& text = idText_->GetText();
    // Nothing after the "ID : " prefix: nothing to copy.
    if (text.size() <= 5) return;
    // The prefix "ID : " is five characters long, so "ID : 123" copies "123". A change to the
    // prefix in either Setup path must change both fives here.
    Platform::Vendor::AndroidBridge::Shared().CopyToClipboard(text.substr(5));
    if (auto toasts = ToastController::Find()) toasts->FireToast(CopiedToast, 1.5f);
}

// Events are only a signal; the new values are read from SocialData. The itsMe_ test keeps the own
// avatar and name from being painted over another player's profile.
void Popup_Profile::OnEvent(const Foundation::GameEvent& e, const void*) {
    if (e.Is<Manager::Events::UserProfileWasUpdated>() && itsMe_) {
        SetAvatar(SocialData::Read<Fields::AvatarID>(), true);
        frame_->spriteId = SocialData::Read<Fields::FrameID>();
        namePlaque_->spriteId = SocialData::Read<Fields::NamePlaqueID>();
    } else if (e.Is<Features::Global::MicroEvents::OnChangeName>() && itsMe_) {
        name_->SetText(SocialData::Read<Fields::ProfileName>());
    }
}

// Sets the picture only and leaves currentAvatarId_ alone, which is what makes it usable for
// previews. An avatar that is not owned is tinted to 0.078 in all three colours with full opacity,
// so it appears almost black.
void Popup_Profile::SetAvatar(const std::string& id, bool isOwned) {
    avatar_->spriteId = id;
    const float shade = isOwned ? 1.0f : 0.078f;
    avatar_->color = Platform::Ui::Color{shade, shade, shade, 1};
}

// Skips Opened, so this form does not register for profile events. It hides everything around the
// chooser and presenter, including the popup's own back button.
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
    // Shared so that every copy of the chooser's callback uses the same stored function. It may be
    // empty, hence the test before each call.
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
