#pragma once
// Everything one agent's game model needs to play the night-and-day game: the rule checks
// (night resolution, tallies, end tests, statistics), the host's message dispatch, the local
// player's prompts and the host flow. Every agent has one, host and clients alike, so that a
// client can take over as host from its own state.
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "match/engine/GameModel.h"
#include "match/engine/IMatchRules.h"
#include "match/engine/StrategyActionManager.h"
#include "match/rules/GameConfig.h"
#include "match/rules/GameLogicController.h"
#include "match/rules/MatchStatsDataController.h"
#include "match/rules/TimersConfig.h"

namespace EssentialServices::Network {
class IMessageTransferer;
}

namespace BoardGame::Logic {

class NightDayFlow;

struct NightDaySettings {
    // The night-and-day configuration: role sets, timers and last-move cards.
    std::shared_ptr<GameConfig> gameConfig;
    // The flow keeps its own host timers. Screen ports start none for this rule set, and bot
    // ports start none at all, so the flow keeps time itself unless told otherwise.
    bool flowHostTimers = true;
    // Where the host sends the statistics record (6969); the match's network model when null.
    EssentialServices::Network::IMessageTransferer* resultsTransferer = nullptr;
};

class NightDayMatch : public IMatchRules {
public:
    NightDayMatch(GameModel& model, NightDaySettings settings);
    ~NightDayMatch() override;
    NightDayMatch(const NightDayMatch&) = delete;
    NightDayMatch& operator=(const NightDayMatch&) = delete;

    // The night-and-day match of a game model's rule-set slot, or null.
    static NightDayMatch* Of(const GameModel& model);

    // ---- IMatchRules ----
    MatchRuleSet RuleSet() const override { return MatchRuleSet::NightAndDay; }
    const Command::CommandTable& Commands() const override { return Command::NightDayCommandTable(); }
    const Command::PlayerMessageHandlerTable& MessageHandlers() const override;
    StrategyActionManager& Strategy() override { return *strategy; }
    const TimersConfig& Timers() const override;
    // The statistics record stored on the model by the finish command, sent by the host only,
    // once. False when this agent does not send it.
    bool SendMatchResults() override;
    bool HasSentMatchResults() const override { return statsSender && statsSender->HasSent(); }


    GameModel& model;
    NightDaySettings settings;
    std::unique_ptr<Kovra::GameLogicController> logic;
    std::unique_ptr<StrategyActionManager> strategy;
    std::unique_ptr<MatchStatsDataController> statsSender;
    std::unique_ptr<NightDayFlow> flow;

    const LastMoveConfig* LastMoves() const;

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
    bool IsDeserter(int id) const;
    // In the game and not a deserter.
    bool CanAct(int id) const;
    void SetPhase(Command::GameStates state) { model.commandChecker.SetGameState(state); }

private:
    bool setupFailed_ = false;
};

}  // namespace BoardGame::Logic
