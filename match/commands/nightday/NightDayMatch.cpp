/*
 * Builds the rule side of one agent's match, hangs it on the game model and answers questions
 * about the local agent. The constructor registers the object with the model, creates the logic,
 * strategy and statistics helpers, and creates and binds the flow last, because the flow works
 * through this object. Of gets from a model back to its match. Host-only work asks IsHost at the
 * moment of the call, so the answer follows a change of host.
 */
#include "match/commands/nightday/NightDayMatch.h"

#include <algorithm>

#include "match/commands/messages/RolePrompts.h"
#include "match/commands/nightday/NightDayFlow.h"
#include "match/engine/AgentCommandRouter.h"
#include "match/engine/IMessageTransferer.h"
#include "match/engine/MatchNetworkModelBase.h"
#include "platform/core/Debug.h"

namespace BoardGame::Logic {

using Platform::Debug;

namespace {

const TimersConfig& DefaultTimers()
{
    static const TimersConfig timers;
    return timers;
}

}  // namespace

// The model is held by reference and must outlive the match; the settings are moved into the
// member, which the body reads from then on.
NightDayMatch::NightDayMatch(GameModel& gameModel, NightDaySettings matchSettings)
    : model(gameModel), settings(std::move(matchSettings))
{
    model.BindRules(this);
    logic = std::make_unique<Kovra::GameLogicController>(model);
    strategy = std::make_unique<StrategyActionManager>(model);
    // An explicitly configured transferer wins over the model's network model. If both are null,
    // the statistics sender is built with a null one.
    EssentialServices::Network::IMessageTransferer* transferer = settings.resultsTransferer;
    if (!transferer && model.matchNetworkModel) transferer = model.matchNetworkModel;
    // The host test is passed as a function, not a value, so it is asked again later and does not
    // freeze the role held at construction.
    statsSender = std::make_unique<MatchStatsDataController>(transferer, [this] { return IsHost(); });
    Command::RolePrompts::Of(model).SetLastMoveConfig(LastMoves());
    flow = std::make_unique<NightDayFlow>(*this);
    flow->Bind();
}

NightDayMatch::~NightDayMatch()
{
    // The flow refers back to this match, so it goes first, while the other members still exist
    // and the model still has its rules bound.
    flow.reset();
    model.UnbindRules(this);
}

NightDayMatch* NightDayMatch::Of(const GameModel& model)
{
    IMatchRules* rules = model.Rules();
    // The rule-set tag is what makes the static_cast valid; a model with no rules or with another
    // rule set gives null.
    return rules && rules->RuleSet() == MatchRuleSet::NightAndDay ? static_cast<NightDayMatch*>(rules) : nullptr;
}

const Command::PlayerMessageHandlerTable& NightDayMatch::MessageHandlers() const { return NightDayFlow::MessageHandlers(); }

const TimersConfig& NightDayMatch::Timers() const
{
    // The configured timers are used only if both the configuration and its timers exist;
    // otherwise the shared default object is returned, so the reference is valid either way.
    if (settings.gameConfig && settings.gameConfig->timersConfig) return *settings.gameConfig->timersConfig;
    return DefaultTimers();
}

const LastMoveConfig* NightDayMatch::LastMoves() const
{
    return settings.gameConfig ? settings.gameConfig->lastMoveConfig.get() : nullptr;
}

int NightDayMatch::LocalId() const { return model.playerController->localPlayerId; }

bool NightDayMatch::IsHost() const { return model.agentCommandRouter && model.agentCommandRouter->IsLocalPlayerHost(); }

bool NightDayMatch::IsDeserter(int id) const
{
    const auto& deserters = model.playerController->deserterIds;
    return std::find(deserters.begin(), deserters.end(), id) != deserters.end();
}

bool NightDayMatch::CanAct(int id) const { return model.playerController->IsPlayerInGame(id) && !IsDeserter(id); }

bool NightDayMatch::SendMatchResults()
{
    if (!IsHost()) return false;
    Debug::Log("Sending Results To Server...");
    return statsSender->SendMatchResults(model.matchStatsData);
}

void NightDayMatch::SetupFailed(const std::string& reason)
{
    if (IsHost()) {
        Debug::LogError("[NightDayMatch] set-up failed: " + reason + "; the match does not start");
        setupFailed_ = true;
        // Only the host ends the game and raises the flag. A client keeps its match open, since
        // the host's state may still repair it.
        model.SetGameEnded();
        return;
    }
    Debug::LogError("[NightDayMatch] set-up failed: " + reason + "; asking the host for its state");
    if (requestHostState)
        requestHostState();
    else
        Debug::LogError("[NightDayMatch] no way to ask the host for its state is bound");
}

}  // namespace BoardGame::Logic
