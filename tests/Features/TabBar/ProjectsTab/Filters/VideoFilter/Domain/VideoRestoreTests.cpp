#include "VideoReducerTestFixture.h"

namespace tw::test {
namespace {

using S = VideoReducerState;

TEST_F(VideoReducerTest, ReturningFromExportRebuildsAPausedPlayerAtTheTrimStart) {
    loadClip(trimOf(2, 6));
    player().replaceCurrentItem(nullptr);
    const auto oldItem = state().item();
    const auto oldObserver = state().playerFrameObserver;
    auto store = makeStore(false);
    store->send(va::returnedFromExport{});
    const auto& s = store->state();
    EXPECT_NE(s.item(), oldItem);
    EXPECT_EQ(player().currentItem(), s.item());
    EXPECT_EQ(s.panelState().item(), s.item());
    EXPECT_NE(s.playerFrameObserver, oldObserver);
    EXPECT_TRUE(link().isPaused());
    EXPECT_EQ(s.videoPosition(), 2.0);
    EXPECT_FALSE(s.shouldPlay());
    EXPECT_TRUE(s.isLoading());
    EXPECT_EQ(s.item()->forwardPlaybackEndTime(), MediaTime::make(6, 1));
    store->skipReceivedActions();
}

TEST_F(VideoReducerTest, TheLoanReleasesThePlayerAfterItsDelay) {
    state().set(S::shouldPlayKey, true);
    auto store = makeStore();
    store->send(va::prepareForBatchExport{}, [](auto& s) {
        s.set(S::shouldPlayKey, false);
        s.set(S::isLentToBatchExportKey, true);
    });
    clock().advance(std::chrono::milliseconds(149));
    EXPECT_TRUE(player().currentItem());
    clock().advance(std::chrono::milliseconds(1));
    store->receive<va::releaseForBatchExport>();
    EXPECT_FALSE(player().currentItem());
}

TEST_F(VideoReducerTest, AnEarlyReturnCancelsTheReleaseAndKeepsTheItem) {
    auto store = makeStore();
    store->send(va::prepareForBatchExport{}, [](auto& s) { s.set(S::isLentToBatchExportKey, true); });
    store->send(va::returnedFromExport{}, [](auto& s) { s.set(S::isLentToBatchExportKey, false); });
    clock().advance(std::chrono::seconds(1));
    store->finish();
    EXPECT_EQ(player().currentItem(), store->state().item());
}

TEST_F(VideoReducerTest, ALateReleaseIsIgnored) {
    auto store = makeStore();
    store->send(va::releaseForBatchExport{});
    EXPECT_TRUE(player().currentItem());
}

} // namespace
} // namespace tw::test
