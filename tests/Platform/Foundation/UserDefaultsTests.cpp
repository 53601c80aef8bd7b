/*
 * Exercises a settings store kept as a JSON object in one file. Setters change the values in
 * memory and save them to disk, reporting whether the save worked, so most tests open a second
 * instance on the same path to see what was really written. Getters return an empty result for a
 * missing key or a mismatched type. The remaining tests cover registered fallbacks, damaged or
 * unreadable files and writers on several threads.
 */
#include "Platform/Foundation/UserDefaults.h"

#include "Platform/Foundation/Json.h"
#include "Platform/Foundation/JsonReader.h"
#include "Support/TemporaryDirectory.h"
#include "Support/TestFiles.h"

#include <gtest/gtest.h>

#include <thread>

namespace tw {
namespace {

namespace fs = std::filesystem;

TEST(UserDefaults, ValuesSurviveAReloadFromDisk) {
    test::TemporaryDirectory dir;
    // Nothing here creates the Config folder, so the first save has to.
    const fs::path file = dir / "Config" / "UserDefaults.json";
    {
        UserDefaults defaults(file);
        ASSERT_TRUE(defaults.setBool("hasShownLogConversionNotice", true));
        // This is 2^53 + 1, which a double cannot hold: a store that passed integers through
        // double would return 9007199254740992.
        ASSERT_TRUE(defaults.setInteger("launchCount", 9007199254740993));
        ASSERT_TRUE(defaults.setDouble("intensity", 0.25));
        ASSERT_TRUE(defaults.setString("lastLook", "Teal & Orange"));
        ASSERT_TRUE(defaults.setStringArray("recent", {"a", "b"}));
        ASSERT_TRUE(defaults.setData("token", Bytes{0, 255, 16}));
        ASSERT_TRUE(defaults.setString("gone", "x"));
        ASSERT_TRUE(defaults.remove("gone"));
    }
    const UserDefaults reloaded(file);
    EXPECT_EQ(reloaded.boolValue("hasShownLogConversionNotice"), true);
    EXPECT_EQ(reloaded.integer("launchCount"), 9007199254740993);
    EXPECT_EQ(reloaded.doubleValue("intensity"), 0.25);
    EXPECT_EQ(reloaded.string("lastLook"), "Teal & Orange");
    EXPECT_EQ(reloaded.stringArray("recent"), (std::vector<std::string>{"a", "b"}));
    EXPECT_EQ(reloaded.data("token"), (Bytes{0, 255, 16}));
    // Keys come back in alphabetical order, and the removed "gone" must not reappear.
    EXPECT_EQ(reloaded.keys(), (std::vector<std::string>{"hasShownLogConversionNotice", "intensity", "lastLook",
                                                         "launchCount", "recent", "token"}));
    EXPECT_TRUE(json::parse(test::readTextFile(file))->is_object());
}

TEST(UserDefaults, GettersAreStrictAboutTypes) {
    test::TemporaryDirectory dir;
    UserDefaults defaults(dir / "d.json");
    ASSERT_TRUE(defaults.setString("s", "1"));
    ASSERT_TRUE(defaults.setDouble("half", 1.5));
    ASSERT_TRUE(defaults.setInteger("i", 2));
    EXPECT_FALSE(defaults.integer("s"));
    EXPECT_FALSE(defaults.boolValue("i"));
    EXPECT_FALSE(defaults.integer("half"));
    // Widening an integer to a double is the one conversion allowed here; 1.5 is not cut to 1, and
    // 2 is not taken as true.
    EXPECT_EQ(defaults.doubleValue("i"), 2.0);
    EXPECT_FALSE(defaults.data("s"));
    EXPECT_FALSE(defaults.string("missing"));
}

TEST(UserDefaults, RegisteredDefaultsAnswerOnlyForEmptyKeysAndAreNotSaved) {
    test::TemporaryDirectory dir;
    UserDefaults defaults(dir / "d.json");
    defaults.registerDefaults({{"quality", 3}, {"hdr", true}});
    ASSERT_TRUE(defaults.setInteger("quality", 5));
    EXPECT_EQ(defaults.integer("quality"), 5);
    EXPECT_EQ(defaults.boolValue("hdr"), true);
    // Lists only stored keys, so the registered "hdr" is absent although its getter answers.
    EXPECT_EQ(defaults.keys(), std::vector<std::string>{"quality"});
    EXPECT_FALSE(UserDefaults(dir / "d.json").boolValue("hdr"));
}

TEST(UserDefaults, ACorruptFileIsSetAsideAndSettingsStartEmpty) {
    test::TemporaryDirectory dir;
    const fs::path file = dir / "UserDefaults.json";
    // The object is never closed, so parsing fails.
    test::writeTextFile(file, "{\"launchCount\": 3,");
    UserDefaults defaults(file);
    EXPECT_TRUE(defaults.keys().empty());
    const auto aside = defaults.setAsidePath();
    ASSERT_TRUE(aside);
    EXPECT_EQ(aside->parent_path(), dir.path());
    // Searching backwards from position 0 can match only at the start, which makes this a prefix
    // test.
    EXPECT_EQ(aside->filename().string().rfind("UserDefaults.json.corrupt-", 0), 0u);
    EXPECT_EQ(test::readTextFile(*aside), "{\"launchCount\": 3,");
    EXPECT_FALSE(fs::exists(file));

    // Saving works again at the original path and must leave the set-aside copy untouched.
    ASSERT_TRUE(defaults.setInteger("launchCount", 1));
    EXPECT_EQ(UserDefaults(file).integer("launchCount"), 1);
    EXPECT_EQ(test::readTextFile(*aside), "{\"launchCount\": 3,");
}

TEST(UserDefaults, AFileThatCannotBeReadIsNeverOverwritten) {
    test::TemporaryDirectory dir;
    const fs::path file = dir / "UserDefaults.json";
    // The inner folder keeps the directory non-empty, so a plain remove or rename cannot replace
    // it.
    fs::create_directories(file / "inside"); // a folder where the file should be
    UserDefaults defaults(file);
    const auto result = defaults.setBool("x", true);
    ASSERT_FALSE(result);
    EXPECT_EQ(result.error().path, file);
    EXPECT_EQ(defaults.boolValue("x"), true); // kept for this run
    EXPECT_TRUE(fs::is_directory(file / "inside"));
}

TEST(UserDefaults, ConcurrentWritersLoseNothing) {
    test::TemporaryDirectory dir;
    UserDefaults defaults(dir / "d.json");
    std::vector<std::thread> threads;
    for (int t = 0; t < 4; ++t) {
        threads.emplace_back([&defaults, t] {
            // Each thread owns 25 separate keys, from k0 to k99 overall: thread 3 at step 24
            // writes k99.
            for (int i = 0; i < 25; ++i) (void)defaults.setInteger("k" + std::to_string(t * 25 + i), i);
        });
    }
    for (auto& thread : threads) thread.join();
    // Counts from a fresh instance, so a save that overwrote the file with older contents would
    // show as missing keys.
    EXPECT_EQ(UserDefaults(dir / "d.json").keys().size(), 100u);
}

} // namespace
} // namespace tw
