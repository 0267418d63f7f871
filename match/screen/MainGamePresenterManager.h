#pragma once
// The match screen's root and facade: it derives from the ports' headless facade (timers,
// waits, prompts) and shows them: the HUD countdown, the seat rings, the seat table, the stage
// and HUD, the speaker options. Its widget tree is built in code under the root
// "MainGamePresenterManager" on a 1080 x 1920 portrait canvas, children named as the fields.
// Popups, boards and role cards hang off the hooks below (their own issues).
#include <any>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "match/ports/HudTimerPresenter.h"
#include "match/ports/MainGamePresenterManager.h"
#include "match/ports/TimerTypePresenter.h"
#include "match/rules/GameConfig.h"
#include "match/rules/VoiceChatPresenter.h"
#include "match/screen/EmotionPresenter.h"
#include "match/screen/PlayerInfoPresenterController.h"
#include "match/screen/PublicRole.h"
#include "match/screen/StagePresenter.h"
#include "platform/ui/Button.h"
#include "platform/ui/Image.h"
#include "platform/ui/Layout.h"
#include "platform/core/Random.h"
#include "platform/ui/Widget.h"

namespace BoardGame::Kovra::Screen {

// The in-match chat panel as the screen sees it; whoever builds the match hands one in.
class IInGameChatPanel {
public:
    virtual ~IInGameChatPanel() = default;
    virtual void SetChatVisibale(bool state) = 0;
    virtual void SetPlayersData(const std::vector<Logic::PlayerData>& players) = 0;
};

// The report manager as the screen sees it (the engagement side provides it).
class IReportManager {
public:
    virtual ~IReportManager() = default;
    virtual void CreateNewReport(int localId, const std::string& serverId, const PublicRole& role) = 0;
};

class MainGamePresenterManager : public Port::MainGamePresenterManager {
public:
    using Base = Port::MainGamePresenterManager;
    static constexpr float CanvasWidth = 1080;
    static constexpr float CanvasHeight = 1920;

    explicit MainGamePresenterManager(std::shared_ptr<Featurs::Timer::ITimersManagementService> timers = nullptr,
                                      Logic::TimersConfig timersConfig = {},
                                      Logic::ModeratorTextConfig moderatorConfig = {});
    ~MainGamePresenterManager() override;

    Platform::Ui::Widget& Root() { return *root_; }

private:
    std::unique_ptr<Platform::Ui::Widget> root_;  // first: the children below live in it

public:
    // ---- children (the fields) ----
    Featurs::Timer::HudTimerPresenter hudTimer;
    PlayerInfoPresenterController& playerInfoPresenterController;
    StagePresenter& stage;
    SpeakerOptionsPresenter& speakerOptionsPresenter;
    EmotionPresenter& emotionPresenter;
    NightStatePresenterController nightStateController;
    Platform::Ui::Widget& vertigoStateObject;
    PlayerVoteContent& votePresenter;
    Platform::Ui::Button& ContinueToResultPopup;
    Platform::Ui::Button& killRequestButton;
    Platform::Ui::Widget& inGameChatObj;
    Platform::Ui::Button& chatButton;
    Platform::Ui::VerticalLayoutGroup& parentOfNames;
    Platform::Ui::Image& hudDiscard;
    Platform::Ui::Image& footerDiscard;
    Platform::Ui::Widget& popupsParent;  // where the popups issue opens its popups
    // The current speaker's remaining time and turns in a conversation.
    Logic::VoiceChatPresenter voiceChatPresenter;

    // ---- set-up ----
    // False (logged) for a seat count the table cannot seat.
    bool SetupPresenters(std::shared_ptr<const Logic::GameConfig> gameConfig, int playerCount);
    void SetSpectatorCallbacks(std::function<std::vector<Logic::RoleList>()> roles, std::function<int64_t()> lastInquiryDate);
    // What those providers give now (none and 0 while unset).
    std::vector<Logic::RoleList> SpectatorRoles() const { return spectatorRoles_ ? spectatorRoles_() : std::vector<Logic::RoleList>{}; }
    int64_t LastInquiryDate() const { return lastInquiryDate_ ? lastInquiryDate_() : 0; }
    void SetChatCallbacks(std::function<void(int, const std::string&)> sendMessage, std::function<void()> requestHistory);
    const std::function<void(int, const std::string&)>& ChatMessageSender() const { return sendChatMessage_; }
    const std::function<void()>& ChatHistoryRequester() const { return requestChatHistory_; }
    bool SetupPlayers(const std::vector<Logic::PlayerData>& players, int myId, std::function<void()> doneAction);
    // A chat panel when chat services are registered; without one the chat controls stay hidden.
    void SetInGameChatPanel(std::shared_ptr<IInGameChatPanel> panel);

    // ---- timers ----
    // Stop-timer callback handed to popups and seats (the facade's SetTimerAnswer).
    void StopTimerCallback(const std::any& data, bool stopInstantly) { SetTimerAnswer(data, stopInstantly); }
    void SetTimeoutData(const std::any& data);
    void SetTimeoutDataAndComplete(const std::any& data, bool sendInstantly);
    void StopClientTimer() { StopTimerCallback(std::any(true), true); }
    void SkipSpeakTurn();
    void CancelRunningTimer() { CancelTimer<Featurs::Timer::ITimer>(); }
    // Whole seconds left of the current client timer; an endless one gives the largest value.
    int64_t RemainingWholeSeconds() const;
    Presenters::Ports::TimerTypePresenter GetTimerTypePresenter(Featurs::Timer::TimerType timerType, int playerId);
    void ResetSelectors();
    // Kept for the ports' call sites; they show nothing.
    void StartFinalWait(float) {}
    void StopRetryWait() {}
    void OnDataSent(bool) {}
    void SetMicrophoneActiveState(bool) {}

    // ---- forwarding ----
    void SetNight(bool isNight) { stage.SetNight(isNight); }
    void SetPlayersGlow(const std::vector<int>& players, Logic::PlayerGlowType glow, bool state);
    void ClearAllPlayersGlow() { playerInfoPresenterController.ClearAllGlows(); }
    void SetDiscardTouches(bool state);
    void ResetTurnUi();
    void SetSpeakerOptionsActive(bool state) { speakerOptionsPresenter.SetActive(state); }
    void ClearVertigoAndLastMoveMarks();
    void ShowVoteTurn(int toBeVoted, int nextToBeVoted, bool state, bool canIVote);
    void ShowVoteButtonFor(int toBeVoted) { ShowVoteTurn(toBeVoted, -1, false, true); }
    void SubmitVote();
    void ShowReact(const std::string& react, int giverId) { playerInfoPresenterController.ShowReact(react, giverId); }
    void SetPlayerLeft(int id, bool state) { playerInfoPresenterController.SetPlayerLeft(id, state); }
    // Every seat in seating order, dead ones included.
    void SetNextSpeaker(int acceptedId);
    void SetOnlyMicActive(bool state);
    void SetSkipActive(bool state) { speakerOptionsPresenter.SetSkipActive(state); }
    void SetMuteSpeakerActive(bool state) { speakerOptionsPresenter.SetMuteSpeakerActive(state); }
    void ShowChatItems();
    void ShowEmojiButton();
    void SetKillRequestButton(std::function<void()> callback, bool state);
    void SetMatchResult(bool amIWon, int hasKovraWon);
    void SetGameFinishTime(Featurs::Timer::DateTime finishTime) { finishTime_ = finishTime; }
    Featurs::Timer::DateTime GameFinishTime() const { return finishTime_; }
    void SetEmotionPresenterActive(bool state) { emotionPresenter.SetActive(state); }
    void DisableEmotions();
    // The seats' emote options are the economy side's; without them these change nothing.
    void EnableAllEmoteOptions();
    void DisableAllEmoteOptions();
    MicrophonePresenter& GetMicrophonePresenter() { return speakerOptionsPresenter.GetMicrophonePresenter(); }
    const Logic::ToastTextConfig* GetToastTextConfig() const;
    const Logic::ModeratorTextConfig* GetModeratorTextConfig() const;
    // The leave-match button: a message popup whose confirm runs the kill-request callback.
    void OnKillRequestButtonPressed();
    // The seats' report callback.
    void ReportPlayer(int localId, const std::string& playerServerId, Logic::RoleList role);
    void SetReportManager(std::shared_ptr<IReportManager> reports) { reports_ = std::move(reports); }
    // The sticker popup is the popups issue's; it opens through this hook.
    void SetStickerPopupToggle(std::function<void()> toggle) { toggleStickerPopup_ = std::move(toggle); }
    void ToggleStickerPopup()
    {
        if (toggleStickerPopup_) toggleStickerPopup_();
    }
    void AddQueuedPlayerName(const std::string& name);
    void RemoveQueuedPlayerName(const std::string& name);
    void ShowInGameChat();
    void HideInGameChat();

    // ---- speaker options ----
    void ShowReserveOptions();
    void ShowCancelReserveOptions();
    void ShowReserveOnWaitingOptions();
    void ShowInSpeakOptions();
    void TurnOffAllSpeakerOptions();
    void ShowReserveStateOptions();
    void SetSpeakerTurnUi(bool canReserve, int speakerId, bool state, bool canEmotion);

    // The screen's own generator for visual randomness (card spins, strip sides, thrown-card
    // offsets): seeded from the match seed, it never draws from the shared one, so a seed
    // plays the same match with or without a screen.
    void SeedVisuals(uint64_t matchSeed) { visualRandom_.Seed(matchSeed); }
    Platform::Random& VisualRandom() { return visualRandom_; }

    int MyId() const { return playerInfoPresenterController.GetMyId(); }
    bool AmIWon() const { return amIWon_; }
    int HasKovraWon() const { return hasKovraWon_; }
    // What the HUD countdown shows now (also driven each frame while it runs).
    void RefreshHudTimer();

protected:
    void OnClientTimerStarting(const std::shared_ptr<Featurs::Timer::TimerDto>& dto) override;
    void OnClientTimerStarted(const std::shared_ptr<Featurs::Timer::TimerDto>& dto) override;
    void OnTimerCancelled() override;
    void OnPromptStarted(float spentTime, float duration, Featurs::Timer::TimerType type, int playerId) override;
    void OnPromptFinished() override;

private:
    void ApplySpeakerRecipe(bool inReserve, bool reserve, bool cancel, bool inSpeak, bool skip, bool reserveOnWaiting,
                            bool microphone);
    void StartHudCountdown(std::shared_ptr<Featurs::Timer::TimerDto> dto);
    void StopHudCountdown();

    std::shared_ptr<const Logic::GameConfig> gameConfig_;
    std::shared_ptr<IInGameChatPanel> chat_;
    std::function<std::vector<Logic::RoleList>()> spectatorRoles_;
    std::function<int64_t()> lastInquiryDate_;
    std::function<void(int, const std::string&)> sendChatMessage_;
    std::function<void()> requestChatHistory_;
    std::function<void()> killRequest_;
    std::function<void()> toggleStickerPopup_;
    std::shared_ptr<IReportManager> reports_;
    Platform::Random visualRandom_;
    Featurs::Timer::DateTime finishTime_{};
    bool amIWon_ = false;
    int hasKovraWon_ = -1;
    int hudHook_ = 0;
    std::shared_ptr<Featurs::Timer::TimerDto> promptDto_;
};

}  // namespace BoardGame::Kovra::Screen
