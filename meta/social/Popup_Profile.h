#pragma once
// The profile popup. Only its avatar-only form is built so far: the sign-up flow's avatar
// step, where it hides the ids and the data and shows the avatar chooser.
//
//   Popup_Profile/Content/ProfilePresenter/Avatar
//   Popup_Profile/Content/TarveskId/IdText
//   Popup_Profile/Content/{MyPlayerSection, OtherPlayersSection, DataSection, BackButton}
//   Popup_Profile/Content/EditAvatarSection/EditProfileAvatarPopup/{Avatars/Avatar_<id>, ConfirmButton, BackButton}
#include <functional>
#include <memory>
#include <string>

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
    // Saves the chosen avatar (frame and plaque "1") through the account service.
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

class Popup_Profile : public BasePopup {
public:
    static constexpr const char* SignupAvatar = "3";
    using AvatarCallback = std::function<void(const std::string& avatarId, bool isOwned)>;

    explicit Popup_Profile(std::string name = "Popup_Profile");

    // Avatar-only form: reports avatar "3" at once, then each choice.
    void Setup(AvatarCallback setCurrentSelectedAvatarId);
    // An owned avatar is shown in white, another darkened.
    void SetAvatar(const std::string& id, bool isOwned);

    bool ItsMe() const { return itsMe_; }
    Platform::Ui::Image& Avatar() const { return *avatar_; }
    EditProfileAvatarPopup& AvatarChooser() const { return *chooser_; }

private:
    Platform::Ui::Image* avatar_;
    Platform::Ui::Widget *tarveskId_, *myPlayerSection_, *otherPlayersSection_, *dataSection_, *editAvatarSection_;
    Platform::Ui::Text* idText_;
    Platform::Ui::Button* backButton_;
    EditProfileAvatarPopup* chooser_;
    bool itsMe_ = false;
    std::string currentAvatarId_;
};

}  // namespace Features::Social
