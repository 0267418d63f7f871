#pragma once
// An announcement: a title, a text and one confirm button.
#include "ui/Popup_Message.h"

class Popup_Announcement : public Popup_Message {
public:
    explicit Popup_Announcement(std::string name = "Popup_Announcement") : Popup_Message(std::move(name)) {}

    // Without onConfirm the confirm button still closes the popup.
    Popup_Announcement* Setup(const std::string& title, const std::string& text, std::function<void()> onConfirm) {
        if (!onConfirm) onConfirm = [] {};
        Popup_Message::Setup(title, text, DefaultTitle, DefaultTitle, std::move(onConfirm), nullptr);
        TitleText().SetText(title);
        return this;
    }
};
