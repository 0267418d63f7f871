/*
 * Switches toggles on and off under their group's rule: clicks and setters meet in Set, while
 * SetGroup keeps the toggle's pointer and the group's list in step.
 */
#include "platform/ui/Toggle.h"

#include <algorithm>

namespace Platform::Ui {

ToggleGroup::~ToggleGroup() {
    // Toggles outliving the group must not keep a dangling pointer to it.
    for (Toggle* t : toggles_) t->group_ = nullptr;
}

bool ToggleGroup::AnyTogglesOn() const { return ActiveToggle() != nullptr; }

Toggle* ToggleGroup::ActiveToggle() const {
    for (Toggle* t : toggles_)
        if (t->IsOn()) return t;
    return nullptr;
}

Toggle::~Toggle() { SetGroup(nullptr); }

void Toggle::SetGroup(ToggleGroup* group) {
    if (group_ == group) return;
    if (group_) std::erase(group_->toggles_, this);
    group_ = group;
    if (!group_) return;
    // Must precede the loop below: unless switching off is allowed, Set(false) is refused when the
    // list holds no other toggle that is on, and this one is what lets the others go off.
    group_->toggles_.push_back(this);
    if (isOn_) {
        for (Toggle* other : std::vector<Toggle*>(group_->toggles_))
            if (other != this && other->isOn_) other->Set(false, true);
    }
}

void Toggle::Set(bool on, bool notify) {
    if (on == isOn_) return;
    if (!on && group_ && !group_->allowSwitchOff) {
        // The last toggle that is on stays on.
        bool othersOn = std::any_of(group_->toggles_.begin(), group_->toggles_.end(),
                                    [this](Toggle* t) { return t != this && t->isOn_; });
        if (!othersOn) return;
    }
    // Changed before any callback, so listeners of the toggles being turned off already see this
    // one on.
    isOn_ = on;
    if (on && group_) {
        for (Toggle* other : std::vector<Toggle*>(group_->toggles_))
            if (other != this && other->isOn_) {
                other->isOn_ = false;
                if (notify) other->onValueChanged.Invoke(false);
            }
    }
    if (notify) onValueChanged.Invoke(isOn_);
}

// True means the click arrived, not that the state changed.
bool Toggle::Click() {
    if (!CanReceiveClick()) return false;
    SetIsOn(!isOn_);
    return true;
}

}  // namespace Platform::Ui
