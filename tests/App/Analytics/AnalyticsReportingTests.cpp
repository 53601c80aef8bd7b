/*
 * Tests the path from an event to the services through the dependency system, both for plain
 * reports and for those sent once per install. Each test puts an aggregator and a sent-once list
 * in scope, reports events inside it, then reads the shared log or the stored names. The sent-once
 * list is tried in memory, over a settings file that is reopened, and over one that can't be
 * written. Reports look up their dependencies in the current scope, so they must run while it is
 * alive.
 */
#include "App/Analytics/Analytics.h"
#include "App/Analytics/AnalyticsAggregator.h"
#include "App/Analytics/SentOnceAnalyticsEvents.h"
#include "Platform/Dependencies/DependencyValues.h"
#include "Platform/Foundation/Json.h"
#include "RecordingAnalyticsService.h"
#include "Support/TemporaryDirectory.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <fstream>
#include <functional>

namespace tw {
namespace {

const std::vector<AnalyticsServiceType> both{AnalyticsServiceType::firebase, AnalyticsServiceType::amplitude};

// Both back ends recording into one log, and the sent-once list over `sent`.
struct Recording {
    // Must stay above the aggregator, whose initialiser hands this log to both services.
    std::shared_ptr<test::AnalyticsCallLog> log = std::make_shared<test::AnalyticsCallLog>();
    AnalyticsAggregator aggregator{{
        {AnalyticsServiceType::firebase, std::make_shared<test::RecordingAnalyticsService>("B", log)},
        {AnalyticsServiceType::amplitude, std::make_shared<test::RecordingAnalyticsService>("A", log)},
    }};

    // Runs the body with this aggregator and the given list as the current dependencies. The scope
    // is a local that lasts until the body returns, so the overrides end with the call. The log
    // outlives it, and calls from several runs add up in it.
    void run(const SentOnceAnalyticsEvents& sent, const std::function<void()>& body) const {
        DependencyValues values(DependencyContext::test);
        values.set<AnalyticsAggregator>(aggregator).set<SentOnceAnalyticsEventsKey>(sent);
        DependencyScope scope(values);
        body();
    }
    // Keeps only events, in the order they arrived, and leaves out the other service's calls.
    std::vector<std::string> eventsTo(const std::string& service) const {
        std::vector<std::string> names;
        for (const auto& c : log->calls)
            if (c.service == service && c.call == "logEvent") names.push_back(c.name);
        return names;
    }
};

// The list order, amplitude then firebase, is the reverse of the order in which the recording
// services are given, so A before B can only come from the caller's list. Two calls for the first
// event and one for the second make three.
TEST(AnalyticsReport, SendsTheSameNameAndParametersToEveryListedServiceInListOrder) {
    Recording r;
    r.run(SentOnceAnalyticsEvents::inMemory(), [] {
        Analytics::report(Analytics::mediaImported{"files", false}, {AnalyticsServiceType::amplitude,
                                                                     AnalyticsServiceType::firebase});
        Analytics::report(Analytics::onboardingPassed{}, {AnalyticsServiceType::firebase});
    });
    ASSERT_EQ(r.log->calls.size(), 3u);
    EXPECT_EQ(r.log->calls[0].service, "A");
    EXPECT_EQ(r.log->calls[1].service, "B");
    for (int i : {0, 1}) {
        EXPECT_EQ(r.log->calls[i].name, "media_imported");
        EXPECT_EQ(r.log->calls[i].payload, (Json{{"import_source", "files"}, {"isVideo", false}}));
    }
    // A case without parameters still sends an (empty) dictionary.
    EXPECT_EQ(r.log->calls[2].service, "B");
    EXPECT_EQ(r.log->calls[2].payload, Json::object());
}

// Two settings objects over the same file stand for two launches, while one recording spans both.
TEST(AnalyticsReportOnce, SendsEachNameOncePerInstallAcrossRelaunches) {
    test::TemporaryDirectory dir;
    const auto file = dir / "UserDefaults.json";
    Recording r;
    {
        // The block ends the first settings object before the file is opened again, so the second
        // can know the names only from what was saved.
        UserDefaults defaults(file);
        r.run(SentOnceAnalyticsEvents::stored(defaults), [] {
            Analytics::reportOnce(Analytics::onboardingShown{}, both);
            Analytics::reportOnce(Analytics::onboardingStepShown{1}, both);
            Analytics::reportOnce(Analytics::onboardingStepShown{2}, both);
            // Step 1 again in the same run is dropped, whereas step 2 above went out because the
            // number is part of its name.
            Analytics::reportOnce(Analytics::onboardingStepShown{1}, both);
        });
    }
    UserDefaults relaunched(file);
    r.run(SentOnceAnalyticsEvents::stored(relaunched), [] {
        Analytics::reportOnce(Analytics::onboardingShown{}, both);
        // Keyed on the name alone: other parameters do not make it new.
        Analytics::reportOnce(Analytics::rateUsTapped{true}, both);
        Analytics::reportOnce(Analytics::rateUsTapped{false}, both);
    });

    // The first launch sends three names. The second adds only rate_us_tapped, once, as
    // onboarding_shown is already stored.
    const std::vector<std::string> expected{"onboarding_shown", "onboarding_1step_shown", "onboarding_2step_shown",
                                            "rate_us_tapped"};
    EXPECT_EQ(r.eventsTo("A"), expected);
    EXPECT_EQ(r.eventsTo("B"), expected);
    auto stored = relaunched.stringArray("sentOnceAnalyticsEvents").value_or(std::vector<std::string>{});
    // Sorted so that the check doesn't depend on the order in which names are stored.
    std::sort(stored.begin(), stored.end());
    EXPECT_EQ(stored, (std::vector<std::string>{"onboarding_1step_shown", "onboarding_2step_shown", "onboarding_shown",
                                                "rate_us_tapped"}));
}

// A failed save must neither lose the event nor let it repeat: the second report is held back by
// what is remembered in memory.
TEST(AnalyticsReportOnce, SendsWhenTheListCannotBeSavedAndStillOnlyOnceThisRun) {
    test::TemporaryDirectory dir;
    // The settings file's folder is a file, so no save can succeed.
    std::ofstream(dir / "Config") << "not a folder";
    UserDefaults defaults(dir / "Config" / "UserDefaults.json");
    Recording r;
    r.run(SentOnceAnalyticsEvents::stored(defaults), [] {
        Analytics::reportOnce(Analytics::onboardingPassed{}, both);
        Analytics::reportOnce(Analytics::onboardingPassed{}, both);
    });
    EXPECT_EQ(r.eventsTo("A"), std::vector<std::string>{"onboarding_passed"});
}

// With the test values no service receives anything, yet the sent-once list still takes the name,
// so a name is recorded whether or not a service got the event.
TEST(AnalyticsTestValues, ReportSendsNothingWhileReportOnceStillRecordsTheName) {
    DependencyValues values(DependencyContext::test);
    DependencyScope scope(values);
    EXPECT_TRUE(dependency<AnalyticsAggregator>().services.empty());
    Analytics::report(Analytics::onboardingShown{}, both);
    Analytics::reportOnce(Analytics::onboardingShown{}, both);
    EXPECT_EQ(dependency<SentOnceAnalyticsEventsKey>().names(), std::vector<std::string>{"onboarding_shown"});
}

} // namespace
} // namespace tw
