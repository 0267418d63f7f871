/*
 * Takes a government from the naming of a president through the candidate and the vote to the
 * announced result. The cabinet model carries the president and the candidate from one command to
 * the next; the votes gather in the model, and the result command stores its cleaned list in
 * electionDataModel, which the cabinet result reads later. Commands that wait for a player finish
 * at once and leave the deadline to OnHostTimeout, while most announcements finish when the port
 * calls back, or immediately when there is no port.
 */
#include "match/commands/policy/ElectionCommands.h"

#include <algorithm>

#include "foundation/Utility.h"
#include "match/commands/policy/PolicyCardFlow.h"
#include "match/commands/policy/PolicyPrompts.h"
#include "match/ports/ICommonPort.h"
#include "match/ports/IPlayerSelectionPort.h"

namespace BoardGame::Command {

using Foundation::Utility;
using Logic::PolicyCardMatch;
using Platform::Debug;

namespace {

bool Holds(const std::vector<int>& list, int id) { return std::find(list.begin(), list.end(), id) != list.end(); }

// Turns a list of barred players into the list that may be chosen, in seat-list order: players 1
// to 5 with 2 and 4 excluded give 1, 3, 5.
std::vector<int> PlayersNotIn(const PolicyCardMatch& match, const std::vector<int>& excluded)
{
    std::vector<int> ids;
    for (int id : match.AllPlayerIds())
        if (!Holds(excluded, id)) ids.push_back(id);
    return ids;
}

}  // namespace

// ---- ChangePresident (50) ----

std::shared_ptr<ChangePresidentCommand> ChangePresidentCommand::Create(Logic::GameModel& model, int presidentId)
{
    auto data = NewData(model, OpCode::ChangePresident);
    data.presidentId = presidentId;
    return std::make_shared<ChangePresidentCommand>(&model, std::move(data));
}

// Moves the local rotation forward until it stands on the president the host named, and returns
// the number of steps. If it stands on 1 and goes on to 2 and then 3, a president of 3 takes two
// steps; if it already stands there, none.
int ChangePresidentCommand::CatchUpRotation(PolicyCardMatch& match, int presidentId)
{
    auto& rotation = *match.nextPresident;
    int advances = 0;
    // One full turn is enough to meet every seat the rotation visits, so the bound stops an
    // endless search for one it skips. The floor of 1 still allows one step when the player count
    // is zero.
    const int bound = std::max(1, match.model.playerCount);
    while (rotation.GetCurrentPresidentId() != presidentId && advances < bound) {
        // A rotation that cannot name a next president ends the search early; the check after the
        // loop then handles the mismatch.
        if (!rotation.CalculateNextPresidentId()) break;
        ++advances;
    }
    if (rotation.GetCurrentPresidentId() != presidentId) {
        // A full turn never named him (a seat this rotation skips): take the host's word.
        Debug::LogWarning("[ChangePresidentCommand] rotation never reached " + std::to_string(presidentId) +
                          "; adopting the host's president");
        rotation.GetCalculator().GetNextPresidentModel().nextPresidentPlayerId = presidentId;
    }
    return advances;
}

void ChangePresidentCommand::Execute()
{
    auto& match = Match();
    auto& model = *gameModel;
    // A president from a special election is outside the normal order, so the rotation stays where
    // it was and can resume from there later.
    if (!model.specialElectionModel.HaveSpecialElection() && match.nextPresident)
        CatchUpRotation(match, data.presidentId);
    model.boardActionsModel.doesLastPolicyEnactWithoutPresident = false;
    match.SetPhase(GameStates::Nomination);
    model.governmentCabinetModel.presidentId = data.presidentId;
    // Read before done runs, because done raises the counter; afterwards the first round could no
    // longer be told from the second.
    const bool first = model.electionRoundCounterModel.GetRoundCounter() == 0;
    auto done = [this] {
        // The callback belongs to the port, and a second call would raise the round counter twice
        // for one president.
        if (isFinished) return;
        // The veto is cleared only in the callback, so the port still receives the old veto state
        // in the call below.
        gameModel->vetoInfo.state = Logic::VetoState::None;
        Finish();
        gameModel->electionRoundCounterModel.IncrementRound();
    };
    // Without a port the same callback runs directly, so the veto reset and the round count are
    // not lost.
    if (NoPort(Common())) return done();
    Common()->ChangePresident(done, data.presidentId, model.vetoInfo, first);
}

// ---- WaitForChancellorCandidate (48) ----

std::shared_ptr<WaitForChancellorCandidateCommand> WaitForChancellorCandidateCommand::Create(
    Logic::GameModel& model, std::vector<int> unavailable)
{
    auto data = NewData(model, OpCode::WaitForChancellorCandidate);
    // The message carries who may not be chosen; the list of candidates is worked out from it in
    // Execute.
    data.unavaiablePlayer = std::move(unavailable);
    data.utcNow = Utility::GetDateTimeUtc();
    return std::make_shared<WaitForChancellorCandidateCommand>(&model, std::move(data));
}

void WaitForChancellorCandidateCommand::Execute()
{
    auto& match = Match();
    match.AddDistance();
    const auto& model = *gameModel;
    const int president = model.governmentCabinetModel.presidentId;
    const bool amIPresident = LocalId() == president;
    // Every agent running this gets the prompt, and the amIPresident flag tells whether the local
    // player is the one to choose.
    Logic::PolicyPrompts::WaitForChancellorCandidate(
        *gameModel, data.utcNow, model.specialElectionModel.selectedPlayerForSpecialElectionPresidential, amIPresident,
        PlayersNotIn(match, data.unavaiablePlayer), president);
    // Does not wait for the choice, which arrives as a separate announcement.
    Done();
}

// When the host's time runs out, the flow is called with -1, which stands for no choice by the
// president.
void WaitForChancellorCandidateCommand::OnHostTimeout() { Match().flow->AnnounceChancellorCandidate(-1); }

// ---- AnnounceChancellorCandidate (49) ----

std::shared_ptr<AnnounceChancellorCandidateCommand> AnnounceChancellorCandidateCommand::Create(Logic::GameModel& model,
                                                                                              int selectedChancellor)
{
    auto data = NewData(model, OpCode::AnnounceChancellorCandidate);
    data.selectedChancellor = selectedChancellor;
    return std::make_shared<AnnounceChancellorCandidateCommand>(&model, std::move(data));
}

void AnnounceChancellorCandidateCommand::Execute()
{
    gameModel->conversationGameStateModel.SetState(Logic::ConversationStateEnum::ElectionChancellor);
    // The candidate is written into the cabinet before any vote, so from here on chancellorId does
    // not prove that he was elected.
    gameModel->governmentCabinetModel.chancellorId = data.selectedChancellor;
    if (NoPort(Common())) return Done();
    // The command stays open until the port has shown the candidate, and the callback uses this,
    // so the command must still exist then.
    Common()->AnnounceChancellorCandidate([this] { Done(); }, data.selectedChancellor);
}

// ---- WaitForChangeChancellorCandidate (78) ----

std::shared_ptr<WaitForChangeChancellorCandidateCommand> WaitForChangeChancellorCandidateCommand::Create(
    Logic::GameModel& model, std::vector<int> unavailable, int presidentId)
{
    auto data = NewData(model, OpCode::WaitForChangeChancellor);
    data.spentTime = Utility::GetDateTimeUtc();
    data.unavailablePlayers = std::move(unavailable);
    data.presidentId = presidentId;
    return std::make_shared<WaitForChangeChancellorCandidateCommand>(&model, std::move(data));
}

void WaitForChangeChancellorCandidateCommand::Execute()
{
    auto& match = Match();
    match.AddDistance();
    Kovra::Port::WaitForChangeChancellorCandidateUiData ui;
    ui.presidentId = data.presidentId;
    ui.availablePlayers = PlayersNotIn(match, data.unavailablePlayers);
    ui.spentTime = data.spentTime;
    // Compared with the president in the message and not with the one in the cabinet model.
    ui.canISelect = LocalId() == data.presidentId;
    Logic::PolicyPrompts::WaitForChangeChancellorCandidate(*gameModel, ui);
    Done();
}

// As with the first choice, -1 tells the flow that nobody was picked in time.
void WaitForChangeChancellorCandidateCommand::OnHostTimeout() { Match().flow->AnnounceChangedChancellor(-1); }

// ---- AnnounceChangedChancellor (79) ----

std::shared_ptr<AnnounceChangedChancellorCommand> AnnounceChangedChancellorCommand::Create(Logic::GameModel& model,
                                                                                          int selectedChancellor,
                                                                                          int presidentId)
{
    auto data = NewData(model, OpCode::AnnounceChangedChancellor);
    data.SendTime = Utility::GetDateTimeUtc();
    data.selectedChancellor = selectedChancellor;
    data.presidentId = presidentId;
    return std::make_shared<AnnounceChangedChancellorCommand>(&model, std::move(data));
}

void AnnounceChangedChancellorCommand::Execute()
{
    Match().AddDistance();
    // An id of -1 means that the president kept his candidate or let the time pass. The cabinet is
    // then left as it is, but the port is still told, with isCabinetChanged false.
    const bool changed = data.selectedChancellor != -1;
    if (changed) gameModel->governmentCabinetModel.chancellorId = data.selectedChancellor;
    Kovra::Port::AnnounceChangedChancellorUiData ui;
    ui.presidentId = data.presidentId;
    ui.newChancellorId = data.selectedChancellor;
    ui.isCabinetChanged = changed;
    ui.doneAction = [this] { Done(); };
    if (NoPort(Common())) return Done();
    Common()->AnnounceChangedChancellor(ui);
}

// ---- WaitForElectChancellor (20) ----

std::shared_ptr<WaitForElectChancellorCommand> WaitForElectChancellorCommand::Create(Logic::GameModel& model,
                                                                                    int candidateId, int presidentId)
{
    auto data = NewData(model, OpCode::WaitForElectChancellor);
    data.utcNow = Utility::GetDateTimeUtc();
    data.chancellorCandidateId = candidateId;
    data.currenPresidentId = presidentId;
    return std::make_shared<WaitForElectChancellorCommand>(&model, std::move(data));
}

void WaitForElectChancellorCommand::Execute()
{
    auto& match = Match();
    match.AddDistance();
    // The vote ends the discussion, so a voice timeout still pending is dropped before it can act
    // during the voting; the queue is emptied for the same reason.
    gameModel->commandFlow->pendingVoiceTimeout = nullptr;
    if (match.voiceQueue) match.voiceQueue->Reset();
    if (!match.IsBot()) match.SetChatActive(false);
    match.SetPhase(GameStates::Voting);
    // Old votes must be gone before voting opens, since the UpdateVotes commands add to the same
    // store one vote at a time.
    gameModel->ClearElectionVotes();
    const int me = LocalId();
    // Players who cannot act still get the prompt, but with voting switched off.
    const bool canVote = match.CanAct(me);
    Logic::PolicyPrompts::WaitForElectChancellor(*gameModel, data.currenPresidentId, data.chancellorCandidateId,
                                                 data.utcNow, canVote,
                                                 gameModel->specialElectionModel.HaveSpecialElection(),
                                                 [this] { Done(); });
    // The vote is a wait like the others: the command does not hold the queue until the
    // voting time is over (a bot never reports the end of the voting time).
    Done();
}

// The host counts what has come in by the deadline; missing votes do not hold up the election.
void WaitForElectChancellorCommand::OnHostTimeout() { Match().flow->AnnounceElectionResult(); }

// ---- UpdateVotes (11) ----

std::shared_ptr<UpdateVotesCommand> UpdateVotesCommand::Create(Logic::GameModel& model, const PlayerVoteData& vote)
{
    auto data = NewData(model, OpCode::UpdateVotes);
    data.playerVoteData = vote;
    return std::make_shared<UpdateVotesCommand>(&model, std::move(data));
}

void UpdateVotesCommand::Execute()
{
    Match().AddDistance();
    // Carries a single voter's choice, so the model's tally grows with each of these commands.
    gameModel->SetPlayerVote(data.playerVoteData);
    Done();
}

// ---- AnnounceElectionResult (13) ----

std::shared_ptr<AnnounceElectionResultCommand> AnnounceElectionResultCommand::Create(Logic::GameModel& model,
                                                                                    int candidateId,
                                                                                    std::vector<PlayerVoteData> votes)
{
    auto data = NewData(model, OpCode::AnnounceElectionResult);
    data.candidateChancellorId = candidateId;
    data.votes = std::move(votes);
    return std::make_shared<AnnounceElectionResultCommand>(&model, std::move(data));
}

// Filters the announced list and keeps its order. With all voters able to act, the entries 1 yes,
// 1 no, 2 yes become 1 yes, 2 yes: the earlier vote of player 1 counts and the later one is logged
// and dropped.
std::vector<PlayerVoteData> AnnounceElectionResultCommand::CleanVotes(const PolicyCardMatch& match,
                                                                      const std::vector<PlayerVoteData>& votes)
{
    // The host's list is the count: who is offline is each agent's own view, so it is the host
    // who leaves offline players out. Every agent drops the same entries here, by the state
    // all of them share: seats out of the match, the dead and deserters, and a repeated voter.
    std::vector<PlayerVoteData> kept;
    // Fetched once, before the loop, and used for all entries.
    const auto seated = match.AllPlayerIds();
    for (const auto& v : votes) {
        if (std::find(seated.begin(), seated.end(), v.PlayerId) == seated.end() || !match.CanAct(v.PlayerId)) continue;
        if (std::any_of(kept.begin(), kept.end(), [&](const PlayerVoteData& k) { return k.PlayerId == v.PlayerId; })) {
            Platform::Debug::LogWarning("[AnnounceElectionResult] second vote of " + std::to_string(v.PlayerId) +
                                        " in the announced list; the first stands");
            continue;
        }
        kept.push_back(v);
    }
    return kept;
}

// Needs more than half of the votes given: 4 yes of 6 pass, while 3 of 6 are exactly 0.5 and fail.
// An empty list fails as well, and testing it first avoids dividing zero by zero.
bool AnnounceElectionResultCommand::IsSuccess(const std::vector<PlayerVoteData>& votes)
{
    if (votes.empty()) return false;
    const auto yes = std::count_if(votes.begin(), votes.end(), [](const PlayerVoteData& v) { return v.IsYes; });
    return static_cast<double>(yes) / static_cast<double>(votes.size()) > 0.5;
}

void AnnounceElectionResultCommand::Execute()
{
    auto& match = Match();
    auto& model = *gameModel;
    std::vector<PlayerVoteData> votes = CleanVotes(match, data.votes);
    // The cleaned list replaces the stored one before the logic runs below;
    // AnnounceCabinetElectionResult later reads this same list.
    model.electionDataModel.allPlayerVoteData = votes;
    if (Common()) Common()->ShowElectionVotes(votes);
    match.SetPhase(GameStates::Legislation);
    auto& cabinet = model.governmentCabinetModel;
    // The cabinet becomes official only for a won ordinary election. In a special election, or
    // after a lost vote, the previous holders stay as they were.
    if (!model.specialElectionModel.HaveSpecialElection() && IsSuccess(votes)) {
        // Set before previousChancellorId is copied from it, so both name the newly elected
        // player. The previous fields thus already describe this government, not the one before
        // it.
        cabinet.chancellorId = data.candidateChancellorId;
        cabinet.previousPresidentId = cabinet.presidentId;
        cabinet.previousChancellorId = cabinet.chancellorId;
    }
    // Handed to the logic, which decides when the command ends. The cards are hidden before Done,
    // so they are gone when the next command starts.
    auto finish = [this] {
        if (Common()) Common()->HideElectionCards();
        Done();
    };
    // With no logic there is nothing to apply, but the cards still have to go and the command
    // still has to finish.
    if (!match.logic) return finish();
    match.logic->ApplyElectionResult(data.candidateChancellorId, finish);
}

// ---- AnnounceGovernmentCabinet (66) ----

std::shared_ptr<AnnounceGovernmentCabinetCommand> AnnounceGovernmentCabinetCommand::Create(Logic::GameModel& model,
                                                                                          int presidentId,
                                                                                          int chancellorId)
{
    auto data = NewData(model, OpCode::AnnounceGovernmentCabinet);
    data.presidentId = presidentId;
    data.chancellorId = chancellorId;
    return std::make_shared<AnnounceGovernmentCabinetCommand>(&model, std::move(data));
}

void AnnounceGovernmentCabinetCommand::Execute()
{
    Match().AddDistance();
    if (NoPort(Common())) return Done();
    // Takes both names from the message and changes no cabinet data; it only shows them and waits
    // for the port.
    Common()->AnnounceGovernmentCabinet(data.presidentId, data.chancellorId, [this] { Done(); });
}

// ---- AnnounceCabinetElectionResult (72) ----

std::shared_ptr<AnnounceCabinetElectionResultCommand> AnnounceCabinetElectionResultCommand::Create(
    Logic::GameModel& model, int presidentId, int chancellorId)
{
    auto data = NewData(model, OpCode::AnnounceCabinetElectionResult);
    data.presidentId = presidentId;
    data.chancellorId = chancellorId;
    data.spentTime = Utility::GetDateTimeUtc();
    return std::make_shared<AnnounceCabinetElectionResultCommand>(&model, std::move(data));
}

void AnnounceCabinetElectionResultCommand::Execute()
{
    auto& match = Match();
    match.AddDistance();
    // The outcome is fixed before the list is trimmed below, because fewer entries could change
    // the majority. Without the logic object, the stored votes are counted by the same rule as in
    // AnnounceElectionResult.
    const bool succeeded = match.logic ? match.logic->IsMajorityPositive()
                                       : AnnounceElectionResultCommand::IsSuccess(
                                             gameModel->electionDataModel.allPlayerVoteData);
    auto& votes = gameModel->electionDataModel.allPlayerVoteData;
    // The reference makes this change the model's own list, so later readers also see it without
    // spectators and deserters.
    std::erase_if(votes, [&](const PlayerVoteData& v) { return match.IsSpectator(v.PlayerId) || match.IsDeserter(v.PlayerId); });
    Kovra::Port::AnnounceCabinetElectionResultUiData ui;
    ui.presidentId = data.presidentId;
    ui.chancellorId = data.chancellorId;
    ui.IsElectionsuccessful = !succeeded;  // true shows the failure
    // Counts the winning side, whichever it is: 3 yes and 2 no give 3, and 2 yes and 3 no give 3
    // as well, this time the no votes.
    ui.SelectedElectionCount = static_cast<int>(
        std::count_if(votes.begin(), votes.end(), [&](const PlayerVoteData& v) { return v.IsYes == succeeded; }));
    ui.spentTime = data.spentTime;
    // The special election ends only once the result has been shown, so commands up to this point
    // still see it as running. The isFinished test keeps a repeated call from resetting a special
    // election that was set up later.
    ui.doneAction = [this] {
        if (isFinished) return;
        gameModel->specialElectionModel.Reset();
        Done();
    };
    // Goes through the callback and not straight to Done, so the special election is reset without
    // a port too.
    if (NoPort(Common())) return ui.doneAction();
    Common()->AnnounceCabinetElectionResult(ui);
}

}  // namespace BoardGame::Command
