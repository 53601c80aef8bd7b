#include "ImageFilterTestSupport.h"

#include "Platform/Architecture/AllCasePaths.h"
#include "Platform/Architecture/ObservationTracking.h"
#include "Platform/Foundation/Json.h"

#include <gtest/gtest.h>

namespace tw::test {
namespace {

using State = ImageReducerState;
namespace ia = image_action;

// Counts the did-set notifications of one key.
struct Watch {
    int count = 0;
    ObservationToken token;
    template <class Key>
    Watch(State& state, Key) {
        token = state.observationRegistrar().observe({&Key::key}, nullptr, [this](const ObservationKey&) { ++count; });
    }
};

TEST(ImageStateObservation, FlagsAndCountersNotifyOnlyWhenTheyChange) {
    ImageFixture f;
    State state = f.state();
    Watch prompt(state, State::showsSavePresetPromptKey);
    Watch original(state, State::showOriginalImageKey);
    Watch failures(state, State::batchSwitchFailuresKey);
    state.set(State::showsSavePresetPromptKey, false);
    state.set(State::showOriginalImageKey, false);
    state.set(State::batchSwitchFailuresKey, 0);
    EXPECT_EQ(prompt.count + original.count + failures.count, 0);
    state.set(State::showsSavePresetPromptKey, true);
    state.set(State::showOriginalImageKey, true);
    EXPECT_EQ(prompt.count, 1);
    EXPECT_EQ(original.count, 1);
    // In place always tells.
    state.modify(State::batchSwitchFailuresKey, [](int& n) { ++n; });
    EXPECT_EQ(failures.count, 1);
}

TEST(ImageStateObservation, EveryAssignmentOfTheSessionNotifies) {
    ImageFixture f;
    State state = f.state();
    Watch session(state, State::batchSessionKey);
    state.set(State::batchSessionKey, std::nullopt);
    state.set(State::batchSessionKey, BatchSession{});
    state.set(State::batchSessionKey, state.batchSession());
    state.modify(State::batchSessionKey, [](std::optional<BatchSession>&) {});
    EXPECT_EQ(session.count, 4);
}

TEST(ImageStateObservation, ThePanelStateIsTheSameStateWhileItsIdIs) {
    ImageFixture f;
    State state = f.state();
    Watch panel(state, State::panelStateKey);
    PanelReducerState edited = state.panelState();
    edited.set(PanelReducerState::selectedFilterIntensityKey, 12.0);
    state.set(State::panelStateKey, edited);
    EXPECT_EQ(panel.count, 0);
    EXPECT_EQ(state.panelState().selectedFilterIntensity(), 12.0);
    state.set(State::panelStateKey, photoState(f.loader.loader()));
    EXPECT_EQ(panel.count, 1);
}

TEST(ImageStateObservation, ImagesAndAlertsAreUnchangedWhenTheSameOrEqual) {
    ImageFixture f;
    State state = f.state();
    Watch preview(state, State::previewImageKey);
    Watch alert(state, State::alertKey);
    Watch image(state, State::imageKey);
    state.set(State::previewImageKey, std::nullopt);
    state.set(State::imageKey, state.image());
    const ImageAlert content{"t", "m", {}};
    state.set(State::alertKey, State::Alert());
    EXPECT_EQ(preview.count + alert.count + image.count, 0);
    state.set(State::alertKey, State::Alert(content));
    state.set(State::alertKey, State::Alert(content));
    EXPECT_EQ(alert.count, 1);
    state.set(State::alertKey, State::Alert());
    EXPECT_EQ(alert.count, 2);
    state.set(State::imageKey, f.photo());
    EXPECT_EQ(image.count, 1);
}

TEST(ImageStateObservation, ReadingTheStripObservesTheSession) {
    ImageFixture f;
    State state = f.batchState({photoProject("a"), photoProject("b")});
    bool changed = false;
    auto tracking = ObservationTracking::track([&] { (void)state.batchStrip(); }, [&] { changed = true; });
    state.set(State::showOriginalImageKey, true);
    EXPECT_FALSE(changed);
    state.modify(State::batchSessionKey, [](std::optional<BatchSession>& s) { s->syncLook = true; });
    EXPECT_TRUE(changed);
}

TEST(ImageActionCasePaths, CasesAreInDeclarationOrderAndExtractOnlyTheirOwn) {
    const auto& paths = allCasePaths<ImageReducerAction>();
    ASSERT_EQ(paths.size(), 27u);
    EXPECT_EQ(paths[0].name(), "binding");
    EXPECT_EQ(paths[1].name(), "panel");
    EXPECT_EQ(paths[2].name(), "alert");
    EXPECT_EQ(paths[25].name(), "batchSwitchFailed");
    EXPECT_EQ(paths[26].name(), "autosaveDue");
    using Tapped = CasePath<ImageReducerAction, ia::batchClipTapped>;
    const UUID id = UUID::random();
    const ImageReducerAction tap = Tapped::embed({id});
    EXPECT_EQ(paths.lookup(tap).name(), "batchClipTapped");
    EXPECT_FALSE((CasePath<ImageReducerAction, ia::batchClipLeft>::extract(tap)));
    ASSERT_TRUE(Tapped::extract(tap));
    EXPECT_EQ(Tapped::extract(tap)->value, id);
}

} // namespace
} // namespace tw::test
