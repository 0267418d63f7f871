/*
 * Shows a night choice as a message, a countdown and one button per option, and lets it end only
 * once. Setup switches touch discarding on, fills the widgets and starts the countdown. A button
 * press and the expired countdown both lead to DisableAllButtons, which stops the timer, runs the
 * callbacks, closes the popup and switches touch discarding off.
 */
#include "match/screen/popups/Popup_NightDialogue.h"

#include "match/screen/PresenterUtility.h"
#include "platform/core/Debug.h"

namespace BoardGame::Kovra::Screen {

Popup_NightDialogue::Popup_NightDialogue(std::string name) : MatchPopup(std::move(name)) {
    auto& c = ContentRoot();
    message_ = &c.Add<Platform::Ui::Text>("Message");
    timer_ = &c.Add<Platform::Ui::Text>("Timer");
    container_ = &c.Add("Buttons");
}

Popup_NightDialogue::~Popup_NightDialogue() {
    // Covers a popup destroyed before a choice or time-out, which would otherwise leave touches
    // discarded. After a normal close this repeats the call with false.
    if (setDiscardTouches_) setDiscardTouches_(false);
}

void Popup_NightDialogue::Setup(const Logic::InGameStaticConfigs* config, const Logic::NightActionOptionModel& model,
                                std::vector<DialogueCallbackModel> callbacks, RemainTime getRemainTimer,
                                std::function<void(bool)> setDiscardTouches, std::function<void()> onTimeoutAction) {
    onTimeoutAction_ = std::move(onTimeoutAction);
    setDiscardTouches_ = std::move(setDiscardTouches);
    if (setDiscardTouches_) setDiscardTouches_(true);
    // Read before getRemainTimer is moved into StartPopupTimer below; without a getter the
    // dialogue shows 0.
    remainTime = getRemainTimer ? getRemainTimer() : 0;
    timer_->SetText(PresenterUtility::GetPersianTime(static_cast<float>(remainTime)));
    message_->SetText(model.firstMessage);
    for (size_t i = 0; i < model.buttons.size(); ++i) {
        const auto& bm = model.buttons[i];
        auto& b = container_->Add<TextButtonPresenter>("Button_" + std::to_string(i));
        // A button without a callback only closes the dialogue.
        b.Setup(bm.text, config ? config->GetButton(static_cast<Logic::ButtonColor>(bm.spriteType)) : "",
                i < callbacks.size() ? callbacks[i] : DialogueCallbackModel{},
                [this](std::function<void()> action) { DisableAllButtons(std::move(action)); },
                static_cast<int>(bm.soundType));
        buttons_.push_back(&b);
    }
    Platform::Debug::Log(std::string(Logic::NightActionStateName(model.state)) + "popup is open now, you have " +
                         std::to_string(remainTime) + "seconds to action");
    SetMaxScale();
    SetActive(true);
    // On expiry the buttons are made unselectable first, and the dialogue ends one second later
    // with no button action.
    StartPopupTimer(std::move(getRemainTimer), timer_, 1.0, [this] {
        for (auto* b : buttons_) b->SetCanselect(false);
        Wait(1.0, [this] { DisableAllButtons(); });
    });
}

void Popup_NightDialogue::DisableAllButtons(std::function<void()> action) {
    if (done_) return;
    // Set before the callbacks run, so a callback that leads back here returns at once.
    // onTimeoutAction_ runs for a button press too, ahead of that button's own action.
    done_ = true;
    StopPopupTimer();
    if (onTimeoutAction_) onTimeoutAction_();
    if (action) action();
    for (auto* b : buttons_) b->SetCanselect(false);
    Close(nullptr, 0);
    if (setDiscardTouches_) setDiscardTouches_(false);
}

}  // namespace BoardGame::Kovra::Screen
