#include "Features/TabBar/ProjectsTab/PanelView/Domain/Reducer/PanelAnalysisEffects.h"

#include "../State/PanelTestSupport.h"
#include "Features/TabBar/ProjectsTab/PanelView/Domain/Reducer/PanelMediaClient.h"
#include "PanelToolTestSupport.h"
#include "Persistence/Projects/ProjectDataModelMapper.h"
#include "Platform/Architecture/TestStore.h"
#include "Platform/Image/IO/ImageEncoder.h"
#include "Platform/Dependencies/DependencyValues.h"
#include "Support/TemporaryDirectory.h"

#include <gtest/gtest.h>

#include <atomic>

namespace tw {
namespace {

namespace A = PanelActions;
namespace E = panel_effects;
using Strings = std::vector<std::string>;
using Action = PanelReducer::Action;

class AnalysisEffects : public ::testing::Test {
protected:
    test::TemporaryDirectory folder{"tintwell-analysis"};
    PanelMediaClient client;
    StabilizationScanFeed feed;
    std::shared_ptr<const Asset> asset;
    std::atomic<int> failuresRecorded{0};

    void SetUp() override {
        asset = test::writeTinyClip(folder / "clip.mp4", 6);
        ASSERT_TRUE(asset);
        client = PanelMediaClient::live();
        client.scanFeed = &feed;
        client.recordAnalysisFailure = [this](const StabilizationAnalyzer::Error&) { ++failuresRecorded; };
    }

    template <class Make>
    std::vector<Action> run(Make make) {
        const auto effect = withDependencies([&](DependencyValues& d) { d.set<PanelMediaClientKey>(client); }, make);
        return test::runEffect(effect);
    }

    void analyzerEndingWith(StabilizationAnalyzer::Result result) {
        client.analyzeStabilization = [result](const Asset&, const std::optional<MediaTimeRange>&,
                                               const std::function<void(double)>& progress,
                                               const std::function<void(StabilizationScanFrame)>& scan,
                                               std::stop_token) {
            progress(0.3);
            scan(StabilizationScanFrame{});
            progress(0.6);
            return result;
        };
    }
};

TEST_F(AnalysisEffects, AnalysisReportsProgressThenTheResultAndClearsTheFeedAroundIt) {
    const auto analysis = test::analysisCovering(0, 1);
    analyzerEndingWith(analysis);
    const auto serial = feed.serial();
    const auto sent = run([&] { return E::stabilizationAnalysis(asset, std::nullopt); });
    EXPECT_EQ(test::caseNames(sent), (Strings{"stabilizeProgress", "stabilizeProgress", "stabilizeAnalysisFinished"}));
    EXPECT_EQ(tw::get<A::stabilizeProgress>(sent[1]).value, 0.6);
    EXPECT_EQ(tw::get<A::stabilizeAnalysisFinished>(sent[2]).value, analysis);
    EXPECT_EQ(feed.serial(), serial + 3) << "reset, one scan frame, reset";
    EXPECT_TRUE(feed.drain().frames.empty());
}

TEST_F(AnalysisEffects, ACancelledAnalysisSendsNothingButStillClearsTheFeed) {
    analyzerEndingWith(std::unexpected(StabilizationAnalyzer::Error::cancelled()));
    const auto serial = feed.serial();
    const auto sent = run([&] { return E::stabilizationAnalysis(asset, std::nullopt); });
    EXPECT_EQ(test::caseNames(sent), (Strings{"stabilizeProgress", "stabilizeProgress"}));
    EXPECT_EQ(feed.serial(), serial + 3);
    EXPECT_EQ(failuresRecorded, 0);
}

TEST_F(AnalysisEffects, AFailedAnalysisIsRecordedAndReported) {
    analyzerEndingWith(std::unexpected(StabilizationAnalyzer::Error::failed(StabilizationAnalyzer::Failure::tooShort)));
    const auto sent = run([&] { return E::stabilizationAnalysis(asset, std::nullopt); });
    EXPECT_EQ(test::caseNames(sent).back(), "stabilizeAnalysisFailed");
    EXPECT_EQ(failuresRecorded, 1);
}

TEST_F(AnalysisEffects, TrimPosterIsTheExactFrameWithAFittedCopy) {
    const auto sent = run([&] { return E::trimPoster(asset, MediaTime::make(3, 30)); });
    ASSERT_EQ(test::caseNames(sent), (Strings{"trimPosterCreated"}));
    const auto& poster = tw::get<A::trimPosterCreated>(sent[0]);
    ASSERT_TRUE(poster.originalImage && poster.resizedImage);
    EXPECT_EQ(poster.originalImage->width, 64);
    EXPECT_EQ(poster.resizedImage->width, 200);
    EXPECT_EQ(poster.resizedImage->height, 150);
    // Frame j is filled with luma 60 + 10 j: the fourth frame, not a neighbour.
    const float grey = poster.originalImage->pixel(32, 24)[1];
    const auto framesGrey = [&](int frame) {
        return run([&] { return E::trimPoster(asset, MediaTime::make(frame, 30)); });
    };
    const float before = tw::get<A::trimPosterCreated>(framesGrey(2)[0]).originalImage->pixel(32, 24)[1];
    const float after = tw::get<A::trimPosterCreated>(framesGrey(4)[0]).originalImage->pixel(32, 24)[1];
    EXPECT_LT(before, grey);
    EXPECT_LT(grey, after);
}

TEST_F(AnalysisEffects, APosterThatCannotBeMadeEndsInASave) {
    client.copyImage = [](const ImageGenerator&, const MediaTime&) -> std::expected<SharedImage, MediaError> {
        return std::unexpected(MediaError{});
    };
    EXPECT_EQ(test::caseNames(run([&] { return E::trimPoster(asset, MediaTime::zero); })), (Strings{"save"}));
}

TEST_F(AnalysisEffects, FirstStillSendsTheFrameAndItsThumbnail) {
    auto generator = std::make_shared<const ImageGenerator>(*asset);
    const auto sent = run([&] { return E::firstStill(generator, MediaTime::zero); });
    ASSERT_EQ(test::caseNames(sent), (Strings{"imagesCreated"}));
    EXPECT_EQ(tw::get<A::imagesCreated>(sent[0]).resizedImage->width, 200);
}

TEST_F(AnalysisEffects, LogDetectionReportsOnlyALogProfile) {
    struct Case { std::expected<CurrentBaseLog, LogDetectionError> detected; Strings sent; };
    const std::vector<Case> cases{{CurrentBaseLog::regular, {}},
                                  {CurrentBaseLog::appleLog, {"logVideoDetected"}},
                                  {std::unexpected(LogDetectionError{FileError{}}), {}}};
    for (const Case& c : cases) {
        client.detectBaseLog = [c](const Asset&) { return c.detected; };
        EXPECT_EQ(test::caseNames(run([&] { return E::logDetection(asset); })), c.sent);
    }
}

TEST(PanelOpening, SendsWhatTheProjectAndTheCallerHold) {
    const SharedImage still = test::solidImage(4, 3), thumb = test::solidImage(2, 1);
    ProjectData clip = test::videoProject();
    clip.originalImage = still;
    EXPECT_EQ(test::caseNames(test::runEffect(E::panelOpening(clip, nullptr, nullptr))),
              (Strings{"loadPresets", "createOriginalImage"}));
    clip.resizedImage = thumb;
    EXPECT_EQ(test::caseNames(test::runEffect(E::panelOpening(clip, nullptr, nullptr))),
              (Strings{"loadPresets", "imagesCreated"}));
    const ProjectData photo = test::imageProject();
    EXPECT_EQ(test::caseNames(test::runEffect(E::panelOpening(photo, nullptr, thumb))), (Strings{"loadPresets"}));
    EXPECT_EQ(test::caseNames(test::runEffect(E::panelOpening(photo, still, thumb))),
              (Strings{"loadPresets", "imagesCreated", "filter"}));
    EXPECT_EQ(test::caseNames(test::runEffect(E::saveHandOver(photo))), (Strings{"saveProject"}));
}

// A launch leaves a clip's stills in their files; its editor reads them on
// opening, the pixels the files hold, and makes its own when one is gone.
TEST(PanelOpening, AClipsStoredStillsAreReadWhenItsEditorOpens) {
    test::TemporaryDirectory folder{"tintwell-opening"};
    const auto stored = [&](const char* name, int width, int height) {
        const auto file = folder / name;
        EXPECT_TRUE(writeJPEG(file, *test::solidImage(width, height)).has_value());
        return file;
    };
    ProjectData clip = test::videoProject();
    clip.unreadOriginal = stored("original.jpg", 64, 36);
    clip.unreadResized = stored("resized.jpg", 20, 12);
    const auto sent = test::runEffect(E::panelOpening(clip, nullptr, nullptr));
    ASSERT_EQ(test::caseNames(sent), (Strings{"loadPresets", "imagesCreated"}));
    const auto& images = tw::get<A::imagesCreated>(sent[1]);
    ASSERT_TRUE(images.originalImage && images.resizedImage);
    EXPECT_EQ(images.originalImage->rgba, readStoredStill(*clip.unreadOriginal)->rgba);
    EXPECT_EQ(images.resizedImage->rgba, readStoredStill(*clip.unreadResized)->rgba);

    clip.unreadResized = folder / "gone.jpg";
    EXPECT_EQ(test::caseNames(test::runEffect(E::panelOpening(clip, nullptr, nullptr))),
              (Strings{"loadPresets", "createOriginalImage"}));
}

TEST_F(AnalysisEffects, TheStoreRunsAnAnalysisFromTheTapToItsResult) {
    const auto analysis = test::analysisCovering(0, 1);
    analyzerEndingWith(analysis);
    test::PanelTestLoader loader;
    PanelReducerState state = test::videoState(loader.loader());
    state.set(PanelReducerState::assetKey, asset);
    TestStore<PanelReducerState, Action> store(std::move(state), PanelReducer{},
                                               {.dependencies = [this](DependencyValues& d) {
                                                    d.set<PanelMediaClientKey>(client);
                                                },
                                                .exhaustive = false});
    store.send(Action{A::stabilizeAnalyzeTapped{}});
    store.receive<A::stabilizeProgress>();
    store.receive<A::stabilizeProgress>();
    EXPECT_EQ(store.state().stabilizationProgress(), 0.6);
    store.receive<A::stabilizeAnalysisFinished>();
    EXPECT_EQ(store.state().stabilizationProgress(), std::nullopt);
    EXPECT_EQ(store.state().stabilization().analysis, analysis);
    EXPECT_EQ(store.state().stabilization().strength, StabilizationStrength::recommended);
    store.skipReceivedActions();
    store.finish();
}

} // namespace
} // namespace tw
