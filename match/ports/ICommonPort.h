/*
 * Declares the calls through which the match logic drives one player's side: setting up or
 * restoring the screen, speech and challenges, votes, last moves, night and day, elections, policy
 * cards and voice chat. Control goes out through a call and answers come back through the callback
 * passed with it, except for AreAllHostTimersActive, which returns its result directly. Many steps
 * exist in a plain form and a _Photon form, the latter often with an extra commandTimer. The
 * interface holds no state, so the order of steps rests with the caller, and whatever must be
 * remembered between calls rests with the implementation.
 */
#pragma once
// The widest port between the match logic and whatever stands in for a player (the match
// screen or a bot). Every operation is one-way; where the logic needs an answer or must know
// that a step is over it passes a callback, and an implementation calls it exactly once.
// Player ids are 0-based seats, -1 is nobody; durations are seconds.
#include <functional>
#include <map>
#include <optional>
#include <string>
#include <utility>
#include <vector>

// The game model first: its own references to this namespace must be read before the rules
// area opens a namespace of the same short name.
#include "match/engine/GameModel.h"
#include "match/commands/CommandRecords.h"
#include "match/commands/GameStates.h"
#include "match/commands/MatchSetupCommandData.h"
#include "match/commands/NightCommandData.h"
#include "match/commands/VotingCommandData.h"
#include "match/engine/PlayerRecords.h"
#include "match/engine/PolicyStateModels.h"
#include "match/ports/PortUiData.h"
#include "match/rules/LastMoveConfig.h"
#include "match/rules/NightResultsData.h"
#include "match/rules/PlayerRole.h"
#include "match/rules/RoleList.h"

namespace BoardGame::Command {
// Only FinishGame uses this type, and only as a pointer, so a forward declaration is enough and
// this header need not pull in the command classes. An implementation that reads the sender must
// include the full definition itself. Being a raw pointer, the parameter can carry null and does
// not by its type hand over ownership.
class ICommand;
// Only RestoreFromRejoinData_Photon takes this type, by const reference, so the name alone is
// enough here. That operation has no completion callback, unlike RestoreGameScreen, so a caller
// gets no signal from it that the restore is over. Its last four parameters are all plain Action
// values: sendKillRequest, ignored, reserveVoiceChat and cancelVoiceChat. Swapping two of them
// still compiles, so check their positions at each call and override.
class RejoinCommandData;
}  // namespace BoardGame::Command

// The older records' namespace. Inside BoardGame::Command it hides BoardGame::Kovra, so it
// names the ports' namespace as its own Port.
namespace BoardGame::Kovra::Port {
}
namespace BoardGame::Command::Kovra {
// Declared in BoardGame::Command::Kovra, not in BoardGame::Kovra, which is why
// AnnounceFinalVoteResults_Photon spells the type from the global scope with a leading "::". The
// plain AnnounceFinalVoteResults takes a different record, AnnounceFinalVoteResultsCommandData, so
// the two forms cannot share an argument without converting it. The alias below needs its target
// namespace to be declared already, and the empty namespace block above guarantees that whatever
// the includes bring in.
class AnnounceFinalVoteResultsData_Photon;
namespace Port = ::BoardGame::Kovra::Port;
}  // namespace BoardGame::Command::Kovra

namespace BoardGame::Logic {
// SetupGameScreen and RestoreGameScreen take the model by non-const reference, so an
// implementation can change it and can keep its address; if it does keep it, the model must
// outlive that use. Both also take a doneAction, which tells the logic that the screen is ready,
// so finishing the work without calling it leaves the caller without that signal.
class GameModel;
}

namespace BoardGame::Kovra::Port {

// Each operation is pure virtual, so adding one or changing a signature breaks every concrete port
// until it follows. Callbacks come by value and can be kept until the step ends; data passed by
// const reference may be gone once the call returns, so copy what a delayed step needs. Argument
// order varies: ChangePresident takes its callback first, AnnounceGreenPath last. Neighbouring ids
// share a type: for exit player 3 and green path player 5, AnnounceGreenPath(5, 3, ...) compiles
// and reverses the roles. In the optional parameters, an absent value is distinct from an empty
// list or a default record.
class ICommonPort {
public:
    // Virtual so that an implementation can be destroyed through a pointer to this interface.
    // BotPorts does not need that: it holds its AICommonPort as a member and hands out a plain
    // reference from Common(). Whoever receives that reference must neither delete it nor use it
    // after the BotPorts object is gone. Callbacks that an implementation still holds when it is
    // destroyed are its own concern, since the interface has no general cancel operation;
    // StopHostTimer and StopHostTimerIfRequested speak only of the host timer.
    virtual ~ICommonPort() = default;

    /* 0 */ virtual void ShowElectionVotes(const std::vector<Command::PlayerVoteData>& playerVoteData) = 0;
    /* 1 */ virtual void RefreshDeckCounts() = 0;
    /* 2 */ virtual void AnnounceChallenge(int getter, bool amICurrentSpeaker, BoolQuery canGiveChallenge) = 0;
    /* 3 */ virtual void WaitForVote(int toBeVoted, int nextToBeVoted, bool canIVote, float spentTime,
                                     IntAction finish, const DefenceInfo& inDefences, float timer,
                                     int defaultSelect) = 0;
    /* 4 */ virtual void WaitForVote_Photon(int toBeVoted, int nextToBeVoted, bool canIVote, float commandTimer,
                                            float spentTime, IntAction finish, const DefenceInfo& inDefences,
                                            float timer, int defaultSelect) = 0;
    /* 5 */ virtual void ActivateVoice(const ActivateVoiceUiData& data, BoolAction doneAction) = 0;
    /* 6 */ virtual void ActivateVoice_Photon(int currentSpeakerId, int nextSpeakerId, bool canEmotion,
                                              bool canChallenge, bool isChallenge, bool isDefence,
                                              const std::optional<std::vector<int>>& handshakeSpeakers) = 0;
    /* 7 */ virtual void ShowInspectTop3Cards(const InspectTop3CardsUiData& data, Action doneAction) = 0;
    /* 8 */ virtual void SetupGameScreen(Logic::GameModel& gameModel, Action doneAction) = 0;
    /* 9 */ virtual void StopHostTimer() = 0;
    /* 10 */ virtual void StartGame(const Command::StartGameCommandData& data, int myId,
                                    const std::vector<int>& mySides, Action onComplete,
                                    bool zulmekKnowsOtherFascists) = 0;
    /* 11 */ virtual void StartGame_Photon(const std::vector<Logic::RoleList>& roles, int dayNumber, int myId,
                                           const std::vector<int>& mySides, Action onComplete) = 0;
    /* 12 */ virtual void AnnounceRandomExit(int exitId, const std::vector<int>& equalVotes, Action finish) = 0;
    /* 13 */ virtual void ShowLastMoveCards(float spentTime, int exitPlayerId, const LastMoveOffer& lastMoves,
                                            bool canSelect, LastMoveAction onComplete) = 0;
    /* 14 */ virtual void WaitForLastMoveSelect(float spentTime, int exitPlayerId, const LastMoveOffer& lastMoves,
                                                bool canSelect, LastMoveAction onComplete, float commandtime) = 0;
    /* 15 */ virtual void FinishGame(const Command::ICommand* sender, int hasKovraWon, Action finish, bool amIWon,
                                     const FinishGameUiData& uiData, ChatMessageAction messageAction,
                                     Action getHistoryAction) = 0;
    /* 16 */ virtual void ShowChatMessage(const Logic::ChatMessage& message, Action finish) = 0;
    /* 17 */ virtual void ShowChatHistory(const std::vector<Logic::ChatMessage>& messages, Action finish) = 0;
    /* 18 */ virtual void SetChallengeSpeaker_Photon(int getter, int giver) = 0;
    /* 19 */ virtual void SetChallengeSpeaker(int getter) = 0;
    /* 20 */ virtual void AnnounceLastMove(const std::pair<int, Command::LastMove>& selectorLastMove, int dayNumber,
                                           Action onComplete) = 0;
    /* 21 */ virtual void AnnounceStartVote(bool canIVote, Action finish) = 0;
    /* 22 */ virtual void AnnounceHandshakeResult(int alonePlayer, bool isLoopResult, int role, Action finish) = 0;
    /* 23 */ virtual void UpdateVotes(int voter, const std::vector<int>& inDefencePlayers) = 0;
    /* 24 */ virtual void AnnounceHandshakeSelect(const std::pair<int, int>& selectorSelected, Action finish) = 0;
    /* 25 */ virtual void AnnounceInitialVoteResults_Photon(const std::vector<int>& inDefencePlayerIds,
                                                            Action onComplete) = 0;
    /* 26 */ virtual void AnnounceInitialVoteResults(const std::vector<int>& inDefencePlayerIds, Action onComplete) = 0;
    /* 27 */ virtual void ShowExitedPlayer(int lastExited) = 0;
    /* 28 */ virtual void AnnounceFinalShot(int exitPlayerId, Action onComplete) = 0;
    /* 29 */ virtual void AnnounceFinalVoteResults(const Command::AnnounceFinalVoteResultsCommandData& data,
                                                   bool canShowResult, Action onComplete) = 0;
    /* 30 */ virtual void AnnounceNewDay(const std::vector<int>& lastNightKilledIds, int silencedId,
                                         bool hasDieHardInquired, const std::vector<int>& deadOfflines, int dayNumber,
                                         bool amIDead, Action onComplete) = 0;
    /* 31 */ virtual void HandleNight(const Command::HandleNightCommandData& data, int silencedID,
                                      Logic::RoleList roleType, bool amIAlive, bool resetVertigo,
                                      Action activeKovraVoice, Action onComplete, bool zulmekKnowsOtherFascists) = 0;
    /* 32 */ virtual void HandleNight_Photon(int exitedPlayer, bool resetSpecialData, int dayNumber, int silencedID,
                                             Logic::RoleList roleType, bool amIAlive, bool resetVertigo,
                                             float commandTimer, Action activeKovraVoice, Action onComplete) = 0;
    /* 33 */ virtual void SetHostTimeoutCallbacks(Action onTimeout, BoolQuery amIHost) = 0;
    /* 34 */ virtual void AnnounceMayorAction(const std::map<int, std::vector<int>>& finalVotes,
                                              const Logic::MayorAbilityData& mayorAction, Action onComplete) = 0;
    /* 35 */ virtual void AnnounceVertigo(int vertigoPlayerId, Action onComplete) = 0;
    /* 36 */ virtual void AnnounceGreenPath(int exitPlayerId, int greenPathPlayerId, Action onComplete) = 0;
    /* 37 */ virtual void AnnounceBeautifulMind(const std::pair<int, Logic::RoleList>& beautifulMindData,
                                                int exitPlayerId, bool success, Action onComplete) = 0;
    /* 38 */ virtual void AnnounceRedCarpet(int exitPlayerId, int redCarpetPlayerId, Action onComplete) = 0;
    /* 39 */ virtual void AnnounceEndOfNight(const std::optional<Logic::Kovra::AbilityUse>& detectiveSuccess,
                                             bool showDetectiveInquiry, Action onComplete) = 0;
    /* 40 */ virtual void ShowReact(const std::string& react, int giverId) = 0;
    /* 41 */ virtual void StopHostTimerIfRequested(bool isStopHostTimer) = 0;
    /* 42 */ virtual void HideLastMoveMarks() = 0;
    /* 43 */ virtual void Wait(float time, Action onComplete) = 0;
    /* 44 */ virtual void WaitAndRun(float time, Action doneAction) = 0;
    /* 45 */ virtual void SetPlayerLeft(int leftPlayerId, bool state) = 0;
    /* 46 */ virtual void NotifyHostChanged(bool state) = 0;
    /* 47 */ virtual bool AreAllHostTimersActive() = 0;
    /* 48 */ virtual void RestoreGameScreen(Logic::GameModel& gameModel, int myId, const Logic::GameData& gameData,
                                            Command::GameStates state, Action doneAction, ReactAction reactCallback,
                                            ChallengeAction requestChallenge, ChallengeAction acceptChallenge,
                                            EmoteAction sendEmote, SpectatorsRoleQuery getSpectatorsRole,
                                            LastInquiryDateQuery getLastInquiryDate, Action sendKillRequest,
                                            const std::vector<Logic::PlayerData>& players, int presidentId,
                                            int chancellorId, Action reserveVoiceChat,
                                            RechargeAction rechargeSpeechTime, Action cancelVoiceChat,
                                            const VoiceEntryMap& playerVoiceChatData, bool zulmekKnowsFascists) = 0;
    /* 49 */ virtual void WaitForSeconds(float time, Action onComplete) = 0;
    /* 50 */ virtual void AnnounceMayorAction_Photon(const std::map<int, std::vector<int>>& finalVotes,
                                                     const Logic::MayorAbilityData& mayorAction, Action onComplete,
                                                     float commandTimer) = 0;
    /* 51 */ virtual void AnnounceFinalVoteResults_Photon(const ::BoardGame::Command::Kovra::AnnounceFinalVoteResultsData_Photon& data,
                                                          bool canShowResult, Action onComplete,
                                                          float commandTimer) = 0;
    /* 52 */ virtual void AnnounceLastMove_Photon(const std::pair<int, Command::LastMove>& selectorLastMove,
                                                  int dayNumber, Action onComplete, float commandtimer) = 0;
    /* 53 */ virtual void AnnounceGreenPath_Photon(int exitPlayerId, int greenPathPlayerId, Action onComplete,
                                                   float commandTimer) = 0;
    /* 54 */ virtual void AnnounceBeautifulMind_Photon(const std::pair<int, Logic::RoleList>& beautifulMindData,
                                                       int exitPlayerId, bool success, Action onComplete,
                                                       float commandTimer) = 0;
    /* 55 */ virtual void AnnounceRedCarpet_Photon(int exitPlayerId, int redCarpetPlayerId, Action onComplete,
                                                   float commandTimer) = 0;
    /* 56 */ virtual void AnnounceNewDay_Photon(const Logic::DayAnnouncementData& data,
                                                const std::vector<int>& deadOfflines, int dayNumber, bool amIDead,
                                                Action onComplete, float commandTimer) = 0;
    /* 57 */ virtual void AnnounceFinalShot_Photon(int exitPlayerId, Action onComplete, float commandTimer) = 0;
    /* 58 */ virtual void AnnounceHandshakeSelect_Photon(const std::pair<int, int>& selectorSelected, Action finish,
                                                         float commandTimer) = 0;
    /* 59 */ virtual void AnnounceHandshakeResult_Photon(int alonePlayer, bool isLoopResult, int role, Action finish,
                                                         float commandTimer) = 0;
    /* 60 */ virtual void AnnounceStartVote_Photon(bool canIVote, Action finish, float commandTimer) = 0;
    /* 61 */ virtual void RestoreFromRejoinData_Photon(int myId, const Command::RejoinCommandData& data,
                                                      ReactAction reactCallback, ChallengeAction requestChallenge,
                                                      ChallengeAction acceptChallenge, EmoteAction sendEmote,
                                                      SpectatorsRoleQuery getSpectatorsRole,
                                                      LastInquiryDateQuery getLastInquiryDate,
                                                      Action sendKillRequest, Action ignored,
                                                      Action reserveVoiceChat, Action cancelVoiceChat) = 0;
    /* 62 */ virtual void WaitForElectChancellor(int currentPresidentId, int chancellorCandidateId, DateTime sendTime,
                                                 BoolAction onVotingDurationFinished, Action finish, bool canVote,
                                                 bool isSpecialElection) = 0;
    // Not implemented on any side: throws.
    /* 63 */ virtual void WaitForElectChancellorAtTime(int currentPresidentId, int chancellorCandidateId,
                                                       float utcNow, BoolAction onVotingDurationFinished) = 0;
    /* 64 */ virtual void ChangePresident(Action OnCompelete, int PlayerId, const Logic::VetoInfo& vetoInfo,
                                          bool isFirstPresident) = 0;
    /* 65 */ virtual void AnnounceChancellorCandidate(Action OnCompelete, int ChancellorCandidateId) = 0;
    /* 66 */ virtual void WaitForPresidentDiscardCard(DateTime sentTime, bool canSelect,
                                                      const Logic::PolicySelection& selection,
                                                      PolicySelectionAction OnCompelete) = 0;
    /* 67 */ virtual void AnnounceElectionSucceeded(Action doneAction, bool isSpecialElection) = 0;
    /* 68 */ virtual void AnnounceElectionFailed(int failedElectionCounter, Action doneAction,
                                                 bool isSpecialElection) = 0;
    /* 69 */ virtual void WaitForChancellorEnactPolicy(const Logic::PolicySelection& selection, DateTime sendTime,
                                                      bool canSelect, PolicySelectionAction doneAction) = 0;
    /* 70 */ virtual void HideElectionCards() = 0;
    /* 71 */ virtual void WaitForPresidentVetoDecision(bool amIAuthorizedToDeclineOrConfirmVeto, DateTime sendTime,
                                                       PolicySelectionAction doneAction) = 0;
    /* 72 */ virtual void AnnounceInspectedPlayerCard(const AnnounceInspectedPlayerCardUiData& data,
                                                      Action doneAction) = 0;
    /* 73 */ virtual void AnnounceExecutedPlayer(int presentPlayerId, int executedPlayerId, bool amIdead,
                                                 Action onComplete) = 0;
    /* 74 */ virtual void AnnounceDeserterPlayers(const std::vector<int>& allFiredPlayerIds, Action onComplete) = 0;
    /* 75 */ virtual void AnnouncePlayerPartyCardToPresident(Logic::PartyType partyGroup,
                                                             const WaitForSelectPlayerForInspectMessageData& result,
                                                             const WaitForSelectPlayerForInspectUiData& uiData,
                                                             Action onFinish) = 0;
    /* 76 */ virtual void WaitForPresidentSelectPlayerPartyGroup(const WaitForSelectPlayerForInspectUiData& uiData,
                                                                 PartyTypeAction onComplete) = 0;
    /* 77 */ virtual void WaitForPlayerReserveVoiceChat(const WaitForPlayerReserveVoiceChatUiData& data) = 0;
    /* 78 */ virtual void AnnounceReservePlayerVoiceChat(const AnnounceReservePlayerVoiceChatUiData& data) = 0;
    /* 79 */ virtual void AnnounceRechargePlayerSpeechTime(
        const AnnounceRechargePlayerSpeechTimeForVoiceChatCommandUIData& data) = 0;
    /* 80 */ virtual void AnnounceSendEmote(const AnnounceSendEmoteCommandUIData& data) = 0;
    /* 81 */ virtual void AnnounceCancelReservePlayerVoiceChat(const AnnounceCancelReservePlayerVoiceChatUiData& data) = 0;
    /* 82 */ virtual void AnnounceSelectedPlayerForInspect(const AnnounceSelectedPlayerForInspectUiData& data) = 0;
    /* 83 */ virtual void WaitForPresidentDeclaresPlayerPartyType(const WaitForPresidentDeclaresPlayerPartyTypeUiData& data,
                                                                  PartyTypeAction doneAction) = 0;
    /* 84 */ virtual void AnnounceSpecialElection(const AnnounceSpecialElectionUiData& data) = 0;
    /* 85 */ virtual void StartConversation(const StartConversationUiData& data) = 0;
    /* 86 */ virtual void FinishConversation(const FinishConversationUiData& data) = 0;
    /* 87 */ virtual void AnnounceGovernmentCabinet(int dataPresidentId, int dataChancellorId, Action doneAction) = 0;
    /* 88 */ virtual void AnnounceCabinetElectionResult(const AnnounceCabinetElectionResultUiData& data) = 0;
    /* 89 */ virtual void EnactPolicyCard(const EnactPolicyCardUiData& data) = 0;
    /* 90 */ virtual void MoveChancellorCardsToBin() = 0;
    /* 91 */ virtual void AnnounceChangedChancellor(const AnnounceChangedChancellorUiData& data) = 0;
    /* 92 */ virtual void AnnouncePresidentVetoConfirmStatus(Action doneAction, bool isPresidentConfirm) = 0;
};

}  // namespace BoardGame::Kovra::Port
