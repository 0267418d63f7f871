/*
 * Drives the match from the host: a step is a command sent to all agents, and when it has
 * finished, the next-step handler decides what follows. OnCommandFinished defers to Continue,
 * which sends the next step or, after a waiting command, arms a timer. Player answers come in
 * through OnPlayerMessage, are tested against the last step sent and lead to the announcing
 * command. flowSerial_, lastFlowNumber_ and lastFlowOpCode_ tie these paths together, so that
 * whatever belongs to an older step is dropped. A new host rebuilds this position from the command
 * history before it goes on.
 */
#include "match/commands/policy/PolicyCardFlow.h"

#include <algorithm>

#include "match/commands/messages/HostMessageGuard.h"
#include "match/commands/messages/MessageCommand.h"
#include "match/commands/messages/PlayerMessageRecords.h"
#include "match/commands/messages/RolePrompts.h"
#include "match/commands/policy/BoardActionCommandManager.h"
#include "match/commands/policy/ConversationCommands.h"
#include "match/commands/policy/ElectionCommands.h"
#include "match/commands/policy/ExecutiveCommands.h"
#include "match/commands/policy/LegislativeCommands.h"
#include "match/commands/policy/MatchSetupCommands.h"
#include "match/commands/policy/PolicyCardMatch.h"
#include "match/commands/policy/UpkeepCommands.h"
#include "match/engine/AgentCommandRouter.h"
#include "match/engine/CommandFlow.h"
#include "match/engine/UserInputs.h"
#include "platform/core/Debug.h"
#include "platform/core/Loop.h"

namespace BoardGame::Logic {

using Command::OpCode;
using Command::PlayerVoteData;
using Platform::Debug;

namespace {

bool Holds(const std::vector<int>& list, int id) { return std::find(list.begin(), list.end(), id) != list.end(); }

void Append(std::vector<int>& to, const std::vector<int>& from) { to.insert(to.end(), from.begin(), from.end()); }

// Commands the flow sends beside its steps: their end moves nothing on.
bool IsSideCommand(OpCode op)
{
    // Both OnCommandFinished and LastFlowCommand rely on this list. A real step of the flow added
    // here would end without a successor, and a side command left out could be taken for the step
    // at which a new host resumes. UpdateVotes is listed although its end matters, because
    // OnCommandFinished deals with it before it asks here.
    switch (op) {
    case OpCode::UpdateVotes:
    case OpCode::MessageCommand:
    case OpCode::SendReact:
    case OpCode::SendGameData:
    case OpCode::SyncData:
    case OpCode::HostRotation:
    case OpCode::AnnounceRejoinCompleted:
    case OpCode::AnnounceReserveVoiceChat:
    case OpCode::AnnounceCancelReserve:
    case OpCode::AnnounceRechargeSpeechTimeForVoiceChat:
    case OpCode::AnnounceSendEmote:
    case OpCode::EmptyCommand:
        return true;
    default:
        return false;
    }
}

}  // namespace

PolicyCardFlow::PolicyCardFlow(PolicyCardMatch& match) : match_(match)
{
    // The hook runs OnTick on the main loop from construction on, so timers and rejoins are
    // watched even before Bind has been called.
    frameHook_ = Platform::Loop::Main().AddFrameHook([this] { OnTick(); });
}

// Detaches what the constructor and Bind attached, because those callbacks hold a plain this. The
// alive flag is cleared first, so steps already deferred to the end of the frame find it false and
// do nothing.
PolicyCardFlow::~PolicyCardFlow()
{
    *alive_ = false;
    Platform::Loop::Main().RemoveFrameHook(frameHook_);
    auto& model = match_.model;
    Command::HostMessageGuard::UnbindHooks(model);
    Command::RolePrompts::BindActingPresident(model, nullptr);
    if (model.commandFlow) {
        model.commandFlow->startStep = nullptr;
        model.commandFlow->nextStepHandler = nullptr;
    }
    if (model.agentCommandRouter) model.agentCommandRouter->hostRotationRecovery = nullptr;
}

// Connects the flow to the model. Until this has run, starting the match or finishing a command
// moves nothing here. The hooks read the match state when they are called, not when they are
// bound, so they follow later changes of president or cards.
void PolicyCardFlow::Bind()
{
    auto& model = match_.model;
    model.commandFlow->startStep = [this] { StartGame(); };
    model.commandFlow->nextStepHandler = [this](Command::ICommand& command) { OnCommandFinished(command); };
    Command::HostMessageGuardHooks hooks;
    hooks.actingPresidentId = [this] { return match_.ActingPresidentId(); };
    hooks.presidentCards = [this] { return match_.states.presidentCardsModel.presidentCards; };
    // The larger of the recorded and the announced count is used, because an announced purchase
    // may not have been executed yet. With 1 recorded and 2 announced the answer is 2, so the
    // limit already sees the purchase that is still on its way.
    hooks.purchasedExtraTimes = [this](int id) {
        auto announced = announcedRecharges_.find(id);
        return std::max(match_.states.extraTimeModel.GetRechargeCount(id),
                        announced == announcedRecharges_.end() ? 0 : announced->second);
    };
    hooks.extraTimePurchaseLimit = [this] { return match_.settings.extraSpeechPurchaseLimit; };
    Command::HostMessageGuard::BindHooks(model, std::move(hooks));
    Command::RolePrompts::BindActingPresident(model, [this] { return match_.ActingPresidentId(); });
    if (model.agentCommandRouter)
        model.agentCommandRouter->hostRotationRecovery = [this](const CommandPtr& last) {
            return RecoverAfterHostChange(last);
        };
}

bool PolicyCardFlow::IsHost() const { return match_.IsHost(); }

// ---------------------------------------------------------------- sending

bool PolicyCardFlow::SendFlow(const CommandPtr& command)
{
    if (!command || !IsHost() || match_.HasSetupFailed()) return false;
    // Once the finish has been sent no other step may follow it, whichever path still tries to
    // send one.
    if (finishSent_ && command->GetOpCode() != OpCode::FinishGame) return false;
    // The position is recorded before the command goes out. Raising the serial voids continuations
    // still deferred for the previous step, and the stored number is in place even if the command
    // ends while it is being sent.
    ++flowSerial_;
    CancelHostTimer();
    lastFlowNumber_ = command->Number();
    lastFlowOpCode_ = command->GetOpCode();
    return match_.model.commandFlow->SendCommandToAll(command);
}

bool PolicyCardFlow::SendSide(const CommandPtr& command)
{
    // Nothing follows the end: a side command sent after it would reach only the players still
    // there when it ran.
    if (!command || !IsHost() || finishSent_) return false;
    // Neither the serial nor the last step changes and the host timer keeps running, so a side
    // command does not disturb the step that is waiting for an answer.
    return match_.model.commandFlow->SendCommandToAll(command);
}

void PolicyCardFlow::Defer(std::function<void()> step)
{
    // Counts the steps still to run; OnTick holds back the table sync until the count is zero
    // again.
    ++deferred_;
    // A weak reference to the flag lets the callback notice that the flow was destroyed before the
    // frame ended; this alone could not tell.
    std::weak_ptr<bool> alive = alive_;
    Platform::Loop::Main().AtEndOfFrame([this, alive, step = std::move(step)] {
        auto token = alive.lock();
        if (!token || !*token) return;
        // Lowered before the step runs, so a step that defers another one leaves the count at 1
        // and not at 2.
        --deferred_;
        step();
    });
}

// ---------------------------------------------------------------- the next-step handler

void PolicyCardFlow::OnCommandFinished(Command::ICommand& command)
{
    // Clients execute the same commands, but the host alone turns their end into a next step.
    if (!IsHost()) return;
    const OpCode op = command.GetOpCode();
    // The end of a rotation command matters just to the host that is waiting for its own
    // take-over.
    if (op == OpCode::HostRotation) {
        if (awaitingRotation_) Defer([this] { FinishRotation(); });
        return;
    }
    if (op == OpCode::UpdateVotes) {
        // Looks for a complete vote at the end of the frame, when the step may already have
        // changed, hence the opcode test. With five expected voters and four recorded votes
        // nothing happens; the fifth vote brings the result without waiting for the time-out.
        Defer([this] {
            if (lastFlowOpCode_ != OpCode::WaitForElectChancellor) return;
            const auto voters = ExpectedVoters();
            const auto& votes = match_.model.electionDataModel.allPlayerVoteData;
            const bool all = std::all_of(voters.begin(), voters.end(), [&](int id) {
                return std::any_of(votes.begin(), votes.end(), [id](const PlayerVoteData& v) { return v.PlayerId == id; });
            });
            if (all) AnnounceElectionResult();
        });
        return;
    }
    if (IsSideCommand(op)) return;
    // Only the end of the flow's own last step moves it on.
    if (command.Number() != lastFlowNumber_) return;
    // An answer that arrives between the end of the command and the end of the frame sends its own
    // step and raises the serial. The deferred continuation then sees the difference and gives
    // way, so no step is sent twice.
    const int serial = flowSerial_;
    // The handler gets a plain reference, but the deferred step needs shared ownership to keep the
    // command alive until it runs.
    CommandPtr self = FindCommand(command);
    Defer([this, op, serial, self] {
        if (serial != flowSerial_) return;  // moved on meanwhile
        Continue(op, self);
    });
}

// Compares addresses and starts at the newest entry, where a command that has just finished is
// likely to be. Returns null for a command that is not in the history; Continue accepts that.
CommandPtr PolicyCardFlow::FindCommand(const Command::ICommand& command) const
{
    const auto& history = match_.model.commandManager.GetHistory();
    for (auto it = history.rbegin(); it != history.rend(); ++it)
        if (it->get() == &command) return *it;
    return nullptr;
}

void PolicyCardFlow::Continue(OpCode op, const CommandPtr& command)
{
    auto& model = match_.model;
    // A wait of zero or more marks a step that needs an answer, so the timer is armed and nothing
    // is sent yet. A null command gives -1 and goes straight to the switch.
    const float wait = command ? HostWaitSeconds(*command) : -1.0f;
    if (wait >= 0) {
        ArmHostTimer(command, wait);
        return;
    }
    switch (op) {
    case OpCode::SetupGame: return SendStart();
    case OpCode::StartGame: return ChangePresident();
    case OpCode::ChangePresident: return WaitForChancellorCandidate();
    case OpCode::AnnounceChancellorCandidate: return AnnounceGovernmentCabinet();
    case OpCode::AnnounceGovernmentCabinet: return StartDiscussion();
    case OpCode::FinishConversation:
        return HandleGameFlowAfterFinishConversation(model.conversationGameStateModel.GetState());
    case OpCode::AnnounceChangedChancellor: return WaitForElectChancellor();
    case OpCode::AnnounceElectionResult:
        // The end test comes before the cabinet result, so a vote that decided the match leads to
        // the finish command and not to a legislative step.
        if (CheckGameFinished()) return;
        return AnnounceCabinetElectionResult();
    case OpCode::AnnounceCabinetElectionResult:
        if (match_.logic && match_.logic->IsMajorityPositive()) return WaitForPresidentDiscard();
        return AfterFailedElection();
    case OpCode::PresidentDiscardCard: return WaitForChancellorEnactPolicy();
    case OpCode::AnnouncePresidentVetoConfirmStatus:
        // A confirmed veto takes the same way as a failed election, including the chaos test. Any
        // other state sends the cards back to the chancellor.
        if (model.vetoInfo.state == VetoState::Confirmed) return AfterFailedElection();
        return WaitForChancellorEnactPolicy();
    case OpCode::AnnounceChaosReachedToMaximumCommand: {
        // Chosen on the host after the chaos command has finished, so the choice sees the drawn
        // cards as they stand at that point.
        auto card = ChaosCard();
        if (!card) {
            Debug::LogError("[PolicyCardFlow] chaos without a card to enact; going on without one");
            return AnnounceZulmekZone();
        }
        PolicySelection selection({*card}, {}, {*card});
        return EnactPolicy(selection);
    }
    case OpCode::EnactPolicyCommand: {
        auto* enact = dynamic_cast<Command::EnactPolicyCommand*>(command.get());
        // The warning changes nothing in the flow: a repeat is followed by the same end test and
        // shuffle as a real enactment.
        if (enact && !enact->Enacted())
            Debug::LogWarning("[PolicyCardFlow] the enactment was a repeat and enacted nothing");
        if (CheckGameFinished()) return;
        return SendShuffle();
    }
    case OpCode::ShuffleCards:
        // The shuffle is reached both after an enactment and after the zone announcement, and this
        // flag tells the two apart. Before the board powers it leads to the discussion; otherwise
        // the round closes with the deserters and the next president.
        if (model.boardActionsModel.isBeforeBoardActionState) return StartDiscussion();
        return CalculateDeserters();
    // When an announced power has ended, the pending list is examined again, so several powers run
    // one after another.
    case OpCode::AnnounceTop3StorageCardsToPresident:
    case OpCode::AnnounceSpecialElection:
    case OpCode::AnnounceInspectedPlayerCard:
        return RunBoardActions();
    case OpCode::AnnounceSelectedPlayerPartyToPresident: {
        const int selected = match_.states.inspectPlayerCardModel.selectedPlayerId;
        // With -1 nobody was inspected, so there is no party to declare and the president is not
        // asked.
        if (selected == -1) return RunBoardActions();
        // SendFlow returns a bool and this method returns void; the comma expression with void()
        // lets both stand in one return statement.
        return SendFlow(Command::WaitForPresidentDeclaresPlayerPartyTypeCommand::Create(
                   model, model.governmentCabinetModel.presidentId, selected)),
               void();
    }
    case OpCode::AnnounceExecutedPlayer:
        if (CheckGameFinished()) return;
        return RunBoardActions();
    case OpCode::AnnounceZulmekZone: return SendShuffle();
    case OpCode::CalculateDeserterPlayers: return ChangePresident();
    case OpCode::FinishGame: return;
    default:
        // The flow would wait for good: the command's own time-out decides the way on.
        Debug::LogError("[PolicyCardFlow] no step follows opcode " + std::to_string(static_cast<int>(op)) +
                        "; taking the step its time-out takes");
        if (command) command->OnHostTimeout();
        return;
    }
}

// ---------------------------------------------------------------- start

void PolicyCardFlow::StartGame()
{
    if (!IsHost()) return;
    SendSetup();
}

void PolicyCardFlow::SendSetup()
{
    auto& model = match_.model;
    // CanSetupGame guards against a set-up that the command flow does not allow; nothing is sent
    // in that case.
    if (!model.commandFlow->CanSetupGame()) return;
    SendFlow(Command::SetupGameCommand::Create(model, match_.settings.players, match_.settings.users,
                                               model.commandFlow->voiceRoomId, 0));
}

void PolicyCardFlow::SendStart()
{
    auto& model = match_.model;
    auto& players = *model.playerController;
    // Dealing has to come first, since the roles and the deck read below for the start command are
    // what it puts into the model.
    Command::StartGameCommand::DealOnHost(model);
    // The seat drawn here is the start of the speaking order, whose first entry StartGameCommand
    // later stores as the first speaker.
    const int firstSeat = players.RegenerateFirstSpeaker();
    std::vector<int> order = model.commandFlow->BuildSpeakingOrder(firstSeat);
    const DeckModel& deck = match_.deck ? match_.deck->GetDeckInfo() : model.deckModel;
    SendFlow(Command::StartGameCommand::Create(model, model.roleSelector->GetShuffledRoles(), order, deck));
}

// ---------------------------------------------------------------- election

void PolicyCardFlow::ChangePresident()
{
    if (CheckGameFinished()) return;
    auto& model = match_.model;
    int president = -1;
    // A special election names the president without asking nextPresident, so the regular turn is
    // not advanced by it. If there is neither a special election nor a calculator, the command
    // goes out with -1.
    if (model.specialElectionModel.HaveSpecialElection()) {
        president = model.specialElectionModel.GetPresidentPlayerId();
    } else if (match_.nextPresident) {
        match_.nextPresident->CalculateNextPresidentId();
        president = match_.nextPresident->GetCurrentPresidentId();
    }
    SendFlow(Command::ChangePresidentCommand::Create(model, president));
}

// Collects the ids that may not be named chancellor. With president 3, previous chancellor 5 and
// previous president 2 the list starts 3, 5, 2; spectators, offline players and deserters follow.
// An id may appear twice, which does no harm to the membership test.
std::vector<int> PolicyCardFlow::CandidateUnavailable() const
{
    const auto& model = match_.model;
    const auto& cabinet = model.governmentCabinetModel;
    std::vector<int> ids;
    // In a special election the term limits are left out and just the specially elected president
    // is barred.
    if (model.specialElectionModel.HaveSpecialElection())
        ids.push_back(model.specialElectionModel.GetPresidentPlayerId());
    else
        ids = {cabinet.presidentId, cabinet.previousChancellorId, cabinet.previousPresidentId};
    for (int id : model.playerController->spectators) ids.push_back(id);
    Append(ids, match_.OfflineIds());
    Append(ids, match_.states.allDeserterPlayers.deserterPlayerIds);
    return ids;
}

// Differs from CandidateUnavailable in two ways: the present candidate is barred as well, since a
// replacement has to be somebody else, and the term limits stay in force even in a special
// election.
std::vector<int> PolicyCardFlow::ChangeCandidateUnavailable() const
{
    const auto& model = match_.model;
    const auto& cabinet = model.governmentCabinetModel;
    std::vector<int> ids = {cabinet.presidentId, cabinet.previousChancellorId, cabinet.previousPresidentId,
                            cabinet.chancellorId};
    for (int id : model.playerController->spectators) ids.push_back(id);
    Append(ids, match_.OfflineIds());
    Append(ids, match_.states.allDeserterPlayers.deserterPlayerIds);
    return ids;
}

void PolicyCardFlow::WaitForChancellorCandidate()
{
    SendFlow(Command::WaitForChancellorCandidateCommand::Create(match_.model, CandidateUnavailable()));
}

void PolicyCardFlow::AnnounceChancellorCandidate(int choice)
{
    // Accepts a choice only while the candidate step is the last one sent, so a late or repeated
    // answer cannot name a second candidate.
    if (!IsHost() || lastFlowOpCode_ != OpCode::WaitForChancellorCandidate) return;
    auto& model = match_.model;
    // Built anew when the answer arrives, so a player who went offline during the wait can no
    // longer be named. The sitting president is added explicitly, because in a special election
    // the list takes its president from another model.
    std::vector<int> forbidden = CandidateUnavailable();
    forbidden.push_back(model.governmentCabinetModel.presidentId);
    std::vector<int> eligible;
    for (int id : model.playerController->GetPlayerIds(true))
        if (!Holds(forbidden, id)) eligible.push_back(id);
    if (eligible.empty()) {
        // The term limits leave nobody (a small table late in the match): anybody but the president.
        for (int id : model.playerController->GetPlayerIds(true))
            if (id != model.governmentCabinetModel.presidentId && match_.CanAct(id) && !match_.IsOffline(id))
                eligible.push_back(id);
    }
    // An invalid choice is replaced, not refused, because the flow needs a candidate to go on.
    // With 1 and 4 eligible, an answer of 5 ends in a random pick of 1 or 4.
    if (!Holds(eligible, choice)) {
        Debug::Log("Client sent invalid request so I wanted to random select!");
        choice = UserInputs::SelectRandomFromList(eligible);
    }
    SendFlow(Command::AnnounceChancellorCandidateCommand::Create(model, choice));
}

void PolicyCardFlow::AnnounceGovernmentCabinet()
{
    auto& model = match_.model;
    SendFlow(Command::AnnounceGovernmentCabinetCommand::Create(model, match_.ActingPresidentIdForCabinet(),
                                                               model.governmentCabinetModel.chancellorId));
}

void PolicyCardFlow::WaitForChangeChancellorCandidate()
{
    SendFlow(Command::WaitForChangeChancellorCandidateCommand::Create(match_.model, ChangeCandidateUnavailable(),
                                                                      match_.ActingPresidentIdForCabinet()));
}

void PolicyCardFlow::AnnounceChangedChancellor(int newChancellorId)
{
    if (!IsHost() || lastFlowOpCode_ != OpCode::WaitForChangeChancellor) return;
    auto& model = match_.model;
    // The value -1 means that the candidate stays. An id that is not in the game or is barred is
    // turned into the same value, so a bad answer costs the president his change but does not stop
    // the match.
    if (newChancellorId != -1) {
        const auto unavailable = ChangeCandidateUnavailable();
        if (!model.playerController->IsPlayerInGame(newChancellorId) || Holds(unavailable, newChancellorId)) {
            Debug::LogWarning("[PolicyCardFlow] replacement candidate " + std::to_string(newChancellorId) +
                              " may not be named; the candidate stays");
            newChancellorId = -1;
        }
    }
    SendFlow(Command::AnnounceChangedChancellorCommand::Create(model, newChancellorId,
                                                               match_.ActingPresidentIdForCabinet()));
}

void PolicyCardFlow::WaitForElectChancellor()
{
    auto& model = match_.model;
    // Both are cleared before the new election goes out. A leftover flag would block its result,
    // and leftover votes would make a voter's first vote look like a repeat.
    electionAnnounced_ = false;
    electionVotes_.clear();
    SendFlow(Command::WaitForElectChancellorCommand::Create(model, model.governmentCabinetModel.chancellorId,
                                                            model.governmentCabinetModel.presidentId));
}

// Worked out afresh from who can act and who is online. The same list decides whether a vote is
// accepted, whether the election is complete and whose votes are counted, so a player who drops
// out does not hold up the result.
std::vector<int> PolicyCardFlow::ExpectedVoters() const
{
    std::vector<int> voters;
    for (int id : match_.model.playerController->GetPlayerIds(true))
        if (match_.CanAct(id) && !match_.IsOffline(id)) voters.push_back(id);
    return voters;
}

void PolicyCardFlow::UpdateVote(const PlayerVoteData& vote)
{
    // Votes are taken while the election is open; the flag also shuts out a vote that arrives
    // after the result was announced.
    if (!IsHost() || lastFlowOpCode_ != OpCode::WaitForElectChancellor || electionAnnounced_) return;
    if (!Holds(ExpectedVoters(), vote.PlayerId)) {
        Debug::LogWarning("[PolicyCardFlow] vote of " + std::to_string(vote.PlayerId) + ", who may not vote; dropped");
        return;
    }
    // A later vote replaces the voter's earlier one; a repeat of his current vote is dropped.
    // The votes already sent count too: their echoes may not have run yet.
    std::optional<bool> current;
    // The votes sent by this host come first, being newer than the model. After a yes a second yes
    // is dropped, while a no goes through and replaces it.
    if (auto it = electionVotes_.find(vote.PlayerId); it != electionVotes_.end()) current = it->second;
    // The model is asked just when this host has sent no vote for the player, for example when it
    // took over in the middle of an election and its own map is still empty.
    for (const auto& v : match_.model.electionDataModel.allPlayerVoteData)
        if (!current && v.PlayerId == vote.PlayerId) current = v.IsYes;
    if (current && *current == vote.IsYes) {
        Debug::Log("[PolicyCardFlow] repeated vote of " + std::to_string(vote.PlayerId) + "; dropped");
        return;
    }
    // Stored before the command is executed, so a quick repeat is recognised without waiting for
    // the model.
    electionVotes_[vote.PlayerId] = vote.IsYes;
    SendSide(Command::UpdateVotesCommand::Create(match_.model, vote));
}

// Looks through the current day's commands for a result. This covers a host that took over after
// the result went out, whose own electionAnnounced_ flag was never set.
bool PolicyCardFlow::IsElectionAnnouncedToday() const
{
    const auto& model = match_.model;
    for (const auto& command : model.commandManager.GetTodaysCommandHistory(model.GetDayCounter()))
        if (command->GetOpCode() == OpCode::AnnounceElectionResult) return true;
    return false;
}

void PolicyCardFlow::AnnounceElectionResult()
{
    if (!IsHost()) return;
    if (electionAnnounced_ || IsElectionAnnouncedToday()) {
        Debug::Log("[HostRotation] Election has already been announced.");
        return;
    }
    if (lastFlowOpCode_ != OpCode::WaitForElectChancellor) return;
    // The last vote and the time-out can both lead here in short succession; the flag lets the
    // first one through and stops the other.
    electionAnnounced_ = true;
    auto& model = match_.model;
    // The voters the host expects, each with his recorded vote; whoever has not voted when the
    // time is over counts as a yes. Votes of players now offline are left out here, by the host's
    // view, so that every agent counts the same list.
    const auto& recorded = model.electionDataModel.allPlayerVoteData;
    std::vector<PlayerVoteData> votes;
    // With voters 1, 2 and 3 expected and just 1 (no) and 3 (yes) recorded, the list sent is 1 no,
    // 2 yes, 3 yes.
    for (int id : ExpectedVoters()) {
        auto it = std::find_if(recorded.begin(), recorded.end(), [id](const PlayerVoteData& v) { return v.PlayerId == id; });
        votes.push_back(it != recorded.end() ? *it : PlayerVoteData(id, true));
    }
    SendFlow(Command::AnnounceElectionResultCommand::Create(model, model.governmentCabinetModel.chancellorId, votes));
}

void PolicyCardFlow::AnnounceCabinetElectionResult()
{
    auto& model = match_.model;
    SendFlow(Command::AnnounceCabinetElectionResultCommand::Create(model, match_.ActingPresidentIdForCabinet(),
                                                                   model.governmentCabinetModel.chancellorId));
}

// Serves a lost vote and a confirmed veto alike. A full chaos counter leads to an enactment from
// the deck; otherwise the zone announcement leads on to the shuffle and the next round.
void PolicyCardFlow::AfterFailedElection()
{
    if (match_.chaos && match_.chaos->GetChaosInfo().IsChaosFull()) return AnnounceChaos();
    AnnounceZulmekZone();
}

// ---------------------------------------------------------------- legislation

PolicySelection PolicyCardFlow::MakeDefaultPolicySelection(const std::vector<PolicyCardModel>& cards)
{
    return CommandFlow::MakeDefaultPolicySelection(cards);
}

void PolicyCardFlow::WaitForPresidentDiscard()
{
    auto& model = match_.model;
    SendFlow(Command::WaitForPresidentDiscardCommand::Create(model, model.governmentCabinetModel.presidentId));
}

void PolicyCardFlow::AnnouncePresidentDiscardCards(const PolicySelection& selection)
{
    // An answer from the president counts only during his discard step; once the discard is
    // announced, a second one is ignored.
    if (!IsHost() || lastFlowOpCode_ != OpCode::WaitForPresidentDiscardCard) return;
    auto& model = match_.model;
    SendFlow(Command::AnnouncePresidentDiscardCardsCommand::Create(model, model.governmentCabinetModel.presidentId,
                                                                   selection));
}

void PolicyCardFlow::WaitForChancellorEnactPolicy()
{
    auto& model = match_.model;
    const auto& cards = match_.states.presidentCardsModel.presidentCards;
    // The error is logged, but the cards are still sent as they are, so the chancellor's step
    // takes place.
    if (cards.size() > 2)
        Debug::LogError("[CommandFlow]: policy cards got from president are more than 2 cards to enact");
    SendFlow(Command::WaitForChancellorEnactPolicyCommand::Create(model, model.governmentCabinetModel.chancellorId,
                                                                  cards));
}

void PolicyCardFlow::HandleChancellorSelection(const PolicySelection& selection)
{
    if (!IsHost() || lastFlowOpCode_ != OpCode::WaitForChancellorEnactPolicy) return;
    auto& model = match_.model;
    // A veto can be requested while the ability is active and no veto state has been set. A
    // request made outside these conditions falls through and is treated as an ordinary selection.
    const bool vetoOffered = model.vetoInfo.isAbilityActive && model.vetoInfo.state == VetoState::None;
    if (selection.vetoInfo.state == VetoState::Requested && vetoOffered) {
        SendFlow(Command::WaitForPresidentConfirmVetoCommand::Create(model, model.governmentCabinetModel.presidentId));
        return;
    }
    PolicySelection enact = selection;
    // An empty selection, such as a refused veto request without cards, is filled from the
    // president's cards, so that the step still gives a selection to enact.
    if (enact.selectedCards.empty()) enact = MakeDefaultPolicySelection(match_.states.presidentCardsModel.presidentCards);
    // Clears a request that was not granted, so that the enactment does not carry it to the
    // agents.
    enact.vetoInfo.state = VetoState::None;
    EnactPolicy(enact);
}

void PolicyCardFlow::SendVetoCommand(const PolicySelection& selection)
{
    if (!IsHost() || lastFlowOpCode_ != OpCode::WaitForPresidentConfirmVeto) return;
    VetoInfo veto = match_.model.vetoInfo;
    // Starts from the model's veto record and changes just the state. Everything except a clear
    // confirmation counts as declined, so an answer with state None or Requested sends the cards
    // back to the chancellor.
    veto.state = selection.vetoInfo.state == VetoState::Confirmed ? VetoState::Confirmed : VetoState::Declined;
    SendFlow(Command::AnnouncePresidentVetoConfirmStatusCommand::Create(match_.model, veto));
}

void PolicyCardFlow::EnactPolicy(const PolicySelection& selection)
{
    SendFlow(Command::EnactPolicyCommand::Create(match_.model, selection));
}

// Walks back from the card drawn last and returns the first one that lies on no board. With 7, 8
// and 9 drawn in this order and 9 already enacted, the result is 8. Without such a card it returns
// nullopt, which Continue handles by going on without an enactment.
std::optional<PolicyCardModel> PolicyCardFlow::ChaosCard() const
{
    const auto& model = match_.model;
    const auto& drawn = model.deckModel.drewCards;
    for (auto it = drawn.rbegin(); it != drawn.rend(); ++it) {
        bool onBoard = false;
        for (const auto& [party, board] : model.boardsModel.boards)
            if (ContainsCardWithId(board.enactedCards, it->Id)) onBoard = true;
        if (!onBoard) return *it;
    }
    return std::nullopt;
}

void PolicyCardFlow::AnnounceChaos()
{
    auto& model = match_.model;
    // The shuffle has to come before the export below, so that the command carries the deck in the
    // order the host will use.
    if (match_.deck && match_.deck->DoesDeckNeedToShuffle()) match_.deck->ShuffleDeck();
    SendFlow(Command::AnnounceChaosReachedToMaximumCommand::Create(
        model, model.gameStateDataManager.ExportData(model.deckModel.GetId())));
}

void PolicyCardFlow::AnnounceZulmekZone()
{
    // Without a logic object the zone counts as not reached.
    const bool zone = match_.logic && match_.logic->IsZulmekZoneReached();
    SendFlow(Command::AnnounceZulmekZoneCommand::Create(match_.model, zone));
}

void PolicyCardFlow::SendShuffle() { SendFlow(Command::ShuffleCommand::Create(match_.model)); }

void PolicyCardFlow::CalculateDeserters() { SendFlow(Command::CalculateDeserterPlayersCommand::Create(match_.model)); }

// ---------------------------------------------------------------- board powers

void PolicyCardFlow::RunBoardActions()
{
    if (!IsHost()) return;
    auto& model = match_.model;
    // A copy, because the list is used a second time after the shuffle further down.
    const auto pending = model.boardsModel.pendingBoardActions;
    // A lone veto or empty action asks nothing of the president, so no command is built for it.
    const bool onlyPassive = pending.size() == 1 &&
                             (pending[0] == BoardActionType::VetoPolicy || pending[0] == BoardActionType::NoAction);
    std::vector<CommandPtr> commands;
    if (!onlyPassive && match_.boardActions) commands = match_.boardActions->GetRequiredBoardActionsCommand(pending);
    // With no power left to run the round is closed, unless the match has been decided in the
    // meantime.
    if (commands.empty()) {
        if (CheckGameFinished()) return;
        return AnnounceZulmekZone();
    }
    // Just the first command is sent. When its announcement has ended, Continue calls this method
    // again, which builds the list from what is pending then.
    CommandPtr next = commands.front();
    if (next->GetOpCode() == OpCode::AnnounceTop3StorageCardsToPresident && match_.deck &&
        match_.deck->DoesDeckNeedToShuffle()) {
        // Too few cards to show three: the host reshuffles and syncs the deck first, then
        // builds the inspection from the new pile.
        match_.deck->ShuffleDeck();
        // Sent beside the flow although a shuffle is otherwise a step: its number is not recorded,
        // so its end does not move the flow on ahead of the inspection.
        SendSide(Command::ShuffleCommand::Create(model));
        next = match_.boardActions->GetRequiredBoardActionsCommand(pending).front();
    }
    SendFlow(next);
}

void PolicyCardFlow::AnnounceSpecialElection(int selected)
{
    if (!IsHost() || lastFlowOpCode_ != OpCode::WaitForSpecialElection) return;
    // The offered ids are read back from the waiting command itself, so the choice is judged by
    // what the president was given and not by a list worked out later.
    auto* wait = dynamic_cast<Command::WaitForSpecialElectionCommand*>(LastFlowCommand().get());
    if (selected != -1 && wait && !Holds(wait->GetData().availablePlayerForSpecialElection, selected)) {
        Debug::LogWarning("[PolicyCardFlow] special-election choice " + std::to_string(selected) +
                          " was not offered; no special election");
        selected = -1;
    }
    auto& model = match_.model;
    SendFlow(Command::AnnounceSpecialElectionCommand::Create(model, selected, model.governmentCabinetModel.presidentId));
}

void PolicyCardFlow::AnnounceSelectedPlayerForInspect(int selected)
{
    if (!IsHost() || lastFlowOpCode_ != OpCode::WaitForSelectPlayerForInspect) return;
    auto* wait = dynamic_cast<Command::WaitForSelectPlayerForInspectCommand*>(LastFlowCommand().get());
    // A choice outside the offered list becomes -1, which is announced as an inspection of nobody.
    // A choice that is already -1 skips the test and its warning.
    if (selected != -1 && wait && !Holds(wait->GetData().availablePlayer, selected)) {
        Debug::LogWarning("[PolicyCardFlow] inspection of " + std::to_string(selected) + " was not offered; none");
        selected = -1;
    }
    auto& model = match_.model;
    SendFlow(Command::AnnounceSelectedPlayerForInspectCommand::Create(model, selected,
                                                                      model.governmentCabinetModel.presidentId));
}

void PolicyCardFlow::AnnounceInspectPlayerCard(int playerId, PartyType party)
{
    if (!IsHost() || lastFlowOpCode_ != OpCode::WaitForPresidentSelectPlayerPartyType) return;
    const int inspected = match_.states.inspectPlayerCardModel.selectedPlayerId;
    // The player recorded by the selection step takes precedence over the id in the answer, so the
    // president can declare a party just for the player he inspected.
    if (playerId != inspected) playerId = inspected;
    // The party arrives as a plain number that was cast to the enumeration, so it may match none
    // of its values; such a number becomes NoN.
    if (!IsDefinedValue(party)) party = PartyType::NoN;
    SendFlow(Command::AnnounceInspectPlayerCardCommand::Create(match_.model, playerId, party));
}

void PolicyCardFlow::AnnounceExecute(int selected)
{
    if (!IsHost() || lastFlowOpCode_ != OpCode::WaitForExecutePlayer) return;
    auto& model = match_.model;
    const int president = model.governmentCabinetModel.presidentId;
    auto* wait = dynamic_cast<Command::WaitForExecutePlayerCommand*>(LastFlowCommand().get());
    if (selected != -1 && wait && !Holds(wait->GetData().avaiableplayer, selected)) {
        Debug::LogWarning("[PolicyCardFlow] execution of " + std::to_string(selected) +
                          " was not offered; treated as no choice");
        selected = -1;
    }
    // Without a valid choice the president himself is executed. With 1 and 2 offered and president
    // 4, an answer of 7 first becomes -1 and then 4. The warning above comes for 7 but not for a
    // plain -1.
    if (selected == -1) selected = president;
    SendFlow(Command::AnnounceExecuteCommand::Create(model, selected));
}

// ---------------------------------------------------------------- conversation

void PolicyCardFlow::StartDiscussion()
{
    if (CheckGameFinished()) return;  // no discussion once the game is decided
    auto& model = match_.model;
    SendFlow(Command::StartConversationCommand::Create(model, model.conversationGameStateModel.GetState()));
}

bool PolicyCardFlow::GetConversationReserveState() const
{
    return match_.states.conversationReserveGameStateModel.GetConversationReserveState();
}

// Chooses the next part of a discussion in a fixed order: a waiting speaker gets the floor, then
// the reservation window may open, and otherwise the conversation finishes. It is called again
// after a turn, so the queue empties one speaker at a time.
void PolicyCardFlow::HandleConversation()
{
    if (!IsHost()) return;
    switch (lastFlowOpCode_) {
    case OpCode::StartConversation:
    case OpCode::WaitForPlayerReserveVoiceChat:
    case OpCode::ActivateVoice:
        break;
    default:
        return;  // not in a discussion
    }
    auto& model = match_.model;
    auto* queue = match_.voiceQueue.get();
    if (queue && queue->IsAnyPlayerRemain()) {
        // The speaker's id is stored before the command is sent, because the message that ends a
        // turn is accepted just from that player.
        if (auto next = queue->GetNextPlayerTurnId()) {
            // The floor command re-arms the reservation window on every agent.
            model.commandFlow->currentSpeakerId = *next;
            SendFlow(Command::ActivateVoiceCommand::Create(model, *next));
            return;
        }
    }
    // The window needs both somebody who may still register and a reserve state that is armed. If
    // either is missing the discussion ends instead of asking again.
    if (queue && queue->IsAnyValidPlayerToRegister() && GetConversationReserveState()) {
        // The window command itself marks the window as shown, on every agent.
        SendFlow(Command::WaitForPlayerReserveVoiceChat::Create(model));
        return;
    }
    SendFlow(Command::FinishConversationCommand::Create(model));
}

void PolicyCardFlow::HandleGameFlowAfterFinishConversation(ConversationStateEnum state)
{
    // The reservation window is re-armed by the finish command on every agent, so that the
    // host's state stays the clients'.
    if (!IsHost()) return;
    // True means that the manager has taken over the next step, so nothing more may be sent here.
    if (match_.finishConversations && match_.finishConversations->Handle(state)) return;
    // A finish the manager cannot place would leave the match waiting for good: go on as the
    // discussion the history shows would have.
    const ConversationStateEnum known = ConversationOfLastDiscussion();
    Debug::LogError("[PolicyCardFlow] a conversation of state " + std::to_string(static_cast<int>(state)) +
                    " finished with no way on; going on as after the discussion " +
                    (known == ConversationStateEnum::ElectionChancellor ? "before the election" : "after the enactment"));
    // Before the election the president may still change his candidate; after an enactment the
    // board powers are due.
    if (known == ConversationStateEnum::ElectionChancellor) return WaitForChangeChancellorCandidate();
    RunBoardActions();
}

// The newer of the last cabinet announcement and the last enactment decides, as the search runs
// backwards. If an enactment came after the cabinet, the discussion was the one after the
// enactment. With neither in the history, the one before the election is assumed.
ConversationStateEnum PolicyCardFlow::ConversationOfLastDiscussion() const
{
    const auto& history = match_.model.commandManager.GetHistory();
    for (auto it = history.rbegin(); it != history.rend(); ++it) {
        if (!*it) continue;
        const OpCode op = (*it)->GetOpCode();
        if (op == OpCode::AnnounceGovernmentCabinet) return ConversationStateEnum::ElectionChancellor;
        if (op == OpCode::EnactPolicyCommand) return ConversationStateEnum::EnactPolicyCard;
    }
    return ConversationStateEnum::ElectionChancellor;
}

// ---------------------------------------------------------------- the end

bool PolicyCardFlow::CheckGameFinished()
{
    // Callers stop when this returns true, so it also has to be true on later calls; otherwise a
    // step might be prepared after the finish.
    if (finishSent_) return true;
    if (!IsHost() || !match_.logic) return false;
    if (!match_.logic->CheckGameFinished()) return false;
    auto& model = match_.model;
    Debug::Log("GameFinished");
    std::vector<Command::DeserterPlayer> deserters;
    for (const auto& d : match_.states.allDeserterPlayers.deserterPlayers) {
        Command::DeserterPlayer entry;
        entry.uuid = d.uuid;
        deserters.push_back(entry);
    }
    Command::Json stats = Command::Json::object();
    // If the logic has no record to give, the command carries an empty object.
    if (auto record = match_.logic->BuildMatchStatsData(deserters)) record->ToJson(stats);
    const int winner = model.winnerSide;
    SendFlow(Command::FinishGameCommand::Create(model, winner, stats));
    // From here on SendFlow lets through no opcode but FinishGame, and SendSide sends nothing.
    finishSent_ = true;
    return true;
}

// ---------------------------------------------------------------- messages

bool PolicyCardFlow::SenderIs(int senderId, int expected, const char* what) const
{
    // A message whose sender is not known passes, since there is no id to compare; a known sender
    // has to be the expected player.
    if (senderId == EssentialServices::Network::kUnknownSender || senderId == expected) return true;
    Debug::LogError(std::string("[PolicyCardFlow] ") + what + " from " + std::to_string(senderId) + ", expected " +
                    std::to_string(expected) + "; dropped");
    return false;
}

// The flow's handler of each player-message kind it acts on. The message has passed the
// host's checks (the ids it names are the sender's) and the checker; the handlers test what only
// the flow knows, such as the cabinet that holds the step.
const Command::PlayerMessageHandlerTable& PolicyCardFlow::MessageHandlers()
{
    using Command::PlayerMessage;
    using Command::PlayerMessageHandler;
    using K = MessageOpcodes;
    using Msg = const PlayerMessage&;
    // The host's flow, or null when this agent does not act on the message now (it does not
    // host, or it holds the message until its rotation announcement ran).
    static constexpr auto Ready = [](IMatchRules& rules, Msg message, int senderId) -> PolicyCardFlow* {
        // The cast holds because OnPlayerMessage passes match_, which is a PolicyCardMatch.
        auto* flow = static_cast<PolicyCardMatch&>(rules).flow.get();
        if (!flow || !flow->IsHost()) return nullptr;
        if (flow->awaitingRotation_) {
            // Answers that reach a new host before its rotation announcement ran wait for it.
            flow->heldMessages_.push_back({message, senderId});
            return nullptr;
        }
        return flow;
    };
    // The handlers capture nothing, so one static table can serve any number of matches: the flow
    // to act on comes from the rules argument with each call.
    static const PlayerMessageHandler rows[] = {
        {K::ChancellorCandidate,
         [](IMatchRules& rules, Msg message, int senderId) {
             auto* flow = Ready(rules, message, senderId);
             if (!flow || !flow->SenderIs(senderId, flow->match_.model.governmentCabinetModel.presidentId, "candidate"))
                 return;
             flow->AnnounceChancellorCandidate(message.As<int>());
         }},
        {K::ChangeChancellor,
         [](IMatchRules& rules, Msg message, int senderId) {
             auto* flow = Ready(rules, message, senderId);
             // The expected sender is the acting president of the cabinet, the same id that was
             // sent with the waiting command.
             if (!flow || !flow->SenderIs(senderId, flow->match_.ActingPresidentIdForCabinet(), "replacement candidate"))
                 return;
             flow->AnnounceChangedChancellor(message.As<Command::WaitForChangeChancellorMessageData>().newChancellorId);
         }},
        {K::ElectionVote,
         [](IMatchRules& rules, Msg message, int senderId) {
             // There is no single expected sender for a vote, so SenderIs is not used; UpdateVote
             // tests whether the voter is entitled.
             if (auto* flow = Ready(rules, message, senderId)) flow->UpdateVote(message.As<PlayerVoteData>());
         }},
        {K::PresidentDiscardCard,
         [](IMatchRules& rules, Msg message, int senderId) {
             auto* flow = Ready(rules, message, senderId);
             if (!flow ||
                 !flow->SenderIs(senderId, flow->match_.model.governmentCabinetModel.presidentId, "president's cards"))
                 return;
             flow->AnnouncePresidentDiscardCards(message.As<PolicySelection>());
         }},
        {K::ChancellorDiscardPolicy,
         [](IMatchRules& rules, Msg message, int senderId) {
             auto* flow = Ready(rules, message, senderId);
             if (!flow ||
                 !flow->SenderIs(senderId, flow->match_.model.governmentCabinetModel.chancellorId, "chancellor's cards"))
                 return;
             flow->HandleChancellorSelection(message.As<PolicySelection>());
         }},
        {K::VetoConfirm,
         [](IMatchRules& rules, Msg message, int senderId) {
             auto* flow = Ready(rules, message, senderId);
             if (!flow ||
                 !flow->SenderIs(senderId, flow->match_.model.governmentCabinetModel.presidentId, "veto decision"))
                 return;
             flow->SendVetoCommand(message.As<PolicySelection>());
         }},
        {K::ExecutePlayer,
         [](IMatchRules& rules, Msg message, int senderId) {
             auto* flow = Ready(rules, message, senderId);
             if (!flow || !flow->SenderIs(senderId, flow->match_.model.governmentCabinetModel.presidentId, "execution"))
                 return;
             flow->AnnounceExecute(message.As<int>());
         }},
        {K::InspectSelect,
         [](IMatchRules& rules, Msg message, int senderId) {
             auto* flow = Ready(rules, message, senderId);
             if (!flow || !flow->SenderIs(senderId, flow->match_.model.governmentCabinetModel.presidentId, "inspection"))
                 return;
             flow->AnnounceSelectedPlayerForInspect(
                 message.As<Command::WaitForSelectPlayerForInspectMessageData>().selectedPlayer);
         }},
        {K::DeclarePlayerPartyType,
         [](IMatchRules& rules, Msg message, int senderId) {
             auto* flow = Ready(rules, message, senderId);
             if (!flow ||
                 !flow->SenderIs(senderId, flow->match_.model.governmentCabinetModel.presidentId, "party declaration"))
                 return;
             const auto& answer = message.As<Command::WaitForPresidentDeclaresPlayerPartyTypeMessageData>();
             // The party number is cast unchecked here and tested in AnnounceInspectPlayerCard.
             flow->AnnounceInspectPlayerCard(answer.selectedPlayerId, static_cast<PartyType>(answer.selectedPartyType));
         }},
        {K::SpecialElection,
         [](IMatchRules& rules, Msg message, int senderId) {
             auto* flow = Ready(rules, message, senderId);
             if (!flow ||
                 !flow->SenderIs(senderId, flow->match_.model.governmentCabinetModel.presidentId, "special election"))
                 return;
             flow->AnnounceSpecialElection(
                 message.As<Command::WaitForSpecialElectionMessageData>().selectedPlayerForSpecialElection);
         }},
        {K::ActivateVoice,
         [](IMatchRules& rules, Msg message, int senderId) {
             // The speaker ends his turn.
             auto* flow = Ready(rules, message, senderId);
             // Outside a speaking turn the message is ignored, so a late end of turn cannot cut
             // short the step after it.
             if (!flow || flow->lastFlowOpCode_ != OpCode::ActivateVoice) return;
             if (!flow->SenderIs(senderId, flow->match_.model.commandFlow->currentSpeakerId, "end of turn")) return;
             flow->HandleConversation();
         }},
        {K::ReserveVoiceChat,
         [](IMatchRules& rules, Msg message, int senderId) {
             auto* flow = Ready(rules, message, senderId);
             const auto& request = message.As<Command::VoiceRequestRecord>();
             if (!flow || !request.isReserve) return;  // not a reservation
             // Reservations are not bound to a particular step, but the player has to be able to
             // act.
             if (!flow->match_.CanAct(request.playerId)) return;
             flow->SendSide(Command::AnnounceReservePlayerVoiceChatCommand::Create(flow->match_.model,
                                                                                  std::to_string(request.playerId)));
         }},
        {K::CancelVoiceChatReserve,
         [](IMatchRules& rules, Msg message, int senderId) {
             auto* flow = Ready(rules, message, senderId);
             const auto& request = message.As<Command::VoiceRequestRecord>();
             if (!flow || !request.named) return;
             flow->SendSide(Command::AnnounceCancelReservePlayerVoiceChatCommand::Create(
                 flow->match_.model, std::to_string(request.playerId)));
         }},
        {K::RechargeSpeechTime,
         [](IMatchRules& rules, Msg message, int senderId) {
             auto* flow = Ready(rules, message, senderId);
             const auto& request = message.As<Command::RechargeRecord>();
             if (!flow) return;
             // The index operator creates a count of 0 for a player's first purchase. With 2
             // recorded and 0 announced, as on a new host, the result is 3; if another purchase
             // comes before the model has caught up, it is 4.
             int& announced = flow->announcedRecharges_[request.playerId];
             announced = std::max(announced, flow->match_.states.extraTimeModel.GetRechargeCount(request.playerId)) + 1;
             flow->SendSide(Command::AnnounceRechargePlayerSpeechTimeForVoiceChatCommand::Create(
                 flow->match_.model, std::to_string(request.playerId), request.currency));
         }},
        {K::SendEmote,
         [](IMatchRules& rules, Msg message, int senderId) {
             auto* flow = Ready(rules, message, senderId);
             const auto& emote = message.As<Command::SendEmoteMessageData>();
             if (!flow) return;
             flow->SendSide(Command::AnnounceSendEmoteCommand::Create(flow->match_.model, emote));
         }},
    };
    static const Command::PlayerMessageHandlerTable table(rows);
    return table;
}

// Message kinds without a row in the table are ignored here.
void PolicyCardFlow::OnPlayerMessage(const Command::PlayerMessage& message, int senderId)
{
    if (const auto* handler = MessageHandlers().Find(message.data.messageOpcode))
        handler->act(match_, message, senderId);
}

// ---------------------------------------------------------------- host change and rejoin

CommandPtr PolicyCardFlow::LastFlowCommand() const
{
    const auto& history = match_.model.commandManager.GetHistory();
    for (auto it = history.rbegin(); it != history.rend(); ++it)
        if (!IsSideCommand((*it)->GetOpCode())) return *it;
    return nullptr;
}

bool PolicyCardFlow::RecoverAfterHostChange(const CommandPtr& last)
{
    if (!IsHost()) return false;
    auto& model = match_.model;
    // A host made after the end has nothing to take over.
    if (const CommandPtr flow = LastFlowCommand(); flow && flow->GetOpCode() == OpCode::FinishGame) {
        Debug::Log("[PolicyCardFlow] host after the end; nothing to take over");
        finishSent_ = true;
        return true;
    }
    // From here on answers are put aside by Ready until FinishRotation has run. The flag is set
    // before sending so that no answer can slip in between.
    awaitingRotation_ = true;
    CancelHostTimer();
    // Without a last command the rotation is announced with EmptyCommand as the opcode.
    const OpCode refresh = last ? last->GetOpCode() : OpCode::EmptyCommand;
    Debug::Log("[PolicyCardFlow] taking over as host after opcode " + std::to_string(static_cast<int>(refresh)));
    // If the announcement could not be sent, no end of it will ever arrive; the flag is lowered
    // again so that answers are not held for good, and the result is false.
    if (!SendSide(Command::HostRotationCommand::Create(model, refresh))) awaitingRotation_ = false;
    return awaitingRotation_;
}

void PolicyCardFlow::FinishRotation()
{
    // Lowered first, because the held messages replayed below pass through Ready again and would
    // otherwise be put aside a second time.
    awaitingRotation_ = false;
    pendingSync_ = true;  // the clients take the new host's state once it is idle
    CommandPtr last = LastFlowCommand();
    // The former host's position is not known to this flow, so number and opcode are taken from
    // the history. The handlers compare against them, which is why this comes before the replay.
    if (last) {
        lastFlowNumber_ = last->Number();
        lastFlowOpCode_ = last->GetOpCode();
    }
    if (last && last->GetOpCode() == OpCode::FinishGame) finishSent_ = true;
    const int serial = flowSerial_;
    // The list is moved out before the loop, so the loop does not run over a member that a handler
    // could change.
    auto held = std::move(heldMessages_);
    heldMessages_.clear();
    for (const auto& [message, sender] : held) OnPlayerMessage(message, sender);
    // If one of the answers sent a step, resuming as well would send a second one for the same
    // position.
    if (serial != flowSerial_ || !last) return;  // an answer moved the flow on
    ResumeFrom(last);
}

void PolicyCardFlow::ResumeFrom(const CommandPtr& command)
{
    if (!command) return;
    if (!command->IsFinished()) {
        // The command keeps this callback, so holding it by a shared pointer would make it own
        // itself and never be freed.
        std::weak_ptr<Command::ICommand> weak = command;
        command->SetOnComplete([this, weak] {
            if (auto c = weak.lock()) OnCommandFinished(*c);
        });
        return;
    }
    const OpCode op = command->GetOpCode();
    // A step that has no way on from the flow falls back on the command's own time-out.
    if (op == OpCode::SendGameData || op == OpCode::ChangeGameState) return command->OnHostTimeout();
    const int serial = flowSerial_;
    // Continue treats the command as if it had just finished. For a waiting step this means that
    // the new host arms the full waiting time again.
    Defer([this, op, serial, command] {
        if (serial != flowSerial_) return;
        Continue(op, command);
    });
}

void PolicyCardFlow::AnnounceRejoinCompleted(int playerId)
{
    SendSide(Command::AnnounceRejoinCompletedCommand::Create(match_.model, playerId));
    // The sync is just marked here; OnTick sends it once the command queue is idle.
    pendingSync_ = true;
}

void PolicyCardFlow::SyncData() { pendingSync_ = true; }

// ---------------------------------------------------------------- time-outs

float PolicyCardFlow::HostWaitSeconds(const Command::ICommand& command) const
{
    const TimersConfig& t = match_.Timers();
    constexpr float extra = 2.0f;  // the host waits 2 s longer than the screen
    // Gives the host's patience for a step that needs an answer, and -1 for the others. A screen
    // time of 30 seconds gives 32, so an answer sent at the last moment still arrives before the
    // time-out.
    switch (command.GetOpCode()) {
    case OpCode::WaitForChancellorCandidate: return t.WaitForChancellorCandidate() + extra;
    case OpCode::WaitForChangeChancellor: return t.WaitForChangeChancellorCandidate() + extra;
    case OpCode::WaitForElectChancellor: return t.InitialVote() + extra;
    case OpCode::WaitForPresidentDiscardCard: return t.WaitForPresidentDiscardCard() + extra;
    case OpCode::WaitForChancellorEnactPolicy: return t.WaitChancellorPassLaw() + extra;
    case OpCode::WaitForPresidentConfirmVeto: return t.WaitForPresidentDeclineOrConfirmVeto() + extra;
    case OpCode::WaitForSpecialElection: return t.WaitForSpecialElection() + extra;
    case OpCode::WaitForSelectPlayerForInspect: return t.WaitForInspectPlayerCard() + extra;
    case OpCode::WaitForPresidentSelectPlayerPartyType: return t.WaitForSelectPlayerPartyCard() + extra;
    case OpCode::WaitForExecutePlayer: return t.WaitForExecutePlayer() + extra;
    case OpCode::WaitForPlayerReserveVoiceChat: return t.ReserveConversation() + extra;
    case OpCode::StartConversation: return t.FirstTimeToShowReservePanel() + extra;
    case OpCode::ActivateVoice: {
        // The normal speaking time is replaced by the time in the speaker's queue entry, if he has
        // one. A negative amount counts as 0, so an entry of -1 gives a wait of 2 seconds.
        float turn = t.NormalSpeak();
        if (const auto* voice = dynamic_cast<const Command::ActivateVoiceCommand*>(&command)) {
            const int speaker = voice->GetData().currentSpeakerId;
            if (match_.voiceQueue)
                if (const auto* entry = match_.voiceQueue->GetPlayerVoiceData(speaker))
                    turn = std::max(0.0f, entry->spokenTimeAmount);
        }
        return turn + extra;
    }
    default:
        return -1.0f;
    }
}

void PolicyCardFlow::ArmHostTimer(const CommandPtr& command, float seconds)
{
    if (!command) return;
    // Kept as a weak reference together with the serial of the step, so that OnTick can tell
    // whether the command still exists and is still the current one.
    timerCommand_ = command;
    timerSerial_ = flowSerial_;
    if (!match_.settings.flowHostTimers) return;  // the screen's host timer runs the time-out
    timerArmed_ = true;
    timerDeadline_ = Platform::Loop::Main().Time() + seconds;
}

void PolicyCardFlow::CancelHostTimer() { timerArmed_ = false; }

void PolicyCardFlow::OnTick()
{
    // An agent that is not host keeps its copy of the rejoin list up to date. Otherwise it would,
    // on becoming host, take rejoins served long ago for new ones and announce them again.
    if (!IsHost()) {
        timerArmed_ = false;
        lastRejoins_ = match_.model.matchNetworkModel ? match_.model.matchNetworkModel->unHandledRejoins.logicalIds
                                                      : std::vector<int>{};
        return;
    }
    if (timerArmed_ && Platform::Loop::Main().Time() >= timerDeadline_) {
        // Cleared before the time-out runs, so it fires once and a timer armed by the step that
        // follows is not wiped out.
        timerArmed_ = false;
        auto command = timerCommand_.lock();
        // A command of an older step, or one that outlived the end of the match, no longer gets
        // its time-out.
        if (command && timerSerial_ == flowSerial_ && !finishSent_) {
            Debug::Log("LastCommandTimeOut: " + command->GetCommandName());
            command->OnHostTimeout();
        }
    }
    // A served rejoin (the router sent the game data and took him off the list) is announced,
    // and the table is synced.
    if (auto* network = match_.model.matchNetworkModel) {
        const auto& now = network->unHandledRejoins.logicalIds;
        // Ids that were listed in the last frame and are gone now have been served. With 3 and 5
        // before and just 5 now, player 3 is announced.
        for (int id : lastRejoins_)
            if (!Holds(now, id) && !awaitingRotation_) AnnounceRejoinCompleted(id);
        lastRejoins_ = now;
    }
    // The sync waits until no rotation, deferred step or running command is left, so that the
    // state is not sent in the middle of a change. Several requests made before that moment end in
    // a single sync.
    if (pendingSync_ && !awaitingRotation_ && deferred_ == 0 && match_.model.commandManager.IsIdle()) {
        pendingSync_ = false;
        SendSide(Command::SyncDataCommand::Create(match_.model));
    }
}

}  // namespace BoardGame::Logic
