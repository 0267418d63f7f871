/*
 * Carries out the older match commands: each Execute applies its record to the shared players,
 * flow and game model, then shows the result through the common port or prompts the local player
 * through the role. PromptsLegacyRole forwards those older prompts to the current prompt
 * interface. A step ends with Done(), called either directly or through the FinishAction() handed
 * to the port. Steps that wait for a player's choice call Done() before prompting, so they do not
 * hold up the command sequence, and they still read their record afterwards. The constructors
 * build the same records on the host's side.
 */
#include "devtools/dev/legacy/LegacyCommands.h"

#include <algorithm>
#include <memory>

#include "match/commands/messages/RolePrompts.h"
#include "match/commands/nightday/NightDayMatch.h"
#include "match/engine/AgentCommandRouter.h"
#include "match/engine/CommandFlow.h"
#include "match/engine/CommandTime.h"
#include "match/engine/PlayerController.h"
#include "match/ports/ICommonPort.h"
#include "platform/core/Debug.h"
#include "platform/core/UtcClock.h"

namespace BoardGame::Command::Kovra {

using Platform::Debug;
using Logic::RoleList;

namespace {

bool Holds(const std::vector<int>& ids, int id) { return std::find(ids.begin(), ids.end(), id) != ids.end(); }

std::string ListText(const std::vector<int>& ids)
{
    return Foundation::JsonSerializer::Serialize(ids);
}

// Can yield null; the steps below test the result before they touch the match logic.
Logic::NightDayMatch* MatchOf(Logic::GameModel& model) { return Logic::NightDayMatch::Of(model); }

DateTime Now() { return Logic::CommandTime::ServerNow(); }

}  // namespace

// ---- the role's older prompts on the current ones ----

void PromptsLegacyRole::ActivateVoice_Photon(int currentSpeakerId, int nextSpeaker, bool isDefence, Action doneAction,
                                             bool canEmote, bool canChallenge, bool isChallenge, float, float,
                                             BoolAction talkAction)
{
    Debug::Log(canChallenge ? "Can request challenge" : "Cant request challenge");
    // The older speaker screen takes no completion: the turn ends on the host's next command.
    (void)doneAction;
    (void)talkAction;
    // The port takes isDefence after isChallenge, while this method receives it third. All of
    // these are plain bools, so the compiler would not notice a swap. Without a port the turn is
    // simply not shown.
    if (model_.commonPort)
        model_.commonPort->ActivateVoice_Photon(currentSpeakerId, nextSpeaker, canEmote, canChallenge, isChallenge,
                                                isDefence, std::nullopt);
}

// The older call carries the moment of sending, while the current prompt wants the seconds already
// spent, so the conversion happens here.
void PromptsLegacyRole::WaitForBeautifulMindSelect_Photon(bool canSelect, float, DateTime sentAt)
{
    model_.Prompts().WaitForPlayerAndRoleSelect(canSelect, Logic::CommandTime::SpentSecondsSince(sentAt));
}

void PromptsLegacyRole::WaitForHandshake_Photon(float spentTime, const std::vector<int>& players, int voterId,
                                                bool canSelect, Action doneAction)
{
    model_.Prompts().WaitForHandshakeChoice(spentTime, players, voterId, canSelect);
    // Runs as soon as the prompt has been handed over, not when the player has chosen, so
    // doneAction must not depend on the choice.
    if (doneAction) doneAction();
}

void PromptsLegacyRole::WaitForNightAction_Photon(float spentTime, float commandTimer, const RoleInfo& roleInfo,
                                                  Action doneAction, bool canAction)
{
    // A seat that can act leaves doneAction to the prompt, and the early return keeps it from also
    // being run below.
    if (canAction) return model_.Prompts().ChooseNightAction(spentTime, true, std::move(doneAction));
    // A seat that cannot act goes to its own role object instead, which takes the role information
    // as JSON text. doneAction is not moved into that call because it is needed again below, where
    // it also covers a player without a role.
    if (auto* myRole = model_.playerController->GetMyRole()) {
        Json info = Json::object();
        roleInfo.ToJson(info);
        myRole->WaitForNightAction_Photon(spentTime, commandTimer, info.dump(), doneAction, false);
    }
    if (doneAction) doneAction();
}

void PromptsLegacyRole::WaitForVote(int toBeVoted, int nextToBeVoted, bool amIOut, float spentTime,
                                    bool isInitialVote, const std::vector<int>& inDefencePlayers)
{
    model_.Prompts().WaitForVote(toBeVoted, nextToBeVoted, amIOut, spentTime, isInitialVote, inDefencePlayers);
}

void PromptsLegacyRole::WaitForPlayerPick(const std::vector<int>& inDefencePlayers, bool canIVote, float spentTime)
{
    model_.Prompts().WaitForPlayerPick(inDefencePlayers, canIVote, spentTime);
}

void PromptsLegacyRole::WaitForRedCarpetSelect(float spentTime, bool canSelect)
{
    model_.Prompts().WaitForRedCarpetSelect(spentTime, canSelect);
}

void PromptsLegacyRole::WaitForGreenPathSelect(float spentTime, bool canSelect)
{
    model_.Prompts().WaitForGreenPathSelect(spentTime, canSelect);
}

void PromptsLegacyRole::WaitForVertigoSelect(float spentTime, bool canSelect)
{
    model_.Prompts().WaitForVertigoSelect(spentTime, canSelect);
}

void PromptsLegacyRole::WaitForLastMoveSelectFrom(float spentTime, bool canSelect, int exitPlayerId,
                                                  const std::vector<LastMove>& cards, float commandTimer)
{
    model_.Prompts().WaitForLastMoveSelectFrom(spentTime, canSelect, exitPlayerId, cards, commandTimer);
}

// finish may be empty: the mayor step passes null because it has already ended by then.
void PromptsLegacyRole::WaitForAbilityUse(float spentTime, bool canAction, Action finish)
{
    model_.Prompts().WaitForAbilityUse(spentTime, canAction, std::move(finish));
}

// ---- host-side constructors ----

ActivateVoiceCommand_Photon::ActivateVoiceCommand_Photon(int commandNumber, int dayNumber, int receiveCommandNumber,
                                                         Logic::GameModel* model, int currentSpeakerId,
                                                         std::vector<int> remianSpeakers, bool isDefence,
                                                         int /*onCompleteVoiceId*/, bool isChallenge, DateTime utcNow,
                                                         int /*firstSpeakerId*/)
{
    // The command keeps a plain pointer to the model and Execute works through it, so the model
    // must outlive the command. The same holds for the constructors below.
    gameModel = model;
    data = HostRecord<ActivateVoiceCommandData_Photon>(Name, commandNumber, dayNumber, receiveCommandNumber,
                                                       OpCode::ActivateVoice, currentSpeakerId,
                                                       std::move(remianSpeakers), isDefence, isChallenge,
                                                       std::vector<int>{}, std::vector<int>{}, utcNow);
}

AnnounceInitialVoteResultsCommand_Photon::AnnounceInitialVoteResultsCommand_Photon(
    int commandNumber, int dayNumber, int receiveCommandNumber, Logic::GameModel* model,
    std::map<int, std::vector<int>> playersAndVotes, std::vector<int> inDefencePlayerIds,
    const std::vector<int>& canDefense)
{
    gameModel = model;
    // HostRecord takes the command's name, its three numbers and its op code first, then the
    // payload in the order this record type expects. Name and op code must belong to the same
    // command.
    data = HostRecord<AnnounceInitialVoteResultsCommandData_Photon>(
        Name, commandNumber, dayNumber, receiveCommandNumber, OpCode::AnnounceInitialVoteResults,
        std::move(playersAndVotes), std::move(inDefencePlayerIds), canDefense);
}

SetChallengeSpeakerCommand_Photon::SetChallengeSpeakerCommand_Photon(int commandNumber, int dayNumber,
                                                                     int receiveCommandNumber, Logic::GameModel* model,
                                                                     std::pair<int, int> ids)
{
    gameModel = model;
    data = HostRecord<SetChallengeSpeakerCommandData_Photon>(Name, commandNumber, dayNumber, receiveCommandNumber,
                                                             OpCode::SetChallengeSpeaker, ids);
}

UpdateFinalVotesCommand_Photon::UpdateFinalVotesCommand_Photon(int commandNumber, int dayNumber,
                                                               int receiveCommandNumber, Logic::GameModel* model,
                                                               const std::pair<int, int>& voteData)
{
    gameModel = model;
    data = HostRecord<UpdateFinalVotesCommandData_Photon>(Name, commandNumber, dayNumber, receiveCommandNumber,
                                                          OpCode::UpdateFinalVotes, voteData);
}

WaitForFinalVoteCommand_Photon::WaitForFinalVoteCommand_Photon(int commandNumber, int dayNumber,
                                                               int receiveCommandNumber, Logic::GameModel* model,
                                                               std::vector<int> inDefensePlayers, DateTime utcNow)
{
    gameModel = model;
    data = HostRecord<WaitForFinalVoteCommandData_Photon>(Name, commandNumber, dayNumber, receiveCommandNumber,
                                                          OpCode::WaitForFinalVote, std::move(inDefensePlayers),
                                                          utcNow);
}

WaitForInitialVoteCommand_Photon::WaitForInitialVoteCommand_Photon(int commandNumber, int dayNumber,
                                                                   int receiveCommandNumber, Logic::GameModel* model,
                                                                   int toBeVoted, std::vector<int> remianToBeVoted,
                                                                   DateTime utcNow)
{
    gameModel = model;
    // toBeVoted is the player voted on now; remianToBeVoted holds those still to come, and Execute
    // announces its front as the next one.
    data = HostRecord<WaitForInitialVoteCommandData_Photon>(Name, commandNumber, dayNumber, receiveCommandNumber,
                                                            OpCode::WaitForInitialVote, toBeVoted,
                                                            std::move(remianToBeVoted), utcNow);
}

WaitForMayorActionCommand_Photon::WaitForMayorActionCommand_Photon(int commandNumber, int dayNumber,
                                                                   int receiveCommandNumber, Logic::GameModel* model,
                                                                   int mayorId, DateTime utcNow)
{
    gameModel = model;
    data = HostRecord<WaitForMayorActionCommandData_Photon>(Name, commandNumber, dayNumber, receiveCommandNumber,
                                                            OpCode::WaitForMayorAction, mayorId, utcNow);
}

// ---- the steps ----

void ActivateSimVoiceCommand_Photon::Execute()
{
    Flow().UndeafenVoice();
    const int me = MyId();
    // A player who is not among the remaining speakers has talking switched off before the speaker
    // screen opens.
    if (!Holds(data.remainingSpeakers, me)) {
        Flow().SetTalking(false);
        Debug::Log("I can NOT speak in handshake , if my voice is active its BUG, my id : " + std::to_string(me));
    }
    // A negative id means that nobody left, so there is no exit to show.
    if (data.lastExitedId >= 0) Common().ShowExitedPlayer(data.lastExitedId);
    // The list of remaining speakers goes in the last argument, which PromptsLegacyRole leaves as
    // nullopt for an ordinary turn.
    Common().ActivateVoice_Photon(me, -2, false, false, false, false, data.remainingSpeakers);
    // The older speaker screen hands no completion back: the turn's own end is the step's end.
    Flow().SetTalking(false);
    Done();
}

// Opens one speaker's turn. The shared turn state is written first, then the step ends, and only
// then is the role prompted. Since data and the flow are still read after Done(), Done() must not
// destroy the command.
void ActivateVoiceCommand_Photon::Execute()
{
    Debug::Log("ActivateVoiceCommand_Photon");
    Flow().UndeafenVoice();
    // Cleared at every turn, so an acceptance sent in an earlier turn does not carry over into
    // this one.
    if (gameModel->agentCommandRouter) gameModel->agentCommandRouter->challengeAcceptSent = false;
    Flow().currentSpeakerId = data.currentSpeakerId;
    // In a challenge turn the speaker loses the right to request a challenge, and
    // canCurrentSpeakerGiveChallenge below becomes false, so one challenge does not open another.
    if (data.isCurrentTurnChallenge) {
        Debug::Log("Cant request challenge , this is challenge state");
        if (auto* speaker = Players().GetPlayerById(data.currentSpeakerId)) speaker->canRequestChallenge = false;
    }
    Flow().hasFirstSpoken = true;
    Flow().challengeSpeakerId = -1;
    Flow().canCurrentSpeakerGiveChallenge = !data.isCurrentTurnChallenge;
    Flow().waitForStartTime = data.startTime;
    const int me = MyId();
    ILegacyRole::BoolAction talk;
    if (data.currentSpeakerId == me) {
        // talk stays empty unless the local player is the speaker. The lambda captures the flow
        // and not the command, so it may outlive the command but not the flow.
        Logic::CommandFlow* flow = &Flow();
        talk = [flow](bool on) { flow->SetTalking(on); };
    }
    Done();
    // By now the turn state is updated and the step has ended, so a negative speaker id skips only
    // the prompt and does not stall the sequence.
    if (data.currentSpeakerId < 0) {
        Debug::LogError("Something is Wrong, current soeaker is -1 !!!!!!!");
        return;
    }
    // A queue of 4, 7 gives 4 as the next speaker; an empty queue gives -1.
    const int next = data.inQueuePlayerList.empty() ? -1 : data.inQueuePlayerList.front();
    Debug::Log("whoCanEmote " + ListText(data.whoCanEmote));
    // Both the local player and the speaker must be listed. With whoCanEmote 1, 2, 3 and speaker
    // 2, player 3 may emote and player 5 may not; in a defence turn nobody may.
    bool canEmote = Holds(data.whoCanEmote, me) && Holds(data.whoCanEmote, data.currentSpeakerId) && !data.isDefence;
    if (!canEmote) Debug::Log("Cant request challenge, player is spectator or this is defence state");
    const bool canChallenge = Holds(data.whoCanGetChallenge, me);
    Logic::CommandFlow* flow = &Flow();
    // The completion only switches talking off, because Done() has already been called above.
    Role().ActivateVoice_Photon(data.currentSpeakerId, next, data.isDefence, [flow] { flow->SetTalking(false); },
                                canEmote, canChallenge && !data.isCurrentTurnChallenge, data.isCurrentTurnChallenge,
                                Since(data.startTime), data.commandTimer, talk);
}

// Chooses the state from the record alone, apart from the offline list. A defence turn counts as
// the final vote when everyone in the queue is offline: with queue 3, 5 and only 3 offline the
// state is Defense, with both offline it is FinalVote. An empty queue also gives FinalVote, since
// all_of is true for an empty range.
void ActivateVoiceCommand_Photon::SetGameState()
{
    GameStates state = GameStates::Discussion;
    if (data.isDefence) {
        const auto offline = Players().GetOfflinePlayerIds();
        const bool allOffline = std::all_of(data.inQueuePlayerList.begin(), data.inQueuePlayerList.end(),
                                            [&](int id) { return Holds(offline, id); });
        state = allOffline ? GameStates::FinalVote : GameStates::Defense;
    }
    gameModel->commandChecker.SetGameState(state);
}

void AnnounceBeautifulMindCommand_Photon::Execute()
{
    // Success takes back the exit: the spectator state is cleared and no exit stays pending. On
    // failure the pending id is left alone and only the announcement runs.
    if (data.success) {
        Players().ClearSpectatorState(data.exitPlayerId);
        Players().PendingExitingPlayerId() = -1;
        Players().AddReportedPlayer(data.beautifulMindData.first);
        Players().SaveReportedPlayers();
    }
    Common().AnnounceBeautifulMind(data.beautifulMindData, data.exitPlayerId, data.success, FinishAction());
}

void AnnounceChallengeCommand_Photon::Execute()
{
    Done();
    Flow().canCurrentSpeakerGiveChallenge = data.canGiveChallenge;
    Logic::CommandFlow* flow = &Flow();
    // The port receives a function and not the flag's present value, so it can ask the flow again
    // later, for instance after SetChallengeSpeakerCommand_Photon has withdrawn the permission.
    Common().AnnounceChallenge(data.ids.first, data.ids.second == MyId(),
                               [flow] { return flow->CanCurrentSpeakerGiveChallenge(); });
}

void AnnounceFinalVoteResultsCommand_Photon::Execute()
{
    Players().exitingPlayers = data.exitPlayers;
    // Only a single exit becomes the pending one. A list holding just 6 sets it to 6; an empty
    // list or 6, 8 leaves the earlier value in place.
    if (data.exitPlayers.size() == 1) Players().PendingExitingPlayerId() = data.exitPlayers.front();
    Common().AnnounceFinalVoteResults_Photon(data, data.canIShowTheResults, FinishAction(), data.commandTimer);
}

void AnnounceGreenPathCommand_Photon::Execute()
{
    // The model is marked before the port is called, so anything the announcement triggers already
    // sees the green path in force. The red carpet, final shot and vertigo steps keep the same
    // order.
    Players().lastMoveModel.isInGreenPath = true;
    Players().lastMoveModel.greenPathPlayerId = data.greenPathPlayerId;
    Common().AnnounceGreenPath(data.exitPlayerId, data.greenPathPlayerId, FinishAction());
}

void AnnounceHandshakeResultCommand_Photon::Execute()
{
    Flow().DeafenVoice();
    // The port takes the role as a number, so it is looked up and converted here rather than by
    // the port.
    const int role = static_cast<int>(Players().GetRoleTypeOfPlayer(data.alonePlayer));
    Common().AnnounceHandshakeResult(data.alonePlayer, data.isLoopResult, role, FinishAction());
}

void AnnounceHandshakeSelectCommand_Photon::Execute()
{
    Common().AnnounceHandshakeSelect(data.selectorSelected, FinishAction());
}

void AnnounceInitialVoteCommand_Photon::Execute()
{
    Done();
    gameModel->SetInitialVote(data.voteData);
    // The model receives every vote tuple, but the port is updated only when the tuple's first
    // element is 1.
    if (std::get<0>(data.voteData) == 1) Common().UpdateVotes(std::get<1>(data.voteData), data.inDefensePlayerIds);
}

void AnnounceInitialVoteResultsCommand_Photon::Execute()
{
    // The defenders are stored for the final vote and also become the excluded players.
    // AnnounceLastMoveCommand_Photon lifts that exclusion for some cards.
    gameModel->PrepareFinalVotes(data.inDefensePlayerIds);
    Players().SetExcludedPlayers(data.inDefensePlayerIds);
    // Starts the coming round of turns afresh; the next ActivateVoiceCommand_Photon sets it to
    // true again.
    Flow().hasFirstSpoken = false;
    Flow().UndeafenVoice();
    Common().AnnounceInitialVoteResults_Photon(data.inDefensePlayerIds, FinishAction());
    Common().HideLastMoveMarks();
}

void AnnounceLastMoveCommand_Photon::Execute()
{
    const LastMove card = data.selectorLastMove.second;
    // These two cards clear the exclusions left by the initial vote; with other cards the excluded
    // players stay as they are.
    if (card == LastMove::Insomnia || card == LastMove::Default) Players().SetExcludedPlayers({});
    Players().lastMoveModel.selectedLastMove = card;
    // The chosen card is taken out of the last-move model as well as recorded as the selection.
    Players().lastMoveModel.RemoveLastMove(card);
    Common().AnnounceLastMove(data.selectorLastMove, data.dayNumber, FinishAction());
}

void AnnounceMayorActionCommand_Photon::Execute()
{
    Logic::MayorRole* mayor = Players().GetMayorRole();
    // The role is dereferenced right below, so the check has to come before the ability data is
    // stored.
    if (!Has(mayor != nullptr, "a mayor at the table")) return;
    mayor->SetAbilityData(data.mayorAction);
    // Only a used ability replaces the pending exit. Otherwise the id set by the final vote
    // results still stands.
    if (data.mayorAction.abilityUsed) {
        mayor->MarkAbilityUsed();
        Players().PendingExitingPlayerId() = data.mayorAction.selectedId;
    }
    Common().AnnounceMayorAction(data.finalVotes, data.mayorAction, FinishAction());
}

void AnnounceRedCarpetCommand_Photon::Execute()
{
    Players().lastMoveModel.isInRedCarpet = true;
    Players().lastMoveModel.redCarpetPlayerId = data.redCarpetPlayerId;
    Common().AnnounceRedCarpet(data.exitPlayerId, data.redCarpetPlayerId, FinishAction());
}

void AnnounceStartVoteCommand_Photon::Execute()
{
    // front() on an empty vector is undefined behaviour, so the list is checked before the first
    // candidate is read.
    if (!Has(!data.whoCanBeVoted.empty(), "whoCanBeVoted")) return;
    const int me = MyId();
    // The first candidate may not take part in the vote on themselves. With players 1, 2, 3 in the
    // game and candidates 2, 3, player 2 gets false while 1 and 3 get true.
    const bool canVote = Holds(data.inGamePlayerIds, me) && data.whoCanBeVoted.front() != me;
    Common().AnnounceStartVote(canVote, FinishAction());
}

void DayAnnouncementCommand_Photon::Execute()
{
    Debug::Log("Not here yet");
    gameModel->isNight = false;
    // Kept with the players because the next HandleNightCommand_Photon passes it on to the port.
    Players().silencedId = data.dayAnnouncementData.silencedId;
    Flow().UndeafenVoice();
    // The roles that are out of the game are passed on only when the record says the inquiry was
    // made.
    if (data.dayAnnouncementData.hasDieHardInquired)
        Players().StartDayWithRoles(data.dayNumber, data.dayAnnouncementData.outOfGameRoles);
    // The older step hands nothing on to wait for: it ends here.
    Done();
}

void EndOfTheNightCommand_Photon::Execute()
{
    // StopTalking is called only when there is a voice system; the start of the game applies the
    // same guard.
    if (Flow().voiceSystem) Flow().StopTalking();
    gameModel->dayAnnouncement = data.dayAnnouncementData;
    if (auto* match = MatchOf(*gameModel)) match->logic->RecordNightStats(data.nightResults);
    // Stays empty when the night had no inquiry. If several entries are inquiries, the last one in
    // iteration order is kept.
    std::optional<Logic::Kovra::AbilityUse> inquiry;
    for (const auto& [use, type] : data.nightResults.abilitySuccess) {
        Debug::Log("Type is " + AbilityTypeName(type));
        if (type == static_cast<int>(AbilityType::Inquiry)) inquiry = use;
    }
    // dynamic_cast on a null pointer gives null, so a player without a role counts as no
    // detective.
    const bool amIDetective = dynamic_cast<const Logic::DetectiveRole*>(Players().GetMyRole()) != nullptr;
    const bool show = data.shouldShowDetectiveInquiry && amIDetective;
    Debug::Log("data.shouldShowDetectiveInquiry && amIDetective  " + std::string(show ? "True" : "False"));
    // The inquiry is passed on even when show is false, so it is the flag that tells the port
    // whether this player may see it.
    Common().AnnounceEndOfNight(inquiry, show, FinishAction());
}

void FinishGameCommand_Photon::Execute()
{
    Json stats = Json::object();
    data.matchStatsData.ToJson(stats);
    // Stored in the model before the port is called, so the finish screen can already find the
    // statistics there.
    gameModel->matchStatsData = stats;
    // Null when the local id has no player. The loop below tests for that, and then logs nothing.
    const Logic::PlayerModel* me = Players().GetPlayerById(MyId());
    for (const auto& player : data.matchStatsData.players)
        if (me && player.uuid == me->data.uuid)
            Debug::Log(std::to_string(static_cast<int>(player.role)) + " won");
    Logic::AgentCommandRouter* router = gameModel->agentCommandRouter;
    // The port receives the command itself, so the command must live as long as the port uses it.
    // The last callback captures only the router pointer and tests it when it runs, since a model
    // may have no router.
    Common().FinishGame(this, data.isKovraWon, FinishAction(), false, ::BoardGame::Kovra::Port::FinishGameUiData{},
                        nullptr, [router] {
                            if (router) router->RequestChatHistory();
                        });
}

void HandleNightCommand_Photon::Execute()
{
    const int me = MyId();
    // The player id is used directly as an index, so it must lie inside the list: with 10 cards,
    // ids 0 to 9 pass. This is checked before any state changes.
    if (!Has(me >= 0 && static_cast<size_t>(me) < data.shuffeledCardIds.size(), "shuffeledCardIds at my id")) return;
    gameModel->isNight = true;
    if (data.resetSpecialData) Players().ResetLastMoveSpecialData();
    const bool amIAlive = Holds(data.inGamePlayerIds, me);
    Logic::CommandFlow* flow = &Flow();
    // silencedId comes from the players, where the last day announcement stored it, and not from
    // this record. The night voice is set up when the port calls back, not here.
    Common().HandleNight_Photon(data.exitedPlayer, data.resetSpecialData, data.dayNumber, Players().silencedId,
                                data.shuffeledCardIds[static_cast<size_t>(me)], amIAlive, true, data.commandTimer,
                                [flow] { flow->SetupNightVoice(); }, FinishAction());
}

void RandomPlayerExitCommand_Photon::Execute()
{
    Players().PendingExitingPlayerId() = data.exitId;
    Common().AnnounceRandomExit(data.exitId, data.equalVotes, FinishAction());
}

void SetChallengeSpeakerCommand_Photon::Execute()
{
    Done();
    Flow().SetChallengeSpeakerId(data.ids.first);
    // A challenger has been chosen, so the speaker can give no further one. The next
    // ActivateVoiceCommand_Photon sets the flag anew.
    Flow().canCurrentSpeakerGiveChallenge = false;
    Common().SetChallengeSpeaker_Photon(data.ids.first, data.ids.second);
    Debug::Log(std::to_string(MyId()) + " Setting challenge player");
}

void SetFinalShotCommand_Photon::Execute()
{
    Players().lastMoveModel.isInFinalShot = true;
    // Remembered for the night: AmITempKovra reads this id and converts that player's role.
    Players().tempKovraId = data.exitPlayerId;
    Common().AnnounceFinalShot(data.exitPlayerId, FinishAction());
}

void SetupGameCommand_Photon::Execute()
{
    // The players are set before playerCount is read below to pick the matching role set.
    gameModel->SetPlayers(data.playersData);
    Logic::NightDayMatch* match = MatchOf(*gameModel);
    std::vector<Logic::RoleCardEntry> cards;
    // Without a match, a game configuration or a set for this player count, cards stays empty.
    // That is logged and the role selector is left untouched, but the rest of the setup still goes
    // on.
    if (match && match->settings.gameConfig)
        if (const auto* list = match->settings.gameConfig->GetSuitableRoles(gameModel->playerCount))
            for (const auto& entry : list->GetRoles()) cards.push_back({entry.GetRole(), entry.GetCount()});
    if (cards.empty()) Debug::LogError("[SetupGame] no role set for " + std::to_string(gameModel->playerCount) + " players");
    else gameModel->roleSelector->Setup(cards);
    if (match) match->logic->SetStartingPlayerIndex(data.firstPartyCardReceiver);
    Flow().JoinVoiceRoom(data.roomId);
    gameModel->isNight = false;
    // The older step hands nothing on to wait for: it ends here.
    Done();
}

void SetVertigoOnPlayerCommand_Photon::Execute()
{
    // The player id is stored before the flag goes up, so whoever sees isInVertigo also finds the
    // player it applies to.
    Players().lastMoveModel.SetVertigoPlayerId(data.vertigoPlayerId);
    Players().lastMoveModel.isInVertigo = true;
    Players().SetSpectatorState(-1);
    Common().AnnounceVertigo(data.vertigoPlayerId, FinishAction());
}

void StartGameCommand_Photon::Execute()
{
    // The first speaker is read with front(), so an empty list has to be turned away before that.
    if (!Has(!data.whoCanSpeak.empty(), "whoCanSpeak")) return;
    Flow().firstSpeakerId = data.whoCanSpeak.front();
    Players().speakers = data.whoCanSpeak;
    if (auto* match = MatchOf(*gameModel)) match->logic->ApplyRoles(data.playerRoles);
    // Rebuilds a role configuration from the roles actually dealt. Each seat becomes its own entry
    // with count 1, so three seats of which two share a role give three entries, not two. The
    // configuration holds a single list, for exactly this number of players.
    auto rolesConfig = std::make_shared<Logic::RolesConfig>();
    Logic::PlayerCountList dealt;
    dealt.playerCounts = static_cast<int>(data.playerRoles.size());
    for (RoleList role : data.playerRoles) dealt.roleCountData.push_back({role, 1});
    rolesConfig->cards.push_back(std::move(dealt));
    gameModel->gameInformationController.serverRolesConfig = std::move(rolesConfig);
    gameModel->isNight = true;
    const std::vector<int> known = Players().SetKnownPlayers(MyId());
    Logic::CommandFlow* flow = &Flow();
    // The step ends only when the port calls back. The lambda captures this for Done(), so the
    // command must stay alive until then.
    Common().StartGame_Photon(data.playerRoles, data.dayNumber, MyId(), known, [this, flow] {
        if (flow->voiceSystem) flow->StopTalking();
        flow->UndeafenVoice();
        Done();
    });
}

void UpdateFinalVotesCommand_Photon::Execute()
{
    Done();
    // No defenders are passed here, unlike in the initial vote, where the list goes along with the
    // voter.
    Common().UpdateVotes(data.voterId, {});
}

void UpdateNightActionSelectionCommand_Photon::Execute()
{
    Debug::Log("Update night action done");
    Done();
}

void WaitForBeautifulMindSelectCommand_Photon::Execute()
{
    Done();
    // Every seat is prompted, but only the leaving player may select. The sending time is passed
    // on as it is, and PromptsLegacyRole turns it into seconds spent.
    Role().WaitForBeautifulMindSelect_Photon(data.exitPlayerId == MyId(), data.commandTimer, data.utcNow);
}

void WaitForFinalVoteCommand_Photon::Execute()
{
    if (data.inDefensePlayerIds.empty()) Debug::LogError("No one in defense, something is wrong");
    Flow().DeafenVoice();
    const int me = MyId();
    // Defenders do not vote on themselves or each other. With players 1, 2, 3, 4 in the game and 2
    // in defence, player 2 may not vote and player 3 may.
    const bool mayVote = Holds(data.inGamePlayerIds, me) && !Holds(data.inDefensePlayerIds, me);
    Flow().waitForStartTime = data.startTime;
    Done();
    // Several defenders call for picking one of them, a single defender for a vote on that player.
    // An empty list also takes the first branch, so front() below is reached only with exactly one
    // entry.
    if (data.inDefensePlayerIds.size() != 1) {
        Role().WaitForPlayerPick(data.inDefensePlayerIds, mayVote, Since(data.startTime));
    } else {
        Role().WaitForVote(data.inDefensePlayerIds.front(), -1, !mayVote, Since(Now()), false, {});
    }
}

void WaitForGreenPathSelectCommand_Photon::Execute()
{
    Done();
    Role().WaitForGreenPathSelect(Since(data.utcNow), data.exitPlayerId == MyId());
}

void WaitForHandshakeCommand_Photon::Execute()
{
    Done();
    Flow().DeafenVoice();
    // The step has already ended, so the prompt's completion has nothing left to do;
    // PromptsLegacyRole runs it at once.
    static const ILegacyRole::Action noEffect = [] {};
    Role().WaitForHandshake_Photon(Since(data.utcNow), data.inGames, data.voterId, data.voterId == MyId(), noEffect);
}

void WaitForInitialVoteCommand_Photon::Execute()
{
    const bool amIIn = Holds(data.inGamePlayerIds, MyId());
    Flow().DeafenVoice();
    // The player being voted on takes the place of the current speaker in the shared flow until
    // the next turn or vote changes it.
    Flow().currentSpeakerId = data.toBeVoted;
    Flow().waitForStartTime = data.startTime;
    const float seconds = Since(Now());
    Done();
    // With 4, 7 still to come the next one is 4; after the last candidate it is -1.
    const int next = data.remianToBeVoted.empty() ? -1 : data.remianToBeVoted.front();
    Role().WaitForVote(data.toBeVoted, next, !amIIn, seconds, true, data.inDefensePlayerIds);
}

void WaitForLastMoveSelectCommand_Photon::Execute()
{
    Done();
    // What an earlier last move left behind is reset before a new card is offered.
    // HandleNightCommand_Photon does the same only when its record asks for it.
    Players().ResetLastMoveSpecialData();
    Role().WaitForLastMoveSelectFrom(Since(data.utc), data.exitPlayerId == MyId(), data.exitPlayerId, data.lastMoves,
                                     data.commandTimer);
}

void WaitForMayorActionCommand_Photon::Execute()
{
    Done();
    // Whether this player may act comes straight from the record and is not worked out from the
    // mayor's id here.
    Role().WaitForAbilityUse(Since(data.startTime), data.canMayorAction, nullptr);
}

void WaitForNightActionsCommand_Photon::Execute()
{
    Flow().waitForStartTime = Now();
    const int me = MyId();
    // Points into data.customClass, so that list must stay unchanged while the prompt is being set
    // up. If two entries carry the same id, the later one wins.
    const RoleInfo* mine = nullptr;
    for (const RoleInfo& entry : data.customClass)
        if (entry.MyId == me) mine = &entry;
    if (!mine) {
        // Nothing offered to this seat tonight: the step ends here.
        Done();
        return;
    }
    // The conversion comes before the prompt, because a seat that cannot act is prompted through
    // its current role object, which should already be the new one.
    if (mine->CustomProperty2 == RoleList::TempKovra) Players().ConvertPlayerRole(me, RoleList::TempKovra);
    Done();
    Logic::PlayerController* players = &Players();
    // The completion captures the players and not the command, so it can run after the command is
    // gone. It clears the temporary killer and does not end the step, which is already over.
    Role().WaitForNightAction_Photon(Since(Now()), data.commandTimer, *mine, [players] { players->ClearTempKiller(); },
                                     mine->CanAction);
}

// More than a query: when a player is marked, that player's role is converted whoever asks. With
// tempKovraId 4, a call for player 2 converts player 4 and returns false, while a call for player
// 4 converts and returns true. A negative id converts nobody.
bool WaitForNightActionsCommand_Photon::AmITempKovra(int myId)
{
    const int temp = Players().tempKovraId;
    if (temp >= 0) Players().ConvertPlayerRole(temp, RoleList::TempKovra);
    return temp == myId;
}

void WaitForRedCarpetSelectCommand_Photon::Execute()
{
    Done();
    // Seats other than the leaving player's are prompted too, with canSelect false.
    Role().WaitForRedCarpetSelect(Since(data.spentTime), data.exitPlayerId == MyId());
}

void WaitForVertigoSelectCommand_Photon::Execute()
{
    Done();
    Role().WaitForVertigoSelect(Since(data.utcNow), data.exitPlayerId == MyId());
}

}  // namespace BoardGame::Command::Kovra
