/*
 * Asks the local player for a decision through a UI port and turns the answer into a player
 * message. A prompt passes the port a callback; when the port answers, the callback builds the
 * payload and sends it through PlayerMessages with the message kind and the expected response. The
 * callbacks capture this object, so it must still exist when a port answers. Role and own id come
 * from the model's player controller. Players who may not act get an idle timer, a view without a
 * choice, or a callback that sends nothing, depending on the prompt.
 */
#include "match/commands/messages/RolePrompts.h"

#include <algorithm>
#include <memory>
#include <string>
#include <utility>

#include "match/commands/messages/PlayerMessageRecords.h"
#include "match/commands/messages/PlayerMessages.h"
#include "match/engine/GameModel.h"
#include "match/ports/IAbilityUsePort.h"
#include "match/ports/ICommonPort.h"
#include "match/ports/IPlayerSelectionPort.h"
#include "match/rules/PlayerRole.h"
#include "platform/core/Debug.h"
#include "platform/core/UtcClock.h"

namespace BoardGame::Command {

using Logic::MessageOpcodes;
using Logic::RoleList;
using Platform::Debug;

namespace {

// Takes the list by value, so the caller's list stays as it was. Removes every occurrence and
// keeps the order: {4, 2, 7, 2} without 2 gives {4, 7}. An id that is not in the list changes
// nothing.
std::vector<int> Without(std::vector<int> ids, int id)
{
    ids.erase(std::remove(ids.begin(), ids.end(), id), ids.end());
    return ids;
}

// Only logs. It returns void so that a prompt can leave with "return MissingPort(...)"; a prompt
// whose flow must go on without the port has to run its done action itself, as WaitForVeto does.
void MissingPort(const char* what) { Debug::LogError(std::string("[RolePrompts] no port for ") + what); }

}  // namespace

RolePrompts& RolePrompts::Of(Logic::GameModel& model) { return model.Prompts(); }

// The caller owns the new object.
std::unique_ptr<RolePrompts> RolePrompts::MakeFor(Logic::GameModel& model)
{
    return std::unique_ptr<RolePrompts>(new RolePrompts(model));
}

// Looked up on each call and not cached, so a callback that runs much later sends with the role
// the controller holds at that moment. Null when there is no controller, which SendMessageText
// accepts.
Logic::PlayerRole* RolePrompts::Role() const
{
    return model_.playerController ? model_.playerController->GetMyRole() : nullptr;
}

// -1 stands for no local player; passed to Without it normally removes nobody.
int RolePrompts::OwnId() const { return model_.playerController ? model_.playerController->localPlayerId : -1; }

// Passes the time already used together with the full length, so a player who joins the phase late
// does not start from zero. Without the port it does nothing.
void RolePrompts::Idle(float spentTime)
{
    if (model_.abilityUsePort) model_.abilityUsePort->StartIdleTimer(spentTime, Logic::PlayerRole::IdleTimerSeconds);
}

// The query is stored in the model, not in a prompt object. A later call replaces it, and an empty
// function brings back the cabinet's president id in GetActingPresidentId.
void RolePrompts::BindActingPresident(Logic::GameModel& model, std::function<int()> query)
{
    model.actingPresidentQuery = std::move(query);
}

int RolePrompts::GetActingPresidentId() const
{
    // The bound query takes precedence over the president id of the cabinet.
    return model_.actingPresidentQuery ? model_.actingPresidentQuery() : model_.governmentCabinetModel.presidentId;
}

// ---- night --------------------------------------------------------------------------------------

void RolePrompts::SendNightAction(MessageOpcodes kind, RoleList role, int target, RoleList guess, int shownRole)
{
    // Night choices share this record, so the message kind and the role in it tell them apart. The
    // meaning of target depends on the role: mostly a player id, but 1 or 0 for DieHard.
    RoleActionsData action;
    action.selectorId = OwnId();
    action.role = role;
    action.selectedId = target;
    // RoleList::None except for the godfather, who can name a role together with his target.
    action.selectedRole = guess;
    // The last pair reaches a parameter that SendMessageText does not use, so shownRole has no
    // effect on what the host receives.
    PlayerMessages::SendMessageCommand(model_, Role(), action, kind, OpCode::UpdateNightActionSelection,
                                       {OwnId(), shownRole});
}

// Picks the night prompt by the local role. The done action runs after the choice has been sent;
// the idle paths return without calling it, so a caller must not count on it for a player who has
// nothing to do.
void RolePrompts::ChooseNightAction(float spentTime, bool canAction, Action doneAction)
{
    Logic::PlayerRole* role = Role();
    if (!role) {
        Debug::LogError("[RolePrompts] night prompt without a local role");
        return;
    }
    auto* selection = model_.playerSelectionPort;
    // Wrapped once because calling an empty std::function throws; the callbacks below can then
    // call done without a test.
    auto done = [doneAction] {
        if (doneAction) doneAction();
    };
    const int self = OwnId();
    switch (role->GetRoleType()) {
    case RoleList::Detective:
        // A missing selection port is treated here like a player who may not act: the idle timer
        // runs and no error is logged.
        if (!canAction || !selection) return Idle(spentTime);
        selection->WaitForInquirySelect(spentTime, role->GetSelectableTargets(false), [this, done](int target) {
            SendNightAction(MessageOpcodes::DetectiveAction, RoleList::Detective, target, RoleList::None, 7);
            done();
        });
        return;
    case RoleList::Doctor:
        if (!canAction || !selection) return Idle(spentTime);
        selection->WaitForHealSelect(spentTime, role->GetSelectableTargets(false), [this, done](int target) {
            SendNightAction(MessageOpcodes::DoctorAction, RoleList::Doctor, target, RoleList::None, 5);
            done();
        });
        return;
    case RoleList::Professional:
        if (!canAction || !selection) return Idle(spentTime);
        // Citizens and Kovra are passed as two separate lists. The player's own id is taken out of
        // the citizen list so that he is not offered himself.
        selection->WaitForProfessionalShotSelect(
            spentTime, Without(Logic::PlayerIdsOfSide(model_, Logic::TeamsideRole::Citizen), self),
            Logic::PlayerIdsOfSide(model_, Logic::TeamsideRole::Kovra), [this, done](int target) {
                SendNightAction(MessageOpcodes::ProfessionalAction, RoleList::Professional, target, RoleList::None, 8);
                done();
            });
        return;
    case RoleList::Psychiatrist:
        // Needs the role's own permission besides canAction; once CanUseAbility says no, the
        // player only waits.
        if (!canAction || !role->CanUseAbility() || !selection) return Idle(spentTime);
        selection->WaitForSilenceSelect(spentTime, role->GetSelectableTargets(true), [this, done](int target) {
            SendNightAction(MessageOpcodes::PsychiatristAction, RoleList::Psychiatrist, target, RoleList::None, 9);
            done();
        });
        return;
    case RoleList::DieHard: {
        // The cast gives null if the role object is of another class, and the limit then falls
        // back to 2.
        auto* dieHard = dynamic_cast<Logic::DieHardRole*>(role);
        int used = role->SaveRoleData().abilityUsed;
        int limit = dieHard ? dieHard->InquiryLimit() : 2;
        // The limit is exclusive: with a limit of 2 the question is asked at 0 and 1 uses, and at
        // 2 the player idles.
        if (!canAction || used >= limit || !model_.abilityUsePort) {
            Debug::Log("abilityUsed " + std::to_string(used) + " , InquiryLimit " + std::to_string(limit));
            return Idle(spentTime);
        }
        model_.abilityUsePort->WaitForAbilityUseConfirm(spentTime, [this, done](bool use) {
            // No player is chosen here, so the yes or no travels in the target field as 1 or 0.
            SendNightAction(MessageOpcodes::DieHardAction, RoleList::DieHard, use ? 1 : 0, RoleList::None, 2);
            done();
        });
        return;
    }
    case RoleList::TempKovra:
        if (!canAction || !selection) return Idle(spentTime);
        selection->WaitForFinalShotSelect(spentTime, role->GetSelectableTargets(false), [this, done](int target) {
            SendNightAction(MessageOpcodes::TempKovraAction, RoleList::TempKovra, target, RoleList::None, 12);
            done();
        });
        return;
    // Gets the original doneAction and not the wrapper, because KillerShot tests it for itself.
    case RoleList::NormalKovra: return KillerShot(spentTime, canAction, doneAction, false);
    case RoleList::Godfather: return KillerShot(spentTime, canAction, doneAction, true);
    // This role has up to two steps in one night: the shot for the Kovra side, then the heal. The
    // heal prompt is opened from the shot's callback, so the two are never on screen together
    // through this path.
    case RoleList::DrLecter:
        if (!canAction) return Idle(spentTime);
        // In a final shot night the ordinary shot is skipped. The temporary killer role is put
        // back first, since DrLecterNight looks the role up again to build its targets.
        if (model_.playerController->lastMoveModel.isInFinalShot) {
            model_.playerController->RestoreTempKillerRole();
            return DrLecterNight(spentTime, doneAction);
        }
        if (!selection) return MissingPort("Dr Lecter's shot");
        {
            // Taken before the prompt opens, so that the time spent on the shot can be charged to
            // the heal.
            auto opened = Platform::UtcClock::Now();
            auto town = role->GetSideTargets();
            selection->WaitForKovraShotSelect(
                spentTime, town, true,
                [this, spentTime, opened, doneAction](int target) {
                    // duration<float> counts seconds. If 5 seconds were gone at the start and the
                    // shot took 8, the heal prompt opens with 13 spent, so both steps share one
                    // night timer.
                    float spent = spentTime + std::chrono::duration<float>(Platform::UtcClock::Now() - opened).count();
                    // Sent with the NormalKovra role, so the shot has the same form as one from an
                    // ordinary killer.
                    SendNightAction(MessageOpcodes::KovraAction, RoleList::NormalKovra, target, RoleList::None, 1);
                    // doneAction is handed on and not called here; the night is done for this
                    // player only after the heal.
                    DrLecterNight(spent, doneAction);
                },
                true);
        }
        return;
    default:
        Idle(spentTime);  // no night action: doneAction is not called
        return;
    }
}

// Shared by the ordinary killer and the godfather. The selection prompt is opened even when the
// player may not act, with mayAct telling the port so; the idle timer runs beside it in that case.
void RolePrompts::KillerShot(float spentTime, bool canAction, Action doneAction, bool godfather)
{
    Logic::PlayerRole* role = Role();
    auto* selection = model_.playerSelectionPort;
    bool mayAct = canAction;
    // Tested before canAction, so the temporary role is restored even for a player who could not
    // act anyway. Both non-acting cases start the idle timer exactly once.
    if (model_.playerController->lastMoveModel.isInFinalShot) {
        model_.playerController->RestoreTempKillerRole();
        Debug::Log(godfather ? "FinalShot is ON, godfather can't shot" : "FinalShot is ON, NormalKovra can't shot");
        Idle(spentTime);
        // Overrides a true canAction: during a final shot the prompt is still shown, but not as a
        // choice.
        mayAct = false;
    } else if (!mayAct) {
        Idle(spentTime);
    }
    if (!selection) return MissingPort("the killer's shot");
    // Without a role the list is empty and the prompt opens with no targets.
    auto town = role ? role->GetSideTargets() : std::vector<int>{};
    // The port answers only an acting player, so only he sends.
    if (godfather) {
        Debug::Log("Sending godfather command to server ...");
        // Both lists stay empty if the role object is no GodfatherRole, and the prompt then offers
        // no role guess.
        std::pair<std::vector<int>, std::vector<RoleList>> sixthSense;
        if (auto* gf = dynamic_cast<Logic::GodfatherRole*>(role)) sixthSense = gf->BuildSixthSenseOptions();
        selection->WaitForGodfatherAction(spentTime, town, mayAct, sixthSense.first, sixthSense.second,
                                          [this, doneAction](int target, RoleList guess) {
                                              Debug::Log("I selected " + std::to_string(target));
                                              // Uses the same message kind as the ordinary shot;
                                              // the role field and the guess set it apart.
                                              SendNightAction(MessageOpcodes::KovraAction, RoleList::Godfather,
                                                              target, guess, 3);
                                              if (doneAction) doneAction();
                                          });
        return;
    }
    selection->WaitForKovraShotSelect(
        spentTime, town, mayAct,
        [this, doneAction](int target) {
            // No guess here, so the selected role stays None.
            SendNightAction(MessageOpcodes::KovraAction, RoleList::NormalKovra, target, RoleList::None, 1);
            if (doneAction) doneAction();
        },
        false);
}

// The heal step, reached either straight from a final shot night or after the shot. spentTime must
// already include the time used by the shot.
void RolePrompts::DrLecterNight(float spentTime, Action doneAction)
{
    Logic::PlayerRole* role = Role();
    // Without a port or a role the step ends with a log line, and doneAction is not called.
    if (!model_.playerSelectionPort || !role) return MissingPort("Dr Lecter's heal");
    model_.playerSelectionPort->WaitForDrLecterHealSelect(
        spentTime, role->GetSelectableTargets(false), [this, doneAction](int target) {
            SendNightAction(MessageOpcodes::DrLecterHealAction, RoleList::DrLecter, target, RoleList::None, 1);
            if (doneAction) doneAction();
        });
}

// ---- day ----------------------------------------------------------------------------------------

void RolePrompts::WaitForVote(int toBeVoted, int nextToBeVoted, bool amIOut, float timeDiff, bool isReallyInitialVote,
                              const std::vector<int>& inDefencePlayers)
{
    if (!model_.commonPort) return MissingPort("the vote");
    // Fixed when the prompt opens, so the vote names the same player that canIVote was worked out
    // for.
    const int self = OwnId();
    // A player who is out does not vote, and nobody votes on himself.
    bool canIVote = !amIOut && toBeVoted != self;
    model_.commonPort->WaitForVote(
        toBeVoted, nextToBeVoted, canIVote, timeDiff,
        [this, self, toBeVoted, isReallyInitialVote](int vote) {
            // The two rounds differ in payload as well as in kind. For player 3 voting 1 on player
            // 5, the initial round sends (1, 3, 5), with the vote first.
            if (isReallyInitialVote) {
                PlayerMessages::SendMessageCommand(model_, Role(), std::tuple<int, int, int>(vote, self, toBeVoted),
                                                   MessageOpcodes::InitialVote, OpCode::AnnounceInitialVote,
                                                   {self, toBeVoted});
            } else {
                // The final round sends voter and target, with -1 for no vote against the player:
                // player 3 voting on 5 sends (3, 5) for a vote of 1 and (3, -1) for any other
                // value.
                PlayerMessages::SendMessageCommand(model_, Role(), std::pair<int, int>(self, vote == 1 ? toBeVoted : -1),
                                                   MessageOpcodes::FinalVote, OpCode::UpdateFinalVotes, {self, -1});
            }
        },
        {isReallyInitialVote, inDefencePlayers}, 1.0f, 0);
}

// The final vote as one pick from a list instead of a question for each player. It sends the same
// kind and the same (voter, target) pair as the final branch of WaitForVote, so keep both in step.
void RolePrompts::WaitForPlayerPick(const std::vector<int>& inDefencePlayers, bool canIVote, float spentTime)
{
    if (!model_.playerSelectionPort) return MissingPort("the final vote");
    const int self = OwnId();
    model_.playerSelectionPort->WaitForFinalVote(spentTime, inDefencePlayers, canIVote, [this, self](int chosen) {
        PlayerMessages::SendMessageCommand(model_, Role(), std::pair<int, int>(self, chosen), MessageOpcodes::FinalVote,
                                           OpCode::UpdateFinalVotes, {self, -1});
    });
}

void RolePrompts::ShowActivateVoice(const Kovra::Port::ActivateVoiceUiData& uiData)
{
    if (!model_.commonPort) return MissingPort("the speaking turn");
    // These fields are copied because the callback may run after uiData, which is only a
    // reference, has gone.
    bool canSpeak = uiData.canSpeak;
    auto entry = uiData.playerVoiceChatData;
    auto done = uiData.doneAction;
    model_.commonPort->ActivateVoice(uiData, [this, canSpeak, entry, done](bool endedEarly) {
        // Runs for speaker and listeners alike, and before any message is sent.
        if (done) done();
        // Only the speaker who stops before his time is up reports it; a turn that runs out, or
        // one watched by a listener, sends nothing.
        if (canSpeak && endedEarly)
            PlayerMessages::SendMessageCommand(model_, Role(), entry, MessageOpcodes::ActivateVoice, OpCode::Default,
                                               {OwnId(), -1});
    });
}

// Shown to onlookers as well. The message names voterId as handed in, not the local id, so the
// caller must pass the voter whose turn it is.
void RolePrompts::WaitForHandshakeChoice(float spentTime, const std::vector<int>& availablePlayers, int voterId,
                                         bool canSelect)
{
    if (!model_.playerSelectionPort) return MissingPort("the handshake");
    model_.playerSelectionPort->WaitForHandshakeSelect(
        spentTime, availablePlayers,
        [this, voterId, canSelect](int chosen) {
            // An answer from an onlooker's screen is dropped here, whatever the port reports.
            if (!canSelect) return;
            PlayerMessages::SendMessageCommand(model_, Role(), std::pair<int, int>(voterId, chosen),
                                               MessageOpcodes::HandshakeSelect, OpCode::AnnounceHandshakeSelect,
                                               {OwnId(), -1});
        },
        voterId, canSelect);
}

void RolePrompts::WaitForPlayerAndRoleSelect(bool canSelect, float spentTime)
{
    // Tested before the port, so a player who only waits causes no error about a missing one.
    if (!canSelect) return Idle(spentTime);
    if (!model_.playerSelectionPort) return MissingPort("the beautiful mind");
    // Offers the players still in the game except the local one, together with the model's
    // shuffled role list. The answer is a (player, role) pair.
    model_.playerSelectionPort->WaitForBeautifulMindSelect(
        spentTime, Without(model_.GetInGamePlayerIds(), OwnId()), model_.GetShuffledRoles(), OwnId(),
        [this](int player, RoleList guess) {
            PlayerMessages::SendMessageCommand(model_, Role(), std::pair<int, RoleList>(player, guess),
                                               MessageOpcodes::BeautifulMindSelect, OpCode::AnnounceBeautifulMind,
                                               {OwnId(), -1});
        });
}

// The payload is the bare target id, not a record with a key. The green path and vertigo prompts
// below use the same form with their own message kinds.
void RolePrompts::WaitForRedCarpetSelect(float spentTime, bool canSelect)
{
    if (!canSelect) return Idle(spentTime);
    if (!model_.playerSelectionPort) return MissingPort("the red carpet");
    model_.playerSelectionPort->WaitForRedCarpetSelect(spentTime, Without(model_.GetInGamePlayerIds(), OwnId()),
                                                       [this](int target) {
                                                           PlayerMessages::SendMessageCommand(
                                                               model_, Role(), target, MessageOpcodes::RedCarpetSelect,
                                                               OpCode::AnnounceRedCarpet, {OwnId(), -1});
                                                       });
}

void RolePrompts::WaitForGreenPathSelect(float spentTime, bool canSelect)
{
    // As with the red carpet, waiting players get just the timer and no view of the choice.
    if (!canSelect) return Idle(spentTime);
    if (!model_.playerSelectionPort) return MissingPort("the green path");
    model_.playerSelectionPort->WaitForGreenPathSelect(spentTime, Without(model_.GetInGamePlayerIds(), OwnId()),
                                                       [this](int target) {
                                                           PlayerMessages::SendMessageCommand(
                                                               model_, Role(), target, MessageOpcodes::GreenPathSelect,
                                                               OpCode::AnnounceGreenPath, {OwnId(), -1});
                                                       });
}

void RolePrompts::WaitForVertigoSelect(float spentTime, bool canSelect)
{
    if (!canSelect) return Idle(spentTime);
    if (!model_.playerSelectionPort) return MissingPort("the vertigo");
    // The own id is left out of the offer, so the effect cannot be put on oneself through this
    // prompt.
    model_.playerSelectionPort->WaitForVertigoSelect(spentTime, Without(model_.GetInGamePlayerIds(), OwnId()),
                                                     [this](int target) {
                                                         PlayerMessages::SendMessageCommand(
                                                             model_, Role(), target, MessageOpcodes::VertigoSelect,
                                                             OpCode::SetVertigoOnPlayer, {OwnId(), -1});
                                                     });
}

// Builds what the port shows: first holds one entry for each card in the given order, second the
// picture of the card backs.
Kovra::Port::LastMoveOffer RolePrompts::Offer(const std::vector<LastMove>& cards) const
{
    Kovra::Port::LastMoveOffer offer;
    for (LastMove card : cards) {
        // The table itself may be missing, or may not know the card; both give null and lead to
        // the plain entry.
        const Logic::LastMoveStruct* detail = lastMoves_ ? lastMoves_->GetLastMoveDetail(static_cast<int>(card)) : nullptr;
        if (detail) {
            offer.first.push_back(*detail);
        } else {
            // Only the number is filled in, so the card can still be offered and chosen and the
            // list keeps its length.
            Logic::LastMoveStruct plain;
            plain.lastMove = static_cast<int>(card);
            offer.first.push_back(plain);
        }
    }
    if (lastMoves_) offer.second = lastMoves_->backSprite;
    return offer;
}

// Common path of both last move prompts. timed selects the port call that also takes commandTime;
// the other call ignores that value.
void RolePrompts::OpenLastMove(float spentTime, bool canSelect, int exitPlayerId, const std::vector<LastMove>& cards,
                               bool timed, float commandTime)
{
    if (!model_.commonPort) return MissingPort("the last move");
    // Done before anything else, so marks from an earlier last move go away even when there are no
    // cards to show.
    model_.commonPort->HideLastMoveMarks();
    // Pairs the chosen card with the player who is leaving, whose id may differ from the local
    // one.
    auto send = [this, exitPlayerId](LastMove card) {
        PlayerMessages::SendMessageCommand(model_, Role(), std::pair<int, LastMove>(exitPlayerId, card),
                                           MessageOpcodes::LastMoveSelect, OpCode::AnnounceLastMove, {OwnId(), -1});
    };
    // With no cards there is nothing to ask. The entitled player answers Default at once, so the
    // host still gets a reply; the others do nothing.
    if (cards.empty()) {
        if (canSelect) send(LastMove::Default);
        return;
    }
    // Onlookers get an action that does nothing, so the port always has something to call. The
    // explicit type is needed because the two lambdas have no common type of their own.
    Kovra::Port::LastMoveAction answer = canSelect ? Kovra::Port::LastMoveAction(send) : [](LastMove) {};
    // Onlookers take the second call even when timed is set, with canSelect false.
    if (canSelect && timed)
        model_.commonPort->WaitForLastMoveSelect(spentTime, exitPlayerId, Offer(cards), true, answer, commandTime);
    else
        model_.commonPort->ShowLastMoveCards(spentTime, exitPlayerId, Offer(cards), canSelect, answer);
}

void RolePrompts::WaitForLastMoveSelect(float spentTime, bool canSelect, int exitPlayerId)
{
    // Uses the controller's own list of available cards and no command time.
    OpenLastMove(spentTime, canSelect, exitPlayerId, model_.playerController->GetAvailableLastMoves(), false, 0);
}

void RolePrompts::WaitForLastMoveSelectFrom(float spentTime, bool canSelect, int exitPlayerId,
                                            const std::vector<LastMove>& cards, float commandTime)
{
    // Same step with cards chosen by the caller and the timed prompt switched on.
    OpenLastMove(spentTime, canSelect, exitPlayerId, cards, true, commandTime);
}

// Every player gets a prompt, but only the mayor's answer becomes a message. If the port is
// missing, finish is not called.
void RolePrompts::WaitForAbilityUse(float spentTime, bool canAction, Action finish)
{
    auto* port = model_.abilityUsePort;
    if (!port) return MissingPort("the mayor's decision");
    Logic::PlayerRole* role = Role();
    if (role && role->GetRoleType() == RoleList::Mayor) {
        Debug::Log(std::string("IM MAYOR, can action : ") + (canAction ? "True" : "False"));
        // A mayor who may not act still gets his view, but with an empty list of players.
        std::vector<int> offered = canAction ? model_.playerController->inDefensePlayers : std::vector<int>{};
        port->WaitForMayorAbility(spentTime, offered, canAction, true, [this, finish](int answer) {
            // finish runs before the message goes out, so it must not tear down what the send
            // still needs, such as this object.
            if (finish) finish();
            PlayerMessages::SendMessageCommand(model_, Role(), Logic::MayorRole::CreateAbilityData(answer),
                                               MessageOpcodes::MayorAction, OpCode::AnnounceMayorAction, {OwnId(), 0});
        });
        return;
    }
    // The others wait on the same port call with nobody to choose; their answer value is ignored
    // and only moves the flow on.
    port->WaitForMayorAbility(spentTime, {}, canAction, false, [finish](int) {
        Debug::Log("call finish for non-mayor player");
        if (finish) finish();
    });
}

// The same split between the mayor and the others as WaitForAbilityUse, with a port call that also
// takes the command timer. A change to one usually belongs in the other too.
void RolePrompts::WaitForTimedAbilityUse(float spentTime, float commandTimer, bool canAction, Action finish)
{
    auto* port = model_.abilityUsePort;
    if (!port) return MissingPort("the mayor's decision");
    Logic::PlayerRole* role = Role();
    if (role && role->GetRoleType() == RoleList::Mayor) {
        Debug::Log(std::string("IM MAYOR, can action : ") + (canAction ? "True" : "False"));
        // Copied into a local list, so the port is given the players as they stand when the prompt
        // opens.
        std::vector<int> offered = canAction ? model_.playerController->inDefensePlayers : std::vector<int>{};
        port->WaitForTimedMayorAbility(
            spentTime, offered, canAction, true,
            [this, finish](int answer) {
                // Same order as in the untimed prompt: finish first, then the message.
                if (finish) finish();
                PlayerMessages::SendMessageCommand(model_, Role(), Logic::MayorRole::CreateAbilityData(answer),
                                                   MessageOpcodes::MayorAction, OpCode::AnnounceMayorAction,
                                                   {OwnId(), 0});
            },
            commandTimer);
        return;
    }
    port->WaitForTimedMayorAbility(
        spentTime, {}, canAction, false,
        [finish](int) {
            Debug::Log("call finish for non-mayor player");
            if (finish) finish();
        },
        commandTimer);
}

// ---- policy-card game ---------------------------------------------------------------------------

void RolePrompts::WaitForChancellorCandidate(DateTime sendTime, int selectedPlayerForSpecialElectionPresidential,
                                             bool canSelect, const std::vector<int>& availablePlayers, int presidentId)
{
    if (!model_.playerSelectionPort) return MissingPort("the chancellor nomination");
    // The whole table sees the nomination, so the port is called whatever canSelect says; the flag
    // is tested again in the callback.
    model_.playerSelectionPort->WaitForChancellorCandidate(
        sendTime, selectedPlayerForSpecialElectionPresidential, canSelect, presidentId, availablePlayers,
        [this, canSelect](int candidate) {
            if (!canSelect) return;
            // The candidate goes out as a bare id.
            PlayerMessages::SendMessageCommand(model_, Role(), candidate, MessageOpcodes::ChancellorCandidate,
                                               OpCode::AnnounceChancellorCandidate, {OwnId(), -1});
        });
}

void RolePrompts::WaitForElectChancellor(int presidentId, int candidateId, DateTime sendTime, bool canVote,
                                         bool isSpecialElection, Action finish)
{
    if (!model_.commonPort) return MissingPort("the cabinet vote");
    // The screen reports the vote when it is cast and again when the time is over; one vote
    // goes to the host.
    auto sent = std::make_shared<bool>(false);
    model_.commonPort->WaitForElectChancellor(
        presidentId, candidateId, sendTime,
        [this, canVote, sent](bool yes) {
            // The flag sits behind a shared pointer because a std::function can be copied, and all
            // copies must see the same value. A yes followed by a second report at the end of the
            // time sends one message; the first report counts.
            if (!canVote || *sent) return;
            *sent = true;
            PlayerMessages::SendMessageCommand(model_, Role(), PlayerVoteData(OwnId(), yes),
                                               MessageOpcodes::ElectionVote, OpCode::AnnounceElectionResult,
                                               {OwnId(), -1});
        },
        [finish] {
            // Separate from the vote callback, so the flow can go on for a player who never voted.
            if (finish) finish();
        },
        canVote, isSpecialElection);
}

void RolePrompts::WaitForPresidentDiscard(DateTime sentTime, bool canSelect, const Logic::PolicySelection& selection)
{
    if (!model_.commonPort) return MissingPort("the president's discard");
    model_.commonPort->WaitForPresidentDiscardCard(sentTime, canSelect, selection,
                                                   [this, canSelect](const Logic::PolicySelection& answer) {
                                                       // Onlookers see the discard too, but an answer from
                                                       // their screen is not sent.
                                                       if (!canSelect) return;
                                                       PlayerMessages::SendMessageCommand(
                                                           model_, Role(), answer, MessageOpcodes::PresidentDiscardCard,
                                                           OpCode::PresidentDiscardCard, {OwnId(), -1});
                                                   });
}

// Sends the chancellor's finished selection as it is; called from the answer callback of
// PresentPolicyCards.
void RolePrompts::SendChancellorPolicy(const Logic::PolicySelection& selection)
{
    PlayerMessages::SendMessageCommand(model_, Role(), selection, MessageOpcodes::ChancellorDiscardPolicy,
                                       OpCode::Default, {OwnId(), -1});
}

// Does not wait for the answer: the cards are shown, doneAction runs, and the chosen policy is
// sent later from the callback.
void RolePrompts::PresentPolicyCards(const Logic::PolicySelection& selection, DateTime sendTime, bool canSelect,
                                     Action doneAction)
{
    if (!model_.commonPort) {
        MissingPort("the chancellor's enactment");
    } else {
        model_.commonPort->WaitForChancellorEnactPolicy(
            selection, sendTime, canSelect,
            [this](const Logic::PolicySelection& answer) { SendChancellorPolicy(answer); });
    }
    // Reached without a port as well, so a missing screen does not stop the flow.
    if (doneAction) doneAction();
}

// Here doneAction waits for the port's answer, unlike in PresentPolicyCards. Without a port it is
// called at once, since no answer will come.
void RolePrompts::WaitForVeto(bool amIAuthorized, DateTime sendTime, Action doneAction)
{
    if (!model_.commonPort) {
        MissingPort("the veto");
        if (doneAction) doneAction();
        return;
    }
    model_.commonPort->WaitForPresidentVetoDecision(amIAuthorized, sendTime,
                                                    [this, amIAuthorized, doneAction](const Logic::PolicySelection& s) {
                                                        // Only the player with the authority sends the
                                                        // decision, but everybody's flow goes on after it.
                                                        if (amIAuthorized)
                                                            PlayerMessages::SendMessageCommand(
                                                                model_, Role(), s, MessageOpcodes::VetoConfirm,
                                                                OpCode::AnnouncePresidentVetoConfirmStatus,
                                                                {OwnId(), -1});
                                                        // After the send, so the message is already on its
                                                        // way when the next step begins.
                                                        if (doneAction) doneAction();
                                                    });
}

void RolePrompts::WaitForExecuteSelect(const Kovra::Port::ExecutePlayerData& data)
{
    if (!model_.playerSelectionPort) return MissingPort("the execution");
    // Copied out of data, because the callback may run when the reference is no longer valid.
    bool canSelect = data.canSelect;
    model_.playerSelectionPort->WaitForExecuteSelect(data, [this, canSelect](int answer) {
        // The port's answer is not sent raw; the id that ResolveExecuteTarget returns is the one
        // that goes out.
        int target = ResolveExecuteTarget(answer);
        if (!canSelect) return;
        PlayerMessages::SendMessageCommand(model_, Role(), target, MessageOpcodes::ExecutePlayer,
                                           OpCode::AnnounceExecutedPlayer, {OwnId(), -1});
    });
}

void RolePrompts::WaitForInspectSelect(const Kovra::Port::WaitForSelectPlayerForInspectUiData& uiData)
{
    if (!model_.playerSelectionPort) return MissingPort("the inspection");
    bool canSelect = uiData.canSelect;
    model_.playerSelectionPort->WaitForInspectSelect(
        uiData, [this, canSelect](const WaitForSelectPlayerForInspectMessageData& answer) {
            if (!canSelect) return;
            PlayerMessages::SendMessageCommand(model_, Role(), answer, MessageOpcodes::InspectSelect,
                                               OpCode::AnnounceSelectedPlayerPartyToPresident, {OwnId(), -1});
        });
}

void RolePrompts::WaitForPresidentDeclaresPlayerPartyType(
    const Kovra::Port::WaitForPresidentDeclaresPlayerPartyTypeUiData& uiData)
{
    if (!model_.commonPort) return MissingPort("the party declaration");
    bool canSelect = uiData.canSelectPlayerType;
    // The port answers with a party alone, so the inspected player has to be remembered from the
    // prompt to complete the message.
    int inspected = uiData.selectedPlayerId;
    model_.commonPort->WaitForPresidentDeclaresPlayerPartyType(uiData, [this, canSelect, inspected](Logic::PartyType party) {
        if (!canSelect) return;
        WaitForPresidentDeclaresPlayerPartyTypeMessageData answer;
        answer.selectedPlayerId = inspected;
        // The payload holds a number, so the enum value is cast.
        answer.selectedPartyType = static_cast<int>(party);
        PlayerMessages::SendMessageCommand(model_, Role(), answer, MessageOpcodes::DeclarePlayerPartyType,
                                           OpCode::AnnounceInspectedPlayerCard, {OwnId(), -1});
    });
}

void RolePrompts::WaitForSpecialElectionSelect(const Kovra::Port::WaitForSpecialElectionUiData& uiData)
{
    if (!model_.playerSelectionPort) return MissingPort("the special election");
    bool canSelect = uiData.canSelectPlayer;
    model_.playerSelectionPort->WaitForSpecialElectionSelect(uiData, [this, canSelect](int chosen) {
        // Tested before the log line, so that line appears only for the player who really sends.
        if (!canSelect) return;
        Debug::Log("[AnnounceSpecialElection] sendData");
        WaitForSpecialElectionMessageData answer;
        // The id goes into a record with a named key, unlike the bare id of the chancellor
        // nomination.
        answer.selectedPlayerForSpecialElection = chosen;
        PlayerMessages::SendMessageCommand(model_, Role(), answer, MessageOpcodes::SpecialElection,
                                           OpCode::AnnounceSpecialElection, {OwnId(), -1});
    });
}

// No flag is tested in this callback: each answer the port gives is sent. An answer of -1 is
// passed on unchanged and leaves the candidate in place.
void RolePrompts::WaitForChangeChancellorCandidate(const Kovra::Port::WaitForChangeChancellorCandidateUiData& uiData)
{
    if (!model_.playerSelectionPort) return MissingPort("the change of candidate");
    model_.playerSelectionPort->WaitForChangeChancellorCandidate(uiData, [this](int chosen) {
        WaitForChangeChancellorMessageData answer;
        answer.newChancellorId = chosen;
        PlayerMessages::SendMessageCommand(model_, Role(), answer, MessageOpcodes::ChangeChancellor,
                                           OpCode::AnnounceChangedChancellor, {OwnId(), -1});
    });
}

}  // namespace BoardGame::Command
