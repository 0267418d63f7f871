/*
 * Declares the steps by which a match is played out on the local player's screen, from set-up to
 * the end of the game. A step typically takes its data plus a callback, and the callback rather
 * than a return value tells the game flow that the step is over or hands back the player's choice.
 * Many steps come in two forms, a plain one and a _Photon one for the older transport, which often
 * adds a commandTimer. The private helpers at the end take the wait, or a photon flag, as a
 * parameter so that both forms can share one body. The role card controller and the final vote
 * fields are state kept on the port between calls.
 */
#pragma once
// The local player's common port: the match screen's side of the match set-up, the start,
// nights and mornings, the last-move cards, reacts, chat and the end. It derives from the
// bot's common port, which completes every step and keeps the host timers; the steps drawn
// here override it, and a step not drawn yet completes as the bot's does.
#include <memory>

#include "match/ports/AICommonPort.h"
#include "match/screen/ports/UIPortBase.h"

namespace BoardGame::Kovra::Screen {
// A forward declaration is enough because this header only holds a pointer to the class and
// returns a reference to it. Code that calls something through roleCards() must include the full
// definition itself.
class RoleCardPresenterController;
}

namespace BoardGame::Kovra::Port {

// Both bases offer members of the same name, so the using declarations below settle that the host
// timer calls and presenterManager mean the screen base's. Removing one can make an unqualified
// use ambiguous or bind it to another member.
class UICommonPort : public AICommonPort, public UIPortBase {
public:
    // The presenter manager comes by reference and so must exist before the port does. The popups
    // and the behaviour repository come as pointers, and the repository is const, so the port can
    // read behaviour data through it but not change it.
    UICommonPort(Screen::MainGamePresenterManager& presenterManager, Screen::MainGamePresenterManagerPopups* popups,
                 const Logic::AIBehaviorRepository* repository);
    // Overrides a virtual base destructor, so deleting the port through that base also runs this
    // class's clean-up.
    ~UICommonPort() override;

    using DateTime = AIPortBase::DateTime;
    using UIPortBase::presenterManager;
    using UIPortBase::hasUnHandledChangeHost;
    using UIPortBase::StopHostTimer;
    using UIPortBase::StartHostTimer;

    // The game model is passed as a non-const reference, so changes made to it here are seen by
    // the caller.
    void SetupGameScreen(Logic::GameModel& gameModel, Action doneAction) override;
    void StartGame(const Command::StartGameCommandData& data, int myId, const std::vector<int>& mySides,
                   Action onComplete, bool zulmekKnowsOtherFascists) override;
    // Takes the roles, day number and sides one by one instead of a command data object, and gets
    // no zulmekKnowsOtherFascists flag. A value for the zulmekKnows parameter of IntroNight
    // therefore has to be settled on this path.
    void StartGame_Photon(const std::vector<Logic::RoleList>& roles, int dayNumber, int myId,
                          const std::vector<int>& mySides, Action onComplete) override;
    // This declaration hides the one brought in by the using line above, and it also answers
    // virtual calls made through the base. The qualified name matters: an unqualified
    // StopHostTimer() here would call itself without end.
    void StopHostTimer() override { UIPortBase::StopHostTimer(); }

    // activeKovraVoice and onComplete have the same type and stand side by side, so swapping them
    // compiles. Keep the order: the voice callback first, the completion second.
    void HandleNight(const Command::HandleNightCommandData& data, int silencedID, Logic::RoleList roleType,
                     bool amIAlive, bool resetVertigo, Action activeKovraVoice, Action onComplete,
                     bool zulmekKnowsOtherFascists) override;
    void HandleNight_Photon(int exitedPlayer, bool resetSpecialData, int dayNumber, int silencedID,
                            Logic::RoleList roleType, bool amIAlive, bool resetVertigo, float commandTimer,
                            Action activeKovraVoice, Action onComplete) override;
    // detectiveSuccess may be empty, so test it before reading the ability use.
    // showDetectiveInquiry is a separate flag and is not implied by a value being present.
    void AnnounceEndOfNight(const std::optional<Logic::Kovra::AbilityUse>& detectiveSuccess,
                            bool showDetectiveInquiry, Action onComplete) override;
    // The night's dead and the offline dead arrive as two separate lists, and either may be empty.
    // StartDay defaults commandTimer to -1 and its dead list to empty, so a day without a
    // transport wait can leave both out; passing a dead list means passing the timer too.
    void AnnounceNewDay(const std::vector<int>& lastNightKilledIds, int silencedId, bool hasDieHardInquired,
                        const std::vector<int>& deadOfflines, int dayNumber, bool amIDead,
                        Action onComplete) override;
    void ShowLastMoveCards(float spentTime, int exitPlayerId, const LastMoveOffer& lastMoves, bool canSelect,
                           LastMoveAction onComplete) override;
    // Differs from ShowLastMoveCards only by the trailing commandtime. LastMoveChoice takes both a
    // spentTime and a duration, so time already used up stays apart from the length of the choice.
    void WaitForLastMoveSelect(float spentTime, int exitPlayerId, const LastMoveOffer& lastMoves, bool canSelect,
                               LastMoveAction onComplete, float commandtime) override;
    void AnnounceLastMove(const std::pair<int, Command::LastMove>& selectorLastMove, int dayNumber,
                          Action onComplete) override;
    // Green path and red carpet both come down to an exiting player and one target, the shape
    // TargetCard takes, with its opCode telling the cards apart. Both ids are plain ints, exiting
    // player first, so a swapped call still compiles.
    void AnnounceGreenPath(int exitPlayerId, int greenPathPlayerId, Action onComplete) override;
    void AnnounceRedCarpet(int exitPlayerId, int redCarpetPlayerId, Action onComplete) override;
    void AnnounceVertigo(int vertigoPlayerId, Action onComplete) override;
    void AnnounceFinalShot(int exitPlayerId, Action onComplete) override;
    void AnnounceBeautifulMind(const std::pair<int, Logic::RoleList>& beautifulMindData, int exitPlayerId,
                               bool success, Action onComplete) override;
    void HideLastMoveMarks() override;
    void AnnounceLastMove_Photon(const std::pair<int, Command::LastMove>& selectorLastMove, int dayNumber,
                                 Action onComplete, float commandtimer) override;
    void AnnounceGreenPath_Photon(int exitPlayerId, int greenPathPlayerId, Action onComplete,
                                  float commandTimer) override;
    void AnnounceRedCarpet_Photon(int exitPlayerId, int redCarpetPlayerId, Action onComplete,
                                  float commandTimer) override;
    void AnnounceBeautifulMind_Photon(const std::pair<int, Logic::RoleList>& beautifulMindData, int exitPlayerId,
                                      bool success, Action onComplete, float commandTimer) override;
    // The day's announcement data comes as one object here, while the offline dead remain a
    // separate list as in AnnounceNewDay.
    void AnnounceNewDay_Photon(const Logic::DayAnnouncementData& data, const std::vector<int>& deadOfflines,
                               int dayNumber, bool amIDead, Action onComplete, float commandTimer) override;
    void AnnounceFinalShot_Photon(int exitPlayerId, Action onComplete, float commandTimer) override;
    void AnnounceSendEmote(const AnnounceSendEmoteCommandUIData& data) override;

    // ---- day speeches, challenges and votes ----
    void ActivateVoice_Photon(int currentSpeakerId, int nextSpeakerId, bool canEmotion, bool canChallenge,
                              bool isChallenge, bool isDefence,
                              const std::optional<std::vector<int>>& handshakeSpeakers) override;
    // canGiveChallenge is a query rather than a bool, so the answer can be asked for when it is
    // needed instead of being fixed when the step begins.
    void AnnounceChallenge(int getter, bool amICurrentSpeaker, BoolQuery canGiveChallenge) override;
    void SetChallengeSpeaker(int getter) override;
    // The getter comes before the giver; both are ints, so the compiler will not catch a reversed
    // pair.
    void SetChallengeSpeaker_Photon(int getter, int giver) override;
    void AnnounceStartVote(bool canIVote, Action finish) override;
    void AnnounceStartVote_Photon(bool canIVote, Action finish, float commandTimer) override;
    void WaitForVote(int toBeVoted, int nextToBeVoted, bool canIVote, float spentTime, IntAction finish,
                     const DefenceInfo& inDefences, float timer, int defaultSelect) override;
    // commandTimer stands before spentTime here, while other _Photon steps put it last. Three
    // float parameters in this list convert freely into each other, so check the positions when
    // adding a call.
    void WaitForVote_Photon(int toBeVoted, int nextToBeVoted, bool canIVote, float commandTimer, float spentTime,
                            IntAction finish, const DefenceInfo& inDefences, float timer, int defaultSelect) override;
    void UpdateVotes(int voter, const std::vector<int>& inDefencePlayers) override;
    void AnnounceInitialVoteResults(const std::vector<int>& inDefencePlayerIds, Action onComplete) override;
    // Has the same parameters as the plain form: the suffix does not always bring a commandTimer.
    void AnnounceInitialVoteResults_Photon(const std::vector<int>& inDefencePlayerIds, Action onComplete) override;
    void AnnounceFinalVoteResults(const Command::AnnounceFinalVoteResultsCommandData& data, bool canShowResult,
                                  Action onComplete) override;
    void AnnounceMayorAction(const std::map<int, std::vector<int>>& finalVotes,
                             const Logic::MayorAbilityData& mayorAction, Action onComplete) override;
    void AnnounceMayorAction_Photon(const std::map<int, std::vector<int>>& finalVotes,
                                    const Logic::MayorAbilityData& mayorAction, Action onComplete,
                                    float commandTimer) override;
    void AnnounceRandomExit(int exitId, const std::vector<int>& equalVotes, Action finish) override;
    void AnnounceHandshakeSelect(const std::pair<int, int>& selectorSelected, Action finish) override;
    void AnnounceHandshakeSelect_Photon(const std::pair<int, int>& selectorSelected, Action finish,
                                        float commandTimer) override;
    // The role is a plain int here, not the Logic::RoleList used by the night steps, so using it
    // as a role takes an explicit conversion.
    void AnnounceHandshakeResult(int alonePlayer, bool isLoopResult, int role, Action finish) override;
    void AnnounceHandshakeResult_Photon(int alonePlayer, bool isLoopResult, int role, Action finish,
                                        float commandTimer) override;
    void ShowExitedPlayer(int lastExited) override;

    // ---- government steps of the policy-card game ----
    void ChangePresident(Action OnCompelete, int PlayerId, const Logic::VetoInfo& vetoInfo,
                         bool isFirstPresident) override;
    // In this group the callback's place varies: ChangePresident takes it first, this step takes
    // it before the candidate id, and others take it last.
    void AnnounceChancellorCandidate(Action OnCompelete, int ChancellorCandidateId) override;
    // Two callbacks with different jobs: onVotingDurationFinished carries a bool, finish carries
    // nothing. The step gets a send time rather than a duration, and RemainingTime turns such a
    // time into what is left: a phase of 30 seconds sent 12 seconds ago has 18 left.
    void WaitForElectChancellor(int currentPresidentId, int chancellorCandidateId, DateTime sendTime,
                                BoolAction onVotingDurationFinished, Action finish, bool canVote,
                                bool isSpecialElection) override;
    void ShowElectionVotes(const std::vector<Command::PlayerVoteData>& playerVoteData) override;
    // The counterpart of ShowElectionVotes. Neither takes a callback, so the caller has to order
    // the two itself.
    void HideElectionCards() override;
    void AnnounceElectionSucceeded(Action doneAction, bool isSpecialElection) override;
    // Shares its flag and callback with AnnounceElectionSucceeded, which is what ElectionOutcome
    // takes. The helper has no parameter for the failure counter, so the counter has to be dealt
    // with outside it.
    void AnnounceElectionFailed(int failedElectionCounter, Action doneAction, bool isSpecialElection) override;
    void AnnounceCabinetElectionResult(const AnnounceCabinetElectionResultUiData& data) override;
    void AnnounceGovernmentCabinet(int dataPresidentId, int dataChancellorId, Action doneAction) override;
    void AnnounceChangedChancellor(const AnnounceChangedChancellorUiData& data) override;
    void AnnounceSpecialElection(const AnnounceSpecialElectionUiData& data) override;
    void AnnounceExecutedPlayer(int presentPlayerId, int executedPlayerId, bool amIdead, Action onComplete) override;
    void AnnounceDeserterPlayers(const std::vector<int>& allFiredPlayerIds, Action onComplete) override;

    // ---- policy cards, veto and inspections ----
    void WaitForPresidentDiscardCard(DateTime sentTime, bool canSelect, const Logic::PolicySelection& selection,
                                     PolicySelectionAction OnCompelete) override;
    // The answer goes back as a PolicySelection, the same type as the offer. For an offer of cards
    // A, B and C, DefaultPolicySelection gives A discarded, B and C kept. It is static, so it
    // depends on the offer and not on the port's state.
    void WaitForChancellorEnactPolicy(const Logic::PolicySelection& selection, DateTime sendTime, bool canSelect,
                                      PolicySelectionAction doneAction) override;
    void WaitForPresidentVetoDecision(bool amIAuthorizedToDeclineOrConfirmVeto, DateTime sendTime,
                                      PolicySelectionAction doneAction) override;
    void AnnouncePresidentVetoConfirmStatus(Action doneAction, bool isPresidentConfirm) override;
    void EnactPolicyCard(const EnactPolicyCardUiData& data) override;
    void ShowInspectTop3Cards(const InspectTop3CardsUiData& data, Action doneAction) override;
    void AnnounceSelectedPlayerForInspect(const AnnounceSelectedPlayerForInspectUiData& data) override;
    void WaitForPresidentDeclaresPlayerPartyType(const WaitForPresidentDeclaresPlayerPartyTypeUiData& data,
                                                 PartyTypeAction doneAction) override;
    void AnnounceInspectedPlayerCard(const AnnounceInspectedPlayerCardUiData& data, Action doneAction) override;
    // The answer when the player does nothing: the first card discarded, the rest kept.
    static Logic::PolicySelection DefaultPolicySelection(const Logic::PolicySelection& offer);

    // ---- conversation ----
    void StartConversation(const StartConversationUiData& data) override;
    void WaitForPlayerReserveVoiceChat(const WaitForPlayerReserveVoiceChatUiData& data) override;
    void AnnounceReservePlayerVoiceChat(const AnnounceReservePlayerVoiceChatUiData& data) override;
    void AnnounceCancelReservePlayerVoiceChat(const AnnounceCancelReservePlayerVoiceChatUiData& data) override;
    void AnnounceRechargePlayerSpeechTime(const AnnounceRechargePlayerSpeechTimeForVoiceChatCommandUIData& data) override;
    // Unlike the other conversation steps, this one has a callback of its own, and that callback
    // carries a bool, so the caller must handle both values.
    void ActivateVoice(const ActivateVoiceUiData& data, BoolAction doneAction) override;
    void FinishConversation(const FinishConversationUiData& data) override;
    // The configured seconds of a phase less those since its send time, whole.
    static float RemainingTime(float duration, DateTime sendTime);

    // ---- rejoin and host timer ----
    void RestoreGameScreen(Logic::GameModel& gameModel, int myId, const Logic::GameData& gameData,
                           Command::GameStates state, Action doneAction, ReactAction reactCallback,
                           ChallengeAction requestChallenge, ChallengeAction acceptChallenge, EmoteAction sendEmote,
                           SpectatorsRoleQuery getSpectatorsRole, LastInquiryDateQuery getLastInquiryDate,
                           Action sendKillRequest, const std::vector<Logic::PlayerData>& players, int presidentId,
                           int chancellorId, Action reserveVoiceChat, RechargeAction rechargeSpeechTime,
                           Action cancelVoiceChat, const VoiceEntryMap& playerVoiceChatData,
                           bool zulmekKnowsFascists) override;
    // The flag is the request itself, so a caller can pass it on as received without branching
    // first.
    void StopHostTimerIfRequested(bool isStopHostTimer) override;
    bool AreAllHostTimersActive() override;
    void NotifyHostChanged(bool state) override;

    void ShowReact(const std::string& react, int giverId) override;
    void SetPlayerLeft(int leftPlayerId, bool state) override;
    // Takes the time as a float instead of a DateTime, so RemainingTime cannot be applied to it
    // directly. It also has no finish callback; the bool result is the only thing reported back.
    void WaitForElectChancellorAtTime(int currentPresidentId, int chancellorCandidateId, float utcNow,
                                      BoolAction onVotingDurationFinished) override;
    // hasKovraWon is an int while amIWon is a bool. Do not reduce the first to a truth test
    // without checking which values its callers pass.
    void FinishGame(const Command::ICommand* sender, int hasKovraWon, Action finish, bool amIWon,
                    const FinishGameUiData& uiData, ChatMessageAction messageAction,
                    Action getHistoryAction) override;

    // Call this only after roleCards_ has been set, because a reference cannot stand for a null
    // pointer.
    Screen::RoleCardPresenterController& roleCards() { return *roleCards_; }
    // The step that sends the local player's kill request (bound at set-up).
    Action sendKillRequest;
    // These two fields outlive a single call, so whatever one read-out leaves in them is still
    // there when the next begins. They are public, so code outside the port can change them too.
    std::vector<int> finalVotesKeys;
    int finalVoteCout = 0;

private:
    // Takes the same map type that RestoreGameScreen receives as playerVoiceChatData, so voice
    // state can be put back on the seats after a rejoin.
    void SeatsVoiceData(const VoiceEntryMap& data);
    void SpeakerOptionsOff();
    void ElectionOutcome(bool succeeded, bool special, Action doneAction);
    void SpeakerReset();
    // What follows the announcement is passed in as start, so it need not run before this call
    // returns.
    void SpeakerAnnouncement(bool canSpeak, int speakerId, Action start);
    // The wait is a parameter because only AnnounceStartVote_Photon is given a commandTimer; the
    // plain form has to supply its own.
    void StartVote(bool canIVote, float wait, Action finish);
    void Vote(int toBeVoted, int nextToBeVoted, bool canIVote, float spentTime, float duration, IntAction finish,
              const DefenceInfo& inDefences, int defaultSelect);
    // Reads the final votes out, last key first; then `done` after `wait`.
    void FinalVoteReadOut(const std::map<int, std::vector<int>>& finalVotes, float wait, Action done);
    // The map is taken by value on purpose of lifetime: the read-out goes on over waits, when the
    // map that FinalVoteReadOut got by reference may be gone. A std::map keeps its keys ascending,
    // so votes under 2, 5 and 7 are read as 7, 5, 2.
    void NextFinalVote(std::map<int, std::vector<int>> finalVotes, float wait, Action done);
    void MayorDecision(const std::map<int, std::vector<int>>& finalVotes, const Logic::MayorAbilityData& mayorAction,
                       float wait, Action onComplete);
    void IntroNight(const std::vector<Logic::RoleList>& roles, bool zulmekKnows, int dayNumber, bool photon,
                    Action onComplete);
    // The day start; the older transport's waits commandTimer and first shows its dead.
    void StartDay(int dayNumber, bool amIDead, const std::string& text, int silencedId, bool insomnia,
                  Action onComplete, float commandTimer = -1, std::vector<int> dead = {});
    // The wait and the photon flag are separate, so the transport is not to be deduced from the
    // length of the wait.
    void LastMoveAnnouncement(const std::pair<int, Command::LastMove>& selectorLastMove, int dayNumber,
                              Action onComplete, float wait, bool photon);
    void TargetCard(int exitPlayerId, int target, int opCode, float wait, Action onComplete);
    // Takes what HandleNight_Photon receives except resetVertigo and commandTimer, so those two
    // must be handled by the caller.
    void NightStart(int exitedPlayer, bool resetSpecialData, int dayNumber, int silencedID, Logic::RoleList roleType,
                    bool amIAlive, Action activeKovraVoice, Action onComplete);
    void LastMoveChoice(float spentTime, float duration, int exitPlayerId, const LastMoveOffer& lastMoves,
                        bool canSelect, LastMoveAction onComplete);

    // A raw pointer, null until assigned. Destroying the port does not by itself delete the
    // controller, so its lifetime has to be managed explicitly.
    Screen::RoleCardPresenterController* roleCards_ = nullptr;
};

}  // namespace BoardGame::Kovra::Port
