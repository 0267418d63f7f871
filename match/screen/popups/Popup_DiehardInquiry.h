#pragma once
// The die-hard's inquiry: the roles that left the game, by side, and the day of the inquiry.
//
//   Content/Inside/KovraSide, Content/Inside/CitySide (rows), Content/Inside/LastInquiryDay,
//   Content/NotInquiried, Content/OkButton
#include <string>
#include <vector>

#include "match/rules/RoleList.h"
#include "match/screen/popups/MatchPopup.h"
#include "platform/ui/Button.h"

namespace BoardGame::Kovra::Screen {

// One role row of the inquiry; rows are shown in creation order.
class RoleInquiryPresnter : public Platform::Ui::Widget {
public:
    explicit RoleInquiryPresnter(std::string name);
    void Setup(Logic::RoleList role);
    void Show(int index);
    Logic::RoleList role = Logic::RoleList::None;
    int shownIndex = -1;
    Platform::Ui::Text& RoleName() const { return *name_; }

private:
    Platform::Ui::Text* name_;
};

class Popup_DiehardInquiry : public MatchPopup {
public:
    explicit Popup_DiehardInquiry(std::string name = "Popup_DiehardInquiry");

    void Setup(const std::vector<Logic::RoleList>* roles, int lastInquiryDay);
    void OnCLick() { Close(nullptr, 0); }

    Platform::Ui::Widget& kovraSide() const { return *kovra_; }
    Platform::Ui::Widget& citySide() const { return *city_; }
    Platform::Ui::Widget& insidePanelObject() const { return *inside_; }
    Platform::Ui::Widget& notInquiried() const { return *notInquiried_; }
    Platform::Ui::Text& lastInquiryDayCounter() const { return *day_; }

private:
    Platform::Ui::Widget* inside_;
    Platform::Ui::Widget* kovra_;
    Platform::Ui::Widget* city_;
    Platform::Ui::Text* day_;
    Platform::Ui::Widget* notInquiried_;
};

}  // namespace BoardGame::Kovra::Screen
