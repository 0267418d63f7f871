/*
 * Shows a heading and a button for each candidate role, and hands the picked role to whichever
 * callback is in place. Setup runs the timed guess and SetupReport asks about a report without a
 * timer; both fill the same list through BuildButtons. Each button leads to SelectRoleCallback,
 * which accepts one pick, passes it on and closes the popup.
 */
#include "match/screen/popups/Popup_GuessRole.h"

#include "foundation/Utility.h"
#include "match/screen/PresenterUtility.h"
#include "match/screen/popups/PopupsStaticTexts.h"

namespace BoardGame::Kovra::Screen {

using Logic::RoleList;

Popup_GuessRole::Popup_GuessRole(std::string name) : MatchPopup(std::move(name)) {
    auto& c = ContentRoot();
    heading_ = &c.Add<Platform::Ui::Text>("Heading");
    roles_ = &c.Add("Roles");
    confirm_ = &c.Add<Platform::Ui::Button>("Confirm");
    close_ = &c.Add<Platform::Ui::Button>("CloseButton");
    close_->onClick.AddListener([this] { Close(nullptr, ManagerCloseDelay); });
}

// Replaces the buttons left by an earlier call. Names follow the shuffled order, so Role_0 is
// simply the first one shown; the listener captures the role by value, which keeps a button tied
// to its role wherever it lands.
void Popup_GuessRole::BuildButtons(const std::vector<RoleList>& roles, const std::string& kovraImage,
                                   const std::string& townImage) {
    roles_->DestroyChildren();
    int i = 0;
    for (RoleList role : VisualShuffle(roles)) {
        auto& b = roles_->Add<Platform::Ui::Button>("Role_" + std::to_string(i++));
        b.Add<Platform::Ui::Image>("Image", PresenterUtility::IsFascist(role) ? kovraImage : townImage);
        b.Add<Platform::Ui::Text>("Name", PresenterUtility::TranslateRoleToPersian(role));
        b.onClick.AddListener([this, role] { SelectRoleCallback(role); });
    }
}

void Popup_GuessRole::Setup(std::vector<RoleList> roles, int selectedPlayerId, DoneAction doneAction,
                            RemainTime getRemainTime, const std::string& kovraImage, const std::string& townImage) {
    SetMaxScale();
    doneAction_ = std::move(doneAction);
    getRemainTime_ = std::move(getRemainTime);
    remainTime = getRemainTime_ ? getRemainTime_() : 0;
    // Ids count from 0 and the heading from 1: id 4 is shown as 5.
    heading_->SetText(PopupsStaticTexts::Format(PopupsStaticTexts::GuessTheRoleOfPlayerPrompt,
                                                std::to_string(selectedPlayerId + 1)));
    BuildButtons(roles, kovraImage, townImage);
    canForceClose = true;
    backButtonWorks = false;
    isBackgroundClickable = false;
    close_->SetActive(false);
    // No timer text here; the close is a little quicker than the other timed popups'.
    StartPopupTimer(getRemainTime_, nullptr, 0.5);
}

void Popup_GuessRole::SetupReport(const PublicRole& role, std::function<void(RoleList)> done,
                                  std::function<void()> /*cancel: not used*/) {
    confirm_->interactable = true;
    canForceClose = false;
    backButtonWorks = true;
    isBackgroundClickable = true;
    heading_->SetText(PopupsStaticTexts::RoleReportQuestion);
    reportDone_ = std::move(done);
    BuildButtons(role.roles, role.kovraBackground, role.cityBackground);
    SetMaxScale();
    close_->SetActive(true);
}

void Popup_GuessRole::SelectRoleCallback(RoleList role) {
    // answered_ is not cleared again, so one popup object gives at most one answer; a press while
    // closing is dropped too.
    if (answered_ || IsClosing()) return;
    answered_ = true;
    StopPopupTimer();
    // The report callback wins when both are set. A guess goes out as std::any holding a RoleList,
    // so the receiver must cast to exactly that type.
    if (reportDone_) {
        reportDone_(role);
    } else if (doneAction_) {
        doneAction_(std::any(role), true);
    }
    Close(nullptr, ManagerCloseDelay);
}

}  // namespace BoardGame::Kovra::Screen
