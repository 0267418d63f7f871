#pragma once
// The seat table: one seat per player on fixed positions chosen by the player count (the local
// player on the first), the all-seats and alive-seats lists, lookups by player id, and every
// table-wide mark. A negative id means the local player where the operation says so; an id
// without a seat logs once per operation and id and does nothing.
#include <any>
#include "match/rules/EmotePresentationConfig.h"
#include <functional>
#include <memory>
#include <set>
#include <string>
#include <utility>
#include <vector>

#include "match/engine/PlayerRecords.h"
#include "match/ports/TimerDto.h"
#include "match/rules/InGameStaticConfigs.h"
#include "match/rules/PolicyCardGameData.h"
#include "match/screen/BasePresenter.h"
#include "match/screen/PlayerInfoPresenter.h"
#include "platform/ui/Widget.h"

namespace BoardGame::Kovra::Screen {

struct DialogueCallbackModel {
    std::function<void()> action;
    std::function<std::any()> data;  // none when the model has no data getter
};

// What a rejoin restores on the table, taken from the match's game data by the screen ports.
struct RejoinSeatState {
    std::vector<Logic::RoleList> roles;  // shuffled role cards, by player
    std::vector<int> deadIds;
    int finalShotTargetId = -1;
    int silencedId = -1;
    std::vector<int> inDefenceIds;
    std::vector<int> offlineIds;
    std::vector<int> revealedRoleIds;
};

class PlayerPresenterPresets {
public:
    static void SetArtConfig(const Logic::InGameStaticConfigs* config) { mainArtAsset = config; }
    static const Logic::InGameStaticConfigs* GetConfig() { return mainArtAsset; }
    // Seats named Seat_<index> under the parent; scale 0 for 9 or 10 seats unless keepScale,
    // set to the final scale 0.03 s later.
    static std::vector<PlayerInfoPresenter*> InstantiatePlayersObjects(int count, Platform::Ui::Widget& parent,
                                                                       bool keepScale);
    static float GetScale(int count) { return count == 9 || count == 10 ? 0.0f : 1.0f; }
    static bool IsEmoteFeatureActive();

private:
    static inline const Logic::InGameStaticConfigs* mainArtAsset = nullptr;
};

class PlayerInfoPresenterController : public Platform::Ui::Widget, public BasePresenter {
public:
    using Action = std::function<void()>;
    using Report = std::function<void(const std::any&, bool)>;
    static constexpr int MinSeats = 5;
    static constexpr int MaxSeats = 10;

    explicit PlayerInfoPresenterController(std::string name = "playerInfoPresenterController");

    Platform::Ui::Widget& mainParent;
    Platform::Ui::Widget& tempParent;
    std::vector<PlayerTransformSide> playerTransforms;  // 24 markers in three rings

    // Why the table cannot seat this many players, or empty when it can (5 to 10); a screen
    // match refuses such a count before it starts.
    static std::string SeatCountError(int players);
    // Seat positions (indices into playerTransforms) for a count; empty outside 5-10.
    static std::vector<int> GetTransformSidesForCount(int count);

    // ---- set-up ----
    // False (logged, no seats) for a count outside 5-10.
    bool SetupTable(std::shared_ptr<const Logic::VoiceChatTimeConfig> voiceChatTimeConfig,
                    const Logic::InGameStaticConfigs* artConfig, int playerCount);
    void BindSelectionCallbacks(std::function<std::any()> getData, std::function<void(Logic::NightActionState)> openNightDialoguePopup,
                                std::function<void(int, const std::string&, Logic::RoleList)> onReport,
                                std::function<void(const std::any&)> setOnTimeOutData, Report selectionReporter,
                                Report dialogueChoiceReporter);
    void BindInteractionCallbacks(std::function<void(const std::string&)> react, std::function<void(int, int)> requestChallenge,
                                  std::function<void(int, int)> acceptChallenge,
                                  std::function<void(int, int, const std::string&)> sendEmote);
    void BindReserveVoiceChat(Action action);
    void BindRechargeSpeechTime(std::function<void(const std::string&)> action);
    void BindCancelVoiceChat(Action action);
    // False (logged) when there are more players than seats or no positions for the count.
    bool SetupSeats(const std::vector<Logic::PlayerData>& players, int myId, Action doneAction);
    void AddDefaultOptions(PlayerInfoPresenter& seat);
    // What the seats' emote options show; set before the seats are.
    void SetEmoteConfigs(std::shared_ptr<const Logic::EmotePresentationConfigRepository> configs) { emoteConfigs_ = std::move(configs); }
    void SetPlayerRoles(const std::vector<Logic::RoleList>& roles, bool leaderKnowsFascists);
    static bool ShouldRevealToFascists(Logic::RoleList role, Logic::RoleList myRole, bool leaderKnowsFascists);
    void RestoreSeatsAfterRejoin(const std::vector<Logic::PlayerData>& players, int myId, const RejoinSeatState& state,
                                 const std::vector<int>& deserterIds, const std::vector<int>& executedIds,
                                 bool leaderKnowsFascists);

    // ---- lookups ----
    PlayerInfoPresenter* GetSeatById(int id) const;
    const std::vector<PlayerInfoPresenter*>& GetAllSeats() const { return allSeats_; }
    const std::vector<PlayerInfoPresenter*>& GetAliveSeats() const { return aliveSeats_; }
    std::vector<int> GetAllPlayerIds() const;
    const Logic::PlayerData* GetPlayerData(int id) const;
    std::vector<Logic::PlayerData> GetAllPlayerData() const;
    std::string GetAvatarSprite(int id) const;
    const std::vector<int>& GetExecutedIds() const { return executedIds_; }
    int GetMyId() const { return myId_; }
    int GetSelectedPlayerId() const { return selectedPlayerId_; }
    Logic::RoleList GetRoleAt(size_t position) const;
    std::string GetRoleNameAt(size_t position) const;
    PlayerInfoPresenter* GetPresidentSeat() const { return GetSeatById(presidentId_); }
    PlayerInfoPresenter* GetChancellorCandidateSeat() const { return GetSeatById(chancellorCandidateId_); }

    // ---- local player's actions ----
    void SendReact(const std::string& reactId);
    void RequestChallenge();
    void ReserveVoiceChatTurn();
    void CancelVoiceChatTurn();
    void RechargeSpeechTime(const std::string& currency);

    // ---- table-wide ----
    void SetSeatDimmed(int id, bool state);
    void SetSeatsDimmed(const std::vector<int>& ids, bool state);
    void DimAllSeats();
    void ResetAllSeatMarks();
    void SetGlowOnSeats(const std::vector<int>& ids, const std::string& particle, bool state);
    void ClearAllGlows();
    void ShowToBeVoted(int id, int nextId, bool state);
    void SetSpeaker(int speakerId, int nextSpeakerId, bool state, bool isMute);
    void ShowNextIcon(int nextId);
    void ShowVoteOption(int voter);
    void ShowVoteNumber(int id, int n);
    void SetAllVoteNumberState(bool state);
    void ShowElectionVotes(const std::vector<std::pair<int, bool>>& votes);
    void SetPresident(int id);
    void SetChancellorCandidate(int id);
    void HideAllChancellorCandidateMarks();
    void ShowChallengeAccepted(int acceptedId, bool state);
    void SetDefencePlayers(const std::vector<int>* ids, bool state);
    void SetDefendersHammer(bool state);
    void SetSilenced(int id, bool state);
    void MarkPlayersOut(const std::vector<int>& ids, bool isExecuted, bool state);
    void MarkDeserters(const std::vector<int>& ids);
    void MarkPlayersOffline(const std::vector<int>& ids);
    void SetPlayerLeft(int id, bool state);
    void ShowLastMoveMark(int id, int exitPlayerId, bool state, int feature);
    void HideAllLastMoveMarks();
    void ResetLastMoveMarks();
    void HideFinalShotMark();
    void ShowHandshakeSelection(std::pair<int, int> idAndIndex, bool state);
    void ClearHandshakeSelections();
    void SetSpeakerInteractable(int id, bool state);
    void SetTimerFill(int id, float value);
    void StartTimerGlow(int id, float seconds);
    void ResetAllTimerRings();
    void StartSeatTimer(std::shared_ptr<Featurs::Timer::TimerDto> timer);
    // The ring for a seat prompt without a timer record: a countdown of `duration` with `left` to go.
    void StartSeatTimer(int playerId, float duration, float left);
    void StopSeatTimer();
    void SetupPlayersVoiceChatData(const std::vector<std::pair<int, Logic::PlayerVoiceData>>& data);
    void TurnOnAllVoiceChatPresenters();
    void TurnOffAllVoiceChatPresenters();
    void StartSpeakerTimer(int id);
    void StopAllVoiceChatTimers();
    void HighlightSpeakerSeat(size_t position);
    void ResetAllSeatScales();
    void ShrinkSeatsExcept(bool state, const std::vector<int>* exceptIds);
    void SetPermissionForAllSeats(bool flag);
    void ShowReact(const std::string& react, int giverId);
    void DisableMyRolePresenter();
    void EnableMyRolePresenter();
    void SlideDownMyRole();
    void SlideUpMyRole();
    void SetFascistTeamMarks(bool state);
    std::vector<DialogueCallbackModel> GetNightDialogueCallbacks(Logic::NightActionState state);
    void ReportDialogueChoice(const std::any& data, bool sendInstantly);
    void RevealRoleOf(int playerId);
    void RevealAllRolesAtEnd(Action showContinueButton);

    // ---- selection ----
    void EnableSelectors(const std::vector<int>& ids, bool sendInstantly);
    void SetSelectorAnimation(Logic::NightActionState nightAction);
    void SetSelectorSprite(Logic::SelectorType type);
    void SetAllSelectorsInteractable(bool state, bool setSelectorOff);
    void SelectPlayer(int playerId);
    void OnSeatSelectionReported(const std::any& data, bool sendInstantly);
    void ResetSelectableSeats() { selectable_.clear(); }
    const std::vector<PlayerInfoPresenter*>& SelectableSeats() const { return selectable_; }
    void OnSeatAcceptChallenge(int challengedId);
    void OnSeatSendEmote(int targetId, const std::string& item);

    // Answers for the godfather's two models, given by the screen ports.
    void SetGodfatherDialogueActions(Action shot, Action guess);
    // Where the mayor's model stores -2.
    void SetTimeoutDataSink(std::function<void(const std::any&)> sink) { setOnTimeOutData_ = std::move(sink); }

private:
    std::shared_ptr<const Logic::EmotePresentationConfigRepository> emoteConfigs_;
    PlayerInfoPresenter* SeatOrLog(int id, const char* operation);
    Platform::Routine SeatTimerRoutine(int playerId, float duration, std::function<float()> remaining);
    Platform::Routine AppearRoutine(size_t count, Action doneAction);
    Platform::Routine RevealRoutine(Action showContinueButton);
    void RemoveFromAlive(PlayerInfoPresenter* seat);

    std::vector<PlayerInfoPresenter*> allSeats_;
    std::vector<PlayerInfoPresenter*> aliveSeats_;
    std::vector<int> inDefenceIds_;
    std::vector<PlayerInfoPresenter*> selectable_;
    std::vector<int> executedIds_;
    std::function<std::any()> getData_;
    std::function<void(Logic::NightActionState)> openNightDialogue_;
    Report selectionReporter_;
    Report dialogueChoiceReporter_;
    std::function<void(int, int)> acceptChallenge_;
    std::function<void(int, int, const std::string&)> sendEmote_;
    std::function<void(const std::any&)> setOnTimeOutData_;
    Action godfatherShot_, godfatherGuess_;
    const Logic::InGameStaticConfigs* art_ = nullptr;
    int myId_ = 0;
    int currentSpeakerId_ = -1;
    int selectedPlayerId_ = -1;
    std::shared_ptr<Featurs::Timer::TimerDto> seatTimer_;
    Platform::RoutineHandle seatTimerRoutine_;
    int seatTimerPlayer_ = -1;
    int presidentId_ = -1;
    int chancellorCandidateId_ = -1;
    std::vector<Logic::RoleList> roles_;
    std::set<std::pair<std::string, int>> loggedMissing_;
};

}  // namespace BoardGame::Kovra::Screen
