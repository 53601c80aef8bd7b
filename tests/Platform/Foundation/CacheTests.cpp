#include "Platform/Foundation/Cache.h"

#include "Platform/Foundation/Json.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <string>

namespace tw {
namespace {

using StringCache = Cache<std::string, int>;

// A clock the test moves by hand.
struct ManualClock {
    Date now = Date::fromSecondsSinceReferenceDate(1000);
    StringCache::DateProvider provider() {
        return [this] { return now; };
    }
};

std::vector<std::string> sorted(std::vector<std::string> keys) {
    std::sort(keys.begin(), keys.end());
    return keys;
}

TEST(Cache, AnEntryLivesUntilJustBeforeItsExpiry) {
    ManualClock clock;
    StringCache cache(clock.provider(), 60);
    cache.insert(7, "a");
    EXPECT_EQ(cache.entry("a")->expirationDate, clock.now.addingSeconds(60));

    clock.now = clock.now.addingSeconds(59.999);
    EXPECT_EQ(cache.value("a"), 7);
    clock.now = clock.now.addingSeconds(0.001); // exactly the expiry instant
    EXPECT_EQ(cache.value("a"), std::nullopt);
    EXPECT_TRUE(cache.keys().empty()); // removed with its key

    clock.now = clock.now.addingSeconds(-3600); // an earlier clock does not revive it
    EXPECT_EQ(cache.value("a"), std::nullopt);
}

TEST(Cache, InsertReplacesAndRemoveForgets) {
    ManualClock clock;
    StringCache cache(clock.provider());
    cache.insert(1, "k");
    cache.insert(2, "k");
    EXPECT_EQ(cache.value("k"), 2);
    EXPECT_EQ(cache.keys(), std::vector<std::string>{"k"});
    cache.removeValue("k");
    cache.removeValue("never there");
    EXPECT_EQ(cache.value("k"), std::nullopt);
    EXPECT_TRUE(cache.keys().empty());
}

TEST(Cache, TheCountLimitEvictsTheOldestInsertion) {
    ManualClock clock;
    StringCache cache(clock.provider(), 60, 2);
    cache.insert(1, "a");
    cache.insert(2, "b");
    cache.insert(3, "a"); // re-inserting makes "a" the newest
    cache.insert(4, "c");
    EXPECT_EQ(sorted(cache.keys()), (std::vector<std::string>{"a", "c"}));
    EXPECT_EQ(cache.value("b"), std::nullopt);
    EXPECT_EQ(cache.toJson().size(), 2u);
}

TEST(Cache, EncodingKeepsLiveEntriesOnly) {
    ManualClock clock;
    StringCache cache(clock.provider(), 60);
    cache.insert(StringCache::Entry{"old", 1, clock.now.addingSeconds(-1)});
    cache.insert(5, "live");
    const Json coded = cache.toJson();
    ASSERT_EQ(coded.size(), 1u);
    EXPECT_EQ(coded[0]["key"], "live");
    EXPECT_EQ(coded[0]["value"], 5);
    EXPECT_EQ(coded[0]["expirationDate"], json::fromDateMillisecondsSince1970(clock.now.addingSeconds(60)));
    EXPECT_EQ(cache.keys(), std::vector<std::string>{"live"}); // the expired one was dropped on the way
    EXPECT_EQ(json::writeCompact(coded[0]).rfind("{\"key\":", 0), 0u); // key, value, expirationDate in order

    clock.now = clock.now.addingSeconds(120);
    EXPECT_TRUE(cache.toJson().empty());
    EXPECT_TRUE(cache.keys().empty());
}

TEST(Cache, DecodingUsesDefaultsAndKeepsExpiredEntriesUntilAskedFor) {
    const Date past = Date::now().addingSeconds(-10);
    const Date future = Date::now().addingSeconds(3600);
    const Json coded = Json::array({
        {{"key", "gone"}, {"value", 1}, {"expirationDate", json::fromDateMillisecondsSince1970(past)}},
        {{"key", "kept"}, {"value", 2}, {"expirationDate", json::fromDateMillisecondsSince1970(future)}},
    });
    auto decoded = StringCache::fromJson(coded);
    ASSERT_TRUE(decoded);
    auto& cache = **decoded;
    EXPECT_EQ(cache.entryLifetime(), 43200);
    EXPECT_EQ(cache.maximumEntryCount(), 100u);
    EXPECT_EQ(sorted(cache.keys()), (std::vector<std::string>{"gone", "kept"}));
    EXPECT_EQ(cache.value("gone"), std::nullopt);
    EXPECT_EQ(cache.value("kept"), 2);
    EXPECT_EQ(cache.keys(), std::vector<std::string>{"kept"});
}

TEST(Cache, DecodingRejectsIncompleteEntries) {
    const auto missing = StringCache::fromJson(Json::array({{{"key", "a"}, {"value", 1}}}));
    ASSERT_FALSE(missing);
    EXPECT_EQ(missing.error().code, JsonErrorCode::missingKey);
    EXPECT_EQ(missing.error().message, "[0]: missing key \"expirationDate\"");
    const auto wrongType = StringCache::fromJson(Json::array({{{"key", 1}, {"value", 1}, {"expirationDate", 0}}}));
    EXPECT_FALSE(wrongType);
    EXPECT_FALSE(StringCache::fromJson(Json::object()));
}

} // namespace
} // namespace tw
