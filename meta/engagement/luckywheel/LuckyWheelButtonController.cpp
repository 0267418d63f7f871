/*
 * Shows a countdown that drops by one second per tick and, once it reaches zero, makes the button
 * clickable with the spin text. SetupLuckyWheel reads the remaining time from the wheel service;
 * UpdateTimer restarts the routine from whatever time is left. The routine works through a raw
 * pointer to the widget, so the destructor stops it.
 */
#include "meta/engagement/luckywheel/LuckyWheelButtonController.h"

#include "foundation/ServiceLocator.h"
#include "meta/engagement/luckywheel/LuckyWheel.h"

namespace Features::LayerTwo::LuckyWheel {

LuckyWheelButtonController::LuckyWheelButtonController(std::string name) : Widget(std::move(name)) {
    button_ = &Add<Platform::Ui::Button>("Button");
    messageText_ = &Add<Platform::Ui::Text>("Message");
    button_->onClick.AddListener([this] {
        if (isClickable && onPressed) onPressed();
    });
}

LuckyWheelButtonController::~LuckyWheelButtonController() { Platform::StopAllRoutines(this); }

void LuckyWheelButtonController::SetMessage(const std::string& text) {
    message = text;
    messageText_->SetText(text);
}

void LuckyWheelButtonController::SetupLuckyWheel() {
    auto wheel = Foundation::ServiceLocator::TryFind<LuckyWheelManager>();
    luckyWheelTimeSpan = wheel ? wheel->GetNextSpinTimeSpan() : std::chrono::seconds(0);
    StartCountdown();
}

void LuckyWheelButtonController::UpdateTimer() { StartCountdown(); }

void LuckyWheelButtonController::StartCountdown() {
    // A second routine left running would subtract from the same luckyWheelTimeSpan, so the time
    // would fall twice as fast.
    if (countdown_) Platform::StopRoutine(countdown_);
    // The widget is a parameter, not a capture: parameters live in the coroutine frame, while this
    // temporary lambda's captures would be gone after the first suspension.
    countdown_ = Platform::StartRoutine(this, [](LuckyWheelButtonController* self) -> Platform::Routine {
        while (self->luckyWheelTimeSpan.count() > 0) {
            self->SetMessage(Popup_LuckyWheelPresenter::CountdownText(self->luckyWheelTimeSpan));
            co_await Platform::WaitForSeconds(1);
            self->SetIsClickable(false);
            self->luckyWheelTimeSpan -= std::chrono::seconds(1);
        }
        self->SetIsClickable(true);
        self->SetMessage(LuckyWheelStaticTexts::Spin);
    }(this));
}

}  // namespace Features::LayerTwo::LuckyWheel
