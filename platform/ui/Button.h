#pragma once
#include <string>

#include "platform/ui/Selectable.h"
#include "platform/ui/UiEvent.h"

namespace Platform::Ui {

class Button : public Selectable {
public:
    explicit Button(std::string name) : Selectable(std::move(name)) {}

    UiEvent<> onClick;

    // A simulated pointer click: runs the listeners when the click can reach the button.
    // Returns whether it did. The button may be destroyed by a listener.
    bool Click() {
        if (!CanReceiveClick()) return false;
        onClick.Invoke();
        return true;
    }
};

}  // namespace Platform::Ui
