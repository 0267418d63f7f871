#pragma once
// The general message popup: a content text, a confirm and a cancel button each shown only
// with its action, and a close mark shown when neither action is given. A button title "!#"
// takes the default caption. The title widget is left empty: no screen shows a title.
//
//   Content/Title, Content/Content (texts)
//   Content/Buttons/ConfirmButton/Text, Content/Buttons/CancelButton/Text
//   Content/CloseButton
#include <functional>
#include <string>

#include "platform/ui/Button.h"
#include "platform/ui/Text.h"
#include "ui/BasePopup.h"

class Popup_Message : public BasePopup {
public:
    static constexpr const char* DefaultTitle = "!#";

    explicit Popup_Message(std::string name = "Popup_Message");

    // waitTime is accepted for the callers' sake; no screen gives it a meaning.
    Popup_Message* Setup(const std::string& title, const std::string& content,
                         const std::string& confirmButtonTitle = DefaultTitle,
                         const std::string& cancelButtonTitle = DefaultTitle,
                         std::function<void()> confirmButtonAction = nullptr,
                         std::function<void()> cancelButtonAction = nullptr,
                         std::function<void()> onSetupAction = nullptr, float waitTime = 0,
                         bool mustDisableBackgroundButton = false);

    Platform::Ui::Text& TitleText() const { return *title_; }
    Platform::Ui::Text& ContentText() const { return *content_; }
    Platform::Ui::Widget& ButtonRow() const { return *buttons_; }
    Platform::Ui::Button& ConfirmButton() const { return *confirm_; }
    Platform::Ui::Button& CancelButton() const { return *cancel_; }
    Platform::Ui::Button& CloseButton() const { return *close_; }
    Platform::Ui::Text& ConfirmText() const { return *confirmText_; }
    Platform::Ui::Text& CancelText() const { return *cancelText_; }

private:
    Platform::Ui::Text* title_;
    Platform::Ui::Text* content_;
    Platform::Ui::Widget* buttons_;
    Platform::Ui::Button* confirm_;
    Platform::Ui::Button* cancel_;
    Platform::Ui::Button* close_;
    Platform::Ui::Text* confirmText_;
    Platform::Ui::Text* cancelText_;
    std::function<void()> confirmAction_;
    std::function<void()> cancelAction_;
};
