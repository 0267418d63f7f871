#pragma once
// The role cards of the match with their descriptions; slides wrap at both ends.
//
//   Content/Avatar, Content/RoleName, Content/Description, Content/Left, Content/Right, Content/OkButton
#include <string>
#include <vector>

#include "match/rules/RoleCardsConfigs.h"
#include "match/screen/popups/MatchPopup.h"
#include "platform/ui/Image.h"

namespace BoardGame::Kovra::Screen {

class Popup_RoleDescription : public MatchPopup {
public:
    explicit Popup_RoleDescription(std::string name = "Popup_RoleDescription");

    void Setup(std::vector<Logic::RoleCard> roleCards, int roleIndex);
    void LeftSlide();
    void RightSlide();
    void OkButton() { Close(nullptr, 0); }

    Platform::Ui::Image& Avatar() const { return *avatar_; }
    Platform::Ui::Text& roleName() const { return *name_; }
    Platform::Ui::Text& Description() const { return *description_; }
    int roleIndex = 0;

private:
    void ShowCard(int index);

    Platform::Ui::Image* avatar_;
    Platform::Ui::Text* name_;
    Platform::Ui::Text* description_;
    std::vector<Logic::RoleCard> roleCards_;
};

}  // namespace BoardGame::Kovra::Screen
