#pragma once
// Developer builds only: lets the console's floating button be dragged; a drag past the
// threshold disables the button so that its release is not taken for a tap.
#include "platform/ui/Button.h"

namespace Devtools::Dev {

struct PointerPosition {
    float x = 0, y = 0;
};

class ButtonDragabler {
public:
    ButtonDragabler(Platform::Ui::Button& button, float dragThreshold) : button_(button), dragThreshold_(dragThreshold) {}
    void OnBeginDrag(PointerPosition pressedAt);
    // True when the event was used (the button moved).
    bool OnDrag(PointerPosition pointer);
    void OnEndDrag();
    bool IsDragging() const { return isDraging_; }
    PointerPosition Position() const { return position_; }

private:
    Platform::Ui::Button& button_;
    float dragThreshold_;
    bool mustCheckForDrag_ = false;
    bool isDraging_ = false;
    PointerPosition pressedAt_, position_;
};

}  // namespace Devtools::Dev
