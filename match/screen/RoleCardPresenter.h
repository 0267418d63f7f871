#pragma once
// The role cards dealt at the start of a match, the role-name badge, the role tag on the local
// seat and the role button of the popups.
//
//   RoleCard_<id>/SpineParent/Skeleton, RoleCard_<id>/NameRoot/NameBar/RoleName, RoleCard_<id>/Icon
#include <functional>
#include <string>
#include <vector>

#include "match/rules/RoleCardsConfigs.h"
#include "match/rules/RoleList.h"
#include "match/screen/PlayerInfoPresenter.h"
#include "platform/ui/Button.h"
#include "platform/ui/Image.h"
#include "platform/ui/SkeletonGraphic.h"

namespace BoardGame::Kovra::Screen {

class PlayerInfoPresenterController;

class RoleNamePresenter : public Platform::Ui::Widget {
public:
    explicit RoleNamePresenter(std::string name);
    // Writes the role's name and fades the badge in over 1 s.
    void Setup(Logic::RoleList role);
    Platform::Ui::Text& role() const { return *role_; }
    Platform::Ui::Image& background() const { return *background_; }

private:
    Platform::Ui::Image* background_;
    Platform::Ui::Image* image_;
    Platform::Ui::Text* staticRole_;
    Platform::Ui::Text* role_;
};

class RoleCardPresenter : public Platform::Ui::Widget {
public:
    static constexpr double MoveSeconds = 1;
    static constexpr float StartHeight = 1500;

    explicit RoleCardPresenter(std::string name);
    ~RoleCardPresenter() override;

    // Shown where it is and revealed (the local role alone).
    void Setup(const Logic::RoleCardsConfig& cards, int index, Logic::RoleList role, std::function<void()> doneAction);
    // Dealt to a seat from above; the local player's card is then revealed.
    void Setup(const Logic::RoleCardsConfig& cards, int index, Logic::RoleList role, const PlayerTransformSide& side,
               Platform::Ui::Vector2 seatPosition, bool isThisMe, std::function<void()> doneAction,
               Platform::Ui::Vector2 finalPlace);
    void OnIconClick();

    Platform::Ui::SkeletonGraphic& skeletonGraphic() const { return *skeleton_; }
    Platform::Ui::Text& roleName() const { return *name_; }
    Platform::Ui::Button& button() const { return *button_; }
    const std::string& myRole() const { return myRole_; }
    bool revealed = false;

private:
    void Prepare(const Logic::RoleCardsConfig& cards, int index, Logic::RoleList role, std::function<void()> doneAction);
    Platform::Routine Deal(Platform::Ui::Vector2 seat, bool isThisMe);
    Platform::Routine ShowRole();

    Platform::Ui::Widget* spineParent_;
    Platform::Ui::SkeletonGraphic* skeleton_;
    Platform::Ui::Text* name_;
    Platform::Ui::Button* button_;
    RoleNamePresenter* roleNamePresenter_;
    Logic::RoleCardsConfig cards_;
    int index_ = -1;
    Logic::RoleList role_ = Logic::RoleList::None;
    std::string myRole_;
    std::function<void()> doneAction_;
    Platform::Ui::Vector2 finalPlace_{};
};

class RoleCardPresenterController : public Platform::Ui::Widget {
public:
    static constexpr double DealInterval = 0.25;

    explicit RoleCardPresenterController(std::string name = "RoleCardPresenterController");
    ~RoleCardPresenterController() override;

    // Deals from the last seat to the first; onComplete runs once: after the local card is
    // revealed, or after the last card when no seat is the local player's.
    void Setup(const std::vector<Logic::RoleList>& roles, int myId, const PlayerInfoPresenterController& seatTable,
               std::function<void()> onComplete, bool isRejoining);
    // Shows the local role only.
    void JustShowRole(Logic::RoleList role);

    Logic::RoleCardsConfigs roleCardsConfigs;
    Platform::Ui::Widget* hud = nullptr;  // where the cards are made; this widget when unset

private:
    Platform::Routine DealRoutine(std::vector<Logic::RoleList> roles, int myId,
                                  std::vector<PlayerInfoPresenter*> seats);
    int CardIndex(Logic::RoleList role) const;
    void FitIntoController(RoleCardPresenter& card);
    void Complete();

    std::function<void()> onComplete_;
    bool completed_ = false;
};

// The role tag on the local seat.
enum class RoleSlideState { SlideUp, SlideDown, Disable, Enable };

class RolePresenter : public Platform::Ui::Widget {
public:
    explicit RolePresenter(std::string name);
    void SetTagActive(bool state) { SetActive(state); }
    void ApplySlideState(RoleSlideState state, Logic::RoleList myRole);
    void SetRoleText(Logic::RoleList myRole);
    void SlideUp();
    void SlideDown();
    void Disable() { roleText_->SetActive(false); }
    void Enable() { roleText_->SetActive(true); }

    float slideAmount = 40;
    bool isShowingRole = false;
    bool isShowingRoleUnderTimeIcon = false;
    Platform::Ui::Text& roleText() const { return *roleText_; }

private:
    void Slide(float dy);
    Platform::Ui::Text* roleText_;
    Platform::Ui::Vector2 slideTarget_{};
    bool slid_ = false;
};

// A role button: the role's name and image; a click hands the role on.
class PublicRolePresenter : public Platform::Ui::Widget {
public:
    explicit PublicRolePresenter(std::string name);
    void Setup(Logic::RoleList selectedRole, const std::string& sprite, std::function<void(Logic::RoleList)> doneAction);
    void OnButtonClick();
    Platform::Ui::Text& Name() const { return *name_; }
    Platform::Ui::Image& Image() const { return *image_; }

private:
    Platform::Ui::Text* name_;
    Platform::Ui::Image* image_;
    Logic::RoleList role_ = Logic::RoleList::None;
    std::function<void(Logic::RoleList)> done_;
};

}  // namespace BoardGame::Kovra::Screen
