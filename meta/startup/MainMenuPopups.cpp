/*
 * Builds two-button question popups whose answers run callbacks supplied later through Setup, and
 * holds the one shared set of hooks that other features fill in for the main-menu step.
 */
#include "meta/startup/MainMenuPopups.h"

namespace Features::Core::Startup {

TwoChoicePopup::TwoChoicePopup(std::string name, std::string question, std::string first, std::string second)
    : BasePopup(std::move(name)), question_(std::move(question)) {
    isBackgroundClickable = false;
    DisableBackButton();
    auto& text = ContentRoot().Add<Platform::Ui::Text>("Question");
    text.rightToLeft = true;
    text.SetText(question_);
    first_ = &ContentRoot().Add<Platform::Ui::Button>("FirstButton");
    first_->Add<Platform::Ui::Text>("Text").SetText(first);
    second_ = &ContentRoot().Add<Platform::Ui::Button>("SecondButton");
    second_->Add<Platform::Ui::Text>("Text").SetText(second);
    first_->onClick.AddListener([this] {
        if (IsClosing()) return;
        // Copied to a local before Close, so the call below does not depend on the popup's members
        // once closing has begun. The IsClosing check above drops further clicks on either button.
        auto action = onFirst_;
        Close(nullptr, BackgroundCloseDelay);
        if (action) action();
    });
    second_->onClick.AddListener([this] {
        if (IsClosing()) return;
        auto action = onSecond_;
        Close(nullptr, BackgroundCloseDelay);
        if (action) action();
    });
}

// Clicks read these members when they happen, so this may run after construction; an empty
// function just closes the popup.
void TwoChoicePopup::Setup(std::function<void()> onFirst, std::function<void()> onSecond) {
    onFirst_ = std::move(onFirst);
    onSecond_ = std::move(onSecond);
}

Popup_AgeConsent::Popup_AgeConsent(std::string name)
    : TwoChoicePopup(std::move(name), "آیا بالای ۱۸ سال سن دارید؟", "بله", "خیر") {}

Popup_CheckTutorials::Popup_CheckTutorials(std::string name)
    : TwoChoicePopup(std::move(name), "آموزش کدام بازی را می‌خواهید ببینید؟", "با گرداننده", "بدون گرداننده") {}

// Created on the first call; the reference lets hooks set by one caller be seen by later ones.
MainMenuSeams& MainMenuSeams::Current() {
    static MainMenuSeams seams;
    return seams;
}

}  // namespace Features::Core::Startup
