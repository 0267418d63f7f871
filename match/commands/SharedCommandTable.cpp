// The commands of both rule sets: the player's message to the host, the reaction, the game
// data for a rejoined player and the empty command.
#include "match/commands/CommandTable.h"
#include "match/commands/messages/MessageCommand.h"
#include "match/engine/BasicCommand.h"
#include "match/engine/SendGameDataCommand.h"
#include "platform/core/Debug.h"

namespace BoardGame::Command {

namespace {

// A player's commands carry who sent them.
template <typename TCommand, typename TData>
std::shared_ptr<ICommand> MakeWithSender(Logic::GameModel& model, std::unique_ptr<CommandData> record, int sender)
{
    // A null record and a record of another type both end as a null cast, so the caller gets a
    // null pointer instead of a command.
    auto* typed = dynamic_cast<TData*>(record.get());
    if (!typed) return nullptr;
    // record owns the object behind typed and is destroyed once this call is over, so the new
    // command has to hold its own copy of the data, not a reference.
    return std::make_shared<TCommand>(&model, *typed, sender);
}

// 44 does nothing; its record keeps only the base fields.
std::shared_ptr<ICommand> MakeEmpty(Logic::GameModel& model, std::unique_ptr<CommandData> record, int)
{
    EmptyCommandData data;
    // Assigning through the base reference copies just the CommandData part, so whatever a derived
    // record adds is dropped.
    static_cast<CommandData&>(data) = *record;
    return std::make_shared<EmptyCommand>(&model, data);
}

}  // namespace

// rows_ is a view and index_ points into the same storage, so the rows must outlive the table. If
// two rows share an opcode, the later one wins.
CommandTable::CommandTable(std::span<const CommandKind> rows) : rows_(rows)
{
    for (const CommandKind& row : rows_) index_[static_cast<size_t>(row.opCode)] = &row;
}

const CommandKind* CommandTable::Find(int opCode) const
{
    // Checked while still an int: cast first, -1 would become a huge index.
    if (opCode < 0 || opCode >= static_cast<int>(index_.size())) return nullptr;
    return index_[static_cast<size_t>(opCode)];
}

const CommandTable& SharedCommandTable()
{
    // Both objects are static, the rows first, because the table keeps pointers into them. They
    // are built once, on the first call.
    static const CommandKind rows[] = {
        MakeCommandKind<MessageCommand, MessageCommandData>(OpCode::MessageCommand, "MessageCommand",
                                                            "MessageCommandData", "MessageCommand", false,
                                                            DefaultMaxTextSize, true,
                                                            &MakeWithSender<MessageCommand, MessageCommandData>),
        PARDAVEL_COMMAND_ROW(SendGameData, SendGameDataCommand, SendGameDataCommandData, "SendGameData", false,
                             StateMaxTextSize),
        MakeCommandKind<SendReactCommand, SendReactCommandData>(OpCode::SendReact, "SendReactCommand",
                                                                "SendReactCommandData", "SendReactCommand", false,
                                                                DefaultMaxTextSize, false,
                                                                &MakeWithSender<SendReactCommand, SendReactCommandData>),
        MakeCommandKind<EmptyCommand, EmptyCommandData>(OpCode::EmptyCommand, "EmptyCommand", "EmptyCommandData",
                                                        "EmptyCommand", true, DefaultMaxTextSize, false, &MakeEmpty),
    };
    static const CommandTable table(rows);
    return table;
}

}  // namespace BoardGame::Command
