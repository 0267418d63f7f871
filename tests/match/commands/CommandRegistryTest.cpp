/*
 * Checks the static command table, which ties an opcode to its record type, names and traits, and
 * the JSON codec that works from it. The round-trip test draws its records from
 * Samples::ForEachSample, while the other tests pin single facts: which opcodes have no kind, how
 * names are spelled, which kinds lack a host timeout, and what NewData fills in. Opcodes are often
 * passed as plain ints, so that values outside the table can be tried too. The tests share no
 * state of their own and need no order among themselves.
 */
#include <gtest/gtest.h>

#include <set>
#include <string>

#include "match/commands/CommandRegistry.h"
#include "platform/core/Debug.h"
#include "tests/match/commands/RecordSamples.h"

namespace BoardGame::Command {
namespace {

// Text stands in for a field-by-field comparison: if encoding, decoding and encoding again gives
// the same string, the reader kept what the writer wrote. The opcodes visited are collected and
// compared at the end, because a kind that the sample loop skipped would otherwise pass unnoticed.
TEST(CommandRegistryTest, EveryKindRoundTripsToTheSameText)
{
    std::set<int> seen;
    // A failed ASSERT returns from this lambda alone, so the remaining kinds are still checked.
    Samples::ForEachSample([&](const CommandKind& kind, const CommandData& data) {
        SCOPED_TRACE(std::string(kind.dataClass));
        // Recorded before the first ASSERT, so a kind that fails to encode still counts as visited
        // and does not show up a second time as a missing opcode.
        seen.insert(static_cast<int>(kind.opCode));
        auto first = CommandRegistry::Encode(data);
        ASSERT_TRUE(first.has_value());
        auto decoded = CommandRegistry::Decode(static_cast<int>(kind.opCode), *first);
        ASSERT_NE(decoded, nullptr);
        // typeid of the dereferenced pointer gives the dynamic type, which shows that the opcode
        // selected the right derived record and not just the common base.
        EXPECT_EQ(std::type_index(typeid(*decoded)), kind.dataType);
        auto second = CommandRegistry::Encode(*decoded);
        ASSERT_TRUE(second.has_value());
        EXPECT_EQ(*first, *second);
        // The next agent's decode of the same text: an equal record of its own, which it may change.
        const int op = static_cast<int>(kind.opCode);
        auto again = CommandRegistry::Decode(op, *first);
        ASSERT_NE(again, nullptr);
        EXPECT_NE(again.get(), decoded.get());
        // Changes one decoded record before decoding a third. If Decode handed out a shared
        // object, the shifted number would appear in the third record's text.
        again->commandNumber += 7;
        auto third = CommandRegistry::Decode(op, *first);
        ASSERT_NE(third, nullptr);
        EXPECT_EQ(std::type_index(typeid(*third)), kind.dataType);
        // Compares two optionals, so a failed encoding (empty) also counts as unequal to the first
        // text.
        EXPECT_EQ(CommandRegistry::Encode(*third), first);
        // The same text under another opcode is still checked against it.
        EXPECT_EQ(CommandRegistry::Decode(op == 44 ? 45 : 44, *first), nullptr);
        // Every record carries commandTimer 0: the name literals are words.
        auto json = Json::parse(*first);
        EXPECT_EQ(json["commandTimer"].get<double>(), 0.0);
        EXPECT_EQ(json["opCode"].get<int>(), static_cast<int>(kind.opCode));
        // commandNumber sorts before commandTimer, so this holds only if the keys stay in the
        // order they were written.
        EXPECT_EQ(json.begin().key(), "commandTimer");
    });
    // Every opcode 0..82 that has a class, and nothing else.
    std::set<int> expected;
    // Gives 80 opcodes: the 83 values from 0 to 82 less 40, 46 and 47. A new kind, or a class for
    // one of the gaps, must be entered here.
    for (int op = 0; op <= 82; ++op)
        if (op != 40 && op != 46 && op != 47) expected.insert(op);
    EXPECT_EQ(seen, expected);
    // The set hides duplicates, so the size is checked as well: a second row for an opcode, or a
    // row whose type the samples do not list, would make the table longer than 80.
    EXPECT_EQ(CommandRegistry::All().size(), expected.size());
}

TEST(CommandRegistryTest, OpcodesWithoutAClassHaveNoKind)
{
    // Covers the three gaps below 82, the first value past the end, the lobby opcodes, a negative
    // number and one far out of range.
    for (int op : {40, 46, 47, 83, 88, 173, 174, 176, 178, 184, 186, -1, 1000}) {
        SCOPED_TRACE(op);
        EXPECT_EQ(CommandRegistry::Find(op), nullptr);
        // The text names opcode 40 for each value tried. For 40 itself the argument and the text
        // agree, so there the null result cannot come from a mismatch between them.
        EXPECT_EQ(CommandRegistry::Decode(op, R"({"commandTimer":0.0,"commandNumber":1,"opCode":40,"dayNumber":0,"receiveCommandNumber":0})"), nullptr);
    }
}

// These strings have to match the table letter by letter, including the leading space in "
// WaitForInitialVote", the small first letter of "waitForBeautifulMindSelect" and the spelling
// "UpdateInitalVotes". Tidying one of them in the table breaks this test.
TEST(CommandRegistryTest, TableKeepsNamesThatDifferFromTheOpcode)
{
    struct Row {
        OpCode op;
        const char* commandClass;
        const char* dataClass;
        const char* nameLiteral;
    };
    const Row rows[] = {
        {OpCode::AnnounceInitialVote, "UpdateInitialVotesCommand", "UpdateInitialVotesCommandData", "UpdateInitalVotes"},
        {OpCode::WaitForInitialVote, "WaitForInitialVoteCommand", "WaitForInitialVoteCommandData", " WaitForInitialVote"},
        {OpCode::PresidentDiscardCard, "AnnouncePresidentDiscardCardsCommand", "AnnouncePresidentDiscardCardsCommandData", "PresidentDiscardCards"},
        {OpCode::AnnounceExecutedPlayer, "AnnounceExecuteCommand", "AnnounceExecuteCommandData", "AnnounceExecuteCommand"},
        {OpCode::AnnouncePresidentVetoConfirmStatus, "AnnouncePresidentVetoConfirmStatusCommand", "AnnouncePresidentConfirmStatusCommandData", "AnnouncePresidentVetoConfirmStatusCommand"},
        {OpCode::AnnounceInspectedPlayerCard, "AnnounceInspectPlayerCardCommand", "AnnounceInspectPlayerCommandData", "AnnounceInspectPlayerCardCommand"},
        {OpCode::AnnounceSelectedPlayerPartyToPresident, "AnnounceSelectedPlayerForInspectCommand", "AnnounceSelectedPlayerForInspectCommandData", "AnnounceSelectedPlayerForInspectCommand"},
        {OpCode::WaitForPresidentSelectPlayerPartyType, "WaitForPresidentDeclaresPlayerPartyTypeCommand", "WaitForPresidentDeclaresPlayerPartyTypeCommandData", "WaitForPresidentDeclaresPlayerPartyTypeCommand"},
        {OpCode::WaitForPlayerReserveVoiceChat, "WaitForPlayerReserveVoiceChat", "WaitForPlayerReserveVoiceChatCommandData", "WaitForPlayerReserveVoiceChat"},
        {OpCode::ShuffleCards, "ShuffleCommand", "ShuffleCommandData", "ShuffleCommand"},
        {OpCode::WaitForChangeChancellor, "WaitForChangeChancellorCandidateCommand", "WaitForChangeChancellorCandidateCommandData", "WaitForChangeChancellorCandidateCommand"},
        {OpCode::AnnounceRechargeSpeechTimeForVoiceChat, "AnnounceRechargePlayerSpeechTimeForVoiceChatCommand", "AnnounceRechargePlayerSpeechTimeForVoiceChatCommandData", "AnnounceRechargePlayerSpeechTimeForVoiceChatCommand"},
        {OpCode::WaitForBeautifulMindSelect, "WaitForBeautifulMindSelectCommand", "WaitForBeautifulMindSelectCommandData", "waitForBeautifulMindSelect"},
        {OpCode::AnnounceChancellorCandidate, "AnnounceChancellorCandidateCommand", "AnnounceChancellorCandidateCommandData", "AnnounceCancellerCandidate"},
        {OpCode::AnnounceChaosReachedToMaximumCommand, "AnnounceChaosReachedToMaximumCommand", "AnnounceChaosReachedToMaximumCommandData", "AnnounceChaosReachedToMaximumCommandData"},
        {OpCode::CalculateDeserterPlayers, "CalculateDeserterPlayersCommand", "CalculateDeserterPlayersCommandData", "CalculateDeserterPlayersCommandData"},
    };
    for (const Row& row : rows) {
        const CommandKind* kind = CommandRegistry::Find(row.op);
        // The row's class is put in the message because this loop has no SCOPED_TRACE; a missing
        // kind ends the whole test here.
        ASSERT_NE(kind, nullptr) << row.commandClass;
        EXPECT_EQ(kind->commandClass, row.commandClass);
        EXPECT_EQ(kind->dataClass, row.dataClass);
        EXPECT_EQ(kind->commandName, row.nameLiteral);
    }
}

TEST(CommandRegistryTest, HostTimeoutTrait)
{
    // Lists the exceptions, so a newly added kind is expected to have a host timeout unless its
    // opcode is entered here.
    const std::set<int> withoutTimeout = {11, 32, 39, 43, 63, 64, 73, 74, 76, 81, 82};
    for (const CommandKind& kind : CommandRegistry::All()) {
        const int op = static_cast<int>(kind.opCode);
        // count gives 1 for a listed opcode and 0 otherwise. For 11 the expected trait is
        // therefore false, for 12 it is true.
        EXPECT_EQ(kind.hasHostTimeout, !withoutTimeout.count(op)) << op;
    }
    EXPECT_TRUE(CommandRegistry::Find(OpCode::MessageCommand)->hostOnly);
    EXPECT_FALSE(CommandRegistry::Find(OpCode::SendReact)->hostOnly);
}

// Records carry the opcode in their JSON as a number, so these values have to stay fixed even
// though they leave gaps.
TEST(CommandRegistryTest, LobbyOpcodesKeepTheirSparseValues)
{
    EXPECT_EQ(static_cast<int>(OpCode::InLobbyPlayers), 173);
    EXPECT_EQ(static_cast<int>(OpCode::Acknowledge), 174);
    EXPECT_EQ(static_cast<int>(OpCode::PlayersIsReady), 176);
    EXPECT_EQ(static_cast<int>(OpCode::StartMatch), 178);
    EXPECT_EQ(static_cast<int>(OpCode::LeaveLobby), 184);
    EXPECT_EQ(static_cast<int>(OpCode::LobbyDeletion), 186);
    EXPECT_FALSE(IsDefinedOpCode(83));
    // OpCodeName gives the enumerator's own name, which can differ from the command name in the
    // table: there this opcode has "UpdateInitalVotes".
    EXPECT_EQ(OpCodeName(OpCode::AnnounceInitialVote), "AnnounceInitialVote");
    EXPECT_EQ(OpCodeFromName("LobbyDeletion"), OpCode::LobbyDeletion);
}

// The record is built by its constructor and keeps opcode 0, which belongs to SetupGame. Text
// written from it would be read back as a set-up record, so Encode has to compare the record's
// type with the kind and not go by the opcode alone.
TEST(CommandRegistryTest, CheckEndGameRecordIsNeverSentAsSetupGame)
{
    CheckEndGameCommandData data("CheckEndGame", 5, 1, 4);  // keeps opcode 0
    // Has to exist before Encode is called, since the refusal is checked through the logged error.
    Platform::LogCapture log;
    EXPECT_FALSE(CommandRegistry::Encode(data).has_value());
    EXPECT_TRUE(log.Contains(Platform::LogLevel::Error, "refused to send"));
    // The kind of opcode 0 is SetupGame's, and decoding 0 gives its record only.
    EXPECT_EQ(CommandRegistry::Find(0)->dataType, std::type_index(typeid(SetupGameCommandData)));
}

// The three numbers differ from each other, so an exchange of command number, day and received
// number inside NewData would show.
TEST(CommandRegistryTest, NewDataCarriesNameNumbersAndOpcode)
{
    auto data = CommandRegistry::NewData(OpCode::AnnounceInitialVote, 12, 3, 11);
    ASSERT_NE(data, nullptr);
    // NewData returns the record through its base type, so the cast is what proves which derived
    // record was made.
    EXPECT_NE(dynamic_cast<UpdateInitialVotesCommandData*>(data.get()), nullptr);
    EXPECT_EQ(data->opCode, OpCode::AnnounceInitialVote);
    EXPECT_EQ(data->commandNumber, 12);
    EXPECT_EQ(data->dayNumber, 3);
    EXPECT_EQ(data->receiveCommandNumber, 11);
    EXPECT_EQ(data->commandTimer, 0.0f);
    // OpCode::Default has no kind in the table, and the answer is a null pointer that callers must
    // expect.
    EXPECT_EQ(CommandRegistry::NewData(OpCode::Default, 1, 1, 1), nullptr);
}

}  // namespace
}  // namespace BoardGame::Command
