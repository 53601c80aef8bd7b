#include "Features/TabBar/ProjectsTab/GalleryPermission/GalleryPermissionReducer.h"
#include "Platform/Architecture/TestFailureReporter.h"
#include "Platform/Architecture/TestStore.h"
#include "Support/TemporaryDirectory.h"

#include <gtest/gtest.h>

namespace {

using Feature = tw::GalleryPermissionReducer;
using State = Feature::State;
using Action = Feature::Action;
using Status = tw::PhotoAuthorizationStatus;

const bool reporterInstalled = [] {
    tw::setDefaultTestFailureReporter([](const std::string& message, const std::source_location& at) {
        ADD_FAILURE_AT(at.file_name(), static_cast<int>(at.line())) << message;
    });
    return true;
}();

struct Fixture {
    tw::test::TemporaryDirectory home;
    tw::UserDefaults defaults{home / "defaults.json"};
    tw::PhotoLibrary library{tw::AppPaths::underRoot(home.path(), home / "resources"), defaults};

    tw::TestStore<State, Action> store() { return {State(defaults), Feature{&library}}; }
    bool asked() const { return defaults.boolValue(Feature::kAskedKey).value_or(false); }
};

TEST(GalleryPermissionReducer, AFreshStateIsUndeterminedAndReadsTheStoredFlag) {
    Fixture f;
    EXPECT_FALSE(State(f.defaults).isGalleryAccessAsked.wrappedValue());
    ASSERT_TRUE(f.defaults.setString(Feature::kAskedKey, "yes"));
    EXPECT_FALSE(State(f.defaults).isGalleryAccessAsked.wrappedValue()); // not a Bool
    ASSERT_TRUE(f.defaults.setBool(Feature::kAskedKey, true));
    const State state(f.defaults);
    EXPECT_TRUE(state.isGalleryAccessAsked.wrappedValue());
    EXPECT_EQ(state.permissionStatus(), Status::notDetermined);
}

// Whatever the library answers, and whatever it had answered before, the
// request goes out, the flag is kept and the screen asks to be dismissed.
TEST(GalleryPermissionReducer, EveryAnswerIsRecordedAsAskedAndDismisses) {
    struct Case {
        std::optional<Status> earlier; // the status before the tap; none leaves it undetermined
        Status answer;
    };
    for (const Case c : {Case{std::nullopt, Status::authorized}, Case{std::nullopt, Status::limited},
                         Case{std::nullopt, Status::denied}, Case{std::nullopt, Status::restricted},
                         Case{Status::authorized, Status::authorized}, Case{Status::denied, Status::denied}}) {
        SCOPED_TRACE(std::string(tw::photoAuthorizationStatusName(c.answer)));
        Fixture f;
        if (c.earlier) {
            ASSERT_TRUE(f.library.setAuthorizationStatus(tw::PhotoAccessLevel::readWrite, *c.earlier));
        }
        ASSERT_TRUE(f.library.setAuthorizationChoice(c.answer));
        auto store = f.store();
        store.send(Action{Feature::continueButtonTapped{}});
        EXPECT_FALSE(f.asked());
        store.receive<Feature::permissionStatusChanged>(Feature::permissionStatusChanged{c.answer});
        EXPECT_TRUE(f.asked());
        store.receive<Feature::dismiss>();
        store.finish();
        // The answer is not kept in the state: the screen is leaving.
        EXPECT_EQ(store.state().permissionStatus(), Status::notDetermined);
    }
}

TEST(GalleryPermissionReducer, TwoTapsBeforeTheAnswerAskTwiceAndDismissTwice) {
    Fixture f;
    ASSERT_TRUE(f.library.setAuthorizationChoice(Status::denied));
    auto store = f.store();
    store.send(Action{Feature::continueButtonTapped{}});
    store.receive<Feature::permissionStatusChanged>();
    store.receive<Feature::dismiss>();
    store.send(Action{Feature::continueButtonTapped{}});
    store.receive<Feature::permissionStatusChanged>(Feature::permissionStatusChanged{Status::denied});
    store.receive<Feature::dismiss>();
}

TEST(GalleryPermissionReducer, AnAnswerWithoutARequestStillMarksAsked) {
    Fixture f;
    auto store = f.store();
    store.send(Action{Feature::permissionStatusChanged{Status::notDetermined}});
    store.receive<Feature::dismiss>();
    EXPECT_TRUE(f.asked());
}

TEST(GalleryPermissionReducer, AppearingReadsTheStatusAndStaysSilentWhenItIsUnchanged) {
    Fixture f;
    ASSERT_TRUE(f.library.setAuthorizationStatus(tw::PhotoAccessLevel::readWrite, Status::limited));
    State state(f.defaults);
    int writes = 0;
    auto token = state.observationRegistrar().observe({&State::permissionStatusKey.key}, {},
                                                      [&](const tw::ObservationKey&) { ++writes; });
    const Feature feature{&f.library};
    EXPECT_TRUE(feature.reduce(state, Action{Feature::onAppear{}}).isNone());
    EXPECT_EQ(state.permissionStatus(), Status::limited);
    EXPECT_TRUE(feature.reduce(state, Action{Feature::onAppear{}}).isNone());
    EXPECT_EQ(writes, 1);
    EXPECT_TRUE(feature.reduce(state, Action{Feature::dismiss{}}).isNone());
    EXPECT_FALSE(f.asked());
}

TEST(GalleryPermissionReducer, StatesCompareByTheStoredFlagAndTheStatus) {
    Fixture f;
    tw::test::TemporaryDirectory other;
    tw::UserDefaults otherDefaults{other / "defaults.json"};
    EXPECT_EQ(State(f.defaults), State(otherDefaults));
    ASSERT_TRUE(otherDefaults.setBool(Feature::kAskedKey, true));
    EXPECT_NE(State(f.defaults), State(otherDefaults));
    State changed(f.defaults);
    changed.set(State::permissionStatusKey, Status::denied);
    EXPECT_NE(State(f.defaults), changed);
}

} // namespace
