/*
 * Builds the cards of the choice popups, with the indicator hidden at first, and forwards button
 * taps to callbacks given in Setup. A policy card keeps its own selected flag next to the
 * indicator, and the popup can override both through the activate and deactivate calls. A party
 * card keeps no selection; its indicator is switched from outside.
 */
#include "match/screen/CardPresenter.h"

#include "platform/core/Debug.h"

namespace BoardGame::Kovra::Screen {

CardPresenter::CardPresenter(std::string name) : Widget(std::move(name)) {
    image_ = &Add<Platform::Ui::Image>("CardImage");
    button_ = &Add<Platform::Ui::Button>("SelectButton");
    indicator_ = &Add<Platform::Ui::Image>("Indicator");
    indicator_->SetActive(false);
}

void CardPresenter::Setup(CardAction select, CardAction deselect, const Logic::PolicyCardModel& card,
                          const std::string& texture) {
    select_ = std::move(select);
    deselect_ = std::move(deselect);
    cardModel = card;
    image_->spriteId = texture;
    indicator_->SetActive(false);
    button_->onClick.AddListener([this] {
        // The flag and indicator change before the callback runs, so select_ sees the new state
        // and may correct it with ActivateSelectIndicator or DeactiveSelectIndicator. The callback
        // runs on every tap, whichever way the flag went.
        isSelected = !isSelected;
        indicator_->SetActive(isSelected);
        Platform::Debug::Log("[Popup_WaitForChancellorEnactPollicyCard] click on policy card " +
                             std::to_string(cardModel.Id));
        if (select_) select_(cardModel);
    });
}

// Changes only the indicator, not isSelected. Both handled states return from inside the switch,
// so the lines after it are reached only by other values.
void CardPresenter::SetIndicatorImage(CardState state) {
    switch (state) {
        case CardState::Discard:
            indicator_->spriteId = discardLaw;
            indicator_->SetActive(true);
            return;
        case CardState::Approve:
            indicator_->spriteId = approveLaw;
            indicator_->SetActive(true);
            return;
    }
    indicator_->SetActive(false);
    Platform::Debug::LogError("[CardPresenter] no indicator for card state " + std::to_string(static_cast<int>(state)));
}

void CardPresenter::ActivateSelectIndicator() {
    isSelected = true;
    indicator_->SetActive(true);
}

void CardPresenter::DeactiveSelectIndicator() {
    isSelected = false;
    indicator_->SetActive(false);
}

PartyGroupCardPresenter::PartyGroupCardPresenter(std::string name) : Widget(std::move(name)) {
    image_ = &Add<Platform::Ui::Image>("Image");
    button_ = &Add<Platform::Ui::Button>("Button");
    indicator_ = &Add("Indicator");
    indicator_->SetActive(false);
}

void PartyGroupCardPresenter::Setup(const std::string& sprite, PartyType type, std::function<void(PartyType)> onClick) {
    image_->spriteId = sprite;
    _type = type;
    // The listener holds its own copies of type and callback and does not read _type, so changing
    // that field later does not alter what a tap reports.
    button_->onClick.AddListener([type, onClick = std::move(onClick)] {
        if (onClick) onClick(type);
    });
}

}  // namespace BoardGame::Kovra::Screen
