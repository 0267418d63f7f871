/*
 * Checks two functions of the request layer directly, with no server or socket: ValidUtf8 on
 * single byte sequences and ParseStorageWrite on whole request bodies.
 */
#include <gtest/gtest.h>

#include "servers/gameserver/GameServerRequests.h"

namespace {

using namespace Servers::GameServer;

TEST(GameServerRequestsTest, Utf8IsWholeOrRefused)
{
    struct Case {
        std::string text;
        bool valid;
    };
    // The texts are built from C strings, so a row cannot hold a zero byte. The refused rows break
    // different rules: c0 af would decode to 2f, which fits in one byte, ed a0 80 to U+D800, and
    // f4 90 80 80 to U+110000.
    const Case cases[] = {
        {"", true},
        {"plain ascii", true},
        {"\xd8\xb3\xd9\x84\xd8\xa7\xd9\x85", true},  // Persian
        {"\xf0\x9f\x8e\xb2", true},                  // four bytes
        {"\xff", false},
        {"\xd8", false},                             // cut short
        {"\xe2\x82", false},
        {"\xc0\xaf", false},                         // overlong '/'
        {"\xed\xa0\x80", false},                     // surrogate
        {"\xf4\x90\x80\x80", false},                 // past U+10FFFF
        {"ok\x80", false},                           // stray continuation
    };
    for (const auto& c : cases) EXPECT_EQ(ValidUtf8(c.text), c.valid) << testing::PrintToString(c.text);
}

TEST(GameServerRequestsTest, StorageWritesAreRefusedWhole)
{
    auto ok = ParseStorageWrite(R"({"objects":[{"collection":"c","key":"k","value":"{}","permission_read":2}]})", "w", 5);
    ASSERT_TRUE(ok.error.empty()) << ok.error;
    ASSERT_EQ(ok.objects.size(), 1u);
    EXPECT_EQ(ok.objects[0].userId, "w");
    EXPECT_EQ(ok.objects[0].permissionRead, 2);
    // The fourth body puts a good object before one with an empty key; its list must still come
    // back empty, so nothing is kept from a partly good request. The fifth has a value that is
    // JSON but not an object.
    for (const char* body : {"[]", R"({"objects":[]})", R"({"objects":[1]})",
                             R"({"objects":[{"collection":"c","key":"k","value":"{}"},{"collection":"c","key":"","value":"{}"}]})",
                             R"({"objects":[{"collection":"c","key":"k","value":"[1]"}]})",
                             R"({"objects":[{"collection":"c","key":"k","value":"{}","permission_write":2}]})"}) {
        auto refused = ParseStorageWrite(body, "w", 5);
        EXPECT_FALSE(refused.error.empty()) << body;
        EXPECT_TRUE(refused.objects.empty()) << body;
    }
}

}  // namespace
