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
    if (ec == std::errc() && ptr == last && !commandName.empty()) commandTimer = value;
}

void CommandData::WriteJson(Json& out) const
{
    out["commandTimer"] = commandTimer;
    out["commandNumber"] = commandNumber;
    out["opCode"] = static_cast<int>(opCode);
    out["dayNumber"] = dayNumber;
    out["receiveCommandNumber"] = receiveCommandNumber;
}

void CommandData::ReadJson(const Json& in)
{
    commandTimer = in.at("commandTimer").get<float>();
    commandNumber = in.at("commandNumber").get<int>();
    int code = in.at("opCode").get<int>();
    if (!IsDefinedOpCode(code)) throw std::out_of_range("opCode " + std::to_string(code));
    opCode = static_cast<OpCode>(code);
    dayNumber = in.at("dayNumber").get<int>();
    receiveCommandNumber = in.at("receiveCommandNumber").get<int>();
}

std::string CommandData::ToJsonText() const
{
    Json j = Json::object();
    WriteJson(j);
    return j.dump();
}

}  // namespace BoardGame::Command
