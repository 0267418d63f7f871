/*
 * Checks the tables that drive player message handling, from the list of handled kinds down to the
 * parsed record. The first test collects the kinds of each flow's handler table, compares them
 * with a fixed list, then looks every row up in the shared kind registry to confirm it can be read
 * and checked. The second feeds raw JSON payloads through the reader and inspects the typed
 * record, which may be taken out only after `readable` has proved true.
 */
#include <gtest/gtest.h>

#include <set>

#include "match/commands/messages/HostMessageGuard.h"
#include "match/commands/messages/PlayerMessageKinds.h"
#include "match/commands/nightday/NightDayFlow.h"
#include "match/commands/policy/PolicyCardFlow.h"

using namespace BoardGame::Command;
using BoardGame::Logic::MessageOpcodes;
using BoardGame::Logic::NightDayFlow;
using BoardGame::Logic::PolicyCardFlow;

namespace {

// Collecting into a set would silently swallow a repeated kind, so the result of each insert is
// checked as well; two rows for kind 20 would fail here even though the set comparison still
// passed.
std::set<int> Kinds(const PlayerMessageHandlerTable& table)
{
    std::set<int> kinds;
    for (const auto& row : table.Rows()) {
        EXPECT_TRUE(kinds.insert(static_cast<int>(row.kind)).second) << "kind " << static_cast<int>(row.kind) << " twice";
        EXPECT_NE(row.act, nullptr);
    }
    return kinds;
}

// The kinds each host acts on; every other kind is kept in the history and starts no step.
TEST(PlayerMessageTableTest, EachRuleSetHandlesItsKindsAndEveryHandledKindIsReadAndChecked)
{
    const std::set<int> policy{20, 24, 25, 26, 27, 28, 29, 30, 31, 32, 33, 34, 35, 36, 37};
    // Kind 7 is absent on purpose of the comparison: adding a handler for it fails the test until
    // this list changes too. Kind 20 is in both lists.
    const std::set<int> nightDay{0, 1, 2, 3, 4, 5, 6, 8, 9, 10, 11, 12, 13, 14, 15, 16, 17, 18, 19, 20};
    EXPECT_EQ(Kinds(PolicyCardFlow::MessageHandlers()), policy);
    EXPECT_EQ(Kinds(NightDayFlow::MessageHandlers()), nightDay);
    // A handled kind without a reader would never reach its handler.
    for (const auto* table : {&PolicyCardFlow::MessageHandlers(), &NightDayFlow::MessageHandlers()})
        for (const auto& row : table->Rows()) {
            const auto* kind = FindPlayerMessageKind(row.kind);
            // Must stop the test on null, since the next checks dereference the pointer.
            ASSERT_NE(kind, nullptr) << static_cast<int>(row.kind);
            EXPECT_NE(kind->read, nullptr);
            EXPECT_NE(kind->check, nullptr);
        }
    // Chat and history requests name no player: no row, accepted by every check.
    EXPECT_EQ(FindPlayerMessageKind(MessageOpcodes::ChatMessage), nullptr);
    // A number outside both lists must give null from the lookup.
    EXPECT_EQ(FindPlayerMessageKind(static_cast<MessageOpcodes>(99)), nullptr);
}

// The payload forms a kind accepts, read once into the record every later stage uses.
TEST(PlayerMessageTableTest, PayloadsAreReadIntoTheKindsRecord)
{
    auto read = [](MessageOpcodes kind, const std::string& payload) {
        MessageCommandData data;
        data.messageOpcode = kind;
        data.message = payload;
        return ReadPlayerMessage(data);
    };
    // A quoted number is accepted, and the one id fills both sender and speaker.
    auto voice = read(MessageOpcodes::ActivateVoice, R"({"playerId":"3"})");
    ASSERT_TRUE(voice.readable);
    EXPECT_EQ(voice.As<ActivateVoiceRecord>().sender, 3);
    EXPECT_EQ(voice.As<ActivateVoiceRecord>().speaker, 3);
    auto legacy = read(MessageOpcodes::ActivateVoice, R"({"Item1":true,"Item2":4,"Item3":false})");
    ASSERT_TRUE(legacy.readable);
    EXPECT_EQ(legacy.As<ActivateVoiceRecord>().sender, 4);
    EXPECT_EQ(legacy.As<ActivateVoiceRecord>().speaker, -1) << "the older form ends nobody's turn";
    // A boolean id must be refused, not converted to 1.
    EXPECT_FALSE(read(MessageOpcodes::ActivateVoice, R"({"playerId":true})").readable);

    auto reserve = read(MessageOpcodes::ReserveVoiceChat, R"({"playerId":"2","isPlayerReserve":false})");
    ASSERT_TRUE(reserve.readable);
    EXPECT_EQ(reserve.As<VoiceRequestRecord>().playerId, 2);
    EXPECT_TRUE(reserve.As<VoiceRequestRecord>().named);
    EXPECT_FALSE(reserve.As<VoiceRequestRecord>().isReserve);
    auto shortForm = read(MessageOpcodes::CancelVoiceChatReserve, R"({"Item1":5})");
    ASSERT_TRUE(shortForm.readable);
    EXPECT_EQ(shortForm.As<VoiceRequestRecord>().playerId, 5);
    // `named` tells the two forms apart: false for Item1, true for playerId above.
    EXPECT_FALSE(shortForm.As<VoiceRequestRecord>().named);
    // The whole string must be numeric; a prefix parse would wrongly yield 2.
    EXPECT_FALSE(read(MessageOpcodes::ReserveVoiceChat, R"({"playerId":"2x","isPlayerReserve":true})").readable);

    auto recharge = read(MessageOpcodes::RechargeSpeechTime,
                         R"({"playerId":"1","currency":{"id":7,"type":1,"name":"c","priority":0,"image":"i","extra":2}})");
    ASSERT_TRUE(recharge.readable);
    EXPECT_EQ(recharge.As<RechargeRecord>().playerId, 1);
    // The default is 0, so getting 2 proves the extra field survived.
    EXPECT_EQ(recharge.As<RechargeRecord>().currency.value.value("extra", 0), 2) << "the currency goes on as sent";

    // Malformed JSON must come back as unreadable; an escaping exception would fail the test.
    EXPECT_FALSE(read(MessageOpcodes::ElectionVote, "{oops").readable);
    EXPECT_FALSE(read(MessageOpcodes::ChatMessage, "{}").readable) << "a kind without a row has no record";
}

}  // namespace
