#pragma once
// The match's game model, one per agent: the players, the command machinery, the host flow,
// the rule set's state models and the agent's own game-state backup.
#include <any>
#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "match/commands/CommandRecords.h"
#include "match/commands/messages/HostMessageGuard.h"
#include "match/engine/CommandChecker.h"
#include "match/engine/CommandManager.h"
#include "match/engine/GameBoardController.h"
#include "match/engine/GameStateDataManager.h"
#include "match/engine/IMatchRules.h"
#include "match/engine/LawCardController.h"
#include "match/engine/PlayerController.h"
#include "match/engine/PlayerRecords.h"
#include "match/engine/PolicyStateModels.h"
#include "match/engine/RoleSelector.h"

namespace BoardGame::Kovra::Port {
class ICommonPort;
class IPlayerSelectionPort;
class IAbilityUsePort;
}  // namespace BoardGame::Kovra::Port

namespace EssentialServices::Network {
class MatchStateNetworkModel;
}

namespace BoardGame::Command {
class RolePrompts;
}

namespace BoardGame::Logic {

class CommandInvoker;
class CommandFlow;
class AgentCommandRouter;
// Held by the model, built by the rule sets (each rule set's match holds its own rule
// controller, GameLogicController).
class IDeckController;
class IGameChaosController;
class INextPresidentManager;
class MatchStatsDataController;
class PolicyGameStateModels;
struct GameConfig;
class RolesConfig;
class LastMoveConfig;

// The older code's view of the match configuration: the rule set's game configuration and
// the role set the server chose for the match (none when the server sent nothing).
struct GameInformationController {
    std::shared_ptr<GameConfig> gameConfig;
    std::shared_ptr<RolesConfig> serverRolesConfig;
};

enum class MatchRuleSet { NightAndDay, PolicyCard };

// The speaking-turn service of the local player; built by the rules area.
class IVoicePriorityProvider {
public:
    virtual ~IVoicePriorityProvider() = default;
};

// The seam of the economy's in-match items.
class IInGameItemConsumer {
public:
    virtual ~IInGameItemConsumer() = default;
    // Seconds of the player's extra-speech-time item; 0 when he has none.
    virtual float GetExtraSpeechTimeAmount() const = 0;
    // How many extra speech times one player may buy in a match; the host refuses more.
    virtual int GetExtraSpeechPurchaseLimit() const = 0;
};

// The bots' stand-in: a fixed amount (0 by default) and a fixed limit.
class OfflineInGameItemConsumer : public IInGameItemConsumer {
public:
    explicit OfflineInGameItemConsumer(float seconds = 0, int limit = 1) : seconds_(seconds), limit_(limit) {}
    float GetExtraSpeechTimeAmount() const override { return seconds_; }
    int GetExtraSpeechPurchaseLimit() const override { return limit_; }

private:
    float seconds_;
    int limit_;
};

class GameModel : public IRoleGameModel {
public:
    explicit GameModel(MatchRuleSet ruleSet = MatchRuleSet::NightAndDay);
    ~GameModel() override;
    GameModel(const GameModel&) = delete;
    GameModel& operator=(const GameModel&) = delete;

    // ---- IRoleGameModel ----
    std::vector<int> GetInGamePlayerIds() const override { return playerController->GetPlayerIds(true); }
    const PlayerRole* GetPlayerRole(int playerId) const override { return playerController->GetRoleOfPlayer(playerId); }
    std::vector<int> GetExposedRolePlayerIds() const override { return playerController->exposedRolePlayers; }
    std::vector<RoleList> GetShuffledRoles() const override { return roleSelector->GetShuffledRoles(); }

    // ---- the rule set ----
    // The rule set playing on this model, null until one is built. A rule set binds itself
    // here when it is built and unbinds when it goes; the model owns one handed to AdoptRules
    // and destroys it before anything else of the model.
    IMatchRules* Rules() const { return rules_; }
    void BindRules(IMatchRules* rules) { rules_ = rules; }
    void UnbindRules(const IMatchRules* rules)
    {
        if (rules_ == rules) rules_ = nullptr;
    }
    void AdoptRules(std::unique_ptr<IMatchRules> rules);
    // Destroys the rule set the model owns (the match is being taken apart).
    void DestroyRules() { AdoptRules(nullptr); }

    // What the rule set's flow binds for the host's checks of player messages and the local
    // player's prompts (see MessageCommand, HostMessageGuard and RolePrompts). Accepted messages
    // go to the rule set's handlers; a dispatch bound here takes their place (a test).
    std::function<void(const Command::MessageCommandData& message, int senderId)> messageDispatch;
    Command::HostMessageGuardHooks hostMessageGuardHooks;
    std::function<int()> actingPresidentQuery;
    // The local player's prompts, made on first use.
    Command::RolePrompts& Prompts();
    // The policy-card models the engine does not hold (PolicyGameStateModels::RegisterWith).
    PolicyGameStateModels* policyGameStateModels = nullptr;

    // ---- wiring ----
    void SetPorts(BoardGame::Kovra::Port::ICommonPort* common, BoardGame::Kovra::Port::IPlayerSelectionPort* selection,
                  BoardGame::Kovra::Port::IAbilityUsePort* abilityUse);
    void SetCommandInvoker(CommandInvoker* invoker);
    // Binds the invoker, stores the finish step (the model's own when none) and starts the flow.
    void StartMatch(CommandInvoker* invoker, std::function<void()> onFinish = nullptr);
    void SetPlayers(const std::vector<PlayerData>& playersData);
    void SetUpLawCards(const std::vector<LawCardConfigData>& configs);
    void SetUpVoicePriority(std::shared_ptr<IVoicePriorityProvider> provider) { voicePriority_ = std::move(provider); }
    IVoicePriorityProvider* GetVoicePriorityProvider() const { return voicePriority_.get(); }
    void SetGameEnded();
    bool IsGameEnded() const { return gameEnded_; }

    // Pending mode of a rejoining player. The Parts leave the admitting condition open; the rule
    // here: queued history and live commands wait until this agent has applied the host's
    // SendGameData (39) addressed to it, or has been set ready by the server's 199. Only
    // SendGameData itself may leave the queue meanwhile; one addressed to another player, or
    // one that fails to apply, leaves the mode on. Parked host commands numbered below the
    // applied data are already in it and are dropped.
    void StartPendingMode();
    void EndPendingMode();
    bool IsInPendingMode() const { return commandManager.InPendingMode(); }

    // The day number of commands and messages: the government counter in the policy-card game,
    // the game's own day counter (1 on the first day) in the night-and-day game.
    int GetDayCounter() const;
    void StartDayCounter() { dayCounter = 1; }
    void AdvanceDayCounter() { ++dayCounter; }

    // ---- votes ----
    // The list of the player on trial is zero-filled to the player count when missing; a voter
    // outside the table is ignored with a log.
    bool SetInitialVote(int vote, int voter, int playerOnTrial);
    bool SetInitialVote(const std::tuple<int, int, int>& vote)
    {
        return SetInitialVote(std::get<0>(vote), std::get<1>(vote), std::get<2>(vote));
    }
    void PrepareFinalVotes(const std::vector<int>& ids);
    // Counts the vote; unless chosen is -1 appends the voter to the chosen player's list. A
    // chosen player without a list is ignored with a log.
    bool AddFinalVote(int voter, int chosen);
    void SetPlayerVote(const Command::PlayerVoteData& vote);
    void ClearElectionVotes();

    // ---- match statistics ----
    // Logs "Sending Results To Server..." and hands matchStatsData to the statistics
    // controller (the host sends it once). False when there is no controller or it refused.
    bool SendMatchResults();

    // ---- rejoin snapshot ----
    GameData BackupData() const;
    // All or nothing; false (logged) when a player's role is unknown.
    bool ApplyGameData(const GameData& data);

    // ---- parts ----
    MatchRuleSet ruleSet;
    std::unique_ptr<RoleSelector> roleSelector;
    GovernmentCabinetModel governmentCabinetModel;
    std::unique_ptr<PlayerController> playerController;
    CommandManager commandManager;
    CommandInvoker* commandInvoker = nullptr;
    CommandChecker commandChecker;
    GameStateDataManager gameStateDataManager;
    std::unique_ptr<CommandFlow> commandFlow;
    AgentCommandRouter* agentCommandRouter = nullptr;
    EssentialServices::Network::MatchStateNetworkModel* matchNetworkModel = nullptr;
    LawCardController lawCardController;
    std::shared_ptr<IInGameItemConsumer> inGameItemConsumer = std::make_shared<OfflineInGameItemConsumer>();
    BoardGame::Kovra::Port::ICommonPort* commonPort = nullptr;
    BoardGame::Kovra::Port::IPlayerSelectionPort* playerSelectionPort = nullptr;
    BoardGame::Kovra::Port::IAbilityUsePort* abilityUsePort = nullptr;

    // Policy-card state models, registered in this order.
    BoardsModel boardsModel;
    BoardActionsModel boardActionsModel;
    ConversationGameStateModel conversationGameStateModel;
    ZulmekZoneModel zulmekZoneModel;
    SpecialElectionModel specialElectionModel;
    VetoInfo vetoInfo;
    ElectionDataModel electionDataModel;
    ElectionRoundCounterModel electionRoundCounterModel;
    ExecutionModel executionModel;
    PartyKnowledgeModel partyKnowledgeModel;
    DeckModel deckModel;
    GameBoardController gameBoardController{boardsModel};

    // ---- rule-set controllers (set by the rule set's set-up; null until then) ----
    std::shared_ptr<IDeckController> deckController;
    std::shared_ptr<IGameChaosController> gameChaosController;
    std::shared_ptr<INextPresidentManager> nextPresidentManager;
    std::shared_ptr<MatchStatsDataController> matchStatsDataController;
    GameInformationController gameInformationController;
    std::shared_ptr<LastMoveConfig> lastMoveConfig;  // the game configuration's last-move cards

    // ---- match values ----
    int playerCount = 0;
    bool isNight = false;
    int dayCounter = 1;
    DayAnnouncementData dayAnnouncement;
    std::string lastMessage;
    bool hostChanged = false;
    int winnerSide = -1;
    Command::Json matchStatsData;
    std::string voiceRoomId;
    // The older code's outgoing-event hook (one-byte code, payload).
    std::function<void(uint8_t, const std::any&)> onOutgoingEvent;

    std::map<int, std::vector<int>> initialVotes;  // player on trial -> vote by voter id
    int initialVoteCount = 0;
    std::map<int, std::vector<int>> finalVotes;    // player in defence -> voter ids
    int finalVoteCount = 0;

    std::function<void()> onGameFinish;

    // The older code reads the party-knowledge flag through the model.
    bool& zulmekKnowsOtherFascists() { return partyKnowledgeModel.zulmekKnowsOtherFascists; }

private:
    IMatchRules* rules_ = nullptr;
    std::unique_ptr<IMatchRules> ownedRules_;
    std::unique_ptr<Command::RolePrompts> prompts_;
    std::shared_ptr<IVoicePriorityProvider> voicePriority_;
    bool gameEnded_ = false;
};

}  // namespace BoardGame::Logic
