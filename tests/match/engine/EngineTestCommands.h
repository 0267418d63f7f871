#pragma once
// Small commands for the engine tests: a record with one field and a command whose Execute runs
// a test-supplied step.
#include <functional>
#include <string>

#include "match/engine/BasicCommand.h"
#include "match/engine/CommandFactory.h"

namespace EngineTest {

using namespace BoardGame::Command;

class ProbeData : public CommandData {
public:
    using CommandData::CommandData;
    std::string note;
    void ToJson(Json& out) const override
    {
        CommandData::ToJson(out);
        out["note"] = note;
    }
    bool FromJson(const Json& in) override
    {
        if (!CommandData::FromJson(in) || !in.contains("note") || !in["note"].is_string()) return false;
        note = in["note"].get<std::string>();
        return true;
    }
};

class ProbeCommand : public BasicCommand<ProbeData> {
public:
    std::function<void(ProbeCommand&)> step;  // default: finish at once
    ProbeCommand(int number, OpCode code, int day = 1, std::function<void(ProbeCommand&)> s = nullptr)
    {
        data = ProbeData("ProbeCommand", number, day, 0);
        data.SetOpCode(code);
        step = std::move(s);
    }
    void Execute() override
    {
        if (step)
            step(*this);
        else
            Finish();
    }
    std::string GetCommandName() const override { return "ProbeCommand"; }
};

// A board power: its ExecuteAction must run right after Execute.
class ProbeBoardCommand : public ProbeCommand, public IBoardActionHook {
public:
    std::function<void()> action;
    using ProbeCommand::ProbeCommand;
    void ExecuteAction() override
    {
        if (action) action();
    }
};

// Puts a test's command class under an opcode and gives the rule set's class back afterwards.
class ScopedMaker {
public:
    ScopedMaker(OpCode code, BoardGame::Logic::CommandFactory::Maker maker)
        : code_(code), previous_(BoardGame::Logic::CommandFactory::Register(code, std::move(maker))) {}
    ~ScopedMaker() { BoardGame::Logic::CommandFactory::Register(code_, std::move(previous_)); }
    ScopedMaker(const ScopedMaker&) = delete;
    ScopedMaker& operator=(const ScopedMaker&) = delete;

private:
    OpCode code_;
    BoardGame::Logic::CommandFactory::Maker previous_;
};

}  // namespace EngineTest
