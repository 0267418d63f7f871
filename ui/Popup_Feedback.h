#pragma once
// The problem-report popup of the hamburger menu; its form belongs to the report feature.
#include "platform/ui/Button.h"
#include "ui/AudioManager.h"
#include "ui/BasePopup.h"

class Popup_Feedback : public BasePopup {
public:
    explicit Popup_Feedback(std::string name = "Popup_Feedback") : BasePopup(std::move(name)) {
        close_ = &ContentRoot().Add<Platform::Ui::Button>("CloseButton");
        close_->onClick.AddListener([this] { Close(nullptr, BackgroundCloseDelay); });
    }
    Popup_Feedback* Setup() {
        if (auto audio = AudioManager::Find()) audio->PlaySound(SoundType::OpenPopup);
        SetMaxScale();
        return this;
    }

private:
    Platform::Ui::Button* close_;
};
