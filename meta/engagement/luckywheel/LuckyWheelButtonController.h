#pragma once
// The lucky wheel's entry button: a countdown to the next free spin, then "چرخاندن" and a
// button that can be pressed.
//
//   <Name>/{Button, Message}
#include <chrono>
#include <functional>
#include <string>

#include "platform/core/Routine.h"
#include "platform/ui/Button.h"
#include "platform/ui/Text.h"
#include "platform/ui/Widget.h"

namespace Features::LayerTwo::LuckyWheel {

class LuckyWheelButtonController : public Platform::Ui::Widget {
public:
    explicit LuckyWheelButtonController(std::string name = "LuckyWheelButton");
    ~LuckyWheelButtonController() override;

    // Takes the wheel's time until the next spin and starts the countdown.
    void SetupLuckyWheel();
    // Starts the same countdown again.
    void UpdateTimer();
    void SetIsClickable(bool clickable) { isClickable = clickable; }
    void SetMessage(const std::string& text);

    // What a press does while the button is clickable (the popup that holds it sets it).
    std::function<void()> onPressed;

    bool IsClickable() const { return isClickable; }
    const std::string& Message() const { return message; }
    Platform::Ui::Button& EntryButton() const { return *button_; }
    Platform::Ui::Text& MessageText() const { return *messageText_; }
    std::chrono::seconds TimeLeft() const { return luckyWheelTimeSpan; }

private:
    void StartCountdown();

    std::chrono::seconds luckyWheelTimeSpan{0};
    bool isClickable = true;
    std::string message;
    Platform::Ui::Button* button_;
    Platform::Ui::Text* messageText_;
    Platform::RoutineHandle countdown_;
};

}  // namespace Features::LayerTwo::LuckyWheel
