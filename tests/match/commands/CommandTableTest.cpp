/*
 * Checks that the shared, policy-card and night-and-day command tables agree with the registry,
 * and that the factory picks the command class from the rule set of the model it is given. The
 * first test walks the registry and looks up each kind in the three tables; the second feeds the
 * same encoded text to two models and compares the classes that come back. Together they hold the
 * split in which an opcode fixes the record while the rule set fixes the behaviour.
 */
#include <gtest/gtest.h>

#include <set>
#include <string>
#include <typeinfo>

#include "match/commands/CommandRegistry.h"
#include "match/commands/nightday/NightDayCommands.h"
#include "match/commands/policy/MatchSetupCommands.h"
#include "match/engine/CommandFactory.h"
#include "match/engine/GameModel.h"
#include "tests/match/commands/RecordSamples.h"

namespace BoardGame::Command {
namespace {

using Logic::GameModel;
using Logic::MatchRuleSet;

// The registry decodes by opcode alone, so an opcode in two tables must mean the same record.
TEST(CommandTableTest, AnOpcodeInTwoTablesHasOneRecordNameTraitAndCap)
{
    // Pointers to the tables themselves, so one loop can treat the three alike.
    const CommandTable* tables[] = {&SharedCommandTable(), &PolicyCardCommandTable(), &NightDayCommandTable()};
    std::set<int> inBoth;
    for (const CommandKind& kind : CommandRegistry::All()) {
        SCOPED_TRACE(std::string(kind.commandClass));
        // Counts in how many tables the opcode occurs: none is an error, one is the normal case,
        // and two is allowed just for the opcodes listed at the end.
        int rows = 0;
        for (const CommandTable* table : tables) {
            const CommandKind* row = table->Find(kind.opCode);
            // A missing row is normal here, as a rule set lists its own commands; the count after
            // the loop catches a kind that no table has.
            if (!row) continue;
            ++rows;
            EXPECT_EQ(row->dataType, kind.dataType);
            EXPECT_EQ(row->commandName, kind.commandName);
            EXPECT_EQ(row->hasHostTimeout, kind.hasHostTimeout);
            EXPECT_EQ(row->maxTextSize, kind.maxTextSize);
            EXPECT_EQ(row->hostOnly, kind.hostOnly);
        }
        EXPECT_GE(rows, 1);
        if (rows > 1) inBoth.insert(static_cast<int>(kind.opCode));
        // A shared command is in no rule set's table.
        if (SharedCommandTable().Find(kind.opCode)) EXPECT_EQ(rows, 1);
    }
    const std::set<int> shared = {static_cast<int>(OpCode::SetupGame), static_cast<int>(OpCode::StartGame),
                                  static_cast<int>(OpCode::ActivateVoice), static_cast<int>(OpCode::FinishGame),
                                  static_cast<int>(OpCode::ChangeGameState)};
    // The comparison is exact in both directions. Adding an opcode to a second rule set fails here
    // until it is listed, and so does removing one of the five from either table.
    EXPECT_EQ(inBoth, shared);
}

// The opcode and text are the same in both calls, so the model's rule set is the one thing that
// can lead to a different class.
TEST(CommandTableTest, TheFactoryMakesTheClassOfTheModelsRuleSet)
{
    GameModel policy(MatchRuleSet::PolicyCard), nightDay(MatchRuleSet::NightAndDay);
    // The text is copied out of the temporary optional, so it stays valid for both Create calls
    // after this statement ends.
    const auto setup = *CommandRegistry::Encode(CommandRegistry::MakeData<SetupGameCommandData>(OpCode::SetupGame, 1, 0, 0));
    auto a = Logic::CommandFactory::Create(policy, 0, setup, 0);
    auto b = Logic::CommandFactory::Create(nightDay, 0, setup, 0);
    ASSERT_NE(a, nullptr);
    ASSERT_NE(b, nullptr);
    EXPECT_NE(dynamic_cast<SetupGameCommand*>(a.get()), nullptr);
    EXPECT_NE(dynamic_cast<NightDay::SetupGameCommand*>(b.get()), nullptr);

    // A kind of the other rule set is refused; a shared one is made for both.
    const auto night = *CommandRegistry::Encode(
        CommandRegistry::MakeData<HandleNightCommandData>(OpCode::HandleNight, 2, 1, 0));
    // HandleNight can be decoded by the registry, since that works by opcode alone, so the refusal
    // has to come from the policy-card rule set having no such command.
    EXPECT_EQ(Logic::CommandFactory::Create(policy, static_cast<int>(OpCode::HandleNight), night, 0), nullptr);
    EXPECT_NE(Logic::CommandFactory::Create(nightDay, static_cast<int>(OpCode::HandleNight), night, 0), nullptr);
    const auto react = *CommandRegistry::Encode(
        CommandRegistry::MakeData<SendReactCommandData>(OpCode::SendReact, 3, 1, 0));
    // The list holds pointers because an initializer list of the models themselves would copy
    // them.
    for (GameModel* model : {&policy, &nightDay})
        EXPECT_NE(Logic::CommandFactory::Create(*model, static_cast<int>(OpCode::SendReact), react, 1), nullptr);
}

}  // namespace
}  // namespace BoardGame::Command
