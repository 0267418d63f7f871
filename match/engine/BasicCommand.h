#pragma once
// Command bases. BasicCommand<> holds the completion state; BasicCommand<TData> adds the data
// record and the game model and answers the record-backed operations.
#include <functional>
#include <string>
#include <type_traits>

#include "match/engine/CommandData.h"
#include "match/engine/ICommand.h"

namespace BoardGame::Logic {
class GameModel;
}

namespace BoardGame::Command {

template <typename TData = void>
class BasicCommand;

template <>
class BasicCommand<void> : public ICommand {
public:
    std::function<void()> onComplete;
    bool isFinished = false;

    // Sets the flag, then tells whoever waits (the invoker, the host's flow).
    void Finish()
    {
        isFinished = true;
        if (onComplete) {
            auto callback = onComplete;  // the callback may replace onComplete
            callback();
        }
    }
    // Marks the command done without telling anyone.
    void FakeFinish() override { isFinished = true; }

    bool IsFinished() const override { return isFinished; }
    void SetOnComplete(std::function<void()> callback) override { onComplete = std::move(callback); }
    std::string GetCommandName() const override { return "BasicCommand"; }
};

template <typename TData>
class BasicCommand : public BasicCommand<void> {
    static_assert(std::is_base_of_v<CommandData, TData>, "TData must derive from CommandData");

public:
    TData data;
    Logic::GameModel* gameModel = nullptr;

    BasicCommand() = default;
    // Receiving form: the model and the decoded record.
    BasicCommand(Logic::GameModel* model, TData record) : data(std::move(record)), gameModel(model) {}

    OpCode GetOpCode() const override { return data.opCode; }
    int GetDayNumber() const override { return data.dayNumber; }
    int Number() const override { return data.commandNumber; }
    std::string ToString() const override { return data.ToJsonText(); }

    const TData& GetData() const { return data; }
};

// The record of opcode 44: the base fields only.
class EmptyCommandData : public CommandData {
public:
    using CommandData::CommandData;
};

// Opcode 44: does nothing and finishes at once.
class EmptyCommand : public BasicCommand<EmptyCommandData> {
public:
    EmptyCommand(int commandNumber, int dayNumber, int receiveCommandNumber, Logic::GameModel* model)
    {
        gameModel = model;
        data = EmptyCommandData("EmptyCommand", commandNumber, dayNumber, receiveCommandNumber);
        data.SetOpCode(OpCode::EmptyCommand);
    }
    EmptyCommand(Logic::GameModel* model, EmptyCommandData record)
        : BasicCommand<EmptyCommandData>(model, std::move(record)) {}

    void Execute() override { Finish(); }
    std::string GetCommandName() const override { return "EmptyCommand"; }
};

}  // namespace BoardGame::Command
