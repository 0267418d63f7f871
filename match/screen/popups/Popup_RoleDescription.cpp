/*
 * Pages through role cards one at a time. Setup stores the cards, and both it and the slide
 * buttons go through ShowCard, which keeps roleIndex inside the list and fills the widgets.
 */
#include "match/screen/popups/Popup_RoleDescription.h"

#include "match/screen/PresenterUtility.h"
#include "platform/ui/Button.h"

namespace BoardGame::Kovra::Screen {

Popup_RoleDescription::Popup_RoleDescription(std::string name) : MatchPopup(std::move(name)) {
    auto& c = ContentRoot();
    avatar_ = &c.Add<Platform::Ui::Image>("Avatar");
    name_ = &c.Add<Platform::Ui::Text>("RoleName");
    description_ = &c.Add<Platform::Ui::Text>("Description");
    c.Add<Platform::Ui::Button>("Left").onClick.AddListener([this] { LeftSlide(); });
    c.Add<Platform::Ui::Button>("Right").onClick.AddListener([this] { RightSlide(); });
    c.Add<Platform::Ui::Button>("OkButton").onClick.AddListener([this] { OkButton(); });
}

void Popup_RoleDescription::Setup(std::vector<Logic::RoleCard> roleCards, int index) {
    roleCards_ = std::move(roleCards);
    ShowCard(index);
    SetMaxScale();
    SetActive(true);
}

void Popup_RoleDescription::ShowCard(int index) {
    // With no cards the popup opens without card data; the return also keeps the remainder below
    // from dividing by zero.
    if (roleCards_.empty()) return;
    const int n = static_cast<int>(roleCards_.size());
    // C++ remainders can be negative, so n is added before the second one: with 5 cards, -1
    // becomes 4 and 5 becomes 0.
    roleIndex = ((index % n) + n) % n;
    const auto& card = roleCards_[static_cast<size_t>(roleIndex)];
    avatar_->spriteId = card.frontImage;
    description_->SetText(card.description);
    name_->SetText(PresenterUtility::TranslateRoleToPersian(card.role));
}

// Left moves on to the next card and Right goes back.
void Popup_RoleDescription::LeftSlide() { ShowCard(roleIndex + 1); }
void Popup_RoleDescription::RightSlide() { ShowCard(roleIndex - 1); }

}  // namespace BoardGame::Kovra::Screen
