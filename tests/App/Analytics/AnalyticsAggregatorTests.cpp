/*
 * Drives the aggregator and its two adapters without a network, by reading back what the services
 * recorded. The aggregator tests put recording services that write to one shared log behind it, so
 * a call's service, kind, name and payload can be checked after the fan-out. The adapter tests go
 * one layer down: they call the Firebase and Amplitude clients directly and read the entries left
 * in the in-memory back ends. Together they pin which services a call reaches, and where the two
 * adapters treat the same input differently.
 */
#include "App/Analytics/AmplitudeClient.h"
#include "App/Analytics/AnalyticsAggregator.h"
#include "App/Analytics/FirebaseAnalyticClient.h"
#include "Platform/Foundation/Json.h"
#include "RecordingAnalyticsService.h"

#include <gtest/gtest.h>

namespace tw {
namespace {

using Type = AnalyticsServiceType;

// Events go by the caller's list, not by the registered services. Here the list is amplitude,
// firebase, firebase and only firebase is registered: the first is skipped without an error and
// the other two each produce a call, which makes two calls, both to B.
TEST(AnalyticsAggregator, ReportFollowsTheListRepeatsAndSkipsUnregisteredTypes) {
    auto log = std::make_shared<test::AnalyticsCallLog>();
    const AnalyticsAggregator onlyB{{{Type::firebase, std::make_shared<test::RecordingAnalyticsService>("B", log)}}};
    onlyB.report("save_tapped", std::nullopt, {Type::amplitude, Type::firebase, Type::firebase});
    ASSERT_EQ(log->calls.size(), 2u);
    for (const auto& call : log->calls) {
        EXPECT_EQ(call.service, "B");
        EXPECT_EQ(call.payload, std::nullopt);
    }
    // An empty list means no service rather than all of them, so the count stays at the 2 calls
    // made above.
    onlyB.report("save_tapped", Json::object(), {});
    EXPECT_EQ(log->calls.size(), 2u);
}

// Unlike events, identity calls take no list of types and go to all registered services.
TEST(AnalyticsAggregator, IdentityCallsReachEveryServiceAndNoIdentifierConfiguresNothing) {
    auto log = std::make_shared<test::AnalyticsCallLog>();
    const AnalyticsAggregator aggregator{{
        {Type::firebase, std::make_shared<test::RecordingAnalyticsService>("B", log)},
        {Type::amplitude, std::make_shared<test::RecordingAnalyticsService>("A", log)},
    }};
    // Checked before any other call, while the log is still empty, so a single stray call from
    // either service would show.
    aggregator.configure(std::nullopt);
    EXPECT_TRUE(log->calls.empty());

    aggregator.configure("6F9619FF-8B86-D011-B42D-00C04FC964FF");
    aggregator.setUserProperty(AnalyticsUserProperty::environment, std::nullopt);
    aggregator.setUserId("next");
    // A multiset leaves the order in which services are visited open, yet still counts repeats: a
    // service called twice for one step would fail the comparison, which a plain set would hide.
    std::multiset<std::string> seen;
    for (const auto& c : log->calls) seen.insert(c.service + " " + c.call + " " + c.name);
    EXPECT_EQ(seen, (std::multiset<std::string>{"A configure 6F9619FF-8B86-D011-B42D-00C04FC964FF",
                                                "B configure 6F9619FF-8B86-D011-B42D-00C04FC964FF",
                                                "A setUserProperty environment", "B setUserProperty environment",
                                                "A setUserId next", "B setUserId next"}));
}

// The test value must stay without services so that code under test reports nowhere by default,
// while the live value holds one client of the right concrete class under each type.
TEST(AnalyticsAggregator, TestValueHasNoServicesAndLiveValueHasBoth) {
    EXPECT_TRUE(AnalyticsAggregator::testValue().services.empty());
    const auto live = AnalyticsAggregator::liveValue();
    ASSERT_EQ(live.services.size(), 2u);
    // The pointer form of dynamic_cast gives null for another class, so a client registered under
    // the wrong type fails the expectation instead of crashing.
    EXPECT_NE(dynamic_cast<FirebaseAnalyticClient*>(live.services.at(Type::firebase).get()), nullptr);
    EXPECT_NE(dynamic_cast<AmplitudeClient*>(live.services.at(Type::amplitude).get()), nullptr);
    // Built once: every read shares the same back ends.
    EXPECT_EQ(AnalyticsAggregator::liveValue().services.at(Type::amplitude), live.services.at(Type::amplitude));
    // The longest property key, notification_status, has 19 characters and so fits within these
    // 24.
    EXPECT_EQ(dynamic_cast<FirebaseAnalyticClient&>(*live.services.at(Type::firebase)).maxPropertyNameLength, 24);
}

// The two adapters over in-memory services.
struct Adapters {
    // Members are initialised in declaration order, so both back ends must stay above the clients
    // that are built from them.
    MeasurementAnalytics measurement;
    std::shared_ptr<ProductAnalytics> product = std::make_shared<ProductAnalytics>(ProductAnalytics::Configuration{});
    FirebaseAnalyticClient firebase{FirebaseAnalyticClient::liveMaxPropertyNameLength, measurement};
    AmplitudeClient amplitude{product};
};

// Collection is switched off first, so finding it on afterwards proves that configure did it and
// not a default.
TEST(AnalyticsAdapters, ConfigureTurnsCollectionOnAndSetsTheUser) {
    Adapters a;
    a.measurement.setAnalyticsCollectionEnabled(false);
    a.firebase.configure("user-1");
    a.amplitude.configure("user-1");
    EXPECT_TRUE(a.measurement.isAnalyticsCollectionEnabled());
    // The timestamp can't be known in advance, so it is copied from the entry itself. The
    // comparison still fails on an extra, missing or different field elsewhere in the entry.
    EXPECT_EQ(a.measurement.recentEntries().back(), (Json{{"type", "userId"}, {"userId", "user-1"},
                                                          {"timestamp", a.measurement.recentEntries().back()["timestamp"]}}));
    EXPECT_EQ(a.product->recentEntries().back()["userId"], "user-1");
}

// Both adapters are called through the service interface with the same two events, one without
// parameters and one with a string and a boolean.
TEST(AnalyticsAdapters, EventsPassUnchangedAndAbsentParametersStayAbsent) {
    Adapters a;
    for (IAnalyticsService* service : std::initializer_list<IAnalyticsService*>{&a.firebase, &a.amplitude}) {
        service->logEvent("onboarding_shown", std::nullopt);
        service->logEvent("media_imported", Json{{"import_source", "picker"}, {"isVideo", true}});
    }
    const auto b = a.measurement.recentEntries();
    const auto am = a.product->recentEntries();
    ASSERT_EQ(b.size(), 2u);
    ASSERT_EQ(am.size(), 2u);
    EXPECT_EQ(b[0]["name"], "onboarding_shown");
    // Checks for the key itself: a null or an empty object under "parameters" would count as a
    // failure, because absent parameters must leave no trace in the entry.
    EXPECT_FALSE(b[0].contains("parameters"));
    EXPECT_EQ(am[0]["eventType"], "onboarding_shown");
    EXPECT_FALSE(am[0].contains("eventProperties"));
    EXPECT_EQ(b[1]["parameters"], (Json{{"import_source", "picker"}, {"isVideo", true}}));
    EXPECT_EQ(am[1]["eventProperties"], (Json{{"import_source", "picker"}, {"isVideo", true}}));
}

// With no value, the measurement entry keeps the property with a null value, whereas the product
// entry carries the text "UNDEFINED". The third call shows that a real value, "denied", passes
// through the product client as it is.
TEST(AnalyticsAdapters, MissingPropertyValueIsUndefinedForAAndNullForB) {
    Adapters a;
    a.firebase.setUserProperty(AnalyticsUserProperty::appLanguage, std::nullopt);
    a.amplitude.setUserProperty(AnalyticsUserProperty::appLanguage, std::nullopt);
    a.amplitude.setUserProperty(AnalyticsUserProperty::idfaStatus, "denied");
    const auto b = a.measurement.recentEntries().back();
    EXPECT_EQ(b["name"], "app_language");
    EXPECT_TRUE(b["value"].is_null());
    const auto am = a.product->recentEntries();
    EXPECT_EQ(am[0]["userProperties"], (Json{{"app_language", "UNDEFINED"}}));
    EXPECT_EQ(am[1]["userProperties"], (Json{{"idfa_status", "denied"}}));
}

// With a limit of 5, notification_status reaches the measurement back end as "notif", while the
// product back end gets the full name.
TEST(AnalyticsAdapters, PropertyNamesAreCutForBOnly) {
    Adapters a;
    // A second client over the same measurement back end, so its entries are read from the same
    // place as those of the standard one.
    FirebaseAnalyticClient shortNames{5, a.measurement};
    shortNames.setUserProperty(AnalyticsUserProperty::notificationStatus, "on");
    a.amplitude.setUserProperty(AnalyticsUserProperty::notificationStatus, "on");
    EXPECT_EQ(a.measurement.recentEntries().back()["name"], "notif");
    EXPECT_EQ(a.product->recentEntries().back()["userProperties"], (Json{{"notification_status", "on"}}));
    // Every real key fits the live limit.
    for (const auto property : allAnalyticsUserProperties) EXPECT_EQ(a.firebase.propertyName(property), key(property));
}

} // namespace
} // namespace tw
