/*
 * Checks how the app language is chosen from the localisation folders on disk and the locale, and
 * how the identity setup passes the user id and that language to the aggregator.
 */
#include "App/Analytics/AnalyticsIdentity.h"
#include "Platform/Foundation/Json.h"
#include "RecordingAnalyticsService.h"
#include "Support/TemporaryDirectory.h"

#include <gtest/gtest.h>

namespace tw {
namespace {

// The locale fr_CA.UTF-8 finds the folder "fr" by its language part. German has no folder, so the
// list is empty and the language falls back to "en".
TEST(AnalyticsIdentity, AppLanguageIsTheBundlesPreferredLocalisationElseEnglish) {
    test::TemporaryDirectory strings;
    std::filesystem::create_directories(strings / "fr");
    std::filesystem::create_directories(strings / "Base");
    EXPECT_EQ(preferredLocalizations(strings.path(), "fr_CA.UTF-8"), std::vector<std::string>{"fr"});
    EXPECT_TRUE(preferredLocalizations(strings.path(), "de_DE.UTF-8").empty());
    // A locale that holds a path must match nothing, even though a folder named "fr" exists.
    EXPECT_TRUE(preferredLocalizations(strings.path(), "../fr").empty());
    EXPECT_EQ(appLanguage({"fr"}), "fr");
    EXPECT_EQ(appLanguage({}), "en");
}

// The first setup logs two calls, configure and then the language; the second, with an empty id,
// logs only the language. That makes three.
TEST(AnalyticsIdentity, ConfiguresTheUserThenSetsTheLanguageAndTreatsAnEmptyIdAsNone) {
    auto log = std::make_shared<test::AnalyticsCallLog>();
    const AnalyticsAggregator aggregator{
        {{AnalyticsServiceType::amplitude, std::make_shared<test::RecordingAnalyticsService>("A", log)}}};
    configureAnalyticsIdentity(aggregator, "F00D", {"fr"});
    configureAnalyticsIdentity(aggregator, "", {});
    ASSERT_EQ(log->calls.size(), 3u);
    EXPECT_EQ(log->calls[0].call + " " + log->calls[0].name, "configure F00D");
    EXPECT_EQ(log->calls[1].call + " " + log->calls[1].name, "setUserProperty app_language");
    EXPECT_EQ(log->calls[1].payload, Json("fr"));
    EXPECT_EQ(log->calls[2].payload, Json("en"));
}

} // namespace
} // namespace tw
