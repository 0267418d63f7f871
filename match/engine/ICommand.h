#pragma once
// The command interface. Primary names as the opcode table uses them; the older family's
// names (GetCommandOpCode, GetName, IsGameFlowCommand) are aliases of the same slots.
#include <functional>
#include <string>

#include "match/commands/OpCode.h"

namespace BoardGame::Command {

// What a command learns when a player drops out while it runs.
struct DisconnectPlayerData {
    int playerId = -1;
};

class ICommand {
public:
    virtual ~ICommand() = default;

    virtual OpCode GetOpCode() const = 0;
    virtual int GetDayNumber() const = 0;
    virtual std::string GetCommandName() const = 0;
    virtual bool IsFinished() const = 0;
    // Marks the command finished without running its completion.
    virtual void FakeFinish() = 0;
    virtual void SetOnComplete(std::function<void()> onComplete) = 0;
    virtual void SetNumber(int) {}  // kept for the older family; nothing calls it
    virtual void Execute() = 0;
    virtual void SpareStepA() {}
    virtual void SpareStepB() {}
    // True for commands of the game flow: the host's time-out runs their OnHostTimeout.
    virtual bool HasHostTimeout() const { return true; }
    virtual void SpareStepC() {}
    virtual void OnHostTimeout() {}
    virtual void OnPlayerDisconnected(const DisconnectPlayerData&) {}

    // The number the host's command manager gave the command.
    virtual int Number() const = 0;
    // The text sent on the wire: the JSON of the data record.
    virtual std::string ToString() const = 0;

    int GetCommandOpCode() const { return static_cast<int>(GetOpCode()); }
    std::string GetName() const { return GetCommandName(); }
    bool IsGameFlowCommand() const { return HasHostTimeout(); }
};

// Board-power commands: the command manager runs ExecuteAction right after Execute.
class IBoardActionHook {
public:
    virtual ~IBoardActionHook() = default;
    virtual void ExecuteAction() = 0;
};

}  // namespace BoardGame::Command
