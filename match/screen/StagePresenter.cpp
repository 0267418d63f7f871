/*
 * Drives the stage's visuals from a few state changes: the day or night flag picks the layers'
 * animation behind a black fade, and the day counter, footer and HUD swap sprites and text.
 * StagePresenter::Setup passes the configured sprites down to its children and then sets the
 * layers, so it belongs before the first state change. Timed changes run as tween sequences whose
 * callbacks do the swap while the viewer cannot see it or the icon is mid-turn. The night
 * selectors and speaker options are separate helpers that forward to a seat table and to stored
 * callbacks.
 */
#include "match/screen/StagePresenter.h"

#include "match/screen/PresenterUtility.h"
#include "platform/ui/TweenRunner.h"
#include "ui/GeneralStaticTexts.h"

namespace BoardGame::Kovra::Screen {

using namespace Platform::Ui;
using NS = Logic::NightActionState;
using Logic::SelectorType;

// Groups night states by their numeric value, so renumbering NightActionState changes the result
// without a compile error. For example, 2 gives Heal, 17 gives ShotTarget, and a value without a
// case, such as 6, gives Default.
SelectorType ConvertNightStateToSelector(NS state)
{
    switch (static_cast<int>(state)) {
        case 0: case 2: return SelectorType::Heal;
        case 1: case 5: case 8: case 10: case 17: case 21: case 22: return SelectorType::ShotTarget;
        case 3: case 23: return SelectorType::Inquiry;
        case 4: return SelectorType::Silence;
        default: return SelectorType::Default;
    }
}

DayCounterPresenter::DayCounterPresenter(std::string name)
    : Widget(std::move(name)), dayState(Add<Image>("dayState")), dayNumber(Add<Text>("dayNumber"))
{
    dayNumber.rightToLeft = true;
}

void DayCounterPresenter::Setup(std::string daySprite, std::string nightSprite)
{
    day = std::move(daySprite);
    night = std::move(nightSprite);
}

void DayCounterPresenter::UpdatePresenter(bool isNight, int dayNumberValue)
{
    // -1 stands for no day number, so the text is blanked and isNight is ignored.
    if (dayNumberValue == -1) {
        dayNumber.SetText("");
        return;
    }
    dayNumber.SetText(std::string(isNight ? GeneralStaticTexts::Night : GeneralStaticTexts::Day) + " " +
                      PresenterUtility::PersianNumber(dayNumberValue));
}

// Changes the icon only; the day number has its own overload. The turn is two steps of 180
// degrees, 1 s each, with the sprite swapped between them.
void DayCounterPresenter::UpdatePresenter(bool isNight)
{
    auto& tweens = TweenRunner::Main();
    auto seq = tweens.NewSequence();
    seq->Append(tweens.Rotate(dayState, {0, 0, 180}, 1));
    seq->AppendCallback([this, isNight] { dayState.spriteId = isNight ? night : day; });
    seq->Append(tweens.Rotate(dayState, {0, 0, 360}, 1));
    // 360 degrees looks the same as 0, but the angle is put back so that the next turn to 180
    // starts from 0 rather than running backwards from 360.
    seq->AppendCallback([this] { dayState.Rect().localEulerAngles = {0, 0, 0}; });
    // The callbacks capture a raw this, so the sequence is bound to the icon's life token; the
    // icon is a child of this widget.
    seq->SetTarget(dayState.LifeToken());
}

FooterPresenter::FooterPresenter(std::string name)
    : Widget(std::move(name)), image(Add<Image>("image")), myTurnText(Add<Text>("myTurnText"))
{
    myTurnText.SetActive(false);
}

void FooterPresenter::Setup(std::string footerSprite, std::string myTurnSprite)
{
    footer = std::move(footerSprite);
    myTurn = std::move(myTurnSprite);
    // Shows the resting footer at once; a my-turn state set earlier loses its sprite here, while
    // its text is left as it was.
    image.spriteId = footer;
}

void FooterPresenter::SetMyTurnFooterActivate(bool state)
{
    image.spriteId = state ? myTurn : footer;
    myTurnText.SetActive(state);
}

HudPresenter::HudPresenter(std::string name)
    : Widget(std::move(name)),
      gameStateText(Add<Text>("gameStateText")),
      image(Add<Image>("image")),
      inquiryTip(Add("inquiryTip")),
      dayCounterPresenter(Add<DayCounterPresenter>("dayCounterPresenter")),
      timerFill(Add<Image>("timerFill")),
      timerText(Add<Text>("timerText"))
{
    gameStateText.rightToLeft = true;
    timerText.rightToLeft = true;
    timerFill.SetHorizontalFill();
    timerFill.SetActive(false);
    timerText.SetActive(false);
    inquiryTip.SetActive(false);
}

// PrevMessage must still hold the old text when the writer is called, since it is passed as the
// text to animate from; only then is it replaced. changeLength is an output that the writer fills
// for the caller.
void HudPresenter::WriteMessage(const std::string& message, float writeSpeed, int& changeLength)
{
    Foundation::TextAnimateWriter::AnimateText(textAnimate, gameStateText, message, writeSpeed, PrevMessage, changeLength);
    PrevMessage = message;
}

// Only the first sprite is used; the day and night variants are accepted and ignored.
void HudPresenter::SetHudSprite(const std::string& hud, const std::string&, const std::string&) { image.spriteId = hud; }

// The three skeleton layers are added under stageTransform, so that reference has to be bound
// before them. Members are initialised in the order of their declaration, not of this list.
StagePresenter::StagePresenter(std::string name)
    : Widget(std::move(name)),
      footerPresenter(Add<FooterPresenter>("footerPresenter")),
      stageTransform(Add("stageTransform")),
      playersTransform(Add("playersTransform")),
      blackImage(Add<Image>("blackImage")),
      hudPresenter(Add<HudPresenter>("hudPresenter")),
      bg(stageTransform.Add<SkeletonGraphic>("bg")),
      table(stageTransform.Add<SkeletonGraphic>("table")),
      chairs(stageTransform.Add<SkeletonGraphic>("chairs"))
{
    blackImage.color = Color::Clear();
    // The image covers the whole stage, so it must not catch clicks, even while it is transparent.
    blackImage.raycastTarget = false;
    blackImage.Rect().Stretch();
    // First run: the stage's scale and the players' and stage's scale follow the aspect.
    PresenterScale s = PresenterUtility::CalcPresenterScale(0, -313);
    // Nested scales multiply: with a pair of 0.9 and 0.8 the players and the stage layers end up
    // at 0.72, while the footer and HUD stay at 0.9.
    Rect().localScale = {s.first, s.first, s.first};
    playersTransform.Rect().localScale = {s.second, s.second, s.second};
    stageTransform.Rect().localScale = {s.second, s.second, s.second};
}

// A null config leaves the sprites unchanged, but the layers are still set to the current day or
// night animation.
void StagePresenter::Setup(const Logic::InGameStaticConfigs* staticConfigs,
                           std::function<void(const std::any&, bool)> stopTimer)
{
    stopTimer_ = std::move(stopTimer);
    if (staticConfigs) {
        hudPresenter.SetHudSprite(staticConfigs->hud, "", "");
        footerPresenter.Setup(staticConfigs->footer, staticConfigs->myTurnFooter);
        hudPresenter.dayCounterPresenter.Setup(staticConfigs->day, staticConfigs->night);
    }
    SetElements();
}

void StagePresenter::UpdateModerator(const std::string& message, float writeSpeed, int& changeLength)
{
    hudPresenter.WriteMessage(message, writeSpeed, changeLength);
}

void StagePresenter::SetNight(bool isNight)
{
    if (!ChangingState(isNight)) return;
    // The flag flips before the fade starts, so a repeated call with the same value during the
    // fade returns early. The callback below reads the flag when the screen is black rather than
    // keeping a copy.
    isNight_ = isNight;
    ++fades_;
    auto& tweens = TweenRunner::Main();
    auto seq = tweens.NewSequence();
    seq->Append(tweens.ColorTo(blackImage, Color::Black(), 0.5));
    seq->AppendCallback([this] { SetElements(); });
    auto back = tweens.ColorTo(blackImage, Color::Clear(), 1.5);
    // Holds the black for 1 s after the layers change, so the fade takes 0.5 + 1 + 1.5 = 3 s.
    back->SetDelay(1);
    seq->Append(back);
    seq->SetTarget(blackImage.LifeToken());
}

void StagePresenter::SetElements()
{
    const char* name = isNight_ ? "Night" : "Day";
    for (SkeletonGraphic* layer : {&bg, &table, &chairs}) layer->SetAnimation(0, name, true);
}

std::vector<DialogueCallbackModel> NightStatePresenterController::SetNightStates(NS state)
{
    // With no table set there are no seats to mark, so the result is an empty list.
    if (!table_) return {};
    table_->SetSelectorSprite(ConvertNightStateToSelector(state));
    return table_->GetNightDialogueCallbacks(state);
}

SpeakerOptionsPresenter::SpeakerOptionsPresenter(std::string name)
    : Widget(std::move(name)),
      skipButton(Add<Button>("skipButton")),
      microphonePresenter(Add<MicrophonePresenter>("microphonePresenter")),
      reserveButton(Add<Button>("reserveButton")),
      cancelButton(Add<Button>("cancelButton")),
      reserveInWaiting(Add("reserveInWaiting")),
      inReserveItems(Add("inReserveItems")),
      inSpeakItems(Add("inSpeakItems")),
      emojiButton(Add<Button>("emojiButton")),
      chatItems(Add("chatItems"))
{
    // The listeners go through the member functions, which read the stored actions at click time.
    // Setup can therefore run after construction, or again, without adding a second listener.
    reserveButton.onClick.AddListener([this] { ReserveVoiceChatTurn(); });
    cancelButton.onClick.AddListener([this] { CancelVoiceChatTurn(); });
}

void SpeakerOptionsPresenter::Setup(Action reserve, Action cancel)
{
    reserve_ = std::move(reserve);
    cancel_ = std::move(cancel);
}

}  // namespace BoardGame::Kovra::Screen
