/*
 * Checks what a bundle directory yields for version, debug flag and resource lookup, and how the
 * haptics client is obtained and replaced. The bundle cases build a real directory on disk and
 * point a Bundle at it, so results depend on nothing installed. The logger and the dependency
 * values are shared state: the log observer is set and removed around one call, and dependency
 * overrides are scoped.
 */
#include "Support/TemporaryDirectory.h"
#include "Support/TestFiles.h"
#include "UI/Core/AppInfo.h"
#include "UI/Core/HapticsClient.h"
#include "UI/Core/ResourceFile.h"

#include "Platform/Dependencies/DependencyValues.h"
#include "Platform/Services/Logger.h"

#include <gtest/gtest.h>

#include <vector>

namespace tw {
namespace {

// Info.json is written before the Bundle is built over the same directory, so the bundle never
// starts out without it. The caller keeps root alive for as long as the bundle is used.
Bundle bundleWith(const test::TemporaryDirectory& root, const std::string& info) {
    test::writeTextFile(root / "Info.json", info);
    return Bundle(root.path());
}

TEST(AppInfoTest, VersionAndDebugFlagFromTheInformationDictionary) {
    struct Case {
        std::string info;
        std::string version;
        bool debug;
    };
    // A value of the wrong type counts as missing: the number 2 gives "1.0.0", as do an empty
    // object and text that does not parse. The configuration is matched with its case, so "debug"
    // is not DEBUG.
    const std::vector<Case> cases{
        {R"({"CFBundleShortVersionString": "2.3.1", "Configuration": "DEBUG"})", "2.3.1", true},
        {R"({"Configuration": "RELEASE"})", "1.0.0", false},
        {R"({"CFBundleShortVersionString": 2, "Configuration": "debug"})", "1.0.0", false},
        {R"({})", "1.0.0", false},
        {"not json", "1.0.0", false},
    };
    for (const auto& c : cases) {
        test::TemporaryDirectory root;
        const Bundle bundle = bundleWith(root, c.info);
        EXPECT_EQ(appVersion(bundle), c.version) << c.info;
        EXPECT_EQ(isDebugConfiguration(bundle), c.debug) << c.info;
    }
}

TEST(ResourceFileTest, FindsTheLocalisedCopyFirst) {
    test::TemporaryDirectory root;
    test::writeTextFile(root / "Clips" / "OB1_processed.mp4", "plain");
    test::writeTextFile(root / "Clips" / "fr" / "OB1_processed.mp4", "french");
    const Bundle bundle(root.path());
    const ResourceFile clip{"OB1_processed", "mp4", "Clips", "video/mp4"};
    EXPECT_EQ(clip.find(bundle), root / "Clips" / "OB1_processed.mp4");
    EXPECT_EQ(clip.find(bundle, "fr"), root / "Clips" / "fr" / "OB1_processed.mp4");
    EXPECT_EQ(clip.find(bundle, "de"), root / "Clips" / "OB1_processed.mp4");
    // Joined as it stands, this language would reach the plain file by a longer spelling. Paths
    // compare by spelling, so equality shows that the language was dropped.
    EXPECT_EQ(clip.find(bundle, "../Clips"), root / "Clips" / "OB1_processed.mp4");
    EXPECT_EQ((ResourceFile{"OB2_processed", "mp4", "Clips", "video/mp4"}.find(bundle)), std::nullopt);
    EXPECT_EQ((ResourceFile{"../Info", "json", "", "application/json"}.find(bundle)), std::nullopt);
}

TEST(ResourceFileTest, AMissingResourceIsLoggedByNameAndGivesNoFile) {
    std::vector<std::string> lines;
    Logger::shared().setObserver([&lines](LogLevel level, std::string_view line) {
        // Lines of other levels are ignored so that the exact comparison below sees errors alone.
        if (level == LogLevel::error) lines.emplace_back(line);
    });
    const ResourceFile missing{"OB1_missing", "mp4", "", "video/mp4"};
    const auto url = missing.resourceFileURL();
    // The observer holds a reference to the local vector, so it must be gone before the test
    // returns.
    Logger::shared().setObserver(nullptr);
    EXPECT_EQ(url, std::nullopt);
    EXPECT_EQ(lines, (std::vector<std::string>{"Could not locate file named OB1_missing.mp4"}));
}

TEST(HapticsClientTest, TestsGetTheLiveClientAndCanRecordByOverriding) {
    DependencyValues testValues(DependencyContext::test);
    DependencyScope scope(testValues);
    auto client = dependency<HapticsClientKey>();
    // Both members are callable objects that could be empty; calling an empty one would throw,
    // hence the assertion first.
    ASSERT_TRUE(client.generateFeedback && client.generateNotificationFeedback);
    client.generateFeedback(ImpactFeedbackStyle::light); // nothing to observe on a desktop

    std::vector<ImpactFeedbackStyle> played;
    withDependencies(
        [&](DependencyValues& values) {
            // The override fills both functions, though only the impact one records anything.
            values.set<HapticsClientKey>({[&](ImpactFeedbackStyle s) { played.push_back(s); }, [](NotificationFeedbackType) {}});
        },
        [] { dependency<HapticsClientKey>().generateFeedback(ImpactFeedbackStyle::medium); });
    EXPECT_EQ(played, (std::vector<ImpactFeedbackStyle>{ImpactFeedbackStyle::medium}));
}

} // namespace
} // namespace tw
