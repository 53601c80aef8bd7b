#include "VideoReducerTestFixture.h"

namespace tw::test {
namespace {

TEST_F(VideoReducerTest, FreshStateOpensTheClipPausedAndLoading) {
    const auto& s = state();
    EXPECT_TRUE(s.isLoading());
    EXPECT_TRUE(s.autoplays());
    EXPECT_EQ(s.aspectRatio(), 1.0);
    EXPECT_EQ(s.videoForm(), VideoForm::vertical);
    EXPECT_EQ(s.videoPosition(), 0);
    EXPECT_EQ(s.videoDuration(), 0);
    EXPECT_FALSE(s.alert().isPresented());
    EXPECT_FALSE(s.exportOptions().isPresented());
    EXPECT_EQ(player().rate(), 0);
    EXPECT_EQ(player().currentItem(), s.item());
    EXPECT_TRUE(link().isPaused());
    EXPECT_FALSE(s.didShowSavePresetPrompt.wrappedValue());
    EXPECT_EQ(s.exportsStartedCount.wrappedValue(), 0);
}

TEST_F(VideoReducerTest, PersistedValuesAreSharedThroughTheirKeys) {
    ASSERT_TRUE(defaults().setBool("didShowSavePresetPrompt", true));
    ASSERT_TRUE(defaults().setInteger("exportsStartedCount", 3));
    EXPECT_TRUE(state().didShowSavePresetPrompt.wrappedValue());
    EXPECT_EQ(state().exportsStartedCount.wrappedValue(), 3);
}

TEST_F(VideoReducerTest, SeekClampsIntoTheTrimOnceTheLengthIsKnown) {
    auto store = makeStore();
    store->send(va::seekVideo{100}, [](auto& s) { s.set(VideoReducerState::videoPositionKey, 100.0); });
    made().runMainTasks();
    loadClip(trimOf(2, 6));
    auto trimmed = makeStore();
    trimmed->send(va::seekVideo{100}, [](auto& s) { s.set(VideoReducerState::videoPositionKey, 6.0); });
    made().runMainTasks();
    trimmed->send(va::seekVideo{1}, [](auto& s) { s.set(VideoReducerState::videoPositionKey, 2.0); });
    made().runMainTasks();
    EXPECT_EQ(player().seeks(), (std::vector{MediaTime::make(100, 1), MediaTime::make(6, 1), MediaTime::make(2, 1)}));
}

TEST_F(VideoReducerTest, PositionMovesTheTrimPlayheadOnlyWhileNoHandleIsDragged) {
    state().modify(VideoReducerState::panelStateKey,
                   [](PanelReducerState& p) { p.set(PanelReducerState::isTrimmingKey, true); });
    auto store = makeStore();
    store->send(va::receivePosition{4.5}, [](auto& s) { s.set(VideoReducerState::videoPositionKey, 4.5); });
    EXPECT_EQ(store->state().panelState().trimPlayhead(), 4.5);
    auto dragged = state();
    dragged.modify(VideoReducerState::panelStateKey,
                   [](PanelReducerState& p) { p.set(PanelReducerState::trimDraggingKey, TrimDragTarget::start); });
    VideoStore second(dragged, VideoReducer{});
    second.send(va::receivePosition{5}, [](auto& s) { s.set(VideoReducerState::videoPositionKey, 5.0); });
    EXPECT_EQ(second.state().panelState().trimPlayhead(), 0);
}

struct PlayCase {
    double position;
    double itemSeconds;
    bool restarts;
};

TEST_F(VideoReducerTest, PlayRestartsNearTheEndAndOtherwisePlaysOn) {
    loadClip();
    for (const PlayCase c : {PlayCase{9.97, 5, true}, PlayCase{9.9, 5, false}, PlayCase{3, 9.96, true}}) {
        SCOPED_TRACE(c.position);
        state().set(VideoReducerState::videoPositionKey, c.position);
        player().setCurrentTime(MediaTime::makeWithSeconds(c.itemSeconds, 600));
        const auto seeksBefore = player().seeks().size();
        auto store = makeStore();
        store->send(va::playButtonTapped{}, [&](auto& s) {
            s.set(VideoReducerState::shouldPlayKey, true);
            if (c.restarts) s.set(VideoReducerState::videoPositionKey, 0.0);
        });
        EXPECT_EQ(player().seeks().size(), seeksBefore + (c.restarts ? 1 : 0));
        EXPECT_EQ(player().rate(), 1);
        EXPECT_FALSE(link().isPaused());
        store->send(va::playButtonTapped{}, [](auto& s) { s.set(VideoReducerState::shouldPlayKey, false); });
        EXPECT_EQ(player().rate(), 0);
        EXPECT_TRUE(link().isPaused());
    }
}

TEST_F(VideoReducerTest, EndOfPlaybackStopsOnTheLastFrameInTrimModeAndLoopsOtherwise) {
    loadClip(trimOf(2, 6));
    state().modify(VideoReducerState::panelStateKey,
                   [](PanelReducerState& p) { p.set(PanelReducerState::isTrimmingKey, true); });
    state().set(VideoReducerState::shouldPlayKey, true);
    auto store = makeStore();
    store->send(va::playbackReachedEnd{}, [](auto& s) {
        s.set(VideoReducerState::shouldPlayKey, false);
        s.set(VideoReducerState::videoPositionKey, 6.0);
    });
    EXPECT_NEAR(store->state().panelState().trimPlayhead(), 6.0 - 1.0 / 60, 1e-9);
    EXPECT_EQ(player().rate(), 0);

    state().modify(VideoReducerState::panelStateKey,
                   [](PanelReducerState& p) { p.set(PanelReducerState::isTrimmingKey, false); });
    auto looping = makeStore();
    looping->send(va::playbackReachedEnd{}, [](auto& s) { s.set(VideoReducerState::videoPositionKey, 2.0); });
    looping->finish();
    EXPECT_EQ(player().seeks().back(), MediaTime::make(2, 1));
    EXPECT_EQ(player().rate(), 1) << "plays again from the trim start";
}

TEST_F(VideoReducerTest, HistogramRequestsFoldIntoOneFollowUpRender) {
    state().set(VideoReducerState::isRenderingHistogramKey, true);  // a render in flight
    auto store = makeStore();
    store->send(va::panel{pa::updateVideoHistogram{}},
                [](auto& s) { s.set(VideoReducerState::pendingHistogramUpdateKey, true); });
    store->send(va::panel{pa::updateVideoHistogram{}});
    EXPECT_EQ(counters().stillRenders, 0);
    store->send(va::histogramRenderFinished{}, [](auto& s) {
        s.set(VideoReducerState::isRenderingHistogramKey, false);
        s.set(VideoReducerState::pendingHistogramUpdateKey, false);
    });
    store->receive<va::panel>([](auto& s) { s.set(VideoReducerState::isRenderingHistogramKey, true); });
    store->receive<va::histogramRenderFinished>(
        [](auto& s) { s.set(VideoReducerState::isRenderingHistogramKey, false); });
    EXPECT_EQ(counters().stillRenders, 1);
}

TEST_F(VideoReducerTest, FramesOutsideTheCurvesToolAreIgnored) {
    auto store = makeStore();
    store->send(va::videoFrameReceived{std::make_shared<const MediaPixelBuffer>()});
}

TEST_F(VideoReducerTest, PlayerShouldPlayWaitsOnlyWhenTheClipAutoplays) {
    auto store = makeStore();
    store->send(va::panel{pa::playerShouldPlay{}});
    clock().advance(std::chrono::milliseconds(199));
    clock().advance(std::chrono::milliseconds(1));
    store->receive<va::playerReady>([](auto& s) {
        s.set(VideoReducerState::isLoadingKey, false);
        s.set(VideoReducerState::shouldPlayKey, true);
    });
    store->receive<va::videoFrameBinding>();
    EXPECT_FALSE(link().isPaused());
    store->send(va::onDisappear{}, [](auto& s) { s.set(VideoReducerState::shouldPlayKey, false); });
    store->skipReceivedActions();
}

TEST_F(VideoReducerTest, PausedStartSeeksToTheTrimStartAndShowsTheFrame) {
    loadClip(trimOf(2, 6));
    state().set(VideoReducerState::autoplaysKey, false);
    auto store = makeStore(false);
    store->send(va::playerReady{}, [](auto& s) { s.set(VideoReducerState::videoPositionKey, 2.0); });
    store->receive<va::pausedFrameShown>([](auto& s) { s.set(VideoReducerState::isLoadingKey, false); });
    EXPECT_EQ(player().seeks().back(), MediaTime::make(2, 1));
}

// A new grade reaches the player as a composition, which only frames decoded
// afterwards go through: paused, the frame under the playhead is decoded again.
TEST_F(VideoReducerTest, ANewGradeRedrawsThePausedFrameOnly) {
    loadClip();
    state().set(VideoReducerState::isLoadingKey, false);
    player().setCurrentTime(MediaTime::make(3, 1));
    const CropState crop;
    auto paused = makeStore(false);
    paused->send(va::panel{pa::cropRendered{crop}});
    made().runMainTasks();
    EXPECT_EQ(player().seeks(), (std::vector{MediaTime::make(3, 1)}));

    player().play();
    auto playing = makeStore(false);
    playing->send(va::panel{pa::cropRendered{crop}});
    made().runMainTasks();
    EXPECT_EQ(player().seeks().size(), 1u) << "playing frames pick the new grade up as they are decoded";

    player().pause();
    state().set(VideoReducerState::isLoadingKey, true);
    auto loading = makeStore(false);
    loading->send(va::panel{pa::cropRendered{crop}});
    made().runMainTasks();
    EXPECT_EQ(player().seeks().size(), 1u) << "the clip's first seek is left to land";
}

TEST_F(VideoReducerTest, PressingShowsTheUngradedCompositionAndKeepsPlaying) {
    state().set(VideoReducerState::shouldPlayKey, true);
    auto store = makeStore();
    store->send(va::updateImageToPresent{true});
    EXPECT_EQ(player().rate(), 1) << "the seek landed and playback went on";
    store->send(va::updateImageToPresent{false});
    EXPECT_EQ(player().seeks().size(), 2u);
}

} // namespace
} // namespace tw::test
