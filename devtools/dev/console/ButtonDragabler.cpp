/*
 * Moves a button with the pointer once the drag has gone far enough, and keeps it disabled from
 * then until the drag ends.
 */
#include "devtools/dev/console/ButtonDragabler.h"

#include <cmath>

namespace Devtools::Dev {

void ButtonDragabler::OnBeginDrag(PointerPosition pressedAt) {
    pressedAt_ = pressedAt;
    mustCheckForDrag_ = true;
}

bool ButtonDragabler::OnDrag(PointerPosition pointer) {
    // The distance is a straight line: with a threshold of 10, a move of (6, 8) starts the drag.
    if (mustCheckForDrag_ && std::hypot(pointer.x - pressedAt_.x, pointer.y - pressedAt_.y) >= dragThreshold_) {
        mustCheckForDrag_ = false;
        isDraging_ = true;
        button_.interactable = false;
    }
    if (!isDraging_) return false;
    position_ = pointer;
    // Screen position, depth 0: the button's own anchored position follows the pointer.
    button_.Rect().anchoredPosition = {pointer.x, pointer.y};
    return true;
}

void ButtonDragabler::OnEndDrag() {
    isDraging_ = false;
    mustCheckForDrag_ = false;
    button_.interactable = true;
}

}  // namespace Devtools::Dev
