#pragma once
// A text-entry field shown through a right-to-left label: the label shows the typed text, or
// one "*" per character for a password field, and grows the field's height with the text when
// the parent sizes itself to its content (from 20 units up).
#include "platform/ui/InputField.h"
#include "platform/ui/Text.h"
#include "platform/ui/Widget.h"

class InputFieldController {
public:
    static constexpr float MinimumHeight = 20;

    // `self` is the widget this controller sits on; its parent's content size fitter, if it
    // sizes on any axis, is the fitter FixSize marks dirty.
    InputFieldController(Platform::Ui::Widget& self, Platform::Ui::Text& inputText, Platform::Ui::InputField& inputField);
    ~InputFieldController();
    InputFieldController(const InputFieldController&) = delete;
    InputFieldController& operator=(const InputFieldController&) = delete;

    void InputChange(const std::string& value);
    void FixSize();
    bool IsPassword() const { return isPassword_; }

private:
    Platform::Ui::Widget& self_;
    Platform::Ui::Text& inputText_;
    Platform::Ui::InputField& inputField_;
    Platform::Ui::Widget* contentSizeFitter_ = nullptr;
    bool isPassword_ = false;
    int listener_ = 0;
};
