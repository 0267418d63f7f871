/*
 * Parses, builds and reads JSON trees through JsonNode and its object and array forms. Handles
 * share the nodes they refer to, and a failed parse or lookup gives an absent node that can still
 * be indexed and queried, so a chain of lookups needs only a default at its end. The typed getters
 * convert a value when it fits the requested type and otherwise return the default, and the tests
 * also fix which failures are logged.
 */
#include "foundation/JsonNode.h"

#include <gtest/gtest.h>

#include "foundation/NodeJsonExtention.h"
#include "platform/core/Debug.h"

using namespace Foundation;
using namespace std::chrono;

TEST(JsonNode, ParseKeepsOrderAndRoundTrips) {
    // The keys are not in alphabetical order, so the exact comparison with the input fails if the
    // members are sorted anywhere on the way.
    const std::string text = R"({"zeta":1,"alpha":[true,null,"x",2.5],"mid":{"b":1,"a":2},"big":9007199254740993})";
    JsonNode root = JsonNode::ParseJsonString(text);
    ASSERT_TRUE(root.IsObject());
    EXPECT_EQ(root.ToJsonString(), text);
    EXPECT_EQ(root.Keys(), (std::vector<std::string>{"zeta", "alpha", "mid", "big"}));
    // The last child is the last written, not the greatest key.
    EXPECT_EQ(root["mid"].Children().back().Value(), "2");
    // The position picks the last child, the plain number under "big". It has no named members, so
    // the default 5 comes back.
    EXPECT_EQ(root[root.Count() - 1].GetLong("missing", 5), 5);
    // This is 2^53 + 1; a double would round it to 9007199254740992.
    EXPECT_EQ(root.GetLong("big"), 9007199254740993LL) << "64-bit ids must not pass through a double";

    JsonArray items = root.GetJsonArray("alpha");
    ASSERT_EQ(items.Count(), 4u);
    std::vector<std::string> values;
    for (const JsonNode& n : items) values.push_back(n.Value());
    // Value gives null as an empty string, although ToJsonString writes it as null.
    EXPECT_EQ(values, (std::vector<std::string>{"true", "", "x", "2.5"}));
    EXPECT_FALSE(items[7].IsValid());
    EXPECT_FALSE(items[-1].IsValid());

    // A repeated key keeps its first place and takes the last value, at every depth.
    JsonNode repeated = JsonNode::ParseJsonString(R"({"a":1,"b":{"y":1,"x":2,"y":3},"a":[4]})");
    // The second "a" puts [4] in first place, and inside "b" the second "y" turns 1 into 3 while
    // staying ahead of "x". The count is 2, not 3.
    EXPECT_EQ(repeated.ToJsonString(), R"({"a":[4],"b":{"y":3,"x":2}})");
    EXPECT_EQ(repeated.Count(), 2u);
}

TEST(JsonNode, BuildBodiesWithAddAndImplicitConversions) {
    JsonObject body;
    body.Add("phone", "09120000000").Add("count", 3).Add("ok", true).Add("rate", 0.5).Add("none", nullptr);
    JsonArray ids;
    ids.Add(1).Add(std::string("two"));
    body.Add("ids", ids);
    body.Add("count", 4);  // replaces in place
    EXPECT_EQ(body.ToJsonString(), R"({"phone":"09120000000","count":4,"ok":true,"rate":0.5,"none":null,"ids":[1,"two"]})");
    std::string phone = body["phone"];
    EXPECT_EQ(phone, "09120000000");
    EXPECT_TRUE(body.ContainsKey("ids"));
    EXPECT_FALSE(body.ContainsKey("IDS"));
    EXPECT_NE(body.ToJsonPrettyPrintString().find("\n  \"phone\""), std::string::npos);

    // Handles share the node.
    ids.Add(3);
    EXPECT_EQ(body["ids"].Count(), 3u);

    Platform::LogCapture log;
    // Because handles share nodes, a body holding itself would be a cycle that writing it out
    // could never finish. Add refuses it and logs an error.
    body.Add("self", body);
    EXPECT_FALSE(body.ContainsKey("self"));
    EXPECT_TRUE(log.Contains(Platform::LogLevel::Error, "inside itself"));

    EXPECT_TRUE(body.Remove("ok"));
    // Taking out a member from the middle must leave the others in order and still found by their
    // keys.
    EXPECT_EQ(body.Keys().front(), "phone");
    EXPECT_EQ(body.GetInt("count"), 4);
}

TEST(JsonNode, MalformedTextGivesAbsentNodeAndDefaults) {
    for (const char* bad : {"{", "", "[1,]", "{\"a\":}", "nul", "\xff\xfe"}) {
        Platform::LogCapture log;
        JsonNode n = JsonNode::ParseJsonString(bad);
        EXPECT_FALSE(n.IsValid()) << bad;
        EXPECT_TRUE(log.Contains(Platform::LogLevel::Error, "[JsonNode]")) << bad;
        EXPECT_EQ(n.GetString("a", "d"), "d");
        // Every step on an absent node gives another absent node, so the default 9 arrives without
        // a check along the way.
        EXPECT_EQ(n["a"]["b"][0].GetInt("c", 9), 9);
        EXPECT_EQ(n.ToJsonString(), "null");
    }
}

TEST(NodeJsonExtention, GettersOnMissingMistypedAndOutOfRange) {
    JsonNode n = JsonNode::ParseJsonString(
        R"({"i":12,"s":"34","f":1.5,"whole":7.0,"huge":4294967296,"neg":-2147483648,"t":"text","b":"True",)"
        R"("bn":1,"obj":{"x":1},"arr":[1],"nul":null})");
    struct IntCase {
        const char* key;
        int expected;
        bool warns;
    };
    // A warning is for numbers that an int cannot hold exactly: 1.5 and 4294967296 give -1 and one
    // warning each. Plain text, an object, null and a missing key give the default silently. 7.0
    // is accepted because its fraction is zero, and -2147483648 because it is the lowest 32-bit
    // int.
    const IntCase ints[] = {
        {"i", 12, false}, {"s", 34, false}, {"whole", 7, false}, {"neg", -2147483648, false},
        {"f", -1, true},  {"huge", -1, true}, {"t", -1, false}, {"missing", -1, false},
        {"obj", -1, false}, {"nul", -1, false},
    };
    for (const auto& c : ints) {
        Platform::LogCapture log;
        EXPECT_EQ(NodeJsonExtention::GetInt(n, c.key, -1), c.expected) << c.key;
        EXPECT_EQ(log.Count(Platform::LogLevel::Warning), c.warns ? 1u : 0u) << c.key;
    }
    EXPECT_EQ(n.GetLong("huge"), 4294967296LL);
    EXPECT_FLOAT_EQ(n.GetFloat("f"), 1.5f);
    EXPECT_FLOAT_EQ(n.GetFloat("s"), 34.0f);
    EXPECT_FLOAT_EQ(n.GetFloat("t", -3.0f), -3.0f);
    EXPECT_EQ(n.GetString("i"), "12");
    EXPECT_EQ(n.GetString("obj", "d"), "d");
    EXPECT_EQ(n.GetString("nul", "d"), "d");
    EXPECT_TRUE(n.GetBoolean("b"));
    EXPECT_TRUE(n.GetBoolean("bn"));
    // The default is true here so that falling back can be told from reading "text" as false.
    EXPECT_TRUE(n.GetBoolean("t", true));
    EXPECT_FALSE(n.GetBoolean("missing"));
    EXPECT_EQ(n.GetJsonNode("obj").GetInt("x"), 1);
    EXPECT_FALSE(n.GetJsonNode("missing").IsValid());
    EXPECT_EQ(n.GetJsonArray("arr").Count(), 1u);
    // A missing or mistyped array comes back as an empty array, so a loop over it needs no check,
    // while GetJsonNode gives an absent node.
    EXPECT_TRUE(n.GetJsonArray("missing").IsArray());
    EXPECT_EQ(n.GetJsonArray("obj").Count(), 0u);
    EXPECT_EQ(NodeJsonExtention::GetInt(JsonNode(), "i", 5), 5);
}

TEST(NodeJsonExtention, GetDateTimeGivesDefaultForMissingMalformedAndMistyped) {
    JsonNode n = JsonNode::ParseJsonString(
        R"({"iso":"2024-05-06T07:08:09Z","offset":"2024-05-06T10:38:09+03:30","day":"2024-05-06",)"
        R"("bad":"06/05/2024","num":1700000000,"empty":""})");
    // Differs from the dates in the input, so a fallback cannot be taken for a parsed value.
    const DateTime fallback = sys_days{2000y / 1 / 1};
    const DateTime expected = sys_days{2024y / 5 / 6} + 7h + 8min + 9s;
    EXPECT_EQ(n.GetDateTime("iso", fallback), expected);
    // 10:38:09 at +03:30 is 07:08:09 UTC, the same instant as "iso".
    EXPECT_EQ(n.GetDateTime("offset", fallback), expected);
    EXPECT_EQ(n.GetDateTime("day", fallback), sys_days{2024y / 5 / 6});
    {
        Platform::LogCapture log;
        EXPECT_EQ(n.GetDateTime("missing", fallback), fallback);
        // A missing key is silent; a key that is present but unreadable is logged by name, as the
        // loop below checks.
        EXPECT_EQ(log.Lines().size(), 0u);
    }
    for (const char* key : {"bad", "num", "empty"}) {
        Platform::LogCapture log;
        EXPECT_EQ(n.GetDateTime(key, fallback), fallback) << key;
        EXPECT_TRUE(log.Contains(std::string(key) + " it is not date format!")) << key;
    }
}
