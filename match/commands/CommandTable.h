#pragma once
// Command kinds as tables: one row per command with its opcode, command and record classes,
// the name literal the host gives the record, the host-time-out trait and the text cap. Each
// rule set has one table, and the commands both rule sets share (player messages, reactions,
// game data, the empty command) have one more. The tables are constant: a model finds its
// rule set's table through the rule set it holds.
#include <array>
#include <cstddef>
#include <memory>
#include <span>
#include <string_view>
#include <typeindex>
#include <typeinfo>
#include <utility>

#include "match/commands/OpCode.h"
#include "match/engine/CommandData.h"

namespace BoardGame::Logic {
class GameModel;
}

namespace BoardGame::Command {

class ICommand;

// Wraps a decoded record in its command class; null when the record is not of the row's type.
using MakeCommand = std::shared_ptr<ICommand> (*)(Logic::GameModel& model, std::unique_ptr<CommandData> record,
                                                  int senderLogicalId);

struct CommandKind {
    OpCode opCode;
    std::string_view commandClass;  // the command class decoded for this opcode
    std::string_view dataClass;     // its data record
    std::string_view commandName;   // the name literal the host gives the record
    // Game-flow command: the host's time-out runs its OnHostTimeout (older name:
    // IsGameFlowCommand).
    bool hasHostTimeout;
    // Only the host decodes it (player messages, opcode 32).
    bool hostOnly;
    // Largest text accepted for this kind, in bytes.
    size_t maxTextSize;
    std::unique_ptr<CommandData> (*create)();
    std::type_index dataType;
    MakeCommand make;
    // A copy of a record of this kind (of the row's record type).
    std::unique_ptr<CommandData> (*copy)(const CommandData&);
};

// Ordinary records are small; the two carriers of a whole packed match state get more.
inline constexpr size_t DefaultMaxTextSize = 256 * 1024;
inline constexpr size_t StateMaxTextSize = 4 * 1024 * 1024;

template <typename TData>
std::unique_ptr<CommandData> CreateRecord()
{
    return std::make_unique<TData>();
}

template <typename TData>
std::unique_ptr<CommandData> CopyRecord(const CommandData& record)
{
    return std::make_unique<TData>(static_cast<const TData&>(record));
}

template <typename TCommand, typename TData>
std::shared_ptr<ICommand> MakeCommandOf(Logic::GameModel& model, std::unique_ptr<CommandData> record, int)
{
    auto* typed = dynamic_cast<TData*>(record.get());
    if (!typed) return nullptr;
    return std::make_shared<TCommand>(&model, std::move(*typed));
}

template <typename TCommand, typename TData>
CommandKind MakeCommandKind(OpCode opCode, std::string_view commandClass, std::string_view dataClass,
                            std::string_view commandName, bool hasHostTimeout, size_t maxTextSize,
                            bool hostOnly = false, MakeCommand make = &MakeCommandOf<TCommand, TData>)
{
    return CommandKind{opCode,      commandClass, dataClass,           commandName,       hasHostTimeout,
                       hostOnly,    maxTextSize,  &CreateRecord<TData>, typeid(TData), make,
                       &CopyRecord<TData>};
}

// A row whose class names are the classes themselves.
#define PARDAVEL_COMMAND_ROW(op, TCommand, TData, name, hostTimeout, cap)                                  \
    ::BoardGame::Command::MakeCommandKind<TCommand, TData>(::BoardGame::Command::OpCode::op, #TCommand, #TData, \
                                                           name, hostTimeout, cap)

// One table's rows, indexed by opcode.
class CommandTable {
public:
    explicit CommandTable(std::span<const CommandKind> rows);
    std::span<const CommandKind> Rows() const { return rows_; }
    // Nullptr for an opcode the table has no row for.
    const CommandKind* Find(int opCode) const;
    const CommandKind* Find(OpCode opCode) const { return Find(static_cast<int>(opCode)); }

private:
    std::span<const CommandKind> rows_;
    std::array<const CommandKind*, kLastMatchOpCode + 1> index_{};
};

// The three tables.
const CommandTable& SharedCommandTable();
const CommandTable& PolicyCardCommandTable();
const CommandTable& NightDayCommandTable();

}  // namespace BoardGame::Command
