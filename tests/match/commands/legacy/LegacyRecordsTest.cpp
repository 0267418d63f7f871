// The older command records: their JSON, their constructors and their lenient reading.
#include <chrono>
#include <string>
#include <tuple>
#include <typeinfo>

#include <gtest/gtest.h>

#include "match/commands/legacy/LegacyCommandRecords.h"
#include "tests/match/commands/RecordSamples.h"

namespace BoardGame::Command::Kovra {
namespace {

using Samples::Filler;

// Sets the header by hand, with values that differ from the defaults, and leaves the rest to
// Filler. With seed 1 the command number is 41 and the received number 40.
template <typename R>
R Filled(int seed)
{
    R record{};
    record.commandNumber = 40 + seed;
    record.dayNumber = 3;
    record.receiveCommandNumber = 39 + seed;
    record.commandTimer = 2.5f;
    // The same opcode goes into every record type. These records do not tie an opcode to a type,
    // so the reader must return whatever the text holds.
    record.SetOpCode(OpCode::WaitForFinalVote);
    Filler filler(seed);
    R::Fields(record, filler);
    return record;
}

// A second visitor for Fields, which ignores names and values and counts the calls. This gives the
// number of fields without a hand-kept list.
struct Counter {
    size_t n = 0;
    template <typename T>
    void operator()(std::string_view, T&)
    {
        ++n;
    }
};

template <typename R>
size_t OwnFieldCount()
{
    Counter counter;
    R record{};
    R::Fields(record, counter);
    return counter.n;
}

// Each record, every field set: encode, decode, encode again gives the same text, with one key
// per field and the five header keys.
TEST(LegacyRecords, EveryRecordRoundTripsWithOneKeyPerField)
{
    // Raised by one per record, so each type is filled from a different starting number; its final
    // value also tells how many types were run.
    int seed = 1;
    std::apply(
        [&](auto... tag) {
            (
                [&] {
                    using R = decltype(tag);
                    SCOPED_TRACE(typeid(R).name());
                    const R filled = Filled<R>(seed++);
                    const std::string first = filled.ToJsonText();
                    std::string error;
                    auto decoded = DecodeLegacyRecord<R>(first, &error);
                    // Leaves just the lambda of this record on failure, so the later types still
                    // run. The reader's own error text is shown with the input.
                    ASSERT_TRUE(decoded.has_value()) << error << "\n" << first;
                    EXPECT_EQ(decoded->ToJsonText(), first);
                    EXPECT_EQ(decoded->commandNumber, filled.commandNumber);
                    EXPECT_EQ(decoded->opCode, OpCode::WaitForFinalVote);
                    auto json = Json::parse(first);
                    // Fails if two fields share a key, since the second would replace the first,
                    // or if a field is visited but not written.
                    EXPECT_EQ(json.size(), 5 + OwnFieldCount<R>()) << first;
                    for (const char* key : {"commandTimer", "commandNumber", "opCode", "dayNumber",
                                            "receiveCommandNumber"})
                        EXPECT_TRUE(json.contains(key)) << key;
                }(),
                ...);
        },
        LegacyCommandDataTypes{});
    // The count started at 1 and 36 record types were run. Adding a type to the list or taking one
    // away has to be reflected here.
    EXPECT_EQ(seed, 37);
}

TEST(LegacyRecords, ValuesAreWrittenInTheSharedForms)
{
    WaitForHandshakeCommandData_Photon handshake("WaitForHandshake", 1, 2, 3, 4, 1,
                                                 DateTime(std::chrono::seconds(1767225600)), {0, 1}, {2},
                                                 {{3, 1}, {12, 0}});
    auto j = Json::parse(handshake.ToJsonText());
    // 1767225600 seconds after the Unix epoch is midnight UTC on the first of January 2026; with
    // no fraction to show, none is written.
    EXPECT_EQ(j["utcNow"], "2026-01-01T00:00:00Z");
    // JSON object keys are text, so the number keys 3 and 12 turn into "3" and "12", while the
    // values stay numbers.
    EXPECT_EQ(j["playerVotes"], Json::parse(R"({"3":1,"12":0})"));

    AnnounceBeautifulMindCommandData_Photon mind("x", 1, 1, 0, {4, Logic::RoleList::Doctor}, true, 2);
    // Pairs are written as objects with Item1 and Item2, not as arrays, and an enumeration is
    // written as its number: Doctor is 5.
    EXPECT_EQ(Json::parse(mind.ToJsonText())["beautifulMindData"], Json::parse(R"({"Item1":4,"Item2":5})"));
    AnnounceInitialVoteCommandData_Photon vote("x", 1, 1, 0, {1, 2, 3}, {3});
    EXPECT_EQ(Json::parse(vote.ToJsonText())["voteData"], Json::parse(R"({"Item1":1,"Item2":2,"Item3":3})"));
}

TEST(LegacyRecords, ConstructorsStoreWhatTheyAreGiven)
{
    // A decimal name text is the timer; a command's name leaves it 0. No opcode is ever set.
    SetFinalShotCommandData_Photon timed("12.5", 4, 2, 3, 6);
    EXPECT_FLOAT_EQ(timed.commandTimer, 12.5f);
    EXPECT_EQ(timed.commandNumber, 4);
    EXPECT_EQ(timed.dayNumber, 2);
    EXPECT_EQ(timed.receiveCommandNumber, 3);
    EXPECT_EQ(timed.exitPlayerId, 6);
    // SetupGame is the default opcode, so a record built this way must get its real opcode from
    // elsewhere before its opcode means anything.
    EXPECT_EQ(timed.opCode, OpCode::SetupGame);
    SetFinalShotCommandData_Photon named("SetFinalShot", 4, 2, 3, 6);
    EXPECT_EQ(named.commandTimer, 0.0f);

    // Header-only records keep their defaults.
    AnnounceStartVoteCommandData_Photon startVote("x", 1, 1, 0);
    EXPECT_TRUE(startVote.whoCanBeVoted.empty());
    EXPECT_TRUE(startVote.inGamePlayerIds.empty());
    UpdateFinalVotesCommandData_Photon finalVote("x", 1, 1, 0, {5, 2});
    // The constructor takes the pair {5, 2}, but the voter stays 0: what follows the header is
    // accepted without being stored. The mayor record below treats its seat and start time in the
    // same way.
    EXPECT_EQ(finalVote.voterId, 0);
    WaitForMayorActionCommandData_Photon mayor("x", 1, 1, 0, 3, DateTime(std::chrono::seconds(99)));
    EXPECT_FALSE(mayor.canMayorAction);
    EXPECT_EQ(mayor.startTime, DateTime{});

    // Dropped and renamed arguments.
    AnnounceChallengeCommandData_Photon challenge("x", 1, 1, 0, {2, 3});
    EXPECT_EQ(challenge.ids, std::make_pair(2, 3));
    EXPECT_FALSE(challenge.canGiveChallenge);
    WaitForFinalVoteCommandData_Photon wait("x", 1, 1, 0, {1, 4}, DateTime(std::chrono::seconds(7)));
    EXPECT_TRUE(wait.inGamePlayerIds.empty());
    // The one list given goes to the players in defence and not to the players in the game, which
    // is why the other list is checked to be empty.
    EXPECT_EQ(wait.inDefensePlayerIds, (std::vector<int>{1, 4}));
    EXPECT_EQ(wait.startTime, DateTime(std::chrono::seconds(7)));
    ActivateVoiceCommandData_Photon voice("x", 1, 1, 0, 2, {3, 4}, false, true, {1}, {5}, DateTime{});
    EXPECT_EQ(voice.inQueuePlayerList, (std::vector<int>{3, 4}));
    EXPECT_TRUE(voice.isCurrentTurnChallenge);
}

// Reading starts from a default record and overwrites the keys that are present. An absent key is
// therefore no error, unlike a key with a value of the wrong kind.
TEST(LegacyRecords, MissingKeysKeepTheirDefaults)
{
    HandleNightCommandData_Photon built("x", 1, 1, 0, {0, 1}, true, 4, {});
    EXPECT_EQ(built.exitedPlayer, 4);
    auto decoded = DecodeLegacyRecord<HandleNightCommandData_Photon>(R"({"inGamePlayerIds":[2]})");
    ASSERT_TRUE(decoded);
    // The constructor above stored 4, so the 0 comes from the record's default and not from a
    // value the reader insists on.
    EXPECT_EQ(decoded->exitedPlayer, 0);
    EXPECT_EQ(decoded->inGamePlayerIds, (std::vector<int>{2}));
    EXPECT_EQ(decoded->opCode, OpCode::SetupGame);

    auto pair = DecodeLegacyRecord<SetChallengeSpeakerCommandData_Photon>(R"({"ids":{"Item1":3}})");
    ASSERT_TRUE(pair);
    // The same leniency holds inside a pair or a tuple: Item1 alone gives (3, 0), and Item3 alone
    // gives (0, 0, 6).
    EXPECT_EQ(pair->ids, std::make_pair(3, 0));
    auto triple = DecodeLegacyRecord<AnnounceInitialVoteCommandData_Photon>(R"({"voteData":{"Item3":6}})");
    ASSERT_TRUE(triple);
    EXPECT_EQ(triple->voteData, std::make_tuple(0, 0, 6));
    // Nested records read leniently too.
    auto night = DecodeLegacyRecord<WaitForNightActionsCommandData_Photon>(R"({"customClass":[{"MyId":2}]})");
    ASSERT_TRUE(night);
    ASSERT_EQ(night->customClass.size(), 1u);
    EXPECT_EQ(night->customClass[0].MyId, 2);
    EXPECT_FALSE(night->customClass[0].CanAction);
}

// A template function, so that each record type yields a plain function of the same signature and
// the cases below can sit in one table.
template <typename R>
bool Refused(const char* text)
{
    return !DecodeLegacyRecord<R>(text).has_value();
}

TEST(LegacyRecords, MalformedTextsAreRefused)
{
    // Each row breaks one thing: the JSON syntax, the outer shape, a field's type, the range of an
    // enumeration, a date, the shape of a pair, a number used as a map key, or a value inside a
    // nested record.
    const std::pair<const char*, bool (*)(const char*)> cases[] = {
        {"not json", Refused<SetFinalShotCommandData_Photon>},
        {"[1,2]", Refused<SetFinalShotCommandData_Photon>},
        {R"({"exitPlayerId":"three"})", Refused<SetFinalShotCommandData_Photon>},
        {R"({"opCode":9999})", Refused<SetFinalShotCommandData_Photon>},
        {R"({"utcNow":"yesterday"})", Refused<WaitForVertigoSelectCommandData_Photon>},
        {R"({"ids":[1,2]})", Refused<SetChallengeSpeakerCommandData_Photon>},
        {R"({"finalVotes":{"x":[1]}})", Refused<AnnounceFinalVoteResultsData_Photon>},
        {R"({"lastMoves":[9]})", Refused<WaitForLastMoveSelectCommandData_Photon>},
        {R"({"customClass":[{"CustomProperty2":40}]})", Refused<WaitForNightActionsCommandData_Photon>},
    };
    for (const auto& [text, refused] : cases) EXPECT_TRUE(refused(text)) << text;
    // A refused text leaves the record as it was.
    SetFinalShotCommandData_Photon record("x", 1, 1, 0, 5);
    // exitPlayerId is valid here and dayNumber is not. The record still holds 5 afterwards, so
    // reading must take over all the values or none of them.
    EXPECT_FALSE(record.FromJson(Json::parse(R"({"exitPlayerId":2,"dayNumber":"two"})")));
    EXPECT_EQ(record.exitPlayerId, 5);
}

}  // namespace
}  // namespace BoardGame::Command::Kovra
