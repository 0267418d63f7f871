/*
 * Answers the steps of a match for a bot seat. Announcements mostly run their completion at once
 * through Run, choices are worked out from the offered options, the bot configuration or a random
 * draw, and timed steps queue their completion with After. Where a step has a host timer, it is
 * started first, before the checks that decide whether this seat answers. BindModel, reached
 * through SetupGameScreen or RestoreGameScreen, sets the shared game model and abilities, and a
 * speaking request that falls due before that is dropped. The steps that discard policy cards
 * share ApplyChoice, which turns the configured wish into a split of the cards on offer.
 */
#include "match/ports/AICommonPort.h"

#include <algorithm>
#include <set>
#include <stdexcept>

#include "match/engine/GameModel.h"
#include "match/ports/SynchronisedClock.h"
#include "platform/core/Debug.h"
#include "platform/core/Random.h"

namespace BoardGame::Kovra::Port {

using Logic::PolicyCardModel;
using Logic::PolicySelection;
using Logic::VetoState;
using Platform::Debug;

namespace {

// Completions are optional: an empty Action is skipped here, so the announcement methods can pass
// theirs on unchecked.
void Run(const Action& action)
{
    if (action) action();
}

// Start time for steps whose parameters carry no send time, such as the election results. The
// other timed steps pass on the time they were given.
DateTime Now() { return Timer::SynchronisedUtcNow(); }

// Takes no player or card, so the party a bot names is a plain draw and says nothing about the
// inspected player's real one. A draw of 0 gives Fascist, another result Liberal.
Logic::PartyType RandomParty()
{
    return Platform::Random::Shared().Range(0, 2) == 0 ? Logic::PartyType::Fascist : Logic::PartyType::Liberal;
}

}  // namespace

AICommonPort::~AICommonPort() = default;

// Runs again on a restore: the new AsyncAbilities replaces and destroys the previous one, so a
// pointer taken earlier from Abilities() is no longer valid. The model is kept by address and must
// outlive its use here.
void AICommonPort::BindModel(Logic::GameModel& model)
{
    _gameModel = &model;
    abilities_ = std::make_unique<AsyncAbilities>(model);
}

// Cards are matched by LawType, so the configuration need not know which cards will be drawn. With
// Fascist, Liberal, Fascist on offer, a configured discard of Liberal and discard = 1, the Liberal
// goes and the two Fascists are kept in their order. If discard exceeds the number of cards, they
// are all discarded and nothing is kept, without an error.
PolicySelection AICommonPort::ApplyChoice(const PolicySelection& configured, const std::vector<PolicyCardModel>& offered,
                                          size_t discard)
{
    // A working copy: offered has to stay whole because the answer also reports the full offer.
    std::vector<PolicyCardModel> pool = offered;
    std::vector<PolicyCardModel> discarded;
    // Moves the first card that fits pred from pool to discarded and tells whether there was one.
    // A card is therefore in just one of the two lists, and two wishes for the same type use up
    // two different cards.
    auto take = [&](auto pred) {
        auto it = std::find_if(pool.begin(), pool.end(), pred);
        if (it == pool.end()) return false;
        // Copied before the erase, which invalidates the iterator.
        discarded.push_back(*it);
        pool.erase(it);
        return true;
    };
    // Configured wishes come first, in their own order. A wanted type that is not on offer is
    // skipped, and wishes beyond the limit are ignored.
    for (const auto& wanted : configured.discardedCards) {
        if (discarded.size() >= discard) break;
        take([&](const PolicyCardModel& c) { return c.LawType == wanted.LawType; });
    }
    // Types the configuration wants to keep, used to choose the remaining discards. If it keeps
    // none, the set is empty and the first card left in the pool goes.
    std::set<Logic::PartyType> keptTypes;
    for (const auto& c : configured.selectedCards) keptTypes.insert(c.LawType);
    // Fills up to the limit when the wishes did not reach it. Each pass removes one card, since
    // the fallback accepts whatever is first, so the loop ends. With two Fascists left, Fascist
    // among the kept types and one discard still due, the first search finds nothing and the first
    // Fascist goes.
    while (discarded.size() < discard && !pool.empty()) {
        // Rather a card of a type the configuration does not keep; else the first one.
        if (!take([&](const PolicyCardModel& c) { return !keptTypes.count(c.LawType); }))
            take([](const PolicyCardModel&) { return true; });
    }
    // What is left in pool is the kept part. Veto information is not taken over from the
    // configuration here; the callers set it on the answer.
    PolicySelection answer(offered, discarded, pool);
    return answer;
}

void AICommonPort::ReserveForAi(int randomTimeToWait, bool reserve)
{
    // Dividing by a float keeps the fraction: 1500 ms becomes 1.5 s, where integer division would
    // give 1. The callback holds this, so the port must still exist when it runs.
    After(static_cast<float>(randomTimeToWait) / 1000.0f, [this, reserve] {
        if (!reserve) return;
        // Checked when the delay is over, not when it is queued, so a match set up in the meantime
        // still gets its request.
        if (!abilities_) {
            Debug::LogWarning("[AICommonPort] reservation before the match was set up; dropped");
            return;
        }
        abilities_->SendReserveRequestForVoiceChatSystem();
    });
}

// ---- decisions and waits ------------------------------------------------------------------------

void AICommonPort::WaitForVote(int toBeVoted, int, bool canIVote, float, IntAction finish, const DefenceInfo&, float,
                               int)
{
    if (!finish) return;
    // A seat that may not vote still reports, with 0, so the step can go on.
    if (!canIVote) {
        finish(0);
        return;
    }
    // Seat 0 is never voted against by a bot.
    float probability = toBeVoted == 0 ? 0.0f : 0.4f;
    // 1 is a vote against the player and 0 is none. For a seat other than 0, a draw of 0.25 is
    // below 0.4 and votes, while 0.75 does not. For seat 0 the threshold is 0, and a draw that is
    // not negative cannot be below it.
    finish(Draw() < probability ? 1 : 0);
}

// Makes the same decision as WaitForVote. The first, unnamed float is dropped, and the times that
// are passed on have no effect, because WaitForVote reads just toBeVoted, canIVote and finish.
void AICommonPort::WaitForVote_Photon(int toBeVoted, int nextToBeVoted, bool canIVote, float, float spentTime,
                                      IntAction finish, const DefenceInfo& inDefences, float timer, int defaultSelect)
{
    WaitForVote(toBeVoted, nextToBeVoted, canIVote, spentTime, std::move(finish), inDefences, timer, defaultSelect);
}

void AICommonPort::ShowLastMoveCards(float, int, const LastMoveOffer& lastMoves, bool, LastMoveAction onComplete)
{
    if (!onComplete) return;
    // An empty offer has nothing to pick from, so the answer is Default and the random pick is not
    // reached.
    if (lastMoves.first.empty()) {
        onComplete(Command::LastMove::Default);
        return;
    }
    const auto& card = Platform::Random::Shared().Pick(lastMoves.first);
    // The cast does no range check: the offered cards must carry values that belong to
    // Command::LastMove.
    onComplete(static_cast<Command::LastMove>(card.lastMove));
}

void AICommonPort::WaitForLastMoveSelect(float spentTime, int exitPlayerId, const LastMoveOffer& lastMoves,
                                         bool canSelect, LastMoveAction onComplete, float)
{
    ShowLastMoveCards(spentTime, exitPlayerId, lastMoves, canSelect, std::move(onComplete));
}

// The vote is handed over before finish runs, so whatever continues from finish comes after the
// vote. A seat that cannot vote sends none and still finishes.
void AICommonPort::WaitForElectChancellor(int, int, DateTime sendTime, BoolAction onVotingDurationFinished,
                                          Action finish, bool canVote, bool)
{
    StartHostTimer(sendTime, Timers().InitialVote());
    if (canVote && onVotingDurationFinished) onVotingDurationFinished(_aiBehaviorConfig.electionVote.Value());
    Run(finish);
}

void AICommonPort::WaitForElectChancellorAtTime(int, int, float, BoolAction)
{
    throw std::logic_error("WaitForElectChancellorAtTime is not implemented");
}

void AICommonPort::WaitForPresidentDiscardCard(DateTime sentTime, bool canSelect, const PolicySelection& selection,
                                               PolicySelectionAction OnCompelete)
{
    // Started before the early return, so the step is timed even when another seat has to answer
    // it.
    StartHostTimer(sentTime, Timers().WaitForPresidentDiscardCard());
    if (!canSelect || !OnCompelete) return;
    // One card is discarded, or none from an empty offer: three offered cards leave two.
    PolicySelection answer = ApplyChoice(_aiBehaviorConfig.presidentPolicySelection, selection.allCards,
                                         selection.allCards.empty() ? 0 : 1);
    // The veto information comes from the incoming selection, not from the configuration, and goes
    // back unchanged.
    answer.vetoInfo = selection.vetoInfo;
    // The answer is captured by value, because selection is a reference that may be gone when the
    // delay ends. The choice is thus fixed at the start of the wait.
    After(Timers().WaitForPresidentDiscardCard(), [OnCompelete, answer] { OnCompelete(answer); });
}

void AICommonPort::WaitForChancellorEnactPolicy(const PolicySelection& selection, DateTime sendTime, bool canSelect,
                                                PolicySelectionAction doneAction)
{
    StartHostTimer(sendTime, Timers().WaitChancellorPassLaw());
    if (!canSelect || !doneAction) return;
    const auto& configured = _aiBehaviorConfig.chancellorPolicySelection;
    // One card is kept: two on offer give 1 discard, three give 2. The empty case is split off
    // because size() - 1 on an unsigned 0 would wrap to a huge number.
    size_t discard = selection.allCards.empty() ? 0 : selection.allCards.size() - 1;
    PolicySelection answer = ApplyChoice(configured, selection.allCards, discard);
    answer.vetoInfo.isAbilityActive = selection.vetoInfo.isAbilityActive;
    // The configured veto request is kept only while the veto is on offer.
    const auto& ask = _aiBehaviorConfig.vetoRequest;
    // A vetoRequest that is set overrides the configured selection; without one, a configured
    // Requested state asks for the veto. The test for None keeps a veto that was already asked for
    // or decided from being requested again: if the incoming state is Declined, no new request is
    // made.
    if (selection.vetoInfo.isAbilityActive && selection.vetoInfo.state == VetoState::None &&
        (ask ? ask->Value() : configured.vetoInfo.state == VetoState::Requested))
        answer.vetoInfo.state = VetoState::Requested;
    After(Timers().WaitChancellorPassLaw(), [doneAction, answer] { doneAction(answer); });
}

void AICommonPort::WaitForPresidentVetoDecision(bool amIAuthorizedToDeclineOrConfirmVeto, DateTime sendTime,
                                                PolicySelectionAction doneAction)
{
    StartHostTimer(sendTime, Timers().WaitForPresidentDeclineOrConfirmVeto());
    if (!doneAction) return;
    // A copy, so the edits below leave the configuration as it is for later rounds.
    PolicySelection answer = _aiBehaviorConfig.presidentPolicySelection;
    // A vetoConfirm that is set decides. Otherwise the configured state counts, and whatever is
    // not Confirmed becomes Declined, so an authorised president does not leave the question open:
    // a configured None goes out as Declined. Without authority the configured veto information is
    // sent as it stands.
    if (amIAuthorizedToDeclineOrConfirmVeto) {
        answer.vetoInfo.isAbilityActive = true;
        if (const auto& confirm = _aiBehaviorConfig.vetoConfirm)
            answer.vetoInfo.state = confirm->Value() ? VetoState::Confirmed : VetoState::Declined;
        else if (answer.vetoInfo.state != VetoState::Confirmed)
            answer.vetoInfo.state = VetoState::Declined;
    }
    // Cards are not part of the answer: the host decides from the veto state.
    answer.allCards.clear();
    answer.selectedCards.clear();
    answer.discardedCards.clear();
    doneAction(answer);
}

void AICommonPort::WaitForPresidentSelectPlayerPartyGroup(const WaitForSelectPlayerForInspectUiData& uiData,
                                                          PartyTypeAction onComplete)
{
    StartHostTimer(uiData.sendTime, Timers().AnnounceInspectedPlayerCard());
    if (onComplete) onComplete(RandomParty());
}

void AICommonPort::WaitForPresidentDeclaresPlayerPartyType(const WaitForPresidentDeclaresPlayerPartyTypeUiData& data,
                                                           PartyTypeAction doneAction)
{
    StartHostTimer(data.spentTime, Timers().WaitForSelectPlayerPartyCard());
    // The draw is made just for a seat that may declare; for another seat the completion is not
    // called.
    if (doneAction && data.canSelectPlayerType) doneAction(RandomParty());
}

void AICommonPort::WaitForPlayerReserveVoiceChat(const WaitForPlayerReserveVoiceChatUiData& data)
{
    StartHostTimer(data.SpentTime, Timers().ReserveConversation());
    // With false the delay passes and no speaking request is made.
    ReserveForAi(ThinkingDelayMs(), false);
}

void AICommonPort::StartConversation(const StartConversationUiData& data)
{
    StartHostTimer(data.SpentTime, Timers().FirstTimeToShowReservePanel());
    // Each bot asks for its own turn; the host's queue decides who speaks.
    ReserveForAi(ThinkingDelayMs(), data.IsAbleToReserve);
}

void AICommonPort::FinishConversation(const FinishConversationUiData& data)
{
    // No moderator line is typed on a bot: its typing time is 0.
    StartHostTimer(data.SpentTime, Timers().AnnounceFinishConversation() + 1.0f);
    // data is a reference that may not outlive this call, so the completion is copied for the
    // delayed callback; Run deals with an empty one. The wait is 1 s shorter than the host timer's
    // duration, which leaves the completion room to arrive first.
    auto done = data.DoneAction;
    After(Timers().AnnounceFinishConversation(), [done] { Run(done); });
}

void AICommonPort::ActivateVoice(const ActivateVoiceUiData& data, BoolAction doneAction)
{
    // The speaker's turn: its speech time plus the moderator's 3 s (no typing on a bot).
    float turn = data.playerVoiceChatData.spokenTimeAmount;
    // For a 30 s turn the timer is given 33 s, while the completion below is queued for 30 s.
    StartHostTimer(data.spentTime, turn + 3.0f);
    if (!doneAction) return;
    // The turn runs out without ending early: nothing is sent.
    After(std::max(turn, 0.0f), [doneAction] { doneAction(false); });
}

// ---- steps that finish at once ------------------------------------------------------------------

void AICommonPort::AnnounceSelectedPlayerForInspect(const AnnounceSelectedPlayerForInspectUiData& data)
{
    // The timer starts before the completion runs. If the completion leads straight into the next
    // step, that step's timer is then started after this one, not before it. The timed
    // announcements below keep the same order.
    StartHostTimer(data.spentTime, Timers().AnnouncePlayerPartyCardToPresident());
    Run(data.doneAction);
}

void AICommonPort::AnnounceSpecialElection(const AnnounceSpecialElectionUiData& data)
{
    StartHostTimer(data.spentTime, Timers().AnnounceSpecialElection());
    Run(data.doneAction);
}

void AICommonPort::AnnounceCabinetElectionResult(const AnnounceCabinetElectionResultUiData& data)
{
    StartHostTimer(data.spentTime, Timers().AnnounceCabinetElectionResult());
    Run(data.doneAction);
}

void AICommonPort::EnactPolicyCard(const EnactPolicyCardUiData& data)
{
    StartHostTimer(data.spentTime, Timers().RnactPolicyCard());
    Run(data.doneAction);
}

void AICommonPort::AnnounceChangedChancellor(const AnnounceChangedChancellorUiData& data) { Run(data.doneAction); }

// Binding comes first, so the completion already finds GameModel() and Abilities() filled.
void AICommonPort::SetupGameScreen(Logic::GameModel& gameModel, Action doneAction)
{
    BindModel(gameModel);
    Run(doneAction);
}

void AICommonPort::HandleNight_Photon(int, bool, int, int, Logic::RoleList, bool, bool, float, Action, Action onComplete)
{
    Run(onComplete);
}

bool AICommonPort::AreAllHostTimersActive() { return false; }

void AICommonPort::AnnounceChancellorCandidate(Action OnCompelete, int) { Run(OnCompelete); }
void AICommonPort::AnnounceDeserterPlayers(const std::vector<int>&, Action onComplete) { Run(onComplete); }
// No send time is passed in, so the timer counts from the moment the step arrives here.
// AnnounceElectionSucceeded does the same.
void AICommonPort::AnnounceElectionFailed(int, Action doneAction, bool)
{
    StartHostTimer(Now(), Timers().ElectionFailed());
    Run(doneAction);
}
void AICommonPort::AnnounceElectionSucceeded(Action doneAction, bool)
{
    StartHostTimer(Now(), Timers().ElectionSuccess());
    Run(doneAction);
}
void AICommonPort::AnnounceEndOfNight(const std::optional<Logic::Kovra::AbilityUse>&, bool, Action onComplete)
{
    Run(onComplete);
}
void AICommonPort::AnnounceExecutedPlayer(int, int, bool, Action onComplete) { Run(onComplete); }
void AICommonPort::AnnounceFinalShot(int, Action onComplete) { Run(onComplete); }
void AICommonPort::AnnounceFinalVoteResults(const Command::AnnounceFinalVoteResultsCommandData&, bool,
                                            Action onComplete)
{
    Run(onComplete);
}
void AICommonPort::AnnounceGovernmentCabinet(int, int, Action doneAction) { Run(doneAction); }
void AICommonPort::AnnounceHandshakeResult(int, bool, int, Action finish) { Run(finish); }
void AICommonPort::AnnounceHandshakeSelect(const std::pair<int, int>&, Action finish) { Run(finish); }
void AICommonPort::AnnounceInitialVoteResults(const std::vector<int>&, Action onComplete) { Run(onComplete); }
void AICommonPort::AnnounceInitialVoteResults_Photon(const std::vector<int>&, Action onComplete) { Run(onComplete); }
void AICommonPort::AnnounceInspectedPlayerCard(const AnnounceInspectedPlayerCardUiData& data, Action doneAction)
{
    StartHostTimer(data.sendTime, Timers().AnnounceInspectedPlayerCard());
    Run(doneAction);
}
void AICommonPort::AnnounceLastMove(const std::pair<int, Command::LastMove>&, int, Action onComplete) { Run(onComplete); }
void AICommonPort::AnnounceMayorAction(const std::map<int, std::vector<int>>&, const Logic::MayorAbilityData&,
                                       Action onComplete)
{
    Run(onComplete);
}
void AICommonPort::AnnounceNewDay(const std::vector<int>&, int, bool, const std::vector<int>&, int, bool,
                                  Action onComplete)
{
    Run(onComplete);
}
void AICommonPort::AnnouncePlayerPartyCardToPresident(Logic::PartyType, const WaitForSelectPlayerForInspectMessageData&,
                                                      const WaitForSelectPlayerForInspectUiData&, Action onFinish)
{
    Run(onFinish);
}
void AICommonPort::AnnounceRandomExit(int, const std::vector<int>&, Action finish) { Run(finish); }
void AICommonPort::AnnounceStartVote(bool, Action finish) { Run(finish); }
void AICommonPort::AnnounceVertigo(int, Action onComplete) { Run(onComplete); }
void AICommonPort::ChangePresident(Action OnCompelete, int, const Logic::VetoInfo&, bool) { Run(OnCompelete); }
void AICommonPort::FinishGame(const Command::ICommand*, int, Action finish, bool, const FinishGameUiData&,
                              ChatMessageAction, Action)
{
    Run(finish);
}
// Both callbacks run, the voice one first, so onComplete can count on it having been called.
void AICommonPort::HandleNight(const Command::HandleNightCommandData&, int, Logic::RoleList, bool, bool,
                               Action activeKovraVoice, Action onComplete, bool)
{
    Run(activeKovraVoice);
    Run(onComplete);
}
void AICommonPort::ShowChatHistory(const std::vector<Logic::ChatMessage>&, Action finish) { Run(finish); }
void AICommonPort::ShowChatMessage(const Logic::ChatMessage&, Action finish) { Run(finish); }
void AICommonPort::ShowInspectTop3Cards(const InspectTop3CardsUiData& data, Action doneAction)
{
    StartHostTimer(data.TimeSentCommandFromHostUtc, Timers().AnnounceInspectTop3Cards());
    Run(doneAction);
}
void AICommonPort::StartGame(const Command::StartGameCommandData&, int, const std::vector<int>&, Action onComplete,
                             bool)
{
    Run(onComplete);
}
void AICommonPort::StartGame_Photon(const std::vector<Logic::RoleList>&, int, int, const std::vector<int>&,
                                    Action onComplete)
{
    Run(onComplete);
}

// Announcements the bot has no look for: they finish at once like the others.
void AICommonPort::AnnounceBeautifulMind(const std::pair<int, Logic::RoleList>&, int, bool, Action onComplete)
{
    Run(onComplete);
}
void AICommonPort::AnnounceBeautifulMind_Photon(const std::pair<int, Logic::RoleList>&, int, bool, Action onComplete,
                                                float)
{
    Run(onComplete);
}
void AICommonPort::AnnounceGreenPath(int, int, Action onComplete) { Run(onComplete); }
void AICommonPort::AnnounceGreenPath_Photon(int, int, Action onComplete, float) { Run(onComplete); }
void AICommonPort::AnnounceRedCarpet(int, int, Action onComplete) { Run(onComplete); }
void AICommonPort::AnnounceRedCarpet_Photon(int, int, Action onComplete, float) { Run(onComplete); }
void AICommonPort::AnnouncePresidentVetoConfirmStatus(Action doneAction, bool) { Run(doneAction); }
void AICommonPort::AnnounceFinalShot_Photon(int, Action onComplete, float) { Run(onComplete); }
void AICommonPort::AnnounceFinalVoteResults_Photon(const ::BoardGame::Command::Kovra::AnnounceFinalVoteResultsData_Photon&, bool,
                                                   Action onComplete, float)
{
    Run(onComplete);
}
void AICommonPort::AnnounceHandshakeResult_Photon(int, bool, int, Action finish, float) { Run(finish); }
void AICommonPort::AnnounceHandshakeSelect_Photon(const std::pair<int, int>&, Action finish, float) { Run(finish); }
void AICommonPort::AnnounceLastMove_Photon(const std::pair<int, Command::LastMove>&, int, Action onComplete, float)
{
    Run(onComplete);
}
void AICommonPort::AnnounceMayorAction_Photon(const std::map<int, std::vector<int>>&, const Logic::MayorAbilityData&,
                                              Action onComplete, float)
{
    Run(onComplete);
}
void AICommonPort::AnnounceNewDay_Photon(const Logic::DayAnnouncementData&, const std::vector<int>&, int, bool,
                                         Action onComplete, float)
{
    Run(onComplete);
}
void AICommonPort::AnnounceStartVote_Photon(bool, Action finish, float) { Run(finish); }
void AICommonPort::ActivateVoice_Photon(int, int, bool, bool, bool, bool, const std::optional<std::vector<int>>&) {}
void AICommonPort::AnnounceCancelReservePlayerVoiceChat(const AnnounceCancelReservePlayerVoiceChatUiData&) {}
void AICommonPort::RestoreFromRejoinData_Photon(int, const Command::RejoinCommandData&, ReactAction, ChallengeAction,
                                                ChallengeAction, EmoteAction, SpectatorsRoleQuery,
                                                LastInquiryDateQuery, Action, Action, Action, Action)
{
}

// ---- waits, host timer and rejoin ---------------------------------------------------------------

void AICommonPort::SetHostTimeoutCallbacks(Action onTimeout, BoolQuery amIHost)
{
    // The host question is passed on as a query, not as a value, so its answer can change during
    // the match.
    presenterManager.SetTimeoutCallbacks(std::move(onTimeout), std::move(amIHost));
}

void AICommonPort::StopHostTimer() { presenterManager.StopHostTimer(); }

// Lets a caller pass its flag along without testing it; with false a running timer is left alone.
void AICommonPort::StopHostTimerIfRequested(bool isStopHostTimer)
{
    if (isStopHostTimer) presenterManager.StopHostTimer();
}

void AICommonPort::Wait(float, Action) {}

// An empty callback queues nothing, so there is no later call on an empty function. WaitForSeconds
// works the same way.
void AICommonPort::WaitAndRun(float time, Action doneAction)
{
    if (doneAction) After(time, std::move(doneAction));
}

void AICommonPort::WaitForSeconds(float time, Action onComplete)
{
    if (onComplete) After(time, std::move(onComplete));
}

// Takes just the model and the completion from the long parameter list. The saved state and the
// request callbacks are ignored, since a bot has no screen to rebuild or buttons to connect.
// AsyncAbilities is built anew for this model before the completion runs.
void AICommonPort::RestoreGameScreen(Logic::GameModel& gameModel, int, const Logic::GameData&, Command::GameStates,
                                     Action doneAction, ReactAction, ChallengeAction, ChallengeAction, EmoteAction,
                                     SpectatorsRoleQuery, LastInquiryDateQuery, Action, const std::vector<Logic::PlayerData>&,
                                     int, int, Action, RechargeAction, Action, const VoiceEntryMap&, bool)
{
    BindModel(gameModel);
    Run(doneAction);
}

// ---- nothing to show ----------------------------------------------------------------------------

void AICommonPort::AnnounceChallenge(int, bool, BoolQuery) {}
void AICommonPort::AnnounceRechargePlayerSpeechTime(const AnnounceRechargePlayerSpeechTimeForVoiceChatCommandUIData&) {}
void AICommonPort::AnnounceReservePlayerVoiceChat(const AnnounceReservePlayerVoiceChatUiData&) {}
void AICommonPort::AnnounceSendEmote(const AnnounceSendEmoteCommandUIData&) {}
void AICommonPort::HideElectionCards() {}
void AICommonPort::HideLastMoveMarks() {}
void AICommonPort::MoveChancellorCardsToBin() {}
// Records the flag and starts no other work. A later call with false clears it.
void AICommonPort::NotifyHostChanged(bool state) { hasUnHandledChangeHost = state; }
void AICommonPort::RefreshDeckCounts() {}
void AICommonPort::SetChallengeSpeaker(int) {}
void AICommonPort::SetChallengeSpeaker_Photon(int, int) {}
void AICommonPort::SetPlayerLeft(int, bool) {}
void AICommonPort::ShowElectionVotes(const std::vector<Command::PlayerVoteData>&) {}
void AICommonPort::ShowExitedPlayer(int) {}
void AICommonPort::ShowReact(const std::string&, int) {}
void AICommonPort::UpdateVotes(int, const std::vector<int>&) {}

}  // namespace BoardGame::Kovra::Port
