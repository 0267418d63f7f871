/*
 * Fills the ICommonPort interface for a seat that the program plays. A caller starts a step by
 * calling the matching method, and the answer comes back through the callback it passed, often
 * before the method returns, so calling code must be ready to be re-entered. SetupGameScreen or
 * RestoreGameScreen has to come before the bot can ask to speak, as they bind the model and create
 * the abilities object. Answers that are delayed work on copies, so the data passed to a step need
 * not outlive the call.
 */
#pragma once
// The bot's common port. It shows nothing: presentation steps finish at once, choices are
// made on the spot from the offered options or the bot behaviour configuration, and the few
// policy-card steps that wait do so on the simulated clock. Every completion it is handed
// runs exactly once. On the host it also keeps the host timers the screen would keep, so a
// match of bots times out a player who does not answer.
#include <memory>

#include "match/ports/AIPortBase.h"
#include "match/ports/AsyncAbilities.h"
#include "match/ports/ICommonPort.h"

namespace BoardGame::Kovra::Port {

// Takes over the constructors of AIPortBase and adds no set-up of its own, so a new port has no
// model and no abilities until a match is bound.
class AICommonPort : public AIPortBase, public ICommonPort {
public:
    using AIPortBase::AIPortBase;
    // Being an override, it is virtual in a base, so deleting the port through a pointer to that
    // base also releases the abilities object.
    ~AICommonPort() override;

    void ShowElectionVotes(const std::vector<Command::PlayerVoteData>& playerVoteData) override;
    void RefreshDeckCounts() override;
    void AnnounceChallenge(int getter, bool amICurrentSpeaker, BoolQuery canGiveChallenge) override;
    // finish receives 1 for a vote against toBeVoted and 0 for none, before the call returns. The
    // time values, the defence data and defaultSelect do not influence the vote.
    void WaitForVote(int toBeVoted, int nextToBeVoted, bool canIVote, float spentTime, IntAction finish, const DefenceInfo& inDefences, float timer, int defaultSelect) override;
    // Gives the same kind of answer as WaitForVote, also at once: commandTimer does not delay it.
    void WaitForVote_Photon(int toBeVoted, int nextToBeVoted, bool canIVote, float commandTimer, float spentTime, IntAction finish, const DefenceInfo& inDefences, float timer, int defaultSelect) override;
    // doneAction is given false when the speech time is over, not when the call returns. A
    // negative speech time is treated as 0.
    void ActivateVoice(const ActivateVoiceUiData& data, BoolAction doneAction) override;
    void ActivateVoice_Photon(int currentSpeakerId, int nextSpeakerId, bool canEmotion, bool canChallenge, bool isChallenge, bool isDefence, const std::optional<std::vector<int>>& handshakeSpeakers) override;
    // The cards are not examined by the bot: the step is timed and doneAction runs straight away.
    void ShowInspectTop3Cards(const InspectTop3CardsUiData& data, Action doneAction) override;
    // gameModel is still referred to after the call returns, so it has to live as long as the port
    // uses it. doneAction may be empty.
    void SetupGameScreen(Logic::GameModel& gameModel, Action doneAction) override;
    void StopHostTimer() override;
    void StartGame(const Command::StartGameCommandData& data, int myId, const std::vector<int>& mySides, Action onComplete, bool zulmekKnowsOtherFascists) override;
    void StartGame_Photon(const std::vector<Logic::RoleList>& roles, int dayNumber, int myId, const std::vector<int>& mySides, Action onComplete) override;
    void AnnounceRandomExit(int exitId, const std::vector<int>& equalVotes, Action finish) override;
    // Picks one of the offered cards at random; exitPlayerId and spentTime have no influence.
    // onComplete has run when the call returns.
    void ShowLastMoveCards(float spentTime, int exitPlayerId, const LastMoveOffer& lastMoves, bool canSelect, LastMoveAction onComplete) override;
    // Gives its answer through ShowLastMoveCards. Calling both methods for one step with the same
    // callback would therefore answer it twice, possibly with different moves.
    void WaitForLastMoveSelect(float spentTime, int exitPlayerId, const LastMoveOffer& lastMoves, bool canSelect, LastMoveAction onComplete, float commandtime) override;
    void FinishGame(const Command::ICommand* sender, int hasKovraWon, Action finish, bool amIWon, const FinishGameUiData& uiData, ChatMessageAction messageAction, Action getHistoryAction) override;
    void ShowChatMessage(const Logic::ChatMessage& message, Action finish) override;
    void ShowChatHistory(const std::vector<Logic::ChatMessage>& messages, Action finish) override;
    void SetChallengeSpeaker_Photon(int getter, int giver) override;
    void SetChallengeSpeaker(int getter) override;
    void AnnounceLastMove(const std::pair<int, Command::LastMove>& selectorLastMove, int dayNumber, Action onComplete) override;
    void AnnounceStartVote(bool canIVote, Action finish) override;
    void AnnounceHandshakeResult(int alonePlayer, bool isLoopResult, int role, Action finish) override;
    void UpdateVotes(int voter, const std::vector<int>& inDefencePlayers) override;
    void AnnounceHandshakeSelect(const std::pair<int, int>& selectorSelected, Action finish) override;
    void AnnounceInitialVoteResults_Photon(const std::vector<int>& inDefencePlayerIds, Action onComplete) override;
    void AnnounceInitialVoteResults(const std::vector<int>& inDefencePlayerIds, Action onComplete) override;
    void ShowExitedPlayer(int lastExited) override;
    void AnnounceFinalShot(int exitPlayerId, Action onComplete) override;
    void AnnounceFinalVoteResults(const Command::AnnounceFinalVoteResultsCommandData& data, bool canShowResult, Action onComplete) override;
    void AnnounceNewDay(const std::vector<int>& lastNightKilledIds, int silencedId, bool hasDieHardInquired, const std::vector<int>& deadOfflines, int dayNumber, bool amIDead, Action onComplete) override;
    // Calls activeKovraVoice and then onComplete before returning. The night data, the role and
    // the flags are not read, so they do not change what happens here.
    void HandleNight(const Command::HandleNightCommandData& data, int silencedID, Logic::RoleList roleType, bool amIAlive, bool resetVertigo, Action activeKovraVoice, Action onComplete, bool zulmekKnowsOtherFascists) override;
    void HandleNight_Photon(int exitedPlayer, bool resetSpecialData, int dayNumber, int silencedID, Logic::RoleList roleType, bool amIAlive, bool resetVertigo, float commandTimer, Action activeKovraVoice, Action onComplete) override;
    // Both callbacks are moved on to the object that keeps the host timers; this class holds no
    // copy of them.
    void SetHostTimeoutCallbacks(Action onTimeout, BoolQuery amIHost) override;
    void AnnounceMayorAction(const std::map<int, std::vector<int>>& finalVotes, const Logic::MayorAbilityData& mayorAction, Action onComplete) override;
    void AnnounceVertigo(int vertigoPlayerId, Action onComplete) override;
    void AnnounceGreenPath(int exitPlayerId, int greenPathPlayerId, Action onComplete) override;
    void AnnounceBeautifulMind(const std::pair<int, Logic::RoleList>& beautifulMindData, int exitPlayerId, bool success, Action onComplete) override;
    void AnnounceRedCarpet(int exitPlayerId, int redCarpetPlayerId, Action onComplete) override;
    void AnnounceEndOfNight(const std::optional<Logic::Kovra::AbilityUse>& detectiveSuccess, bool showDetectiveInquiry, Action onComplete) override;
    void ShowReact(const std::string& react, int giverId) override;
    void StopHostTimerIfRequested(bool isStopHostTimer) override;
    void HideLastMoveMarks() override;
    void Wait(float time, Action onComplete) override;
    // time is in seconds, unlike the milliseconds of ReserveForAi. An empty doneAction is accepted
    // and does nothing.
    void WaitAndRun(float time, Action doneAction) override;
    void SetPlayerLeft(int leftPlayerId, bool state) override;
    void NotifyHostChanged(bool state) override;
    bool AreAllHostTimersActive() override;
    // Counts as a new set-up: a pointer obtained earlier from Abilities() is invalid afterwards.
    // gameData, state and players are not read, so gameModel must already hold the restored match.
    void RestoreGameScreen(Logic::GameModel& gameModel, int myId, const Logic::GameData& gameData, Command::GameStates state, Action doneAction, ReactAction reactCallback, ChallengeAction requestChallenge, ChallengeAction acceptChallenge, EmoteAction sendEmote, SpectatorsRoleQuery getSpectatorsRole, LastInquiryDateQuery getLastInquiryDate, Action sendKillRequest, const std::vector<Logic::PlayerData>& players, int presidentId, int chancellorId, Action reserveVoiceChat, RechargeAction rechargeSpeechTime, Action cancelVoiceChat, const VoiceEntryMap& playerVoiceChatData, bool zulmekKnowsFascists) override;
    void WaitForSeconds(float time, Action onComplete) override;
    void AnnounceMayorAction_Photon(const std::map<int, std::vector<int>>& finalVotes, const Logic::MayorAbilityData& mayorAction, Action onComplete, float commandTimer) override;
    void AnnounceFinalVoteResults_Photon(const ::BoardGame::Command::Kovra::AnnounceFinalVoteResultsData_Photon& data, bool canShowResult, Action onComplete, float commandTimer) override;
    void AnnounceLastMove_Photon(const std::pair<int, Command::LastMove>& selectorLastMove, int dayNumber, Action onComplete, float commandtimer) override;
    void AnnounceGreenPath_Photon(int exitPlayerId, int greenPathPlayerId, Action onComplete, float commandTimer) override;
    void AnnounceBeautifulMind_Photon(const std::pair<int, Logic::RoleList>& beautifulMindData, int exitPlayerId, bool success, Action onComplete, float commandTimer) override;
    void AnnounceRedCarpet_Photon(int exitPlayerId, int redCarpetPlayerId, Action onComplete, float commandTimer) override;
    void AnnounceNewDay_Photon(const Logic::DayAnnouncementData& data, const std::vector<int>& deadOfflines, int dayNumber, bool amIDead, Action onComplete, float commandTimer) override;
    void AnnounceFinalShot_Photon(int exitPlayerId, Action onComplete, float commandTimer) override;
    void AnnounceHandshakeSelect_Photon(const std::pair<int, int>& selectorSelected, Action finish, float commandTimer) override;
    void AnnounceHandshakeResult_Photon(int alonePlayer, bool isLoopResult, int role, Action finish, float commandTimer) override;
    void AnnounceStartVote_Photon(bool canIVote, Action finish, float commandTimer) override;
    void RestoreFromRejoinData_Photon(int myId, const Command::RejoinCommandData& data, ReactAction reactCallback, ChallengeAction requestChallenge, ChallengeAction acceptChallenge, EmoteAction sendEmote, SpectatorsRoleQuery getSpectatorsRole, LastInquiryDateQuery getLastInquiryDate, Action sendKillRequest, Action ignored, Action reserveVoiceChat, Action cancelVoiceChat) override;
    // The two callbacks have separate jobs: onVotingDurationFinished carries the bot's vote, when
    // canVote is true, and finish ends the step. Despite the first one's name, both are called
    // before the method returns.
    void WaitForElectChancellor(int currentPresidentId, int chancellorCandidateId, DateTime sendTime, BoolAction onVotingDurationFinished, Action finish, bool canVote, bool isSpecialElection) override;
    void WaitForElectChancellorAtTime(int currentPresidentId, int chancellorCandidateId, float utcNow, BoolAction onVotingDurationFinished) override;
    void ChangePresident(Action OnCompelete, int PlayerId, const Logic::VetoInfo& vetoInfo, bool isFirstPresident) override;
    void AnnounceChancellorCandidate(Action OnCompelete, int ChancellorCandidateId) override;
    // OnCompelete is called after the step's configured duration with one card discarded, and not
    // at all when canSelect is false. An empty offer still gets an answer, with nothing discarded.
    void WaitForPresidentDiscardCard(DateTime sentTime, bool canSelect, const Logic::PolicySelection& selection, PolicySelectionAction OnCompelete) override;
    // Timed from the moment of the call, because no send time is among the parameters; the same
    // holds for AnnounceElectionFailed.
    void AnnounceElectionSucceeded(Action doneAction, bool isSpecialElection) override;
    void AnnounceElectionFailed(int failedElectionCounter, Action doneAction, bool isSpecialElection) override;
    // The delayed answer keeps one card of the offer. It splits the cards even when it asks for a
    // veto, so the receiver has to look at vetoInfo.state before it treats the kept card as
    // enacted.
    void WaitForChancellorEnactPolicy(const Logic::PolicySelection& selection, DateTime sendTime, bool canSelect, PolicySelectionAction doneAction) override;
    void HideElectionCards() override;
    // The answer arrives at once with empty card lists, so a receiver that needs the cards must
    // have them from elsewhere. doneAction also runs when the first flag is false, so a call by
    // itself does not mean that an authorised president decided.
    void WaitForPresidentVetoDecision(bool amIAuthorizedToDeclineOrConfirmVeto, DateTime sendTime, PolicySelectionAction doneAction) override;
    void AnnounceInspectedPlayerCard(const AnnounceInspectedPlayerCardUiData& data, Action doneAction) override;
    void AnnounceExecutedPlayer(int presentPlayerId, int executedPlayerId, bool amIdead, Action onComplete) override;
    void AnnounceDeserterPlayers(const std::vector<int>& allFiredPlayerIds, Action onComplete) override;
    void AnnouncePlayerPartyCardToPresident(Logic::PartyType partyGroup, const WaitForSelectPlayerForInspectMessageData& result, const WaitForSelectPlayerForInspectUiData& uiData, Action onFinish) override;
    // The party passed to onComplete is drawn at random and can differ from the player's real one.
    // The answer does not wait for the timer.
    void WaitForPresidentSelectPlayerPartyGroup(const WaitForSelectPlayerForInspectUiData& uiData, PartyTypeAction onComplete) override;
    // Starts the reservation timer but asks for no turn; a bot makes its request in
    // StartConversation.
    void WaitForPlayerReserveVoiceChat(const WaitForPlayerReserveVoiceChatUiData& data) override;
    void AnnounceReservePlayerVoiceChat(const AnnounceReservePlayerVoiceChatUiData& data) override;
    void AnnounceRechargePlayerSpeechTime( const AnnounceRechargePlayerSpeechTimeForVoiceChatCommandUIData& data) override;
    void AnnounceSendEmote(const AnnounceSendEmoteCommandUIData& data) override;
    void AnnounceCancelReservePlayerVoiceChat(const AnnounceCancelReservePlayerVoiceChatUiData& data) override;
    // The callback travels inside data and runs before the call returns, as it does for
    // AnnounceSpecialElection, AnnounceCabinetElectionResult, EnactPolicyCard and
    // AnnounceChangedChancellor.
    void AnnounceSelectedPlayerForInspect(const AnnounceSelectedPlayerForInspectUiData& data) override;
    // doneAction is not called when data.canSelectPlayerType is false, so the caller must not wait
    // for it in that case.
    void WaitForPresidentDeclaresPlayerPartyType(const WaitForPresidentDeclaresPlayerPartyTypeUiData& data, PartyTypeAction doneAction) override;
    void AnnounceSpecialElection(const AnnounceSpecialElectionUiData& data) override;
    // The request for a turn goes out after a thinking delay and needs a bound match by then. If
    // data.IsAbleToReserve is false, the delay ends without a request.
    void StartConversation(const StartConversationUiData& data) override;
    // Unlike the other steps that carry their callback in data, this one runs it after a wait.
    void FinishConversation(const FinishConversationUiData& data) override;
    void AnnounceGovernmentCabinet(int dataPresidentId, int dataChancellorId, Action doneAction) override;
    void AnnounceCabinetElectionResult(const AnnounceCabinetElectionResultUiData& data) override;
    void EnactPolicyCard(const EnactPolicyCardUiData& data) override;
    void MoveChancellorCardsToBin() override;
    void AnnounceChangedChancellor(const AnnounceChangedChancellorUiData& data) override;
    void AnnouncePresidentVetoConfirmStatus(Action doneAction, bool isPresidentConfirm) override;

    // Waits randomTimeToWait ms on the simulated clock, then, when reserve is true, asks for
    // the bot's own speaking turn.
    void ReserveForAi(int randomTimeToWait, bool reserve);

    // Null until a match is bound. The caller borrows the model and must not delete it.
    Logic::GameModel* GameModel() const { return _gameModel; }
    // Null until a match is bound. The port keeps ownership, and the pointer is good until the
    // next bind or the end of the port, so fetch it again instead of storing it.
    AsyncAbilities* Abilities() const { return abilities_.get(); }
    // Reads back the flag that NotifyHostChanged sets; reading does not clear it.
    bool HasUnhandledHostChange() const { return hasUnHandledChangeHost; }

    // Applies a configured choice to the cards on offer: cards of the configured discarded
    // types go first, the rest are kept, `discard` cards in all. Only offered cards appear.
    static Logic::PolicySelection ApplyChoice(const Logic::PolicySelection& configured,
                                              const std::vector<Logic::PolicyCardModel>& offered, size_t discard);

private:
    // Sets both members below in one place, which keeps them on the same model. Code that assigned
    // _gameModel alone would leave the abilities tied to the earlier match.
    void BindModel(Logic::GameModel& model);

    // Borrowed, not owned: the port does not delete it.
    Logic::GameModel* _gameModel = nullptr;
    // Made for one particular model, so it is replaced at each bind and not reused. Null also
    // serves as the sign that no match is set up, which ReserveForAi tests before it asks for a
    // turn.
    std::unique_ptr<AsyncAbilities> abilities_;
};

}  // namespace BoardGame::Kovra::Port
