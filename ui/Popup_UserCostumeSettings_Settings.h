/*
 * Ties a volume slider and a log button to services that live outside the popup. The slider passes
 * each change straight to AudioManager, and Setup reads the stored value back when the popup is
 * prepared. The log button's visibility is decided in Setup too, so a configuration change shows
 * only after the next call.
 */
#pragma once
// The settings popup: the sound-effects volume, and the log report button while the common
// configuration turns log sending on.
#include "foundation/DataFields.h"
#include "foundation/DataManager.h"
#include "platform/ui/Button.h"
#include "platform/ui/Slider.h"
#include "ui/AudioManager.h"
#include "ui/BasePopup.h"
#include "ui/ILogReportSender.h"

class Popup_UserCostumeSettings_Settings : public BasePopup {
public:
    explicit Popup_UserCostumeSettings_Settings(std::string name = "Popup_UserCostumeSettings_Settings")
        : BasePopup(std::move(name)) {
        effects_ = &ContentRoot().Add<Platform::Ui::Slider>("EffectsVolume", 0.0f, 1.0f);
        effects_->onValueChanged.AddListener([](float v) { AudioManager::SetEffectsVolume(v); });
        sendLog_ = &ContentRoot().Add<Platform::Ui::Button>("SendLogButton");
        sendLog_->onClick.AddListener([] {
            // The sender is looked up at press time; without one registered the press does
            // nothing.
            if (auto sender = Foundation::ServiceLocator::TryFind<ILogReportSender>()) sender->EncryptAndSaveLogs();
        });
        close_ = &ContentRoot().Add<Platform::Ui::Button>("CloseButton");
        close_->onClick.AddListener([this] { Close(nullptr, BackgroundCloseDelay); });
    }
    // Shows the stored volume.
    Popup_UserCostumeSettings_Settings* Setup() {
        if (auto audio = AudioManager::Find()) audio->PlaySound(SoundType::OpenPopup);
        // Setting it silently keeps the listener above from writing the volume back just because
        // the popup opened.
        effects_->SetValueWithoutNotify(AudioManager::EffectsVolume());
        auto data = Foundation::ServiceLocator::TryFind<Foundation::DataManager>();
        // Without a DataManager the button stays hidden.
        sendLog_->SetActive(data && data->GetFieldOfType<Foundation::DataFields::LogSenderActive>().value);
        return this;
    }
    Platform::Ui::Slider& EffectsVolumeSlider() const { return *effects_; }
    Platform::Ui::Button& SendLogButton() const { return *sendLog_; }

private:
    Platform::Ui::Slider* effects_;
    Platform::Ui::Button* sendLog_;
    Platform::Ui::Button* close_;
};
