#include "ClipFactory.h"
#include "Fixtures.h"

#include <gtest/gtest.h>

namespace tw {
namespace {

namespace act = export_option_action;
using Action = ExportOptionAction;
using State = ExportOptionState;
using Store = TestStore<State, Action>;
using enum ImpactFeedbackStyle;

TEST(ExportOptionReducer, OnAppearReadsTheDiskThenProbesTheClipWithTheStoredCodec) {
    test::OptionFixture f;
    const auto clip = f.folder / "clip.mov";
    ASSERT_TRUE(test::writeClip(clip, {}));
    auto asset = Asset::open(clip);
    ASSERT_TRUE(asset);
    ASSERT_TRUE(f.defaults.setString("preferredExportCodec", "h264"));

    Store store(f.makeState(*asset), ExportOptionReducer{}, f.options());
    store.send(Action{act::onAppear{}});
    store.receive<act::diskSpaceLoaded>([](State& s) { s.set(State::freeDiskSpaceKey, std::int64_t{5'000'000'000}); });
    store.receive<act::sourceProbed>([&](State& s) {
        s.set(State::exportSourceKey, test::hdSource());
        s.set(State::availableResolutionsProKey, f.encoders.rules().available({1920, 1080}, false));
        // H.264 at 1.6 x 16 Mbit/s; its range tops out at 2.5 x that.
        s.set(State::settingsKey, {ProExportCodec::h264, VideoQuality::original, 30, 25'600'000, true, false});
    });
    EXPECT_EQ(store.state().bitrateRange(), (BitrateRange{2'488'320, 64'000'000}));
    // Standard tab: the p1080 preset's H.264 rate plus the assumed audio rate, ten seconds.
    EXPECT_EQ(store.state().estimatedOutputBytes(), 32'320'000);
}

TEST(ExportOptionReducer, OnAppearWithoutAClipOrAReadableOneOnlyReadsTheDisk) {
    test::OptionFixture f;
    f.freeBytes = std::nullopt;
    f.probed = std::nullopt;
    const auto clip = f.folder / "clip.mov";
    ASSERT_TRUE(test::writeClip(clip, {}));
    for (auto asset : {std::optional<Asset>{}, std::optional<Asset>{*Asset::open(clip)}}) {
        Store store(f.makeState(asset), ExportOptionReducer{}, f.options());
        store.send(Action{act::onAppear{}});
        store.receive<act::diskSpaceLoaded>([](const act::diskSpaceLoaded& d) { return !d.bytes; });
        store.finish();
    }
}

TEST(ExportOptionReducer, TabChangesAreKeptAndRefusedProIsIgnored) {
    test::OptionFixture f;
    {
        Store store(f.makeState(), ExportOptionReducer{}, f.options());
        store.send(Action{act::tabSelected{ExportOptionsTab::standard}});
        store.send(Action{act::tabSelected{ExportOptionsTab::pro}}, [](State& s) { s.set(State::tabKey, ExportOptionsTab::pro); });
        store.finish();
    }
    EXPECT_EQ(f.defaults.string("preferredExportTab"), "pro");
    EXPECT_EQ(f.haptics.taken(), std::vector{light});

    test::OptionFixture g;
    auto locked = g.makeState();
    locked.set(State::allowsProKey, false);
    Store store(std::move(locked), ExportOptionReducer{}, g.options());
    store.send(Action{act::tabSelected{ExportOptionsTab::pro}});
    store.finish();
    EXPECT_EQ(g.defaults.string("preferredExportTab"), std::nullopt);
    EXPECT_TRUE(g.haptics.taken().empty());
}

TEST(ExportOptionReducer, QualityAndResolutionWithoutAClipOnlyStoreTheChoice) {
    test::OptionFixture f;
    {
        Store store(f.makeState(), ExportOptionReducer{}, f.options());
        store.send(Action{act::qualitySelected{VideoQuality::p1080}});
        store.send(Action{act::qualitySelected{VideoQuality::p720}}, [](State& s) { s.set(State::selectedQualityKey, VideoQuality::p720); });
        store.send(Action{act::resolutionSelectedPro{VideoQuality::original}});
        store.send(Action{act::resolutionSelectedPro{VideoQuality::p540}}, [](State& s) {
            s.modify(State::settingsKey, [](ProExportSettings& p) { p.resolution = VideoQuality::p540; });
        });
        store.send(Action{act::dismiss{}});
        store.send(Action{act::exportTapped{}});
        store.finish();
    }
    EXPECT_EQ(f.haptics.taken(), (std::vector{rigid, rigid, heavy}));
}

TEST(ExportOptionReducer, HandSetBitrateKeepsItsBitsPerPixelThenIsClampedIntoTheRange) {
    test::OptionFixture f;
    auto state = f.makeState();
    // A clip whose size could not be read: the fixed pixel table applies and no resolution is offered.
    state.set(State::exportSourceKey, ProExportSource{.fps = 30, .duration = 1});
    state.set(State::settingsKey, {ProExportCodec::hevc, VideoQuality::p1080, 30, 20'000'000, false, false});
    Store store(std::move(state), ExportOptionReducer{}, f.options());
    // 4 x 20 Mbit/s for the 4K area, then the settings fall back to p1080 and its ceiling of 2,073,600 px x 30.
    store.send(Action{act::resolutionSelectedPro{VideoQuality::p4K}}, [](State& s) {
        s.set(State::settingsKey, {ProExportCodec::hevc, VideoQuality::p1080, 30, 62'208'000, false, false});
    });
    store.finish();
    EXPECT_EQ(f.haptics.taken(), std::vector{rigid});
}

TEST(ExportOptionReducer, CodecsNotOfferedAreRefusedAndLeavingProResFollowsTheSuggestion) {
    test::OptionFixture f;
    {
        Store store(f.makeState(), ExportOptionReducer{}, f.options());
        store.send(Action{act::codecSelected{ProExportCodec::h264}});
        store.finish();
    }
    EXPECT_EQ(f.haptics.taken(), std::vector{light});
    EXPECT_EQ(f.defaults.string("preferredExportCodec"), std::nullopt);

    test::OptionFixture g;
    auto state = g.makeState();
    state.set(State::exportSourceKey, test::hdSource());
    state.set(State::settingsKey, {ProExportCodec::proRes, VideoQuality::p1080, 30, 220'838'400, false, false});
    Store store(std::move(state), ExportOptionReducer{}, g.options());
    store.send(Action{act::codecSelected{ProExportCodec::proRes}});
    // p1080 of a 1920 x 1080 clip is not offered (it is the clip's own size): original is taken.
    store.send(Action{act::codecSelected{ProExportCodec::hevc}}, [](State& s) {
        s.set(State::settingsKey, {ProExportCodec::hevc, VideoQuality::original, 30, 16'000'000, true, false});
    });
    store.finish();
    EXPECT_EQ(g.defaults.string("preferredExportCodec"), "hevc");
    EXPECT_EQ(g.haptics.taken(), std::vector{rigid});
}

TEST(ExportOptionReducer, SliderSnapsOntoTheSuggestionAndMarksTheMinimumOnlyWhenExact) {
    test::OptionFixture f;
    auto state = f.makeState();
    // p540 at 24 fps without a clip: the minimum 497,664 is raised to 500,000; 3.6 Mbit/s suggested.
    state.set(State::settingsKey, {ProExportCodec::hevc, VideoQuality::p540, 24, 16'000'000, true, false});
    Store store(std::move(state), ExportOptionReducer{}, f.options());
    ASSERT_EQ(store.state().bitrateRange(), (BitrateRange{500'000, 12'441'600}));
    ASSERT_EQ(store.state().suggestedBitrate(), 3'600'000);

    store.send(Action{act::bitrateSliderMoved{-0.5}}, [](State& s) {
        s.set(State::settingsKey, {ProExportCodec::hevc, VideoQuality::p540, 24, 500'000, false, true});
    });
    // 3.5 Mbit/s lies within 5 % of the suggestion.
    store.send(Action{act::bitrateSliderMoved{0.605}}, [](State& s) {
        s.set(State::settingsKey, {ProExportCodec::hevc, VideoQuality::p540, 24, 3'600'000, true, false});
    });
    store.send(Action{act::bitrateSliderMoved{0.61}});
    store.send(Action{act::bitrateSliderMoved{1.5}}, [](State& s) {
        s.set(State::settingsKey, {ProExportCodec::hevc, VideoQuality::p540, 24, 12'400'000, false, false});
    });
    store.finish();
    EXPECT_EQ(f.haptics.taken(), std::vector{rigid});
}

TEST(ExportOptionReducer, ProResHasOneRateAtEveryPosition) {
    test::OptionFixture f;
    auto state = f.makeState();
    state.set(State::exportSourceKey, test::hdSource());
    state.set(State::settingsKey, {ProExportCodec::proRes, VideoQuality::original, 30, 220'838'400, true, false});
    Store store(std::move(state), ExportOptionReducer{}, f.options());
    ASSERT_EQ(store.state().bitrateRange(), (BitrateRange{220'838'400, 220'838'400}));
    // The step rounds the one rate to 220,800,000, which lies within the snap of the suggestion.
    for (double position : {0.0, 0.5, 1.0}) store.send(Action{act::bitrateSliderMoved{position}});
    store.finish();
}

} // namespace
} // namespace tw
