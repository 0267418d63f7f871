/*
 * Checks how command records are read from and written to JSON text, above all that a malformed
 * record is dropped whole and logged. Most tests take a valid sample of one command kind, change
 * one thing in it and decode the result through the registry. Accepted records are encoded again
 * to see what peers would receive. The tests therefore depend on the sample set: a kind without a
 * sample, or a sample with too short a list, breaks the cases that edit it.
 */
#include <gtest/gtest.h>

#include <functional>
#include <string>

#include "match/commands/CommandRegistry.h"
#include "platform/core/Debug.h"
#include "tests/match/commands/RecordSamples.h"

namespace BoardGame::Command {
namespace {

// The sample text of one kind, as JSON to mutate.
Json SampleJson(OpCode op)
{
    // Stays null when no sample has this opcode, which the malformed-input test asserts against
    // before it edits the sample.
    Json out;
    Samples::ForEachSample([&](const CommandKind& kind, const CommandData& data) {
        if (kind.opCode == op) out = Json::parse(*CommandRegistry::Encode(data));
    });
    return out;
}

// Depth 2 gives "[[]]". The brackets balance, so the text is valid JSON and only its depth can be
// the reason to refuse it.
std::string Deep(int depth)
{
    return std::string(static_cast<size_t>(depth), '[') + std::string(static_cast<size_t>(depth), ']');
}

// One malformed input: a label for failure messages, the opcode it is sent under and the function
// that builds its text.
struct BadCase {
    const char* name;
    OpCode op;
    // The sample is passed by reference and may be edited in place; cases that need no sample
    // ignore it.
    std::function<std::string(Json&)> make;  // gets the valid sample, returns the text sent
};

TEST(CommandDecodeTest, MalformedInputIsLoggedWithOpcodeAndSizeAndDropped)
{
    // Each edit should break one rule only, so that a drop can be traced to it. For example, 1LL
    // << 40 is 1099511627776, far above the 32-bit limit of 2147483647, and the oversized roomId
    // alone fills the size limit, so its key and quotes push the text over. Damage that a JSON
    // value cannot hold or dump, such as the 0xFF byte, is applied to the text after dumping.
    const BadCase cases[] = {
        {"empty text", OpCode::StartGame, [](Json&) { return std::string(); }},
        {"not JSON", OpCode::StartGame, [](Json&) { return std::string("SetupGame please"); }},
        {"truncated", OpCode::StartGame, [](Json& j) { auto t = j.dump(); return t.substr(0, t.size() / 2); }},
        {"trailing garbage", OpCode::StartGame, [](Json& j) { return j.dump() + "}"; }},
        {"array, not object", OpCode::StartGame, [](Json&) { return std::string("[1,2,3]"); }},
        {"base field mistyped", OpCode::ChangePresident, [](Json& j) { j["commandNumber"] = "12"; return j.dump(); }},
        {"base field missing", OpCode::ChangePresident, [](Json& j) { j.erase("receiveCommandNumber"); return j.dump(); }},
        {"record opcode differs from wire", OpCode::WaitForInitialVote, [](Json& j) { j["opCode"] = 3; return j.dump(); }},
        {"record opcode undefined", OpCode::WaitForInitialVote, [](Json& j) { j["opCode"] = 99; return j.dump(); }},
        {"own field missing", OpCode::WaitForInitialVote, [](Json& j) { j.erase("remianToBeVoted"); return j.dump(); }},
        {"misspelling corrected by sender", OpCode::WaitForInitialVote, [](Json& j) { j["remainToBeVoted"] = j["remianToBeVoted"]; j.erase("remianToBeVoted"); return j.dump(); }},
        {"int given as text", OpCode::WaitForInitialVote, [](Json& j) { j["toBeVoted"] = "3"; return j.dump(); }},
        {"int with a fraction", OpCode::WaitForInitialVote, [](Json& j) { j["toBeVoted"] = 1.5; return j.dump(); }},
        {"int beyond 32 bits", OpCode::WaitForInitialVote, [](Json& j) { j["toBeVoted"] = 1LL << 40; return j.dump(); }},
        {"date given as number", OpCode::WaitForInitialVote, [](Json& j) { j["utcNow"] = 5; return j.dump(); }},
        {"date not a date", OpCode::WaitForInitialVote, [](Json& j) { j["utcNow"] = "yesterday"; return j.dump(); }},
        {"date beyond the clock's range", OpCode::WaitForInitialVote, [](Json& j) { j["utcNow"] = "0225-12-31T00:00:04.0012345Z"; return j.dump(); }},
        {"date year 9999", OpCode::WaitForInitialVote, [](Json& j) { j["utcNow"] = "9999-12-31T23:59:59.9999999Z"; return j.dump(); }},
        {"timer beyond a float", OpCode::WaitForInitialVote, [](Json& j) { j["commandTimer"] = 1e300; return j.dump(); }},
        {"list given as object", OpCode::WaitForInitialVote, [](Json& j) { j["remianToBeVoted"] = Json::object(); return j.dump(); }},
        {"list item mistyped", OpCode::WaitForInitialVote, [](Json& j) { j["remianToBeVoted"][1] = true; return j.dump(); }},
        {"bool given as number", OpCode::AnnounceHandshakeResult, [](Json& j) { j["isLoopResult"] = 1; return j.dump(); }},
        {"role out of range", OpCode::StartGame, [](Json& j) { j["playerRoles"][0] = 18; return j.dump(); }},
        {"role negative", OpCode::AnnounceBeautifulMind, [](Json& j) { j["beautifulMindData"]["Item2"] = -1; return j.dump(); }},
        {"role given by name", OpCode::StartGame, [](Json& j) { j["playerRoles"][0] = "Liberal"; return j.dump(); }},
        {"message kind out of range", OpCode::MessageCommand, [](Json& j) { j["messageOpcode"] = 38; return j.dump(); }},
        {"phase out of range", OpCode::ChangeGameState, [](Json& j) { j["nextGameState"] = 17; return j.dump(); }},
        {"last move out of range", OpCode::AnnounceLastMove, [](Json& j) { j["selectorLastMove"]["Item2"] = 7; return j.dump(); }},
        {"tuple item missing", OpCode::AnnounceInitialVote, [](Json& j) { j["voteOfPlayerToPlayer"].erase("Item3"); return j.dump(); }},
        {"tuple given as list", OpCode::AnnounceInitialVote, [](Json& j) { j["voteOfPlayerToPlayer"] = Json::array({1, 2, 3}); return j.dump(); }},
        {"int map key not decimal", OpCode::AnnounceInitialVoteResults, [](Json& j) { j["playersAndVotes"]["x1"] = Json::array(); return j.dump(); }},
        {"int map key with sign", OpCode::AnnounceInitialVoteResults, [](Json& j) { j["playersAndVotes"]["+4"] = Json::array(); return j.dump(); }},
        {"role map key unknown", OpCode::EndOfTheNight, [](Json& j) { j["rolesData"]["Nobody"] = 1; return j.dump(); }},
        {"role map key as number", OpCode::EndOfTheNight, [](Json& j) { j["rolesData"]["5"] = 1; return j.dump(); }},
        {"sub-record given as number", OpCode::StartGame, [](Json& j) { j["DeckModel"] = 5; return j.dump(); }},
        {"nested record field mistyped", OpCode::AnnounceElectionResult, [](Json& j) { j["votes"][2]["IsYes"] = "yes"; return j.dump(); }},
        {"nested record of another area mistyped", OpCode::AnnounceMayorAction, [](Json& j) { j["mayorAction"]["selectedId"] = "x"; return j.dump(); }},
        {"deep nesting", OpCode::HostRotation, [](Json& j) { auto t = j.dump(); t.pop_back(); return t + ",\"x\":" + Deep(100000) + "}"; }},
        {"oversized", OpCode::SetupGame, [](Json& j) { j["roomId"] = std::string(CommandRegistry::DefaultMaxTextSize, 'a'); return j.dump(); }},
        {"invalid UTF-8", OpCode::SetupGame, [](Json& j) { auto t = j.dump(); auto at = t.find("text-"); t[at] = '\xff'; return t; }},
    };
    for (const BadCase& c : cases) {
        SCOPED_TRACE(c.name);
        // A fresh sample for each case, so that one edit cannot leak into the next.
        Json sample = SampleJson(c.op);
        ASSERT_FALSE(sample.is_null());
        const std::string text = c.make(sample);
        // Created after the sample has been encoded and just before decoding, so the message found
        // below comes from this case.
        Platform::LogCapture log;
        EXPECT_EQ(CommandRegistry::Decode(static_cast<int>(c.op), text), nullptr);
        // The size is that of the text as sent: "[1,2,3]" must be logged with "(7 bytes)" and the
        // empty text with "(0 bytes)".
        const std::string expected = "dropped command opcode " + std::to_string(static_cast<int>(c.op)) +
                                     " (" + std::to_string(text.size()) + " bytes)";
        EXPECT_TRUE(log.Contains(Platform::LogLevel::Error, expected));
    }
}

TEST(CommandDecodeTest, NullListsReadAsEmptyAndLooseNumbersAreTolerated)
{
    Json j = SampleJson(OpCode::AnnounceStartVote);
    // Null is accepted for a list, unlike the object given for one in the malformed cases.
    j["whoCanBeVoted"] = nullptr;
    j["commandTimer"] = 0;  // an integer zero where the writer puts 0.0
    // The number is the opcode the text arrives under. It has to match the opCode inside the
    // record, since a mismatch is refused.
    auto data = CommandRegistry::DecodeAs<AnnounceStartVoteCommandData>(3, j.dump());
    // An assertion that stops the test here, because the lines below dereference the pointer.
    ASSERT_NE(data, nullptr);
    EXPECT_TRUE(data->whoCanBeVoted.empty());
    // Written back as an empty list: the host always sends lists.
    EXPECT_EQ(Json::parse(*CommandRegistry::Encode(*data))["whoCanBeVoted"], Json::array());
}

TEST(CommandDecodeTest, DatesCarrySevenFractionDigitsAndZ)
{
    Json j = SampleJson(OpCode::WaitForInitialVote);
    // Seven digits count steps of 100 nanoseconds, so a date held in microseconds would lose the
    // final 7 and fail the comparison.
    j["utcNow"] = "2026-03-01T10:20:30.1234567Z";
    auto data = CommandRegistry::DecodeAs<WaitForInitialVoteCommandData>(4, j.dump());
    ASSERT_NE(data, nullptr);
    EXPECT_EQ(Json::parse(*CommandRegistry::Encode(*data))["utcNow"], "2026-03-01T10:20:30.1234567Z");
    // A whole second must be written back without a fraction, not as ".0000000".
    j["utcNow"] = "2026-03-01T10:20:30Z";
    data = CommandRegistry::DecodeAs<WaitForInitialVoteCommandData>(4, j.dump());
    ASSERT_NE(data, nullptr);
    EXPECT_EQ(Json::parse(*CommandRegistry::Encode(*data))["utcNow"], "2026-03-01T10:20:30Z");
}

// The samples come out of the encoder, so this pins the keys that are written. The reading side is
// covered by the malformed case that renames remianToBeVoted and expects a drop. Two records even
// differ between inDefencePlayers and inDefensePlayers; making them agree would break the format.
TEST(CommandDecodeTest, RecordsKeepTheirWireSpellings)
{
    // A few keys that must stay as the peers spell them.
    const std::pair<OpCode, const char*> keys[] = {
        {OpCode::WaitForInitialVote, "remianToBeVoted"},
        {OpCode::ActivateSimVoice, "remianSpeakers"},
        {OpCode::WaitForChancellorCandidate, "unavaiablePlayer"},
        {OpCode::WaitForExecutePlayer, "avaiableplayer"},
        {OpCode::WaitForElectChancellor, "currenPresidentId"},
        {OpCode::EnactPolicyCommand, "spendTime"},
        {OpCode::StartGame, "DeckModel"},
        {OpCode::AnnounceChangedChancellor, "SendTime"},
        {OpCode::WaitForPlayerReserveVoiceChat, "SentTime"},
        {OpCode::AnnounceSendEmote, "SendEmoteMessageData"},
        {OpCode::AnnounceInitialVote, "inDefencePlayers"},
        {OpCode::WaitForFinalVote, "inDefensePlayers"},
    };
    // Streaming the key names the failing entry, and the loop goes on to check the others.
    for (const auto& [op, key] : keys) EXPECT_TRUE(SampleJson(op).contains(key)) << key;
    Json emote = SampleJson(OpCode::AnnounceSendEmote)["SendEmoteMessageData"];
    EXPECT_TRUE(emote.contains("SenderId") && emote.contains("GetterId") && emote.contains("EmoteName"));
}

TEST(CommandDecodeTest, StartGameRecordSendsZulmekFlagFalseByDefault)
{
    // The flag is deliberately not set, so the text shows the record's default.
    auto data = CommandRegistry::MakeData<StartGameCommandData>(OpCode::StartGame, 2, 0, 1);
    auto text = CommandRegistry::Encode(data);
    ASSERT_TRUE(text.has_value());
    // The key has to be present: looking up a missing one gives null, which does not equal false,
    // so leaving out a default value would fail here too.
    EXPECT_EQ(Json::parse(*text)["zulmekKnowsOtherFascists"], false);
}

TEST(CommandDecodeTest, RefusedRecordLeavesTheTargetUntouched)
{
    // Filled by hand with known values, so that any field overwritten by the refused read shows
    // up.
    WaitForInitialVoteCommandData data;
    data.toBeVoted = 4;
    data.remianToBeVoted = {1, 2};
    Json j = SampleJson(OpCode::WaitForInitialVote);
    // The rest of the sample stays valid. A reader that stored fields one by one could already
    // have replaced the votes before it reached the bad date.
    j["utcNow"] = "not a date";
    EXPECT_FALSE(data.FromJson(j));  // the serializer's record form: all or nothing
    // Both a plain number and a list are compared, so clearing the list before a failed read would
    // be noticed as well.
    EXPECT_EQ(data.toBeVoted, 4);
    EXPECT_EQ(data.remianToBeVoted, (std::vector<int>{1, 2}));
}

}  // namespace
}  // namespace BoardGame::Command
