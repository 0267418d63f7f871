/*
 * Declares the widgets around the match stage as a tree in which each presenter adds its own
 * children and exposes them as reference members. StagePresenter is the root for the layers,
 * footer and HUD, and forwards day-counter and moderator calls to the HUD.
 * NightStatePresenterController and SpeakerOptionsPresenter stand apart and are wired by their
 * owner. The small setters here act at once, while changes with a fade or a turn are started here
 * and finish later through tweens.
 */
#pragma once
// The stage of the match screen (night and day, the full-screen fade, the animated layers),
// the HUD with its typewriter text, the footer, the day counter, the night-state selectors and
// the speaker options.
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "foundation/TextAnimateWriter.h"
#include "match/rules/InGameStaticConfigs.h"
#include "match/screen/BadgePresenters.h"
#include "match/rules/RoleList.h"
#include "match/screen/BasePresenter.h"
#include "match/screen/PlayerInfoPresenterController.h"
#include "platform/ui/Button.h"
#include "platform/ui/Image.h"
#include "platform/ui/SkeletonGraphic.h"
#include "platform/ui/Text.h"
#include "platform/ui/Widget.h"

namespace BoardGame::Kovra::Screen {

// A pure mapping without state; NightStatePresenterController uses it to pick the selector sprite.
Logic::SelectorType ConvertNightStateToSelector(Logic::NightActionState state);

// The sprite and the number are updated by two separate overloads, so a change of phase that also
// changes the number needs both calls.
class DayCounterPresenter : public Platform::Ui::Widget {
public:
    explicit DayCounterPresenter(std::string name = "dayCounterPresenter");
    // Reference members are bound once in the constructor to children of this widget. They cannot
    // be pointed at another widget later.
    Platform::Ui::Image& dayState;
    Platform::Ui::Text& dayNumber;
    // Sprite ids for the two phases; both are empty until Setup, so a turn before that would show
    // an empty sprite id.
    std::string day, night;
    void Setup(std::string daySprite, std::string nightSprite);
    // "روز 2" or "شب 2" in Persian digits; -1 leaves the counter empty.
    void UpdatePresenter(bool isNight, int dayNumberValue);
    // Turns the icon over to the night or day sprite.
    void UpdatePresenter(bool isNight);
};

// Has two looks, resting and my turn. The sprite and the text are switched together by
// SetMyTurnFooterActivate, so change them through it to keep them in step.
class FooterPresenter : public Platform::Ui::Widget {
public:
    explicit FooterPresenter(std::string name = "footerPresenter");
    Platform::Ui::Image& image;
    Platform::Ui::Text& myTurnText;
    std::string footer, myTurn;
    void Setup(std::string footerSprite, std::string myTurnSprite);
    // Changes the horizontal size alone; the height keeps its value.
    void SetWidth(float width) { Rect().sizeDelta.x = width; }
    void SetMyTurnFooterActivate(bool state);
};

// The countdown widgets and the inquiry tip start hidden, and the class has no timer logic of its
// own: whoever owns the countdown shows and fills them.
class HudPresenter : public Platform::Ui::Widget {
public:
    explicit HudPresenter(std::string name = "hudPresenter");
    Platform::Ui::Text& gameStateText;
    Platform::Ui::Image& image;
    Platform::Ui::Widget& inquiryTip;
    DayCounterPresenter& dayCounterPresenter;
    // The HUD countdown drawn from the match timer presenter's values.
    Platform::Ui::Image& timerFill;
    Platform::Ui::Text& timerText;
    Foundation::TextAnimateWriter textAnimate;
    // The last message written, kept as the starting text of the next animation. Text put straight
    // into gameStateText bypasses it.
    std::string PrevMessage;

    void WriteMessage(const std::string& message, float writeSpeed, int& changeLength);
    void SetHudSprite(const std::string& hud, const std::string& dayHud, const std::string& nightHud);
    void SetWidth(float width) { Rect().sizeDelta.x = width; }
    void SetInquiryTipActive(bool state) { inquiryTip.SetActive(state); }
};

class StagePresenter : public Platform::Ui::Widget, public BasePresenter {
public:
    explicit StagePresenter(std::string name = "stagePresenter");
    FooterPresenter& footerPresenter;
    Platform::Ui::Widget& stageTransform;
    Platform::Ui::Widget& playersTransform;
    Platform::Ui::Image& blackImage;
    HudPresenter& hudPresenter;
    // These three are children of stageTransform and must stay declared after it, because
    // references are initialised in declaration order and their initialisers use it.
    Platform::Ui::SkeletonGraphic& bg;
    Platform::Ui::SkeletonGraphic& table;
    Platform::Ui::SkeletonGraphic& chairs;

    void Setup(const Logic::InGameStaticConfigs* staticConfigs, std::function<void(const std::any&, bool)> stopTimer);
    void UpdateModerator(const std::string& message, float writeSpeed, int& changeLength);
    HudPresenter& GetHud() { return hudPresenter; }
    // Fades through black when the state changes; the same state again does nothing.
    void SetNight(bool isNight);
    bool ChangingState(bool isNight) const { return isNight != isNight_; }
    // Reports the target state as soon as SetNight accepts it, about half a second before the
    // layers change behind the black.
    bool IsNight() const { return isNight_; }
    // Applies the current state to the layers without a fade; Setup uses it for the first picture
    // and SetNight for the swap under black.
    void SetElements();
    // Forwarded to the day counter, else it stays blank all match.
    void UpdatePresenter(bool isNight, int day) { hudPresenter.dayCounterPresenter.UpdatePresenter(isNight, day); }
    // Turns the icon only and leaves the number text as it is.
    void UpdatePresenter(bool isNight) { hudPresenter.dayCounterPresenter.UpdatePresenter(isNight); }
    // Counts fades started, not finished; calls that repeat the current state are not counted.
    int FadeCount() const { return fades_; }

private:
    // The stage starts in day, so a first SetNight(false) does nothing and the day layers come
    // from Setup.
    bool isNight_ = false;
    int fades_ = 0;
    std::function<void(const std::any&, bool)> stopTimer_;
};

// Holds a plain pointer to the seat table and does not own it, so the table must outlive this
// object or be replaced through SetTable. Null is allowed and gives no callbacks.
class NightStatePresenterController {
public:
    explicit NightStatePresenterController(PlayerInfoPresenterController* table = nullptr) : table_(table) {}
    void SetTable(PlayerInfoPresenterController* table) { table_ = table; }
    // Every selectable seat gets the state's selector; the table's dialogue callbacks are returned.
    std::vector<DialogueCallbackModel> SetNightStates(Logic::NightActionState state);

private:
    PlayerInfoPresenterController* table_;
};

// Each setter below switches a single widget and hides nothing else, so the caller has to turn off
// the items of the state it is leaving.
class SpeakerOptionsPresenter : public Platform::Ui::Widget {
public:
    using Action = std::function<void()>;
    explicit SpeakerOptionsPresenter(std::string name = "speakerOptionsPresenter");
    Platform::Ui::Button& skipButton;
    MicrophonePresenter& microphonePresenter;
    Platform::Ui::Button& reserveButton;
    Platform::Ui::Button& cancelButton;
    Platform::Ui::Widget& reserveInWaiting;
    Platform::Ui::Widget& inReserveItems;
    Platform::Ui::Widget& inSpeakItems;
    Platform::Ui::Button& emojiButton;
    Platform::Ui::Widget& chatItems;

    void Setup(Action reserve, Action cancel);
    // Does nothing until Setup has stored an action, so an early click is harmless; the cancel
    // twin works the same way.
    void ReserveVoiceChatTurn()
    {
        if (reserve_) reserve_();
    }
    void CancelVoiceChatTurn()
    {
        if (cancel_) cancel_();
    }
    void SetSkipActive(bool state) { skipButton.SetActive(state); }
    // Writes the same skipButton flag as SetSkipActive and SetSkipOption, with the value inverted:
    // true hides the skip button. Of these three, the last call wins.
    void SetOnlyMicActive(bool state) { skipButton.SetActive(!state); }
    void SetMuteSpeakerActive(bool state) { microphonePresenter.SetActive(state); }
    MicrophonePresenter& GetMicrophonePresenter() { return microphonePresenter; }
    void SetEmojiButton(bool on) { emojiButton.SetActive(on); }
    void SetChatItems(bool on) { chatItems.SetActive(on); }
    void SetReserveOption(bool on) { reserveButton.SetActive(on); }
    void SetInReserveItems(bool on) { inReserveItems.SetActive(on); }
    void SetInSpeakItems(bool on) { inSpeakItems.SetActive(on); }
    void SetSkipOption(bool on) { skipButton.SetActive(on); }
    void SetCancelOption(bool on) { cancelButton.SetActive(on); }
    void SetReserveOnWaiting(bool on) { reserveInWaiting.SetActive(on); }
    // The microphone-state request shows nothing.
    void RequestMicrophoneState(bool) {}

private:
    Action reserve_, cancel_;
};

}  // namespace BoardGame::Kovra::Screen
