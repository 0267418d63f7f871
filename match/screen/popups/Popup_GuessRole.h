/*
 * Offers one popup for two questions about a player's role, both answered by pressing a role
 * button. Setup or SetupReport has to run first, since the constructor creates no role buttons and
 * sets neither callback.
 */
#pragma once
// Guess the role of a player (night-and-day game), or, in report mode, name the role a
// reported player exposed.
//
//   Content/Heading, Content/Roles/Role_<i> (button with its Image), Content/Confirm, Content/CloseButton
#include <any>
#include <functional>
#include <string>
#include <vector>

#include "match/rules/RoleList.h"
#include "match/screen/popups/MatchPopup.h"
#include "match/screen/PublicRole.h"
#include "platform/ui/Button.h"
#include "platform/ui/Image.h"

namespace BoardGame::Kovra::Screen {

class Popup_GuessRole : public MatchPopup {
public:
    using DoneAction = std::function<void(const std::any&, bool)>;

    explicit Popup_GuessRole(std::string name = "Popup_GuessRole");

    void Setup(std::vector<Logic::RoleList> roles, int selectedPlayerId, DoneAction doneAction, RemainTime getRemainTime,
               const std::string& kovraImage, const std::string& townImage);
    void SetupReport(const PublicRole& role, std::function<void(Logic::RoleList)> done,
                     std::function<void()> cancel);

    void SelectRoleCallback(Logic::RoleList role);

    Platform::Ui::Text& selectedPlayer() const { return *heading_; }
    Platform::Ui::Widget& RoleParent() const { return *roles_; }
    Platform::Ui::Button& button() const { return *confirm_; }
    Platform::Ui::Button& closeButton() const { return *close_; }
    // Read once from the getter in Setup, or 0 without a getter; this class does not count it
    // down.
    long remainTime = 0;

private:
    void BuildButtons(const std::vector<Logic::RoleList>& roles, const std::string& kovraImage,
                      const std::string& townImage);

    // The four widgets are added in the constructor, so the accessors can return references.
    Platform::Ui::Text* heading_;
    Platform::Ui::Widget* roles_;
    Platform::Ui::Button* confirm_;
    Platform::Ui::Button* close_;
    DoneAction doneAction_;
    // Set only by SetupReport; while set, it receives the pick instead of doneAction_.
    std::function<void(Logic::RoleList)> reportDone_;
    RemainTime getRemainTime_;
    // Turns true before a callback runs, so a callback that leads back into SelectRoleCallback
    // does nothing.
    bool answered_ = false;
};

}  // namespace BoardGame::Kovra::Screen
