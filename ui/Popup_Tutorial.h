/*
 * Holds two tutorial blocks and switches between them, so one popup serves both game kinds. The
 * constructor makes no choice between the blocks; Setup does, and can be called again to change
 * it.
 */
#pragma once
// The text tutorial of one game kind.
#include "platform/ui/Button.h"
#include "ui/AudioManager.h"
#include "ui/BasePopup.h"

enum class TextTutorialType { WithKovra = 0, WithoutKovra = 1 };

class Popup_Tutorial : public BasePopup {
public:
    explicit Popup_Tutorial(std::string name = "Popup_Tutorial") : BasePopup(std::move(name)) {
        withKovra_ = &ContentRoot().Add<Platform::Ui::Widget>("WithKovra");
        withoutKovra_ = &ContentRoot().Add<Platform::Ui::Widget>("WithoutKovra");
        close_ = &ContentRoot().Add<Platform::Ui::Button>("CloseButton");
        close_->onClick.AddListener([this] { Close(nullptr, BackgroundCloseDelay); });
    }
    // Shows the pages of that tutorial only.
    Popup_Tutorial* Setup(TextTutorialType type) {
        if (auto audio = AudioManager::Find()) audio->PlaySound(SoundType::OpenPopup);
        type_ = type;
        // Both blocks are set on every call, so the one shown by an earlier Setup is hidden again.
        withKovra_->SetActive(type == TextTutorialType::WithKovra);
        withoutKovra_->SetActive(type == TextTutorialType::WithoutKovra);
        return this;
    }
    TextTutorialType Type() const { return type_; }

private:
    Platform::Ui::Widget* withKovra_;
    Platform::Ui::Widget* withoutKovra_;
    Platform::Ui::Button* close_;
    // Type() reports this value until the first Setup.
    TextTutorialType type_ = TextTutorialType::WithKovra;
};
