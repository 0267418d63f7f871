/*
 * Runs a popup's opening and closing as a pair of tweens with equal delay and duration, a fade on
 * the dark image and a scale on the content. Only the scale tween carries the completion callback,
 * so without content the callback runs at once and nothing is animated. Each start first kills the
 * running pair, so a close during an opening takes over from the current scale and alpha.
 */
#include "ui/BasePopupAnimation.h"

#include "platform/ui/TweenRunner.h"
#include "ui/AudioManager.h"

using Platform::Ui::TweenRunner;
using Platform::Ui::Vector3;

BasePopupAnimation::BasePopupAnimation(Platform::Ui::Image* darkImage, Platform::Ui::Widget* contentWidget,
                                       Platform::Ui::Widget* blockerWidget)
    : dark(darkImage), content(contentWidget), blocker(blockerWidget) {}

// The open tween's callback captures this, so no tween may outlive the object.
BasePopupAnimation::~BasePopupAnimation() { KillRunning(); }

float BasePopupAnimation::GetbackgroundAlphaValue() { return 0.8f; }

bool BasePopupAnimation::IsAnimating() const { return (scale_ && scale_->IsActive()) || (fade_ && fade_->IsActive()); }

void BasePopupAnimation::KillRunning() {
    if (scale_) scale_->Kill();
    if (fade_) fade_->Kill();
    scale_.reset();
    fade_.reset();
}

void BasePopupAnimation::StartOpenAnimation(std::function<void()> succeedAction, double delay) {
    KillRunning();
    if (blocker) blocker->SetActive(true);
    if (dark) dark->color.a = 0;
    if (!content) {
        if (blocker) blocker->SetActive(false);
        if (succeedAction) succeedAction();
        return;
    }
    // Scale and alpha are zeroed before the delay starts, so the popup stays invisible while it
    // waits.
    content->Rect().localScale = {0, 0, 0};
    if (dark) {
        fade_ = TweenRunner::Main().Fade(*dark, GetbackgroundAlphaValue(), OpenDuration);
        fade_->SetDelay(delay);
    }
    scale_ = TweenRunner::Main().Scale(*content, Vector3{maxScale, maxScale, 1}, OpenDuration);
    scale_->SetDelay(delay).OnComplete([this, succeedAction] {
        if (blocker) blocker->SetActive(false);
        if (succeedAction) succeedAction();
    });
}

void BasePopupAnimation::StartCloseAnimation(std::function<void()> succeedAction, double delay) {
    KillRunning();
    // The sound plays at the call, not after the delay.
    if (auto audio = AudioManager::Find()) audio->PlaySound(SoundType::ClosePopup);
    if (blocker) blocker->SetActive(true);
    if (!content) {
        if (succeedAction) succeedAction();
        return;
    }
    if (dark) {
        fade_ = TweenRunner::Main().Fade(*dark, 0.0f, CloseDuration);
        fade_->SetDelay(delay);
    }
    scale_ = TweenRunner::Main().Scale(*content, Vector3{0, 0, 0}, CloseDuration);
    // The blocker stays shown after closing; the next opening hides it when its scale tween
    // completes.
    scale_->SetDelay(delay).OnComplete([succeedAction] {
        if (succeedAction) succeedAction();
    });
}
