/*
 * Shows a last-move card on an animated skeleton and reports its move when tapped. Setup stores
 * the move and its callback, fills the textures and then replays the back animation; ShowCard
 * reveals a card's face enlarged.
 */
#include "match/screen/LastMovePresenter.h"

#include "platform/ui/TweenRunner.h"

namespace BoardGame::Kovra::Screen {

using namespace Platform::Ui;

LastMovePresenter::LastMovePresenter(std::string name)
    : Widget(std::move(name)),
      skeletonGraphic(Add<SkeletonGraphic>("skeletonGraphic")),
      button(Add<Button>("button"))
{
    button.onClick.AddListener([this] { OnClick(); });
}

void LastMovePresenter::Setup(const Logic::LastMoveStruct& lastMoveStruct, const std::string& backTexture,
                              std::function<void(int)> setLastMove, bool canSelect, std::string showCardBackSpine,
                              std::string showCardSpine)
{
    showCardBackSpine_ = std::move(showCardBackSpine);
    showCardSpine_ = std::move(showCardSpine);
    lastMove_ = lastMoveStruct;
    // Slot 0 holds the card's back and FaceSlot its face. Both are set before Show starts the
    // animation that displays them.
    skeletonGraphic.material.SetTexture(0, backTexture);
    skeletonGraphic.material.SetTexture(FaceSlot, lastMoveStruct.sprite);
    setLastMove_ = std::move(setLastMove);
    button.interactable = canSelect;
    Show();
}

void LastMovePresenter::Show()
{
    SetActive(true);
    SetAnimation(showCardBackSpine_);
}

void LastMovePresenter::OnClick()
{
    if (setLastMove_) setLastMove_(lastMove_.lastMove);
}

void LastMovePresenter::ShowCard(const Logic::LastMoveStruct& detail, const std::string& showCardSpine)
{
    // Hidden while the face and animation are swapped, then shown again. Only the picture changes:
    // GetLastMove and a tap still use the move given to Setup.
    SetActive(false);
    skeletonGraphic.material.SetTexture(FaceSlot, detail.sprite);
    TweenRunner::Main().Scale(skeletonGraphic, {3, 3, 3}, 1);
    SetAnimation(showCardSpine);
    SetActive(true);
}

}  // namespace BoardGame::Kovra::Screen
