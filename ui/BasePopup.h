#pragma once
// The base of the meta and match popups: a page of the popup stack with a dimmed background
// (a tap on it closes the popup while isBackgroundClickable), a content panel, an optional
// open/close animation, an on-open action and the layout's dynamic texts.
//
//   <Name>/Background  button; its child Dark is the dimming image
//   <Name>/Content     the popup's own widgets go here
//   <Name>/Blocker     shown while an animation runs
#include <functional>
#include <map>
#include <memory>
#include <string>

#include "foundation/GeneralPurposePopupAndStateManager.h"
#include "platform/ui/Button.h"
#include "platform/ui/Image.h"
#include "ui/BasePopupAnimation.h"

class BasePopup : public Foundation::Page {
public:
    static constexpr double BackgroundCloseDelay = 0.1;

    explicit BasePopup(std::string name);
    ~BasePopup() override;

    bool isBackgroundClickable = true;
    double openDelay = 0;
    // Texts set in the layout, by key.
    std::map<std::string, std::string> popupDynamicTextsConfig;

    // After `delay` seconds the close animation runs; then onClose runs and the page closes.
    // Without an animation onClose runs and the page closes at once. A second call while
    // closing is ignored.
    void Close(std::function<void()> onClose, double delay);
    void Close() override { Close(nullptr, 0); }
    void Back() override { Close(nullptr, BackgroundCloseDelay); }
    BasePopup& DisableBackgroundClose();
    // Sets the open animation's largest scale from the screen's aspect.
    void SetMaxScale();
    // The action runs each time the open animation has finished; delay is the open delay.
    void OnOpenAction(std::function<void()> action, double delay);
    bool IsClosing() const { return closing_; }

    // Null removes the animation.
    void SetPopupAnimation(std::unique_ptr<BasePopupAnimation> animation) { animation_ = std::move(animation); }
    BasePopupAnimation* GetPopupAnimation() const { return animation_.get(); }

    Platform::Ui::Widget& ContentRoot() const { return *content_; }
    Platform::Ui::Button& BackgroundButton() const { return *background_; }

    // 1 above a width-to-height ratio of 0.56, else the line through 0.8 at 0.45 and 1 at 0.56.
    static float ScreenAspectScale(float aspect);

protected:
    // Each opening (the stack calls it): starts the open animation.
    void Reset() override;

private:
    Platform::Ui::Button* background_;
    Platform::Ui::Image* dark_;
    Platform::Ui::Widget* content_;
    Platform::Ui::Widget* blocker_;
    std::unique_ptr<BasePopupAnimation> animation_;
    std::function<void()> onOpen_;
    bool closing_ = false;
};
