/*
 * Runs the night-and-day match on the hosting agent as a chain of commands. When a command
 * finishes, OnCommandFinished either sends the next one or, for a wait, arms a timer and leaves
 * the step open. A player's answer enters through the MessageHandlers table and a silent step
 * through OnHostTimeout; both must find the step still open, then close it and send its outcome.
 * Rules and tallies live in the shared game model, while the flow keeps the bookkeeping of the
 * current day, vote round and handshake. Bind must run before the match starts, since it installs
 * the hooks that drive all this.
 */
#include "match/commands/nightday/NightDayFlow.h"

#include <algorithm>

#include "match/commands/messages/HostMessageGuard.h"
#include "match/commands/messages/MessageCommand.h"
#include "match/commands/nightday/NightDayCommands.h"
#include "match/commands/nightday/NightDayMatch.h"
#include "match/engine/AgentCommandRouter.h"
#include "match/engine/CommandFlow.h"
#include "match/engine/UserInputs.h"
#include "platform/core/Debug.h"
#include "platform/core/Random.h"

namespace BoardGame::Logic {

using namespace Command::NightDay;
using Command::GameStates;
using Command::LastMove;
using Command::MessageCommandData;
using Command::OpCode;
using Platform::Debug;

namespace {

// Added to each armed time-out, so that the host closes a step a little after its nominal length:
// a wait of 30 seconds runs for 32 here, which leaves late answers time to arrive.
constexpr float HostTimerMargin = 2.0f;
constexpr float BeforeFinalVoteWait = 1.0f;
// Rounds since a player's last answer after which he counts as absent: two whole rounds of silence.
constexpr int IdleRounds = 3;

bool Holds(const std::vector<int>& ids, int id) { return std::find(ids.begin(), ids.end(), id) != ids.end(); }

// Both parameters are taken by value on purpose. A coroutine keeps its own copies across the
// suspension, whereas a reference to the caller's lambda would dangle once the statement that
// started the routine ended.
Platform::Routine AfterSeconds(double seconds, std::function<void()> action)
{
    co_await Platform::WaitForSeconds(seconds);
    Platform::Loop::Guard("night-and-day host timer", action);
}

// The role a night message of this kind may carry.
bool KindFitsRole(MessageOpcodes kind, RoleList role)
{
    // OnNightAction compares the kind of the message with the role written inside the action, so
    // an action cannot travel under another role's kind: a DoctorAction carrying Detective gives
    // false. KovraAction is the one kind shared by two roles. Kinds that are no night action fall
    // to the default and are refused, so a new night role needs a row here as well as in the
    // handler table.
    switch (kind) {
    case MessageOpcodes::DoctorAction: return role == RoleList::Doctor;
    case MessageOpcodes::ProfessionalAction: return role == RoleList::Professional;
    case MessageOpcodes::DetectiveAction: return role == RoleList::Detective;
    case MessageOpcodes::DieHardAction: return role == RoleList::DieHard;
    case MessageOpcodes::PsychiatristAction: return role == RoleList::Psychiatrist;
    case MessageOpcodes::KovraAction: return role == RoleList::NormalKovra || role == RoleList::Godfather;
    case MessageOpcodes::DrLecterHealAction: return role == RoleList::DrLecter;
    case MessageOpcodes::TempKovraAction: return role == RoleList::TempKovra;
    default: return false;
    }
}

}  // namespace

NightDayFlow::NightDayFlow(NightDayMatch& match) : match_(match) {}

NightDayFlow::~NightDayFlow()
{
    // The timer and the one-second pauses before the final vote run lambdas that hold this
    // pointer, so they are stopped before the members go away. StopAllRoutines is needed besides
    // CancelTimer because those pauses are not kept in timer_.
    CancelTimer();
    Platform::StopAllRoutines(this);
    // Without a completed Bind none of the hooks belong to this flow, and the model's pointers are
    // left alone.
    if (!bound_) return;
    // The model may outlive this match: nothing of it may call back into the flow.
    if (CommandFlow* flow = match_.model.commandFlow.get()) {
        flow->startStep = nullptr;
        flow->nextStepHandler = nullptr;
    }
    if (match_.model.agentCommandRouter) match_.model.agentCommandRouter->hostRotationRecovery = nullptr;
}

void NightDayFlow::Bind()
{
    // The command flow must exist already, as it is dereferenced without a test; the router may be
    // null and is then skipped. Each hook installed here captures this, so a hook added here must
    // also be cleared in the destructor.
    GameModel& model = match_.model;
    CommandFlow& flow = *model.commandFlow;
    flow.startStep = [this] {
        // The hook is installed on every agent that binds, and the role is tested when it fires,
        // because the host can change after Bind.
        if (IsHost()) SendSetup();
    };
    flow.nextStepHandler = [this](Command::ICommand& command) { OnCommandFinished(command); };

    if (model.agentCommandRouter)
        model.agentCommandRouter->hostRotationRecovery = [this](const CommandPtr& last) {
            return RecoverAfterHostChange(last);
        };
    bound_ = true;
}

bool NightDayFlow::IsHost() const { return match_.IsHost(); }

bool NightDayFlow::Send(const CommandPtr& command)
{
    // The single gate for outgoing commands. An agent that does not host gets false without a log
    // line, so the callers need no host test of their own; the error is logged just for a command
    // that passed the gate and was then not accepted.
    if (!IsHost() || match_.HasSetupFailed()) return false;
    // Nothing follows the end: players leave at different times after it.
    if (finishSent_ && command->GetOpCode() != OpCode::FinishGame) return false;
    if (match_.model.commandFlow->SendCommandToAll(command)) return true;
    Debug::LogError("[NightDayFlow] " + command->GetCommandName() + " could not be sent");
    return false;
}

std::vector<int> NightDayFlow::InGame() const { return match_.model.playerController->GetPlayerIds(true); }

// ---------------------------------------------------------------- timers

float NightDayFlow::WaitSeconds(OpCode opCode) const
{
    // Nominal length of a wait, before HostTimerMargin. Two steps depart from this table: a
    // granted challenge uses ChallengeSpeak, and the night gets extra time while DrLecter is in
    // the game; both are handled where OnCommandFinished arms the timer.
    const TimersConfig& t = match_.Timers();
    switch (opCode) {
    case OpCode::ActivateVoice: return t.NormalSpeak();
    case OpCode::ActivateSimVoice: return t.HandshakeSpeak();
    case OpCode::WaitForInitialVote: return t.InitialVote();
    case OpCode::WaitForFinalVote: return t.SecondVoteOneInDefense();
    case OpCode::WaitForMayorAction: return t.WaitForMayor();
    case OpCode::WaitForLastMoveSelect:
    case OpCode::WaitForVertigoSelect:
    case OpCode::WaitForGreenPathSelect:
    case OpCode::WaitForRedCarpetSelect: return t.WaitForLastMoveSelector();
    // This step asks for two choices, a player and then his role, so the two times are added: with
    // 10 and 15 seconds the player has 25 for both.
    case OpCode::WaitForBeautifulMindSelect: return t.WaitForBeautifulMindSelect() + t.GuessRole();
    case OpCode::WaitForHandshake: return t.MidDaySleep();
    case OpCode::WaitForNightActions: return t.DefaultStartTimer();
    default: return t.DefaultStartTimer();
    }
}

void NightDayFlow::ArmTimer(OpCode wait, float seconds)
{
    CancelTimer();
    // The open step is recorded before the test of flowHostTimers. With the flow's own timers
    // switched off the step must still count as open, or the answers to it would be dropped.
    waitOp_ = wait;
    // The generation ties the callback to this one wait. CancelTimer and ArmTimer both raise it,
    // so a callback left over from an earlier wait finds another number and does nothing, even if
    // the same kind of step is open again, as with two initial votes in a row.
    const uint64_t generation = ++waitGeneration_;
    if (!match_.settings.flowHostTimers) return;
    timer_ = Platform::StartRoutine(this, AfterSeconds(seconds + HostTimerMargin, [this, generation, wait] {
        if (generation != waitGeneration_ || !IsHost()) return;
        Debug::Log("[NightDayFlow] host time-out of " + std::to_string(static_cast<int>(wait)));
        // The handle is dropped before the time-out is handled, since the steps that follow may
        // arm or cancel a timer and CancelTimer would otherwise try to stop the very routine that
        // is running this callback.
        timer_ = {};
        // The same step as a screen's host time-out.
        struct Timeout : Command::ICommand {
            OpCode op;
            explicit Timeout(OpCode o) : op(o) {}
            OpCode GetOpCode() const override { return op; }
            int GetDayNumber() const override { return 0; }
            std::string GetCommandName() const override { return "HostTimer"; }
            bool IsFinished() const override { return true; }
            void FakeFinish() override {}
            void SetOnComplete(std::function<void()>) override {}
            void Execute() override {}
            int Number() const override { return 0; }
            std::string ToString() const override { return {}; }
        } timeout(wait);
        OnHostTimeout(timeout);
    }));
}

void NightDayFlow::CancelTimer()
{
    // Resetting the open step is as important as stopping the routine: answers that arrive from
    // now on no longer match a wait and are ignored. Calling this with no timer running is
    // harmless.
    waitOp_ = OpCode::Default;
    ++waitGeneration_;
    if (timer_) Platform::StopRoutine(timer_);
    timer_ = {};
}

void NightDayFlow::OnHostTimeout(Command::ICommand& command)
{
    if (!IsHost()) return;
    const OpCode op = command.GetOpCode();
    // The flow's timer and a wait command's own time-out can both report the same step. Whichever
    // comes second finds the step closed and stops here, so the match does not advance twice.
    if (!Waiting(op)) return;  // that step is over already
    auto& players = *match_.model.playerController;
    switch (op) {
    case OpCode::ActivateVoice:
    case OpCode::ActivateSimVoice:
        EndWait();
        // The end of the joint talk starts a new circle of handshake choices, hence true; a normal
        // speech just passes the turn on.
        if (op == OpCode::ActivateSimVoice)
            NextHandshakeChooser(true);
        else
            NextSpeaker();
        return;
    case OpCode::WaitForInitialVote:
    case OpCode::WaitForFinalVote:
        // Missing hands count 0 and missing final votes -1; the hands already echoed are
        // counted first.
        closeWhenCounted_ = true;
        // The step stays open here. The handler of the last outstanding echo sees
        // closeWhenCounted_ through RoundClosed and closes the round itself. With two echoes on
        // their way at time-out, the first brings the count to 1 and nothing happens, the second
        // brings it to 0 and the round ends.
        if (pendingEchoes_ > 0) return;
        EndWait();
        if (op == OpCode::WaitForInitialVote)
            NextInitialVote();
        else
            ResolveFinalVote();
        return;
    case OpCode::WaitForMayorAction:
        // Silence is passed on as an unused ability, so the votes decide as if there were no
        // mayor.
        OnMayorDecision(MayorAbilityData{false, -1});
        return;
    case OpCode::WaitForLastMoveSelect:
        OnLastMove(exitPlayerId_ >= 0 ? exitPlayerId_ : players.lastExitedPlayerId, LastMove::Default);
        return;
    case OpCode::WaitForVertigoSelect:
    case OpCode::WaitForGreenPathSelect:
    case OpCode::WaitForRedCarpetSelect:
        // A target of -1 means that nobody was picked. The announcement is still sent, because the
        // flow reaches the night through that command's completion.
        OnCardTarget(op, -1);
        return;
    case OpCode::WaitForBeautifulMindSelect:
        OnBeautifulMind(-1, RoleList::None);
        return;
    case OpCode::WaitForHandshake: {
        const auto& choices = match_.model.commandFlow->handshakeChoices;
        // A silent chooser gets a random partner from the list he was offered. The choice goes
        // through OnHandshake like a real answer, so the same tests apply and the circle keeps
        // moving.
        OnHandshake(match_.model.commandFlow->handshakeChooserId, UserInputs::SelectRandomFromList(choices));
        return;
    }
    case OpCode::WaitForNightActions:
        EndWait();  // roles that did not answer take no action
        EndNight();
        return;
    default:
        return;
    }
}

// ---------------------------------------------------------------- the next-step handler

void NightDayFlow::OnCommandFinished(Command::ICommand& command)
{
    // Each agent runs the commands, but the host alone may derive the next step from them;
    // otherwise several agents would drive the match. After the finish was sent, late completions
    // of earlier commands are ignored for the same reason that Send refuses new ones.
    if (!IsHost() || (finishSent_ && command.GetOpCode() != OpCode::FinishGame)) return;
    GameModel& model = match_.model;
    auto& players = *model.playerController;
    // Two kinds of case meet here. A finished wait command means that the step has just opened, so
    // its case resets the round's bookkeeping and arms the timer. A finished announcement means
    // that its effect is done, so its case picks the next step.
    switch (command.GetOpCode()) {
    case OpCode::SetupGame: {
        std::vector<int> order = model.commandFlow->BuildSpeakingOrder(players.RegenerateFirstSpeaker());
        Send(StartGameCommand::Build(model, model.roleSelector->GetShuffledRoles(), order));
        return;
    }
    case OpCode::StartGame: Send(ChangeGameStateCommand::Build(model, GameStates::Discussion)); return;
    case OpCode::ChangeGameState: {
        auto* change = dynamic_cast<ChangeGameStateCommand*>(&command);
        if (change && change->data.nextGameState == GameStates::Discussion) BeginDay();
        if (change && change->data.nextGameState == GameStates::FinalVote) WaitForFinalVote();
        return;
    }
    case OpCode::DayAnnouncement:
        // The end test comes first, since the deaths announced with the day may have decided the
        // match and no speech should open after that.
        if (!CheckGameFinished()) BeginDay();
        return;

    case OpCode::ActivateVoice: {
        auto* voice = dynamic_cast<ActivateVoiceCommand*>(&command);
        const bool challenge = voice && voice->data.currentSpeakerId == challengeTurnSpeaker_;
        // The turn counts as a granted challenge when NextSpeaker marked this speaker, and it then
        // has its own length instead of the normal one.
        ArmTimer(OpCode::ActivateVoice, challenge ? match_.Timers().ChallengeSpeak() : WaitSeconds(OpCode::ActivateVoice));
        return;
    }
    case OpCode::AnnounceStartVote: NextInitialVote(); return;
    case OpCode::WaitForInitialVote: {
        auto* wait = dynamic_cast<WaitForInitialVoteCommand*>(&command);
        currentToBeVoted_ = wait ? wait->data.toBeVoted : -1;
        // Both sets start empty for each player on trial: votedThisRound_ holds voters whose
        // answer was accepted, countedThisRound_ those whose echo has come back. A leftover
        // closeWhenCounted_ would end the new round at its first echo.
        votedThisRound_.clear();
        countedThisRound_.clear();
        closeWhenCounted_ = false;
        ArmTimer(OpCode::WaitForInitialVote, WaitSeconds(OpCode::WaitForInitialVote));
        return;
    }
    case OpCode::AnnounceInitialVote: {
        // After a change of host an echo can belong to a vote that this agent never sent, so the
        // count must not fall below 0: a negative number would never equal the 0 that RoundClosed
        // asks for.
        if (pendingEchoes_ > 0) --pendingEchoes_;
        if (auto* echo = dynamic_cast<UpdateInitialVotesCommand*>(&command))
            countedThisRound_.insert(std::get<1>(echo->data.voteOfPlayerToPlayer));
        if (Waiting(OpCode::WaitForInitialVote) && RoundClosed()) {
            EndWait();
            NextInitialVote();
        }
        return;
    }
    case OpCode::AnnounceInitialVoteResults: {
        // The order of the tests matters. No defenders means no second vote and the night comes
        // next; defenders with a speaking queue speak first, and NextSpeaker opens the final vote
        // afterwards; defenders with an empty queue go to the final vote after a short pause.
        if (players.inDefensePlayers.empty()) return StartNight();  // nobody to vote out today
        if (!players.speakers.empty()) return NextSpeaker();        // the defence
        Platform::StartRoutine(this, AfterSeconds(BeforeFinalVoteWait, [this] { WaitForFinalVote(); }));
        return;
    }
    case OpCode::WaitForFinalVote:
        votedThisRound_.clear();
        countedThisRound_.clear();
        closeWhenCounted_ = false;
        ArmTimer(OpCode::WaitForFinalVote, WaitSeconds(OpCode::WaitForFinalVote));
        return;
    case OpCode::UpdateFinalVotes: {
        // The echo is taken off and its voter recorded before RoundClosed is asked, so the last
        // vote of the round can close it.
        if (pendingEchoes_ > 0) --pendingEchoes_;
        if (auto* echo = dynamic_cast<UpdateFinalVotesCommand*>(&command)) countedThisRound_.insert(echo->data.voteData.first);
        if (Waiting(OpCode::WaitForFinalVote) && RoundClosed()) {
            EndWait();
            ResolveFinalVote();
        }
        return;
    }
    case OpCode::WaitForMayorAction: ArmTimer(OpCode::WaitForMayorAction, WaitSeconds(OpCode::WaitForMayorAction)); return;
    case OpCode::AnnounceMayorAction: {
        auto* mayor = dynamic_cast<AnnounceMayorActionCommand*>(&command);
        MayorAbilityData decision = mayor ? mayor->data.mayorAction : MayorAbilityData{};
        // An id of -1 has two meanings, told apart by abilityUsed. With {true, -1} the vote is
        // cancelled and nobody leaves, with {true, 8} player 8 leaves whatever the votes say, and
        // with {false, -1} the most voted players are worked out again from the votes.
        if (decision.abilityUsed && decision.selectedId == -1) return StartNight();  // the vote is cancelled
        if (decision.abilityUsed) return AnnounceFinalVoteResults({decision.selectedId}, true);
        return AnnounceFinalVoteResults(match_.logic->GetMostVotedPlayers(players.inDefensePlayers.size() == 1), true);
    }
    case OpCode::AnnounceFinalVoteResults: {
        auto* results = dynamic_cast<AnnounceFinalVoteResultsCommand*>(&command);
        std::vector<int> exit = results ? results->data.exitPlayers : std::vector<int>{};
        // One name leaves directly and no name leads to the night. Several names are a tie: the
        // host draws one and sends him together with the whole tied list, so that every agent
        // shows the same result instead of drawing its own.
        if (exit.size() == 1) return StartLastMove(exit.front());
        if (exit.empty()) return StartNight();
        Send(RandomPlayerExitCommand::Build(model, CommandFlow::BreakTie(exit), exit));
        return;
    }
    case OpCode::RandomPlayerExit: StartLastMove(players.lastExitedPlayerId); return;
    case OpCode::WaitForLastMoveSelect:
        ArmTimer(OpCode::WaitForLastMoveSelect, WaitSeconds(OpCode::WaitForLastMoveSelect));
        return;
    case OpCode::AnnounceLastMove: {
        auto* last = dynamic_cast<AnnounceLastMoveCommand*>(&command);
        const LastMove card = last ? last->data.selectorLastMove.second : LastMove::Default;
        const int exit = last ? last->data.selectorLastMove.first : exitPlayerId_;
        // The cards that need a choice open a wait of their own, and its announcement later leads
        // to AfterExit. FinalShot needs no choice and is sent at once; a card without an effect of
        // its own goes straight on.
        switch (card) {
        case LastMove::Vertigo: Send(WaitForVertigoSelectCommand::Build(model, exit)); return;
        case LastMove::GreenPath: Send(WaitForGreenPathSelectCommand::Build(model, exit)); return;
        case LastMove::RedCarpet: Send(WaitForRedCarpetSelectCommand::Build(model, exit)); return;
        case LastMove::BeautifulMind: Send(WaitForBeautifulMindSelectCommand::Build(model, exit)); return;
        case LastMove::FinalShot: Send(SetFinalShotCommand::Build(model, exit)); return;
        default: AfterExit(); return;
        }
    }
    case OpCode::WaitForVertigoSelect:
    case OpCode::WaitForGreenPathSelect:
    case OpCode::WaitForRedCarpetSelect:
    case OpCode::WaitForBeautifulMindSelect:
        ArmTimer(command.GetOpCode(), WaitSeconds(command.GetOpCode()));
        return;
    case OpCode::SetVertigoOnPlayer:
    case OpCode::AnnounceGreenPath:
    case OpCode::AnnounceRedCarpet:
    case OpCode::AnnounceBeautifulMind:
    case OpCode::SetFinalShot: AfterExit(); return;

    case OpCode::ActivateSimVoice: ArmTimer(OpCode::ActivateSimVoice, WaitSeconds(OpCode::ActivateSimVoice)); return;
    case OpCode::WaitForHandshake: ArmTimer(OpCode::WaitForHandshake, WaitSeconds(OpCode::WaitForHandshake)); return;
    case OpCode::AnnounceHandshakeSelect:
        if (!players.speakers.empty())
            NextHandshakeChooser(false);
        else
            ResolveHandshake();
        return;
    case OpCode::AnnounceHandshakeResult: AfterExit(); return;

    case OpCode::HandleNight: {
        nightEnded_ = false;
        Send(WaitForNightActionsCommand::Build(model, InGame()));
        return;
    }
    case OpCode::WaitForNightActions: {
        float seconds = WaitSeconds(OpCode::WaitForNightActions);
        const int lecter = players.GetFirstPlayerIdWithRole(RoleList::DrLecter);
        if (lecter >= 0 && players.IsPlayerInGame(lecter)) seconds += match_.Timers().DrLecterShotTime();
        ArmTimer(OpCode::WaitForNightActions, seconds);
        // With nobody left to act no answer would ever come to close the night, so it ends at once
        // instead of running out the timer that was just armed.
        if (model.commandFlow->maxNightActionCount <= 0) {
            EndWait();
            EndNight();
        }
        return;
    }
    case OpCode::UpdateNightActionSelection: {
        // The accepted actions are counted, not the messages, so an action the rules do not accept
        // cannot use up a place. The night closes early when the number reaches the maximum set
        // when it opened; if some roles stay silent, the timer closes it.
        const int received = static_cast<int>(match_.logic->GetAcceptedNightActions(players.roleActions).size());
        if (Waiting(OpCode::WaitForNightActions) && received >= model.commandFlow->maxNightActionCount) {
            EndWait();
            EndNight();
        }
        return;
    }
    case OpCode::EndOfTheNight: {
        auto* end = dynamic_cast<EndOfTheNightCommand*>(&command);
        Logic::DayAnnouncementData day = end ? end->data.dayAnnouncementData : model.dayAnnouncement;
        std::vector<int> deadOfflines;
        // Three conditions keep a player from being reported dead twice: his absence has timed
        // out, it was not announced before, and he is still in the game.
        for (const auto& entry : players.offlinePlayers.players)
            if (entry.timedOut && !entry.announced && players.IsPlayerInGame(entry.playerId))
                deadOfflines.push_back(entry.playerId);
        // A player who answered nothing for two whole days and nights is as absent as one who
        // left: he dies by absence with the day's announcement, so that a table of silent
        // players still comes to an end.
        ++round_;
        for (int id : InGame()) {
            // A player without an entry starts at the previous round and is not judged on this
            // pass. Example: his last answer was stamped with round 4. The nights that end rounds
            // 5 and 6 give 1 and 2, and the one that makes it round 7 gives 3, which reaches
            // IdleRounds. Holds keeps out a player already listed as offline.
            auto [it, fresh] = lastAnsweredRound_.try_emplace(id, round_ - 1);
            if (!fresh && round_ - it->second >= IdleRounds && !Holds(deadOfflines, id)) {
                Debug::Log("[NightDayFlow] player " + std::to_string(id) + " answered nothing since round " +
                           std::to_string(it->second) + "; dead by absence");
                deadOfflines.push_back(id);
            }
        }
        std::vector<int> order = model.commandFlow->BuildSpeakingOrder(players.RegenerateFirstSpeaker());
        // The announcement opens the next day: it carries the new day number, and every agent
        // (the host too) takes its day counter from it.
        auto announcement = DayAnnouncementCommand::Build(model, day, deadOfflines, order);
        announcement->data.dayNumber = model.GetDayCounter() + 1;
        Send(announcement);
        return;
    }
    case OpCode::FinishGame: CancelTimer(); return;
    default: return;
    }
}

// ---------------------------------------------------------------- the day

void NightDayFlow::BeginDay()
{
    auto& players = *match_.model.playerController;
    // The day's state is cleared before the branch for three players, so that the handshake day
    // starts clean too. A mayorAsked_ left over from yesterday would deny the mayor his decision
    // today.
    cardChosenToday_ = false;
    mayorAsked_ = false;
    exitPlayerId_ = -1;
    challengeTurnSpeaker_ = -1;
    challengeRequests_.clear();
    if (InGame().size() == 3) return StartHandshake(false);
    // The order normally is in the model when the day opens; it is rebuilt from the first
    // speaker's seat if the list is empty, since an empty queue would send NextSpeaker straight to
    // the vote.
    if (players.speakers.empty()) players.speakers = match_.model.commandFlow->BuildSpeakingOrder(players.firstSpeakerSeat);
    NextSpeaker();
}

void NightDayFlow::NextSpeaker()
{
    GameModel& model = match_.model;
    auto& players = *model.playerController;
    // Who is still to speak; players who left meanwhile are skipped.
    std::erase_if(players.speakers, [&](int id) { return !players.IsPlayerInGame(id); });
    // The same queue serves the discussion and the defence, so when it runs out the phase decides
    // what follows: the final vote after Defense, the first vote otherwise. The front speaker is
    // sent but not removed from the queue here.
    const GameStates phase = model.commandChecker.GetGameState();
    if (!players.speakers.empty()) {
        const int speaker = players.speakers.front();
        // Marks a turn that comes from a granted challenge. The mark is written for each turn, so
        // that one challenge cannot shorten the speech of the next ordinary speaker.
        challengeTurnSpeaker_ = model.commandFlow->challengeSpeakerId == speaker ? speaker : -1;
        Send(ActivateVoiceCommand::Build(model, speaker));
        return;
    }
    if (phase == GameStates::Defense) {
        // The final vote opens a second after the last defence.
        Platform::StartRoutine(this, AfterSeconds(BeforeFinalVoteWait, [this] {
            // A second has passed since the pause began, so the role and the end of the match are
            // tested again when it is over.
            if (IsHost() && !finishSent_) Send(ChangeGameStateCommand::Build(match_.model, GameStates::FinalVote));
        }));
        return;
    }
    StartVote();
}

void NightDayFlow::StartVote()
{
    Send(AnnounceStartVoteCommand::Build(match_.model, match_.model.commandFlow->BuildToBeVotedList()));
}

void NightDayFlow::NextInitialVote()
{
    GameModel& model = match_.model;
    // The queue is a reference into the model, so players who left are removed there as well. With
    // {2, 5, 9} and 5 gone it becomes {2, 9}: 2 is put to the vote and {9} is sent as the rest. An
    // empty queue means that everyone on the list has had his round.
    auto& queue = model.playerController->speakers;
    std::erase_if(queue, [&](int id) { return !model.playerController->IsPlayerInGame(id); });
    if (queue.empty()) return AnnounceInitialVoteResults();
    const int toBeVoted = queue.front();
    Send(WaitForInitialVoteCommand::Build(model, toBeVoted, std::vector<int>(queue.begin() + 1, queue.end())));
}

void NightDayFlow::AnnounceInitialVoteResults()
{
    GameModel& model = match_.model;
    auto& players = *model.playerController;
    std::vector<int> inDefence = match_.logic->SelectVotedPlayers(model.initialVotes);
    // The defenders speak in the order of the day from the first speaker.
    std::vector<int> saved = players.inDefensePlayers;
    // BuildDefendersOrder takes no list, so the new defenders are put into the model for the
    // length of the call. The old list goes back before sending, because the model is to change
    // through the command, which carries the new one.
    players.inDefensePlayers = inDefence;
    std::vector<int> canDefense = model.commandFlow->BuildDefendersOrder();
    players.inDefensePlayers = saved;
    Send(AnnounceInitialVoteResultsCommand::Build(model, model.initialVotes, inDefence, canDefense));
}

void NightDayFlow::WaitForFinalVote()
{
    // Also reached from a pause of one second, during which the host may have changed or the match
    // ended.
    if (!IsHost() || finishSent_) return;
    Send(WaitForFinalVoteCommand::Build(match_.model, match_.model.playerController->inDefensePlayers));
}

bool NightDayFlow::AllVoted() const
{
    const auto& players = *match_.model.playerController;
    for (int id : InGame()) {
        // Players from whom no vote is expected are passed over: deserters, the player on trial in
        // the first vote and all defenders in the second. With ten in the game, one deserter and
        // one on trial, eight counted votes close the round. The test uses the echoed votes, not
        // the received ones, so the tally in the model includes them. It relies on waitOp_, so it
        // must run while the step is still open.
        if (match_.IsDeserter(id)) continue;
        if (waitOp_ == OpCode::WaitForInitialVote && id == currentToBeVoted_) continue;
        if (waitOp_ == OpCode::WaitForFinalVote && Holds(players.inDefensePlayers, id)) continue;
        if (!countedThisRound_.count(id)) return false;
    }
    return true;
}

// A vote on its way back holds the round open in either case, both after the time-out and when
// everyone has voted, so no accepted vote is left out of the result.
bool NightDayFlow::RoundClosed() const { return pendingEchoes_ == 0 && (closeWhenCounted_ || AllVoted()); }

void NightDayFlow::ResolveFinalVote()
{
    GameModel& model = match_.model;
    auto& players = *model.playerController;
    std::vector<int> exit = match_.logic->GetMostVotedPlayers(players.inDefensePlayers.size() == 1);
    // Without a most voted player there is nothing for the mayor to decide, so he is not asked and
    // keeps his ability.
    if (exit.empty()) return StartNight();
    const int mayor = players.GetFirstPlayerIdWithRole(RoleList::Mayor);
    const MayorRole* mayorRole = players.GetMayorRole();
    const bool mayorMayDecide = mayor >= 0 && match_.CanAct(mayor) && mayorRole && mayorRole->CanUseAbilityOnce() &&
                                !Holds(players.inDefensePlayers, mayor);
    // The mayor is asked at most once a day, and not when he is a defender himself. The list
    // worked out above is dropped in that case; the completion of his announcement works it out
    // again if he leaves the votes as they are.
    if (mayorMayDecide && !mayorAsked_) {
        mayorAsked_ = true;
        Send(WaitForMayorActionCommand::Build(model, mayor));
        return;
    }
    AnnounceFinalVoteResults(exit, false);
}

void NightDayFlow::AnnounceFinalVoteResults(const std::vector<int>& exit, bool afterMayor)
{
    GameModel& model = match_.model;
    Send(AnnounceFinalVoteResultsCommand::Build(model, model.finalVotes, exit, afterMayor));
}

void NightDayFlow::StartLastMove(int exitPlayerId)
{
    exitPlayerId_ = exitPlayerId;
    cardChosenToday_ = false;
    Send(WaitForLastMoveSelectCommand::Build(match_.model, exitPlayerId));
}

void NightDayFlow::AnnounceLastMove(int exitPlayerId, LastMove card)
{
    // StartNight reads this flag: a played card has to stay in force through the coming night, so
    // its data is then not reset.
    cardChosenToday_ = card != LastMove::Default;
    Send(AnnounceLastMoveCommand::Build(match_.model, {exitPlayerId, card}));
}

void NightDayFlow::AfterExit()
{
    if (!CheckGameFinished()) StartNight();
}

// ---------------------------------------------------------------- the handshake

void NightDayFlow::StartHandshake(bool equalHandshake)
{
    // The circle is fixed when the talk begins and used until the result, so the seats keep their
    // places between the choices.
    handshakePlayers_ = InGame();
    Send(ActivateSimVoiceCommand::Build(match_.model, handshakePlayers_, equalHandshake));
}

void NightDayFlow::NextHandshakeChooser(bool first)
{
    GameModel& model = match_.model;
    auto& players = *model.playerController;
    CommandFlow& flow = *model.commandFlow;
    if (handshakePlayers_.empty()) handshakePlayers_ = InGame();
    const std::vector<int>& circle = handshakePlayers_;
    std::vector<int> remain;
    std::map<int, int> tally = players.handshakeTally;
    int started = flow.startedHandshakesCount;
    int voter = -1;
    if (first) {
        // The first chooser: a random one of the three, then the next seat at each new start.
        const int count = static_cast<int>(circle.size());
        // The first start draws a seat at random and each later start moves one seat on. With the
        // circle {4, 7, 9} and index 2, player 9 chooses first and {4, 7} follow; the next start
        // gives (2 + 1) % 3 = 0, so 4 begins. The lower bound of 1 keeps the modulo from dividing
        // by zero on an empty circle.
        handshakeStartIndex_ = handshakeStartIndex_ < 0 || started == 0
                                   ? Platform::Random::Shared().Range(0, std::max(count, 1))
                                   : (handshakeStartIndex_ + 1) % std::max(count, 1);
        tally.clear();
        // Every member gets an explicit 0, so that the tally of the previous start cannot reach
        // into this one.
        for (int id : circle) tally[id] = 0;
        ++started;
        for (int i = 0; i < count; ++i) {
            const int id = circle[(handshakeStartIndex_ + i) % count];
            if (i == 0)
                voter = id;
            else
                remain.push_back(id);
        }
    } else {
        if (players.speakers.empty()) return ResolveHandshake();
        voter = players.speakers.front();
        remain.assign(players.speakers.begin() + 1, players.speakers.end());
    }
    std::vector<int> choices;
    for (int id : circle)
        if (id != voter) choices.push_back(id);
    Send(WaitForHandshakeCommand::Build(model, voter, remain, choices, tally, started));
}

void NightDayFlow::AnnounceHandshakeSelect(int voter, int chosen)
{
    EndWait();
    Send(AnnounceHandshakeSelectCommand::Build(match_.model, {voter, chosen},
                                               match_.model.commandFlow->startedHandshakesCount));
}

void NightDayFlow::ResolveHandshake()
{
    GameModel& model = match_.model;
    auto& players = *model.playerController;
    std::map<int, int> tally = players.handshakeTally;
    int alone = -1;
    int zeros = 0;
    // One member left at 0 is alone. A tally of {4: 2, 7: 1, 9: 0} gives 9, while {4: 1, 7: 1, 9:
    // 1} is a loop with nobody alone and needs a new start.
    for (int id : handshakePlayers_) {
        if (tally[id] == 0) {
            ++zeros;
            if (alone < 0) alone = id;
        }
    }
    if (zeros == 1) {
        Debug::Log("Player " + std::to_string(alone) + " is alone was " + std::to_string(tally[alone]));
        Send(AnnounceHandshakeResultCommand::Build(model, alone, false));
        return;
    }
    // Loops are replayed until three starts have been made. If the third ends in a loop too, the
    // first member of the Kovra side has his tally set to 0 and becomes the one left alone, and
    // the result is sent with the loop flag.
    if (model.commandFlow->startedHandshakesCount < 3) return StartHandshake(true);
    Debug::Log("Handshake loop, city is winning");
    for (int id : handshakePlayers_)
        if (players.IsKovraSidePlayer(id)) {
            tally[id] = 0;
            break;
        }
    alone = -1;
    for (int id : handshakePlayers_)
        if (tally[id] == 0) {
            alone = id;
            break;
        }
    // The test of alone matters because reading tally[-1] would add an entry to the map.
    Debug::Log("Player " + std::to_string(alone) + " is alone was " + std::to_string(alone >= 0 ? tally[alone] : -1));
    Send(AnnounceHandshakeResultCommand::Build(model, alone, true));
}

// ---------------------------------------------------------------- the night

int NightDayFlow::CountExpectedNightActions(const std::vector<int>& inGame, bool vertigoInForce) const
{
    const auto& players = *match_.model.playerController;
    // The final shot changes who acts: Godfather and NormalKovra are not counted, DrLecter counts
    // once instead of twice, and the temporary player is added after the loop.
    const bool finalShot = players.lastMoveModel.isInFinalShot && players.tempKovraId >= 0;
    int count = 0;
    for (int id : inGame) {
        // The result is the number of answers that closes the night early. Too high a number makes
        // the night run until its timer, too low a one shuts out roles that have not answered.
        // Doctor, Detective, Godfather and DrLecter give 1 + 1 + 1 + 2 = 5; in a final shot the
        // same four give 1 + 1 + 0 + 1, and the temporary player makes it 4.
        if (match_.IsDeserter(id)) continue;
        if (vertigoInForce && id == players.lastMoveModel.vertigoPlayerId) continue;  // his action is dropped
        const PlayerRole* role = players.GetRoleOfPlayer(id);
        if (!role) continue;
        switch (role->GetRoleType()) {
        case RoleList::Doctor:
        case RoleList::Detective:
        case RoleList::Professional: ++count; break;
        case RoleList::Psychiatrist:
            if (role->CanUseAbility()) ++count;
            break;
        case RoleList::DieHard: {
            const auto* dieHard = dynamic_cast<const DieHardRole*>(role);
            // Past his inquiry limit he has nothing left to send, so the night must not wait for
            // him.
            if (!dieHard || dieHard->GetAbilityUseCount() < dieHard->InquiryLimit()) ++count;
            break;
        }
        case RoleList::Godfather:
        case RoleList::NormalKovra:
            if (!finalShot) ++count;
            break;
        case RoleList::DrLecter: count += finalShot ? 1 : 2; break;
        default: break;
        }
    }
    if (finalShot && !match_.IsDeserter(players.tempKovraId)) ++count;
    return count;
}

void NightDayFlow::StartNight()
{
    GameModel& model = match_.model;
    auto& players = *model.playerController;
    // Where a night may not open, the match is either over or goes straight on to another day.
    if (!model.commandFlow->CanOpenNight()) {
        if (CheckGameFinished()) return;
        return BeginDay();  // three players left: the handshake day
    }
    const bool reset = !cardChosenToday_;
    std::vector<int> inGame;
    // In a final shot the temporary player is left out of this list, because
    // CountExpectedNightActions adds him separately and would otherwise be able to count him
    // twice.
    for (int id : InGame())
        if (!(players.lastMoveModel.isInFinalShot && id == players.tempKovraId)) inGame.push_back(id);
    // Vertigo applies just when a card was played today; after a reset its old target acts again
    // and has to be counted.
    const bool vertigo = !reset && players.lastMoveModel.isInVertigo;
    Send(HandleNightCommand::Build(model, inGame, CountExpectedNightActions(inGame, vertigo), reset, -1));
}

void NightDayFlow::EndNight()
{
    // The last action, the timer and an empty night can each ask for the end, and a second call
    // would resolve the same night twice. The flag is cleared when the next night is opened.
    if (nightEnded_) return;
    nightEnded_ = true;
    GameModel& model = match_.model;
    // Taken as a copy, so both calls below work on the same list. The results have to come first,
    // since the day's announcement is built from them.
    const std::vector<Command::RoleActionsData> actions = model.playerController->roleActions;
    auto& logic = *match_.logic;
    Kovra::NightResultsData results = logic.ResolveNight(actions);
    DayAnnouncementData day = logic.BuildDayAnnouncement(results, actions);
    std::map<RoleList, int> counts = logic.CountNightActionsByRole();
    Send(EndOfTheNightCommand::Build(model, results, counts, day));
}

// ---------------------------------------------------------------- the end

bool NightDayFlow::CheckGameFinished()
{
    // True means that the caller must not start another step, whether the finish is sent now or
    // was sent before.
    if (finishSent_) return true;
    if (!match_.logic->CheckNightAndDayGameFinished()) return false;
    SendFinish();
    return true;
}

void NightDayFlow::SendFinish()
{
    if (finishSent_) return;
    Debug::Log("GameFinished");
    CancelTimer();
    Json record = Json::object();
    if (auto stats = match_.logic->BuildMatchStatsData()) stats->ToJson(record);
    // The end test wrote the winner on the host's model; the finish command writes it on every
    // model alike, the host's own copy included.
    const int winner = match_.model.winnerSide;
    match_.model.winnerSide = -1;
    // The flag follows the outcome of Send, so the flow counts the match as finished only once the
    // command was accepted.
    finishSent_ = Send(FinishGameCommand::Build(match_.model, winner, record));
}

// ---------------------------------------------------------------- answers

// The flow's handler of each player-message kind it acts on. The message has passed the
// host's checks and the checker; the handlers test what only the flow knows.
const Command::PlayerMessageHandlerTable& NightDayFlow::MessageHandlers()
{
    using Command::PlayerMessage;
    using Command::PlayerMessageHandler;
    using K = MessageOpcodes;
    using Msg = const PlayerMessage&;
    // The host's flow, or null when this agent does not act on messages (it does not host, or
    // the match is decided); a player who answers is present this round.
    static constexpr auto Ready = [](IMatchRules& rules, int senderId) -> NightDayFlow* {
        // The table must be used with a night-and-day match, as the cast is not checked at run
        // time.
        auto* flow = static_cast<NightDayMatch&>(rules).flow.get();
        if (!flow || !flow->IsHost() || flow->finishSent_) return nullptr;
        // The sender is stamped before the handler tests his message, so even an answer that comes
        // too late or is refused shows that he is present. A negative id belongs to no player and
        // gets no stamp.
        if (senderId >= 0) flow->lastAnsweredRound_[senderId] = flow->round_;
        return flow;
    };
    static constexpr auto Night = [](IMatchRules& rules, Msg message, int senderId) {
        if (auto* flow = Ready(rules, senderId))
            flow->OnNightAction(message.data.messageOpcode, message.As<Command::RoleActionsData>());
    };
    static constexpr auto CardTarget = [](IMatchRules& rules, Msg message, int senderId, OpCode step) {
        if (auto* flow = Ready(rules, senderId)) flow->OnCardTarget(step, message.As<int>());
    };
    using Pair = std::pair<int, int>;
    // The rows and the table are static: they are built once and shared by all matches, which is
    // why the handlers capture nothing and find their flow through the rules argument.
    static const PlayerMessageHandler rows[] = {
        {K::DoctorAction, Night},
        {K::ProfessionalAction, Night},
        {K::DetectiveAction, Night},
        {K::DieHardAction, Night},
        {K::PsychiatristAction, Night},
        {K::KovraAction, Night},
        {K::DrLecterHealAction, Night},
        {K::TempKovraAction, Night},
        {K::ActivateVoice,
         [](IMatchRules& rules, Msg, int senderId) {
             if (auto* flow = Ready(rules, senderId)) flow->OnSpeechEnded(flow->match_.model.commandFlow->currentSpeakerId);
         }},
        {K::RequestChallenge,
         [](IMatchRules& rules, Msg message, int senderId) {
             const auto& ids = message.As<Pair>();
             if (auto* flow = Ready(rules, senderId)) flow->OnChallengeRequest(ids.first, ids.second);
         }},
        {K::AcceptChallenge,
         [](IMatchRules& rules, Msg message, int senderId) {
             const auto& ids = message.As<Pair>();
             if (auto* flow = Ready(rules, senderId)) flow->OnChallengeAccepted(ids.first, ids.second);
         }},
        {K::InitialVote,
         [](IMatchRules& rules, Msg message, int senderId) {
             const auto& vote = message.As<std::tuple<int, int, int>>();
             if (auto* flow = Ready(rules, senderId))
                 flow->OnInitialVote(std::get<0>(vote), std::get<1>(vote), std::get<2>(vote));
         }},
        {K::FinalVote,
         [](IMatchRules& rules, Msg message, int senderId) {
             const auto& vote = message.As<Pair>();
             if (auto* flow = Ready(rules, senderId)) flow->OnFinalVote(vote.first, vote.second);
         }},
        {K::MayorAction,
         [](IMatchRules& rules, Msg message, int senderId) {
             auto* flow = Ready(rules, senderId);
             if (!flow || !flow->Waiting(OpCode::WaitForMayorAction)) return;
             if (senderId != Command::HostMessageGuard::UnknownSender &&
                 senderId != flow->match_.model.playerController->GetFirstPlayerIdWithRole(RoleList::Mayor))
                 return;
             flow->OnMayorDecision(message.As<MayorAbilityData>());
         }},
        {K::LastMoveSelect,
         [](IMatchRules& rules, Msg message, int senderId) {
             const auto& choice = message.As<std::pair<int, LastMove>>();
             if (auto* flow = Ready(rules, senderId)) flow->OnLastMove(choice.first, choice.second);
         }},
        {K::VertigoSelect,
         [](IMatchRules& rules, Msg message, int senderId) {
             CardTarget(rules, message, senderId, OpCode::WaitForVertigoSelect);
         }},
        {K::GreenPathSelect,
         [](IMatchRules& rules, Msg message, int senderId) {
             CardTarget(rules, message, senderId, OpCode::WaitForGreenPathSelect);
         }},
        {K::RedCarpetSelect,
         [](IMatchRules& rules, Msg message, int senderId) {
             CardTarget(rules, message, senderId, OpCode::WaitForRedCarpetSelect);
         }},
        {K::BeautifulMindSelect,
         [](IMatchRules& rules, Msg message, int senderId) {
             const auto& guess = message.As<std::pair<int, RoleList>>();
             if (auto* flow = Ready(rules, senderId)) flow->OnBeautifulMind(guess.first, guess.second);
         }},
        {K::HandshakeSelect,
         [](IMatchRules& rules, Msg message, int senderId) {
             const auto& choice = message.As<Pair>();
             if (auto* flow = Ready(rules, senderId)) flow->OnHandshake(choice.first, choice.second);
         }},
    };
    static const Command::PlayerMessageHandlerTable table(rows);
    return table;
}

void NightDayFlow::OnSpeechEnded(int speakerId)
{
    // The speaker must still be the current one, or a message from a finished turn would cut off
    // the next speaker.
    if (!Waiting(OpCode::ActivateVoice) || speakerId != match_.model.commandFlow->currentSpeakerId) return;
    EndWait();
    NextSpeaker();
}

void NightDayFlow::OnChallengeRequest(int requester, int speaker)
{
    GameModel& model = match_.model;
    // Requests are taken just during a running speech and for the player who is speaking.
    // Announcing one does not close the step, so the speech and its timer go on.
    if (!Waiting(OpCode::ActivateVoice) || speaker != model.commandFlow->currentSpeakerId || requester == speaker) return;
    auto* player = model.playerController->GetPlayerById(requester);
    if (!player || !match_.CanAct(requester) || !player->canRequestChallenge) return;
    if (!challengeRequests_.insert(requester).second) return;  // once a day
    Send(AnnounceChallengeCommand::Build(model, {requester, speaker}));
}

void NightDayFlow::OnChallengeAccepted(int requester, int speaker)
{
    GameModel& model = match_.model;
    CommandFlow& flow = *model.commandFlow;
    if (!Waiting(OpCode::ActivateVoice) || speaker != flow.currentSpeakerId || !flow.canCurrentSpeakerGiveChallenge)
        return;
    if (!match_.CanAct(requester) || requester == speaker) return;
    // Cleared before sending, so that a second acceptance in the same turn is already refused
    // while the first is on its way.
    flow.canCurrentSpeakerGiveChallenge = false;
    Send(SetChallengeSpeakerCommand::Build(model, {requester, speaker}));
}

void NightDayFlow::OnInitialVote(int vote, int voter, int onTrial)
{
    // A vote names the player it is about, so one meant for the previous player on trial is not
    // counted for the current one.
    if (!Waiting(OpCode::WaitForInitialVote) || onTrial != currentToBeVoted_) return;
    if (voter == onTrial || !match_.CanAct(voter) || (vote != 0 && vote != 1)) return;
    if (!votedThisRound_.insert(voter).second) {
        Debug::LogWarning("[NightDayFlow] a second initial vote of " + std::to_string(voter) + " on " +
                          std::to_string(onTrial) + "; the first stands");
        return;
    }
    // Raised before sending, so that the echo finds its vote counted as outstanding even if the
    // command finishes within the call.
    ++pendingEchoes_;
    GameModel& model = match_.model;
    Send(UpdateInitialVotesCommand::Build(model, {vote, voter, onTrial}, match_.logic->SelectVotedPlayers(model.initialVotes)));
}

void NightDayFlow::OnFinalVote(int voter, int chosen)
{
    const auto& players = *match_.model.playerController;
    if (!Waiting(OpCode::WaitForFinalVote) || votedThisRound_.count(voter)) return;
    if (!match_.CanAct(voter) || Holds(players.inDefensePlayers, voter)) return;
    // A choice of -1 is a valid abstention; any other id must be a defender. The voter is recorded
    // after the last test, so a refused vote does not cost him his turn and he can send another.
    if (chosen != -1 && !Holds(players.inDefensePlayers, chosen)) return;
    votedThisRound_.insert(voter);
    ++pendingEchoes_;
    Send(UpdateFinalVotesCommand::Build(match_.model, {voter, chosen}));
}

void NightDayFlow::OnMayorDecision(const MayorAbilityData& received)
{
    if (!Waiting(OpCode::WaitForMayorAction)) return;
    GameModel& model = match_.model;
    const auto& defence = model.playerController->inDefensePlayers;
    MayorAbilityData decision = received;
    // He may send out one of the defenders or cancel the vote; anything else is no decision.
    if (decision.abilityUsed && decision.selectedId != -1 && !Holds(defence, decision.selectedId))
        decision = MayorAbilityData{false, -1};
    if (!decision.abilityUsed) decision.selectedId = -1;
    EndWait();
    Send(AnnounceMayorActionCommand::Build(model, model.finalVotes, defence, decision));
}

void NightDayFlow::OnNightAction(MessageOpcodes kind, const Command::RoleActionsData& action)
{
    // The host's checks made sure the selector is the sender.
    if (!Waiting(OpCode::WaitForNightActions)) return;
    if (!KindFitsRole(kind, action.role) || !match_.logic->IsAcceptedNightAction(action)) {
        Debug::LogWarning("[NightDayFlow] night action of kind " + std::to_string(static_cast<int>(kind)) + " refused");
        return;
    }
    Send(UpdateNightActionSelectionCommand::Build(match_.model, action, match_.model.commandFlow->waitForStartTime));
}

void NightDayFlow::OnLastMove(int exitPlayerId, LastMove card)
{
    if (!Waiting(OpCode::WaitForLastMoveSelect) || exitPlayerId != exitPlayerId_) return;
    const auto& available = match_.model.playerController->lastMoveModel.availableLastMoves;
    // Default means that no card is played and is accepted without being in the list; any other
    // card must still be available.
    if (card != LastMove::Default && std::find(available.begin(), available.end(), card) == available.end()) return;
    EndWait();
    AnnounceLastMove(exitPlayerId, card);
}

void NightDayFlow::OnCardTarget(OpCode wait, int target)
{
    if (!Waiting(wait)) return;
    GameModel& model = match_.model;
    // exitPlayerId_ is set by the agent that started the last move. An agent that became host
    // during the step may not have it, and then takes the id from the model.
    const int exit = exitPlayerId_ >= 0 ? exitPlayerId_ : model.playerController->lastExitedPlayerId;
    // A refused target leaves the step open, so the player may pick again until the time-out
    // supplies -1.
    if (target != -1 && (target == exit || !model.playerController->IsPlayerInGame(target))) return;
    EndWait();
    if (wait == OpCode::WaitForVertigoSelect) Send(SetVertigoOnPlayerCommand::Build(model, target, exit));
    if (wait == OpCode::WaitForGreenPathSelect) Send(AnnounceGreenPathCommand::Build(model, target, exit));
    if (wait == OpCode::WaitForRedCarpetSelect) Send(AnnounceRedCarpetCommand::Build(model, target, exit));
}

void NightDayFlow::OnBeautifulMind(int playerId, RoleList role)
{
    if (!Waiting(OpCode::WaitForBeautifulMindSelect)) return;
    GameModel& model = match_.model;
    const int exit = exitPlayerId_ >= 0 ? exitPlayerId_ : model.playerController->lastExitedPlayerId;
    if (playerId != -1 && (playerId == exit || !model.playerController->IsPlayerInGame(playerId))) return;
    EndWait();
    // The host judges the guess and sends the verdict with it, so the agents need not judge it
    // themselves.
    const bool success = match_.logic->IsBeautifulMindGuessCorrect({playerId, role}, exit);
    Send(AnnounceBeautifulMindCommand::Build(model, {playerId, role}, success, exit));
}

void NightDayFlow::OnHandshake(int voter, int chosen)
{
    if (!Waiting(OpCode::WaitForHandshake)) return;
    CommandFlow& flow = *match_.model.commandFlow;
    // Only the chooser of the open step counts; a late answer of the one before him is dropped.
    if (voter != flow.handshakeChooserId) return;
    // A choice outside the offered players is replaced by a random one among them.
    if (!Holds(flow.handshakeChoices, chosen)) {
        Debug::LogWarning("[NightDayFlow] handshake choice " + std::to_string(chosen) + " not offered; a random one");
        chosen = UserInputs::SelectRandomFromList(flow.handshakeChoices);
    }
    AnnounceHandshakeSelect(voter, chosen);
}

// ---------------------------------------------------------------- start and host change

void NightDayFlow::SendSetup()
{
    GameModel& model = match_.model;
    if (!model.commandFlow->CanSetupGame()) return;
    std::vector<PlayerData> seats;
    // Seat data is copied out of the players in their present order, and the command carries this
    // list to all agents.
    for (const auto& player : model.playerController->players) seats.push_back(player->data);
    Send(SetupGameCommand::Build(model, seats, {}, model.commandFlow->voiceRoomId, 0));
}

bool NightDayFlow::RecoverAfterHostChange(const CommandPtr& last)
{
    // False tells the caller that nothing was taken over here; true means that this flow has dealt
    // with it.
    if (!last || finishSent_) return false;
    // A host made after the end has nothing to take over.
    const auto& done = match_.model.commandManager.GetHistory();
    if (std::any_of(done.begin(), done.end(), [](const CommandPtr& c) { return c->GetOpCode() == OpCode::FinishGame; })) {
        Debug::Log("[NightDayFlow] host after the end; nothing to take over");
        // Marking the end as sent blocks every later step, so the new host cannot reopen a decided
        // match.
        finishSent_ = true;
        return true;
    }
    Debug::Log("[NightDayFlow] new host goes on after " + last->GetCommandName());
    // The callback may be stored in the command itself. A shared pointer in it would make the
    // command own itself and never be released, so it holds a weak one and does nothing if the
    // command is gone.
    std::weak_ptr<Command::ICommand> weak = last;
    auto resume = [this, weak] {
        auto command = weak.lock();
        if (!command) return;
        switch (command->GetOpCode()) {
        case OpCode::AnnounceInitialVote:
        case OpCode::UpdateFinalVotes:
        case OpCode::UpdateNightActionSelection:
        case OpCode::AnnounceChallenge:
        case OpCode::SetChallengeSpeaker: {
            // An answer's echo: the step it answered is still open. Wait for it again (the
            // clients resend their answers), then count what is in.
            const auto& history = match_.model.commandManager.GetHistory();
            // Searched from the newest entry back, so the first wait found is the open one. With
            // the history WaitForInitialVote, echo, echo, the wait is replayed first, which clears
            // the round and arms a full timer, and the last echo is counted after it. In the other
            // order the replayed wait would wipe the vote just counted.
            for (auto it = history.rbegin(); it != history.rend(); ++it) {
                const OpCode op = (*it)->GetOpCode();
                if (op == OpCode::WaitForInitialVote || op == OpCode::WaitForFinalVote ||
                    op == OpCode::WaitForNightActions || op == OpCode::ActivateVoice) {
                    OnCommandFinished(**it);
                    break;
                }
            }
            OnCommandFinished(*command);
            return;
        }
        default: OnCommandFinished(*command); return;
        }
    };
    // Resuming now would start the next step while this agent is still carrying out the present
    // one.
    if (!last->IsFinished()) {
        // It finishes on this agent later; the flow goes on from there.
        last->SetOnComplete(resume);
        return true;
    }
    resume();
    return true;
}

}  // namespace BoardGame::Logic
