#pragma once
// The profile popup: the own profile (from the HUD), another player's (from a seat, a friends
// row, a leaderboard or a chat) with the friend actions, and the sign-up flow's avatar step.
//
//   Popup_Profile/Content/ProfilePresenter/{Avatar, Frame, NamePlaque, Name}
//   Popup_Profile/Content/TarveskId/{IdText, CopyButton}
//   Popup_Profile/Content/DataSection/{TrophyAmount, WinCount, PlayerWinsAsKovra, PlayerWinsAsCity, PlayerWins,
//       PlayerLose, MatchPlayed, PlayerLoseFascist, PlayerLoseLiberal, Rank, Level}
//   Popup_Profile/Content/MyPlayerSection/{EditProfileButton, EditNameButton, EditAvatarButton}
//   Popup_Profile/Content/OtherPlayersSection/{FriendStatus/AddFriendButton, UnfriendButton, PrivateChat}
//   Popup_Profile/Content/{BackButton}
//   Popup_Profile/Content/EditAvatarSection/EditProfileAvatarPopup/{Avatars/Avatar_<id>, ConfirmButton, BackButton}
#include <functional>
#include <memory>
#include <optional>
#include <string>

#include "foundation/BasicEventManager.h"
#include "meta/social/FriendsTab.h"
#include "meta/startup/SignupSignInSelectAvatarController.h"
#include "platform/ui/Button.h"
#include "platform/ui/Image.h"
#include "platform/ui/Text.h"
#include "platform/ui/Widget.h"
#include "ui/BasePopup.h"

namespace Features::Social {

// The avatar chooser inside the profile popup.
class EditProfileAvatarPopup : public Platform::Ui::Widget {
public:
    using SetAvatarTemp = std::function<void(const std::string& avatarId, bool isOwned)>;
    using DoneAction = std::function<void(bool applied, const std::string& avatarId)>;

    explicit EditProfileAvatarPopup(std::string name);

    void Setup(SetAvatarTemp setAvatarTemp, std::function<void()> onCancel, DoneAction doneAction, bool canChangeAvatar);
    void SetCurrentSelectedAvatarId(const std::string& id, bool isOwned);
    void OnBack();
    // Saves the chosen avatar only (the worn frame and plaque stay) through the account service.
    void OnConfirmButtonClick();

    LayerThree::SignupAndSigninFlow::SignupSignInSelectAvatarController& Avatars() { return *avatars_; }
    const std::string& AvatarId() const { return avatarID_; }

private:
    std::unique_ptr<LayerThree::SignupAndSigninFlow::SignupSignInSelectAvatarController> avatars_;
    SetAvatarTemp setAvatarTemp_;
    std::function<void()> onCancel_;
    DoneAction doneAction_;
    std::string avatarID_;
};

// The own profile as the account service keeps it: every number as text.
struct ProfileDataStructure {
    std::string profileName, playerLevel, playerRank, trophyAmount;
    std::string playerWinsAsFasist, playerWinsAsLiberal, playerLosesAsLiberal, playerLosesAsFascist;
    Authentication::CosmeticProfileDataModel CosmeticProfileDataModel;
};

// Which friend actions another player's profile offers.
struct FriendButtons {
    bool unfriend = false, privateChat = false, addFriend = false;
};
FriendButtons FriendButtonRule(bool isFriend, bool notFromChatView, std::optional<FriendTabItemType> friendTabItemType, bool itsMe,
                               std::optional<bool> isSearchable);
// A count as text read as a 32-bit integer; 0 (logged) when it cannot be.
int ProfileCount(const std::string& text);

class Popup_Profile : public BasePopup, public Foundation::EventListener {
public:
    static constexpr const char* SignupAvatar = "3";
    static constexpr const char* CopiedToast = "شناسه کاربری کپی شد.";
    using AvatarCallback = std::function<void(const std::string& avatarId, bool isOwned)>;

    explicit Popup_Profile(std::string name = "Popup_Profile");
    ~Popup_Profile() override;

    // The own profile.
    void Setup(const ProfileDataStructure& profile);
    // Another player's profile; `notFromChatview` false when opened from his open chat.
    void Setup(const OtherUserProfileDataStructure& profile, bool notFromChatview);
    // From a friends-tab row of this kind.
    void Setup(const OtherUserProfileDataStructure& profile, FriendTabItemType friendTabItemType);
    // Avatar-only form: reports avatar "3" at once, then each choice.
    void Setup(AvatarCallback setCurrentSelectedAvatarId);
    // An owned avatar is shown in white, another darkened.
    void SetAvatar(const std::string& id, bool isOwned);

    void FriendRequest();
    void OnUnfriendClick();
    void OnEditAvatarButtonClick();
    void OnEditNameButtonClick();
    // TarveskIdBtn: copies the id without the "ID : " prefix.
    void OnCopyIdClick();
    void OnEvent(const Foundation::GameEvent& gameEvent, const void* sender) override;

    // Opens the name editor (Popup_EditProfileName) and the cosmetics editor.
    std::function<void()> openNameEditor, openCosmeticsEditor;

    bool ItsMe() const { return itsMe_; }
    int64_t PlayerId() const { return playerId_; }
    Platform::Ui::Image& Avatar() const { return *avatar_; }
    Platform::Ui::Text& IdText() const { return *idText_; }
    Platform::Ui::Text& NameText() const { return *name_; }
    Platform::Ui::Text& Stat(const std::string& name) const;
    Platform::Ui::Widget& MyPlayerSection() const { return *myPlayerSection_; }
    Platform::Ui::Widget& OtherPlayersSection() const { return *otherPlayersSection_; }
    Platform::Ui::Widget& DataSection() const { return *dataSection_; }
    Platform::Ui::Widget& EditAvatarSection() const { return *editAvatarSection_; }
    Platform::Ui::Widget& FriendStatus() const { return *friendStatus_; }
    Platform::Ui::Button& UnfriendButton() const { return *unfriendBtn_; }
    Platform::Ui::Button& PrivateChatButton() const { return *privateChat_; }
    Platform::Ui::Button& EditProfileButton() const { return *editProfileButton_; }
    Platform::Ui::Button& BackButton() const { return *backButton_; }
    EditProfileAvatarPopup& AvatarChooser() const { return *chooser_; }

private:
    void Opened();
    void ShowOther(const OtherUserProfileDataStructure& profile);
    void ApplyFriendButtonRule(const OtherUserProfileDataStructure& profile);
    void ShowCosmetics(const Authentication::CosmeticProfileDataModel& cosmetics, const std::string& name);
    void GoToEditAvatarState(bool on);

    Platform::Ui::Image *avatar_, *frame_, *namePlaque_;
    Platform::Ui::Text* name_;
    Platform::Ui::Widget *tarveskId_, *myPlayerSection_, *otherPlayersSection_, *dataSection_, *editAvatarSection_, *friendStatus_;
    Platform::Ui::Text* idText_;
    Platform::Ui::Button *backButton_, *unfriendBtn_, *privateChat_, *editProfileButton_;
    EditProfileAvatarPopup* chooser_;
    bool itsMe_ = false;
    bool notFromChatView_ = true;
    bool avatarState_ = false;
    bool registered_ = false;
    int64_t playerId_ = 0;
    std::string playerName_;
    std::optional<FriendTabItemType> friendTabItemType_;
    FriendProfile profileDataStructure_;
    std::string currentAvatarId_;
};

}  // namespace Features::Social
