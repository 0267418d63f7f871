/*
 * Creates the child widgets that the badges' reference members are bound to and changes them
 * through small calls. A number is turned into text by PresenterUtility, a click runs a stored
 * callback, and a fade is handed to the main TweenRunner. The presenters share no state with one
 * another, and the night-state button has no action to run until its Setup has supplied one.
 */
#include "match/screen/BadgePresenters.h"

#include "match/screen/PresenterUtility.h"
#include "platform/ui/TweenRunner.h"

namespace BoardGame::Kovra::Screen {

using namespace Platform::Ui;

TextOnImagePresenter::TextOnImagePresenter(std::string name)
    : Widget(std::move(name)), background(Add<Image>("background")), textMeshPro(Add<Text>("textMeshPro")) {}

void TextOnImagePresenter::SetNumber(bool state, int number)
{
    // The whole widget is shown or hidden, background included. The text is replaced even when
    // state is false, so a later activation shows the latest number.
    SetActive(state);
    textMeshPro.SetText(PresenterUtility::PersianNumber(number));
}

TrackerPresenter::TrackerPresenter(std::string name, int uiType)
    : Widget(std::move(name)), trackerSwitch(Add("trackerSwitch")), trackerArrow(Add("trackerArrow")), trackerUIType_(uiType)
{
    trackerArrow.SetActive(false);
}

void TrackerPresenter::TurnOnTracker()
{
    // Leaving early when the switch is already on keeps switchChanges_ a count of real flips: from
    // off, the calls on, on, off add 2, not 3.
    if (trackerSwitch.ActiveSelf()) return;
    trackerSwitch.SetActive(true);
    ++switchChanges_;
}

void TrackerPresenter::TurnOffTracker()
{
    if (!trackerSwitch.ActiveSelf()) return;
    trackerSwitch.SetActive(false);
    ++switchChanges_;
}

NightStatePresenter::NightStatePresenter(std::string name)
    : Widget(std::move(name)), image(Add<Image>("image")), button(Add<Button>("button"))
{
    button.onClick.AddListener([this] { OnClick(); });
}

void NightStatePresenter::Setup(std::string sprite, std::function<void()> doneAction)
{
    image.spriteId = std::move(sprite);
    doneAction_ = std::move(doneAction);
}

void NightStatePresenter::OnClick()
{
    // The action is empty until Setup provides one, and calling an empty std::function would
    // throw.
    if (doneAction_) doneAction_();
    Rect().localScale = {2, 2, 2};
}

MicrophonePresenter::MicrophonePresenter(std::string name)
    : Widget(std::move(name)), micBack(Add<Image>("micBack")), micImage(Add<Image>("micImage")) {}

void MicrophonePresenter::Setup(std::string back, std::string on, std::string off)
{
    micBack.spriteId = std::move(back);
    micOn = std::move(on);
    micOff = std::move(off);
    // The icon starts as the on sprite, so micOn must be assigned first.
    micImage.spriteId = micOn;
}

void ColorExtensionMethod::FadeColor(Image& graphic, bool state, double time)
{
    TweenRunner::Main().Fade(graphic, state ? 1.0f : 0.0f, time);
}

void ColorExtensionMethod::FadeColor(Text& graphic, bool state, double time)
{
    TweenRunner::Main().Fade(graphic, state ? 1.0f : 0.0f, time);
}

}  // namespace BoardGame::Kovra::Screen
