#pragma once
// The base of the night-and-day commands: the record, the game model and the steps every
// command of the family shares (its match, the local agent, the ports, finishing once).
#include <memory>
#include <stdexcept>
#include <string>
#include <utility>

#include "match/commands/CommandRegistry.h"
#include "match/commands/nightday/NightDayMatch.h"
#include "match/engine/BasicCommand.h"
#include "match/engine/CommandFlow.h"
#include "match/engine/CommandTime.h"
#include "match/engine/GameModel.h"
#include "platform/core/Debug.h"

namespace BoardGame::Kovra::Port {
class ICommonPort;
class IPlayerSelectionPort;
class IAbilityUsePort;
}  // namespace BoardGame::Kovra::Port

namespace BoardGame::Command {

template <typename TData>
class NightDayCommand : public BasicCommand<TData> {
public:
    using Base = BasicCommand<TData>;
    using Base::data;
    using Base::gameModel;

    NightDayCommand() = default;
    NightDayCommand(Logic::GameModel* model, TData record) : Base(model, std::move(record)) {}

    // The name literal of the opcode's kind.
    std::string GetCommandName() const override
    {
        const CommandKind* kind = CommandRegistry::Find(data.opCode);
        return kind ? std::string(kind->commandName) : std::string("NightDayCommand");
    }

    // Finishing twice has no further effect.
    void Done()
    {
        if (!this->isFinished) this->Finish();
    }

    // A fresh record with the host's three numbers and the opcode's name literal.
    static TData NewData(Logic::GameModel& model, OpCode opCode)
    {
        Logic::CommandNumbers n = model.commandFlow->NextNumbers();
        return CommandRegistry::MakeData<TData>(opCode, n.commandNumber, n.dayNumber, n.receiveCommandNumber);
    }

protected:
    Logic::NightDayMatch& Match() const
    {
        Logic::NightDayMatch* match = Logic::NightDayMatch::Of(*gameModel);
        if (!match) throw std::logic_error("night-and-day command without a night-and-day match");
        return *match;
    }
    ::BoardGame::Kovra::Port::ICommonPort* Common() const { return gameModel->commonPort; }
    Logic::PlayerController& Players() const { return *gameModel->playerController; }
    Logic::CommandFlow& Flow() const { return *gameModel->commandFlow; }
    int LocalId() const { return gameModel->playerController->localPlayerId; }
    static float Spent(Logic::CommandTime::DateTime since) { return Logic::CommandTime::SpentSecondsSince(since); }
    // Without a port the command cannot wait for one: it goes on at once.
    bool NoPort() const
    {
        if (gameModel->commonPort) return false;
        Platform::Debug::LogWarning("[" + GetCommandName() + "] no common port bound; finishing at once");
        return true;
    }
};

}  // namespace BoardGame::Command
