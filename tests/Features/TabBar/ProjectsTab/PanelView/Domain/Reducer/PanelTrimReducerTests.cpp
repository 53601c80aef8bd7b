#include "Features/TabBar/ProjectsTab/PanelView/Domain/Reducer/PanelTrimCases.h"

#include "../State/PanelTestSupport.h"
#include "PanelToolTestSupport.h"

#include <gtest/gtest.h>

namespace tw {
namespace {

namespace A = PanelActions;
using State = PanelReducerState;
using Strings = std::vector<std::string>;

MediaTime seconds(double s) { return MediaTime::makeWithSeconds(s, 600); }

class TrimCases : public ::testing::Test {
protected:
    test::PanelTestLoader loader;
    State state = test::videoState(loader.loader());

    test::PanelEffect send(PanelReducer::Action action) { return test::reduce(state, std::move(action)); }

    // A ten-second clip; with `snapped`, on a 30 fps frame grid.
    void loadClip(bool snapped) {
        const MediaTime duration = MediaTime::make(10, 1);
        std::shared_ptr<const VideoFrameSnapper> snapper;
        if (snapped) snapper = VideoFrameSnapper::make(VideoFrameSnapper::Track{.nominalFrameRate = 30}, duration);
        send(A::trimFileInfoLoaded{duration, snapper});
    }

    test::PanelEffect drag(TrimDragTarget handle, MediaTime to) {
        send(A::trimDragChanged{handle});
        send(A::trimHandleChanged{handle, to});
        return send(A::trimDragChanged{std::nullopt});
    }
};

TEST_F(TrimCases, HandlesKeepOneSecondApartAndStayInsideTheFile) {
    loadClip(false);
    send(A::trimDragChanged{TrimDragTarget::start});
    send(A::trimHandleChanged{TrimDragTarget::start, seconds(9.5)});
    EXPECT_EQ(state.trimDraft()->start, seconds(9));
    EXPECT_EQ(state.trimPlayhead(), 9.0);
    EXPECT_EQ(state.trim(), std::nullopt) << "nothing is committed while dragging";
    send(A::trimDragChanged{std::nullopt});
    send(A::trimDragChanged{TrimDragTarget::end});
    send(A::trimHandleChanged{TrimDragTarget::end, seconds(12)});
    EXPECT_EQ(state.trimDraft()->end(), seconds(10));
}

TEST_F(TrimCases, MovingTheStartAsksForAPosterAndTheEndOnlySaves) {
    loadClip(true);
    EXPECT_EQ(test::describe(drag(TrimDragTarget::start, seconds(2.01))), (Strings{"send refreshTrimPoster"}));
    EXPECT_EQ(state.trim()->start, seconds(2)) << "landed on the frame grid";
    EXPECT_EQ(state.trimPlayhead(), 2.0);
    EXPECT_EQ(state.undoStack().size(), 1u);
    EXPECT_EQ(test::describe(drag(TrimDragTarget::end, seconds(6.01))), (Strings{"send save"}));
    EXPECT_EQ(state.trim()->end, MediaTime::makeWithSeconds(6 + 1.0 / 30, 600000)) << "the end of the frame it lies in";
    EXPECT_NEAR(state.trimPlayhead(), 6.0, 1e-6) << "the last frame before the end";
    EXPECT_EQ(state.undoStack().size(), 2u);
}

TEST_F(TrimCases, ADragThatEndsWhereItBeganCommitsNothing) {
    loadClip(false);
    drag(TrimDragTarget::end, seconds(7));
    const auto steps = state.undoStack().size();
    state.set(State::trimPlayheadKey, 1.0);
    EXPECT_TRUE(test::describe(drag(TrimDragTarget::end, seconds(7))).empty());
    EXPECT_NEAR(state.trimPlayhead(), 7.0 - 1.0 / 60, 1e-9);
    EXPECT_EQ(state.undoStack().size(), steps);
}

TEST_F(TrimCases, HandlesAtBothEndsOfTheFileClearTheTrim) {
    loadClip(false);
    drag(TrimDragTarget::start, seconds(3));
    ASSERT_TRUE(state.trim());
    drag(TrimDragTarget::start, seconds(0));
    EXPECT_EQ(state.trim(), std::nullopt);
}

TEST_F(TrimCases, NudgesMoveOneFrameAndRefuseLessThanASecond) {
    loadClip(false);
    EXPECT_EQ(test::describe(send(A::trimHandleNudged{TrimDragTarget::end, false})), (Strings{"send save"}));
    EXPECT_EQ(state.trim()->end, MediaTime::make(10, 1) - MediaTime::make(1, 30));
    EXPECT_NEAR(state.trimPlayhead(), 10 - 1.0 / 30 - 1.0 / 60, 1e-9);

    drag(TrimDragTarget::start, seconds(8.95));
    const auto trim = state.trim();
    EXPECT_TRUE(test::describe(send(A::trimHandleNudged{TrimDragTarget::start, true})).empty());
    EXPECT_EQ(state.trim(), trim);

    send(A::trimDragChanged{TrimDragTarget::start});
    EXPECT_TRUE(test::describe(send(A::trimHandleNudged{TrimDragTarget::start, false})).empty()) << "during a drag";
    EXPECT_TRUE(test::describe(send(A::trimHandleNudged{TrimDragTarget::playhead, false})).empty());
}

TEST_F(TrimCases, WithoutADurationTheBarDoesNothing) {
    send(A::trimDragChanged{TrimDragTarget::start});
    EXPECT_EQ(state.trimDragging(), std::nullopt);
    send(A::trimPlayheadScrubbed{seconds(3)});
    EXPECT_EQ(state.trimPlayhead(), 0.0);
    EXPECT_TRUE(test::describe(send(A::trimHandleNudged{TrimDragTarget::start, true})).empty());
}

TEST_F(TrimCases, ScrubbingStaysInsideTheClip) {
    loadClip(true);
    drag(TrimDragTarget::start, seconds(2));
    send(A::trimPlayheadScrubbed{seconds(1)});
    EXPECT_EQ(state.trimPlayhead(), 2.0);
    send(A::trimPlayheadScrubbed{seconds(20)});
    EXPECT_NEAR(state.trimPlayhead(), 10 - 1.0 / 30, 1e-6);
}

TEST_F(TrimCases, AShorterFileClampsTheTrimAndItsUndoStateAlike) {
    state.set(State::trimKey, TrimRange{seconds(2), seconds(9)});
    state.committedSnapshot.trim = state.trim();
    StabilizationState settings;
    settings.strength = StabilizationStrength::recommended;
    settings.analysis = test::analysisCovering(0, 4);
    state.set(State::stabilizationKey, settings);
    state.committedSnapshot.stabilizationStrength = StabilizationStrength::recommended;

    const MediaTime duration = MediaTime::make(6, 1);
    const auto effect = send(A::trimFileInfoLoaded{duration, VideoFrameSnapper::make({.nominalFrameRate = 30}, duration)});
    EXPECT_EQ(state.trim(), (TrimRange{seconds(2), seconds(6)}));
    EXPECT_EQ(state.committedSnapshot.trim, state.trim());
    EXPECT_EQ(state.stabilization().strength, StabilizationStrength::off) << "the analysis stops at 4 s";
    EXPECT_EQ(state.committedSnapshot.stabilizationStrength, StabilizationStrength::off);
    EXPECT_FALSE(state.showsStabilizationTrimNotice());
    EXPECT_EQ(test::describe(effect), (Strings{"run @effectsFilter!"}));
    EXPECT_TRUE(state.undoStack().empty());
}

TEST_F(TrimCases, ACommittedTrimOutsideTheAnalysisSwitchesItOffWithTheNotice) {
    loadClip(true);
    StabilizationState settings;
    settings.strength = StabilizationStrength::recommended;
    settings.analysis = test::analysisCovering(0, 5);
    state.set(State::stabilizationKey, settings);
    EXPECT_EQ(test::describe(drag(TrimDragTarget::start, seconds(6))), (Strings{"run @effectsFilter!", "send refreshTrimPoster"}));
    EXPECT_EQ(state.stabilization().strength, StabilizationStrength::off);
    EXPECT_TRUE(state.showsStabilizationTrimNotice());
}

TEST_F(TrimCases, APosterWhileTrimmingOnlyMarksTheThumbnailsStale) {
    state.set(State::isTrimmingKey, true);
    const SharedImage poster = test::solidImage(8, 6), resized = test::solidImage(4, 3);
    EXPECT_EQ(test::describe(send(A::trimPosterCreated{poster, resized})), (Strings{"send save"}));
    EXPECT_EQ(state.project().originalImage, poster);
    EXPECT_EQ(state.resizedImage(), resized);
    EXPECT_TRUE(state.trimPreviewsStale());

    EXPECT_EQ(test::describe(send(A::exitTrim{})), (Strings{"send save", "send loadPreviews"}));
    EXPECT_FALSE(state.trimPreviewsStale());
    EXPECT_TRUE(test::describe(send(A::exitTrim{})).empty()) << "already closed";

    EXPECT_EQ(test::describe(send(A::trimPosterCreated{poster, resized})), (Strings{"send loadPreviews", "send save"}));
}

TEST_F(TrimCases, LeavingWithStalePreviewsButNoStillOnlySaves) {
    state.set(State::isTrimmingKey, true);
    state.set(State::trimPreviewsStaleKey, true);
    EXPECT_EQ(test::describe(send(A::trimToolTapped{})), (Strings{"send save"}));
    EXPECT_TRUE(state.trimPreviewsStale());
}

TEST_F(TrimCases, TheToolOpensOnlyForAClipAndLeavesCrop) {
    test::PanelTestLoader photoLoader;
    State photo = test::photoState(photoLoader.loader());
    EXPECT_TRUE(test::describe(test::reduce(photo, A::trimToolTapped{})).empty());
    EXPECT_FALSE(photo.isTrimming());

    state.set(State::isCroppingKey, true);
    EXPECT_EQ(test::describe(send(A::trimToolTapped{})), (Strings{"send save", "run @effectsFilter!"}));
    EXPECT_TRUE(state.isTrimming());
    EXPECT_FALSE(state.isCropping());
}

TEST_F(TrimCases, RefreshingThePosterNeedsAnAsset) {
    EXPECT_TRUE(test::describe(send(A::refreshTrimPoster{})).empty());
}

} // namespace
} // namespace tw
