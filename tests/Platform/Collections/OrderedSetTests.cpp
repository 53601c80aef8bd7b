#include "Platform/Collections/OrderedSet.h"

#include <gtest/gtest.h>

#include <string>

namespace {

TEST(OrderedSet, UniqueMembersInInsertionOrder) {
    tw::OrderedSet<std::string> set{"b", "a", "b"};
    EXPECT_EQ(set.elements(), (std::vector<std::string>{"b", "a"}));
    EXPECT_FALSE(set.append("a"));
    EXPECT_TRUE(set.insert("c", 0));
    EXPECT_EQ(set.elements(), (std::vector<std::string>{"c", "b", "a"}));
    EXPECT_TRUE(set.remove("b"));
    EXPECT_FALSE(set.remove("b"));
    EXPECT_EQ(set.indexOf("a"), 1u);
    EXPECT_TRUE(set.contains("c"));
    EXPECT_FALSE(set.contains("b"));
}

} // namespace
