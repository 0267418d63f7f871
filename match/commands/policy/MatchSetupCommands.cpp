/*
 * Opens and closes a match on the agents. Create fills a command's record, and Execute applies
 * that record to the local model before the screen port shows it. SetupGame seats the players and
 * lays out the boards, StartGame hands out roles and deck, and FinishGame records the result; the
 * host calls DealOnHost before it creates StartGame. Commands that show a screen pass it a done
 * callback, and call that themselves when there is no port, since the queue waits until Done has
 * run.
 */
#include "match/commands/policy/MatchSetupCommands.h"

#include "foundation/ApplicationSeams.h"
#include "foundation/GameEvents.h"
#include "match/commands/policy/PolicyBoardLayouts.h"
#include "match/commands/policy/PolicyCardFlow.h"
#include "match/engine/GameLogicDataManager.h"
#include "match/engine/LawCardController.h"
#include "match/ports/ICommonPort.h"
#include "match/rules/MatchStatsData.h"

namespace BoardGame::Command {

using Kovra::Port::FinishGameWinCause;
using Logic::RoleList;
using Platform::Debug;

// ---- SetupGame (0) ----

std::shared_ptr<SetupGameCommand> SetupGameCommand::Create(Logic::GameModel& model,
                                                          std::vector<Logic::PlayerData> playersData,
                                                          std::vector<Logic::UserSmallData> users, std::string roomId,
                                                          int startingPlayerIndex)
{
    auto data = NewData(model, OpCode::SetupGame);
    data.users = std::move(users);
    data.playersData = std::move(playersData);
    data.startingPlayerIndex = startingPlayerIndex;
    data.roomId = std::move(roomId);
    return std::make_shared<SetupGameCommand>(&model, std::move(data));
}

void SetupGameCommand::Execute()
{
    auto& match = Match();
    auto& model = *gameModel;
    match.AddDistance();
    const int count = static_cast<int>(data.playersData.size());
    const auto& logicData = match.settings.logicData;
    // Derived from the table size here and handed to the start screen later; without game data the
    // model keeps the value it had.
    if (logicData) model.partyKnowledgeModel.zulmekKnowsOtherFascists = Logic::DoesZulmekKnowOtherFascists(*logicData, count);
    if (match.voiceQueue) match.voiceQueue->Reset();

    model.SetPlayers(data.playersData);
    if (match.logic) match.logic->SetStartingPlayerIndex(data.startingPlayerIndex);
    model.boardsModel.playerCount = count;
    if (logicData) {
        std::vector<Logic::BoardSetupConfig> boards;
        // The layouts are copied field by field into the board controller's own configuration
        // type.
        for (const auto& layout : Logic::GetPolicyBoardLayouts(*logicData, count))
            boards.push_back({layout.party, layout.size, layout.actions, layout.startZulmekZone});
        model.gameBoardController.Setup(boards, count, match.settings.vetoEnabled);
    }

    model.commandFlow->JoinVoiceRoom(data.roomId);
    model.isNight = false;
    Logic::PlayerController::ClearStoredMatchMarks();
    // The callback holds a plain this, so the command has to stay alive until the screen has
    // called it.
    auto done = [this] {
        Debug::Log("<color=green>SetupGame</color> command executed successfully");
        Done();
    };
    if (NoPort(Common())) return done();
    Common()->SetupGameScreen(model, done);
}

// ---- StartGame (1) ----

std::shared_ptr<StartGameCommand> StartGameCommand::Create(Logic::GameModel& model, std::vector<RoleList> roles,
                                                          std::vector<int> speakingOrder, const Logic::DeckModel& deck)
{
    auto data = NewData(model, OpCode::StartGame);
    data.playerRoles = std::move(roles);
    data.playersWhoCanSpeak = std::move(speakingOrder);
    data.DeckModel.storageCards = deck.storageCards;
    data.DeckModel.discardedCards = deck.discardedCards;
    data.DeckModel.drewCards = deck.drewCards;
    data.zulmekKnowsOtherFascists = false;  // never set by the host
    return std::make_shared<StartGameCommand>(&model, std::move(data));
}

// Missing pieces are skipped one by one: without law cards in the game data the roles are still
// set up, and without a game configuration the cards are still generated. A model with no
// PolicyCardMatch gets neither.
void StartGameCommand::DealOnHost(Logic::GameModel& model)
{
    auto* match = Logic::PolicyCardMatch::Of(model);
    if (!match) return;
    const int count = model.playerCount;
    const auto& logicData = match->settings.logicData;
    if (logicData)
        if (auto cards = logicData->GetGameData<Logic::LawCardConfig>()) {
            if (match->settings.gameConfig) model.lawCardController.SetGameType(match->settings.gameConfig->lawCardGameType);
            // Emptying the pile first makes sure that no card of an earlier deal stays in it.
            model.deckModel.storageCards.clear();
            model.SetUpLawCards(cards->data);
        }
    if (match->settings.gameConfig) {
        if (const auto* suitable = match->settings.gameConfig->GetSuitableRoles(count)) {
            // Roles are passed as kinds with counts, so a single entry with a count of 3 stands
            // for three role cards.
            std::vector<Logic::RoleCardEntry> entries;
            for (const auto& role : suitable->GetRoles()) entries.push_back({role.GetRole(), role.GetCount()});
            model.roleSelector->Setup(entries);
        } else {
            Debug::LogError("[StartGameCommand] no role set for " + std::to_string(count) + " players");
        }
    }
}

void StartGameCommand::Execute()
{
    Foundation::WalletDataGetterRequestService::RefreshIfInstalled();
    auto& match = Match();
    auto& model = *gameModel;
    // Counted here on every agent, not by the host's constructor alone, so that the host's
    // distance equals its clients'.
    match.AddDistance();
    match.SetPhase(GameStates::InPlay);
    // The head of the speaking order also becomes the first speaker. An empty order leaves the
    // earlier value alone, because front() on an empty vector is undefined.
    if (!data.playersWhoCanSpeak.empty()) model.commandFlow->firstSpeakerId = data.playersWhoCanSpeak.front();
    model.playerController->speakers = data.playersWhoCanSpeak;
    bool applied = false;
    // With a logic object the roles go through ApplyRoles; without one they are put into the
    // selector and assigned from there. Either way false means that they did not fit the table.
    if (match.logic) {
        applied = match.logic->ApplyRoles(data.playerRoles);
    } else {
        model.roleSelector->SetShuffledRoles(data.playerRoles);
        applied = model.playerController->AssignRoles(0);
    }
    // The failure still ends in Done so that the queue can run on, but deck, voice and night are
    // left untouched. PolicyCardFlow::SendFlow sends no step for a match whose set-up has failed.
    if (!applied) {
        match.SetupFailed(std::to_string(data.playerRoles.size()) + " dealt roles do not fit the table of " +
                          std::to_string(model.playerController->PlayerCount()));
        return Done();
    }
    if (match.deck) match.deck->SetDeckModel(data.DeckModel);
    if (auto* port = Common()) {
        // The deck keeps this callback for later changes; the call right after it shows the first
        // counts.
        model.deckModel.UpdateUi = [port] { port->RefreshDeckCounts(); };
        model.deckModel.UpdateUi();
    }
    // Has to follow the role assignment, since who knows whom depends on the roles.
    const std::vector<int> known = model.playerController->SetKnownPlayers();
    model.isNight = true;
    if (match.voiceQueue) {
        match.voiceQueue->SetUpVoiceChatPriorityProvider(match.AllPlayerIds());
        model.SetUpVoicePriority(match.voiceQueue);
    }
    auto done = [this] {
        gameModel->commandFlow->TryStopTalking();
        gameModel->commandFlow->UndeafenVoice();
        Done();
    };
    if (NoPort(Common())) return done();
    Common()->StartGame(data, LocalId(), known, done, model.partyKnowledgeModel.zulmekKnowsOtherFascists);
}

// ---- ChangeGameState (45) ----

std::shared_ptr<ChangeGameStateCommand> ChangeGameStateCommand::Create(Logic::GameModel& model, GameStates next)
{
    auto data = NewData(model, OpCode::ChangeGameState);
    data.nextGameState = next;
    return std::make_shared<ChangeGameStateCommand>(&model, std::move(data));
}

void ChangeGameStateCommand::Execute()
{
    gameModel->commandChecker.SetGameState(data.nextGameState);
    // Stopped together with the phase change, so that the screen's timer for the step just left
    // does not run on into the new phase.
    if (Common()) Common()->StopHostTimer();
    Done();
}

// ---- CheckEndGame (no opcode) ----

std::shared_ptr<CheckEndGameCommand> CheckEndGameCommand::Create(Logic::GameModel& model)
{
    // The numbers are taken by hand because this command has no opcode to give to NewData.
    Logic::CommandNumbers n = model.commandFlow->NextNumbers();
    CheckEndGameCommandData data("CheckEndGame", n.commandNumber, n.dayNumber, n.receiveCommandNumber);
    return std::make_shared<CheckEndGameCommand>(&model, std::move(data));
}

void CheckEndGameCommand::Execute()
{
    auto& match = Match();
    // Finished in both branches: an unfinished command would hold the queue for good.
    if (match.logic && match.logic->CheckGameFinished()) gameModel->SetGameEnded();
    Done();
}

// ---- FinishGame (41) ----

std::shared_ptr<FinishGameCommand> FinishGameCommand::Create(Logic::GameModel& model, int winnerSide,
                                                            const Json& matchStats)
{
    auto data = NewData(model, OpCode::FinishGame);
    data.isKovraWon = winnerSide;
    // Anything but a JSON object is replaced by an empty object, so a null or an array does not
    // reach the record.
    data.matchStatsData = RecordObject(matchStats.is_object() ? matchStats : Json::object());
    return std::make_shared<FinishGameCommand>(&model, std::move(data));
}

// Side 1 is won by the Fascist and Zulmek roles, side 2 by the Radical; any other value counts as
// a liberal win. The Zulmek role gives true with side 1 and false with side 0.
bool FinishGameCommand::IsMySideWinner(int isKovraWon, RoleList myRole)
{
    if (isKovraWon == 1) return myRole == RoleList::Fascist || myRole == RoleList::Zulmek;
    if (isKovraWon == 2) return myRole == RoleList::Radical;
    return myRole == RoleList::Liberal;
}

int FinishGameCommand::WinCause(const Logic::GameModel& model, int isKovraWon)
{
    const auto* match = Logic::PolicyCardMatch::Of(model);
    if (isKovraWon == 1) {
        const bool zone = match && match->logic && match->logic->CheckZulmekZoneWin();
        return static_cast<int>(zone ? FinishGameWinCause::ZulmekChancellor : FinishGameWinCause::EnactedFascistsPolicies);
    }
    // The radicals' cause is taken as recorded in the match state, and is 0 when the model has no
    // match.
    if (isKovraWon == 2) return match ? match->states.radicalInfo.winReason : 0;
    // A liberal win has no recorded cause, so it is inferred from the players: if
    // GetPlayerIds(true) still lists the Zulmek role, the policies won the game, otherwise the
    // execution did.
    bool zulmekInGame = false;
    for (int id : model.playerController->GetPlayerIds(true))
        if (model.playerController->GetRoleTypeOfPlayer(id) == RoleList::Zulmek) zulmekInGame = true;
    return static_cast<int>(zulmekInGame ? FinishGameWinCause::EnactedLiberalsPolicies
                                         : FinishGameWinCause::ZulmekExecuted);
}

void FinishGameCommand::Execute()
{
    auto& match = Match();
    auto& model = *gameModel;
    match.SetPhase(GameStates::Finished);
    if (match.IsChatActivationAllowed()) match.SetChatActive(true);
    model.matchStatsData = data.matchStatsData.value;
    model.winnerSide = data.isKovraWon;
    match.SendMatchResults();  // the host only, once
    const auto& players = *model.playerController;
    // A deserter is not shown as a winner even when his side won.
    const bool amIWon = IsMySideWinner(data.isKovraWon, players.GetRoleTypeOfPlayer(LocalId())) && !match.IsDeserter(LocalId());
    // The model already holds the statistics and the winner when this event goes out, so listeners
    // can read both.
    Foundation::EventManager::PropagateIfRegistered(Manager::Events::MatchFinished{}, this);
    Kovra::Port::FinishGameUiData ui;
    ui.finishGameWinCause = static_cast<FinishGameWinCause>(WinCause(model, data.isKovraWon));
    auto done = [this] {
        // A second call from the screen stops here; otherwise onGameFinish would run twice.
        if (isFinished) return;
        Done();
        if (gameModel->onGameFinish)
            gameModel->onGameFinish();
        else
            gameModel->SetGameEnded();
    };
    if (NoPort(Common())) return done();
    Common()->FinishGame(this, data.isKovraWon, done, amIWon, ui, nullptr, nullptr);
}

}  // namespace BoardGame::Command
