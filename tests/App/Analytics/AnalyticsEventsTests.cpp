/*
 * Pins the exact name and parameters that each analytics event produces, and the keys of the user
 * properties. A table of sample events with their expected output feeds one test, which also
 * checks that the table covers every alternative of the event variant. A changed name, key or
 * value type therefore fails here, and so does a new event without a row.
 */
#include "App/Analytics/Analytics.h"
#include "App/Analytics/AnalyticsUserProperty.h"
#include "Platform/Foundation/Json.h"

#include <gtest/gtest.h>

#include <set>
#include <string>
#include <vector>

namespace tw {
namespace {

// One row of the table: an event and what it must turn into. The label appears only in failure
// messages, to tell apart rows that share an event type.
struct EventCase {
    const char* label;
    Analytics::EventType event;
    std::string name;
    Json parameters;
};

// Rows repeat an event type where its output depends on the values held.
std::vector<EventCase> catalogue() {
    using A = Analytics;
    // The step number is part of the event name, so step 12 gives onboarding_12step_shown and an
    // empty parameter object. For a save, an optional left unset has no key at all, while a list
    // that is set but empty is sent as an empty array; the save rows cover both.
    return {
        {"app started, first cold launch", A::appStarted{true, AppLaunchSource::cold}, "app_started",
         {{"first_launch", true}, {"source", "cold_start"}}},
        {"app started, hot", A::appStarted{false, AppLaunchSource::hot}, "app_started",
         {{"first_launch", false}, {"source", "hot_start"}}},
        {"tracking access granted", A::idfaAccessGranted{true}, "idfa_access_granted", {{"answer", true}}},
        {"onboarding step 1", A::onboardingStepShown{1}, "onboarding_1step_shown", Json::object()},
        {"onboarding step 3", A::onboardingStepShown{3}, "onboarding_3step_shown", Json::object()},
        {"onboarding step 12", A::onboardingStepShown{12}, "onboarding_12step_shown", Json::object()},
        {"rate us, no", A::rateUsTapped{false}, "rate_us_tapped", {{"answer", false}}},
        {"photo save, nothing optional",
         A::saveTapped{.isVideo = false, .filterData = "NONE"},
         "save_tapped",
         {{"isVideo", false}, {"filter_name", "NONE"}}},
        {"photo save as the photo editor sends it",
         A::saveTapped{.isVideo = false,
                       .filterData = "Portra 400",
                       .effects = std::vector<std::string>{"grain", "glow"},
                       .adjustments = std::vector<std::string>{}},
         "save_tapped",
         {{"isVideo", false}, {"filter_name", "Portra 400"}, {"effects", Json::array({"grain", "glow"})}, {"adjustments", Json::array()}}},
        {"video save, every optional",
         A::saveTapped{.isVideo = true,
                       .logUsed = true,
                       .baseLog = "Apple Log",
                       .filterData = "NONE",
                       .effects = std::vector<std::string>{},
                       .adjustments = std::vector<std::string>{"exposure"},
                       .exportSettings = "Pro"},
         "save_tapped",
         {{"isVideo", true},
          {"filter_name", "NONE"},
          {"log_used", true},
          {"base_log", "Apple Log"},
          {"effects", Json::array()},
          {"adjustments", Json::array({"exposure"})},
          {"export_settings", "Pro"}}},
        {"media imported", A::mediaImported{"shareSheet", true}, "media_imported",
         {{"import_source", "shareSheet"}, {"isVideo", true}}},
        {"tracking prompt shown", A::idfaPopupShown{}, "idfa_popup_shown", Json::object()},
        {"onboarding shown", A::onboardingShown{}, "onboarding_shown", Json::object()},
        {"onboarding passed", A::onboardingPassed{}, "onboarding_passed", Json::object()},
    };
}

// Runs each row through the name and parameter functions, and gathers the variant indexes met on
// the way.
TEST(AnalyticsEvents, EveryEventHasItsNameAndExactParameters) {
    std::set<std::size_t> casesSeen;
    for (const auto& c : catalogue()) {
        SCOPED_TRACE(c.label);
        casesSeen.insert(c.event.index());
        EXPECT_EQ(Analytics::name(c.event), c.name);
        const Json parameters = Analytics::parameters(c.event);
        // An event without parameters must give an empty object, not null.
        ASSERT_TRUE(parameters.is_object());
        // Exact: the same keys in the same order, booleans as booleans, no nulls.
        EXPECT_EQ(parameters.dump(), c.parameters.dump());
    }
    // Indexes are kept in a set, so the three onboarding step rows count once. The sizes match
    // only when each alternative of the variant has at least one row.
    EXPECT_EQ(casesSeen.size(), std::variant_size_v<Analytics::EventType>) << "a case of the catalogue has no row";
}

// The comparison is ordered, so reordering the property list fails as well as renaming, adding or
// removing a key.
TEST(AnalyticsUserProperty, KeysAreTheNamesTheServicesKnow) {
    std::vector<std::string> keys;
    for (const auto property : allAnalyticsUserProperties) keys.emplace_back(key(property));
    EXPECT_EQ(keys, (std::vector<std::string>{"idfa_status", "notification_status", "environment", "app_language"}));
}

} // namespace
} // namespace tw
