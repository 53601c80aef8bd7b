#include "Platform/Collections/IdentifiedArray.h"

#include <gtest/gtest.h>

#include <string>

namespace {

struct Row {
    int id;
    std::string title;
    friend bool operator==(const Row&, const Row&) = default;
};

std::vector<int> idsOf(const tw::IdentifiedArray<Row>& rows) { return rows.ids(); }

TEST(IdentifiedArray, KeepsOrderAndRejectsDuplicateIds) {
    tw::IdentifiedArray<Row> rows{{1, "a"}, {2, "b"}, {1, "dup"}};
    EXPECT_EQ(idsOf(rows), (std::vector<int>{1, 2}));
    EXPECT_FALSE(rows.append({2, "again"}));
    EXPECT_TRUE(rows.insert({3, "c"}, 0));
    EXPECT_EQ(idsOf(rows), (std::vector<int>{3, 1, 2}));
    EXPECT_EQ(rows[2].title, "b");
    EXPECT_EQ(rows.indexOf(2), 2u);
    EXPECT_EQ(rows.find(9), nullptr);
    EXPECT_THROW(rows[9], std::out_of_range);
}

TEST(IdentifiedArray, LookupStaysRightAfterRemoveMoveAndReplace) {
    tw::IdentifiedArray<Row> rows{{1, "a"}, {2, "b"}, {3, "c"}, {4, "d"}};
    ASSERT_TRUE(rows.remove(2).has_value());
    EXPECT_FALSE(rows.remove(2).has_value());
    EXPECT_EQ(rows[3].title, "c");
    EXPECT_EQ(rows.indexOf(4), 2u);

    rows.move(0, 2); // 3 4 1
    EXPECT_EQ(idsOf(rows), (std::vector<int>{3, 4, 1}));
    rows.move(2, 0); // 1 3 4
    EXPECT_EQ(idsOf(rows), (std::vector<int>{1, 3, 4}));
    for (int id : {1, 3, 4}) EXPECT_EQ(rows.find(id)->id, id);

    EXPECT_FALSE(rows.replace(1, {3, "taken"}));
    EXPECT_TRUE(rows.replace(1, {7, "new"}));
    EXPECT_FALSE(rows.contains(1));
    EXPECT_EQ(rows.indexOf(7), 0u);

    EXPECT_EQ(rows.removeAll([](const Row& r) { return r.id > 3; }), 2u);
    EXPECT_EQ(idsOf(rows), (std::vector<int>{3}));
    EXPECT_EQ(rows[3].title, "c");
}

TEST(IdentifiedArray, CustomIdAndEquality) {
    struct ByTitle {
        const std::string& operator()(const Row& r) const { return r.title; }
    };
    tw::IdentifiedArray<Row, ByTitle> rows{{1, "a"}, {1, "b"}};
    EXPECT_EQ(rows.size(), 2u);
    rows.updateOrAppend({5, "a"});
    EXPECT_EQ(rows["a"].id, 5);
    tw::IdentifiedArray<Row, ByTitle> same{{5, "a"}, {1, "b"}};
    EXPECT_EQ(rows, same);
}

} // namespace
