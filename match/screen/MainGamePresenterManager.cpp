/*
 * Owns the match screen's widget tree and turns the match logic's calls into changes on seats,
 * stage, vote, speaker and chat widgets. SetupPresenters comes first and hands out the art and
 * callbacks, then SetupPlayers fills the seats. Timers arrive either as client timers from the
 * base class or as prompts, and both feed the same HUD countdown, which a frame hook refreshes.
 * Player choices travel back as timeout data on the current client timer, or as the answer to a
 * prompt. The optional parts, such as chat, reports and art, may be absent, and the methods check
 * for them.
 */
#include "match/screen/MainGamePresenterManager.h"
#include "match/screen/EmoteMotionPresenter.h"

#include <cmath>
#include <limits>

#include "foundation/ServiceLocator.h"
#include "match/ports/SynchronisedClock.h"
#include "match/ports/TimerLoopSystem.h"
#include "match/rules/QueueBaseVoiceChatPriorityProviderService.h"
#include "match/screen/PresenterUtility.h"
#include "platform/core/Debug.h"
#include "platform/core/Loop.h"
#include "platform/ui/TweenRunner.h"
#include "foundation/GeneralPurposePopupAndStateManager.h"
#include "foundation/GlobalActionRunner.h"
#include "ui/AudioManager.h"
#include "ui/MessagePopupTitleAndContentContainer.h"
#include "ui/Popup_Message.h"
#include "ui/SoundType.h"

namespace BoardGame::Kovra::Screen {

using namespace Platform::Ui;
using Platform::Debug;
namespace T = Featurs::Timer;

namespace {

// Builds the canvas-sized root that the constructor hangs its widgets on. The presenter members
// are references to children of this root, so it has to exist before they are initialised and must
// live as long as they do.
std::unique_ptr<Widget> MakeRoot()
{
    auto root = std::make_unique<Widget>("MainGamePresenterManager");
    root->Rect().sizeDelta = {MainGamePresenterManager::CanvasWidth, MainGamePresenterManager::CanvasHeight};
    return root;
}

}  // namespace

MainGamePresenterManager::MainGamePresenterManager(std::shared_ptr<T::ITimersManagementService> timers,
                                                   Logic::TimersConfig timersConfig,
                                                   Logic::ModeratorTextConfig moderatorConfig)
    : Base(std::move(timers), std::move(timersConfig), std::move(moderatorConfig)),
      root_(MakeRoot()),
      playerInfoPresenterController(root_->Add<PlayerInfoPresenterController>("playerInfoPresenterController")),
      stage(root_->Add<StagePresenter>("stage")),
      speakerOptionsPresenter(root_->Add<SpeakerOptionsPresenter>("speakerOptionsPresenter")),
      emotionPresenter(root_->Add<EmotionPresenter>("emotionPresenter")),
      nightStateController(&playerInfoPresenterController),
      vertigoStateObject(root_->Add("vertigoStateObject")),
      votePresenter(root_->Add<PlayerVoteContent>("votePresenter")),
      ContinueToResultPopup(root_->Add<Button>("ContinueToResultPopup")),
      killRequestButton(root_->Add<Button>("killRequestButton")),
      inGameChatObj(root_->Add("inGameChatObj")),
      chatButton(root_->Add<Button>("chatButton")),
      parentOfNames(root_->Add<VerticalLayoutGroup>("parentOfNames")),
      hudDiscard(root_->Add<Image>("hudDiscard")),
      footerDiscard(root_->Add<Image>("footerDiscard")),
      popupsParent(root_->Add("popupsParent"))
{
    // These widgets start hidden and are turned on by the call that needs them, for example the
    // chat button once a chat panel is set.
    for (Widget* w : std::initializer_list<Widget*>{&vertigoStateObject, &votePresenter, &ContinueToResultPopup,
                                                    &killRequestButton, &inGameChatObj, &chatButton, &hudDiscard,
                                                    &footerDiscard, &speakerOptionsPresenter})
        w->SetActive(false);
    hudDiscard.Rect().Stretch();
    footerDiscard.Rect().Stretch();
    parentOfNames.spacing = 8;
    parentOfNames.contentSizeFitter = {FitMode::PreferredSize, FitMode::PreferredSize};
    // The width matters beyond layout: HideInGameChat uses it as the distance to shift the panel.
    inGameChatObj.Rect().sizeDelta = {CanvasWidth, 900};
    votePresenter.VoteImage.SetActive(true);
    killRequestButton.onClick.AddListener([this] { OnKillRequestButtonPressed(); });
    // The vote content gets a button of its own here, and a tap on it goes through SubmitVote,
    // which decides where the vote is delivered.
    votePresenter.Add<Button>("button").onClick.AddListener([this] { SubmitVote(); });
    speakerOptionsPresenter.skipButton.onClick.AddListener([this] { SkipSpeakTurn(); });
    chatButton.onClick.AddListener([this] { ShowInGameChat(); });
}

MainGamePresenterManager::~MainGamePresenterManager()
{
    // The frame hook captures this object, so it has to be removed before the object goes away;
    // pending waits are stopped for the same reason.
    StopHudCountdown();
    StopAllWaits();
}

// ---- set-up -------------------------------------------------------------------------------------

bool MainGamePresenterManager::SetupPresenters(std::shared_ptr<const Logic::GameConfig> gameConfig, int playerCount)
{
    gameConfig_ = std::move(gameConfig);
    // A null config is accepted: art stays null, the calls below receive null or are skipped, and
    // the widgets keep their own look.
    const Logic::InGameStaticConfigs* art = gameConfig_ ? gameConfig_->inGameStaticConfigs.get() : nullptr;
    // The config's timers are copied over the ones given to the constructor, so later changes to
    // the shared config do not reach this object.
    if (gameConfig_ && gameConfig_->timersConfig) MutableTimersConfig() = *gameConfig_->timersConfig;
    PlayerPresenterPresets::SetArtConfig(art);
    stage.Setup(art, [this](const std::any& d, bool s) { StopTimerCallback(d, s); });
    auto emotes = gameConfig_ ? gameConfig_->emotePresentationConfigRepository : nullptr;
    playerInfoPresenterController.SetEmoteConfigs(emotes);
    // Looked up before it is added, so a second SetupPresenters reuses the same widget instead of
    // stacking another one on the root.
    auto* motion = Root().Find<EmoteMotionPresenter>("emoteMotionPresenter");
    if (!motion) motion = &Root().Add<EmoteMotionPresenter>("emoteMotionPresenter");
    motion->Setup(&playerInfoPresenterController, emotes);
    bool seated = playerInfoPresenterController.SetupTable(
        gameConfig_ ? gameConfig_->voiceChatTimeConfig : nullptr, art, playerCount);
    // Gives the seats their way back into this class: they read and write the timeout data, stop
    // or complete the timer and report a player without knowing the manager. The night-state
    // callback does nothing here.
    playerInfoPresenterController.BindSelectionCallbacks(
        [this] { return GetTimeoutData(); }, [](Logic::NightActionState) {},
        [this](int id, const std::string& serverId, Logic::RoleList role) { ReportPlayer(id, serverId, role); },
        [this](const std::any& d) { SetTimeoutData(d); },
        [this](const std::any& d, bool s) { StopTimerCallback(d, s); },
        [this](const std::any& d, bool s) { SetTimeoutDataAndComplete(d, s); });
    if (art) {
        votePresenter.Setup(art->myEmoteBack, art->voteSpine, true);
        emotionPresenter.Setup(art->likeSpine, art->dislikeSpine, art->myEmoteBack);
    }
    speakerOptionsPresenter.Setup([this] { playerInfoPresenterController.ReserveVoiceChatTurn(); },
                                  [this] { playerInfoPresenterController.CancelVoiceChatTurn(); });
    HideInGameChat();
    // The result tells whether the table could be set up; the other widgets are prepared either
    // way.
    return seated;
}

void MainGamePresenterManager::SetSpectatorCallbacks(std::function<std::vector<Logic::RoleList>()> roles,
                                                     std::function<int64_t()> lastInquiryDate)
{
    spectatorRoles_ = std::move(roles);
    lastInquiryDate_ = std::move(lastInquiryDate);
}

void MainGamePresenterManager::SetChatCallbacks(std::function<void(int, const std::string&)> sendMessage,
                                                std::function<void()> requestHistory)
{
    sendChatMessage_ = std::move(sendMessage);
    requestChatHistory_ = std::move(requestHistory);
}

bool MainGamePresenterManager::SetupPlayers(const std::vector<Logic::PlayerData>& players, int myId,
                                            std::function<void()> doneAction)
{
    bool ok = playerInfoPresenterController.SetupSeats(players, myId, std::move(doneAction));
    // The chat gets the player list only when seating succeeded. A panel set after this call does
    // not receive the list from SetInGameChatPanel, so the panel should come first.
    if (ok && chat_) chat_->SetPlayersData(players);
    return ok;
}

void MainGamePresenterManager::SetInGameChatPanel(std::shared_ptr<IInGameChatPanel> panel)
{
    chat_ = std::move(panel);
    // The button follows the panel: a null panel hides it, and HideInGameChat then switches the
    // chat area off as well.
    chatButton.SetActive(chat_ != nullptr);
    HideInGameChat();
}

// ---- timers ---------------------------------------------------------------------------------------

void MainGamePresenterManager::OnClientTimerStarting(const std::shared_ptr<T::TimerDto>&) { ResetSelectors(); }

void MainGamePresenterManager::OnClientTimerStarted(const std::shared_ptr<T::TimerDto>& dto)
{
    // The timer type picks where the countdown is drawn: on the HUD, on a player's seat or on
    // both. Other types draw nothing.
    switch (dto->GetTimerType()) {
        case T::TimerType::HUD: StartHudCountdown(dto); break;
        case T::TimerType::OnPlayer: playerInfoPresenterController.StartSeatTimer(dto); break;
        case T::TimerType::Both:
            StartHudCountdown(dto);
            playerInfoPresenterController.StartSeatTimer(dto);
            break;
        default: break;
    }
}

void MainGamePresenterManager::OnTimerCancelled()
{
    StopHudCountdown();
    // A cancelled timer's record stops counting: its ring would never reach the end.
    playerInfoPresenterController.StopSeatTimer();
}

void MainGamePresenterManager::OnPromptStarted(float spentTime, float duration, T::TimerType type, int playerId)
{
    // A prompt may be joined late: with a duration of 30 and 12 seconds spent, 18 are left. The
    // full duration is passed along with the rest, so the display knows the whole length and not
    // just what remains.
    float left = duration - spentTime;
    bool hud = type == T::TimerType::HUD || type == T::TimerType::Both;
    bool seat = type == T::TimerType::OnPlayer || type == T::TimerType::Both;
    if (hud) {
        // The HUD countdown works on a TimerDto, so the prompt gets one of its own. It finishes
        // the remaining seconds from now on the synchronised clock.
        auto dto = std::make_shared<T::TimerDto>();
        dto->SetSendTime(T::SynchronisedUtcNow());
        dto->SetDuration(duration);
        dto->SetFinishTime(T::SynchronisedUtcNow() +
                           std::chrono::duration_cast<T::DateTime::duration>(std::chrono::duration<double>(left)));
        dto->SetRemainingTime(left);
        // Stored before the countdown starts, because StartHudCountdown refreshes at once and
        // RefreshHudTimer checks promptDto_.
        promptDto_ = dto;
        StartHudCountdown(dto);
    }
    if (seat) playerInfoPresenterController.StartSeatTimer(playerId, duration, left);
}

void MainGamePresenterManager::OnPromptFinished()
{
    // promptDto_ is set only for prompts drawn on the HUD. A prompt shown just on a seat therefore
    // ends without stopping a HUD countdown that belongs to a client timer.
    if (promptDto_) StopHudCountdown();
    promptDto_.reset();
}

void MainGamePresenterManager::StartHudCountdown(std::shared_ptr<T::TimerDto> dto)
{
    hudTimer.StartTimer(std::move(dto));
    auto& hud = stage.hudPresenter;
    hud.timerFill.SetActive(true);
    hud.timerText.SetActive(true);
    // One hook serves all countdowns: a start while another is running swaps the timer and keeps
    // the hook. An id of 0 means that none is registered.
    if (!hudHook_) hudHook_ = T::TimerLoopSystem::Add(T::TimerLoopSystem::When::Frame, [this] { RefreshHudTimer(); });
    // Refreshed immediately, so the widgets just switched on do not show the previous timer's
    // values until the next frame.
    RefreshHudTimer();
}

void MainGamePresenterManager::StopHudCountdown()
{
    hudTimer.StopTimer();
    T::TimerLoopSystem::Remove(hudHook_);
    // Back to 0, otherwise the next StartHudCountdown would believe the hook is still there and
    // the display would stand still.
    hudHook_ = 0;
    stage.hudPresenter.timerFill.SetActive(false);
    stage.hudPresenter.timerText.SetActive(false);
}

void MainGamePresenterManager::RefreshHudTimer()
{
    // The prompt's own record is brought up to date here from its finish time, and held at 0 once
    // that time has passed.
    if (promptDto_)
        promptDto_->SetRemainingTime(static_cast<float>(
            std::max(0.0, T::SecondsBetween(T::SynchronisedUtcNow(), promptDto_->FinishTime()))));
    auto& hud = stage.hudPresenter;
    hud.timerFill.SetFillAmount(hudTimer.FillAmount());
    hud.timerText.SetText(hudTimer.Text());
    // The clamp keeps the index within the four colours used here, 0 to 3.
    hud.timerFill.color = PresenterUtility::colorSequence[std::clamp(hudTimer.ColorIndex(), 0, 3)];
    // A countdown at zero is removed only when neither a prompt nor a client timer stands behind
    // it. Otherwise it stays at zero until OnPromptFinished, OnTimerCancelled or a new start.
    if (hudTimer.IsRunning() && hudTimer.GetRemainingTime() <= 0 && !promptDto_ && !CurrentClientTimer()) StopHudCountdown();
}

void MainGamePresenterManager::SetTimeoutData(const std::any& data)
{
    // An empty value means no choice and must not erase one that is already stored on the timer.
    if (!data.has_value()) return;
    if (auto dto = CurrentClientTimer()) dto->SetTimeoutData(data);
}

// Stores a choice on the current client timer and, if sendInstantly is set, completes the timer
// with it. An empty value falls back to the choice stored earlier. For example, a player picks
// seat 4 through SetTimeoutData and then confirms with empty data: 4 is stored again and sent.
void MainGamePresenterManager::SetTimeoutDataAndComplete(const std::any& data, bool sendInstantly)
{
    auto dto = CurrentClientTimer();
    std::any value = data.has_value() ? data : (dto ? dto->TimeoutData() : std::any());
    if (value.has_value()) {
        // The pointer form of any_cast gives null for another type instead of throwing, since the
        // data can hold things other than an int. A value of -1 is also passed to the seats as
        // their selection.
        if (const int* id = std::any_cast<int>(&value); id && *id == -1) playerInfoPresenterController.SelectPlayer(-1);
        if (dto) dto->SetTimeoutData(value);
    }
    // Without sendInstantly the choice just waits on the timer and the selectors stay usable, so
    // it can still be changed.
    if (!sendInstantly) return;
    // Locked before the completion runs, so no further pick can come in while the answer is being
    // sent. This happens even when there is no timer.
    playerInfoPresenterController.SetAllSelectorsInteractable(false, false);
    if (!dto) {
        Debug::LogWarning("MainGamePresenterManager: SetTimeoutDataAndComplete without a client timer");
        return;
    }
    if (auto complete = dto->OnComplete()) Platform::Loop::Guard("timer complete", complete);
}

void MainGamePresenterManager::SkipSpeakTurn()
{
    // The sound is optional: without an AudioManager the turn still ends.
    if (auto audio = Foundation::ServiceLocator::TryFind<AudioManager>()) audio->PlaySound(SoundType::SkipSpeakTurn);
    StopClientTimer();
}

int64_t MainGamePresenterManager::RemainingWholeSeconds() const
{
    float left = GetRemainingTime();
    // An endless timer clamps instead of overflowing the cast.
    if (std::isnan(left)) return 0;
    // As a float the largest int64 rounds up to 2^63, which no longer fits, so the comparison has
    // to include equality. In between, the cast cuts off the fraction: 7.9 becomes 7.
    if (left >= static_cast<float>(std::numeric_limits<int64_t>::max())) return std::numeric_limits<int64_t>::max();
    if (left <= static_cast<float>(std::numeric_limits<int64_t>::min())) return std::numeric_limits<int64_t>::min();
    return static_cast<int64_t>(left);
}

Presenters::Ports::TimerTypePresenter MainGamePresenterManager::GetTimerTypePresenter(T::TimerType timerType, int playerId)
{
    return Presenters::Ports::TimerTypePresenter(timerType, playerId == MyId());
}

void MainGamePresenterManager::ResetSelectors()
{
    auto dto = CurrentClientTimer();
    // Every selector is locked when a new client timer is about to start. The timer itself decides
    // through ResetSelector whether the second flag is set; without a timer it is false.
    playerInfoPresenterController.SetAllSelectorsInteractable(false, dto && dto->ResetSelector());
}

// ---- forwarding -------------------------------------------------------------------------------------

void MainGamePresenterManager::SetPlayersGlow(const std::vector<int>& players, Logic::PlayerGlowType glow, bool state)
{
    const auto* art = gameConfig_ ? gameConfig_->inGameStaticConfigs.get() : nullptr;
    // Without art the seats still get the call, with an empty glow name, so switching a glow off
    // is passed on too.
    playerInfoPresenterController.SetGlowOnSeats(players, art ? art->GetPlayerGlow(glow) : "", state);
}

void MainGamePresenterManager::SetDiscardTouches(bool state)
{
    hudDiscard.SetActive(state);
    footerDiscard.SetActive(state);
}

void MainGamePresenterManager::ResetTurnUi()
{
    playerInfoPresenterController.ResetAllSeatMarks();
    speakerOptionsPresenter.SetActive(false);
    emotionPresenter.SetActive(false);
}

void MainGamePresenterManager::SetNextSpeaker(int acceptedId)
{
    // Goes over all seats rather than just the accepted one, which also clears the previous mark.
    // With seats 2, 4 and 7 and an accepted id of 4, seat 4 gets true and the others false. An id
    // that is at no seat clears them all.
    for (auto* seat : playerInfoPresenterController.GetAllSeats()) seat->SetNextIcon(seat->playerData.userId == acceptedId);
}

void MainGamePresenterManager::ClearVertigoAndLastMoveMarks()
{
    vertigoStateObject.SetActive(false);
    playerInfoPresenterController.HideAllLastMoveMarks();
}

void MainGamePresenterManager::ShowVoteTurn(int toBeVoted, int nextToBeVoted, bool state, bool canIVote)
{
    playerInfoPresenterController.ShowToBeVoted(toBeVoted, nextToBeVoted, state);
    votePresenter.SetShown(canIVote);
}

// A vote is the value 1. The prompt is tried first, and the client timer is used only if no prompt
// took the answer, so one tap is not delivered twice. The vote widget is hidden in both cases.
void MainGamePresenterManager::SubmitVote()
{
    // The day votes run on a seat prompt, the policy-card ones on a client timer.
    if (AnswerPrompt(std::any(1), true)) {
        votePresenter.SetShown(false);
        return;
    }
    SetTimeoutDataAndComplete(std::any(1), true);
    votePresenter.SetShown(false);
}

void MainGamePresenterManager::SetOnlyMicActive(bool state)
{
    speakerOptionsPresenter.SetOnlyMicActive(state);
    speakerOptionsPresenter.SetActive(state);
}

void MainGamePresenterManager::ShowChatItems()
{
    speakerOptionsPresenter.SetEmojiButton(false);
    // The emoji button and the chat items take turns in the speaker panel. Chat items need a
    // panel, so without one neither is shown.
    speakerOptionsPresenter.SetChatItems(chat_ != nullptr);
}

void MainGamePresenterManager::ShowEmojiButton()
{
    speakerOptionsPresenter.SetEmojiButton(true);
    speakerOptionsPresenter.SetChatItems(false);
}

void MainGamePresenterManager::SetKillRequestButton(std::function<void()> callback, bool state)
{
    // The callback is replaced even when the button is being hidden. The popup reads killRequest_
    // when the player confirms, so the latest callback runs, not the one that was set when the
    // popup opened.
    killRequest_ = std::move(callback);
    killRequestButton.SetActive(state);
}

void MainGamePresenterManager::SetMatchResult(bool amIWon, int hasKovraWon)
{
    amIWon_ = amIWon;
    hasKovraWon_ = hasKovraWon;
}

void MainGamePresenterManager::AddQueuedPlayerName(const std::string& name)
{
    auto& tag = parentOfNames.Add<Text>("nameTag", name);
    tag.rightToLeft = true;
    tag.fontSize = 28;
    // Rebuilt right away, so the list's fitted size already includes the new name when this call
    // returns.
    LayoutRebuilder::ForceRebuildLayoutImmediate(parentOfNames);
}

void MainGamePresenterManager::RemoveQueuedPlayerName(const std::string& name)
{
    // Removes the first tag with this text, so of two players with the same name the one added
    // earlier goes. The loop ends right after the removal because the child list has changed under
    // its index.
    for (size_t i = 0; i < parentOfNames.ChildCount(); ++i) {
        auto* tag = dynamic_cast<Text*>(&parentOfNames.Child(i));
        if (tag && tag->GetText() == name) {
            parentOfNames.DestroyChild(*tag);
            LayoutRebuilder::ForceRebuildLayoutImmediate(parentOfNames);
            return;
        }
    }
}

void MainGamePresenterManager::ShowInGameChat()
{
    if (!chat_) return;
    inGameChatObj.SetActive(true);
    // Slides the panel to x = 0 in 0.2 seconds and keeps its height on the screen. The area is
    // activated before the move and the panel told last.
    TweenRunner::Main().Move(inGameChatObj, {0, inGameChatObj.Rect().anchoredPosition.y}, 0.2);
    chat_->SetChatVisibale(true);
}

void MainGamePresenterManager::HideInGameChat()
{
    // With a panel the area stays active even when hidden; it is only moved sideways by its own
    // width. ShowInGameChat later slides it back from there.
    inGameChatObj.SetActive(chat_ != nullptr);
    inGameChatObj.Rect().anchoredPosition.x = inGameChatObj.Rect().sizeDelta.x;
    if (chat_) chat_->SetChatVisibale(false);
}

// ---- speaker options ----------------------------------------------------------------------------------

void MainGamePresenterManager::ApplySpeakerRecipe(bool inReserve, bool reserve, bool cancel, bool inSpeak, bool skip,
                                                  bool reserveOnWaiting, bool microphone)
{
    // Sets every speaker option on each call, including the ones that are off, so nothing remains
    // from the state shown before. A new option belongs in this list and in each recipe below.
    auto& s = speakerOptionsPresenter;
    s.SetInReserveItems(inReserve);
    s.SetReserveOption(reserve);
    s.SetCancelOption(cancel);
    s.SetInSpeakItems(inSpeak);
    s.SetSkipOption(skip);
    s.SetReserveOnWaiting(reserveOnWaiting);
    s.RequestMicrophoneState(microphone);
}

// The flags follow the parameter order: reserve items, reserve, cancel, speaking items, skip,
// reserve on waiting, microphone. The three reserve recipes share the first flag and differ in
// which single action they offer.
void MainGamePresenterManager::ShowReserveOptions() { ApplySpeakerRecipe(true, true, false, false, false, false, false); }
void MainGamePresenterManager::ShowCancelReserveOptions() { ApplySpeakerRecipe(true, false, true, false, false, false, false); }
void MainGamePresenterManager::ShowReserveOnWaitingOptions() { ApplySpeakerRecipe(true, false, false, false, false, true, false); }
// The one recipe that asks for the microphone; switching to any other recipe requests it off
// again.
void MainGamePresenterManager::ShowInSpeakOptions() { ApplySpeakerRecipe(false, false, false, true, true, false, true); }
void MainGamePresenterManager::TurnOffAllSpeakerOptions()
{
    Debug::Log("turn off all button");
    ApplySpeakerRecipe(false, false, false, false, false, false, false);
}

void MainGamePresenterManager::ShowReserveStateOptions()
{
    // Several providers can be registered, one per agent, so the one belonging to this player has
    // to be found. Its reserve state decides between offering a reservation and offering to cancel
    // it.
    for (const auto& provider : Foundation::ServiceLocator::FindAll<Logic::IVoiceChatPriorityProviderService>()) {
        if (provider->AgentId() != MyId()) continue;
        if (provider->IsPlayerReserveTurn(MyId())) ShowCancelReserveOptions();
        else ShowReserveOptions();
        return;
    }
    Debug::LogWarning("MainGamePresenterManager: no voice priority provider for agent " + std::to_string(MyId()) +
                      "; reserve options shown");
    // With no provider for this player the state is unknown, and the panel offers to reserve.
    ShowReserveOptions();
}

void MainGamePresenterManager::SetSpeakerTurnUi(bool canReserve, int speakerId, bool state, bool canEmotion)
{
    if (canReserve) speakerOptionsPresenter.SetActive(state);
    // The player's own turn uses the footer and the speaking options, and returns before the
    // emotion widget, which is meant for listeners.
    if (speakerId == MyId()) {
        stage.footerPresenter.SetMyTurnFooterActivate(state);
        ShowInSpeakOptions();
        return;
    }
    // The callbacks hold a pointer to the seat controller, which hangs on the same root as the
    // emotion widget that stores them.
    auto* me = &playerInfoPresenterController;
    emotionPresenter.SetState(
        state, canEmotion, [me](const std::string& react) { me->SendReact(react); }, [me] { me->RequestChallenge(); },
        [this] { ToggleStickerPopup(); });
    if (canReserve) ShowReserveStateOptions();
}

void MainGamePresenterManager::DisableEmotions()
{
    auto* me = &playerInfoPresenterController;
    // Hides the widget and its reaction buttons. SetState replaces its callbacks on every call, so
    // the same ones are passed again instead of leaving them empty.
    emotionPresenter.SetState(
        false, false, [me](const std::string& react) { me->SendReact(react); }, [me] { me->RequestChallenge(); },
        [this] { ToggleStickerPopup(); });
}

void MainGamePresenterManager::EnableAllEmoteOptions()
{
    for (auto* s : playerInfoPresenterController.GetAllSeats()) s->ActivateEmoteOption();
}

void MainGamePresenterManager::DisableAllEmoteOptions()
{
    for (auto* s : playerInfoPresenterController.GetAllSeats()) s->DeactivateEmoteOption();
}

const Logic::ToastTextConfig* MainGamePresenterManager::GetToastTextConfig() const
{
    // Null when there is no config, so callers must check. GetModeratorTextConfig differs: it
    // falls back to the base class's texts and does not return null.
    return gameConfig_ ? gameConfig_->toastTextConfig.get() : nullptr;
}

const Logic::ModeratorTextConfig* MainGamePresenterManager::GetModeratorTextConfig() const
{
    return gameConfig_ && gameConfig_->moderatorTextConfig ? gameConfig_->moderatorTextConfig.get()
                                                           : &Base::GetModeratorTextConfig();
}

void MainGamePresenterManager::OnKillRequestButtonPressed()
{
    auto* popups = Foundation::PrimitiveGameManager::PopupAndStateManagerInstance;
    if (!popups) {
        Debug::LogWarning("MainGamePresenterManager: no popup manager, leave-match question not shown");
        return;
    }
    auto* popup = popups->OpenPopup<Popup_Message>();
    if (!popup) return;
    // The first callback sends the leave request, using whatever killRequest_ holds at that
    // moment; the second only closes the popup.
    popup->Setup(
        MessagePopupTitleAndContentContainer::title_exitMatch, MessagePopupTitleAndContentContainer::message_exitMatch,
        Popup_Message::DefaultTitle, Popup_Message::DefaultTitle,
        [this] {
            if (killRequest_) killRequest_();
        },
        [popups, popup] { popups->ClosePopup(popup, 0.1); });
}

// Collects what a report needs about the player's role and passes it to the report manager. The
// role list depends on the number of seats, and the player's true role is given as an index into
// it.
void MainGamePresenterManager::ReportPlayer(int localId, const std::string& playerServerId, Logic::RoleList role)
{
    PublicRole publicRole;
    size_t seats = playerInfoPresenterController.GetAllSeats().size();
    if (gameConfig_) publicRole.roles = gameConfig_->roleConfig.GetAllRoles(static_cast<int>(seats));
    // The first match is taken, since a role can occur more than once: in a list A, B, B the role
    // B gives index 1. If the role is not in the list, correctIndex keeps its default.
    for (size_t i = 0; i < publicRole.roles.size(); ++i)
        if (publicRole.roles[i] == role) {
            publicRole.correctIndex = static_cast<int>(i);
            break;
        }
    if (const auto* art = gameConfig_ ? gameConfig_->inGameStaticConfigs.get() : nullptr) {
        publicRole.cityBackground = art->publicRoleCity;
        publicRole.kovraBackground = art->publicRoleKovra;
    }
    // Reports need a manager; without one the report is logged and dropped, and the player is not
    // told here.
    if (!reports_) {
        Debug::LogWarning("MainGamePresenterManager: no report manager, report of " + playerServerId + " dropped");
        return;
    }
    reports_->CreateNewReport(localId, playerServerId, publicRole);
}

}  // namespace BoardGame::Kovra::Screen
