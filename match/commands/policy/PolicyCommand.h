#pragma once
// The base of the policy-card commands: the record, the game model and the steps every
// command of the family shares (its match, the local agent, the ports, finishing once).
#include <memory>
#include <string>
#include <utility>

#include "match/commands/CommandRegistry.h"
#include "match/commands/policy/PolicyCardMatch.h"
#include "match/engine/BasicCommand.h"
#include "match/engine/CommandFlow.h"
#include "match/engine/GameModel.h"
#include "platform/core/Debug.h"

namespace BoardGame::Kovra::Port {
class ICommonPort;
class IPlayerSelectionPort;
}  // namespace BoardGame::Kovra::Port

namespace BoardGame::Command {

template <typename TData>
class PolicyCommand : public BasicCommand<TData> {
public:
    using Base = BasicCommand<TData>;
    using Base::data;
    using Base::gameModel;

    PolicyCommand() = default;
    PolicyCommand(Logic::GameModel* model, TData record) : Base(model, std::move(record)) {}

    // The name literal of the opcode's kind.
    std::string GetCommandName() const override
    {
        const CommandKind* kind = CommandRegistry::Find(data.opCode);
        return kind ? std::string(kind->commandName) : std::string("PolicyCommand");
    }

    // Finishing twice has no further effect.
    void Done()
    {
        if (!this->isFinished) this->Finish();
    }

protected:
    // A fresh record with the host's three numbers and the opcode's name literal.
    static TData NewData(Logic::GameModel& model, OpCode opCode)
    {
        Logic::CommandNumbers n = model.commandFlow->NextNumbers();
        return CommandRegistry::MakeData<TData>(opCode, n.commandNumber, n.dayNumber, n.receiveCommandNumber);
    }

    Logic::PolicyCardMatch& Match() const
    {
        Logic::PolicyCardMatch* match = Logic::PolicyCardMatch::Of(*gameModel);
        if (!match) throw std::logic_error("policy-card command without a policy-card match");
        return *match;
    }
    Kovra::Port::ICommonPort* Common() const { return gameModel->commonPort; }
    Kovra::Port::IPlayerSelectionPort* Selection() const { return gameModel->playerSelectionPort; }
    int LocalId() const { return gameModel->playerController->localPlayerId; }
    // Without a port the command cannot wait for one: it goes on at once.
    bool NoPort(const void* port) const
    {
        if (port) return false;
        Platform::Debug::LogWarning("[" + GetCommandName() + "] no port bound; finishing at once");
        return true;
    }
};

}  // namespace BoardGame::Command
