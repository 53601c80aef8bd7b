#include "../State/PanelTestSupport.h"
#include "PanelToolTestSupport.h"
#include "Features/TabBar/ProjectsTab/PanelView/Domain/Reducer/PanelMediaClient.h"
#include "Platform/Dependencies/DependencyValues.h"
#include "Support/TemporaryDirectory.h"

#include <gtest/gtest.h>

namespace tw {
namespace {

namespace A = PanelActions;
using State = PanelReducerState;
using Strings = std::vector<std::string>;

double sourceIntensity(const State& state) { return EditCollection::entry(EditOption::source, state.editCollection())->intensity; }

class MediaCases : public ::testing::Test {
protected:
    test::PanelTestLoader loader;
    State clip = test::videoState(loader.loader());
};

TEST_F(MediaCases, ALogProfileOnAClipWithoutStillsIsStoredAndSavedOnly) {
    const auto effect = test::reduce(clip, A::logVideoDetected{CurrentBaseLog::appleLog});
    EXPECT_EQ(test::describe(effect), (Strings{"send save"}));
    EXPECT_EQ(clip.currentBaseLog(), CurrentBaseLog::appleLog);
    EXPECT_EQ(clip.project().baseLog, CurrentBaseLog::appleLog);
    EXPECT_EQ(sourceIntensity(clip), 100);
    EXPECT_TRUE(clip.undoStack().empty()); // the baseline, not an edit
    EXPECT_EQ(clip.committedSnapshot, clip.currentSnapshot());
    EXPECT_TRUE(clip.showsLogConversionNotice());
}

TEST_F(MediaCases, ANewProfileWithStillsRendersAgainAndTheSameOneOnlySaves) {
    clip.set(State::originalImageKey, test::solidImage(4, 4));
    clip.set(State::filterPreviewsKey, {FilteredPreview{nullptr, "A", test::namedLook("A")}});
    EXPECT_EQ(test::describe(test::reduce(clip, A::logVideoDetected{CurrentBaseLog::dLogM})),
              (Strings{"cancel previewGeneration", "send save", "send filter"}));
    EXPECT_TRUE(clip.filterPreviews().empty());

    test::reduce(clip, A::logConversionNoticeShown{});
    EXPECT_EQ(test::describe(test::reduce(clip, A::logVideoDetected{CurrentBaseLog::dLogM})), (Strings{"send save"}));
    EXPECT_FALSE(clip.showsLogConversionNotice());

    test::reduce(clip, A::logVideoDetected{CurrentBaseLog::sonySLog2}); // the notice shows once per panel
    EXPECT_FALSE(clip.showsLogConversionNotice());
    test::reduce(clip, A::logVideoDetected{CurrentBaseLog::regular});
    EXPECT_EQ(sourceIntensity(clip), 0);
}

TEST_F(MediaCases, DisappearingDropsTheStillsAndCancelsEightRenders) {
    clip.set(State::originalImageKey, test::solidImage(4, 4));
    clip.modify(State::projectKey, [](ProjectData& p) { p.originalImage = p.resizedImage = test::solidImage(2, 2); });
    const auto effect = test::reduce(clip, A::onDisappear{});
    EXPECT_EQ(test::describe(effect),
              (Strings{"cancel filterIntensity", "cancel effectsFilter", "cancel baseLogFilter", "cancel selectFilter",
                       "cancel previewGeneration", "cancel masks", "cancel crop", "cancel trimPoster"}));
    EXPECT_TRUE(clip.filtersDataDict().empty());
    EXPECT_FALSE(clip.originalImage());
    EXPECT_FALSE(clip.project().originalImage);
    EXPECT_FALSE(clip.project().resizedImage);
}

TEST_F(MediaCases, NewStillsFillTheProjectOnlyWhereItHasNone) {
    const SharedImage frame = test::solidImage(8, 6);
    const SharedImage small = test::solidImage(4, 3);
    const auto effect = test::reduce(clip, A::imagesCreated{frame, small});
    EXPECT_EQ(test::describe(effect), (Strings{"send loadPreviews"}));
    EXPECT_EQ(clip.project().originalImage, frame);
    EXPECT_EQ(clip.project().resizedImage, small);
    EXPECT_EQ(clip.project().previewImage, frame);

    const SharedImage poster = test::solidImage(8, 6);
    test::reduce(clip, A::imagesCreated{poster, small});
    EXPECT_EQ(clip.originalImage(), poster);
    EXPECT_EQ(clip.project().originalImage, frame);
    EXPECT_EQ(clip.project().previewImage, frame);

    // Read from the files a launch left them in, they stay the files.
    clip.modify(State::projectKey, [](ProjectData& p) {
        p.dropStills();
        p.unreadOriginal = "/stored/original.jpg";
        p.unreadResized = "/stored/resized.jpg";
    });
    test::reduce(clip, A::imagesCreated{poster, small});
    EXPECT_EQ(clip.originalImage(), poster);
    EXPECT_FALSE(clip.project().originalImage || clip.project().resizedImage);
    EXPECT_EQ(clip.project().unreadOriginal, "/stored/original.jpg");
}

TEST_F(MediaCases, AppearingDependsOnTheProjectsStills) {
    test::PanelTestLoader photoLoader;
    State photo = test::photoState(photoLoader.loader());
    EXPECT_EQ(test::caseNames(test::runEffect(test::reduce(photo, A::onAppear{}))),
              (Strings{"loadPresets", "imagesCreated", "filter"}));

    clip.set(State::currentBaseLogKey, CurrentBaseLog::appleLog);
    EXPECT_EQ(test::caseNames(test::runEffect(test::reduce(clip, A::onAppear{}))),
              (Strings{"loadPresets", "createOriginalImage"}));
    EXPECT_TRUE(clip.showsLogConversionNotice());

    clip.modify(State::projectKey, [](ProjectData& p) { p.originalImage = p.resizedImage = test::solidImage(2, 2); });
    EXPECT_EQ(test::describe(test::reduce(clip, A::onAppear{})), (Strings{"send filter", "run"}));
}

TEST_F(MediaCases, WithoutAnAssetNothingIsDetectedOrGrabbed) {
    EXPECT_TRUE(test::reduce(clip, A::detectLOGVideo{}).isNone());
    EXPECT_TRUE(test::reduce(clip, A::createOriginalImage{}).isNone());
}

TEST_F(MediaCases, TheFirstStillOfAPortraitClipStandsUpright) {
    test::TemporaryDirectory folder{"tintwell-first-still"};
    const auto portrait = test::writeTinyClip(folder / "portrait.mp4", 2, AffineTransform{0, 1, -1, 0, 48, 0});
    ASSERT_TRUE(portrait);
    ProjectData project = test::videoProject();
    // A stored still that could not be read gives way to the frame made now.
    project.unreadOriginal = folder / "damaged.jpg";
    State phoneClip(loader.loader(), portrait, nullptr, nullptr, project);
    const auto sent = withDependencies([](DependencyValues& d) { d.set<PanelMediaClientKey>(PanelMediaClient::live()); },
                                       [&] { return test::runEffect(test::reduce(phoneClip, A::createOriginalImage{})); });
    ASSERT_EQ(test::caseNames(sent), (Strings{"imagesCreated"}));
    const auto& still = tw::get<A::imagesCreated>(sent[0]);
    ASSERT_TRUE(still.originalImage && still.resizedImage);
    EXPECT_EQ(still.originalImage->width, 48);
    EXPECT_EQ(still.originalImage->height, 64);
    EXPECT_LT(still.resizedImage->width, still.resizedImage->height) << "the looks' thumbnails start from it";
    EXPECT_FALSE(phoneClip.project().unreadOriginal);
    test::reduce(phoneClip, still);
    EXPECT_EQ(phoneClip.project().originalImage, still.originalImage) << "the new frame is what a save stores";
}

TEST_F(MediaCases, SmallFlagCases) {
    test::reduce(clip, A::assetTracksLoaded{});
    EXPECT_TRUE(clip.isTracksLoaded());
    test::reduce(clip, A::playerShouldPlay{});
    EXPECT_FALSE(clip.isInitialFilterApplied());
    clip.set(State::showsStabilizationTrimNoticeKey, true);
    test::reduce(clip, A::stabilizationTrimNoticeShown{});
    EXPECT_FALSE(clip.showsStabilizationTrimNotice());
    test::reduce(clip, A::addFilter{});
    EXPECT_TRUE(clip.shouldImportingFile());
}

} // namespace
} // namespace tw
