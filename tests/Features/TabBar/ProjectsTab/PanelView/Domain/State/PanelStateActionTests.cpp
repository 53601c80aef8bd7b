#include "Features/TabBar/ProjectsTab/PanelView/Domain/State/PanelReducerState.h"

#include "PanelTestSupport.h"

#include <gtest/gtest.h>

namespace tw {
namespace {

using State = PanelReducerState;

ColorHistogram flatHistogram(double value) {
    const std::vector<double> bins(ColorHistogram::binCount, value);
    return ColorHistogram(bins, bins, bins, bins);
}

class PanelStateActions : public ::testing::Test {
protected:
    EditCollection entry(EditOption option) const { return *EditCollection::entry(option, state_.editCollection()); }

    test::PanelTestLoader chain_;
    State state_ = test::videoState(chain_.loader());
};

TEST_F(PanelStateActions, AHistogramIsBlendedIntoTheOneHeld) {
    state_.applyHistogram(flatHistogram(0.2));
    EXPECT_DOUBLE_EQ(state_.colorHistogram()->red()[0], 0.2);
    state_.applyHistogram(flatHistogram(0.6));
    EXPECT_DOUBLE_EQ(state_.colorHistogram()->red()[0], 0.4);
}

TEST_F(PanelStateActions, UndoAndRedoMoveOneStepAndRestoreIt) {
    EXPECT_FALSE(state_.takeUndoStep());
    EXPECT_FALSE(state_.takeRedoStep());

    state_.set(State::selectedFilterIntensityKey, 20.0);
    state_.commitHistory();
    state_.set(State::selectedFilterIntensityKey, 30.0);
    state_.commitHistory();
    ASSERT_EQ(state_.undoStack().size(), 2u);

    const auto back = state_.takeUndoStep();
    ASSERT_TRUE(back);
    EXPECT_EQ(back->selectedFilterIntensity, 20.0);
    ASSERT_EQ(state_.redoStack().size(), 1u);
    EXPECT_EQ(state_.redoStack()[0].selectedFilterIntensity, 30.0);
    state_.applySnapshot(*back);
    EXPECT_EQ(state_.selectedFilterIntensity(), 20.0);
    EXPECT_EQ(state_.currentSnapshot(), *back);
    state_.commitHistory();
    EXPECT_EQ(state_.undoStack().size(), 1u) << "a restored step is no new edit";
    EXPECT_EQ(state_.redoStack().size(), 1u);

    const auto forward = state_.takeRedoStep();
    ASSERT_TRUE(forward);
    EXPECT_EQ(forward->selectedFilterIntensity, 30.0);
    EXPECT_EQ(state_.undoStack().back().selectedFilterIntensity, 20.0);
}

TEST_F(PanelStateActions, RestoringASnapshotKeepsTheStabilisationAnalysis) {
    const auto analysis = StabilizationAnalysis::make({});
    StabilizationState settings;
    settings.analysis = analysis;
    state_.set(State::stabilizationKey, settings);
    EditSnapshot snapshot = EditSnapshot::initial();
    snapshot.stabilizationStrength = StabilizationStrength::maximum;
    state_.applySnapshot(snapshot);
    EXPECT_EQ(state_.stabilization().strength, StabilizationStrength::maximum);
    EXPECT_EQ(state_.stabilization().analysis, analysis);
}

TEST_F(PanelStateActions, ChoosingAnEffectKind) {
    state_.modify(State::editCollectionKey, [](auto& edits) {
        for (auto& e : edits)
            if (e.option == EditOption::grain || e.option == EditOption::scratch || e.option == EditOption::exposure)
                e.intensity = 40;
    });
    state_.selectEffect(ComplexShit::grain);
    EXPECT_EQ(state_.selectedEditOption(), EditOption::grain);
    EXPECT_EQ(state_.lastSelectedComplexEffect(), EditOption::grain);
    EXPECT_FALSE(state_.isNoneSelected());
    EXPECT_EQ(state_.selectedEditIntensity(), 40);

    state_.selectEffect(ComplexShit::none);
    EXPECT_TRUE(state_.isNoneSelected());
    EXPECT_EQ(state_.selectedEditIntensity(), 0);
    EXPECT_EQ(entry(EditOption::grain).intensity, 0);
    EXPECT_EQ(entry(EditOption::scratch).intensity, 0);
    EXPECT_EQ(entry(EditOption::exposure).intensity, 40) << "adjustments are not effects";
}

TEST_F(PanelStateActions, BlurSettingsAreClampedIntoTheMotionEntry) {
    state_.setBlurMode(BlurMode::zoom);
    state_.setBlurRadius(150);
    state_.setBlurCenter(-0.5, 2);
    const EditCollection motion = entry(EditOption::motion);
    EXPECT_EQ(motion.blurMode, BlurMode::zoom);
    EXPECT_EQ(motion.blurRadius, 100.0f);
    EXPECT_EQ(motion.blurCenterX, 0.0f);
    EXPECT_EQ(motion.blurCenterY, 1.0f);
    EXPECT_EQ(storedEffectGlow(EditOption::grain, 1.4), 3.0f);
    EXPECT_EQ(storedEffectGlow(EditOption::grain, -1), 2.0f);
    EXPECT_EQ(storedEffectGlow(EditOption::bloom, 0.3), 0.3f);
}

TEST_F(PanelStateActions, StabilisationProgressInterruptionAndLock) {
    state_.recordStabilizationProgress(0.5);
    EXPECT_FALSE(state_.stabilizationProgress()) << "no analysis runs";
    state_.interruptStabilization();
    EXPECT_FALSE(state_.stabilizationInterrupted());

    state_.set(State::stabilizationProgressKey, 0.0);
    state_.recordStabilizationProgress(0.5);
    state_.recordStabilizationProgress(0.3);
    EXPECT_EQ(state_.stabilizationProgress(), 0.5);
    state_.interruptStabilization();
    EXPECT_FALSE(state_.stabilizationProgress());
    EXPECT_TRUE(state_.stabilizationInterrupted());

    state_.toggleStabilizationLock();
    EXPECT_FALSE(state_.stabilization().lockCamera) << "no analysis";
    StabilizationState settings;
    settings.analysis = StabilizationAnalysis::make({});
    settings.strength = StabilizationStrength::recommended;
    state_.set(State::stabilizationKey, settings);
    state_.set(State::isStabilizationAnalysisStaleKey, true);
    state_.toggleStabilizationLock();
    EXPECT_FALSE(state_.stabilization().lockCamera) << "a stale analysis";
    state_.set(State::isStabilizationAnalysisStaleKey, false);
    state_.toggleStabilizationLock();
    EXPECT_TRUE(state_.stabilization().lockCamera);
}

} // namespace
} // namespace tw
