/*
 * Stores a clamped scroll position and reports it only when it differs from the old one.
 */
#include "platform/ui/ScrollList.h"

#include <algorithm>
#include <cmath>

namespace Platform::Ui {

void ScrollList::SetNormalizedPosition(Vector2 position) {
    Vector2 next = position_;
    if (!std::isnan(position.x)) next.x = std::clamp(position.x, 0.0f, 1.0f);
    if (!std::isnan(position.y)) next.y = std::clamp(position.y, 0.0f, 1.0f);
    if (next == position_) return;
    // Stored before the event, so listeners read the new position.
    position_ = next;
    onValueChanged.Invoke(position_);
}

}  // namespace Platform::Ui
