#pragma once
// Every command kind of the rule sets' tables by opcode: names, traits and the factory of its
// data record.
// Decoding a received text happens here, inside one boundary: a text that is too large,
// malformed, truncated, wrongly typed, out of range, or whose opcode has no command kind is
// logged with its opcode and size and dropped. Decode never throws and never hands out a
// partly read record.
#include <cstddef>
#include <memory>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <typeindex>

#include "match/commands/CommandTable.h"
#include "match/commands/OpCode.h"
#include "match/engine/CommandData.h"

namespace BoardGame::Command {

class CommandRegistry {
public:
    static constexpr size_t DefaultMaxTextSize = Command::DefaultMaxTextSize;
    static constexpr size_t StateMaxTextSize = Command::StateMaxTextSize;

    // Every registered kind, by ascending opcode.
    static std::span<const CommandKind> All();
    // Nullptr for an opcode without a command (40, 46, 47, lobby values, anything else).
    static const CommandKind* Find(int opCode);
    static const CommandKind* Find(OpCode opCode) { return Find(static_cast<int>(opCode)); }

    // The received text turned into the record of the opcode's kind, or nullptr (logged).
    // The record's own opCode must equal the wire opcode.
    static std::unique_ptr<CommandData> Decode(int opCode, std::string_view text);

    // Decode, then the record as its concrete type; nullptr when the opcode's kind has
    // another record type.
    template <typename TData>
    static std::unique_ptr<TData> DecodeAs(int opCode, std::string_view text)
    {
        auto data = Decode(opCode, text);
        if (!data) return nullptr;
        const CommandData& record = *data;
        if (std::type_index(typeid(record)) != std::type_index(typeid(TData))) return nullptr;
        return std::unique_ptr<TData>(static_cast<TData*>(data.release()));
    }

    // The wire text of a record. Nullopt (logged) when the record may not be sent: its
    // opcode has no kind, or the record is not the kind's record type (a record that kept
    // opcode 0 without being SetupGame's, as CheckEndGame's does).
    static std::optional<std::string> Encode(const CommandData& data);

    // A fresh record of the opcode's kind with its name literal, the three numbers and the
    // opcode set; nullptr for an opcode without a kind.
    static std::unique_ptr<CommandData> NewData(OpCode opCode, int commandNumber, int dayNumber,
                                                int receiveCommandNumber);

    // The same, typed: TData must be the kind's record type.
    template <typename TData>
    static TData MakeData(OpCode opCode, int commandNumber, int dayNumber, int receiveCommandNumber)
    {
        const CommandKind* kind = Find(opCode);
        TData data(kind ? kind->commandName : std::string_view{}, commandNumber, dayNumber,
                   receiveCommandNumber);
        data.SetOpCode(opCode);
        return data;
    }

    static bool HasHostTimeout(OpCode opCode);
};

}  // namespace BoardGame::Command
