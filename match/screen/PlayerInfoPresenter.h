/*
 * Gives a controller small display calls for one seat, while the player's input travels back out
 * through std::function callbacks. Many marks are plain widgets switched on or off, so the
 * widget's own active flag is the state and there is no second flag to keep in step. Options sit
 * in a list and are found again by their exact type. The controller hands over the configs first,
 * then calls SetupSeat and AddOption, and calls Show when the seat's turn to appear comes.
 * Callbacks may be unset, so the controller tests them before it calls them.
 */
#pragma once
// One player's seat on the match screen: avatar, number and name, the ring timer with its
// glow, the select button and selector, party marks, voice-turn marks, speaking, silence,
// dead/deserted/left states, the role card, last-move marks, reacts and the row of options.
// The seat is its own canvas so a revealed seat can draw above the others.
#include <any>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "match/engine/PlayerRecords.h"
#include "match/rules/InGameStaticConfigs.h"
#include "match/rules/RoleList.h"
#include "match/screen/BasePresenter.h"
#include "match/screen/PlayerOptions.h"
#include "platform/ui/Button.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/Image.h"
#include "platform/ui/ParticleSystem.h"
#include "platform/ui/SkeletonGraphic.h"
#include "platform/ui/Text.h"

namespace BoardGame::Kovra::Screen {

class EmoteOptionBase;

// Ties a marker widget to the side of the table it lies on. Neither constructor sets transform, so
// whoever builds an entry must fill it in before the entry is given to a seat.
struct PlayerTransformSide {
    PlayerTransformSide() = default;
    PlayerTransformSide(Logic::SeatSide side, BoardRelatedPosition position) : side(side), boardRelatedPosition(position) {}
    Platform::Ui::Widget* transform = nullptr;  // the position marker
    Logic::SeatSide side = Logic::SeatSide::Right;
    BoardRelatedPosition boardRelatedPosition = BoardRelatedPosition::UpperRight;
};

class DeadPresenter : public Platform::Ui::Widget {
public:
    explicit DeadPresenter(std::string name);
    Platform::Ui::Image& executeIcon;
    Platform::Ui::Image& disconnectDeathIcon;
    Platform::Ui::SkeletonGraphic& blood;
    void Setup(bool state, const std::string& spineState, Logic::SeatSide side, bool isExecuted);
    // Answers from the stored flag and not from the widget's active flag, unlike IsSilenced and
    // IsSelectorShown on the seat. Hiding or showing the widget directly therefore does not change
    // the answer.
    bool IsActive() const { return _state; }

private:
    bool _state = false;
};

class PlayerInfoPresenter : public Platform::Ui::Canvas, public BasePresenter {
public:
    using Action = std::function<void()>;
    explicit PlayerInfoPresenter(std::string name);

    // ---- widgets (the template's references) ----
    Platform::Ui::Widget& profilePresenter;
    Platform::Ui::Image& avatar;
    Platform::Ui::Image& avatarBack;
    Platform::Ui::Image& mask;
    Platform::Ui::Widget& optionsParent;
    DeadPresenter& deadPresenter;
    Platform::Ui::SkeletonGraphic& silenceAnimation;
    Platform::Ui::SkeletonGraphic& selectorAnimation;
    Platform::Ui::Button& selectButton;
    Platform::Ui::Image& selectButtonImage;
    PlayerVoiceChatOption& voiceChatOption;
    Platform::Ui::Widget& rolePresenter;
    PlayerNameIdOption& playerNameIdOption;
    Platform::Ui::Image& stickerOptionBackground;
    Platform::Ui::Image& leaveImage;
    Platform::Ui::Text& chatBubble;
    Platform::Ui::Image& timer;
    Platform::Ui::Image& timerGlow;
    Platform::Ui::Widget& playerGlowParent;
    Platform::Ui::ParticleSystem& selectedGlow;
    Platform::Ui::Image& presidentImage;
    Platform::Ui::Image& ChancellerCandidate;
    Platform::Ui::Image& ReserveVoiceChatTurnImage;
    Platform::Ui::Image& nextPlayerVoiceTurn;
    Platform::Ui::Image& leaderFrame;
    Platform::Ui::Image& partyFrame;
    Platform::Ui::Image& frame;
    Platform::Ui::Widget& inGameShowPlayerProfile;

    // ---- set-up ----
    PlayerInfoPresenter& SetArtConfig(const Logic::InGameStaticConfigs* config);
    PlayerInfoPresenter& SetVoiceChatTimeConfig(std::shared_ptr<const Logic::VoiceChatTimeConfig> config);
    // The controller passes isThisMe as true for one seat per table, the one on the first marker,
    // and calls this before it adds the options. The position pointer refers to an element of the
    // controller's own vector.
    PlayerInfoPresenter& SetupSeat(const Logic::PlayerData& playerData, const PlayerTransformSide* position,
                                   Platform::Ui::Widget* tempParent, bool isThisMe, bool canvasOverrideSorting,
                                   bool showId, bool isGameplay);
    // Creates the option under optionsParent and records it in options_ so that GetOption can find
    // it. Nothing checks for a second option of the same type: both would exist, and GetOption
    // would return the first one added.
    template <class T>
    T& AddOption()
    {
        T& option = optionsParent.Add<T>(T::TypeName);
        // Widgets that do not derive from BasePlayerOption are accepted as well and simply get no
        // Setup. For the others Setup runs at once, so during it the option sees optionData_ as it
        // stands at that moment.
        if constexpr (std::is_base_of_v<BasePlayerOption, T>) option.Setup(optionData_);
        options_.push_back(&option);
        return option;
    }
    // The typeid test matches the exact class, which is what makes the static_cast valid. Asking
    // for a base class finds nothing even when a derived option is present. The result is null
    // when no such option was added, so callers need a test unless they added it themselves.
    template <class T>
    T* GetOption() const
    {
        for (Platform::Ui::Widget* o : options_)
            if (typeid(*o) == typeid(T)) return static_cast<T*>(o);
        return nullptr;
    }
    void QueueDeadState(double delay, bool isExecuted);
    // The seat becomes visible: the canvas override applies and every pending action runs.
    void Show();

    // ---- display ----
    void SetVisible(bool state);
    void PlayAppear();
    void ReturnToSetupParent();
    void ScaleTo(float scale, double time, Platform::Ui::Ease ease);
    void SetSpeakerScale();
    void SetDefaultScale();
    void SetDimmed(bool state);
    void SetTimerRingVisible(bool state);
    void SetTimerFill(float value);
    void StartTimerGlow(float seconds);
    void SetNextIcon(bool state);
    void SetVoteOptionVisible(bool state);
    void ShowElectCard(bool isYes);
    void HideElectCard();
    void SetVoteNumber(bool state, int n);
    void SetHandshakeNumber(bool state, int playerId);
    void SetHammer(bool state);
    void ShowChallengeOffer(bool canGiveChallenge);
    void HideChallengeOffer();
    void SetChallengeAcceptedMark(bool state);
    void ShowPresidentMark() { presidentImage.SetActive(true); }
    void HidePresidentMark() { presidentImage.SetActive(false); }
    void ShowChancellorCandidateMark() { ChancellerCandidate.SetActive(true); }
    void HideChancellorCandidateMark() { ChancellerCandidate.SetActive(false); }
    void ShowReserveVoiceTurnMark() { ReserveVoiceChatTurnImage.SetActive(true); }
    void HideReserveVoiceTurnMark() { ReserveVoiceChatTurnImage.SetActive(false); }
    void ShowNextVoiceTurnMark() { nextPlayerVoiceTurn.SetActive(true); }
    void HideNextVoiceTurnMark() { nextPlayerVoiceTurn.SetActive(false); }
    void SetLeft(bool state) { leaveImage.SetActive(state); }
    void SetSilenced(bool state);
    void SetDeadState(bool state, bool showOnTable, bool isExecuted);
    void SetDeserted(bool state, bool showOnTable);
    void SetLastMoveMark(int feature, bool state);
    bool TryHideFinalShotMark();
    // The controller passes canShowReport as false when the speaker is the local player, so the
    // own seat is not asked to offer a report against itself.
    void SetSpeaking(bool state, bool canShowReport, bool isMute);
    void SetSpeakerInteractable(bool state);
    void SetGlowParticle(const std::string& particle, bool state);
    void PulseWithGlow(const std::string& particle, bool state);
    void Pulse(bool state, Action then);
    void SetSelectedGlow(bool state);
    void ShowChatBubble(const std::string& text);
    void ShowReact(const std::string& react);
    // The emote option is the economy side's: without one these do nothing.
    void SetEmoteIcon(const std::string& emoteName);
    void ActivateEmoteOption();
    void DeactivateEmoteOption();
    EmoteOptionBase* EmoteOption() const;
    void SetRole(Logic::RoleList role, Logic::RoleList myRole, bool revealToTeam);
    void SetPartyFrame(bool state) { partyFrame.SetActive(state); }
    void ApplyPartyAvatarBack();
    void SlideRoleDown();
    void SlideRoleUp();
    void EnableRolePresenter() { rolePresenter.SetActive(true); }
    void DisableRolePresenter() { rolePresenter.SetActive(false); }
    void SetVoiceChatData(const Logic::PlayerVoiceData& data);
    void TurnOnVoiceChatPresenter();
    void TurnOffVoiceChatPresenter();
    void RefreshVoiceChatTime() { voiceChatOption.UpdateVoiceChatTime(); }
    void StartVoiceChatTimer() { voiceChatOption.StartTimerForPlayer(); }
    void StopVoiceChatTimer() { voiceChatOption.StopTimerForPlayer(); }
    void RevealRoleAtEnd(const void* sender, bool show);
    void SetProfilePermission(bool state) { profilePermission_ = state; }

    // ---- selection ----
    void EnableSelector(bool sendInstantly);
    void SetSelectorInteractable(bool state, bool setSelectorOff);
    void HideSelector();
    void SetSelectorAnimation(const std::string& name);
    // Reads the widget itself, so the answer follows whatever last switched the selector on or
    // off.
    bool IsSelectorShown() const { return selectorAnimation.ActiveSelf(); }
    void OnSelect();
    void OpenProfile();

    // ---- callbacks ----
    void SetInteractionCallbacks(std::function<void(const std::string&)> react, std::function<void(int, int)> requestChallenge,
                                 std::function<void(int)> acceptChallenge, std::function<void(int, const std::string&)> sendEmote);
    void SetReserveVoiceChatCallback(Action a) { reserveVoiceChat = std::move(a); }
    void SetRechargeSpeechTimeCallback(std::function<void(const std::string&)> a) { rechargeSpeechTime = std::move(a); }
    void SetCancelVoiceChatCallback(Action a) { cancelVoiceChat = std::move(a); }
    // The first callback carries its data as std::any. The controller reads an int in it as a
    // chosen player's id and passes other types on without selecting a seat.
    void SetSelectionCallbacks(std::function<void(const std::any&, bool)> report,
                               std::function<void(int, const std::string&, Logic::RoleList)> reportPlayer);
    void SetOnSelectedCallback(std::function<void(int)> onSelected) { onSelected_ = std::move(onSelected); }

    std::function<void(const std::string&)> react;
    std::function<void(int, int)> requestChallenge;
    // Takes only the challenged id. The controller's bound function adds the local player's id
    // before it passes the call on, and does the same for sendEmote.
    std::function<void(int)> acceptChallenge;
    std::function<void(int, const std::string&)> sendEmote;
    Action reserveVoiceChat;
    std::function<void(const std::string&)> rechargeSpeechTime;
    Action cancelVoiceChat;

    // ---- getters ----
    const Logic::PlayerData& GetPlayerData() const { return playerData; }
    Logic::RoleList GetRole() const { return role_; }
    std::string GetRoleName() const;
    bool IsFascist() const { return isFascist; }
    bool IsThisMe() const { return isThisMe_; }
    bool IsOnRightSide() const;
    // An exclusive or: isOpposite flips the seat's own side. A seat on the right gives true for
    // false and false for true; a seat on the left gives the reverse.
    bool IsOptionOnRight(bool isOpposite) const { return IsOnRightSide() != isOpposite; }
    float DefaultScale() const { return defaultScale_; }
    const PlayerTransformSide& Position() const { return position_; }
    bool HasGlow() const { return glow_ != nullptr; }
    int LastMoveFeature() const { return lastMoveFeature_; }
    bool IsSilenced() const { return silenceAnimation.ActiveSelf(); }
    bool IsDimmed() const { return dimmed_; }

    // The controller finds seats by comparing ids with playerData.userId, so a change to that
    // field changes which seat later calls reach.
    Logic::PlayerData playerData;
    bool isGameplay = false;
    bool isFascist = false;

private:
    void BuildOptionData();
    PlayerOptionDataHolder optionData_;
    // Plain pointers to widgets that were added under optionsParent. If an option is ever removed
    // there, its entry must go too, because GetOption dereferences each entry it passes.
    std::vector<Platform::Ui::Widget*> options_;
    std::vector<Action> pendingActions_;
    bool sendInstantly_ = false;
    bool canvasOverride_ = false;
    bool isThisMe_ = false;
    // Borrowed, not owned: the configuration has to outlive the seat. Null until SetArtConfig is
    // called.
    const Logic::InGameStaticConfigs* art_ = nullptr;
    std::shared_ptr<Platform::Ui::Tween> glowColourTween_;
    // The controller's ShrinkSeatsExcept brings seats back with a literal 0.8, so a change here
    // needs the same change there.
    float defaultScale_ = 0.8f;
    std::string selectorAnimationName_;
    // Starts at 40, the same number the controller passes together with false when it clears
    // last-move marks.
    int lastMoveFeature_ = 40;
    Logic::RoleList role_ = Logic::RoleList::None;
    // Held by value, so Position() can be called before set-up and then gives the default side
    // with a null transform.
    PlayerTransformSide position_;
    Platform::Ui::Widget* setupParent_ = nullptr;
    // Null means that the seat has no glow at the moment, which is all that HasGlow tests.
    Platform::Ui::ParticleSystem* glow_ = nullptr;
    bool profilePermission_ = false;
    bool dimmed_ = false;
    std::function<void(int)> onSelected_;
    std::function<void(const std::any&, bool)> selectionReport_;
    std::function<void(int, const std::string&, Logic::RoleList)> reportPlayer_;
};

}  // namespace BoardGame::Kovra::Screen
