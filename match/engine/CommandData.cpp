/*
 * Converts a command's base record to JSON and back, using the same five keys both ways.
 * ToJsonText starts an empty object and lets the virtual ToJson fill it, while FromJson checks its
 * whole input before it changes the record.
 */
#include "match/engine/CommandData.h"

#include <charconv>

namespace BoardGame::Command {

CommandData::CommandData(std::string_view commandName, int number, int day, int receive)
    : commandNumber(number), dayNumber(day), receiveCommandNumber(receive)
{
    // Mirrors the original float parse of the name; every literal in use is a word.
    float value = 0.0f;
    auto first = commandName.data();
    auto last = commandName.data() + commandName.size();
    auto [ptr, ec] = std::from_chars(first, last, value);
    // The whole name has to parse: "12.5" sets 12.5, while "12s" stops before the end and leaves
    // 0.
    if (ec == std::errc() && ptr == last && !commandName.empty()) commandTimer = value;
}

using Foundation::JsonSerializer;

void CommandData::ToJson(Json& out) const
{
    JsonSerializer::Write(out, "commandTimer", commandTimer);
    JsonSerializer::Write(out, "commandNumber", commandNumber);
    JsonSerializer::Write(out, "opCode", static_cast<int>(opCode));
    JsonSerializer::Write(out, "dayNumber", dayNumber);
    JsonSerializer::Write(out, "receiveCommandNumber", receiveCommandNumber);
}

bool CommandData::FromJson(const Json& in)
{
    if (!in.is_object()) return false;
    float timer = 0;
    int number = 0, code = 0, day = 0, receive = 0;
    // Values land in locals first, so a refused text leaves the record as it was. The opcode is
    // tested before the cast below turns it into an OpCode.
    if (!JsonSerializer::Read(in, "commandTimer", timer) ||
        !JsonSerializer::Read(in, "commandNumber", number) ||
        !JsonSerializer::Read(in, "opCode", code) || !IsDefinedOpCode(code) ||
        !JsonSerializer::Read(in, "dayNumber", day) ||
        !JsonSerializer::Read(in, "receiveCommandNumber", receive))
        return false;
    commandTimer = timer;
    commandNumber = number;
    opCode = static_cast<OpCode>(code);
    dayNumber = day;
    receiveCommandNumber = receive;
    return true;
}

std::string CommandData::ToJsonText() const
{
    Json j = Json::object();
    // Virtual call, so a derived record's own keys reach the text too.
    ToJson(j);
    return j.dump();
}

}  // namespace BoardGame::Command
