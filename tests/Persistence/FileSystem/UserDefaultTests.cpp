/*
 * Tests UserDefault, a typed view of one key in a UserDefaults store that is backed by a JSON
 * file. The wrappers hold no value of their own: reads and comparisons go to the store each time,
 * so changes made directly through defaults_ show up in wrappers built earlier.
 */
#include "Persistence/FileSystem/UserDefault.h"

#include "Support/TemporaryDirectory.h"
#include "Support/TestFiles.h"

#include <gtest/gtest.h>

#include <cstdint>

namespace tw {
namespace {

class UserDefaultTest : public ::testing::Test {
protected:
    // Declared before defaults_, which takes its file path from it.
    test::TemporaryDirectory home_;
    UserDefaults defaults_{home_ / "UserDefaults.json"};
};

TEST_F(UserDefaultTest, ReadsTheDefaultUntilAValueOfItsTypeIsStored) {
    auto flag = UserDefault<bool>::stored(defaults_, "showsGrid", true);
    auto count = UserDefault<std::int32_t>::stored(defaults_, "launchCount", 7);
    EXPECT_TRUE(flag.wrappedValue());
    EXPECT_EQ(count.wrappedValue(), 7);

    // A value of another type, or an integer the value type cannot hold, is not the value.
    ASSERT_TRUE(defaults_.setString("showsGrid", "yes"));
    // 2 to the power of 40 fits the store's 64-bit integer but not the wrapper's int32, so reading
    // gives the default 7, not a truncated number.
    ASSERT_TRUE(defaults_.setInteger("launchCount", std::int64_t{1} << 40));
    EXPECT_TRUE(flag.wrappedValue());
    EXPECT_EQ(count.wrappedValue(), 7);

    ASSERT_TRUE(flag.setWrappedValue(false));
    ASSERT_TRUE(count.setWrappedValue(-3));
    EXPECT_FALSE(flag.wrappedValue());
    EXPECT_EQ(count.wrappedValue(), -3);

    // A second store on the same file shows that the values reached the disk. The defaults passed
    // here differ from the stored values, so falling back to them would fail.
    UserDefaults reopened(home_ / "UserDefaults.json");
    EXPECT_FALSE(UserDefault<bool>::stored(reopened, "showsGrid", true).wrappedValue());
    EXPECT_EQ(UserDefault<std::int32_t>::stored(reopened, "launchCount", 0).wrappedValue(), -3);
}

TEST_F(UserDefaultTest, ComparesByTheValuesReadNow) {
    // Neither key has been stored yet, so the first comparison sets the two defaults against each
    // other.
    auto a = UserDefault<std::string>::stored(defaults_, "a", "same");
    auto b = UserDefault<std::string>::stored(defaults_, "b", "other");
    EXPECT_NE(a, b);
    ASSERT_TRUE(b.setWrappedValue("same"));
    EXPECT_EQ(a, b); // keys and defaults differ; the values do not
    ASSERT_TRUE(a.setWrappedValue("changed"));
    EXPECT_NE(a, b);
}

TEST_F(UserDefaultTest, ReportsAValueThatCouldNotBeStored) {
    // A plain file stands where the parent folder would have to be, so the store's file cannot be
    // created and the setter must return false.
    test::writeTextFile(home_ / "blocked", "a file where the folder should be");
    UserDefaults unwritable(home_ / "blocked" / "UserDefaults.json");
    auto flag = UserDefault<bool>::stored(unwritable, "showsGrid", false);
    EXPECT_FALSE(flag.setWrappedValue(true));
}

} // namespace
} // namespace tw
