#pragma once
// The base of every command's data record. Records write their fields as one JSON object,
// base fields first, keys spelled exactly as on the wire.
#include <string>
#include <string_view>

#include "foundation/JsonSerializer.h"

#include "match/commands/OpCode.h"

namespace BoardGame::Command {

using Json = Foundation::Json;

class CommandData {
public:
    float commandTimer = 0.0f;
    int commandNumber = 0;
    OpCode opCode = OpCode::SetupGame;
    int dayNumber = 0;
    int receiveCommandNumber = 0;

    CommandData() = default;
    // A name literal that reads as a decimal number becomes commandTimer; words leave it 0.
    CommandData(std::string_view commandName, int commandNumber, int dayNumber,
                int receiveCommandNumber);
    virtual ~CommandData() = default;
    CommandData(const CommandData&) = default;
    CommandData& operator=(const CommandData&) = default;

    virtual void SetOpCode(OpCode code) { opCode = code; }
    virtual void SetDayNumber(int day) { dayNumber = day; }
    OpCode GetOpCode() const { return opCode; }

    // Records override both and call the base first (the shared serializer's record form).
    // FromJson answers false on a missing or wrongly typed key or an undefined opcode.
    virtual void ToJson(Json& out) const;
    virtual bool FromJson(const Json& in);

    std::string ToJsonText() const;
};

}  // namespace BoardGame::Command
