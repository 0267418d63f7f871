/*
 * Runs the president's powers as pairs of steps: a board power opens a prompt, and the answer
 * comes back as an announcement that changes the match. CreateActionCommand and Create fill the
 * data from the model, and Execute then works from that data, comparing LocalId() with the ids in
 * it to decide what this player may do or see. A prompt command finishes as soon as the prompt is
 * open; the choice, or OnHostTimeout in its place, goes on through match.flow. Announcements write
 * their state before they look for a port, so the match advances without a screen too. Inspection
 * spans several commands that share inspectPlayerCardModel.
 */
#include "match/commands/policy/ExecutiveCommands.h"

#include "foundation/Utility.h"
#include "match/commands/policy/PolicyCardFlow.h"
#include "match/commands/policy/PolicyPrompts.h"
#include "match/ports/ICommonPort.h"
#include "match/ports/IPlayerSelectionPort.h"
#include "match/ports/PortUiData.h"

namespace BoardGame::Command {

using Foundation::Utility;
using Kovra::Port::FinishGameWinCause;
using Logic::PartyType;
using Logic::RoleList;
using Platform::Debug;

namespace {

// Every player not out of the game except the president.
std::vector<int> InGameExceptPresident(const Logic::GameModel& model)
{
    std::vector<int> ids = model.playerController->GetPlayerIds(true);
    // Erasing an id that is not in the list changes nothing, so this also holds while no president
    // is seated.
    std::erase(ids, model.governmentCabinetModel.presidentId);
    return ids;
}

}  // namespace

// NoN also covers an id for which no role is found. Any role outside the hidden side reads as
// Liberal, so the answer is a party and never the exact role.
PartyType PartyOfPlayer(const Logic::GameModel& model, int playerId)
{
    if (playerId < 0) return PartyType::NoN;
    const Logic::PlayerRole* role = model.playerController->GetRoleOfPlayer(playerId);
    if (!role) return PartyType::NoN;
    return role->IsKovraSide() ? PartyType::Fascist : PartyType::Liberal;
}

// ---- WaitForSpecialElection (67) ----

CommandPtr WaitForSpecialElectionCommand::CreateActionCommand(Logic::GameModel& model)
{
    // Builds a separate command from the model passed in and does not touch this object's own
    // gameModel, which lets a default-constructed instance serve as the factory.
    auto data = NewData(model, OpCode::WaitForSpecialElection);
    const int president = model.governmentCabinetModel.presidentId;
    data.presidentId = president;
    const auto* match = Logic::PolicyCardMatch::Of(model);
    for (int id : model.playerController->GetPlayerIds(true)) {
        if (id == president) continue;
        // Offline players and deserters are left out here, while the inspection and execution
        // lists keep them. Without a policy match this filter is skipped and only the president is
        // excluded.
        if (match && (match->IsOffline(id) || match->IsDeserter(id))) continue;
        data.availablePlayerForSpecialElection.push_back(id);
    }
    data.utcTime = Utility::GetDateTimeUtc();
    return std::make_shared<WaitForSpecialElectionCommand>(&model, std::move(data));
}

void WaitForSpecialElectionCommand::Execute()
{
    Kovra::Port::WaitForSpecialElectionUiData ui;
    ui.canSelectPlayer = LocalId() == data.presidentId;
    ui.playerIdsForSpecialElection = data.availablePlayerForSpecialElection;
    ui.spentTime = data.utcTime;
    Logic::PolicyPrompts::WaitForSpecialElectionSelect(*gameModel, ui);
    // Done here means the prompt is open, not that a player was chosen. The selection arrives
    // later as an AnnounceSpecialElectionCommand.
    Done();
}

// -1 stands for no choice; the announcement turns it into seat 0.
void WaitForSpecialElectionCommand::OnHostTimeout() { Match().flow->AnnounceSpecialElection(-1); }

// ---- AnnounceTop3StorageCardsToPresident (52) ----

CommandPtr AnnounceTop3StorageCardsToPresidentCommand::CreateActionCommand(Logic::GameModel& model)
{
    auto data = NewData(model, OpCode::AnnounceTop3StorageCardsToPresident);
    data.presidentId = model.governmentCabinetModel.presidentId;
    // The cards are copied and the pile keeps its order. With storage A, B, C, D the list becomes
    // D, C, B; with fewer than three cards it holds whatever is there.
    const auto& storage = model.deckModel.storageCards;
    // The top of the pile is the end of the list: the last card first.
    for (auto it = storage.rbegin(); it != storage.rend() && data.cardsToBeInspected.size() < 3; ++it)
        data.cardsToBeInspected.push_back(*it);
    data.utcTime = Utility::GetDateTimeUtc();
    return std::make_shared<AnnounceTop3StorageCardsToPresidentCommand>(&model, std::move(data));
}

void AnnounceTop3StorageCardsToPresidentCommand::Execute()
{
    Match().AddDistance();
    // Stored whether or not the local player is the president; the flag in the UI data tells the
    // port which of the two it is showing.
    Match().states.inspectTop3CardsModel.topPolicyCards = data.cardsToBeInspected;
    Kovra::Port::InspectTop3CardsUiData ui;
    ui.IsPlayerPresident = LocalId() == data.presidentId;
    ui.CardsToBeInspected = data.cardsToBeInspected;
    ui.TimeSentCommandFromHostUtc = data.utcTime;
    // The callback given to the port is what finishes the command. With no port nobody would call
    // it, so the command has to finish at once.
    if (NoPort(Common())) return Done();
    Common()->ShowInspectTop3Cards(ui, [this] { Done(); });
}

// ---- WaitForSelectPlayerForInspect (58) ----

CommandPtr WaitForSelectPlayerForInspectCommand::CreateActionCommand(Logic::GameModel& model)
{
    auto data = NewData(model, OpCode::WaitForSelectPlayerForInspect);
    data.availablePlayer = InGameExceptPresident(model);
    data.presidentId = model.governmentCabinetModel.presidentId;
    data.utcTime = Utility::GetDateTimeUtc();
    return std::make_shared<WaitForSelectPlayerForInspectCommand>(&model, std::move(data));
}

void WaitForSelectPlayerForInspectCommand::Execute()
{
    auto& match = Match();
    match.AddDistance();
    // The voice queue is optional, and a bot's match leaves the chat as it is.
    if (match.voiceQueue) match.voiceQueue->Reset();
    if (!match.IsBot()) match.SetChatActive(false);
    // The Inspection phase stays on after this command. It ends in
    // AnnounceSelectedPlayerForInspect when nobody was chosen, otherwise in
    // AnnounceInspectPlayerCard.
    match.SetPhase(GameStates::Inspection);
    Kovra::Port::WaitForSelectPlayerForInspectUiData ui;
    ui.availablePlayers = data.availablePlayer;
    ui.canSelect = LocalId() == data.presidentId;
    ui.sendTime = data.utcTime;
    Logic::PolicyPrompts::WaitForInspectSelect(*gameModel, ui);
    Done();
}

// -1 makes the following announcement close the inspection itself, without a declaration.
void WaitForSelectPlayerForInspectCommand::OnHostTimeout() { Match().flow->AnnounceSelectedPlayerForInspect(-1); }

// ---- WaitForExecutePlayer (54) ----

CommandPtr WaitForExecutePlayerCommand::CreateActionCommand(Logic::GameModel& model)
{
    auto data = NewData(model, OpCode::WaitForExecutePlayer);
    data.utcTime = Utility::GetDateTimeUtc();
    data.presidentId = model.governmentCabinetModel.presidentId;
    data.avaiableplayer = InGameExceptPresident(model);
    return std::make_shared<WaitForExecutePlayerCommand>(&model, std::move(data));
}

void WaitForExecutePlayerCommand::Execute()
{
    auto& match = Match();
    // AnnounceExecuteCommand sets the phase back to InPlay.
    match.SetPhase(GameStates::Execution);
    if (!match.IsBot()) match.SetChatActive(false);
    Kovra::Port::ExecutePlayerData ui;
    ui.canSelect = LocalId() == data.presidentId;
    ui.sendTime = data.utcTime;
    ui.presidentId = data.presidentId;
    ui.avaiableplayer = data.avaiableplayer;
    Logic::PolicyPrompts::WaitForExecuteSelect(*gameModel, ui);
    Done();
}

// Hands over the president's own id, not the -1 that the other two selections use. RadicalWinCause
// has a case for an executed president and answers None there.
void WaitForExecutePlayerCommand::OnHostTimeout() { Match().flow->AnnounceExecute(data.presidentId); }

// ---- AnnounceSpecialElection (68) ----

std::shared_ptr<AnnounceSpecialElectionCommand> AnnounceSpecialElectionCommand::Create(Logic::GameModel& model,
                                                                                      int selected, int presidentId)
{
    auto data = NewData(model, OpCode::AnnounceSpecialElection);
    data.SelectedPlayerForSpecialElection = selected;
    data.presidentId = presidentId;
    data.spentTime = Utility::GetDateTimeUtc();
    return std::make_shared<AnnounceSpecialElectionCommand>(&model, std::move(data));
}

void AnnounceSpecialElectionCommand::Execute()
{
    const int selected = data.SelectedPlayerForSpecialElection;
    // Kept in the model before the port is asked, so the choice is recorded even when there is no
    // screen; -1 is stored as it is.
    gameModel->specialElectionModel.selectedPlayerForSpecialElectionPresidential = selected;
    Kovra::Port::AnnounceSpecialElectionUiData ui;
    ui.selectedPlayerForSpecialElection = selected + 1;  // the seat number; 0 is nobody
    ui.amIPresident = LocalId() == data.presidentId;
    ui.amISpecialPresident = LocalId() == selected;
    ui.spentTime = data.spentTime;
    // The command ends when the port calls doneAction. The lambda holds a bare this, so the
    // command must stay alive until then.
    ui.doneAction = [this] { Done(); };
    if (NoPort(Common())) return Done();
    Common()->AnnounceSpecialElection(ui);
}

// ---- AnnounceSelectedPlayerForInspect (60) ----

std::shared_ptr<AnnounceSelectedPlayerForInspectCommand> AnnounceSelectedPlayerForInspectCommand::Create(
    Logic::GameModel& model, int selected, int presidentId)
{
    auto data = NewData(model, OpCode::AnnounceSelectedPlayerPartyToPresident);
    data.selectedPlayerId = selected;
    data.presidentId = presidentId;
    // The party is worked out once, when the command is created, and travels as an int. Execute
    // casts it back and does not look the role up again; for a selection of -1 it is NoN.
    data.selectedPlayerPartyType = static_cast<int>(PartyOfPlayer(model, selected));
    data.spentTime = Utility::GetDateTimeUtc();
    return std::make_shared<AnnounceSelectedPlayerForInspectCommand>(&model, std::move(data));
}

void AnnounceSelectedPlayerForInspectCommand::Execute()
{
    auto& match = Match();
    match.AddDistance();
    // Remembered for the next step: if the president declares nothing in time, the declaration's
    // timeout reads the player from here.
    match.states.inspectPlayerCardModel.SetSelectedPlayerId(data.selectedPlayerId);
    // Without a choice the declaration, which would end the inspection, is skipped: the
    // inspection ends here, or the next president could not be seated in its phase.
    if (data.selectedPlayerId == -1) match.SetPhase(GameStates::InPlay);
    Kovra::Port::AnnounceSelectedPlayerForInspectUiData ui;
    ui.presidentId = data.presidentId;
    ui.selectedPlayerPartyType = static_cast<PartyType>(data.selectedPlayerPartyType);
    ui.spentTime = data.spentTime;
    ui.amIPresident = LocalId() == data.presidentId;
    ui.selectedPlayerId = data.selectedPlayerId;
    ui.doneAction = [this] { Done(); };
    if (NoPort(Common())) return Done();
    Common()->AnnounceSelectedPlayerForInspect(ui);
}

// ---- WaitForPresidentDeclaresPlayerPartyType (61) ----

std::shared_ptr<WaitForPresidentDeclaresPlayerPartyTypeCommand> WaitForPresidentDeclaresPlayerPartyTypeCommand::Create(
    Logic::GameModel& model, int presidentId, int selected)
{
    auto data = NewData(model, OpCode::WaitForPresidentSelectPlayerPartyType);
    data.presidentId = presidentId;
    data.spentTime = Utility::GetDateTimeUtc();
    data.selectedPlayerForInspect = selected;
    return std::make_shared<WaitForPresidentDeclaresPlayerPartyTypeCommand>(&model, std::move(data));
}

void WaitForPresidentDeclaresPlayerPartyTypeCommand::Execute()
{
    // Changes no inspection state: the phase and the selected player stay as they are until the
    // declaration is announced.
    Match().AddDistance();
    Kovra::Port::WaitForPresidentDeclaresPlayerPartyTypeUiData ui;
    ui.presidentId = data.presidentId;
    ui.selectedPlayerId = data.selectedPlayerForInspect;
    ui.spentTime = data.spentTime;
    ui.canSelectPlayerType = LocalId() == data.presidentId;
    Logic::PolicyPrompts::WaitForPresidentDeclaresPlayerPartyType(*gameModel, ui);
    Done();
}

void WaitForPresidentDeclaresPlayerPartyTypeCommand::OnHostTimeout()
{
    auto& match = Match();
    // Relies on AnnounceSelectedPlayerForInspect having stored the id, since the flow is given the
    // match state and not this command's data. NoN says that the president declared no party.
    match.flow->AnnounceInspectPlayerCard(match.states.inspectPlayerCardModel.selectedPlayerId, PartyType::NoN);
}

// ---- AnnounceInspectPlayerCard (59) ----

std::shared_ptr<AnnounceInspectPlayerCardCommand> AnnounceInspectPlayerCardCommand::Create(Logic::GameModel& model,
                                                                                          int playerId, PartyType party)
{
    auto data = NewData(model, OpCode::AnnounceInspectedPlayerCard);
    data.playerId = playerId;
    data.playerGroupType = static_cast<int>(party);
    data.utcTime = Utility::GetDateTimeUtc();
    return std::make_shared<AnnounceInspectPlayerCardCommand>(&model, std::move(data));
}

void AnnounceInspectPlayerCardCommand::Execute()
{
    auto& match = Match();
    match.AddDistance();
    // Ends the inspection: the remembered player is refreshed and the phase returns to InPlay
    // before the port check, so the match does not stay in Inspection when there is no port.
    match.states.inspectPlayerCardModel.RefreshSelectedPlayerId();
    match.SetPhase(GameStates::InPlay);
    Kovra::Port::AnnounceInspectedPlayerCardUiData ui;
    // Ids count from 0 and seats from 1, so player 4 is shown as 5. The earlier inspection
    // announcement passes the plain id instead.
    ui.playerId = data.playerId + 1;
    ui.groupType = static_cast<PartyType>(data.playerGroupType);
    ui.sendTime = data.utcTime;
    if (NoPort(Common())) return Done();
    Common()->AnnounceInspectedPlayerCard(ui, [this] { Done(); });
}

// ---- AnnounceExecute (55) ----

std::shared_ptr<AnnounceExecuteCommand> AnnounceExecuteCommand::Create(Logic::GameModel& model, int executedPlayerId)
{
    auto data = NewData(model, OpCode::AnnounceExecutedPlayer);
    data.executedPlayerId = executedPlayerId;
    return std::make_shared<AnnounceExecuteCommand>(&model, std::move(data));
}

// The first matching case decides. A Radical who executes Zulmek gives RadicalExecutedZulmek, a
// Liberal who executes the Radical gives LiberalsExecutedRadical, and a Liberal who executes a
// Fascist gives None.
int AnnounceExecuteCommand::RadicalWinCause(RoleList executer, bool executedIsHiddenSide, RoleList executed,
                                            bool executedIsPresident)
{
    // Must stay first: when the executed player is the president, executer and executed are the
    // same person and no side can claim the result.
    if (executedIsPresident) return static_cast<int>(FinishGameWinCause::None);
    if (executer == RoleList::Radical && executedIsHiddenSide) {
        if (executed == RoleList::Zulmek) return static_cast<int>(FinishGameWinCause::RadicalExecutedZulmek);
        if (executed == RoleList::Fascist) return static_cast<int>(FinishGameWinCause::RadicalExecutedNormalFasciste);
        // A hidden role other than the two above gives the Radical no win and does not reach the
        // checks below.
        return static_cast<int>(FinishGameWinCause::None);
    }
    // One Radical executing another matches none of the three executers and falls through to None.
    if (executed == RoleList::Radical) {
        if (executer == RoleList::Liberal) return static_cast<int>(FinishGameWinCause::LiberalsExecutedRadical);
        if (executer == RoleList::Fascist) return static_cast<int>(FinishGameWinCause::NormalFascisteExecutedRadical);
        if (executer == RoleList::Zulmek) return static_cast<int>(FinishGameWinCause::ZulmekExecutedRadical);
    }
    return static_cast<int>(FinishGameWinCause::None);
}

void AnnounceExecuteCommand::Execute()
{
    auto& match = Match();
    auto& model = *gameModel;
    auto& players = *model.playerController;
    match.AddDistance();
    match.SetPhase(GameStates::InPlay);
    const int executed = data.executedPlayerId;
    // Deserters are kept in two lists, one in the match state and one in the player controller.
    // Both must drop the id, or the executed player would still count as a deserter in one of
    // them.
    std::erase(match.states.allDeserterPlayers.deserterPlayerIds, executed);
    std::erase(players.deserterIds, executed);
    // A negative id executes nobody: no one becomes a spectator and the execution history stays
    // unchanged.
    if (executed >= 0) {
        players.SetSpectatorState(executed);
        model.executionModel.executedIds.push_back(executed);
    }
    // The executer is not part of the data. It is read from the cabinet now, so the president who
    // gave the order must still be seated when this runs.
    const int president = model.governmentCabinetModel.presidentId;
    const Logic::PlayerRole* executedRole = players.GetRoleOfPlayer(executed);
    // The role pointer may be null, in which case the executed player counts as not being on the
    // hidden side.
    const int cause = RadicalWinCause(players.GetRoleTypeOfPlayer(president), executedRole && executedRole->IsKovraSide(),
                                      players.GetRoleTypeOfPlayer(executed), executed == president);
    // Written only for a real cause, so an execution that decides nothing leaves an earlier result
    // in place.
    if (cause != static_cast<int>(FinishGameWinCause::None)) {
        match.states.radicalInfo.winReason = cause;
        match.states.radicalInfo.isRadicalWon = true;
    }
    if (NoPort(Common())) return Done();
    Common()->AnnounceExecutedPlayer(president, executed, LocalId() == executed, [this] { Done(); });
}

}  // namespace BoardGame::Command
