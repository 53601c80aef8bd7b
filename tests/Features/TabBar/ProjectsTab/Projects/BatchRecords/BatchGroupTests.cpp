/*
 * Checks how batch groups are written to and read from JSON, and the rules that depend on which
 * clips are members. Written text is compared exactly and then read back; after that, single
 * entries with faulty fields and lists with faulty entries are read. Only the id and the member
 * list are required: other fields fall back to a default, and a list drops an entry it cannot read
 * instead of failing. The last tests cover the effective cover, the clip to open, sync targets and
 * pruning, which all have to cope with ids that are no longer members.
 */
#include "Features/TabBar/ProjectsTab/Projects/BatchRecords/BatchGroup.h"
#include "Features/TabBar/ProjectsTab/Projects/BatchRecords/BatchGroupList.h"
#include "Platform/Foundation/Json.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <set>
#include <string>
#include <vector>

namespace tw {
namespace {

// Pads n to the twelve digits of the last group, so id(100) ends in 000000000100. The text is 36
// characters plus the terminator. n must not be negative: a minus sign would spoil the UUID, and
// the result is dereferenced unchecked.
UUID id(int n) {
    char text[37];
    std::snprintf(text, sizeof text, "00000000-0000-4000-8000-%012d", n);
    return *UUID::fromString(text);
}

std::string idText(int n) { return id(n).uuidString(); }

// Starts from a complete group and lets change adjust it, so a case states only what differs. The
// groups share id(100) unless change replaces it.
BatchGroup group(auto change) {
    BatchGroup g{.id = id(100), .name = "Trip", .memberIDs = {id(1), id(2), id(3)}};
    change(g);
    return g;
}

// A fixed name keeps the expected results independent of the current language.
const auto kFallback = [] { return std::string("Fallback"); };

// Pins the exact text: key order, no spaces, and which keys may be absent. syncLook and ownLookIDs
// are written even when false or empty, while coverID and lastOpenedID are left out when unset.
TEST(BatchGroup, GoldenCompactList) {
    const std::vector<BatchGroup> groups{
        group([](BatchGroup& g) {
            g.syncLook = true;
            // Given as 3, 2 but expected as 2, 3: the ids are held in a sorted set, so the output
            // does not depend on insertion order.
            g.ownLookIDs = {id(3), id(2)};
            g.coverID = id(2);
            g.lastOpenedID = id(3);
        }),
        group([](BatchGroup& g) { g.memberIDs = {id(4), id(5)}; }),
    };
    EXPECT_EQ(writeBatchGroupList(groups),
              R"([{"id":"00000000-0000-4000-8000-000000000100","name":"Trip","memberIDs":["00000000-0000-4000-8000-000000000001","00000000-0000-4000-8000-000000000002","00000000-0000-4000-8000-000000000003"],"syncLook":true,"ownLookIDs":["00000000-0000-4000-8000-000000000002","00000000-0000-4000-8000-000000000003"],"coverID":"00000000-0000-4000-8000-000000000002","lastOpenedID":"00000000-0000-4000-8000-000000000003"},)"
              R"({"id":"00000000-0000-4000-8000-000000000100","name":"Trip","memberIDs":["00000000-0000-4000-8000-000000000004","00000000-0000-4000-8000-000000000005"],"syncLook":false,"ownLookIDs":[]}])");
}

// Includes an empty name, which has to come back empty and not as the fallback, and a name with
// quotes, a backslash and non-ASCII letters to exercise escaping.
TEST(BatchGroup, RoundTrips) {
    std::vector<UUID> twenty;
    for (int i = 0; i < 20; ++i) twenty.push_back(UUID::random());
    const std::vector<BatchGroup> groups{
        group([](BatchGroup&) {}),
        group([](BatchGroup& g) { g.name = ""; }),
        group([](BatchGroup& g) { g.name = "Été \"quoted\" \\ 日本"; }),
        group([&](BatchGroup& g) {
            g.memberIDs = twenty;
            g.ownLookIDs = {twenty[0], twenty[19]};
            g.syncLook = true;
            g.coverID = id(999); // no longer a member: kept as written
        }),
        group([](BatchGroup& g) { g.lastOpenedID = id(1); }),
    };
    const auto read = readBatchGroupList(writeBatchGroupList(groups), kFallback);
    ASSERT_TRUE(read.has_value()) << read.error().message;
    EXPECT_EQ(read->groups, groups);
    EXPECT_EQ(read->droppedEntries, 0u);
}

// error is compared as a prefix and matters only when expected is empty.
struct ReadCase {
    const char* name;
    std::string json;
    std::optional<BatchGroup> expected; // none: the entry cannot be read
    const char* error = "";
};

// extra is pasted in after the member array, so it must be empty or begin with a comma.
std::string entry(std::string_view extra) {
    return R"({"id": ")" + idText(100) + R"(", "memberIDs": [")" + idText(1) + R"(", ")" + idText(2) + R"("])" +
           std::string(extra) + "}";
}

// What entry("") should read as. The two must change together, and the name has to match the one
// kFallback returns.
const BatchGroup kBare{.id = id(100), .name = "Fallback", .memberIDs = {id(1), id(2)}};

BatchGroup bare(auto change) {
    BatchGroup g = kBare;
    change(g);
    return g;
}

class BatchGroupRead : public testing::TestWithParam<ReadCase> {};

// The JSON text is well formed in all the cases, so what is tested is how fromJson treats missing
// keys and wrong types, not the parser.
TEST_P(BatchGroupRead, LenientExceptForIdAndMembers) {
    const ReadCase& c = GetParam();
    const auto read = BatchGroup::fromJson(Json::parse(c.json), kFallback);
    if (c.expected) {
        ASSERT_TRUE(read.has_value()) << read.error().message;
        EXPECT_EQ(*read, *c.expected);
    } else {
        ASSERT_FALSE(read.has_value());
        EXPECT_TRUE(read.error().message.starts_with(c.error)) << read.error().message;
    }
}

// A missing, null or numeric name gives the fallback, but an empty string is kept as a name. One
// bad id empties the whole ownLookIDs, including the valid id beside it, whereas one bad id in
// memberIDs rejects the entry, with its zero-based position in the message. An empty member array
// is accepted.
INSTANTIATE_TEST_SUITE_P(
    Cases, BatchGroupRead,
    testing::Values(
        ReadCase{"OnlyRequiredKeys", entry(""), kBare},
        ReadCase{"NameIsANumber", entry(R"(, "name": 7)"), kBare},
        ReadCase{"NameIsNull", entry(R"(, "name": null)"), kBare},
        ReadCase{"NameKept", entry(R"(, "name": "Beach")"), bare([](BatchGroup& g) { g.name = "Beach"; })},
        ReadCase{"SyncLookIsAString", entry(R"(, "name": "", "syncLook": "true")"),
                 bare([](BatchGroup& g) { g.name = ""; })},
        ReadCase{"SyncLookIsAFraction", entry(R"(, "name": "", "syncLook": 1.5)"),
                 bare([](BatchGroup& g) { g.name = ""; })},
        ReadCase{"OwnLookWithABadIdIsEmpty", entry(R"(, "name": "", "ownLookIDs": [")" + idText(1) + R"(", "x"])"),
                 bare([](BatchGroup& g) { g.name = ""; })},
        ReadCase{"OwnLookAnyCase", entry(R"(, "name": "", "ownLookIDs": ["00000000-0000-4000-8000-00000000000a"])"),
                 bare([](BatchGroup& g) {
                     g.name = "";
                     // The JSON spells this id with a lower-case a; both spellings must give the
                     // same UUID.
                     g.ownLookIDs = {*UUID::fromString("00000000-0000-4000-8000-00000000000A")};
                 })},
        ReadCase{"MalformedCoverIsNone", entry(R"(, "name": "", "coverID": "cover", "lastOpenedID": 3)"),
                 bare([](BatchGroup& g) { g.name = ""; })},
        ReadCase{"UnknownKeysIgnored", entry(R"(, "name": "", "colour": "red", "version": 4)"),
                 bare([](BatchGroup& g) { g.name = ""; })},
        ReadCase{"EmptyMembers", R"({"id": ")" + idText(100) + R"(", "memberIDs": [], "name": "A"})",
                 BatchGroup{.id = id(100), .name = "A", .memberIDs = {}}},
        ReadCase{"MissingId", R"({"memberIDs": []})", std::nullopt, "missing key \"id\""},
        ReadCase{"IdIsANumber", R"({"id": 5, "memberIDs": []})", std::nullopt, "\"id\": expected a UUID"},
        ReadCase{"IdMalformed", R"({"id": "5", "memberIDs": []})", std::nullopt, "\"id\": \"5\" is not a UUID"},
        ReadCase{"MissingMembers", R"({"id": ")" + idText(100) + R"("})", std::nullopt, "missing key \"memberIDs\""},
        ReadCase{"MembersNotAnArray", R"({"id": ")" + idText(100) + R"(", "memberIDs": "a,b"})", std::nullopt,
                 "\"memberIDs\": expected an array"},
        ReadCase{"MemberMalformed", R"({"id": ")" + idText(100) + R"(", "memberIDs": [")" + idText(1) + R"(", 1.5]})",
                 std::nullopt, "\"memberIDs\": [1]: expected a UUID"},
        ReadCase{"NotAnObject", R"(["id"])", std::nullopt, "expected an object"}),
    [](const auto& testCase) { return std::string(testCase.param.name); });

// Of four entries, the object without an id and the bare 3 are dropped, leaving two groups in
// their original order. Only the last one lacks a name, hence the single lookup.
TEST(BatchGroupList, DropsAndCountsBrokenEntriesOnly) {
    const std::string text = "[" + entry(R"(, "name": "A")") + R"(, {"name": "no id"}, 3, )" + entry("") + "]";
    int lookups = 0;
    const auto read = readBatchGroupList(text, [&] {
        ++lookups;
        return std::string("Fallback");
    });
    ASSERT_TRUE(read.has_value()) << read.error().message;
    ASSERT_EQ(read->groups.size(), 2u);
    EXPECT_EQ(read->groups[0].name, "A");
    EXPECT_EQ(read->groups[1].name, "Fallback");
    EXPECT_EQ(read->droppedEntries, 2u);
    EXPECT_EQ(lookups, 1) << "the fallback name is looked up only when needed";
}

// Leniency stops at the list itself: text that cannot be parsed or whose top level is not an array
// is an error, so "[1," fails instead of counting one dropped entry. An empty array is a valid
// list with no groups.
TEST(BatchGroupList, AFileThatIsNotAnArrayFails) {
    for (const char* text : {"", "{}", R"({"groups": []})", "[1,", "null"})
        EXPECT_FALSE(readBatchGroupList(text, kFallback).has_value()) << text;
    const auto empty = readBatchGroupList("[]", kFallback);
    ASSERT_TRUE(empty.has_value());
    EXPECT_TRUE(empty->groups.empty());
}

TEST(BatchGroup, LocalizedFallbackNameIsLookedUp) {
    EXPECT_NE(BatchGroup::localizedFallbackName(), "");
    // With no second argument, fromJson takes the name from localizedFallbackName.
    const auto read = BatchGroup::fromJson(Json::parse(entry("")));
    ASSERT_TRUE(read.has_value());
    EXPECT_EQ(read->name, BatchGroup::localizedFallbackName());
}

// The cover is coverID if that is a member, otherwise the first member. The clip to open is
// lastOpenedID if that is a member, otherwise the effective cover. With members 1 and 2, cover 9
// and last opened 2, the cover is 1 and the clip to open is 2. Without members both are empty,
// whatever ids are stored.
TEST(BatchGroup, CoverAndClipToOpenFollowMembership) {
    struct Case {
        std::optional<UUID> cover, lastOpened;
        std::vector<UUID> members;
        std::optional<UUID> effectiveCover, toOpen;
    };
    for (const Case& c : {Case{std::nullopt, std::nullopt, {id(1), id(2)}, id(1), id(1)},
                          Case{id(2), std::nullopt, {id(1), id(2)}, id(2), id(2)},
                          Case{id(2), id(9), {id(1), id(2)}, id(2), id(2)},
                          Case{id(9), id(9), {id(1), id(2)}, id(1), id(1)},
                          Case{id(9), id(2), {id(1), id(2)}, id(1), id(2)},
                          Case{id(1), id(1), {}, std::nullopt, std::nullopt}}) {
        const BatchGroup g{.id = id(100), .memberIDs = c.members, .coverID = c.cover, .lastOpenedID = c.lastOpened};
        EXPECT_EQ(g.effectiveCoverID(), c.effectiveCover);
        EXPECT_EQ(g.clipToOpen(), c.toOpen);
    }
}

// Targets come in member order and leave out the source and the clips with an own look: from 1,
// clip 3 is skipped and 2 and 4 remain. The source has to be a follower itself, and syncLook has
// to be on, or there are no targets.
TEST(BatchGroup, SyncTargetsAreTheOtherFollowers) {
    const BatchGroup g{.id = id(100), .memberIDs = {id(1), id(2), id(3), id(4)}, .syncLook = true, .ownLookIDs = {id(3)}};
    EXPECT_EQ(g.syncTargets(id(1)), (std::vector<UUID>{id(2), id(4)}));
    EXPECT_EQ(g.syncTargets(id(4)), (std::vector<UUID>{id(1), id(2)}));
    EXPECT_TRUE(g.syncTargets(id(3)).empty()) << "keeps its own look";
    EXPECT_TRUE(g.syncTargets(id(9)).empty()) << "not a member";
    BatchGroup unsynced = g;
    unsynced.syncLook = false;
    EXPECT_TRUE(unsynced.syncTargets(id(1)).empty());
}

// The argument lists the ids that still exist. The result keeps the group's own order, so passing
// 3, 2, 7 gives 2, 3, and 7 is not added because it was never a member. Own-look ids are trimmed
// as well, which removes 1.
TEST(BatchGroup, PruningKeepsOrderAndNeedsTwoMembers) {
    const BatchGroup g{.id = id(100), .name = "T", .memberIDs = {id(1), id(2), id(3)}, .syncLook = true,
                       .ownLookIDs = {id(1), id(3)}, .coverID = id(1), .lastOpenedID = id(1)};
    const auto pruned = g.pruned({id(3), id(2), id(7)});
    ASSERT_TRUE(pruned.has_value());
    EXPECT_EQ(pruned->memberIDs, (std::vector<UUID>{id(2), id(3)}));
    EXPECT_EQ(pruned->ownLookIDs, (std::set<UUID>{id(3)}));
    // The stored cover may therefore name a clip that is gone; effectiveCoverID handles that when
    // it is read.
    EXPECT_EQ(pruned->coverID, id(1)) << "cover and last-opened are kept as they are";
    EXPECT_EQ(pruned->name, "T");
    // One remaining member is too few for a group, so nothing is returned.
    EXPECT_FALSE(g.pruned({id(2)}).has_value());
    // When all members still exist, the result equals the original.
    EXPECT_EQ(g.pruned({id(1), id(2), id(3)}), g);
}

} // namespace
} // namespace tw
