#pragma once
// Wraps a decoded record in its command class. The records and their decoding are the command
// registry's; the classes come from the rule set's table of commands and the shared table. A
// record whose opcode has no row there is not executed.
#include <functional>
#include <memory>
#include <string_view>

#include "match/engine/BasicCommand.h"
#include "match/engine/CommandManager.h"

namespace BoardGame::Logic {

class GameModel;

// A command that only carries its record: what an agent sends that it never executes itself
// (player messages it resends to a new host, the game data for a rejoined player).
class RecordCommand : public Command::BasicCommand<> {
public:
    RecordCommand(std::unique_ptr<Command::CommandData> record, std::string name, bool hasHostTimeout)
        : record_(std::move(record)), name_(std::move(name)), hostTimeout_(hasHostTimeout) {}
    Command::OpCode GetOpCode() const override { return record_->opCode; }
    int GetDayNumber() const override { return record_->dayNumber; }
    int Number() const override { return record_->commandNumber; }
    std::string ToString() const override { return record_->ToJsonText(); }
    std::string GetCommandName() const override { return name_; }
    bool HasHostTimeout() const override { return hostTimeout_; }
    void Execute() override { Finish(); }
    const Command::CommandData& Record() const { return *record_; }

private:
    std::unique_ptr<Command::CommandData> record_;
    std::string name_;
    bool hostTimeout_;
};

class CommandFactory {
public:
    // senderLogicalId: who sent the text (the host for commands, a player for messages).
    using Maker = std::function<CommandPtr(GameModel& model, std::unique_ptr<Command::CommandData> record,
                                           int senderLogicalId)>;

    // A test's own class for an opcode, ahead of the tables, on the calling thread only.
    // Answers the maker it replaced (none when the opcode had none), so a test can put it back.
    static Maker Register(Command::OpCode opCode, Maker maker);

    // Decodes through the registry's boundary, then makes the command from the row of the
    // model's rule-set table (the shared table for the shared commands); null (logged) when
    // the text is refused or the opcode has no command class here.
    static CommandPtr Create(GameModel& model, int opCode, std::string_view text, int senderLogicalId);
};

}  // namespace BoardGame::Logic
