/*
 * Builds the popup's widgets once in the constructor and lets Setup fill them for each use. The
 * click listeners are attached a single time and read the stored actions when pressed, so a later
 * Setup swaps the behaviour without touching the listeners. Which buttons appear follows from
 * which actions were given.
 */
#include "ui/Popup_Message.h"

#include "platform/core/Loop.h"
#include "ui/AudioManager.h"
#include "ui/GeneralStaticTexts.h"

Popup_Message::Popup_Message(std::string name) : BasePopup(std::move(name)) {
    auto& root = ContentRoot();
    title_ = &root.Add<Platform::Ui::Text>("Title");
    title_->rightToLeft = true;
    content_ = &root.Add<Platform::Ui::Text>("Content");
    content_->rightToLeft = true;
    buttons_ = &root.Add<Platform::Ui::Widget>("Buttons");
    confirm_ = &buttons_->Add<Platform::Ui::Button>("ConfirmButton");
    confirmText_ = &confirm_->Add<Platform::Ui::Text>("Text");
    cancel_ = &buttons_->Add<Platform::Ui::Button>("CancelButton");
    cancelText_ = &cancel_->Add<Platform::Ui::Text>("Text");
    close_ = &root.Add<Platform::Ui::Button>("CloseButton");

    // The action runs, then the popup closes (unless the action closed it already).
    confirm_->onClick.AddListener([this] {
        // A second press while the popup is closing must not run the action again.
        if (IsClosing()) return;
        if (confirmAction_) Platform::Loop::Guard("Popup_Message.confirm", confirmAction_);
        Close(nullptr, BackgroundCloseDelay);
    });
    cancel_->onClick.AddListener([this] {
        if (IsClosing()) return;
        if (cancelAction_) Platform::Loop::Guard("Popup_Message.cancel", cancelAction_);
        Close(nullptr, BackgroundCloseDelay);
    });
    close_->onClick.AddListener([this] { Close(nullptr, BackgroundCloseDelay); });
}

Popup_Message* Popup_Message::Setup(const std::string& title, const std::string& content,
                                    const std::string& confirmButtonTitle, const std::string& cancelButtonTitle,
                                    std::function<void()> confirmButtonAction, std::function<void()> cancelButtonAction,
                                    std::function<void()> onSetupAction, float waitTime,
                                    bool mustDisableBackgroundButton) {
    (void)title;
    (void)waitTime;
    if (auto audio = AudioManager::Find()) audio->PlaySound(SoundType::OpenPopup);
    title_->SetText("");
    content_->SetText(content);
    // Only the exact marker "!#" picks the default caption; an empty title gives an empty caption.
    confirmText_->SetText(confirmButtonTitle == DefaultTitle ? GeneralStaticTexts::Confirm : confirmButtonTitle);
    cancelText_->SetText(cancelButtonTitle == DefaultTitle ? GeneralStaticTexts::Close : cancelButtonTitle);
    confirmAction_ = std::move(confirmButtonAction);
    cancelAction_ = std::move(cancelButtonAction);
    // Tests the members because the parameters have been moved from. With only a cancel action,
    // the row and the cancel button show, while the confirm button and the close mark are hidden.
    bool any = confirmAction_ || cancelAction_;
    confirm_->SetActive(bool(confirmAction_));
    cancel_->SetActive(bool(cancelAction_));
    buttons_->SetActive(any);
    close_->SetActive(!any);
    if (mustDisableBackgroundButton) DisableBackgroundClose();
    // Runs last, so the callback can adjust texts and buttons that Setup has already filled.
    if (onSetupAction) Platform::Loop::Guard("Popup_Message.onSetup", onSetupAction);
    return this;
}
