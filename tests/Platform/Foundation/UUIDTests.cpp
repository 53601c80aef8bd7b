/*
 * Checks UUIDs in three forms: text, sixteen bytes and randomly generated values. Parsing gives an
 * empty result on bad text, and accepted text must have the dashed 8-4-4-4-12 layout with nothing
 * before or after it.
 */
#include "Platform/Foundation/UUID.h"

#include <gtest/gtest.h>

#include <string>
#include <unordered_set>
#include <vector>

namespace tw {
namespace {

TEST(UUID, ParsesAnyLetterCaseAndWritesUpperCase) {
    const auto lower = UUID::fromString("e621e1f8-c36c-495a-93fc-0c247a3e6e5f");
    const auto upper = UUID::fromString("E621E1F8-C36C-495A-93FC-0C247A3E6E5F");
    ASSERT_TRUE(lower && upper);
    EXPECT_EQ(*lower, *upper);
    EXPECT_EQ(lower->uuidString(), "E621E1F8-C36C-495A-93FC-0C247A3E6E5F");
    EXPECT_EQ(lower->bytes[0], 0xE6);
    EXPECT_EQ(lower->bytes[15], 0x5F);
}

TEST(UUID, RejectsMalformedText) {
    const std::vector<std::string> bad = {
        "",
        "e621e1f8c36c495a93fc0c247a3e6e5f",     // no dashes
        "e621e1f8-c36c-495a-93fc-0c247a3e6e5",  // short
        "e621e1f8-c36c-495a-93fc-0c247a3e6e5f0", // long
        "e621e1f8-c36c-495a-93fc_0c247a3e6e5f", // wrong separator
        "g621e1f8-c36c-495a-93fc-0c247a3e6e5f", // not hex
        "{e621e1f8-c36c-495a-93fc-0c247a3e6e5}",
        "e621e1f-8c36c-495a-93fc-0c247a3e6e5f",  // dash misplaced
    };
    for (const auto& text : bad) EXPECT_FALSE(UUID::fromString(text)) << text;
}

TEST(UUID, RandomIdsAreVersion4AndDistinct) {
    std::unordered_set<UUID> seen;
    for (int i = 0; i < 1000; ++i) {
        const UUID id = UUID::random();
        // The version sits in the high four bits of byte 6.
        EXPECT_EQ(id.bytes[6] >> 4, 4);
        // The top two bits of byte 8 must be binary 10, so the byte lies between 0x80 and 0xBF.
        EXPECT_EQ(id.bytes[8] & 0xC0, 0x80);
        EXPECT_EQ(*UUID::fromString(id.uuidString()), id);
        seen.insert(id);
    }
    // The set drops duplicates, so one repeated id would leave 999.
    EXPECT_EQ(seen.size(), 1000u);
    EXPECT_TRUE(UUID{}.isNil());
}

} // namespace
} // namespace tw
