/*
 * Builds a slot's child widgets once, then switches them on and off: Setup fills in the icon and
 * the zone mark, and EnactPolicy reveals the card. The card's active flag doubles as the enacted
 * state that GetEnactState reports.
 */
#include "match/screen/SlotPresenter.h"

#include "foundation/GlobalActionRunner.h"
#include "match/screen/popups/Popup_ActionBoardTooltip.h"
#include "platform/core/Debug.h"
#include "platform/ui/TweenRunner.h"

namespace BoardGame::Kovra::Screen {

SlotPresenter::SlotPresenter(std::string name, SlotTemplate k) : Widget(std::move(name)), kind(k) {
    icon_ = &Add<Platform::Ui::Image>("BoardActionImage");
    zulmek_ = &Add("ZulmekZone");
    policyCard_ = &Add("PolicyCard");
    policyCard_->SetActive(false);
    Add<SlotTooltipComponent>("Tooltip");
}

void SlotPresenter::Setup(const std::optional<std::string>& boardActionIcon, bool isInZulmekZone) {
    Platform::Debug::Log("init policy card  :)");
    icon_->SetActive(boardActionIcon.has_value());
    // Without an icon the previous sprite id stays in place, hidden by the line above.
    if (boardActionIcon) icon_->spriteId = *boardActionIcon;
    zulmek_->SetActive(isInZulmekZone);
}

void SlotPresenter::EnactPolicy() {
    Platform::Debug::Log("start animation :)");
    policyCard_->SetActive(true);
    // Turned 90 degrees about y the card is edge-on, so it stays unseen through the 2.4 s delay
    // although it already counts as enacted.
    policyCard_->Rect().localEulerAngles = {0, 90, 0};
    auto tween = Platform::Ui::TweenRunner::Main().Rotate(*policyCard_, {0, 0, 0}, tweenSpeed);
    tween->SetDelay(2.4);
}

void SlotTooltipComponent::OpenTooltip() {
    auto* popups = Foundation::PrimitiveGameManager::PopupAndStateManagerInstance;
    if (config_.empty() || !popups) {
        Platform::Debug::Log("No Tooltip assigned for this slot");
        return;
    }
    popups->OpenPopup<Popup_ActionBoardTooltip>()->Setup(config_);
}

}  // namespace BoardGame::Kovra::Screen
