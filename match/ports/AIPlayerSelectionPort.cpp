/*
 * Answers the match's target-selection prompts on behalf of a bot. Each answer is worked out and
 * handed to the callback inside the call itself, so whatever the callback triggers has already run
 * when the method returns. Plain steps draw one player from the offered list; a few try a fixed
 * seat, weigh several outcomes or ask the behaviour configuration first, and -1 stands for no
 * pick. The draws share one generator, so adding, removing or reordering a draw changes the later
 * ones in a seeded match.
 */
#include "match/ports/AIPlayerSelectionPort.h"

#include <algorithm>

#include "platform/core/Random.h"

namespace BoardGame::Kovra::Port {

using Logic::RoleList;

namespace {

// The id is computed before this runs, so a random pick advances the shared generator even when no
// callback is set.
void Answer(const IntAction& action, int id)
{
    if (action) action(id);
}

// Keeps a preferred seat from being answered when the step did not offer it; an empty list offers
// nothing.
bool Offered(const std::vector<int>& list, int id) { return std::find(list.begin(), list.end(), id) != list.end(); }

}  // namespace

RoleList AIPlayerSelectionPort::RandomRole(const std::vector<RoleList>& roles)
{
    if (roles.empty()) return RoleList::None;
    return Platform::Random::Shared().Pick(roles);
}

// The final vote is the one vote a bot never casts; the mid-day pause stops the host timer.
void AIPlayerSelectionPort::FinalVote(IntAction onComplete)
{
    // The timer is stopped before the answer because the callback runs at once: a host timer
    // started by the callback would otherwise be stopped here.
    presenterManager.StopHostTimer();
    Answer(onComplete, -1);
}

// The offered players and the right to vote make no difference: the callback gets -1 in both
// final-vote steps.
void AIPlayerSelectionPort::WaitForFinalVote(float, const std::vector<int>&, bool, IntAction onComplete)
{
    FinalVote(std::move(onComplete));
}

void AIPlayerSelectionPort::WaitForTimedFinalVote(float, float, const std::vector<int>&, bool, IntAction onComplete)
{
    FinalVote(std::move(onComplete));
}

void AIPlayerSelectionPort::WaitForBeautifulMindSelect(float, const std::vector<int>& availablePlayers,
                                                       const std::vector<RoleList>& roleLists, int,
                                                       RoleGuessAction onComplete)
{
    int player = RandomPlayer(availablePlayers);
    // Without a player there is nobody to guess about, so an empty player list gives (-1, None)
    // and spends no draw on a role.
    RoleList role = player < 0 ? RoleList::None : RandomRole(roleLists);
    if (onComplete) onComplete(player, role);
}

void AIPlayerSelectionPort::WaitForTimedBeautifulMindSelect(float spentTime, float, DateTime,
                                                            const std::vector<int>& availablePlayers,
                                                            const std::vector<RoleList>& roleLists, int selectorId,
                                                            RoleGuessAction onComplete)
{
    WaitForBeautifulMindSelect(spentTime, availablePlayers, roleLists, selectorId, std::move(onComplete));
}

void AIPlayerSelectionPort::WaitForHandshakeSelect(float, const std::vector<int>& inGameIds, IntAction onComplete,
                                                   int voterId, bool)
{
    // The fixed partners of seats 1 and 2, when they are on offer.
    int fixed = voterId == 1 ? 2 : voterId == 2 ? 0 : -1;
    // The test is for >= 0 because 0 is a real player id, while -1 means that this voter has no
    // fixed partner. Voter 2 with {0, 4} answers 0; with {4, 5} the partner is not on offer and
    // one of the two is drawn.
    Answer(onComplete, fixed >= 0 && Offered(inGameIds, fixed) ? fixed : RandomPlayer(inGameIds));
}

void AIPlayerSelectionPort::WaitForGreenPathSelect(float, const std::vector<int>& players, IntAction onComplete)
{
    Answer(onComplete, RandomPlayer(players));
}

void AIPlayerSelectionPort::WaitForRedCarpetSelect(float, const std::vector<int>& players, IntAction onComplete)
{
    Answer(onComplete, RandomPlayer(players));
}

void AIPlayerSelectionPort::WaitForHealSelect(float, const std::vector<int>& players, IntAction onComplete)
{
    Answer(onComplete, RandomPlayer(players));
}

void AIPlayerSelectionPort::WaitForProfessionalShotSelect(float, const std::vector<int>& citizens,
                                                          const std::vector<int>& kovras, IntAction onComplete)
{
    // A single draw is compared with both thresholds, so the outcomes share one range: about 67%
    // hold fire, 25% shoot from kovras and 8% from citizens. A draw of 0.5 answers -1, 0.2 picks
    // from kovras and 0.05 from citizens. An empty chosen list also ends in -1.
    float r = Draw();
    if (r > 0.33f)
        Answer(onComplete, -1);
    else if (r > 0.08f)
        Answer(onComplete, RandomPlayer(kovras));
    else
        Answer(onComplete, RandomPlayer(citizens));
}

void AIPlayerSelectionPort::WaitForProfessionalShotSelectFromList(float, const std::vector<int>& players,
                                                                  IntAction onComplete)
{
    // Holds fire with the same 67% chance as the two-list form; the target is drawn only when the
    // bot shoots.
    Answer(onComplete, Draw() > 0.33f ? -1 : RandomPlayer(players));
}

void AIPlayerSelectionPort::WaitForInquirySelect(float, const std::vector<int>& players, IntAction onComplete)
{
    Answer(onComplete, RandomPlayer(players));
}

void AIPlayerSelectionPort::WaitForSilenceSelect(float, const std::vector<int>& players, IntAction onComplete)
{
    Answer(onComplete, RandomPlayer(players));
}

void AIPlayerSelectionPort::WaitForKovraShotSelect(float, const std::vector<int>& players, bool canAction,
                                                   IntAction onComplete, bool)
{
    // The callback stays uncalled here; -1 would be a real answer, the one an acting bot gives
    // when it has no target.
    if (!canAction) return;
    Answer(onComplete, RandomPlayer(players));
}

void AIPlayerSelectionPort::WaitForTimedKovraShotSelect(float, float, const std::vector<int>& players, bool canAction,
                                                        IntAction onComplete, bool)
{
    if (!canAction) return;
    Answer(onComplete, RandomPlayer(players));
}

void AIPlayerSelectionPort::WaitForTimedGodfatherShotSelect(float, float, const std::vector<int>& players,
                                                            bool canAction, IntAction onComplete)
{
    if (!canAction) return;
    Answer(onComplete, RandomPlayer(players));
}

void AIPlayerSelectionPort::WaitForGodfatherAction(float, const std::vector<int>& availablePlayersForShot,
                                                   bool canAction, const std::vector<int>& sixthSenseTargetIds,
                                                   const std::vector<RoleList>& sixthSenseRoles,
                                                   RoleGuessAction doneAction)
{
    if (!canAction || !doneAction) return;
    // Both lists must have entries before the chance is drawn, so a step that offers no guess uses
    // no extra random number. With SixthSenseChance at 0.2, a draw of 0.15 makes a guess and 0.2
    // falls through to the shot.
    if (!sixthSenseTargetIds.empty() && !sixthSenseRoles.empty() && Draw() < SixthSenseChance) {
        doneAction(RandomPlayer(sixthSenseTargetIds), RandomRole(sixthSenseRoles));
        return;
    }
    // RoleList::None tells the receiver that this is a plain shot and not a role guess.
    doneAction(RandomPlayer(availablePlayersForShot), RoleList::None);
}

void AIPlayerSelectionPort::WaitForFinalShotSelect(float, const std::vector<int>& players, IntAction onComplete)
{
    Answer(onComplete, RandomPlayer(players));
}

void AIPlayerSelectionPort::WaitForDrLecterHealSelect(float, const std::vector<int>& players, IntAction onComplete)
{
    Answer(onComplete, RandomPlayer(players));
}

// Unlike the plain draws, this has a preferred target: {3, 0, 5} gives 0, {3, 5} gives either one,
// and an empty list gives -1.
void AIPlayerSelectionPort::WaitForVertigoSelect(float, const std::vector<int>& players, IntAction onComplete)
{
    // Seat 0 when it is on offer.
    Answer(onComplete, Offered(players, 0) ? 0 : RandomPlayer(players));
}

void AIPlayerSelectionPort::WaitForChancellorCandidate(DateTime sendTime, int, bool canSelect, int presidentId,
                                                       const std::vector<int>& availablePlayers, IntAction doneAction)
{
    // The timer starts before the canSelect check, so it also runs when this bot is not the one
    // choosing. The other policy-card steps keep the same order.
    StartHostTimer(sendTime, Timers().WaitForChancellorCandidate());
    if (!canSelect) return;
    std::vector<int> eligible;
    // Negative ids and the president are filtered out first, so neither the configured nomination
    // nor the random fallback can name them. With president 3 and {-1, 1, 3, 4}, the eligible
    // players are 1 and 4.
    for (int id : availablePlayers)
        if (id >= 0 && id != presidentId) eligible.push_back(id);
    // The configured nomination counts only if it is among the eligible players; otherwise one of
    // them is drawn, or -1 is sent when there are none.
    int nominated = _aiBehaviorConfig.nominatedChancellor.Value(eligible);
    Answer(doneAction, Offered(eligible, nominated) ? nominated : RandomPlayer(eligible));
}

void AIPlayerSelectionPort::WaitForExecuteSelect(const ExecutePlayerData& data, IntAction doneAction)
{
    StartHostTimer(data.sendTime, Timers().WaitForExecutePlayer());
    if (!data.canSelect) return;
    Answer(doneAction, RandomPlayer(data.avaiableplayer));
}

void AIPlayerSelectionPort::WaitForInspectSelect(const WaitForSelectPlayerForInspectUiData& data,
                                                 InspectAnswerAction onFinish)
{
    StartHostTimer(data.sendTime, Timers().WaitForInspectPlayerCard());
    if (!data.canSelect || !onFinish) return;
    WaitForSelectPlayerForInspectMessageData answer;
    answer.selectedPlayer = RandomPlayer(data.availablePlayers);
    onFinish(answer);
}

void AIPlayerSelectionPort::WaitForSpecialElectionSelect(const WaitForSpecialElectionUiData& data, IntAction onFinish)
{
    // Despite its name, spentTime is used as the moment the step was sent, from which the timer's
    // duration counts.
    StartHostTimer(data.spentTime, Timers().WaitForSpecialElection());
    if (!data.canSelectPlayer) return;
    Answer(onFinish, RandomPlayer(data.playerIdsForSpecialElection));
}

void AIPlayerSelectionPort::WaitForChangeChancellorCandidate(const WaitForChangeChancellorCandidateUiData& data,
                                                             IntAction doneAction)
{
    StartHostTimer(data.spentTime, Timers().WaitForChangeChancellorCandidate());
    // A bot president keeps his candidate (the answer his time-out would give, sent at once)
    // unless his configuration draws a change, then names another offered player.
    if (!data.canISelect) return;
    std::vector<int> others;
    for (int id : data.availablePlayers)
        if (id >= 0 && id != data.presidentId) others.push_back(id);
    const auto& change = _aiBehaviorConfig.candidateChange;
    // -1 keeps the candidate. The configuration is asked only if it has a change rule and somebody
    // else is on offer. With president 2 and {2, -1, 5}, a drawn change answers 5 and no change
    // answers -1.
    Answer(doneAction, change && !others.empty() && change->Value() ? RandomPlayer(others) : -1);
}

}  // namespace BoardGame::Kovra::Port
