#include "Features/Splash/SplashReducer.h"
#include "Platform/Architecture/TestFailureReporter.h"
#include "Platform/Architecture/TestStore.h"
#include "Support/TemporaryDirectory.h"

#include <gtest/gtest.h>

#include <atomic>
#include <future>
#include <mutex>
#include <vector>

namespace {

using Feature = tw::SplashReducer;
using State = Feature::State;
using Action = Feature::Action;

const bool reporterInstalled = [] {
    tw::setDefaultTestFailureReporter([](const std::string& message, const std::source_location& at) {
        ADD_FAILURE_AT(at.file_name(), static_cast<int>(at.line())) << message;
    });
    return true;
}();

// Records what the launch work was asked, and can hold the capability warm-up
// until the test lets it go.
struct Preparations {
    std::mutex lock;
    std::vector<bool> catalogueRuns;
    std::atomic<int> warmUps = 0;
    std::promise<void> release;
    std::shared_future<void> released = release.get_future().share();
    bool holdWarmUp = false;

    Feature feature() {
        Feature f;
        f.preparation.prepareLookCatalogue = [this](bool updated) {
            const std::lock_guard guard(lock);
            catalogueRuns.push_back(updated);
        };
        f.preparation.warmExportCapabilities = [this] {
            if (holdWarmUp) released.wait();
            ++warmUps;
        };
        return f;
    }
};

const Action authorize{Feature::view{Feature::ViewAction::authorizeAnonymously}};

TEST(SplashReducer, TheVersionFlagDecidesWhetherTheCatalogueIsRebuilt) {
    for (const bool updated : {false, true}) {
        SCOPED_TRACE(updated);
        tw::test::TemporaryDirectory home;
        tw::UserDefaults defaults{home / "defaults.json"};
        Preparations p;
        tw::TestStore<State, Action> store{State(updated, defaults), p.feature()};
        store.send(authorize);
        store.receive<Feature::authorizationSucceeded>();
        store.finish();
        EXPECT_EQ(p.catalogueRuns, std::vector<bool>{updated});
        EXPECT_EQ(p.warmUps, 1);
    }
}

TEST(SplashReducer, TheSplashIsReadyWithoutWaitingForTheCapabilityWarmUp) {
    tw::test::TemporaryDirectory home;
    tw::UserDefaults defaults{home / "defaults.json"};
    Preparations p;
    p.holdWarmUp = true;
    tw::TestStore<State, Action> store{State(false, defaults), p.feature()};
    store.send(authorize);
    store.receive<Feature::authorizationSucceeded>();
    EXPECT_EQ(p.warmUps, 0) << "the warm-up is still running";
    p.release.set_value();
    store.finish();
    EXPECT_EQ(p.warmUps, 1);
}

TEST(SplashReducer, EachAppearancePreparesAgainAndReadinessChangesNothing) {
    tw::test::TemporaryDirectory home;
    tw::UserDefaults defaults{home / "defaults.json"};
    Preparations p;
    tw::TestStore<State, Action> store{State(true, defaults), p.feature()};
    store.send(authorize);
    store.receive<Feature::authorizationSucceeded>();
    store.send(authorize);
    store.receive<Feature::authorizationSucceeded>();
    store.send(Action{Feature::authorizationSucceeded{}});
    store.finish();
    EXPECT_EQ(p.catalogueRuns, (std::vector<bool>{true, true}));
    EXPECT_EQ(p.warmUps, 2);
}

TEST(SplashReducer, TheOnboardingFlagReadsTheStoredValue) {
    tw::test::TemporaryDirectory home;
    tw::UserDefaults defaults{home / "defaults.json"};
    EXPECT_FALSE(State(false, defaults).isUserOnboarded.wrappedValue());
    ASSERT_TRUE(defaults.setBool("isOnboardingCompleted", true));
    EXPECT_TRUE(State(false, defaults).isUserOnboarded.wrappedValue());
    EXPECT_EQ(State(false, defaults), State(false, defaults));
    EXPECT_FALSE(State(false, defaults) == State(true, defaults));
}

} // namespace
