/*
 * Shows the result of a role inquiry as two groups of roles that appear one by one, or a notice
 * when there is none. Setup picks the view, creates hidden rows under the matching side and then
 * starts their staggered reveal.
 */
#include "match/screen/popups/Popup_DiehardInquiry.h"

#include "foundation/Utility.h"
#include "match/screen/PresenterUtility.h"
#include "match/screen/popups/PopupsStaticTexts.h"
#include "platform/ui/TweenRunner.h"

namespace BoardGame::Kovra::Screen {

RoleInquiryPresnter::RoleInquiryPresnter(std::string name) : Widget(std::move(name)) {
    name_ = &Add<Platform::Ui::Text>("RoleName");
    SetActive(false);
}

void RoleInquiryPresnter::Setup(Logic::RoleList r) {
    role = r;
    name_->SetText(PresenterUtility::TranslateRoleToPersian(r));
    // Starts at zero width and height so that the tween in Show has something to grow from; Setup
    // must therefore run before Show.
    Rect().localScale = {0, 0, 1};
}

void RoleInquiryPresnter::Show(int index) {
    shownIndex = index;
    SetActive(true);
    // The delay grows with the index: row 0 waits 0.25 and row 3 waits 1.0.
    Platform::Ui::TweenRunner::Main().Scale(*this, {1, 1, 1}, 0.25)->SetDelay((index + 1) * 0.25);
}

Popup_DiehardInquiry::Popup_DiehardInquiry(std::string name) : MatchPopup(std::move(name)) {
    auto& c = ContentRoot();
    inside_ = &c.Add("Inside");
    kovra_ = &inside_->Add("KovraSide");
    city_ = &inside_->Add("CitySide");
    day_ = &inside_->Add<Platform::Ui::Text>("LastInquiryDay");
    day_->SetActive(false);
    notInquiried_ = &c.Add("NotInquiried");
    notInquiried_->SetActive(false);
    c.Add<Platform::Ui::Button>("OkButton").onClick.AddListener([this] { OnCLick(); });
}

void Popup_DiehardInquiry::Setup(const std::vector<Logic::RoleList>* roles, int lastInquiryDay) {
    // Either a null list or day 0 counts as no inquiry. An empty list with a real day still shows
    // the day, just without rows.
    if (roles && lastInquiryDay != 0) {
        day_->SetText(PopupsStaticTexts::Format(PopupsStaticTexts::LastInquiryText, std::to_string(lastInquiryDay)));
        day_->SetActive(true);
        std::vector<RoleInquiryPresnter*> rows;
        int i = 0;
        // Shuffled so that the order on screen doesn't follow the order of the list. The index
        // runs across both sides, so names and delays are shared between them rather than
        // restarting per side.
        for (auto role : VisualShuffle(*roles)) {
            auto& parent = PresenterUtility::IsFascist(role) ? *kovra_ : *city_;
            auto& row = parent.Add<RoleInquiryPresnter>("Role_" + std::to_string(i++));
            row.Setup(role);
            rows.push_back(&row);
        }
        for (size_t k = 0; k < rows.size(); ++k) rows[k]->Show(static_cast<int>(k));
        inside_->SetActive(true);
        notInquiried_->SetActive(false);
    } else {
        inside_->SetActive(false);
        notInquiried_->SetActive(true);
    }
    SetActive(true);
}

}  // namespace BoardGame::Kovra::Screen
