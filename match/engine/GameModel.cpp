/*
 * Ties one agent's match together: it builds the role selector, player controller and flow, hands
 * its command manager to an invoker, and keeps the vote tables and day state. StartMatch stores
 * the finish step and binds the invoker before it starts the flow. Players are set before votes
 * are taken, because the player count bounds the voter ids. BackupData and ApplyGameData mirror
 * each other, so a field added to one belongs in the other too.
 */
#include "match/engine/GameModel.h"

#include <algorithm>

#include "match/engine/CommandFlow.h"
#include "match/commands/messages/RolePrompts.h"
#include "match/engine/CommandInvoker.h"
#include "match/engine/IMatchRules.h"
#include "match/rules/MatchStatsDataController.h"
#include "platform/core/Debug.h"

namespace BoardGame::Logic {

using Platform::Debug;

GameModel::GameModel(MatchRuleSet rules) : ruleSet(rules)
{
    roleSelector = std::make_unique<RoleSelector>(*this);
    // Takes a reference to the role selector, which therefore has to exist by now.
    playerController = std::make_unique<PlayerController>(*roleSelector, governmentCabinetModel);
    commandFlow = std::make_unique<CommandFlow>(*this);
    for (IGameStateData* model : std::initializer_list<IGameStateData*>{
             &boardsModel, &boardActionsModel, &conversationGameStateModel, &zulmekZoneModel, &specialElectionModel,
             &governmentCabinetModel, &vetoInfo, &electionDataModel, &electionRoundCounterModel, &executionModel,
             &partyKnowledgeModel, &deckModel})
        gameStateDataManager.Register(model);
}

GameModel::~GameModel()
{
    // The rule set's own teardown still uses the model.
    ownedRules_.reset();
    // The invoker may have been bound to another manager since, and that binding must stay.
    // Otherwise its pointer to commandManager would dangle once this model is gone.
    if (commandInvoker && commandInvoker->GetManager() == &commandManager) commandInvoker->Bind(nullptr);
}

void GameModel::AdoptRules(std::unique_ptr<IMatchRules> rules)
{
    // The old rule set goes first, while the model is still whole. With null passed in, rules_ is
    // not touched here; clearing it is left to the departing rule set's UnbindRules call.
    ownedRules_.reset();
    ownedRules_ = std::move(rules);
    if (ownedRules_) rules_ = ownedRules_.get();
}

Command::RolePrompts& GameModel::Prompts()
{
    if (!prompts_) prompts_ = Command::RolePrompts::MakeFor(*this);
    return *prompts_;
}

void GameModel::SetPorts(BoardGame::Kovra::Port::ICommonPort* common, BoardGame::Kovra::Port::IPlayerSelectionPort* selection,
                         BoardGame::Kovra::Port::IAbilityUsePort* abilityUse)
{
    commonPort = common;
    playerSelectionPort = selection;
    abilityUsePort = abilityUse;
}

void GameModel::SetCommandInvoker(CommandInvoker* invoker)
{
    commandInvoker = invoker;
    if (invoker) invoker->Bind(&commandManager);
}

void GameModel::StartMatch(CommandInvoker* invoker, std::function<void()> onFinish)
{
    // A finish step passed in replaces the default entirely, so it has to call SetGameEnded itself
    // if the model is to be marked as ended.
    onGameFinish = onFinish ? std::move(onFinish) : [this] { SetGameEnded(); };
    // Bound before the flow starts, so commands the flow queues have an invoker to run them.
    // Binding alone does not set the invoker's ready flag.
    SetCommandInvoker(invoker);
    commandFlow->StartFlow();
}

void GameModel::SetPlayers(const std::vector<PlayerData>& playersData)
{
    playerController->SetUpUsers(playersData);
    playerCount = static_cast<int>(playersData.size());
    // The boards model keeps its own copy of the count, so both are set together.
    boardsModel.playerCount = playerCount;
}

void GameModel::SetUpLawCards(const std::vector<LawCardConfigData>& configs)
{
    lawCardController.SetCardsConfigData(configs);
    // Appends to the storage pile, so cards already there stay in front of the new ones.
    for (const auto& card : lawCardController.GenerateCard()) deckModel.storageCards.push_back(card);
}

void GameModel::SetGameEnded()
{
    gameEnded_ = true;
    commandChecker.SetGameState(Command::GameStates::Finished);
}

void GameModel::StartPendingMode()
{
    // SendGameData ends the mode itself once it has applied the data addressed to this agent.
    commandManager.SetAdmission(
        [](const Command::ICommand& command) { return command.GetOpCode() == Command::OpCode::SendGameData; });
}

void GameModel::EndPendingMode() { commandManager.ClearAdmission(); }

int GameModel::GetDayCounter() const
{
    return ruleSet == MatchRuleSet::PolicyCard ? electionRoundCounterModel.GetRoundCounter() : dayCounter;
}

bool GameModel::SetInitialVote(int vote, int voter, int playerOnTrial)
{
    if (voter < 0 || voter >= playerCount) {
        Debug::LogWarning("[GameModel] initial vote of voter " + std::to_string(voter) + " outside the table of " +
                          std::to_string(playerCount) + " ignored");
        return false;
    }
    auto& list = initialVotes[playerOnTrial];
    // Lists are indexed by voter id. At a table of 8, a first vote of 1 from voter 2 creates eight
    // zeros and then sets index 2, so a player who has not voted reads the same as one who voted
    // 0.
    if (list.size() < static_cast<size_t>(playerCount)) list.resize(playerCount, 0);
    // Any value other than 1 is stored as 0.
    list[voter] = vote == 1 ? 1 : 0;
    ++initialVoteCount;
    return true;
}

void GameModel::PrepareFinalVotes(const std::vector<int>& ids)
{
    finalVotes.clear();
    finalVoteCount = 0;
    // The empty lists mark who may be voted for: AddFinalVote refuses an id without one, so this
    // has to run before the votes come in.
    for (int id : ids) finalVotes[id] = {};
}

bool GameModel::AddFinalVote(int voter, int chosen)
{
    if (chosen != -1 && !finalVotes.count(chosen)) {
        Debug::LogWarning("[GameModel] final vote of " + std::to_string(voter) + " for " + std::to_string(chosen) +
                          ", who is not in defence, ignored");
        return false;
    }
    // A choice of -1 is counted but joins no list. Votes 4, 4 and -1 give a count of 3 with two
    // voters under player 4.
    ++finalVoteCount;
    if (chosen != -1) finalVotes[chosen].push_back(voter);
    return true;
}

void GameModel::SetPlayerVote(const Command::PlayerVoteData& vote)
{
    auto& votes = electionDataModel.allPlayerVoteData;
    for (auto& existing : votes)
        if (existing.PlayerId == vote.PlayerId) {
            // Overwriting in place keeps one entry per player, at the position of the first vote.
            existing = vote;
            return;
        }
    votes.push_back(vote);
}

void GameModel::ClearElectionVotes() { electionDataModel.allPlayerVoteData.clear(); }

bool GameModel::SendMatchResults()
{
    Debug::Log("Sending Results To Server...");
    if (!matchStatsDataController) {
        Debug::LogWarning("[GameModel] no match statistics controller; results not sent");
        return false;
    }
    return matchStatsDataController->SendMatchResults(matchStatsData);
}

GameData GameModel::BackupData() const
{
    GameData data;
    data.gameModelData.isNight = isNight;
    data.gameModelData.dayCounter = dayCounter;
    data.gameModelData.winnerSide = winnerSide;
    data.gameModelData.playerCount = playerCount;
    data.gameModelData.dayAnnouncement = dayAnnouncement;
    data.playerData = playerController->SaveData();
    data.partyCardData.shuffledRoleCards = roleSelector->GetShuffledRoles();
    data.gameState = commandChecker.GetGameState();
    return data;
}

bool GameModel::ApplyGameData(const GameData& data)
{
    // Runs first because it can refuse the data; returning here leaves the fields below untouched,
    // so the caller never sees a half-applied snapshot.
    if (!playerController->RestoreData(data.playerData)) {
        Debug::LogError("[GameModel] game data refused; the model is unchanged");
        return false;
    }
    isNight = data.gameModelData.isNight;
    dayCounter = data.gameModelData.dayCounter;
    winnerSide = data.gameModelData.winnerSide;
    playerCount = data.gameModelData.playerCount;
    dayAnnouncement = data.gameModelData.dayAnnouncement;
    roleSelector->SetShuffledRoles(data.partyCardData.shuffledRoleCards);
    // Restored along with the data, so the checker judges commands by the state of the agent that
    // made the backup.
    commandChecker.SetGameState(data.gameState);
    return true;
}

}  // namespace BoardGame::Logic
