#pragma once
// A last-move card on the table: its face sits in texture slot 1 of the animated card; a tap
// hands the card's move to the chooser. The back animation replays whenever the card shows.
#include <functional>
#include <string>

#include "match/rules/LastMoveConfig.h"
#include "platform/ui/Button.h"
#include "platform/ui/SkeletonGraphic.h"
#include "platform/ui/Widget.h"

namespace BoardGame::Kovra::Screen {

class LastMovePresenter : public Platform::Ui::Widget {
public:
    static constexpr size_t FaceSlot = 1;
    explicit LastMovePresenter(std::string name = "lastMovePresenter");
    Platform::Ui::SkeletonGraphic& skeletonGraphic;
    Platform::Ui::Button& button;

    void Setup(const Logic::LastMoveStruct& lastMoveStruct, const std::string& backTexture,
               std::function<void(int)> setLastMove, bool canSelect, std::string showCardBackSpine,
               std::string showCardSpine);
    void SetButtonInteractable(bool state) { button.interactable = state; }
    int GetLastMove() const { return lastMove_.lastMove; }
    void OnClick();
    void ShowCard(const Logic::LastMoveStruct& detail, const std::string& showCardSpine);
    void SetAnimation(const std::string& name) { skeletonGraphic.SetAnimation(0, name, false); }
    // The card becomes visible again.
    void Show();

private:
    Logic::LastMoveStruct lastMove_;
    std::function<void(int)> setLastMove_;
    std::string showCardBackSpine_, showCardSpine_;
};

}  // namespace BoardGame::Kovra::Screen
