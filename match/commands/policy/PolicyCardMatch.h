#pragma once
// Everything one agent's game model needs to play the policy-card game: the rule set's state
// models and controllers (deck, chaos tracker, next president, speaking-turn queue, the rule
// checks), the board-power manager, the message dispatch and the host flow. Every agent has
// one, host and clients alike, so that a client can take over as host from its own state.
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "match/engine/GameModel.h"
#include "match/engine/IMatchRules.h"
#include "match/engine/StrategyActionManager.h"
#include "match/rules/ChatActivationEvaluator.h"
#include "match/rules/DeckController.h"
#include "match/rules/FinishConversationsManager.h"
#include "match/rules/GameChaosController.h"
#include "match/rules/GameConfig.h"
#include "match/rules/GameLogicController.h"
#include "match/rules/GameStateDataChecker.h"
#include "match/rules/MatchStatsDataController.h"
#include "match/rules/NextPresidentManager.h"
#include "match/rules/PolicyGameStateModels.h"
#include "match/rules/QueueBaseVoiceChatPriorityProviderService.h"
#include "match/rules/TimersConfig.h"

namespace BoardGame::Logic {

class GameLogicDataManager;
class BoardActionCommandManager;
class PolicyCardFlow;

struct PolicyCardSettings {
    // Game data: boards, party groups, deck, chaos, next president, speaking-turn budget.
    std::shared_ptr<GameLogicDataManager> logicData;
    // The policy-card game configuration: role sets, card game type and timers.
    std::shared_ptr<GameConfig> gameConfig;
    // The server's veto setting of the match.
    bool vetoEnabled = true;
    // The flow's own host timers, for tables whose seats run no ports (silent simulations):
    // screen and bot ports start a host timer for every wait themselves.
    bool flowHostTimers = false;
    // Extra speech time a player may buy in one match (the economy's per-match limit).
    int extraSpeechPurchaseLimit = 1;
    // The table the host sets up (the player records and users of the set-up command).
    std::vector<PlayerData> players;
    std::vector<UserSmallData> users;
};

class PolicyCardMatch : public IMatchRules {
public:
    PolicyCardMatch(GameModel& model, PolicyCardSettings settings);
    ~PolicyCardMatch() override;
    PolicyCardMatch(const PolicyCardMatch&) = delete;
    PolicyCardMatch& operator=(const PolicyCardMatch&) = delete;

    // The policy-card match of a game model's rule-set slot, or null.
    static PolicyCardMatch* Of(const GameModel& model);

    // ---- IMatchRules ----
    MatchRuleSet RuleSet() const override { return MatchRuleSet::PolicyCard; }
    const Command::CommandTable& Commands() const override { return Command::PolicyCardCommandTable(); }
    const Command::PlayerMessageHandlerTable& MessageHandlers() const override;
    StrategyActionManager& Strategy() override { return *strategy; }
    const TimersConfig& Timers() const override;
    bool SendMatchResults() override;
    bool HasSentMatchResults() const override { return statsSender && statsSender->HasSent(); }


    GameModel& model;
    PolicyCardSettings settings;
    PolicyGameStateModels states;
    std::unique_ptr<PardavelDeckTypeController> deck;
    std::unique_ptr<GameChaosController> chaos;
    std::unique_ptr<NextPresidentManager> nextPresident;
    std::shared_ptr<QueueBaseVoiceChatPriorityProviderService> voiceQueue;
    std::unique_ptr<Kovra::GameLogicController> logic;
    std::unique_ptr<BoardActionCommandManager> boardActions;
    std::unique_ptr<StrategyActionManager> strategy;
    std::unique_ptr<PolicyCardFlow> flow;
    // The 6969 statistics record: sent by the host, once.
    std::unique_ptr<MatchStatsDataController> statsSender;
    // Whether the local player's text chat may be on: the configured validators, in order.
    std::unique_ptr<ChatActivationEvaluator> chatActivation;
    // What the host does when a conversation ends, by its kind; it drives the flow.
    std::unique_ptr<FinishConversationsManager> finishConversations;
    // Compares exports of the whole game state (made with the match; nothing consults it yet).
    std::unique_ptr<GameStateDataChecker> stateChecker;

    // ---- a failed set-up ----
    // The start command could not apply the dealt roles. The host logs the reason and ends the
    // match as not set up (its flow sends nothing more); a client logs it and asks for the
    // host's state through requestHostState.
    void SetupFailed(const std::string& reason);
    bool HasSetupFailed() const { return setupFailed_; }
    std::function<void()> requestHostState;

    // ---- the local agent ----
    int LocalId() const;
    bool IsHost() const;
    bool IsBot() const;

    // ---- players ----
    bool IsSpectator(int id) const;
    bool IsDeserter(int id) const;
    bool IsOffline(int id) const;
    // Neither out of the game nor a deserter.
    bool CanAct(int id) const { return !IsSpectator(id) && !IsDeserter(id); }
    std::vector<int> AllPlayerIds() const;  // every seat, in seat order
    std::vector<int> OfflineIds() const;

    // ---- shared steps of the commands ----
    // Commands marked "+1" count themselves on the enactment distance, until the match has
    // finished: players leave at different times after the end, so a command run then (a new
    // host's rotation) would reach some of them only.
    void AddDistance()
    {
        if (model.commandChecker.GetGameState() == Command::GameStates::Finished) return;
        ++states.enactedCardsDistance.CommandsSentFromLastCommand;
    }
    int Distance() const { return states.enactedCardsDistance.CommandsSentFromLastCommand; }
    void SetPhase(Command::GameStates state) { model.commandChecker.SetGameState(state); }
    // The acting president: the special-election president while one is pending.
    int ActingPresidentId() const;
    // The president a cabinet command names: the special-election president while one is
    // pending, else the cabinet's.
    int ActingPresidentIdForCabinet() const;
    // The in-match text chat (the chat service is another area's; these record the request).
    void SetChatActive(bool active) override;
    bool IsChatActive() const { return chatActive_; }
    bool IsChatActivationAllowed() const override;

private:
    bool setupFailed_ = false;
    bool chatActive_ = false;
};

}  // namespace BoardGame::Logic
