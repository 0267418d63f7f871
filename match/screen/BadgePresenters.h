/*
 * Declares widgets whose public references point at children created in their constructors, so a
 * caller can reach a child directly or go through the short methods. Sprites and callbacks arrive
 * through Setup after construction. The colour helpers are static and keep no state: one pair
 * returns a changed copy of a colour, the other animates a live graphic.
 */
#pragma once
// The match screen's small widgets: number badges, trackers, the night-state button, the
// microphone, and the colour helpers.
#include <functional>
#include <string>

#include "platform/ui/Button.h"
#include "platform/ui/Color.h"
#include "platform/ui/Image.h"
#include "platform/ui/Text.h"
#include "platform/ui/Widget.h"

namespace BoardGame::Kovra::Screen {

class TextOnImagePresenter : public Platform::Ui::Widget {
public:
    explicit TextOnImagePresenter(std::string name = "textOnImagePresenter");
    // These references are bound once in the constructor and cannot be rebound, so the children
    // must stay in place as long as the presenter is used.
    Platform::Ui::Image& background;
    Platform::Ui::Text& textMeshPro;
    void Setup(std::string sprite) { background.spriteId = std::move(sprite); }
    void SetNumber(bool state, int number);
};

class TrackerPresenter : public Platform::Ui::Widget {
public:
    explicit TrackerPresenter(std::string name = "trackerPresenter", int uiType = 0);
    Platform::Ui::Widget& trackerSwitch;
    Platform::Ui::Widget& trackerArrow;
    int TrackerUIType() const { return trackerUIType_; }
    // Goes through TurnOffTracker, so resetting a switch that is on counts as one change and
    // resetting one that is off counts as none. The arrow is left as it is.
    void Setup() { TurnOffTracker(); }
    // The switch changes only when its state differs.
    void TurnOnTracker();
    void TurnOffTracker();
    void ShowArrow() { trackerArrow.SetActive(true); }
    int SwitchChanges() const { return switchChanges_; }

private:
    int trackerUIType_;
    int switchChanges_ = 0;
};

class NightStatePresenter : public Platform::Ui::Widget {
public:
    explicit NightStatePresenter(std::string name = "nightStatePresenter");
    Platform::Ui::Image& image;
    Platform::Ui::Button& button;
    void Setup(std::string sprite, std::function<void()> doneAction);
    void OnClick();

private:
    std::function<void()> doneAction_;
};

class MicrophonePresenter : public Platform::Ui::Widget {
public:
    explicit MicrophonePresenter(std::string name = "microphonePresenter");
    Platform::Ui::Image& micBack;
    Platform::Ui::Image& micImage;
    std::string micOn, micOff;
    void Setup(std::string back, std::string on, std::string off);
    void SetMicrophoneImageActive(bool state) { micImage.SetActive(state); }
    Platform::Ui::Image& GetMicrophoneImage() { return micImage; }
    // The microphone state shows nothing.
    void SetMicState(bool) {}
};

struct ColorExtensionMethod {
    // The bool overload picks fully opaque or fully transparent. The argument type decides the
    // scale: true gives alpha 1, while 1.0f goes to the other overload and gives 1/255. An int or
    // double argument is ambiguous between the two and does not compile, so pass a real bool or
    // float.
    static Platform::Ui::Color SetColorAlpha(Platform::Ui::Color c, bool state) { return c.WithAlpha(state ? 1.0f : 0.0f); }
    // alpha on a 0-255 scale
    static Platform::Ui::Color SetColorAlpha(Platform::Ui::Color c, float alpha) { return c.WithAlpha(alpha / 255.0f); }
    // The alpha moves towards 1 for true and 0 for false over the given time.
    static void FadeColor(Platform::Ui::Image& graphic, bool state, double time);
    static void FadeColor(Platform::Ui::Text& graphic, bool state, double time);
};

}  // namespace BoardGame::Kovra::Screen
