#pragma once
// The rule set playing on one game model: the policy-card or the night-and-day match. The
// model holds it in one slot, so that a command reaches its rule set through the model it
// already has; nothing looks a match up in a table of its own.
#include "match/commands/CommandTable.h"
#include "match/commands/messages/PlayerMessageKinds.h"

namespace BoardGame::Logic {

enum class MatchRuleSet;
class StrategyActionManager;
class TimersConfig;

class IMatchRules {
public:
    virtual ~IMatchRules() = default;

    virtual MatchRuleSet RuleSet() const = 0;
    // The rule set's commands (the shared ones are in the shared table).
    virtual const Command::CommandTable& Commands() const = 0;
    // The rule set's handler of each player-message kind its host acts on.
    virtual const Command::PlayerMessageHandlerTable& MessageHandlers() const = 0;
    // The host's dispatch of accepted player messages to those handlers.
    virtual StrategyActionManager& Strategy() = 0;
    virtual const TimersConfig& Timers() const = 0;
    // The statistics record (6969): sent by the host, once. False when this agent does not
    // send it.
    virtual bool SendMatchResults() = 0;
    virtual bool HasSentMatchResults() const = 0;
    // Whether the local player may chat now (a rule set without chat: never).
    virtual bool IsChatActivationAllowed() const { return false; }
    // Switches the in-match chat, through the registered chat switch when there is one.
    virtual void SetChatActive(bool) {}
};

}  // namespace BoardGame::Logic
