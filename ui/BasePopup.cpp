/*
 * Builds the popup's widget tree and drives it through one owned BasePopupAnimation. Reset starts
 * the opening; Close hands the page to the popup manager and starts the closing. Without an
 * animation both run their callback directly. closing_ ties the two together: Close sets it and
 * Reset clears it, so a popup that is opened again can be closed again.
 */
#include "ui/BasePopup.h"

#include "foundation/GlobalActionRunner.h"
#include "platform/core/Loop.h"
#include "platform/core/Routine.h"
#include "platform/core/Screen.h"
#include "platform/ui/Color.h"

BasePopup::BasePopup(std::string name) : Page(std::move(name)) {
    Rect().Stretch();
    background_ = &Add<Platform::Ui::Button>("Background");
    background_->Rect().Stretch();
    dark_ = &background_->Add<Platform::Ui::Image>("Dark");
    dark_->Rect().Stretch();
    dark_->color = Platform::Ui::Color{0, 0, 0, 0.8f};
    content_ = &Add<Platform::Ui::Widget>("Content");
    blocker_ = &Add<Platform::Ui::Widget>("Blocker");
    blocker_->Rect().Stretch();
    blocker_->SetActive(false);
    animation_ = std::make_unique<BasePopupAnimation>(dark_, content_, blocker_);
    background_->onClick.AddListener([this] {
        if (isBackgroundClickable) Close(nullptr, BackgroundCloseDelay);
    });
}

BasePopup::~BasePopup() {
    // The tweens' callbacks capture this and the animation holds raw widget pointers, so the
    // tweens are killed first, while the widgets still exist.
    animation_.reset();
    Platform::StopAllRoutines(this);
}

float BasePopup::ScreenAspectScale(float aspect) {
    if (aspect > 0.56f) return 1.0f;
    // An aspect of 0.505 gives 0.8 + 0.055 / 0.11 * 0.2 = 0.9.
    return 0.8f + (aspect - 0.45f) / 0.11f * 0.2f;
}

void BasePopup::SetMaxScale() {
    if (animation_) animation_->maxScale = ScreenAspectScale(Platform::Screen::Aspect());
}

BasePopup& BasePopup::DisableBackgroundClose() {
    isBackgroundClickable = false;
    background_->interactable = false;
    return *this;
}

void BasePopup::OnOpenAction(std::function<void()> action, double delay) {
    onOpen_ = std::move(action);
    openDelay = delay;
}

void BasePopup::Reset() {
    closing_ = false;
    if (!animation_) {
        if (onOpen_) Platform::Loop::Guard("BasePopup.onOpen", onOpen_);
        return;
    }
    animation_->StartOpenAnimation(
        [this] {
            if (onOpen_) Platform::Loop::Guard("BasePopup.onOpen", onOpen_);
        },
        openDelay);
}

void BasePopup::Close(std::function<void()> onClose, double delay) {
    if (closing_) return;
    // Set before any callback runs, so a Close made from inside onClose returns at once.
    closing_ = true;
    auto* manager = Manager();
    if (!animation_) {
        if (onClose) Platform::Loop::Guard("BasePopup.onClose", onClose);
        if (manager) manager->ClosePopup(this, -1);
        else SetActive(false);
        return;
    }
    if (delay < 0) delay = 0;
    // Off the stack at once (the back key reaches the popup below), destroyed once the
    // animation and onClose are done.
    std::weak_ptr<void> life = LifeToken();
    // The extra 0.1 s keeps the page until onClose has run: a background tap animates until 0.1 +
    // 0.2 = 0.3 s and the manager is given 0.4 s.
    if (manager) manager->ClosePopup(this, delay + BasePopupAnimation::CloseDuration + 0.1);
    animation_->StartCloseAnimation(
        [this, life, onClose, manager] {
            if (life.expired()) return;
            if (onClose) Platform::Loop::Guard("BasePopup.onClose", onClose);
            if (!manager) SetActive(false);
        },
        delay);
}
