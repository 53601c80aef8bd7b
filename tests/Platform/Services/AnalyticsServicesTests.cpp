#include "Platform/Foundation/JsonReader.h"
#include "Platform/Foundation/Json.h"
#include "Platform/Services/Logger.h"
#include "Platform/Services/MeasurementAnalytics.h"
#include "Platform/Services/ProductAnalytics.h"
#include "Support/TemporaryDirectory.h"
#include "Support/TestFiles.h"

#include <gtest/gtest.h>

#include <sstream>
#include <vector>

namespace tw {
namespace {

namespace fs = std::filesystem;

std::vector<Json> readLines(const fs::path& file) {
    std::istringstream in(test::readTextFile(file));
    std::vector<Json> lines;
    for (std::string line; std::getline(in, line);) {
        auto parsed = json::parse(line);
        EXPECT_TRUE(parsed.has_value()) << "not JSON: " << line;
        if (parsed) lines.push_back(*parsed);
    }
    return lines;
}

JsonLinesLog::Options at(const fs::path& file) {
    return {.file = file, .clock = [] { return Date::fromMillisecondsSince1970(1700000000000); }};
}

TEST(MeasurementAnalytics, RecordsEachCallAsALineOfAUserOnlyFile) {
    test::TemporaryDirectory dir;
    const auto file = MeasurementAnalytics::logFile(AppPaths::underRoot(dir.path(), dir / "resources"));
    EXPECT_EQ(file, dir / "Application Support" / "Logs" / "measurement-analytics.jsonl");
    MeasurementAnalytics analytics(at(file));
    analytics.setUserID("F00D");
    analytics.logEvent("onboarding_shown", std::nullopt);
    analytics.logEvent("rate_us_tapped", Json{{"answer", true}});
    analytics.setUserProperty(std::nullopt, "app_language");

    const auto lines = readLines(file);
    ASSERT_EQ(lines.size(), 4u);
    EXPECT_EQ(lines[0], (Json{{"type", "userId"}, {"userId", "F00D"}, {"timestamp", 1700000000000}}));
    EXPECT_EQ(lines[1], (Json{{"type", "event"}, {"name", "onboarding_shown"}, {"timestamp", 1700000000000}}));
    EXPECT_EQ(lines[2]["parameters"], (Json{{"answer", true}}));
    EXPECT_EQ(lines[3], (Json{{"type", "userProperty"}, {"name", "app_language"}, {"value", nullptr},
                              {"timestamp", 1700000000000}}));
    EXPECT_EQ(fs::status(file).permissions() & fs::perms::all, fs::perms::owner_read | fs::perms::owner_write);
}

TEST(MeasurementAnalytics, DropsEventsAndPropertiesWhileCollectionIsOff) {
    MeasurementAnalytics analytics;
    EXPECT_TRUE(analytics.isAnalyticsCollectionEnabled());
    analytics.setAnalyticsCollectionEnabled(false);
    analytics.logEvent("save_tapped", Json::object());
    analytics.setUserProperty("en", "app_language");
    analytics.setAnalyticsCollectionEnabled(true);
    analytics.logEvent("save_tapped", Json::object());
    std::vector<std::string> types;
    for (const auto& entry : analytics.recentEntries()) types.push_back(entry["type"]);
    EXPECT_EQ(types, (std::vector<std::string>{"collection", "collection", "event"}));
}

TEST(ProductAnalytics, RecordsTracksIdentifiesAndUsersButNeverTheAPIKey) {
    test::TemporaryDirectory dir;
    const auto file = dir / "product-analytics.jsonl";
    const std::string key = "0123456789abcdef0123456789abcdef";
    ProductAnalytics analytics({.apiKey = key, .logLevel = LogLevel::warning}, at(file));
    EXPECT_TRUE(analytics.hasAPIKey());
    analytics.setUserId("F00D");
    analytics.track("onboarding_shown", std::nullopt);
    analytics.track("media_imported", Json{{"import_source", "files"}, {"isVideo", false}});
    analytics.identify(Json{{"app_language", "UNDEFINED"}});
    analytics.identify(Json("not an object"));

    const auto lines = readLines(file);
    ASSERT_EQ(lines.size(), 4u);
    EXPECT_EQ(lines[0]["userId"], "F00D");
    EXPECT_EQ(lines[1], (Json{{"type", "track"}, {"eventType", "onboarding_shown"}, {"timestamp", 1700000000000}}));
    EXPECT_EQ(lines[2]["eventProperties"], (Json{{"import_source", "files"}, {"isVideo", false}}));
    EXPECT_EQ(lines[3]["userProperties"], (Json{{"app_language", "UNDEFINED"}}));
    EXPECT_EQ(test::readTextFile(file).find(key), std::string::npos);
    EXPECT_EQ(fs::status(file).permissions() & fs::perms::all, fs::perms::owner_read | fs::perms::owner_write);
}

TEST(ProductAnalytics, AMalformedKeyIsIgnoredAndNotPrinted) {
    std::vector<std::string> lines;
    Logger::shared().setObserver([&](LogLevel, std::string_view line) { lines.emplace_back(line); });
    for (const std::string key : {"0123456789ABCDEF0123456789ABCDEF", "0123456789abcdef", "not-hex-not-hex-not-hex-not-hex!"}) {
        ProductAnalytics analytics({.apiKey = key, .logLevel = LogLevel::warning});
        EXPECT_FALSE(analytics.hasAPIKey()) << key;
        ASSERT_FALSE(lines.empty());
        EXPECT_EQ(lines.back().find(key), std::string::npos);
    }
    // Below the configured level nothing is said.
    lines.clear();
    ProductAnalytics quiet({.apiKey = "short", .logLevel = LogLevel::error});
    EXPECT_TRUE(lines.empty());
    Logger::shared().setObserver(nullptr);
}

} // namespace
} // namespace tw
