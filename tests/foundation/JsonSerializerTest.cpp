/*
 * Pins the text that JsonSerializer writes and the input it refuses. A record supplies ToJson and
 * FromJson, built from Write and ReadOptional, and Serialize and Deserialize drive them, while
 * EnumNames supplies the names of enum values. Bad input is reported through the result and an
 * error text, not by an exception. The other tests cover the parser's limits, the date format,
 * enums, optionals and booleans, and how a member is found when keys differ only in case.
 */
#include "foundation/JsonSerializer.h"

#include <gtest/gtest.h>

using namespace Foundation;
using namespace std::chrono;

namespace {

// The numbers are part of the format: a value is written as its number, so Radical goes out as 2,
// while a map key is written as its name.
enum class Side { Town = 0, Killer = 1, Radical = 2 };

struct Sample {
    int number = 0;
    std::string text;
    Side side = Side::Town;
    std::vector<int> ids;
    std::map<int, std::string> byId;
    std::map<Side, int> bySide;
    std::tuple<int, std::string, bool> triple{0, "", false};
    DateTime when{};

    // The order of these calls is the order of members in the output, and the round-trip test
    // compares that text exactly.
    void ToJson(Json& j) const {
        JsonSerializer::Write(j, "number", number);
        JsonSerializer::Write(j, "text", text);
        JsonSerializer::Write(j, "side", side);
        JsonSerializer::Write(j, "ids", ids);
        JsonSerializer::Write(j, "byId", byId);
        JsonSerializer::Write(j, "bySide", bySide);
        JsonSerializer::Write(j, "triple", triple);
        JsonSerializer::Write(j, "when", when);
    }
    // The chain stops at the first field that fails to read, so the ones after it are not tried. A
    // member absent from the input counts as success, which is why short objects can be read into
    // a Sample.
    bool FromJson(const Json& j) {
        return JsonSerializer::ReadOptional(j, "number", number) && JsonSerializer::ReadOptional(j, "text", text) &&
               JsonSerializer::ReadOptional(j, "side", side) && JsonSerializer::ReadOptional(j, "ids", ids) &&
               JsonSerializer::ReadOptional(j, "byId", byId) && JsonSerializer::ReadOptional(j, "bySide", bySide) &&
               JsonSerializer::ReadOptional(j, "triple", triple) && JsonSerializer::ReadOptional(j, "when", when);
    }
};

}  // namespace

// This cannot move into the unnamed namespace above: a specialization has to be declared in a
// namespace that encloses the primary template.
template <>
struct Foundation::EnumNames<Side> {
    static const std::vector<std::pair<Side, std::string_view>>& Table() {
        // Static, so the returned reference stays valid after the call.
        static const std::vector<std::pair<Side, std::string_view>> t{
            {Side::Town, "Town"}, {Side::Killer, "Killer"}, {Side::Radical, "Radical"}};
        return t;
    }
};

TEST(JsonSerializer, RecordWireFormatAndRoundTrip) {
    Sample s;
    s.number = 7;
    s.text = "سلام";
    s.side = Side::Radical;
    s.ids = {3, 1, 2};
    s.byId = {{10, "a"}, {-2, "b"}};
    s.bySide = {{Side::Killer, 4}};
    s.triple = {5, "x", true};
    // A whole multiple of 100 ns, because the date text has seven fraction digits: 123456700 ns
    // becomes .1234567 and reads back equal.
    s.when = sys_days{2024y / 3 / 1} + 10h + 20min + 30s + nanoseconds{123456700};

    const std::string text = JsonSerializer::Serialize(s);
    // Map entries follow the map's numeric order, so -2 comes before 10 although 10 was given
    // first, while the list keeps 3, 1, 2. A tuple becomes an object with Item1, Item2 and so on.
    EXPECT_EQ(text,
              "{\"number\":7,\"text\":\"سلام\",\"side\":2,\"ids\":[3,1,2],\"byId\":{\"-2\":\"b\",\"10\":\"a\"},"
              "\"bySide\":{\"Killer\":4},\"triple\":{\"Item1\":5,\"Item2\":\"x\",\"Item3\":true},"
              "\"when\":\"2024-03-01T10:20:30.1234567Z\"}");

    Sample back;
    ASSERT_TRUE(JsonSerializer::Deserialize(text, back));
    EXPECT_EQ(back.number, 7);
    EXPECT_EQ(back.text, s.text);
    EXPECT_EQ(back.side, Side::Radical);
    EXPECT_EQ(back.ids, s.ids);
    EXPECT_EQ(back.byId, s.byId);
    EXPECT_EQ(back.bySide, s.bySide);
    EXPECT_EQ(back.triple, s.triple);
    EXPECT_EQ(back.when, s.when);
}

TEST(JsonSerializer, NullListsReadEmptyAndKeysMatchWithoutCase) {
    Sample s;
    // Filled beforehand, so an empty list afterwards shows that null cleared it and was not just
    // skipped.
    s.ids = {9};
    ASSERT_TRUE(JsonSerializer::Deserialize(R"({"NUMBER":3,"Ids":null,"byid":null,"TEXT":null})", s));
    EXPECT_EQ(s.number, 3);
    EXPECT_TRUE(s.ids.empty());
    EXPECT_TRUE(s.byId.empty());
    EXPECT_EQ(s.text, "");
    // An exact match wins over a case-insensitive one.
    Json j = Json::parse(R"({"Key":1,"key":2})");
    int v = 0;
    ASSERT_TRUE(JsonSerializer::Read(j, "key", v));
    // "Key" comes first in the object, so a search that took the first match in any case would
    // give 1.
    EXPECT_EQ(v, 2);
}

TEST(JsonSerializer, MistypedInputIsRefusedWithoutThrowing) {
    struct Case {
        const char* text;
    };
    const Case cases[] = {
        {R"({"number":1.5})"},             // fraction into int
        {R"({"number":4294967296})"},      // outside int32
        {R"({"number":"12"})"},            // text into int
        {R"({"ids":[1,"x"]})"},            // bad list item
        {R"({"ids":{}})"},                 // object for list
        {R"({"byId":{"abc":"x"}})"},       // non-decimal key
        {R"({"bySide":{"Nobody":1}})"},    // unknown enum name
        {R"({"when":"2024-02-30T00:00:00Z"})"},  // no such day
        {R"({"when":"yesterday"})"},
        {R"([1,2])"},                      // not an object
        {R"({"number":)"},                 // truncated
        {""},
    };
    for (const auto& c : cases) {
        Sample s;
        // No case contains 42, so finding it afterwards shows that the failed read left number as
        // it was.
        s.number = 42;
        std::string error;
        EXPECT_FALSE(JsonSerializer::Deserialize(c.text, s, &error)) << c.text;
        EXPECT_FALSE(error.empty()) << c.text;
        EXPECT_EQ(s.number, 42) << c.text;
    }
}

TEST(JsonSerializer, ParseCapsSizeAndDepth) {
    // The limit applies to the whole text, padding included: 100 spaces and a digit make 101
    // characters, over the limit of 50, though the JSON itself is valid.
    EXPECT_FALSE(JsonSerializer::Parse(std::string(100, ' ') + "1", 50));
    EXPECT_TRUE(JsonSerializer::Parse("[1]", 50));
    // Nesting this deep could exhaust the stack of a recursive parser, so it has to be refused by
    // a depth limit.
    const std::string deep = std::string(100000, '[') + std::string(100000, ']');
    auto r = JsonSerializer::Parse(deep);
    EXPECT_FALSE(r);
    EXPECT_NE(r.error.find("deeper"), std::string::npos);
    // Brackets inside strings do not count.
    EXPECT_TRUE(JsonSerializer::Parse("\"" + std::string(1000, '[') + "\""));
}

TEST(JsonSerializer, DateFormsAndOffsets) {
    const DateTime base = sys_days{2023y / 12 / 31} + 23h + 59min + 59s;
    EXPECT_EQ(JsonSerializer::FormatDate(base), "2023-12-31T23:59:59Z");
    // Trailing zeros are dropped, so half a second is written .5, and a whole second has no
    // fraction at all.
    EXPECT_EQ(JsonSerializer::FormatDate(base + milliseconds{500}), "2023-12-31T23:59:59.5Z");
    // This instant is 12 hours before the epoch, a negative count. The day has to be rounded down
    // to 31 December; cutting toward zero would land on 1 January 1970.
    EXPECT_EQ(JsonSerializer::FormatDate(sys_days{1969y / 12 / 31} + 12h), "1969-12-31T12:00:00Z");

    struct Case {
        const char* text;
        std::optional<DateTime> expected;
    };
    // An offset can move the date: 03:29:59 on 1 January at +03:30 is 23:59:59 UTC on 31 December.
    // Text without an offset is read as UTC. nullopt marks text that is refused, whereas
    // well-formed years out of range are accepted and clamped.
    const Case cases[] = {
        {"2023-12-31T23:59:59Z", base},
        {"2023-12-31T23:59:59", base},
        {"2023-12-31T23:59:59.5Z", base + milliseconds{500}},
        {"2024-01-01T03:29:59+03:30", base},
        {"2023-12-31T20:59:59-03:00", base},
        {"2023-12-31T23:59:59.12345678Z", std::nullopt},  // 8 fraction digits
        {"2023-12-31T23:59:59.Z", std::nullopt},
        {"2023-12-31T24:00:00Z", std::nullopt},
        {"2023-12-31T23:59:59+0330", std::nullopt},
        {"2023-12-31T23:59:59Zjunk", std::nullopt},
        {"2023-13-01T00:00:00Z", std::nullopt},
        // Beyond the clock's reach: the ends of the working range, never a wrapped date.
        {"9999-12-31T23:59:59Z", MaxDateTime},
        {"0001-01-01T00:00:00Z", MinDateTime},
    };
    for (const auto& c : cases) EXPECT_EQ(JsonSerializer::ParseDate(c.text), c.expected) << c.text;
}

TEST(JsonSerializer, EnumsReadNumbersAndNamesOptionalsAndBooleans) {
    Side side{};
    EXPECT_TRUE(JsonSerializer::FromJson(Json(1), side));
    EXPECT_EQ(side, Side::Killer);
    // Names are matched without regard to case, so "radical" finds Radical.
    EXPECT_TRUE(JsonSerializer::FromJson(Json("radical"), side));
    EXPECT_EQ(side, Side::Radical);
    EXPECT_EQ(JsonSerializer::ToJson(Side::Killer), Json(1));

    // Starts with a value, so null has to reset it.
    std::optional<int> maybe = 3;
    EXPECT_TRUE(JsonSerializer::FromJson(Json(nullptr), maybe));
    EXPECT_FALSE(maybe.has_value());
    EXPECT_EQ(JsonSerializer::ToJson(maybe), Json(nullptr));

    bool flag = false;
    EXPECT_TRUE(JsonSerializer::FromJson(Json(1), flag));
    EXPECT_TRUE(flag);
    // A bool accepts the number 1 but not the text "true".
    EXPECT_FALSE(JsonSerializer::FromJson(Json("true"), flag));

    // Insertion order survives a round-trip.
    auto parsed = JsonSerializer::Parse(R"({"z":1,"a":2,"m":3})");
    ASSERT_TRUE(parsed);
    EXPECT_EQ(JsonSerializer::Dump(*parsed.value), R"({"z":1,"a":2,"m":3})");
}

namespace {

TEST(JsonSerializerTest, FindMemberPrefersTheExactKeyThenAnyCase)
{
    // The table below keeps addresses of members of this object; being const, it does not change
    // and they stay valid.
    const Json object = Json::parse(R"({"playerid":1,"playerId":2,"Name":3})");
    struct Case {
        const char* key;
        // Compared as an address, so the test sees which member was found and not just an equal
        // value.
        const Json* expected;
    };
    const Case cases[] = {
        {"playerId", &object["playerId"]},  // exact, though a case variant comes first
        {"playerid", &object["playerid"]},
        {"name", &object["Name"]},          // no exact member: any case
        {"PLAYERID", &object["playerid"]},  // the first of the case variants
        {"missing", nullptr},
        {"", nullptr},
    };
    for (const auto& c : cases) EXPECT_EQ(JsonSerializer::FindMember(object, c.key), c.expected) << c.key;
    // An array has no named members, and "0" must not be taken as an index.
    EXPECT_EQ(JsonSerializer::FindMember(Json::array({1}), "0"), nullptr);
}

}  // namespace
