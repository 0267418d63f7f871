/*
 * Delegates buttons, captions and content to the message popup's Setup, then writes the title that
 * the base call has just blanked.
 */
#pragma once
// The guide popup: the message popup with its title shown.
#include "ui/Popup_Message.h"

class Popup_Guide : public Popup_Message {
public:
    explicit Popup_Guide(std::string name = "Popup_Guide") : Popup_Message(std::move(name)) {}

    Popup_Guide* Setup(const std::string& title, const std::string& content,
                       const std::string& confirmButtonTitle = DefaultTitle,
                       const std::string& cancelButtonTitle = DefaultTitle,
                       std::function<void()> confirmButtonAction = nullptr,
                       std::function<void()> cancelButtonAction = nullptr,
                       std::function<void()> onSetupAction = nullptr, float waitTime = 0,
                       bool mustDisableBackgroundButton = false) {
        // The base gets nullptr in place of onSetupAction; passing it on would run the callback
        // once before the title is set and again below.
        Popup_Message::Setup(title, content, confirmButtonTitle, cancelButtonTitle, std::move(confirmButtonAction),
                             std::move(cancelButtonAction), nullptr, waitTime, mustDisableBackgroundButton);
        TitleText().SetText(title);
        if (onSetupAction) onSetupAction();
        return this;
    }
};
