#include "VideoReducerTestFixture.h"

#include "Features/TabBar/ProjectsTab/Filters/VideoFilter/Domain/VideoReducerCases.h"

namespace tw::test {
namespace {

using S = VideoReducerState;

// A panel action that moves nothing in the editor's own cases, so only the
// follow-up stage acts on it.
va::panel quietPanelAction() { return va::panel{pa::dismissPresetSavedToast{}}; }

TEST_F(VideoReducerTest, TrimIsAppliedToTheItemOnceAndMovesThePositionInside) {
    for (const double position : {1.0, 6.0}) {
        SCOPED_TRACE(position);
        loadClip(trimOf(2, 6));
        state().set(S::videoPositionKey, position);
        auto store = makeStore();
        store->send(quietPanelAction(), [](auto& s) {
            s.set(S::videoPositionKey, 2.0);
            s.appliedTrim = trimOf(2, 6);
            s.appliedTrimItem = s.item();
        });
        EXPECT_EQ(store->state().item()->forwardPlaybackEndTime(), MediaTime::make(6, 1));
        const auto seeks = player().seeks().size();
        store->send(quietPanelAction());
        EXPECT_EQ(player().seeks().size(), seeks) << "the same trim on the same item is not applied again";
        made().runMainTasks();
    }
}

TEST_F(VideoReducerTest, RemovingTheTrimLiftsTheLimitAndKeepsThePosition) {
    loadClip(trimOf(2, 6));
    state().set(S::videoPositionKey, 3.0);
    auto store = makeStore(false);
    store->send(quietPanelAction());
    auto untrimmed = store->state();
    untrimmed.modify(S::panelStateKey, [](PanelReducerState& p) { p.set(PanelReducerState::trimKey, std::nullopt); });
    VideoStore second(untrimmed, VideoReducer{});
    second.send(quietPanelAction(), [](auto& s) { s.appliedTrim = std::nullopt; });
    EXPECT_FALSE(second.state().item()->forwardPlaybackEndTime().isValid());
    EXPECT_EQ(second.state().videoPosition(), 3.0);
}

TEST_F(VideoReducerTest, ReconciliationWaitsWhileAHandleIsDragged) {
    loadClip(trimOf(2, 6));
    state().modify(S::panelStateKey,
                   [](PanelReducerState& p) { p.set(PanelReducerState::trimDraggingKey, TrimDragTarget::end); });
    auto store = makeStore();
    store->send(quietPanelAction());
    EXPECT_FALSE(store->state().item()->forwardPlaybackEndTime().isValid());
    EXPECT_TRUE(player().seeks().empty());
}

TEST_F(VideoReducerTest, MovingAHandleShowsTheFrameUnderIt) {
    struct Case {
        TrimDragTarget target;
        MediaTime expected;
    };
    loadClip();
    const auto draft = MediaTimeRange::fromStartEnd(MediaTime::make(2, 1), MediaTime::make(6, 1));
    state().modify(S::panelStateKey, [&](PanelReducerState& p) {
        p.set(PanelReducerState::isTrimmingKey, true);
        p.set(PanelReducerState::trimDraggingKey, TrimDragTarget::start);
        p.set(PanelReducerState::trimDraftKey, draft);
    });
    for (const Case c : {Case{TrimDragTarget::end, MediaTime::make(6, 1) - MediaTime::make(1, 600000)},
                         Case{TrimDragTarget::start, MediaTime::make(2, 1)}}) {
        VideoReducerState s = state();
        video_cases::handle(s, va::panel{pa::trimHandleChanged{c.target, c.expected}});
        made().runMainTasks();
        EXPECT_EQ(player().seeks().back(), c.expected);
        EXPECT_EQ(s.videoPosition(), c.expected.seconds());
    }
    VideoReducerState noDraft = state();
    noDraft.modify(S::panelStateKey, [](PanelReducerState& p) { p.set(PanelReducerState::trimDraftKey, std::nullopt); });
    const auto seeks = player().seeks().size();
    video_cases::handle(noDraft, va::panel{pa::trimHandleChanged{TrimDragTarget::end, MediaTime::zero}});
    EXPECT_EQ(player().seeks().size(), seeks);
}

TEST_F(VideoReducerTest, GrabbingASliderPausesThePictureButKeepsPlaybackWanted) {
    state().set(S::shouldPlayKey, true);
    state().filteredPlayer()->play();
    link().setPaused(false);
    auto store = makeStore(false);
    store->send(va::panel{pa::colorCurvesPointStartDragging{}});
    EXPECT_EQ(player().rate(), 0);
    EXPECT_TRUE(link().isPaused());
    EXPECT_TRUE(store->state().shouldPlay());
    store->send(va::panel{pa::colorCurvesPointStopDragging{}});
    EXPECT_EQ(player().rate(), 1);
    EXPECT_FALSE(link().isPaused());
    store->skipReceivedActions();
}

TEST_F(VideoReducerTest, ReleasingTheIntensitySliderWhilePausedOnlyCapturesAndSaves) {
    auto store = makeStore(false);
    store->send(va::panel{pa::sliderFilterIntensityChanged{false}});
    store->receive<va::panel>([](const va::panel& p) { return is<pa::save>(p.action); });
    store->finish();
    EXPECT_TRUE(player().seeks().empty());
    EXPECT_EQ(player().rate(), 0);
    EXPECT_EQ(counters().captures, 1);
}

TEST_F(VideoReducerTest, AStabilisationScanHoldsPlaybackUntilItEndsOnTheSameClip) {
    state().set(S::shouldPlayKey, true);
    state().modify(S::panelStateKey,
                   [](PanelReducerState& p) { p.set(PanelReducerState::stabilizationProgressKey, 0.1); });
    auto store = makeStore();
    store->send(quietPanelAction(), [](auto& s) {
        s.set(S::shouldPlayKey, false);
        s.scanPausedItem = s.item();
        s.resumesAfterScan = true;
    });
    EXPECT_EQ(store->state().scanPausedItem.lock(), store->state().item());
    EXPECT_TRUE(store->state().resumesAfterScan);
    store->send(quietPanelAction());

    auto ended = store->state();
    ended.modify(S::panelStateKey,
                 [](PanelReducerState& p) { p.set(PanelReducerState::stabilizationProgressKey, std::nullopt); });
    VideoStore sameClip(ended, VideoReducer{});
    sameClip.send(quietPanelAction(), [](auto& s) {
        s.set(S::shouldPlayKey, true);
        s.scanPausedItem.reset();
        s.resumesAfterScan = false;
    });
    EXPECT_EQ(player().rate(), 1);

    auto switched = ended;
    switched.set(S::itemKey, std::make_shared<PlayerItem>(*switched.asset()));
    VideoStore otherClip(switched, VideoReducer{});
    otherClip.send(quietPanelAction(), [](auto& s) { s.scanPausedItem.reset(); });
    EXPECT_FALSE(otherClip.state().shouldPlay());
}

} // namespace
} // namespace tw::test
