#include "Features/TabBar/ProjectsTab/PanelView/Domain/Reducer/PanelEffectParameters.h"

#include "../State/PanelTestSupport.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>

namespace tw {
namespace {

using State = PanelReducerState;

EditCollection entry(EditOption option, float glow = 0) {
    EditCollection e;
    e.option = option;
    e.glow = glow;
    return e;
}

TEST(EffectParameters, GrainGlowLoadsOnlyFromItsStoredBand) {
    struct Case {
        float stored;
        double expected;
    } const cases[] = {{2.4f, 0.4}, {2.0f, 0.0}, {3.0f, 1.0}, {0.5f, 0.0}, {3.5f, 0.0},
                       {std::numeric_limits<float>::quiet_NaN(), 0.0}};
    test::PanelTestLoader loader;
    for (const Case& c : cases) {
        State state = test::videoState(loader.loader());
        state.set(State::glowKey, 0.7);
        state.set(State::editCollectionKey, {entry(EditOption::grain, c.stored)});
        loadEffectParameters(state, EditOption::grain);
        EXPECT_NEAR(state.glow(), c.expected, 1e-6) << c.stored;
    }
}

TEST(EffectParameters, OptionsWithoutSlidersOfTheirOwnChangeNothing) {
    test::PanelTestLoader loader;
    State state = test::videoState(loader.loader());
    const EditSnapshot before = state.currentSnapshot();
    for (EditOption option : {EditOption::glitch, EditOption::scratch, EditOption::contrast}) {
        loadEffectParameters(state, option);
        EXPECT_EQ(state.currentSnapshot(), before);
    }
}

TEST(EffectParameters, WritesGoToTheSelectedEffectOrTheParametersOwner) {
    auto halation = entry(EditOption::halation);
    auto bloom = entry(EditOption::bloom);
    auto scratch = entry(EditOption::scratch);

    std::vector<EditCollection> edits{halation};
    setEffectParameter(edits, 0.8f, &EditCollection::glow, EditOption::glitch); // no glitch entry
    EXPECT_FLOAT_EQ(edits[0].glow, 0.8f);

    edits = {bloom, scratch};
    setEffectParameter(edits, 0.3f, &EditCollection::roughness, std::nullopt);
    EXPECT_FLOAT_EQ(edits[0].roughness, 0.0f);
    EXPECT_FLOAT_EQ(edits[1].roughness, 0.3f);

    edits = {bloom, halation};
    setEffectParameter(edits, 0.6f, &EditCollection::glow, EditOption::bloom);
    EXPECT_FLOAT_EQ(edits[0].glow, 0.6f);
    EXPECT_FLOAT_EQ(edits[1].glow, 0.0f);

    edits = {bloom};
    setEffectParameter(edits, 0.6f, &EditCollection::direction, EditOption::contrast); // no motion entry
    EXPECT_EQ(edits[0], bloom);
}

TEST(EffectParameters, CompensationSliderFollowsOnlyExposureAndTemperature) {
    test::PanelTestLoader loader;
    State state = test::videoState(loader.loader());
    auto exposure = entry(EditOption::exposure);
    exposure.intensity = 12;
    auto contrast = entry(EditOption::contrast);
    contrast.intensity = 30;
    state.set(State::editCollectionKey, {exposure, contrast});
    state.set(State::selectedCompEditIntensityKey, 44.0);

    state.set(State::selectedEditOptionKey, EditOption::contrast);
    syncSelectedIntensities(state);
    EXPECT_EQ(state.selectedEditIntensity(), 30);
    EXPECT_EQ(state.selectedCompEditIntensity(), 44);

    state.set(State::selectedEditOptionKey, EditOption::exposure);
    syncSelectedIntensities(state);
    EXPECT_EQ(state.selectedEditIntensity(), 12);
    EXPECT_EQ(state.selectedCompEditIntensity(), 0); // no exposureComp entry
}

TEST(EffectParameters, EveryEffectKindButNoneHasItsIcon) {
    EXPECT_FALSE(iconResource(ComplexShit::none));
    EXPECT_EQ(iconResource(ComplexShit::motion), "spinBlur");
    EXPECT_EQ(iconResource(ComplexShit::glitch), "chromatic");
    EXPECT_EQ(iconResource(ComplexShit::scratch), "overlay_scratch");
}

} // namespace
} // namespace tw
