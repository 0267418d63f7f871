/*
 * Runs one seat on the match table: its avatar, marks, glows, timer ring and selection button.
 * SetArtConfig should come before SetupSeat, because the set-up bakes the art into the data that
 * the seat's options are built from. After that, match events arrive as small calls that look up
 * an option by type and do nothing when the seat doesn't have it. A tap travels from the select
 * button through OnSelect to the selection callbacks. The seat's scale is shared state: appearing,
 * speaking and pulsing all animate around the default scale.
 */
#include "match/screen/PlayerInfoPresenter.h"
#include "match/screen/EmoteOption.h"

#include "foundation/ApplicationSeams.h"
#include "match/screen/PresenterUtility.h"
#include "platform/core/Debug.h"
#include "platform/core/Loop.h"
#include "platform/ui/TweenRunner.h"
#include "ui/AudioManager.h"
#include "ui/SoundType.h"

namespace BoardGame::Kovra::Screen {

using namespace Platform::Ui;
using Platform::Debug;
using Logic::RoleList;
using Logic::SeatSide;

namespace {
TweenRunner& Tweens() { return TweenRunner::Main(); }
Vector3 Uniform(float s) { return {s, s, s}; }
}  // namespace

DeadPresenter::DeadPresenter(std::string name)
    : Widget(std::move(name)),
      executeIcon(Add<Image>("executeIcon")),
      disconnectDeathIcon(Add<Image>("disconnectDeathIcon")),
      blood(Add<SkeletonGraphic>("blood"))
{
    executeIcon.SetActive(false);
    disconnectDeathIcon.SetActive(false);
}

// The two icons exclude each other: a dead seat shows the execute icon if it was executed and the
// disconnect icon otherwise, while a living seat shows neither. The seat side is accepted but
// plays no part here.
void DeadPresenter::Setup(bool state, const std::string& spineState, SeatSide, bool isExecuted)
{
    _state = state;
    executeIcon.SetActive(state && isExecuted);
    disconnectDeathIcon.SetActive(state && !isExecuted);
    // An empty name leaves the blood graphic as it was, which is how SetDeadState marks a death
    // without starting a blood animation.
    if (!spineState.empty()) blood.SetAnimation(0, spineState, false);
}

PlayerInfoPresenter::PlayerInfoPresenter(std::string name)
    : Canvas(std::move(name)),
      profilePresenter(Add("profilePresenter")),
      avatar(profilePresenter.Add<Image>("avatar")),
      avatarBack(profilePresenter.Add<Image>("avatarBack")),
      mask(profilePresenter.Add<Image>("mask")),
      optionsParent(Add("optionsParent")),
      deadPresenter(Add<DeadPresenter>("deadPresenter")),
      silenceAnimation(Add<SkeletonGraphic>("silence")),
      selectorAnimation(Add<SkeletonGraphic>("selector")),
      selectButton(Add<Button>("selectButton")),
      selectButtonImage(selectButton.Add<Image>("image")),
      voiceChatOption(Add<PlayerVoiceChatOption>("voiceChatOption")),
      rolePresenter(Add("rolePresenter")),
      playerNameIdOption(Add<PlayerNameIdOption>("playerNameIdOption")),
      stickerOptionBackground(Add<Image>("stickerOptionBackground")),
      leaveImage(Add<Image>("leaveImage")),
      chatBubble(Add<Text>("chatBubble")),
      timer(Add<Image>("timer")),
      timerGlow(Add<Image>("timerGlow")),
      playerGlowParent(Add("playerGlowParent")),
      selectedGlow(Add<ParticleSystem>("selectedGlow", ParticleTemplate{"selectedGlow"})),
      presidentImage(Add<Image>("presidentImage")),
      ChancellerCandidate(Add<Image>("ChancellerCandidate")),
      ReserveVoiceChatTurnImage(Add<Image>("ReserveVoiceChatTurnImage")),
      nextPlayerVoiceTurn(Add<Image>("nextPlayerVoiceTurn")),
      leaderFrame(profilePresenter.Add<Image>("leaderFrame")),
      partyFrame(profilePresenter.Add<Image>("partyFrame")),
      frame(profilePresenter.Add<Image>("frame")),
      inGameShowPlayerProfile(Add("inGameShowPlayerProfile"))
{
    // The mask stays active but fully transparent, so SetDimmed only has to animate its colour.
    mask.color = Color::Clear();
    // These start hidden and are switched on by later calls. The cosmetic frame is not in the
    // list, because SetupSeat decides on it from the player's frame sprite.
    for (Widget* w : std::initializer_list<Widget*>{&silenceAnimation, &selectorAnimation, &stickerOptionBackground,
                                                    &leaveImage, &chatBubble, &timer, &timerGlow, &selectedGlow,
                                                    &presidentImage, &ChancellerCandidate, &ReserveVoiceChatTurnImage,
                                                    &nextPlayerVoiceTurn, &leaderFrame, &partyFrame, &rolePresenter})
        w->SetActive(false);
    timer.SetRadialFill();
    timerGlow.SetRadialFill();
    // The image's raycast target and the button's interactable flag are switched as a pair, here
    // and in the selector methods. The seat can't be chosen until EnableSelector turns both on.
    selectButtonImage.raycastTarget = false;
    selectButton.interactable = false;
    selectButton.onClick.AddListener([this] { OnSelect(); });
    avatar.Add<Button>("button").onClick.AddListener([this] { OpenProfile(); });
}

// The config is borrowed, not owned, so it must outlive the seat. Null is accepted: sprites that
// come from it are then skipped or left empty.
PlayerInfoPresenter& PlayerInfoPresenter::SetArtConfig(const Logic::InGameStaticConfigs* config)
{
    art_ = config;
    return *this;
}

PlayerInfoPresenter& PlayerInfoPresenter::SetVoiceChatTimeConfig(std::shared_ptr<const Logic::VoiceChatTimeConfig> config)
{
    voiceChatOption.Setup(std::move(config));
    return *this;
}

// Binds the seat to a player and can be called again for another one. The fields are filled first,
// because BuildOptionData reads the position, the player data and the isThisMe_ and isGameplay
// flags.
PlayerInfoPresenter& PlayerInfoPresenter::SetupSeat(const Logic::PlayerData& data, const PlayerTransformSide* position,
                                                    Widget* tempParent, bool isThisMe, bool canvasOverrideSorting,
                                                    bool showId, bool gameplay)
{
    // Show replays these actions each time, so a death queued for the previous player would
    // otherwise play on the new one.
    pendingActions_.clear();
    canvasOverride_ = canvasOverrideSorting;
    isThisMe_ = isThisMe;
    defaultScale_ = 0.8f;
    // Taken before the move to tempParent below; ReturnToSetupParent needs the original parent,
    // not the temporary one.
    setupParent_ = Parent();
    playerData = data;
    isGameplay = gameplay;
    if (art_) leaderFrame.spriteId = art_->zulmekFrame;
    const auto& cosmetics = data.CosmeticProfileData;
    // Without an image id the sprite name is made from the number: avatar id 7 gives "avatar_7".
    avatar.spriteId = cosmetics.avatar.imageId.empty() ? "avatar_" + std::to_string(cosmetics.avatar.id)
                                                        : cosmetics.avatar.imageId;
    frame.spriteId = cosmetics.frame.imageId;
    frame.SetActive(!frame.spriteId.empty());
    // A null position falls back to the right side, upper right, so the side checks below still
    // have a value to work with.
    position_ = position ? *position : PlayerTransformSide(SeatSide::Right, BoardRelatedPosition::UpperRight);
    if (tempParent) SetParent(*tempParent);
    BuildOptionData();
    inGameShowPlayerProfile.SetActive(true);
    // Options from an earlier set-up go; the name and number option stays.
    for (Widget* o : options_)
        if (o->Parent() == &optionsParent) optionsParent.DestroyChild(*o);
    // The list is replaced straight after the loop so that it keeps no pointer to a destroyed
    // option. The name and number option was created in the constructor and is reused, so it goes
    // back in as the first entry.
    options_ = {&playerNameIdOption};
    playerNameIdOption.Setup(optionData_);
    playerNameIdOption.content->SetIdActive(showId);
    timer.fillClockwise = timerGlow.fillClockwise = true;
    selectedGlow.SetActive(false);
    return *this;
}

void PlayerInfoPresenter::BuildOptionData()
{
    PlayerOptionSpritesData sprites;
    if (art_) {
        // The values are positional, so their order has to follow PlayerOptionSpritesData; moving
        // one gives an option the wrong picture.
        sprites = {art_->playerIdBack,     art_->playerNameBack,   art_->nextIcon,
                   art_->voteBack,         art_->voteSpine,        art_->finalVoteBack,
                   art_->numBoxSuggestPointBack, art_->challengeBackFlip, art_->challengeBack,
                   // crossed on purpose: each back is used by the other slot's content
                   art_->emojiBack,        art_->emojiBackFlip,    art_->report,
                   art_->emoteGiftIcon};
    }
    // User ids count from 0 and the table shows them from 1, so userId 0 is displayed as 1.
    // SetHandshakeNumber applies the same shift.
    int shown = playerData.userId + 1;
    // The lambdas read the seat's members when they are called, so a role or a report callback set
    // later still takes effect. acceptChallenge is instead passed as it stands now, which is why
    // SetInteractionCallbacks has to refresh it.
    optionData_ = PlayerOptionDataHolder(
        shown, playerData.playerName, sprites, position_.boardRelatedPosition, isThisMe_, IsOnRightSide(),
        [this](bool opposite) { return IsOptionOnRight(opposite); }, acceptChallenge, art_,
        [this] {
            if (reportPlayer_) reportPlayer_(playerData.userId, playerData.serverId, role_);
        },
        [this](const std::string& item) {
            if (sendEmote) sendEmote(playerData.userId, item);
        },
        isGameplay);
}

// Returns the first option that derives from EmoteOptionBase, whatever its concrete type, or null
// if there is none; the three emote methods below then do nothing.
EmoteOptionBase* PlayerInfoPresenter::EmoteOption() const
{
    for (Widget* o : options_)
        if (auto* emote = dynamic_cast<EmoteOptionBase*>(o)) return emote;
    return nullptr;
}

void PlayerInfoPresenter::SetEmoteIcon(const std::string& emoteName)
{
    if (auto* emote = EmoteOption()) emote->SetEmoteOptionIcon(emoteName);
}

void PlayerInfoPresenter::ActivateEmoteOption()
{
    if (auto* emote = EmoteOption()) emote->ActiveEmoteOption();
}

void PlayerInfoPresenter::DeactivateEmoteOption()
{
    if (auto* emote = EmoteOption()) emote->DeactiveEmoteOption();
}

// Nothing happens at the call itself. The delay starts when Show runs, so a delay of 2 marks the
// seat dead two seconds after it appears, not two seconds after queueing.
void PlayerInfoPresenter::QueueDeadState(double delay, bool isExecuted)
{
    pendingActions_.push_back([this, delay, isExecuted] {
        WaitSecondsThen(delay, [this, isExecuted] { SetDeadState(true, false, isExecuted); });
    });
}

void PlayerInfoPresenter::Show()
{
    SetActive(true);
    // Puts back the sorting choice from SetupSeat, which RevealRoleAtEnd may have overridden.
    overrideSorting = canvasOverride_;
    // Not emptied: every later showing runs them again.
    auto actions = pendingActions_;
    // The loop walks a copy, so an action that queues another or sets the seat up again can't
    // invalidate the iteration. Anything queued meanwhile waits for the next Show.
    for (auto& a : actions)
        if (a) a();
}

void PlayerInfoPresenter::SetVisible(bool state)
{
    if (state) Show();
    else SetActive(false);
}

// Pops the seat in from nothing: with the default scale of 0.8 it grows to 0.96 in 0.15 s, then
// settles at 0.8 in another 0.07 s.
void PlayerInfoPresenter::PlayAppear()
{
    if (position_.transform) Rect().anchoredPosition = position_.transform->Rect().anchoredPosition;
    Rect().localScale = Uniform(0);
    auto seq = Tweens().NewSequence();
    seq->Append(Tweens().Scale(*this, Uniform(1.2f * defaultScale_), 0.15));
    seq->Append(Tweens().Scale(*this, Uniform(defaultScale_), 0.07));
    seq->SetTarget(LifeToken());
}

// Does nothing before the first set-up or when the seat is already under that parent.
void PlayerInfoPresenter::ReturnToSetupParent()
{
    if (setupParent_ && setupParent_ != Parent()) SetParent(*setupParent_);
}

void PlayerInfoPresenter::ScaleTo(float scale, double time, Ease ease)
{
    // A negative scale means "back to default", so -1 gives 0.8. Zero is a real target and shrinks
    // the seat to nothing.
    float s = scale < 0 ? defaultScale_ : scale;
    Tweens().Scale(*this, Uniform(s), time)->SetEase(ease);
}

void PlayerInfoPresenter::SetSpeakerScale() { Rect().localScale = Uniform(0.9f); }
// The literal repeats the defaultScale_ value assigned in SetupSeat; change the two together, or
// pulses will end at a different size from this one.
void PlayerInfoPresenter::SetDefaultScale() { Rect().localScale = Uniform(0.8f); }

// Dims in three places at once: the name fades to gray over 0.15 s, the number changes its colour,
// and the mask goes to 40% black over 0.2 s. False reverses all three.
void PlayerInfoPresenter::SetDimmed(bool state)
{
    dimmed_ = state;
    auto* content = playerNameIdOption.content;
    content->SetPlayerNameColor(state ? PresenterUtility::gray : Color::White(), 0.15);
    content->SetIdColor(state);
    Tweens().ColorTo(mask, state ? Color{0, 0, 0, 0.4f} : Color::Clear(), 0.2);
}

void PlayerInfoPresenter::SetTimerRingVisible(bool state)
{
    if (art_) {
        timer.spriteId = art_->timer;
        timerGlow.spriteId = art_->timerGlow;
    }
    timer.SetActive(state);
    timerGlow.SetActive(state);
}

void PlayerInfoPresenter::SetTimerFill(float value)
{
    timer.SetFillAmount(value);
    timerGlow.SetFillAmount(value);
}

// Each of the three colour steps takes 30% of the time. For 30 seconds the glow reaches yellow at
// 9 s, orange at 18 s and red at 27 s, then stays red for the last 3 s.
void PlayerInfoPresenter::StartTimerGlow(float seconds)
{
    timerGlow.color = PresenterUtility::green;
    // An earlier turn's sequence may still be running, and two of them would fight over the glow's
    // colour.
    if (glowColourTween_) glowColourTween_->Kill();
    auto seq = Tweens().NewSequence();
    seq->Append(Tweens().ColorTo(timerGlow, PresenterUtility::yellow, 0.3 * seconds));
    seq->Append(Tweens().ColorTo(timerGlow, PresenterUtility::orange, 0.3 * seconds));
    seq->Append(Tweens().ColorTo(timerGlow, PresenterUtility::red, 0.3 * seconds));
    seq->SetTarget(LifeToken());
    glowColourTween_ = seq;
}

void PlayerInfoPresenter::SetNextIcon(bool state)
{
    if (auto* o = GetOption<PlayerNextIconOption>()) o->content->SetActive(state);
}

void PlayerInfoPresenter::SetVoteOptionVisible(bool state)
{
    if (auto* o = GetOption<PlayerVoteOption>()) o->SetActive(state);
}

void PlayerInfoPresenter::ShowElectCard(bool isYes)
{
    Debug::Log(std::string("SetVotePresenterActive: ") + (isYes ? "True" : "False"));
    if (auto* o = GetOption<PlayerVoteOption>()) o->ShowElectCard(isYes);
}

void PlayerInfoPresenter::HideElectCard()
{
    if (auto* o = GetOption<PlayerVoteOption>()) o->HideElectCard();
}

void PlayerInfoPresenter::SetVoteNumber(bool state, int n)
{
    if (auto* o = GetOption<PlayerVoteNumberOption>()) o->content->SetNumber(state, n);
}

void PlayerInfoPresenter::SetHandshakeNumber(bool state, int playerId)
{
    if (auto* o = GetOption<PlayerHandshakeSelectedOption>()) o->content->SetId(std::to_string(playerId + 1), state);
}

void PlayerInfoPresenter::SetHammer(bool state)
{
    auto* o = GetOption<PlayerDefenceOption>();
    if (!o) return;
    // A repeated "show" is skipped while the hammer is visible, so its animation doesn't restart.
    // A "hide" always goes through.
    if (!state || !o->content->ActiveSelf()) o->content->SetAnimation("Hammer", false, state);
}

// The content gets a callback so that it can dim or light the seat itself later. The seat ends up
// lit here even when it has no challenge option; HideChallengeOffer leaves it dimmed.
void PlayerInfoPresenter::ShowChallengeOffer(bool canGiveChallenge)
{
    if (auto* o = GetOption<PlayerChallengeOption>())
        o->content->ShowChallenge(canGiveChallenge, [this](bool dim) { SetDimmed(dim); });
    SetDimmed(false);
}

void PlayerInfoPresenter::HideChallengeOffer()
{
    if (auto* o = GetOption<PlayerChallengeOption>()) o->content->SetShown(false);
    SetDimmed(true);
}

void PlayerInfoPresenter::SetChallengeAcceptedMark(bool state)
{
    if (auto* o = GetOption<PlayerChallengeAcceptedOption>()) o->content->SetActive(state);
}

void PlayerInfoPresenter::SetSilenced(bool state)
{
    // The animation is started only when silencing. Without art the graphic is still activated,
    // but no animation is chosen for it.
    if (state && art_) silenceAnimation.SetAnimation(0, art_->silence, false);
    Debug::Log(std::string("Setting silence state : ") + (state ? "True" : "False"));
    silenceAnimation.SetActive(state);
}

// Death replaces the leave and silence marks, so both are cleared first. Passing false only clears
// the death icons and brings neither mark back.
void PlayerInfoPresenter::SetDeadState(bool state, bool, bool isExecuted)
{
    if (state) {
        leaveImage.SetActive(false);
        SetSilenced(false);
    }
    deadPresenter.Setup(state, "", position_.side, isExecuted);
}

void PlayerInfoPresenter::SetDeserted(bool state, bool showOnTable)
{
    std::string blood;
    if (state) {
        // The blood animation depends on where the seat sits: a Right seat on the table gets the
        // one for Right, while a seat shown off the table gets the Up one wherever it sits.
        if (art_) blood = art_->GetBloodSpine(showOnTable ? position_.side : SeatSide::Up);
        leaveImage.SetActive(false);
    }
    // Passing false for isExecuted is what selects the disconnect icon for a deserter.
    deadPresenter.Setup(state, blood, position_.side, false);
    SetSilenced(false);
}

// Only features 30, 26 and 22 have a sprite; another value still shows the mark, with an empty
// sprite name. Hiding returns early and keeps the remembered feature.
void PlayerInfoPresenter::SetLastMoveMark(int feature, bool state)
{
    auto* o = GetOption<PlayerLastmoveOption>();
    if (!o) return;
    o->content->SetActive(state);
    if (!state) return;
    std::string sprite;
    if (art_) {
        if (feature == 30) sprite = art_->redCarpet;
        else if (feature == 26) sprite = art_->finalShot;
        else if (feature == 22) sprite = art_->greenPath;
    }
    o->content->SetImage(sprite);
    lastMoveFeature_ = feature;
}

// The answer depends on the last feature shown, not on whether the mark is visible now. It stays
// true after hiding, until another feature is shown.
bool PlayerInfoPresenter::TryHideFinalShotMark()
{
    if (lastMoveFeature_ != 26) return false;
    if (auto* o = GetOption<PlayerLastmoveOption>()) o->content->SetActive(false);
    return true;
}

void PlayerInfoPresenter::SetSpeaking(bool state, bool canShowReport, bool isMute)
{
    if (deadPresenter.IsActive()) return;
    // Stopping always dims the report option. Starting lights it only when reporting is allowed;
    // otherwise it is left as it was.
    if (!state || canShowReport)
        if (auto* r = GetOption<PlayerReportOption>()) r->content->SetDim(!state);
    // The speaker icon changes in the completion callback, so it follows the 0.3 s pulse instead
    // of appearing at once.
    Pulse(state, [this, state, isMute] {
        if (auto* s = GetOption<PlayerSpeakerOption>()) {
            s->content->SetActive(state);
            s->content->SetMuteState(isMute);
        }
    });
}

void PlayerInfoPresenter::SetSpeakerInteractable(bool state)
{
    if (auto* s = GetOption<PlayerSpeakerOption>()) s->content->SetInteractable(state);
}

void PlayerInfoPresenter::SetGlowParticle(const std::string& particle, bool state)
{
    if (state) {
        // At most one glow exists at a time. Asking for another particle while one is up keeps the
        // current one, so switching needs a call with false in between.
        if (!glow_) {
            glow_ = &ParticleSystem::Instantiate(ParticleTemplate{particle}, playerGlowParent);
            glow_->SetActive(true);
            glow_->Play();
        }
    } else if (glow_) {
        glow_->SetActive(false);
        // The old glow is hidden at once but destroyed later. Clearing the pointer right away lets
        // the next "on" call create a fresh one without touching the one waiting to be destroyed.
        DestroyAfter(*glow_, 10);
        glow_ = nullptr;
    }
    selectedGlow.SetActive(false);
}

// With a default scale of 0.8, "on" swells the seat to 1.24 in 0.2 s and settles at 1.0 in 0.1 s,
// where it stays until an "off" pulse returns it to 0.8. "Off" takes the same 0.3 s, so the
// follow-up action is equally delayed either way.
void PlayerInfoPresenter::Pulse(bool state, Action then)
{
    float d = defaultScale_;
    auto seq = Tweens().NewSequence();
    seq->Append(Tweens().Scale(*this, Uniform(state ? 1.55f * d : d), 0.2));
    auto second = Tweens().Scale(*this, Uniform(state ? 1.25f * d : d), 0.1);
    second->SetEase(Ease::InSine);
    seq->Append(second);
    seq->SetTarget(LifeToken());
    if (then) seq->OnComplete(std::move(then));
}

void PlayerInfoPresenter::PulseWithGlow(const std::string& particle, bool state)
{
    Pulse(state, [this, particle, state] { SetGlowParticle(particle, state); });
}

void PlayerInfoPresenter::SetSelectedGlow(bool state)
{
    selectedGlow.SetActive(state);
    // The particle glow steps aside while the seat is selected. It is hidden, not destroyed, so
    // deselecting brings it back.
    if (glow_) glow_->SetActive(!state);
}

void PlayerInfoPresenter::ShowChatBubble(const std::string& text)
{
    chatBubble.SetText(text);
    chatBubble.SetActive(true);
}

// Lights the seat for the reaction and hands over a callback that dims it again. "0" and "1" go to
// the emoji option and other ids to the sticker option; a "0" on a seat without an emoji option is
// not tried as a sticker.
void PlayerInfoPresenter::ShowReact(const std::string& reactId)
{
    SetDimmed(false);
    auto redim = [this] { SetDimmed(true); };
    if (reactId == "0" || reactId == "1") {
        if (auto* e = GetOption<PlayerEmojiOption>()) {
            e->content->SendEmoji(reactId == "0" ? 0 : 1, redim);
            return;
        }
    } else if (auto* s = GetOption<PlayerStickerOption>()) {
        if (s->content->Show(reactId, redim, this)) return;
    }
    // Nothing was shown: the seat goes back to dimmed at once instead of staying lit.
    redim();
}

// Stores the role, then updates the role option, the number's backing and the avatar's backing.
// isFascist must be set before the role image is chosen and before ApplyPartyAvatarBack runs, as
// both depend on it.
void PlayerInfoPresenter::SetRole(RoleList role, RoleList myRole, bool revealToTeam)
{
    role_ = role;
    isFascist = PresenterUtility::IsFascist(role);
    if (auto* o = GetOption<PlayerRoleOption>()) {
        std::string image = art_ ? art_->GetPublicRole(isFascist) : "";
        std::string hat = art_ ? art_->GetKovraHat(role) : "";
        o->content->Setup(image, PresenterUtility::TranslateRoleToPersian(role), hat);
    }
    auto* nameId = playerNameIdOption.content;
    if (revealToTeam) {
        if (art_) nameId->ShowAsKovra(art_->playerKovraIdBack);
        // Comes after the general backing so that it wins: the local player's own Radical seat
        // ends with the Radical backing, while Radical seats of others keep the Kovra one.
        if (role == RoleList::Radical && isThisMe_ && art_) nameId->ShowAsKovra(art_->playerRadicalIdBack);
        if (role == RoleList::Zulmek) leaderFrame.SetActive(true);
    } else if (role == RoleList::Radical && isThisMe_ && art_) {
        nameId->ShowAsKovra(art_->playerRadicalIdBack);
    }
    if (isThisMe_) {
        EnableRolePresenter();
        SlideRoleDown();
    } else {
        DisableRolePresenter();
    }
    (void)myRole;
    ApplyPartyAvatarBack();
}

// The local player's seat gets one of two backings in every case. Another seat changes only when
// its role is fascist and otherwise keeps the backing it has.
void PlayerInfoPresenter::ApplyPartyAvatarBack()
{
    if (isThisMe_ && art_) avatarBack.spriteId = isFascist ? art_->fascistFrame : art_->playerAvatarBack;
    else if (isFascist && art_) avatarBack.spriteId = art_->fascistFrame;
}

void PlayerInfoPresenter::SlideRoleDown()
{
    Tweens().Move(rolePresenter, {0, -60}, 0.3);
}

void PlayerInfoPresenter::SlideRoleUp()
{
    Tweens().Move(rolePresenter, {0, 0}, 0.3);
}

void PlayerInfoPresenter::SetVoiceChatData(const Logic::PlayerVoiceData& data)
{
    voiceChatOption.SetupPlayerVoiceChatData(data);
}

// Only the local player's seat moves its role panel: it slides to y -60 when voice chat opens and
// back to 0 when it closes.
void PlayerInfoPresenter::TurnOnVoiceChatPresenter()
{
    voiceChatOption.TurnOnVoiceChatPresenter();
    if (isThisMe_) SlideRoleDown();
}

void PlayerInfoPresenter::TurnOffVoiceChatPresenter()
{
    voiceChatOption.TurnOffVoiceChatPresenter();
    if (isThisMe_) SlideRoleUp();
}

void PlayerInfoPresenter::RevealRoleAtEnd(const void*, bool show)
{
    auto* o = GetOption<PlayerRoleOption>();
    if (!o) return;
    // A role of None stays hidden even when a reveal is asked for, so a seat whose role was never
    // set shows no empty card.
    o->content->SetActive(show && role_ != RoleList::None);
    rolePresenter.SetActive(show && role_ != RoleList::None);
    overrideSorting = true;
    o->content->Rect().localScale = {1, 1, 1};
}

// sendInstantly is kept until the tap, when OnSelect passes it on with the chosen id.
void PlayerInfoPresenter::EnableSelector(bool sendInstantly)
{
    Debug::Log("<color=green>enabling player selector</color>");
    selectButtonImage.raycastTarget = true;
    selectButton.interactable = true;
    sendInstantly_ = sendInstantly;
}

// Switches only whether the seat can be tapped. With setSelectorOff the selection animation goes
// too, which lets OnSelect accept the seat again.
void PlayerInfoPresenter::SetSelectorInteractable(bool state, bool setSelectorOff)
{
    selectButtonImage.raycastTarget = state;
    selectButton.interactable = state;
    if (setSelectorOff) selectorAnimation.SetActive(false);
}

void PlayerInfoPresenter::HideSelector()
{
    selectorAnimation.SetActive(false);
    SetSelectedGlow(false);
}

void PlayerInfoPresenter::SetSelectorAnimation(const std::string& name)
{
    selectorAnimationName_ = name;
    // Only "Heal" loops; other selector animations play once.
    selectorAnimation.SetAnimation(0, name, name == "Heal");
}

void PlayerInfoPresenter::OnSelect()
{
    Debug::Log("OnSelect Player");
    // The visible selector doubles as the "already chosen" flag, so a second tap reports nothing
    // until HideSelector or SetSelectorInteractable turns it off.
    if (selectorAnimation.ActiveSelf()) return;
    SetSelectedGlow(true);
    selectorAnimation.SetActive(true);
    if (onSelected_) onSelected_(playerData.userId);
    // The any holds exactly the type of playerData.userId, and a reader must cast to that same
    // type. The id is the raw one counted from 0, not the number shown on the seat.
    if (selectionReport_) selectionReport_(std::any(playerData.userId), sendInstantly_);
    if (auto audio = Foundation::ServiceLocator::TryFind<AudioManager>()) audio->PlaySound(SoundType::SelectPlayer);
}

// Needs both the profile permission and an account service. Without permission the tap is ignored
// silently; without the service it is only logged.
void PlayerInfoPresenter::OpenProfile()
{
    if (!profilePermission_) return;
    auto accounts = Foundation::ServiceLocator::TryFind<Foundation::IUserAccountManager>();
    if (!accounts) {
        Debug::Log("PlayerInfoPresenter: no account service, profile of " + playerData.serverId + " not opened");
        return;
    }
    accounts->FetchOtherProfile(
        playerData.serverId, [](const std::string&) { Debug::Log("PlayerInfoPresenter: other profile fetched"); },
        [] {});
}

void PlayerInfoPresenter::SetInteractionCallbacks(std::function<void(const std::string&)> r,
                                                  std::function<void(int, int)> rc, std::function<void(int)> ac,
                                                  std::function<void(int, const std::string&)> se)
{
    react = std::move(r);
    requestChallenge = std::move(rc);
    acceptChallenge = std::move(ac);
    sendEmote = std::move(se);
    optionData_.acceptChallenge = acceptChallenge;
    // An existing challenge option received the old callback when it was set up, so it is updated
    // directly. Options built later take the new one from optionData_.
    if (auto* c = GetOption<PlayerChallengeOption>()) c->content->SetAcceptChallenge(acceptChallenge);
}

// No option needs refreshing here, because OnSelect and the report lambda read these members at
// the moment of use.
void PlayerInfoPresenter::SetSelectionCallbacks(std::function<void(const std::any&, bool)> report,
                                                std::function<void(int, const std::string&, RoleList)> reportPlayer)
{
    selectionReport_ = std::move(report);
    reportPlayer_ = std::move(reportPlayer);
}

std::string PlayerInfoPresenter::GetRoleName() const { return PresenterUtility::TranslateRoleToPersian(role_); }

// Down seats count as right, so they share the option layout of the right side.
bool PlayerInfoPresenter::IsOnRightSide() const
{
    return position_.side == SeatSide::Right || position_.side == SeatSide::Down;
}

}  // namespace BoardGame::Kovra::Screen
