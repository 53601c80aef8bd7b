/*
 * Checks the raw names of the sort orders and the way a list of projects is put in order. Sample
 * projects carry a number that sorting ignores, and the test compares the sequence of those
 * numbers afterwards. The rest covers ProjectSort as a key in a hashed set.
 */
#include "Persistence/Records/ProjectSort.h"

#include <gtest/gtest.h>

#include <string>
#include <unordered_set>
#include <vector>

namespace tw {
namespace {

// Both dates count seconds from the same reference point, so a larger number means a newer date.
ProjectData project(int tag, double created, double edited) {
    ProjectData p;
    p.filterIntensity = tag; // tells the projects apart after sorting
    p.creationDate = Date::fromSecondsSinceReferenceDate(created);
    p.editDate = Date::fromSecondsSinceReferenceDate(edited);
    return p;
}

std::vector<int> tags(const std::vector<ProjectData>& projects) {
    std::vector<int> out;
    for (const auto& p : projects) out.push_back(static_cast<int>(p.filterIntensity));
    return out;
}

// Matching is exact: a shortened name, another capital or a trailing space gives nullopt and no
// default order.
TEST(SortOrder, RawValues) {
    EXPECT_EQ(rawValue(SortOrder::newestFirst), "newestFirst");
    EXPECT_EQ(sortOrderFromRawValue("oldestFirst"), SortOrder::oldestFirst);
    EXPECT_EQ(sortOrderFromRawValue("newestFirst"), SortOrder::newestFirst);
    for (const char* other : {"newest", "OldestFirst", "", "oldestFirst "})
        EXPECT_EQ(sortOrderFromRawValue(other), std::nullopt) << other;
    EXPECT_EQ(allSortOrders().size(), 2u);
    EXPECT_EQ(allSortByTypes().front(), SortByType::dateCreated);
}

// A tie keeps list order in both directions, so oldest first is not newest first reversed: by edit
// date, where 2 and 3 tie, the results are 1 2 3 4 and 4 2 3 1.
TEST(ProjectSort, OrdersByTheChosenDateAndKeepsTiesInPlace) {
    // Tags:                  1 (created 10, edited 50), 2 (20, 30), 3 (30, 30), 4 (20, 10)
    const std::vector<ProjectData> list{project(1, 10, 50), project(2, 20, 30), project(3, 30, 30), project(4, 20, 10)};
    struct Case {
        SortByType by;
        SortOrder order;
        std::vector<int> expected;
    };
    for (const Case& c : {Case{SortByType::dateEdited, SortOrder::newestFirst, {1, 2, 3, 4}},
                          Case{SortByType::dateEdited, SortOrder::oldestFirst, {4, 2, 3, 1}},
                          Case{SortByType::dateCreated, SortOrder::newestFirst, {3, 2, 4, 1}},
                          Case{SortByType::dateCreated, SortOrder::oldestFirst, {1, 2, 4, 3}}}) {
        std::vector<ProjectData> sorted = list;
        ProjectSort{c.by, c.order}.sort(sorted);
        EXPECT_EQ(tags(sorted), c.expected) << static_cast<int>(c.by) << " " << rawValue(c.order);
    }
    // On a tie neither project goes before the other; a comparator that said yes both ways would
    // not be a valid ordering for the standard sorts.
    EXPECT_FALSE((ProjectSort{SortByType::dateEdited, SortOrder::newestFirst}.goesBefore(list[1], list[2])));
    EXPECT_FALSE((ProjectSort{SortByType::dateEdited, SortOrder::newestFirst}.goesBefore(list[2], list[1])));
}

TEST(ProjectSort, EqualityAndHashing) {
    std::unordered_set<ProjectSort> seen;
    for (SortByType by : allSortByTypes())
        for (SortOrder order : allSortOrders()) seen.insert({by, order});
    EXPECT_EQ(seen.size(), 4u);
    EXPECT_TRUE(seen.contains({SortByType::dateEdited, SortOrder::oldestFirst}));
    const ProjectSort a{SortByType::dateEdited, SortOrder::oldestFirst};
    // Equal keys must hash alike, or a lookup in the set could miss an entry it holds.
    EXPECT_EQ(std::hash<ProjectSort>{}(a), std::hash<ProjectSort>{}(ProjectSort{a}));
    EXPECT_NE(a, (ProjectSort{SortByType::dateEdited, SortOrder::newestFirst}));
}

} // namespace
} // namespace tw
