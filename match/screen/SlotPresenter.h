#pragma once
// One slot of a policy board: its action icon, the leader-zone mark, the enacted card and the
// slot's tooltip.
//
//   <slot>/BoardActionImage, <slot>/ZulmekZone, <slot>/PolicyCard
#include <optional>
#include <string>
#include <vector>

#include "match/engine/PolicyStateModels.h"
#include "platform/ui/Image.h"

namespace BoardGame::Kovra::Screen {

// The slot's kind of template: the first, the last or one between.
enum class SlotTemplate { Start, Middle, End };

class SlotPresenter : public Platform::Ui::Widget {
public:
    SlotPresenter(std::string name, SlotTemplate kind);

    void Setup(const std::optional<std::string>& boardActionIcon, bool isInZulmekZone);
    void EnactPolicy();
    bool GetEnactState() const { return policyCard_->ActiveSelf(); }

    SlotTemplate kind;
    double tweenSpeed = 0.3;
    Platform::Ui::Image& boardActionImage() const { return *icon_; }
    Platform::Ui::Widget& zulmekZone() const { return *zulmek_; }
    Platform::Ui::Widget& policyCard() const { return *policyCard_; }

private:
    Platform::Ui::Image* icon_;
    Platform::Ui::Widget* zulmek_;
    Platform::Ui::Widget* policyCard_;
};

// Opens the action tooltip of a slot.
class SlotTooltipComponent : public Platform::Ui::Widget {
public:
    explicit SlotTooltipComponent(std::string name) : Widget(std::move(name)) {}
    void Setup(std::vector<Logic::BoardActionType> config) { config_ = std::move(config); }
    void OpenTooltip();

private:
    std::vector<Logic::BoardActionType> config_;
};

}  // namespace BoardGame::Kovra::Screen
