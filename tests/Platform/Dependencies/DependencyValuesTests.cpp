#include "Platform/Dependencies/ClockKey.h"
#include "Platform/Dependencies/DateGenerator.h"
#include "Platform/Dependencies/DependencyValues.h"
#include "Platform/Dependencies/UUIDGenerator.h"

#include <gtest/gtest.h>

#include <atomic>
#include <string>

namespace {

struct CountingKey {
    using Value = int;
    static constexpr std::string_view name = "counting";
    static inline std::atomic<int> made{0};
    static Value liveValue() { return 100 + made++; }
    static Value testValue() { return -1; }
    static Value previewValue() { return 7; }
};

TEST(DependencyValues, ContextChoosesLiveTestOrPreviewValue) {
    EXPECT_GE(tw::DependencyValues(tw::DependencyContext::live).get<CountingKey>(), 100);
    EXPECT_EQ(tw::DependencyValues(tw::DependencyContext::test).get<CountingKey>(), -1);
    EXPECT_EQ(tw::DependencyValues(tw::DependencyContext::preview).get<CountingKey>(), 7);
    // No preview value: the live one.
    EXPECT_NE(tw::DependencyValues(tw::DependencyContext::preview).get<tw::ClockKey>(), nullptr);
}

TEST(DependencyValues, DefaultIsMadeOncePerContainerAndSharedByCopies) {
    tw::DependencyValues values;
    const int first = values.get<CountingKey>();
    tw::DependencyValues copy = values;
    EXPECT_EQ(copy.get<CountingKey>(), first);
    EXPECT_EQ(values.get<CountingKey>(), first);
}

TEST(DependencyValues, UnsetTestValueFailsNamingTheKey) {
    tw::DependencyValues test(tw::DependencyContext::test);
    for (auto resolve : {+[](const tw::DependencyValues& v) { (void)v.get<tw::ClockKey>(); },
                         +[](const tw::DependencyValues& v) { (void)v.get<tw::DateKey>(); }}) {
        try {
            resolve(test);
            ADD_FAILURE() << "resolving an unset test value must fail";
        } catch (const tw::UnimplementedDependencyError& e) {
            EXPECT_TRUE(e.key() == "clock" || e.key() == "date");
            EXPECT_NE(std::string(e.what()).find("\"" + e.key() + "\""), std::string::npos) << e.what();
        }
    }
}

TEST(DependencyValues, ScopedOverridesApplyInsideAndNest) {
    tw::DependencyValues test(tw::DependencyContext::test);
    tw::DependencyScope scope(test);
    EXPECT_EQ(tw::dependency<CountingKey>(), -1);
    tw::withDependencies([](tw::DependencyValues& d) { d.set<CountingKey>(1); },
                         [] {
                             EXPECT_EQ(tw::dependency<CountingKey>(), 1);
                             tw::withDependencies([](tw::DependencyValues& d) { d.set<CountingKey>(2); },
                                                  [] { EXPECT_EQ(tw::Dependency<CountingKey>{}(), 2); });
                             EXPECT_EQ(tw::dependency<CountingKey>(), 1);
                         });
    EXPECT_EQ(tw::dependency<CountingKey>(), -1);
}

TEST(DependencyValues, TestUUIDsCountUpFromNil) {
    tw::DependencyValues test(tw::DependencyContext::test);
    auto uuid = test.get<tw::UUIDKey>();
    EXPECT_EQ(uuid().uuidString(), "00000000-0000-0000-0000-000000000000");
    EXPECT_EQ(uuid().uuidString(), "00000000-0000-0000-0000-000000000001");
    // Copies of the generator share one counter, as one store's reducer and effects do.
    EXPECT_EQ(test.get<tw::UUIDKey>()().uuidString(), "00000000-0000-0000-0000-000000000002");
    EXPECT_EQ(tw::UUIDGenerator::numbered(0x1234).uuidString(), "00000000-0000-0000-0000-000000001234");
}

TEST(DependencyValues, DateOverride) {
    tw::DependencyValues test(tw::DependencyContext::test);
    test.set<tw::DateKey>(tw::DateGenerator::constant(tw::Date::fromSecondsSinceReferenceDate(42)));
    EXPECT_EQ(test.get<tw::DateKey>()().secondsSinceReferenceDate, 42);
}

} // namespace
