#pragma once
// The host's flow of the policy-card game: which command follows which, what the host puts
// into each, the answers it accepts and the defaults it takes when nobody answers. Every agent
// holds one; only the agent that hosts acts on it, so a client that takes over as host goes on
// from its own state.
//
// The match, step by step:
//   Setup -> Start -> ChangePresident
//   Government: ChangePresident -> WaitForChancellorCandidate -> AnnounceChancellorCandidate
//     -> AnnounceGovernmentCabinet -> discussion (before the election)
//     -> WaitForChangeChancellorCandidate -> AnnounceChangedChancellor -> WaitForElectChancellor
//     -> UpdateVotes per vote -> AnnounceElectionResult -> AnnounceCabinetElectionResult
//   Elected: WaitForPresidentDiscard -> AnnouncePresidentDiscardCards
//     -> WaitForChancellorEnactPolicy -> EnactPolicy, or the veto:
//        WaitForPresidentConfirmVeto -> AnnouncePresidentVetoConfirmStatus
//        (declined: the chancellor again; confirmed: as a failed election)
//   Failed: chaos full ? AnnounceChaosReachedToMaximum -> EnactPolicy (the top card)
//                      : AnnounceZulmekZone -> Shuffle -> deserters -> ChangePresident
//   After an enactment: Shuffle -> discussion (after the enactment) -> board powers one by one
//     (special election, top three cards, inspection in three steps, execution)
//     -> AnnounceZulmekZone -> Shuffle -> CalculateDeserterPlayers -> ChangePresident
//   A discussion: StartConversation -> (WaitForPlayerReserveVoiceChat | ActivateVoice)*
//     -> FinishConversation; no discussion once the game is decided.
//   The end test runs after every enactment, execution and election result.
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "match/commands/CommandRecords.h"
#include "match/commands/PlayerMessageCommandData.h"
#include "match/commands/messages/PlayerMessageKinds.h"
#include "match/engine/CommandManager.h"
#include "match/engine/PolicyStateModels.h"
#include "match/rules/FinishConversationsManager.h"

namespace BoardGame::Logic {

class IMatchRules;
class PolicyCardMatch;

class PolicyCardFlow : public IConversationFinishFlow {
public:
    explicit PolicyCardFlow(PolicyCardMatch& match);
    ~PolicyCardFlow() override;
    PolicyCardFlow(const PolicyCardFlow&) = delete;
    PolicyCardFlow& operator=(const PolicyCardFlow&) = delete;

    // Hooks the flow into the engine's command flow (start step, next-step handler), the
    // message dispatch and the router's host-change recovery.
    void Bind();

    bool IsHost() const;

    // ---- start ----
    void StartGame();
    void SendSetup();
    void SendStart();

    // The next-step handler: the host's copy of every command it sent ends here.
    void OnCommandFinished(Command::ICommand& command);

    // ---- election ----
    void ChangePresident();
    void WaitForChancellorCandidate();
    // -1 or a forbidden choice becomes a random eligible player.
    void AnnounceChancellorCandidate(int choice);
    void AnnounceGovernmentCabinet();
    void WaitForChangeChancellorCandidate();
    // -1 keeps the candidate.
    void AnnounceChangedChancellor(int newChancellorId);
    void WaitForElectChancellor();
    void UpdateVote(const Command::PlayerVoteData& vote);
    // With the votes the host has, the missing ones filled in as yes; once per election.
    void AnnounceElectionResult();
    void AnnounceCabinetElectionResult();
    // Chaos when the tracker is full, else the leader-zone announcement.
    void AfterFailedElection();

    // ---- legislation ----
    void WaitForPresidentDiscard();
    void AnnouncePresidentDiscardCards(const PolicySelection& selection);
    void WaitForChancellorEnactPolicy();
    // Veto requested: the president's decision; otherwise the first selected card is enacted.
    void HandleChancellorSelection(const PolicySelection& selection);
    void SendVetoCommand(const PolicySelection& selection);
    void EnactPolicy(const PolicySelection& selection);
    void AnnounceChaos();
    void AnnounceZulmekZone();
    void SendShuffle();
    void CalculateDeserters();

    // ---- board powers ----
    void RunBoardActions();
    void AnnounceSpecialElection(int selected);
    void AnnounceSelectedPlayerForInspect(int selected);
    void AnnounceInspectPlayerCard(int playerId, PartyType party);
    // -1 executes the president himself.
    void AnnounceExecute(int selected);

    // ---- conversation ----
    // Starts the discussion of the conversation state, unless the game is decided.
    void StartDiscussion();
    void HandleConversation();
    // The finish manager's finisher of the state moves the flow on; a state without one is
    // logged as an error and taken as the conversation the history shows.
    void HandleGameFlowAfterFinishConversation(ConversationStateEnum state);
    // The conversation the last discussion belonged to, by the history: before the election
    // when the last cabinet was announced after the last enactment.
    ConversationStateEnum ConversationOfLastDiscussion() const;
    // ---- IConversationFinishFlow ----
    void SendWaitForChangeChancellorCandidate() override { WaitForChangeChancellorCandidate(); }
    void RunBoardActionsOfLastEnactment() override { RunBoardActions(); }
    bool GetConversationReserveState() const;

    // ---- the end ----
    // The end test; once decided, sends the finish command (once) and answers true.
    bool CheckGameFinished();

    // ---- upkeep ----
    // Builds the host-rotation command from the last command received; resumes after it ran.
    bool RecoverAfterHostChange(const CommandPtr& last);
    void AnnounceRejoinCompleted(int playerId);
    void SyncData();

    // ---- lists the host puts into commands ----
    std::vector<int> CandidateUnavailable() const;
    std::vector<int> ChangeCandidateUnavailable() const;
    std::vector<int> ExpectedVoters() const;
    static PolicySelection MakeDefaultPolicySelection(const std::vector<PolicyCardModel>& cards);
    // The last drawn card that is not on a board: the card chaos enacts.
    std::optional<PolicyCardModel> ChaosCard() const;

    // ---- time-outs ----
    // Seconds the host waits for the answer to a wait command (its screen duration plus 2 s);
    // negative for a command that is not waited on.
    float HostWaitSeconds(const Command::ICommand& command) const;
    // Runs the command's time-out after the given seconds unless the flow moved on meanwhile.
    void ArmHostTimer(const CommandPtr& command, float seconds);
    void CancelHostTimer();
    bool HasArmedTimer() const { return timerArmed_; }

    // The handler of each player-message kind the flow acts on.
    static const Command::PlayerMessageHandlerTable& MessageHandlers();

    // Counters a test or log can read.
    int SentFlowCommands() const { return flowSerial_; }
    Command::OpCode CurrentStep() const { return lastFlowOpCode_; }
    int CurrentStepNumber() const { return lastFlowNumber_; }
    bool IsFinishSent() const { return finishSent_; }

private:
    struct HeldMessage {
        Command::PlayerMessage message;
        int senderId = -1;
    };

    bool SendFlow(const CommandPtr& command);
    CommandPtr FindCommand(const Command::ICommand& command) const;
    void Continue(Command::OpCode op, const CommandPtr& command);
    void FinishRotation();
    bool SendSide(const CommandPtr& command);
    void Defer(std::function<void()> step);
    // Runs the kind's handler (a held message, once the rotation announcement ran).
    void OnPlayerMessage(const Command::PlayerMessage& message, int senderId);
    void ResumeFrom(const CommandPtr& command);
    CommandPtr LastFlowCommand() const;
    bool IsElectionAnnouncedToday() const;
    void OnTick();
    bool SenderIs(int senderId, int expected, const char* what) const;

    PolicyCardMatch& match_;
    std::shared_ptr<bool> alive_ = std::make_shared<bool>(true);
    int flowSerial_ = 0;
    bool finishSent_ = false;
    bool electionAnnounced_ = false;
    bool awaitingRotation_ = false;
    bool pendingSync_ = false;
    int deferred_ = 0;
    // The flow's current step: the last command it sent as a step.
    int lastFlowNumber_ = -1;
    Command::OpCode lastFlowOpCode_ = Command::OpCode::Default;
    std::vector<HeldMessage> heldMessages_;
    // The votes the host has accepted in the open election, by voter.
    std::map<int, bool> electionVotes_;
    std::vector<int> lastRejoins_;
    // Recharges this host has announced, by player: a request that arrives before the last
    // announcement ran counts against the limit too.
    std::map<int, int> announcedRecharges_;

    // The host timer of the current wait.
    bool timerArmed_ = false;
    int timerSerial_ = -1;
    double timerDeadline_ = 0;
    std::weak_ptr<Command::ICommand> timerCommand_;
    int frameHook_ = -1;
};

}  // namespace BoardGame::Logic
