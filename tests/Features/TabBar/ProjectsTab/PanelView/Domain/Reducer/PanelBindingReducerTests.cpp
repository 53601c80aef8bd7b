#include "../State/PanelTestSupport.h"
#include "PanelToolTestSupport.h"

#include <gtest/gtest.h>

namespace tw {
namespace {

namespace A = PanelActions;
using State = PanelReducerState;
using Action = PanelReducer::Action;
using Strings = std::vector<std::string>;

template <class Key>
Action bind(Key key, typename Key::Value value) {
    return Action{A::binding::set(key, std::move(value))};
}

EditCollection entryOf(const State& state, EditOption option) { return *EditCollection::entry(option, state.editCollection()); }

class BindingCases : public ::testing::Test {
protected:
    test::PanelTestLoader loader;
    State state = test::photoState(loader.loader());
};

TEST_F(BindingCases, EffectParametersGoToTheirEntryAndRenderUnderEffectsFilter) {
    state.set(State::selectedEditOptionKey, EditOption::grain);
    EXPECT_EQ(test::describe(test::reduce(state, bind(State::glowKey, 0.4))), (Strings{"run @effectsFilter!"}));
    EXPECT_FLOAT_EQ(entryOf(state, EditOption::grain).glow, 2.4f);
    test::reduce(state, bind(State::glowKey, 7.0)); // grain keeps its slider in 0...1
    EXPECT_FLOAT_EQ(entryOf(state, EditOption::grain).glow, 3.0f);

    state.set(State::selectedEditOptionKey, EditOption::contrast);
    test::reduce(state, bind(State::directionKey, 30.0));
    EXPECT_FLOAT_EQ(entryOf(state, EditOption::motion).direction, 30.0f);
    test::reduce(state, bind(State::thresholdKey, 0.7));
    EXPECT_FLOAT_EQ(entryOf(state, EditOption::halation).threshold, 0.7f);
    test::reduce(state, bind(State::sizeKey, 0.9));
    EXPECT_FLOAT_EQ(entryOf(state, EditOption::grain).size, 0.9f);
    test::reduce(state, bind(State::vignetteRadiusKey, 80.0));
    EXPECT_FLOAT_EQ(entryOf(state, EditOption::vignette).size, 0.8f);
}

TEST_F(BindingCases, AnUnlistedFieldIsOnlyWritten) {
    const EditSnapshot before = state.currentSnapshot();
    EXPECT_TRUE(test::reduce(state, bind(State::shouldImportingFileKey, true)).isNone());
    EXPECT_TRUE(state.shouldImportingFile());
    EXPECT_EQ(state.currentSnapshot(), before);
}

TEST_F(BindingCases, PickingABaseLogSwitchesTheConversionAsOneUndoStep) {
    const auto effect = test::reduce(state, bind(State::currentBaseLogKey, CurrentBaseLog::sonySLog3Cine));
    EXPECT_EQ(test::describe(effect), (Strings{"run @baseLogFilter!"}));
    EXPECT_EQ(entryOf(state, EditOption::source).intensity, 100);
    EXPECT_EQ(state.undoStack().size(), 1u);
    EXPECT_TRUE(state.shouldSaveAfterFilter());
    test::reduce(state, bind(State::currentBaseLogKey, CurrentBaseLog::regular));
    EXPECT_EQ(entryOf(state, EditOption::source).intensity, 0);
}

TEST_F(BindingCases, LookIntensityDrivesTheChainAndClearsThePreset) {
    state.set(State::appliedPresetIdKey, UUID::random());
    const auto effect = test::reduce(state, bind(State::selectedFilterIntensityKey, 40.0));
    EXPECT_EQ(test::describe(effect), (Strings{"run @filterIntensity!"}));
    EXPECT_EQ(loader.loader().intensity.load(), 40.0);
    EXPECT_FALSE(state.appliedPresetId());
}

TEST_F(BindingCases, IntensitiesGoToTheSelectedToolOrItsCompanion) {
    state.set(State::selectedEditOptionKey, EditOption::exposure);
    test::reduce(state, bind(State::selectedEditIntensityKey, 25.0));
    EXPECT_EQ(entryOf(state, EditOption::exposure).intensity, 25);
    EXPECT_EQ(test::describe(test::reduce(state, bind(State::selectedCompEditIntensityKey, 12.0))),
              (Strings{"run @filterIntensity!"}));
    EXPECT_EQ(entryOf(state, EditOption::exposureComp).intensity, 12);
    EXPECT_EQ(entryOf(state, EditOption::temperatureComp).intensity, 0);
}

TEST_F(BindingCases, ChoosingAToolLoadsItsSlidersAndRemembersIt) {
    state.modify(State::editCollectionKey, [](std::vector<EditCollection>& edits) {
        for (auto& e : edits)
            if (e.option == EditOption::temperature) e.intensity = 33;
            else if (e.option == EditOption::temperatureComp) e.intensity = 7;
    });
    state.set(State::editingModeKey, EditingMode::edit);
    EXPECT_TRUE(test::reduce(state, bind(State::selectedEditOptionKey, EditOption::temperature)).isNone());
    EXPECT_EQ(state.selectedEditIntensity(), 33);
    EXPECT_EQ(state.selectedCompEditIntensity(), 7);
    EXPECT_EQ(state.lastSelectedRegularEffect(), EditOption::temperature);
}

TEST_F(BindingCases, ChoosingCurvesInAClipAsksTheEditorForAHistogram) {
    State clip = test::videoState(loader.loader());
    EXPECT_EQ(test::describe(test::reduce(clip, bind(State::selectedEditOptionKey, EditOption::colorCurves))),
              (Strings{"send updateVideoHistogram"}));
}

TEST_F(BindingCases, ChangingModeWhileCroppingLeavesCropAndBindsAgain) {
    state.set(State::isCroppingKey, true);
    const auto effect = test::reduce(state, bind(State::editingModeKey, EditingMode::effects));
    EXPECT_FALSE(state.isCropping());
    EXPECT_EQ(test::describe(effect), (Strings{"send save", "run @effectsFilter!", "send binding"}));
}

TEST_F(BindingCases, LeavingEditModeDeselectsTheMask) {
    state.set(State::editingModeKey, EditingMode::edit);
    test::reduce(state, A::addMask{MaskShape::radial});
    test::reduce(state, A::selectMask{state.masks().front().id});
    ASSERT_TRUE(state.activeMaskID());
    test::reduce(state, bind(State::editingModeKey, EditingMode::filters));
    EXPECT_FALSE(state.activeMaskID());
    EXPECT_FALSE(state.isMaskShapingSelected());
}

TEST_F(BindingCases, BandSlidersClearThePresetAndRenderUnderTheirTool) {
    state.set(State::appliedPresetIdKey, UUID::random());
    EXPECT_EQ(test::describe(test::reduce(state, bind(State::SelectedHSLHueKey{}, 0.3))), (Strings{"run @hsl!"}));
    EXPECT_FALSE(state.appliedPresetId());
    EXPECT_EQ(test::describe(test::reduce(state, bind(State::SelectedColorWheelLuminanceKey{}, 0.3))),
              (Strings{"run @colorWheels!"}));
}

TEST_F(BindingCases, MaskSwitchesRenderOnlyWithAnActiveMask) {
    EXPECT_TRUE(test::reduce(state, bind(State::ActiveMaskInvertKey{}, true)).isNone());
    test::reduce(state, A::addMask{MaskShape::radial});
    test::reduce(state, A::selectMask{state.masks().front().id});
    EXPECT_EQ(test::describe(test::reduce(state, bind(State::ActiveMaskInvertKey{}, true))), (Strings{"run @masks!"}));
    EXPECT_TRUE(state.masks().front().invert);
}

} // namespace
} // namespace tw
