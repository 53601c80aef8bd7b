#include "../State/PanelTestSupport.h"
#include "PanelToolTestSupport.h"

#include <gtest/gtest.h>

namespace tw {
namespace {

namespace A = PanelActions;
using State = PanelReducerState;
using Strings = std::vector<std::string>;

class ColorToolCases : public ::testing::Test {
protected:
    test::PanelTestLoader loader;
    State state = test::photoState(loader.loader());
};

TEST_F(ColorToolCases, WheelChangeWritesOnlyTheSelectedBandAndClearsThePreset) {
    const UUID preset = UUID::random();
    state.set(State::appliedPresetIdKey, preset);
    state.modify(State::projectKey, [&](ProjectData& p) { p.appliedPresetId = preset; });
    state.modify(State::colorWheelsKey, [](ColorWheelsAdjustments& w) {
        w.global.luminance = 0.3;
        w.shadows.hue = 0.9;
    });
    test::reduce(state, A::colorWheelBandChanged{ColorWheelBand::global});

    const auto effect = test::reduce(state, A::colorWheelChanged{0.25, 0.5});

    EXPECT_EQ(test::describe(effect), (Strings{"run @colorWheels!"}));
    EXPECT_EQ(test::caseNames(test::runEffect(effect)), (Strings{"filter"}));
    const ColorWheelsAdjustments& wheels = state.colorWheels();
    EXPECT_EQ(wheels.global.hue, 0.25);
    EXPECT_EQ(wheels.global.strength, 0.5);
    EXPECT_EQ(wheels.global.luminance, 0.3);
    EXPECT_EQ(wheels.shadows.hue, 0.9);
    EXPECT_EQ(wheels.midtones, ColorWheelsAdjustments::neutral().midtones);
    EXPECT_FALSE(state.appliedPresetId());
    EXPECT_FALSE(state.project().appliedPresetId);
    EXPECT_TRUE(state.undoStack().empty());
}

TEST_F(ColorToolCases, HistogramIsStoredThenBlendedOverTheCommonLength) {
    const ColorHistogram first(std::vector<double>(256, 1.0), std::vector<double>(256, 1.0),
                               std::vector<double>(256, 1.0), std::vector<double>(256, 0.0));
    test::reduce(state, A::histogramUpdated{first});
    ASSERT_TRUE(state.colorHistogram());
    EXPECT_EQ(state.colorHistogram()->red().size(), 256u);

    const ColorHistogram second(std::vector<double>(128, 0.0), std::vector<double>(128, 0.0),
                                std::vector<double>(128, 0.0), std::vector<double>(128, 0.0));
    EXPECT_TRUE(test::describe(test::reduce(state, A::histogramUpdated{second})).empty());
    EXPECT_EQ(state.colorHistogram()->red().size(), 128u);
    EXPECT_DOUBLE_EQ(state.colorHistogram()->red()[0], 0.5);
}

TEST_F(ColorToolCases, RestoringACurveResetsOnlyThatChannelAndSavesThenRenders) {
    state.modify(State::curvesKey, [](CurvePointsByChannel& curves) {
        curves[CurveChannel::red] = {CurvePoint(0, 0.1), CurvePoint(0.5, 0.7), CurvePoint(1, 0.9)};
        curves[CurveChannel::blue] = {CurvePoint(0, 0.2), CurvePoint(1, 1)};
    });
    state.commitHistory();
    test::reduce(state, A::colorCurvesChannelChanged{CurveChannel::red});
    const UUID oldFirst = state.curves().at(CurveChannel::red).front().id;

    const auto effect = test::reduce(state, A::restoreColorCurve{});

    const auto& red = state.curves().at(CurveChannel::red);
    ASSERT_EQ(red.size(), 2u);
    EXPECT_EQ(red[0], CurvePoint(0, 0));
    EXPECT_EQ(red[1], CurvePoint(1, 1));
    EXPECT_NE(red[0].id, oldFirst);
    EXPECT_EQ(state.curves().at(CurveChannel::blue).front(), CurvePoint(0, 0.2));
    EXPECT_EQ(state.undoStack().size(), 2u);
    EXPECT_EQ(test::describe(effect), (Strings{"run"}));
    EXPECT_EQ(test::caseNames(test::runEffect(effect)), (Strings{"save", "filter"}));

    // Unchanged: no new step, the same effect.
    const UUID firstId = state.curves().at(CurveChannel::red).front().id;
    EXPECT_EQ(test::caseNames(test::runEffect(test::reduce(state, A::restoreColorCurve{}))), (Strings{"save", "filter"}));
    EXPECT_EQ(state.undoStack().size(), 2u);
    EXPECT_NE(state.curves().at(CurveChannel::red).front().id, firstId);
}

TEST_F(ColorToolCases, EndingACurveDragRecordsTheStepAndSaves) {
    state.modify(State::curvesKey, [](CurvePointsByChannel& c) { c[CurveChannel::rgb][1].y = 0.8; });
    const auto effect = test::reduce(state, A::colorCurvesPointStopDragging{});
    EXPECT_EQ(state.undoStack().size(), 1u);
    EXPECT_EQ(test::caseNames(test::runEffect(effect)), (Strings{"save"}));
}

TEST_F(ColorToolCases, CasesForTheEditorChangeNothing) {
    const EditSnapshot before = state.currentSnapshot();
    for (PanelReducer::Action action :
         {PanelReducer::Action{A::colorCurvesPointStartDragging{}}, PanelReducer::Action{A::updateVideoHistogram{}},
          PanelReducer::Action{A::saveProject{state.project()}}, PanelReducer::Action{A::showErrorAlert{"t", "m"}}}) {
        EXPECT_TRUE(test::reduce(state, action).isNone());
        EXPECT_EQ(state.currentSnapshot(), before);
        EXPECT_FALSE(state.shouldSaveAfterFilter());
    }
}

} // namespace
} // namespace tw
