#pragma once
// A policy card in a choice popup, and a party card of the president's party choice.
//
//   <card>/CardImage, <card>/SelectButton, <card>/Indicator (image)
#include <functional>
#include <string>

#include "match/screen/PolicyCardUiConfigs.h"
#include "platform/ui/Button.h"
#include "platform/ui/Image.h"

namespace BoardGame::Kovra::Screen {

class CardPresenter : public Platform::Ui::Widget {
public:
    using CardAction = std::function<void(const Logic::PolicyCardModel&)>;
    explicit CardPresenter(std::string name);

    void Setup(CardAction select, CardAction deselect, const Logic::PolicyCardModel& card, const std::string& texture);
    // Discard or approve; any other state is logged and hides the indicator.
    void SetIndicatorImage(CardState state);
    void ActivateSelectIndicator();
    void DeactiveSelectIndicator();

    bool isSelected = false;
    Logic::PolicyCardModel cardModel;
    std::string discardLaw = "discardLaw";
    std::string approveLaw = "approveLaw";
    Platform::Ui::Image& cardImage() const { return *image_; }
    Platform::Ui::Image& selectIndicatorImage() const { return *indicator_; }
    Platform::Ui::Button& selectButton() const { return *button_; }

private:
    Platform::Ui::Image* image_;
    Platform::Ui::Button* button_;
    Platform::Ui::Image* indicator_;
    CardAction select_;
    CardAction deselect_;  // kept; a second tap does not unmark a card
};

class PartyGroupCardPresenter : public Platform::Ui::Widget {
public:
    explicit PartyGroupCardPresenter(std::string name);
    void Setup(const std::string& sprite, PartyType type, std::function<void(PartyType)> onClick);
    void SetIndicator(bool on) { indicator_->SetActive(on); }

    PartyType _type = PartyType::NoN;
    Platform::Ui::Button& button() const { return *button_; }
    Platform::Ui::Image& image() const { return *image_; }
    Platform::Ui::Widget& indicator() const { return *indicator_; }

private:
    Platform::Ui::Button* button_;
    Platform::Ui::Image* image_;
    Platform::Ui::Widget* indicator_;
};

}  // namespace BoardGame::Kovra::Screen
