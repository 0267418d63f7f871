/*
 * Mirrors an input field into a label by listening to its value changes. The controller holds
 * references only, so the widget, the label and the field must outlive it.
 */
#include "ui/InputFieldController.h"

#include "platform/ui/Layout.h"

namespace {

std::string Masked(const std::string& value, bool password) {
    // Counts characters rather than bytes, so a two-byte letter gives one "*".
    return password ? std::string(Platform::Ui::InputField::CharacterCount(value), '*') : value;
}

}  // namespace

InputFieldController::InputFieldController(Platform::Ui::Widget& self, Platform::Ui::Text& inputText,
                                           Platform::Ui::InputField& inputField)
    : self_(self), inputText_(inputText), inputField_(inputField) {
    // Read once, so a later change of the field's content type does not change the masking.
    isPassword_ = inputField.GetContentType() == Platform::Ui::ContentType::Password;
    if (auto* parent = self.Parent();
        parent && (parent->contentSizeFitter.horizontalFit == Platform::Ui::FitMode::PreferredSize ||
                   parent->contentSizeFitter.verticalFit == Platform::Ui::FitMode::PreferredSize))
        contentSizeFitter_ = parent;
    listener_ = inputField.onValueChanged.AddListener([this](const std::string& value) { InputChange(value); });
}

// The listener captures this and would be called on a destroyed controller if it stayed
// registered.
InputFieldController::~InputFieldController() { inputField_.onValueChanged.RemoveListener(listener_); }

void InputFieldController::InputChange(const std::string& value) {
    FixSize();
    inputText_.SetText(Masked(value, isPassword_));
}

void InputFieldController::FixSize() {
    if (!contentSizeFitter_) return;
    const float height = Platform::Ui::TextMeasurer::PreferredSize(inputText_).y;
    // A smaller measurement leaves the present height as it is; exactly 20 is applied.
    if (height < MinimumHeight) return;
    self_.Rect().sizeDelta.y = height;
    Platform::Ui::LayoutRebuilder::ForceRebuildLayoutImmediate(*contentSizeFitter_);
}
