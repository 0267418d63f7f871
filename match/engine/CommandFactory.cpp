/*
 * Turns an opcode and its text into an executable command. Create decodes the text first, then
 * looks for a maker in the thread's overrides, the rule set's table and the shared table, in that
 * order. Refused text, an opcode without a maker and a std::exception thrown while building all
 * end in null, so callers must check the result.
 */
#include "match/engine/CommandFactory.h"

#include <map>

#include "match/commands/CommandRegistry.h"
#include "match/engine/GameModel.h"
#include "match/engine/IMatchRules.h"
#include "platform/core/Debug.h"

namespace BoardGame::Logic {

namespace {

// Tests' makers: per thread, so that matches on other threads never see them.
std::map<int, CommandFactory::Maker>& Overrides()
{
    thread_local std::map<int, CommandFactory::Maker> makers;
    return makers;
}

const Command::CommandTable& RuleSetTable(const GameModel& model)
{
    // The model's rules object decides when there is one; ruleSet is consulted only without it.
    if (const IMatchRules* rules = model.Rules()) return rules->Commands();
    return model.ruleSet == MatchRuleSet::PolicyCard ? Command::PolicyCardCommandTable()
                                                     : Command::NightDayCommandTable();
}

const Command::CommandKind* RowFor(const GameModel& model, int opCode)
{
    // A rule-set row hides a shared row with the same opcode.
    if (const auto* row = RuleSetTable(model).Find(opCode)) return row;
    return Command::SharedCommandTable().Find(opCode);
}

}  // namespace

CommandFactory::Maker CommandFactory::Register(Command::OpCode opCode, Maker maker)
{
    auto& makers = Overrides();
    Maker& slot = makers[static_cast<int>(opCode)];
    Maker previous = std::move(slot);
    slot = std::move(maker);
    // Indexing created the slot, so an empty maker has to be erased again. Putting back an empty
    // previous maker thereby returns the opcode to the tables.
    if (!slot) makers.erase(static_cast<int>(opCode));
    return previous;
}

CommandPtr CommandFactory::Create(GameModel& model, int opCode, std::string_view text, int senderLogicalId)
{
    auto record = Command::CommandRegistry::Decode(opCode, text);
    if (!record) return nullptr;  // the registry logged why
    try {
        auto& overrides = Overrides();
        if (!overrides.empty())
            if (auto it = overrides.find(opCode); it != overrides.end()) {
                // Called through a copy, so a maker that registers another one for its own opcode
                // does not destroy itself while running.
                Maker maker = it->second;
                return maker(model, std::move(record), senderLogicalId);
            }
        const Command::CommandKind* row = RowFor(model, opCode);
        if (!row) {
            Platform::Debug::LogWarning("[CommandFactory] opcode " + std::to_string(opCode) +
                                        " has no command class here; not executed");
            return nullptr;
        }
        return row->make(model, std::move(record), senderLogicalId);
    } catch (const std::exception& e) {
        Platform::Debug::LogError("[CommandFactory] opcode " + std::to_string(opCode) + " (" +
                                  std::to_string(text.size()) + " bytes) could not be built: " + e.what());
        return nullptr;
    }
}

}  // namespace BoardGame::Logic
