/*
 * Checks that SecureRandom is independent of the seeded game generator, keeps indexes and
 * characters in range, and forms distinct version 4 UUIDs.
 */
#include <gtest/gtest.h>

#include <map>
#include <regex>
#include <set>
#include <string>

#include "platform/core/Random.h"
#include "platform/core/SecureRandom.h"

using Platform::SecureRandom;

TEST(SecureRandom, DrawsDoNotFollowTheGameSeed) {
    // Seeding the game generator the same way twice must not repeat a credential.
    Platform::Random::Shared().Seed(7);
    const std::string first = SecureRandom::Hex(16);
    Platform::Random::Shared().Seed(7);
    const std::string second = SecureRandom::Hex(16);
    // The argument counts bytes, and each byte gives two hex digits: 16 become 32.
    EXPECT_EQ(first.size(), 32u);
    EXPECT_NE(first, second);
    EXPECT_EQ(first.find_first_not_of("0123456789abcdef"), std::string::npos) << first;
}

TEST(SecureRandom, IndexAndAlphabetStayInRangeAndReachEveryValue) {
    // An empty range yields 0 instead of failing, so callers must not use the result as an index
    // into an empty container.
    EXPECT_EQ(SecureRandom::Index(0), 0u);
    EXPECT_EQ(SecureRandom::Index(1), 0u);
    std::map<uint64_t, int> seen;
    for (int i = 0; i < 6000; ++i) {
        uint64_t v = SecureRandom::Index(6);
        ASSERT_LT(v, 6u);
        ++seen[v];
    }
    ASSERT_EQ(seen.size(), 6u);
    for (auto [value, count] : seen) EXPECT_GT(count, 700) << value;  // expected 1000 each

    const std::string code = SecureRandom::FromAlphabet(64, "AB7");
    EXPECT_EQ(code.size(), 64u);
    EXPECT_EQ(code.find_first_not_of("AB7"), std::string::npos) << code;
    EXPECT_EQ(SecureRandom::FromAlphabet(5, ""), "");
}

TEST(SecureRandom, UuidsAreVersionFourInTextForm) {
    // The fixed 4 is the version digit, and [89ab] is the digit whose top two bits hold the
    // variant, binary 10.
    const std::regex form("[0-9a-f]{8}-[0-9a-f]{4}-4[0-9a-f]{3}-[89ab][0-9a-f]{3}-[0-9a-f]{12}");
    std::set<std::string> ids;
    for (int i = 0; i < 200; ++i) {
        std::string id = SecureRandom::Uuid();
        ASSERT_TRUE(std::regex_match(id, form)) << id;
        ids.insert(id);
    }
    EXPECT_EQ(ids.size(), 200u);
}
