#pragma once
// A loading popup with a text; it cannot be closed by the user, only through the popup stack.
#include "platform/ui/Text.h"
#include "ui/BasePopup.h"

class Popup_Loading : public BasePopup {
public:
    explicit Popup_Loading(std::string name = "Popup_Loading") : BasePopup(std::move(name)) {
        text_ = &ContentRoot().Add<Platform::Ui::Text>("Text");
        text_->rightToLeft = true;
        DisableBackgroundClose();
        DisableBackButton();
        canForceClose = true;
    }
    Popup_Loading* Setup(const std::string& text) {
        text_->SetText(text);
        return this;
    }
    Platform::Ui::Text& LoadingText() const { return *text_; }

private:
    Platform::Ui::Text* text_;
};
