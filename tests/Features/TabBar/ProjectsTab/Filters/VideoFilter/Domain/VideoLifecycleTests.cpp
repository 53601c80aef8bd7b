#include "VideoReducerTestFixture.h"

#include "Features/TabBar/ProjectsTab/Filters/VideoFilter/Domain/VideoReducerCases.h"
#include "Platform/Foundation/Localizer.h"

#include <thread>

namespace tw::test {
namespace {

using S = VideoReducerState;

TEST_F(VideoReducerTest, AppearingWithoutAnItemOnlyAsksForARebuild) {
    player().replaceCurrentItem(nullptr);
    auto store = makeStore(false);
    store->send(va::onAppear{});
    store->receive<va::returnedFromExport>();
    store->skipReceivedActions();
}

// Nothing can load: the cover goes and the alert says why, instead of a spinner for ever.
TEST_F(VideoReducerTest, AClipWhoseFileCannotBeOpenedSaysSoInsteadOfLoading) {
    openUnreadableClip();
    ASSERT_FALSE(state().asset());
    auto store = makeStore(false);
    store->send(va::onAppear{});
    store->receive<va::returnedFromExport>([](auto& s) {
        s.set(S::isLoadingKey, false);
        s.set(S::alertKey, S::Alert(VideoAlert{localized("video.unreadable.title"), localized("video.unreadable.message"),
                                               localized("video.button.ok")}));
    });
    store->skipReceivedActions();
    EXPECT_FALSE(store->state().isLoading());
    EXPECT_TRUE(store->state().alert().isPresented());
}

TEST_F(VideoReducerTest, StartUpLoadsDurationShapeAndQualities) {
    // The quality and shape effects run side by side; gates fix the order in
    // which their answers come back.
    auto qualityGate = std::make_shared<Gate>();
    auto shapeGate = std::make_shared<Gate>();
    auto store = makeStore(false, [qualityGate, shapeGate](VideoEditorClient& client) {
        client.availableQualities = [qualityGate, inner = client.availableQualities](const Asset& asset) {
            qualityGate->wait();
            return inner(asset);
        };
        client.videoDisplaySize = [shapeGate, inner = client.videoDisplaySize](const Asset& asset) {
            shapeGate->wait();
            return inner(asset);
        };
    });
    store->send(va::onAppear{});
    store->receive<va::receiveDuration>([](auto& s) { s.set(S::videoDurationKey, 10.0); });
    EXPECT_EQ(store->state().panelState().project().videoDuration, 10.0);
    store->receive<va::panel>([](const va::panel& p) { return is<pa::trimFileInfoLoaded>(p.action); });
    EXPECT_EQ(store->state().panelState().videoFileDuration(), MediaTime::make(10, 1));
    store->receive<va::videoQualityBinding>();
    store->receive<va::calculateAspectRatio>();
    store->receive<va::videoEndedBinding>();
    store->receive<va::mediaServicesWereResetBinding>();
    qualityGate->open();
    store->receive<va::videoQualityReceived>();
    EXPECT_EQ(store->state().availableQualities().size(), 4u);
    shapeGate->open();
    store->receive<va::aspectRatioCalculated>([](auto& s) {
        s.set(S::aspectRatioKey, 0.5625);
        s.set(S::videoFormKey, VideoForm::horizontal);
    });
    store->send(va::onDisappear{});
    store->skipReceivedActions();
    store->finish();
    // Leaving the editor ends the end-of-playback observation the start-up began.
    EXPECT_EQ(player().endObserverCount(), 0);
}

TEST_F(VideoReducerTest, DisplayedShapeIsTheShortSideOverTheLongOne) {
    struct Case {
        VideoSize shown;
        double ratio;
        VideoForm form;
    };
    for (const Case c : {Case{{1080, 1920}, 0.5625, VideoForm::vertical}, Case{{1920, 1080}, 0.5625, VideoForm::horizontal},
                         Case{{1000, 1000}, 1.0, VideoForm::horizontal}, Case{{-1080, 1920}, 0.5625, VideoForm::vertical}}) {
        SCOPED_TRACE(c.shown.width);
        auto client = fakeClient(std::make_shared<FakeClientCounters>());
        client.videoDisplaySize = [c](const Asset&) -> std::optional<VideoSize> { return c.shown; };
        VideoStore store(state(), VideoReducer{},
                         {.dependencies = [client](DependencyValues& d) { d.set<VideoEditorClientKey>(client); }});
        store.send(va::calculateAspectRatio{});
        store.receive<va::aspectRatioCalculated>([&](auto& s) {
            s.set(S::aspectRatioKey, c.ratio);
            s.set(S::videoFormKey, c.form);
        });
    }
}

TEST_F(VideoReducerTest, TheEndOfTheItemRestartsTheLoop) {
    loadClip();
    auto store = makeStore();
    store->send(va::videoEndedBinding{});
    while (player().endObserverCount() == 0) std::this_thread::yield();
    player().reachEnd();
    store->receive<va::playbackReachedEnd>();
    store->send(va::onDisappear{}, [](auto& s) { s.set(S::itemKey, s.item()); });
    store->skipReceivedActions();
    store->finish();
    EXPECT_EQ(player().playCount(), 1);
}

// A clip whose data cannot be decoded further stops: the editor no longer
// says it plays, the loading cover goes, and the alert says why in plain words.
TEST_F(VideoReducerTest, ADecodingFailureStopsPlaybackAndSaysSo) {
    loadClip();
    state().set(S::shouldPlayKey, true);
    auto store = makeStore();
    store->send(va::videoEndedBinding{});
    while (player().failureObserverCount() == 0) std::this_thread::yield();
    player().play();
    player().failDecoding();
    store->receive<va::playbackFailed>([](auto& s) {
        s.set(S::shouldPlayKey, false);
        s.set(S::isLoadingKey, false);
        s.set(S::alertKey, S::Alert(VideoAlert{localized("video.playback_failed.title"),
                                               localized("video.playback_failed.message"),
                                               localized("video.button.ok")}));
    });
    EXPECT_EQ(player().rate(), 0);
    EXPECT_TRUE(link().isPaused());
    store->send(va::onDisappear{}, [](auto& s) { s.set(S::itemKey, s.item()); });
    store->skipReceivedActions();
    store->finish();
    EXPECT_EQ(player().failureObserverCount(), 0) << "the observation outlived the editor";
}

TEST_F(VideoReducerTest, FramesArriveAsAPositionThenAFrame) {
    auto store = makeStore();
    store->send(va::videoFrameBinding{});
    auto frame = std::make_shared<const MediaPixelBuffer>();
    while (state().playerFrameObserver->publisher().subscriberCount() == 0) std::this_thread::yield();
    state().playerFrameObserver->publisher().send(PublishedFrame{MediaTime::make(3, 2), frame});
    // The store works on its own copy of the state, which shares the observer.
    store->receive<va::receivePosition>([](auto& s) { s.set(S::videoPositionKey, 1.5); });
    store->receive<va::videoFrameReceived>();
    store->send(va::onDisappear{}, [](auto&) {});
    store->skipReceivedActions();
}

TEST_F(VideoReducerTest, DisappearingTearsThePlayerDownAndSavesThePreview) {
    state().set(S::availableQualitiesKey, {VideoQuality::p720});
    state().lutLoader->intensity = 40;
    auto store = makeStore(false);
    store->send(va::onDisappear{}, [](auto& s) { s.set(S::availableQualitiesKey, {}); });
    store->receive<va::panel>([](const va::panel& p) { return is<pa::onDisappear>(p.action); });
    store->receive<va::projectSaved>();
    EXPECT_FALSE(player().currentItem());
    EXPECT_EQ(state().lutLoader->intensity.load(), 100.0);
    EXPECT_FALSE(link().isValid());
}

TEST_F(VideoReducerTest, GoingToTheBackgroundPausesWithoutLosingThePicture) {
    state().set(S::shouldPlayKey, true);
    state().resumesAfterScan = true;
    auto store = makeStore(false);
    store->send(va::didEnterBackground{}, [](auto& s) {
        s.set(S::shouldPlayKey, false);
        s.resumesAfterScan = false;
    });
    store->receive<va::panel>([](const va::panel& p) { return is<pa::stabilizeInterrupted>(p.action); });
    EXPECT_TRUE(store->state().isLoading());
    EXPECT_EQ(player().currentItem(), store->state().item());
}

} // namespace
} // namespace tw::test
