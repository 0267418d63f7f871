/*
 * Shows and hides a bubble widget it does not own, keeping a raw pointer beside the widget's life
 * token. Opening, closing and IsOpen check the token first, so they do nothing, or report false,
 * once the widget is gone.
 */
#pragma once
// A speech bubble that opens with a scale animation and closes at once.
#include <memory>

#include "platform/ui/Tween.h"
#include "platform/ui/TweenRunner.h"
#include "platform/ui/Widget.h"

class BubbleHandler {
public:
    static constexpr double OpenDuration = 0.3;

    explicit BubbleHandler(Platform::Ui::Widget& bubble) : bubble_(&bubble), life_(bubble.LifeToken()) {
        bubble.SetActive(false);
    }
    ~BubbleHandler() {
        if (tween_) tween_->Kill();
    }
    // Copies would share one tween, and destroying either copy would kill it for both.
    BubbleHandler(const BubbleHandler&) = delete;
    BubbleHandler& operator=(const BubbleHandler&) = delete;

    void OpenMessageBubble() {
        if (life_.expired()) return;
        if (tween_) tween_->Kill();
        bubble_->SetActive(true);
        bubble_->Rect().localScale = {0, 0, 0};
        tween_ = Platform::Ui::TweenRunner::Main().Scale(*bubble_, {1, 1, 1}, OpenDuration);
    }
    void CloseBubbleInstantly() {
        if (life_.expired()) return;
        // Killed first, or a running opening would go on writing the scale after it is zeroed.
        if (tween_) tween_->Kill();
        bubble_->Rect().localScale = {0, 0, 0};
        bubble_->SetActive(false);
    }
    bool IsOpen() const { return !life_.expired() && bubble_->ActiveSelf(); }

private:
    Platform::Ui::Widget* bubble_;
    std::weak_ptr<void> life_;
    std::shared_ptr<Platform::Ui::Tween> tween_;
};
