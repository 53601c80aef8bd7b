#include "Features/TabBar/ProjectsTab/PanelView/Domain/Reducer/PanelStabilizationCases.h"

#include "../State/PanelTestSupport.h"
#include "Features/TabBar/ProjectsTab/PanelView/Domain/Reducer/PanelMediaClient.h"
#include "PanelToolTestSupport.h"
#include "Platform/Dependencies/DependencyValues.h"
#include "Support/TemporaryDirectory.h"

#include <gtest/gtest.h>

namespace tw {
namespace {

namespace A = PanelActions;
using State = PanelReducerState;
using Strings = std::vector<std::string>;

class StabilizationCases : public ::testing::Test {
protected:
    test::PanelTestLoader loader;
    State state = test::videoState(loader.loader());
    test::TemporaryDirectory folder{"tintwell-stabilize"};
    PanelMediaClient client;
    StabilizationScanFeed feed;

    void SetUp() override {
        client.scanFeed = &feed;
        client.analyzeStabilization = [](const Asset&, const std::optional<MediaTimeRange>&,
                                         const std::function<void(double)>& progress,
                                         const std::function<void(StabilizationScanFrame)>&, std::stop_token) {
            progress(0.5);
            return StabilizationAnalyzer::Result(test::analysisCovering(0, 10));
        };
        client.recordAnalysisFailure = [](const StabilizationAnalyzer::Error&) {};
    }

    test::PanelEffect send(PanelReducer::Action action) {
        return withDependencies([&](DependencyValues& d) { d.set<PanelMediaClientKey>(client); },
                                [&] { return test::reduce(state, std::move(action)); });
    }

    // A ten-second clip on a 30 fps grid, with a stored analysis over [first, last].
    void loadClip(double first, double last, StabilizationStrength strength) {
        const MediaTime duration = MediaTime::make(10, 1);
        state.set(State::videoFileDurationKey, duration);
        state.frameSnapper = VideoFrameSnapper::make(VideoFrameSnapper::Track{.nominalFrameRate = 30}, duration);
        StabilizationState settings;
        settings.strength = strength;
        settings.analysis = test::analysisCovering(first, last);
        state.set(State::stabilizationKey, settings);
        state.commitHistory();
    }

    void giveAsset() { state.set(State::assetKey, std::make_shared<const Asset>(*fakeAsset())); }
    std::shared_ptr<const Asset> fakeAsset() {
        if (!clip) clip = test::writeTinyClip(folder / "clip.mp4", 4);
        return clip;
    }
    std::shared_ptr<const Asset> clip;
};

TEST_F(StabilizationCases, AnalyzeStartsOnlyForAClipWithAnAssetAndNoRunningAnalysis) {
    EXPECT_TRUE(test::describe(send(A::stabilizeAnalyzeTapped{})).empty()) << "no asset";
    ASSERT_TRUE(fakeAsset());
    giveAsset();
    state.set(State::stabilizationFailedKey, true);
    EXPECT_EQ(test::describe(send(A::stabilizeAnalyzeTapped{})), (Strings{"run @stabilization!"}));
    EXPECT_EQ(state.stabilizationProgress(), 0.0);
    EXPECT_FALSE(state.stabilizationFailed());
    EXPECT_EQ(state.stabilizationScanRange(), std::nullopt);
    EXPECT_TRUE(test::describe(send(A::stabilizeAnalyzeTapped{})).empty()) << "one runs already";

    test::PanelTestLoader photoLoader;
    State photo = test::photoState(photoLoader.loader());
    photo.set(State::assetKey, fakeAsset());
    EXPECT_TRUE(test::describe(test::reduce(photo, A::stabilizeAnalyzeTapped{})).empty());
}

TEST_F(StabilizationCases, AnalyzeRecordsTheTrimAsTheScanRange) {
    giveAsset();
    state.set(State::trimKey, TrimRange{MediaTime::make(2, 1), MediaTime::make(5, 1)});
    send(A::stabilizeAnalyzeTapped{});
    EXPECT_EQ(state.stabilizationScanRange(), MediaTimeRange::fromStartEnd(MediaTime::make(2, 1), MediaTime::make(5, 1)));
}

TEST_F(StabilizationCases, ProgressOnlyRisesAndOnlyWhileRunning) {
    send(A::stabilizeProgress{0.4});
    EXPECT_EQ(state.stabilizationProgress(), std::nullopt);
    state.set(State::stabilizationProgressKey, 0.0);
    send(A::stabilizeProgress{0.6});
    send(A::stabilizeProgress{0.4});
    EXPECT_EQ(state.stabilizationProgress(), 0.6);
    EXPECT_EQ(test::describe(send(A::stabilizeCancelTapped{})), (Strings{"cancel stabilization"}));
    send(A::stabilizeProgress{0.9});
    EXPECT_EQ(state.stabilizationProgress(), std::nullopt);
}

TEST_F(StabilizationCases, FinishingWhileOffRecommendsAndApplies) {
    loadClip(0, 10, StabilizationStrength::off);
    state.set(State::stabilizationProgressKey, 0.3);
    const auto analysis = test::analysisCovering(0, 10);
    const auto effect = send(A::stabilizeAnalysisFinished{analysis});
    EXPECT_EQ(test::describe(effect), (Strings{"send save", "run @effectsFilter!"}));
    EXPECT_EQ(state.stabilization().strength, StabilizationStrength::recommended);
    EXPECT_EQ(state.stabilization().analysis, analysis);
    EXPECT_EQ(state.stabilizationProgress(), std::nullopt);
    EXPECT_EQ(state.undoStack().size(), 1u);
    EXPECT_FALSE(state.showsStabilizationTrimNotice());
}

TEST_F(StabilizationCases, AResultThatMissesTheTrimIsSwitchedOffWithTheNotice) {
    loadClip(0, 10, StabilizationStrength::off);
    state.set(State::trimKey, TrimRange{MediaTime::make(6, 1), MediaTime::make(9, 1)});
    state.set(State::stabilizationProgressKey, 0.3);
    const auto effect = send(A::stabilizeAnalysisFinished{test::analysisCovering(0, 4)});
    EXPECT_EQ(test::describe(effect), (Strings{"run @effectsFilter!", "send save", "run @effectsFilter!"}));
    EXPECT_EQ(state.stabilization().strength, StabilizationStrength::off);
    EXPECT_TRUE(state.isStabilizationAnalysisStale());
    EXPECT_TRUE(state.showsStabilizationTrimNotice());
    EXPECT_EQ(state.undoStack().size(), 1u);
}

TEST_F(StabilizationCases, StrengthWithoutAUsableAnalysisStartsANewOne) {
    loadClip(0, 10, StabilizationStrength::off);
    state.modify(State::stabilizationKey, [](StabilizationState& s) { s.analysis = nullptr; });
    EXPECT_EQ(test::describe(send(A::stabilizeStrengthSelected{StabilizationStrength::maximum})),
              (Strings{"send save", "send stabilizeAnalyzeTapped"}));
    EXPECT_EQ(state.stabilization().strength, StabilizationStrength::maximum);
    EXPECT_EQ(state.undoStack().size(), 1u);
    EXPECT_TRUE(test::describe(send(A::stabilizeStrengthSelected{StabilizationStrength::maximum})).empty());
    EXPECT_EQ(state.undoStack().size(), 1u);
    EXPECT_EQ(test::describe(send(A::stabilizeStrengthSelected{StabilizationStrength::off})),
              (Strings{"send save", "run @effectsFilter!"}));
}

TEST_F(StabilizationCases, AStaleAnalysisIsDroppedWhenAStrengthIsChosen) {
    loadClip(0, 10, StabilizationStrength::off);
    state.set(State::isStabilizationAnalysisStaleKey, true);
    send(A::stabilizeStrengthSelected{StabilizationStrength::minimal});
    EXPECT_EQ(state.stabilization().analysis, nullptr);
    EXPECT_FALSE(state.isStabilizationAnalysisStale());
}

TEST_F(StabilizationCases, LockNeedsACurrentAnalysisAndAStrength) {
    loadClip(0, 10, StabilizationStrength::off);
    EXPECT_TRUE(test::describe(send(A::stabilizeLockToggled{})).empty());
    state.modify(State::stabilizationKey, [](StabilizationState& s) { s.strength = StabilizationStrength::minimal; });
    state.set(State::isStabilizationAnalysisStaleKey, true);
    EXPECT_TRUE(test::describe(send(A::stabilizeLockToggled{})).empty());
    state.set(State::isStabilizationAnalysisStaleKey, false);
    EXPECT_EQ(test::describe(send(A::stabilizeLockToggled{})), (Strings{"send save", "run @effectsFilter!"}));
    EXPECT_TRUE(state.stabilization().lockCamera);
}

TEST_F(StabilizationCases, InterruptAndResume) {
    EXPECT_TRUE(test::describe(send(A::stabilizeInterrupted{})).empty());
    const auto range = MediaTimeRange::fromStartEnd(MediaTime::zero, MediaTime::make(3, 1));
    state.set(State::stabilizationProgressKey, 0.2);
    state.set(State::stabilizationScanRangeKey, range);
    EXPECT_EQ(test::describe(send(A::stabilizeInterrupted{})), (Strings{"cancel stabilization"}));
    EXPECT_TRUE(state.stabilizationInterrupted());
    EXPECT_EQ(state.stabilizationScanRange(), range);
    EXPECT_EQ(test::describe(send(A::stabilizeResumeIfInterrupted{})), (Strings{"send stabilizeAnalyzeTapped"}));
    EXPECT_TRUE(test::describe(send(A::stabilizeResumeIfInterrupted{})).empty());
}

TEST_F(StabilizationCases, TheToolButtonTogglesAndLeavesCrop) {
    state.set(State::activeMaskIDKey, UUID::random());
    send(A::stabilizeToolTapped{});
    EXPECT_FALSE(state.isStabilizing()) << "a mask is active";
    state.set(State::activeMaskIDKey, std::nullopt);
    state.set(State::isCroppingKey, true);
    EXPECT_EQ(test::describe(send(A::stabilizeToolTapped{})), (Strings{"send save", "run @effectsFilter!"}));
    EXPECT_TRUE(state.isStabilizing());
    EXPECT_FALSE(state.isCropping());
    EXPECT_TRUE(test::describe(send(A::stabilizeToolTapped{})).empty());
    EXPECT_FALSE(state.isStabilizing());
}

TEST_F(StabilizationCases, ATrimOutsideARunningTrimmedScanCancelsIt) {
    loadClip(0, 10, StabilizationStrength::off);
    state.set(State::stabilizationProgressKey, 0.2);
    state.set(State::stabilizationScanRangeKey, MediaTimeRange::fromStartEnd(MediaTime::make(2, 1), MediaTime::make(5, 1)));
    state.set(State::trimKey, TrimRange{MediaTime::make(1, 1), MediaTime::make(5, 1)});
    const auto effect = panel_steps::revalidateStabilization(state, true);
    EXPECT_EQ(test::describe(effect), (Strings{"cancel stabilization"}));
    EXPECT_EQ(state.stabilizationProgress(), std::nullopt);
    EXPECT_TRUE(state.showsStabilizationTrimNotice());

    // A scan of the whole clip holds any trim.
    state.set(State::showsStabilizationTrimNoticeKey, false);
    state.set(State::stabilizationProgressKey, 0.2);
    state.set(State::stabilizationScanRangeKey, std::nullopt);
    EXPECT_TRUE(test::describe(panel_steps::revalidateStabilization(state, true)).empty());
    EXPECT_EQ(state.stabilizationProgress(), 0.2);
}

} // namespace
} // namespace tw
