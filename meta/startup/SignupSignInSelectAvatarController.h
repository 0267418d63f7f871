#pragma once
// The avatar picker of the sign-up flow, also the chooser of the profile popup: one cell per
// owned avatar (selectable) and one per other avatar of the catalogue (hidden).
//
//   <parent>/Avatars/Avatar_<id>/Ring
#include <functional>
#include <string>
#include <vector>

#include "platform/ui/Button.h"
#include "platform/ui/Image.h"
#include "platform/ui/Widget.h"

namespace Features::LayerThree::SignupAndSigninFlow {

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

}  // namespace Features::LayerThree::SignupAndSigninFlow
