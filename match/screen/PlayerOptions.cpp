/*
 * Fills, places and animates the small widgets around a player's seat. In the usual path an
 * option's Setup hands the seat's data record to its content, then parents that content to the
 * left or right slot as the record's isOptionInRight callback decides. Contents copy the ids,
 * sprites and callbacks they need at that point, so later presses and animations work from those
 * copies. Visual changes run as tweens on one shared runner or as routines started on the widget's
 * BasePresenter side. The voice-chat option works differently: it reads the player's speaking
 * record, polls until there is one, and counts down second by second.
 */
#include "match/screen/PlayerOptions.h"

#include <cmath>

#include "match/engine/MatchServices.h"
#include "match/screen/InventoryStickerContainer.h"
#include "match/screen/PlayerInfoPresenter.h"
#include "match/screen/PresenterUtility.h"
#include "platform/core/Debug.h"
#include "platform/core/Loop.h"
#include "platform/ui/TweenRunner.h"

namespace BoardGame::Kovra::Screen {

using namespace Platform::Ui;
using Platform::Debug;

namespace {
TweenRunner& Tweens() { return TweenRunner::Main(); }
// Sets the angle instead of adding to it, so a repeated Setup leaves the widget turned and doesn't
// flip it back.
void TurnAroundY(Widget& w) { w.Rect().localEulerAngles.y = 180; }
}  // namespace

// ---- contents ----------------------------------------------------------------------------------

PlayerImageContent::PlayerImageContent(std::string name, bool opposite)
    : BasePlayerOptionContent(std::move(name), opposite), image(Add<Image>("image")) {}

PlayerImageTextContent::PlayerImageTextContent(std::string name, bool opposite)
    : BasePlayerOptionContent(std::move(name), opposite), image(Add<Image>("image")), text(Add<Text>("text")) {}

// The text is written even when state is false, so a hidden widget already holds n if it is
// activated some other way.
void PlayerImageTextContent::SetNumber(bool state, int n)
{
    SetActive(state);
    text.SetText(PresenterUtility::PersianNumber(n));
}

// Members are built in the order the header declares them. nameText is created under nameBack, and
// id and idOverlayShadow under idBack, so both parents must stay declared before their children.
PlayerNameIdContent::PlayerNameIdContent(std::string name)
    : BasePlayerOptionContent(std::move(name)),
      nameBack(Add<Image>("nameBack")),
      nameText(nameBack.Add<Text>("nameText")),
      idBack(Add<PlayerImageContent>("idBack", false)),
      id(idBack.Add<Text>("id")),
      idOverlayShadow(idBack.Add<Image>("idOverlayShadow"))
{
    nameText.color = Color::White();
    // Online the names are other players' own: drawn as peer text.
    nameText.peerText = true;
    // Starts fully transparent; SetIdColor fades it in and out.
    idOverlayShadow.color = Color::Clear();
}

void PlayerNameIdContent::Setup(const PlayerOptionDataHolder& data)
{
    idBack.SetImage(data.PlayerOptionSpritesData.PlayerIdBack);
    nameBack.spriteId = data.PlayerOptionSpritesData.PlayerNameBack;
    // Shows playerPresenerId, which counts from one: user id 0 appears as 1, in Persian digits.
    id.SetText(PresenterUtility::PersianNumber(data.playerPresenerId));
    nameText.SetText(data.playerName);
}

// True darkens the number with black at 0.4 alpha, false fades that shadow away. The number back
// keeps its own sprite and colour.
void PlayerNameIdContent::SetIdColor(bool state)
{
    Tweens().ColorTo(idOverlayShadow, state ? Color{0, 0, 0, 0.4f} : Color::Clear(), 0.15);
}

void PlayerNameIdContent::SetPlayerNameColor(Color color, double seconds)
{
    if (nameText.color == color) return;
    // The previous fade has to end first, or two tweens would write different colours to the same
    // text.
    if (playerNameColorTween) playerNameColorTween->Kill();
    playerNameColorTween = Tweens().ColorTo(nameText, color, seconds);
}

PlayerRoleContent::PlayerRoleContent(std::string name)
    : BasePlayerOptionContent(std::move(name), true),
      hat(Add<Image>("hat")),
      roleColor(Add<Image>("roleColor")),
      roleName(roleColor.Add<Text>("roleName"))
{
    roleName.rightToLeft = true;
}

// Chooses only the text margins. The role's picture, name and hat come from the three-string
// overload, so a seat needs both calls before its role is complete.
void PlayerRoleContent::Setup(const PlayerOptionDataHolder& data)
{
    if (!data.isGameplay) roleNameMargins = {10, 10, 0, 0};
    else if (data.isPlayerInRight) roleNameMargins = {10, 37.9f, 10.5f, 11};
    else roleNameMargins = {37.9f, 10, 10.5f, 11};
}

void PlayerRoleContent::Setup(std::string image, std::string name, std::string hatSprite)
{
    roleColor.spriteId = std::move(image);
    roleName.SetText(std::move(name));
    hat.spriteId = std::move(hatSprite);
}

PlayerReportContent::PlayerReportContent(std::string name)
    : BasePlayerOptionContent(std::move(name)), image(Add<Image>("image")), button(image.Add<Button>("button"))
{
    button.onClick.AddListener([this] { OnReport(); });
}

void PlayerReportContent::Setup(const PlayerOptionDataHolder& data)
{
    onReport = data.onReport;
    image.spriteId = data.PlayerOptionSpritesData.Report;
    // The child image is turned, not the content itself: SetupUIObject zeroes the content's own
    // rotation straight after this Setup and would undo the turn.
    if (data.isOptionInRight && data.isOptionInRight(IsOpposite())) TurnAroundY(image);
    SetDim(true);
    // Players get no report button on their own seat.
    if (data.isThisMe) SetActive(false);
}

// Changes only the tint. The button's interactable flag is left alone, so a grey report image
// doesn't by itself block the press.
void PlayerReportContent::SetDim(bool state)
{
    Tweens().ColorTo(image, state ? PresenterUtility::gray : Color::White(), 0.5);
}

void PlayerReportContent::OnReport()
{
    // Calling an empty std::function throws, so a press without a report handler is ignored.
    if (onReport) onReport();
}

PlayerSpeakerContent::PlayerSpeakerContent(std::string name)
    : BasePlayerOptionContent(std::move(name), true),
      spine(Add<SkeletonGraphic>("spine")),
      button(Add<Button>("button"))
{
    button.onClick.AddListener([this] { OnPress(); });
}

void PlayerSpeakerContent::Setup(const PlayerOptionDataHolder& data)
{
    SetMuteState(false);
    // Mirrored in the left slot, the reverse of the report image. Without a callback the slot
    // counts as left, so the button is turned then too.
    if (!(data.isOptionInRight && data.isOptionInRight(IsOpposite()))) TurnAroundY(button);
    // A player's own speaker can't be pressed.
    button.interactable = !data.isThisMe;
    playerId = data.playerId;
}

// Keeps the flag and the looping animation in step; changing one without the other would make
// IsMuted disagree with the picture.
void PlayerSpeakerContent::SetMuteState(bool isMute)
{
    muted = isMute;
    spine.SetAnimation(0, isMute ? "Speaker_1" : "Speaker_0", true);
}

void PlayerSpeakerContent::OnPress()
{
    auto microphone = Foundation::ServiceLocator::TryFind<Logic::MicrophoneManager>();
    if (!microphone) {
        Debug::LogWarning("PlayerSpeakerContent: no microphone manager, mute not changed");
        return;
    }
    // The value the manager returns sets the icon, not a flip of the local flag, so the picture
    // follows the manager's answer.
    SetMuteState(microphone->MutePlayerState(playerId, true));
}

PlayerSpineContent::PlayerSpineContent(std::string name, bool opposite)
    : BasePlayerOptionContent(std::move(name), opposite), spine(Add<SkeletonGraphic>("spine")) {}

// The animation is set even when shown is false, so the widget can be prepared while hidden.
void PlayerSpineContent::SetAnimation(const std::string& name, bool loop, bool shown)
{
    spine.SetAnimation(0, name, loop);
    SetActive(shown);
}

PlayerEmojiContent::PlayerEmojiContent(std::string name)
    : BasePlayerOptionContent(std::move(name), false),
      skeletonGraphic(Add<SkeletonGraphic>("skeletonGraphic")),
      emojiBack(Add<Image>("emojiBack")),
      overlay(Add<Image>("overlay")),
      button(Add<Button>("button"))
{
    overlay.SetRadialFill();
    // An empty overlay covers nothing. StartTimer fills it, and Countdown drains it again.
    overlay.SetFillAmount(0);
    emojiBack.SetActive(false);
}

void PlayerEmojiContent::Setup(const PlayerOptionDataHolder& data)
{
    emojiBack.spriteId = data.PlayerOptionSpritesData.EmojiBack;
}

// Prepares an emote and clears the timer overlay, but doesn't activate emojiBack; SendEmoji does
// that.
void PlayerEmojiContent::Setup(const std::string& emote, const std::string& back)
{
    emojiBack.spriteId = back;
    skeletonGraphic.SetAnimation(0, emote, false);
    overlay.SetFillAmount(0);
}

void PlayerEmojiContent::SendEmoji(int react, std::function<void()> done)
{
    if (react != 0 && react != 1) return;
    emojiBack.SetActive(true);
    skeletonGraphic.SetAnimation(0, react == 0 ? "like" : "dislike", false);
    Platform::StartRoutine(static_cast<BasePresenter*>(this), ShowThenHide(std::move(done)));
}

// The callback is taken by value because a coroutine keeps its parameters in its own frame. A
// reference could outlive its target across the one-second wait.
Platform::Routine PlayerEmojiContent::ShowThenHide(std::function<void()> done)
{
    co_await Platform::WaitForSecondsRealtime(1);
    // Runs before the back is hidden, so done still finds the emoji on screen.
    if (done) Platform::Loop::Guard("emoji done", done);
    emojiBack.SetActive(false);
}

void PlayerEmojiContent::StartTimer(float seconds)
{
    Platform::StartRoutine(static_cast<BasePresenter*>(this), Countdown(seconds));
}

Platform::Routine PlayerEmojiContent::Countdown(float seconds)
{
    overlay.SetFillAmount(1);
    double remaining = seconds;
    while (remaining > 0 && seconds > 0) {
        co_await Platform::NextFrame{};
        remaining -= Platform::Loop::Main().DeltaTime();
        // Fill is the share of time left: with seconds at 4, one second in leaves 3 / 4 = 0.75.
        // The max stops a long last frame from giving a negative fill.
        overlay.SetFillAmount(static_cast<float>(std::max(0.0, remaining) / seconds));
    }
}

PlayerHandshakeContent::PlayerHandshakeContent(std::string name)
    : BasePlayerOptionContent(std::move(name), true),
      hand(Add<SkeletonGraphic>("hand")),
      textBack(Add<Image>("textBack")),
      text(textBack.Add<Text>("text")) {}

void PlayerHandshakeContent::Setup(const PlayerOptionDataHolder& data)
{
    hand.SetAnimation(0, "Point", false);
    textBack.spriteId = data.PlayerOptionSpritesData.NumBoxSuggestPointBack;
    if (!(data.isOptionInRight && data.isOptionInRight(IsOpposite()))) TurnAroundY(textBack);
}

void PlayerHandshakeContent::SetId(const std::string& value, bool state)
{
    text.SetText(PresenterUtility::ConvertToPersianNumber(value));
    SetActive(state);
}

PlayerChallengeContent::PlayerChallengeContent(std::string name)
    : BasePlayerOptionContent(std::move(name), true),
      back(Add<Image>("back")),
      backButton(back.Add<Button>("button")),
      challenge(Add<SkeletonGraphic>("challenge"))
{
    backButton.onClick.AddListener([this] { OnAcceptChallenge(); });
}

void PlayerChallengeContent::Setup(const PlayerOptionDataHolder& data)
{
    if (data.isThisMe) {
        Vector3& s = Rect().localScale;
        s = {s.x * 0.7f, s.y * 0.7f, s.z * 0.7f};
    }
    // The art's side is asked with isInRight, while the option picks the slot with IsOpposite().
    // Both are true by default; if they differed, the art could face the wrong way for its slot.
    bool r = data.isOptionInRight ? data.isOptionInRight(isInRight) : false;
    back.spriteId = r ? data.PlayerOptionSpritesData.ChallengeBackFlip : data.PlayerOptionSpritesData.ChallengeBack;
    if (r) TurnAroundY(challenge);
    // Moves the animation 22 units off centre, to the left in the right slot and to the right in
    // the left one.
    challenge.Rect().anchoredPosition.x = r ? -22.0f : 22.0f;
    challengeZ = -10;
    playerId = data.playerPresenerId;
    acceptChallenge = data.acceptChallenge;
}

void PlayerChallengeContent::ShowChallenge(bool canGive, std::function<void(bool)> dim)
{
    backButton.interactable = canGive;
    challenge.SetAnimation(0, "Challange", false);
    // Must be stored before SetShown, which calls it.
    setPlayerDim = std::move(dim);
    SetShown(true);
}

// The dim callback gets the inverse of state: showing the challenge passes false, hiding it passes
// true.
void PlayerChallengeContent::SetShown(bool state)
{
    if (setPlayerDim) setPlayerDim(!state);
    SetActive(state);
}

void PlayerChallengeContent::OnAcceptChallenge()
{
    // playerId holds the displayed number, so one is taken off to get the user id: seat number 5
    // accepts as 4.
    if (acceptChallenge) acceptChallenge(playerId - 1);
}

PlayerStickerContent::PlayerStickerContent(std::string name)
    : BasePlayerOptionContent(std::move(name), false),
      stickerSprite(Add<Foundation::StickerSpriteItemPresenter>("stickerSprite")),
      stickerSpine(Add<Foundation::StickerSpineItemPresenter>("stickerSpine")),
      background(Add<Image>("background")) {}

void PlayerStickerContent::Setup(const PlayerOptionDataHolder&)
{
    playerInfoPresenter = FindInParents<PlayerInfoPresenter>();
}

bool PlayerStickerContent::Show(const std::string& id, std::function<void()> done, PlayerInfoPresenter* seat)
{
    auto container = Foundation::ServiceLocator::TryFind<InventoryStickerContainer>();
    auto sticker = container ? container->GetSticker(id) : std::nullopt;
    // Returns before touching any view, so an unknown id leaves a sticker already on screen as it
    // was.
    if (!sticker) return false;
    // Both views are hidden first because the previous sticker may have used the other kind.
    stickerSprite.SetActive(false);
    stickerSpine.SetActive(false);
    bool spine = sticker->GetSuitableType() == Foundation::StickerTypes::Spine;
    Foundation::StickerItemPresenter& view = spine ? static_cast<Foundation::StickerItemPresenter&>(stickerSpine)
                                                   : static_cast<Foundation::StickerItemPresenter&>(stickerSprite);
    view.ShowStickerAsset(*sticker);
    view.SetActive(true);
    if (seat) seat->stickerOptionBackground.SetActive(true);
    SetActive(true);
    StopLastDelay();  // a new sticker restarts the wait
    // The wait keeps the raw seat pointer, so the seat has to exist until it ends. The callback
    // runs first, while the sticker is still visible.
    WaitSecondsThen(spine ? SpineSeconds : SpriteSeconds, [this, seat, done = std::move(done)] {
        if (done) done();
        SetActive(false);
        if (seat) seat->stickerOptionBackground.SetActive(false);
    });
    return true;
}

PlayerVoteContent::PlayerVoteContent(std::string name)
    : BasePlayerOptionContent(std::move(name), false),
      backImage(Add<Image>("backImage")),
      VoteImage(Add<SkeletonGraphic>("VoteImage")) {}

void PlayerVoteContent::Setup(const PlayerOptionDataHolder& data)
{
    Setup(data.PlayerOptionSpritesData.VoteBack, data.PlayerOptionSpritesData.VoteSpine, false);
}

// Only the back sprite takes effect here. The animation name and loop flag are stored, and
// VoteImage isn't started.
void PlayerVoteContent::Setup(std::string back, std::string voteAnimation, bool loop)
{
    backImage.spriteId = std::move(back);
    vote = std::move(voteAnimation);
    loopAnim = loop;
}

// ---- options -----------------------------------------------------------------------------------

BasePlayerOption::BasePlayerOption(std::string name) : Widget(std::move(name))
{
    left = &Add("left");
    right = &Add("right");
}

// The content is set up before it is placed, so placement has the last word on its position and
// rotation. A missing isOptionInRight callback means the left slot.
void BasePlayerOption::Setup(const PlayerOptionDataHolder& data)
{
    if (!presenter) return;
    presenter->Setup(data);
    SetupUIObject(*presenter, data.isOptionInRight ? data.isOptionInRight(presenter->IsOpposite()) : false);
}

void BasePlayerOption::SetupUIObject(Widget& content, bool toRight)
{
    if (!left || !right) return;
    content.SetParent(toRight ? *right : *left);
    // Position and angles are relative to the parent, so they are reset after the move. Scale is
    // left as it is.
    content.Rect().anchoredPosition = {0, 0};
    content.Rect().localEulerAngles = {0, 0, 0};
}

// Doesn't call the base Setup, which would move the whole content, name included. Afterwards
// idBack is a child of the slot, while the content still reaches it through its reference.
void PlayerNameIdOption::Setup(const PlayerOptionDataHolder& data)
{
    content->Setup(data);
    SetupUIObject(content->idBack, data.isOptionInRight ? data.isOptionInRight(content->IsOpposite()) : false);
}

void PlayerRoleOption::Setup(const PlayerOptionDataHolder& data)
{
    BasePlayerOption::Setup(data);
    // Outside gameplay both slots share x = 0, so the role stands in the same place whichever side
    // is chosen.
    if (!data.isGameplay) {
        left->Rect().anchoredPosition.x = 0;
        right->Rect().anchoredPosition.x = 0;
    }
}

void PlayerVoteNumberOption::Setup(const PlayerOptionDataHolder& data)
{
    BasePlayerOption::Setup(data);
    // The shared image-and-text content ignores the data record, so the sprite is passed through
    // its string overload.
    content->Setup(data.PlayerOptionSpritesData.FinalVoteBack);
}

// Both cards start at zero scale, which keeps them invisible until ShowElectCard grows one to full
// size.
PlayerVoteOption::PlayerVoteOption(std::string name) : BasePlayerOption(std::move(name))
{
    left->Rect().localScale = {0, 0, 0};
    right->Rect().localScale = {0, 0, 0};
}

void PlayerVoteOption::ShowElectCard(bool isYes)
{
    lastIsYes = isYes;
    ShowAnimationOfElectionCard(isYes ? *right : *left);
}

// Shrinks the card shown last. Before the first show that is the yes card, which is already at
// zero scale.
void PlayerVoteOption::HideElectCard() { HideAnimationOfElectionCard(lastIsYes ? *right : *left); }

void PlayerVoteOption::ShowAnimationOfElectionCard(Widget& card) { Tweens().Scale(card, {1, 1, 1}, 0.4); }

void PlayerVoteOption::HideAnimationOfElectionCard(Widget& card) { Tweens().Scale(card, {0, 0, 0}, 0.4); }

PlayerVoiceChatOption::PlayerVoiceChatOption(std::string name)
    : Widget(std::move(name)),
      sliderParent(Add("sliderParent")),
      slider(sliderParent.Add<Image>("slider")),
      remainingTimeTextMeshPro(Add<Text>("remainingTimeTextMeshPro")),
      icon(Add<Image>("icon"))
{
    slider.SetRadialFill();
}

// Falls back to 60 when the config is missing or its limit isn't positive, so the slider divisions
// never divide by zero.
float PlayerVoiceChatOption::MaxTime() const
{
    return _voiceChatTimeConfig && _voiceChatTimeConfig->maxVoiceTimeAmount > 0 ? _voiceChatTimeConfig->maxVoiceTimeAmount
                                                                                 : 60.0f;
}

void PlayerVoiceChatOption::UpdateVoiceChatTime()
{
    TrySetRemainingVoiceChatTime();
    SetSliderValue();
}

// Treats spokenTimeAmount as the seconds left. The counter drops the fraction, so 12.7 is held as
// 12. Without a record it returns false and changes nothing.
bool PlayerVoiceChatOption::SetRemainingVoiceChatTime()
{
    if (!PlayerData()) return false;
    SetConversationTimer(PlayerData()->spokenTimeAmount);
    timeHolder = static_cast<int>(PlayerData()->spokenTimeAmount);
    return true;
}

void PlayerVoiceChatOption::TrySetRemainingVoiceChatTime()
{
    if (SetRemainingVoiceChatTime()) return;
    Debug::LogWarning("PlayerVoiceChatOption: no voice-chat data to show");
    Debug::LogWarning("PlayerData was n ull so tried to do it after a while");
    if (retrying) return;
    retrying = true;
    Platform::StartRoutine(static_cast<BasePresenter*>(this), RetryRoutine());
}

Platform::Routine PlayerVoiceChatOption::RetryRoutine()
{
    while (!PlayerData()) co_await Platform::WaitForSeconds(0.2);
    retrying = false;
    SetRemainingVoiceChatTime();
}

void PlayerVoiceChatOption::SetConversationTimer(float t)
{
    if (t < 0) t = 0;
    remainingTimeTextMeshPro.SetText(std::to_string(static_cast<int>(t)));
}

void PlayerVoiceChatOption::SetSliderValue()
{
    if (!PlayerData()) return;
    if (sliderTween) sliderTween->Kill();
    // The fill is a fraction of the limit: 15 seconds of 60 gives 0.25.
    sliderTween = Tweens().FillAmount(slider, PlayerData()->spokenTimeAmount / MaxTime(), fillAmountTweenSpeed);
}

// Uses the whole-second counter, not the record, so the slider agrees with the number during a
// countdown. The half-second tween finishes before the next one-second tick.
void PlayerVoiceChatOption::UpdateFillAmountProgress()
{
    if (sliderTween) sliderTween->Kill();
    sliderTween = Tweens().FillAmount(slider, static_cast<float>(timeHolder) / MaxTime(), 0.5);
}

void PlayerVoiceChatOption::TurnOnVoiceChatPresenter()
{
    sliderParent.SetActive(true);
    remainingTimeTextMeshPro.SetActive(true);
    icon.SetActive(true);
}

// Hides the parts without ending the countdown; StopTimerForPlayer does that.
void PlayerVoiceChatOption::TurnOffVoiceChatPresenter()
{
    sliderParent.SetActive(false);
    remainingTimeTextMeshPro.SetActive(false);
    icon.SetActive(false);
}

void PlayerVoiceChatOption::StartTimerForPlayer()
{
    // An earlier countdown must stop first, or both would lower timeHolder and the time would run
    // at double speed.
    StopPresenterRoutines();
    // A stopped RetryRoutine can't clear its own flag; left true, it would block later retries.
    retrying = false;
    timeHolder = PlayerData() ? static_cast<int>(PlayerData()->spokenTimeAmount) : 0;
    SetConversationTimer(static_cast<float>(timeHolder));
    UpdateFillAmountProgress();
    Platform::StartRoutine(static_cast<BasePresenter*>(this), CountdownRoutine());
}

// From 3 it waits a second before each step and shows 2, 1, 0, then ends. A start value of 0 ends
// at once.
Platform::Routine PlayerVoiceChatOption::CountdownRoutine()
{
    while (timeHolder > 0) {
        co_await Platform::WaitForSeconds(1);
        timeHolder = ValidateAndEditTimeHolderValue(timeHolder - 1);
        SetConversationTimer(static_cast<float>(timeHolder));
        UpdateFillAmountProgress();
    }
}

// Freezes the display: the counter and the text keep their last values, and the slider stays where
// the killed tween left it. A pending retry for data is stopped as well.
void PlayerVoiceChatOption::StopTimerForPlayer()
{
    if (sliderTween) sliderTween->Kill();
    StopPresenterRoutines();
    retrying = false;
}

}  // namespace BoardGame::Kovra::Screen
