#include "match/commands/CommandRegistry.h"

#include <algorithm>
#include <array>
#include <exception>
#include <string>
#include <typeinfo>
#include <vector>

#include "foundation/JsonSerializer.h"
#include "match/commands/CommandDataList.h"
#include "match/commands/CommandJson.h"
#include "platform/core/Debug.h"

namespace BoardGame::Command {

namespace {

// Every command kind of the three tables, once per opcode, by ascending opcode. The opcodes both
// rule sets share have the same record, name, trait and cap in both (a test holds them to it).
// Built on first use, so that code running during static initialisation (benchmark
// registration) sees it complete.
std::span<const CommandKind> Kinds()
{
    static const std::vector<CommandKind> kinds = [] {
        std::vector<CommandKind> all;
        for (const CommandTable* table : {&SharedCommandTable(), &PolicyCardCommandTable(), &NightDayCommandTable()})
            for (const CommandKind& row : table->Rows())
                if (std::none_of(all.begin(), all.end(), [&](const CommandKind& k) { return k.opCode == row.opCode; }))
                    all.push_back(row);
        std::sort(all.begin(), all.end(),
                  [](const CommandKind& a, const CommandKind& b) { return a.opCode < b.opCode; });
        return all;
    }();
    return kinds;
}

constexpr int kTableSize = kLastMatchOpCode + 1;

// Index from opcode to row, built once.
const std::array<const CommandKind*, kTableSize>& Index()
{
    static const auto index = [] {
        std::array<const CommandKind*, kTableSize> table{};
        for (const CommandKind& kind : Kinds()) table[static_cast<size_t>(kind.opCode)] = &kind;
        return table;
    }();
    return index;
}

void Drop(int opCode, size_t size, std::string_view why)
{
    Platform::Debug::LogError("[CommandRegistry] dropped command opcode " + std::to_string(opCode) +
                              " (" + std::to_string(size) + " bytes): " + std::string(why));
}

}  // namespace

std::span<const CommandKind> CommandRegistry::All() { return Kinds(); }

const CommandKind* CommandRegistry::Find(int opCode)
{
    if (opCode < 0 || opCode >= kTableSize) return nullptr;
    return Index()[static_cast<size_t>(opCode)];
}

bool CommandRegistry::HasHostTimeout(OpCode opCode)
{
    const CommandKind* kind = Find(opCode);
    return kind != nullptr && kind->hasHostTimeout;
}

namespace {

// Every agent on one bus decodes the same broadcast text in turn, so the last text's parsed
// tree is kept and the others read it instead of parsing the text again. Only successes are
// kept; the records are still read one by one from the shared, unchanged tree.
constexpr size_t kMaxKeptText = 64 * 1024;

std::shared_ptr<const Json> ParsedTree(int opCode, std::string_view text, size_t maxTextSize)
{
    struct LastParsed {
        int opCode = -1;
        std::string text;
        std::shared_ptr<const Json> tree;
    };
    thread_local LastParsed last;
    if (last.tree && last.opCode == opCode && last.text == text) return last.tree;
    auto parsed = JsonSerializer::Parse(text, maxTextSize);
    if (!parsed) {
        Drop(opCode, text.size(), "malformed JSON: " + parsed.error);
        return nullptr;
    }
    auto tree = std::make_shared<const Json>(std::move(*parsed.value));
    if (text.size() <= kMaxKeptText) last = LastParsed{opCode, std::string(text), tree};
    return tree;
}

// Every agent on one bus also reads the same record from that tree: the last record read is
// kept, and the next decode of the same text is a copy of it (reading is a function of the
// text alone). Only successes are kept.
struct LastDecoded {
    int opCode = -1;
    std::string text;
    std::unique_ptr<CommandData> record;
};

}  // namespace

std::unique_ptr<CommandData> CommandRegistry::Decode(int opCode, std::string_view text)
{
    const CommandKind* kind = Find(opCode);
    if (kind == nullptr) {
        Drop(opCode, text.size(), "no command for this opcode");
        return nullptr;
    }
    if (text.size() > kind->maxTextSize) {
        Drop(opCode, text.size(), "text larger than " + std::to_string(kind->maxTextSize) + " bytes");
        return nullptr;
    }
    // The same text as the last one decoded (the next agent of the bus): a copy of its record.
    thread_local LastDecoded last;
    if (last.record && last.opCode == opCode && last.text == text) return kind->copy(*last.record);
    try {
        std::shared_ptr<const Json> tree = ParsedTree(opCode, text, kind->maxTextSize);
        if (!tree) return nullptr;
        const Json& json = *tree;
        if (!json.is_object()) {
            Drop(opCode, text.size(), "record is not an object");
            return nullptr;
        }
        // Strict base fields first: every record, also those whose reader is lenient.
        CommandData base;
        ReadCommandDataBase(base, json);
        if (static_cast<int>(base.opCode) != opCode) {
            Drop(opCode, text.size(),
                 "record carries opcode " + std::to_string(static_cast<int>(base.opCode)));
            return nullptr;
        }
        std::unique_ptr<CommandData> data = kind->create();
        if (auto* strict = dynamic_cast<StrictCommandRecord*>(data.get())) {
            strict->ReadStrict(json);
        } else if (!data->FromJson(json)) {
            Drop(opCode, text.size(), std::string(kind->dataClass) + ": wrong shape");
            return nullptr;
        }
        if (text.size() <= kMaxKeptText) last = LastDecoded{opCode, std::string(text), kind->copy(*data)};
        return data;
    } catch (const std::exception& e) {
        Drop(opCode, text.size(), std::string(kind->dataClass) + ": " + e.what());
    } catch (...) {
        Drop(opCode, text.size(), std::string(kind->dataClass) + ": unknown error");
    }
    return nullptr;
}

std::optional<std::string> CommandRegistry::Encode(const CommandData& data)
{
    const int opCode = static_cast<int>(data.opCode);
    const CommandKind* kind = Find(opCode);
    if (kind == nullptr) {
        Platform::Debug::LogError("[CommandRegistry] refused to send opcode " + std::to_string(opCode) +
                                  ": no command for this opcode");
        return std::nullopt;
    }
    if (std::type_index(typeid(data)) != kind->dataType) {
        Platform::Debug::LogError("[CommandRegistry] refused to send a record as opcode " +
                                  std::to_string(opCode) + ": it is not a " +
                                  std::string(kind->dataClass));
        return std::nullopt;
    }
    try {
        Json json = Json::object();
        data.ToJson(json);
        return JsonSerializer::Dump(json);
    } catch (const std::exception& e) {
        Platform::Debug::LogError("[CommandRegistry] could not write opcode " + std::to_string(opCode) +
                                  ": " + e.what());
        return std::nullopt;
    }
}

std::unique_ptr<CommandData> CommandRegistry::NewData(OpCode opCode, int commandNumber, int dayNumber,
                                                      int receiveCommandNumber)
{
    const CommandKind* kind = Find(opCode);
    if (kind == nullptr) return nullptr;
    std::unique_ptr<CommandData> data = kind->create();
    // Same effect as the base constructor: name literal, then the three numbers.
    const CommandData named(kind->commandName, commandNumber, dayNumber, receiveCommandNumber);
    data->commandTimer = named.commandTimer;
    data->commandNumber = named.commandNumber;
    data->dayNumber = named.dayNumber;
    data->receiveCommandNumber = named.receiveCommandNumber;
    data->SetOpCode(opCode);
    return data;
}

}  // namespace BoardGame::Command
