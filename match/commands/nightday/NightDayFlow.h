#pragma once
// The host's flow of the night-and-day game: which command follows which, what the host puts
// into each, the answers it accepts and the defaults it takes when nobody answers. Every agent
// holds one; only the agent that hosts acts on it, so a client that takes over as host goes on
// from its own state (the queues and tallies the commands keep on every model).
//
// The match, step by step (host timers are the step's duration plus 2 s):
//   SetupGame -> StartGame (the introduction night) -> ChangeGameState(Discussion): day 1
//   A day with four or more players in the game:
//     speeches: ActivateVoice for each player of the speaking order (NormalSpeak; a granted
//       challenger speaks next for ChallengeSpeak; AnnounceChallenge / SetChallengeSpeaker)
//     -> AnnounceStartVote -> WaitForInitialVote per player on trial (InitialVote), each
//       hand echoed by UpdateInitialVotes
//     -> AnnounceInitialVoteResults; nobody in defence: no exit today, to the night
//     -> defence speeches: ActivateVoice per defender (NormalSpeak)
//     -> 1 s -> WaitForFinalVote (SecondVoteOneInDefense), each vote echoed by UpdateFinalVotes
//     -> nobody most voted: to the night
//     -> WaitForMayorAction (WaitForMayor) while a mayor may still decide -> AnnounceMayorAction;
//        a cancelled vote goes to the night, a sent-out player is the exit
//     -> AnnounceFinalVoteResults (after the mayor: results not shown again), and on a tie
//        RandomPlayerExit
//     -> WaitForLastMoveSelect (WaitForLastMoveSelector) -> AnnounceLastMove -> the card's
//        prompt (WaitForLastMoveSelector; beautiful mind WaitForBeautifulMindSelect + GuessRole)
//        and announcement (SetVertigoOnPlayer, AnnounceGreenPath, AnnounceRedCarpet,
//        AnnounceBeautifulMind, SetFinalShot)
//     -> the end test -> the night
//   A day with three players in the game: the handshake. ActivateSimVoice (HandshakeSpeak)
//     -> WaitForHandshake per chooser (MidDaySleep) -> AnnounceHandshakeSelect; a tie starts
//     again (at most 3 handshakes, then the town's loop result) -> AnnounceHandshakeResult
//     -> the end test -> the night
//   The night: no night without a temporary killer below 4 players (the end test, then the
//     handshake day); HandleNight -> WaitForNightActions (DefaultStartTimer, + DrLecterShotTime
//     when Dr Lecter acts), each accepted action echoed by UpdateNightActionSelection, until
//     every expected action is in -> night resolution -> EndOfTheNight -> the day counter
//     moves on -> DayAnnouncement -> the end test -> the next day
//   The end: FinishGame with the winner side and the statistics record, once.
// Defaults when a wait runs out: a speech ends; a missing initial vote is 0 and a missing
// final vote -1; the mayor does nothing (-1); the card is none (Default); a card's target -1;
// beautiful mind (-1, None); a handshake choice is a random one among the choices; a night
// role that did not answer takes no action. A player who answered nothing for two whole
// rounds (day and night) dies by absence with the next day announcement.
#include <map>
#include <memory>
#include <set>
#include <string>
#include <utility>
#include <vector>

#include "match/commands/CommandRecords.h"
#include "match/commands/PlayerMessageCommandData.h"
#include "match/commands/messages/PlayerMessageKinds.h"
#include "match/engine/CommandManager.h"
#include "match/engine/ICommand.h"
#include "match/rules/PlayerRole.h"
#include "platform/core/Routine.h"

namespace BoardGame::Logic {

class IMatchRules;
class NightDayMatch;

class NightDayFlow {
public:
    explicit NightDayFlow(NightDayMatch& match);
    ~NightDayFlow();
    NightDayFlow(const NightDayFlow&) = delete;
    NightDayFlow& operator=(const NightDayFlow&) = delete;

    // Hooks the flow into the engine's command flow (start step, next-step handler), the
    // message dispatch and the router's host-change recovery.
    void Bind();
    bool IsHost() const;

    // The next-step handler: the host's copy of every command it sent ends here.
    void OnCommandFinished(Command::ICommand& command);
    // A wait's host time-out (the screen's host timer or the flow's own).
    void OnHostTimeout(Command::ICommand& command);
    // The new host goes on from the last command it received.
    bool RecoverAfterHostChange(const CommandPtr& last);

    // ---- steps (host) ----
    void SendSetup();
    bool CheckGameFinished();
    // Seconds the host waits for the answers of a wait command (without the 2 s margin).
    float WaitSeconds(Command::OpCode opCode) const;
    // The number of night actions expected tonight from the players who act.
    int CountExpectedNightActions(const std::vector<int>& inGame, bool vertigoInForce) const;

    bool FinishSent() const { return finishSent_; }

    // The handler of each player-message kind the flow acts on.
    static const Command::PlayerMessageHandlerTable& MessageHandlers();

private:
    bool Send(const CommandPtr& command);

    // day
    void BeginDay();
    void NextSpeaker();
    void StartVote();
    void NextInitialVote();
    void AnnounceInitialVoteResults();
    void WaitForFinalVote();
    void ResolveFinalVote();
    void AnnounceFinalVoteResults(const std::vector<int>& exit, bool afterMayor);
    void StartLastMove(int exitPlayerId);
    void AnnounceLastMove(int exitPlayerId, Command::LastMove card);
    void AfterExit();
    // handshake
    void StartHandshake(bool equalHandshake);
    void NextHandshakeChooser(bool first);
    void AnnounceHandshakeSelect(int voter, int chosen);
    void ResolveHandshake();
    // night
    void StartNight();
    void EndNight();
    // end
    void SendFinish();

    // answers
    void OnSpeechEnded(int speakerId);
    void OnChallengeRequest(int requester, int speaker);
    void OnChallengeAccepted(int requester, int speaker);
    void OnInitialVote(int vote, int voter, int onTrial);
    void OnFinalVote(int voter, int chosen);
    void OnMayorDecision(const MayorAbilityData& decision);
    void OnNightAction(MessageOpcodes kind, const Command::RoleActionsData& action);
    void OnLastMove(int exitPlayerId, Command::LastMove card);
    void OnCardTarget(Command::OpCode wait, int target);
    void OnBeautifulMind(int playerId, RoleList role);
    void OnHandshake(int voter, int chosen);

    // host timers
    void ArmTimer(Command::OpCode wait, float seconds);
    void CancelTimer();
    bool Waiting(Command::OpCode wait) const { return waitOp_ == wait; }
    void EndWait() { CancelTimer(); }

    std::vector<int> InGame() const;
    bool AllVoted() const;

    NightDayMatch& match_;
    bool bound_ = false;

    // the step the host waits on, and its timer
    Command::OpCode waitOp_ = Command::OpCode::Default;
    uint64_t waitGeneration_ = 0;
    Platform::RoutineHandle timer_{};

    // the day, as the host sees it (a new host rebuilds what it needs from the model)
    int currentToBeVoted_ = -1;
    std::set<int> votedThisRound_;
    // The round closes on what the host's model holds: the voters whose echo has executed,
    // and the echoes sent but not executed yet (one command runs a frame).
    std::set<int> countedThisRound_;
    int pendingEchoes_ = 0;
    bool closeWhenCounted_ = false;
    // Closes the vote round once every sent echo has executed and every voter is counted
    // (or the round timed out).
    bool RoundClosed() const;
    int exitPlayerId_ = -1;
    bool cardChosenToday_ = false;
    bool mayorAsked_ = false;
    int challengeTurnSpeaker_ = -1;
    std::set<int> challengeRequests_;
    int handshakeStartIndex_ = -1;
    std::vector<int> handshakePlayers_;
    int round_ = 0;                          // day announcements sent by this host
    std::map<int, int> lastAnsweredRound_;   // player -> round of his last message
    bool finishSent_ = false;
    bool nightEnded_ = false;
};

}  // namespace BoardGame::Logic
