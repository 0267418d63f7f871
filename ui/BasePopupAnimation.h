#pragma once
// The open and close animation of a popup: the dark background fades in to
// GetbackgroundAlphaValue() while the content scales up to maxScale; closing plays
// ClosePopup, waits its delay and runs the same backwards. The blocker is shown while an
// animation runs so that no tap reaches half-shown buttons.
#include <functional>
#include <memory>

#include "platform/ui/Image.h"
#include "platform/ui/Tween.h"
#include "platform/ui/Widget.h"

class BasePopupAnimation {
public:
    static constexpr double OpenDuration = 0.25;
    static constexpr double CloseDuration = 0.2;

    BasePopupAnimation(Platform::Ui::Image* dark, Platform::Ui::Widget* content, Platform::Ui::Widget* blocker);
    virtual ~BasePopupAnimation();

    Platform::Ui::Image* dark;
    Platform::Ui::Widget* content;
    Platform::Ui::Widget* blocker;
    float maxScale = 1;

    virtual void StartOpenAnimation(std::function<void()> succeedAction, double delay);
    virtual void StartCloseAnimation(std::function<void()> succeedAction, double delay);
    virtual float GetbackgroundAlphaValue();

    bool IsAnimating() const;

private:
    void KillRunning();
    std::shared_ptr<Platform::Ui::Tween> scale_;
    std::shared_ptr<Platform::Ui::Tween> fade_;
};
