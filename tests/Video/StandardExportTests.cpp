/*
 * Runs the standard export on short generated clips and opens the written file to check size,
 * length, colour, sound and codec. The later tests cover a stop request and a lost loader, and
 * look at the error, the loader's slots and whether an output file is left. Stops are requested
 * inside the hook around the video append, so they fall at a known frame and not at some moment in
 * time.
 */
#include "ClipFactory.h"
#include "FastEncoders.h"
#include "MediaTestSupport.h"

#include "Platform/Media/Asset.h"
#include "Platform/Media/ColorTags.h"
#include "Platform/Media/MediaReader.h"
#include "Video/StandardExport.h"
#include "Video/VideoExportColorMetadataLoading.h"

#include <gtest/gtest.h>

#include <atomic>

namespace tw {
namespace {

// Mean luma code of a clip's first frame.
double firstFrameLuma(const std::filesystem::path& file) {
    // Frames are read as 8-bit yuv420p, where plane 0 is luma, so clips are compared in 8-bit
    // codes. Nothing is checked on the way: the file must open and hold a video track with at
    // least one frame.
    auto asset = Asset::open(file);
    auto reader = MediaReader::make(*asset);
    auto output = (*reader)->addVideoOutput(asset->tracks(MediaType::video).front().trackID,
                                            {MediaPixelFormat::yuv420p, 0, 0});
    (*reader)->startReading();
    auto frame = (*output)->copyNextFrame();
    double sum = 0;
    for (int y = 0; y < frame->pixels.height; ++y)
        for (int x = 0; x < frame->pixels.width; ++x) sum += frame->pixels.row(0, y)[x];
    return sum / (static_cast<double>(frame->pixels.width) * frame->pixels.height);
}

class StandardExportTest : public test::MediaTest {
protected:
    // Each run writes to out.mov and ignores progress. The default environment is a temporary that
    // lives only until the full call expression ends.
    std::expected<void, StandardExportError> run(const Asset& source, const StandardExportRequest& request,
                                                 std::stop_token stop = {},
                                                 const ProExportEnvironment& environment = test::fastEncoders()) {
        return exportStandard(loader_, source, file("out.mov"), request, stop, [](float) {}, environment);
    }

    std::shared_ptr<LutLoader> loader_ = std::make_shared<LutLoader>();
};

TEST_F(StandardExportTest, A1080pClipAtP1080IsFullSizeAndGraded) {
    test::ClipSpec recipe;
    recipe.width = 1920;
    recipe.height = 1080;
    recipe.frameCount = 4;
    recipe.audio = true;
    recipe.colorTags = {std::string(ColorPrimaries::ITU_R_709_2), std::string(TransferFunction::ITU_R_709_2),
                      std::string(YCbCrMatrix::ITU_R_709_2), false};
    ASSERT_TRUE(test::writeClip(file("source.mov"), recipe));
    auto source = Asset::open(file("source.mov"));

    StandardExportRequest request;
    request.quality = VideoQuality::p1080;
    request.grade.edits = {EditCollection{EditOption::exposure, 100}};
    auto result = run(*source, request);
    ASSERT_TRUE(result) << result.error().description;

    auto exported = Asset::open(file("out.mov"));
    const AssetTrack video = exported->tracks(MediaType::video).front();
    EXPECT_EQ(video.displaySize().width, 1920);
    EXPECT_EQ(video.displaySize().height, 1080);
    // Four frames at 30 fps last 0.133 s; one frame either way is allowed.
    EXPECT_NEAR(exported->duration().seconds(), 4.0 / 30, 1.0 / 30);
    EXPECT_EQ(exported->tracks(MediaType::audio).size(), 1u);
    // The margin of 5 codes keeps small shifts from re-encoding from passing as a brighter
    // picture.
    EXPECT_GT(firstFrameLuma(file("out.mov")), firstFrameLuma(file("source.mov")) + 5) << "exposure was applied";
}

TEST_F(StandardExportTest, AnHLGSourceKeepsItsTransferThroughTheWidePreset) {
    test::ClipSpec recipe;
    recipe.codec = VideoCodec::hevc;
    recipe.bitDepth = 10;
    recipe.width = 128;
    recipe.height = 72;
    recipe.frameCount = 6;
    recipe.audio = true;
    recipe.colorTags = {std::string(ColorPrimaries::ITU_R_2020), std::string(TransferFunction::ITU_R_2100_HLG),
                      std::string(YCbCrMatrix::ITU_R_2020), false};
    ASSERT_TRUE(test::writeClip(file("hlg.mov"), recipe));
    auto source = Asset::open(file("hlg.mov"));

    StandardExportRequest request;
    // p540 on its own stands for the 960x540 preset, but the HLG source must override it: the
    // output has to stay HLG and be HEVC, which the hvc1 below marks.
    request.quality = VideoQuality::p540;
    // Four of the six frames remain: 5/30 - 1/30 = 4/30 s.
    request.trim = TrimRange{MediaTime::make(1, 30), MediaTime::make(5, 30)};
    auto result = run(*source, request);
    ASSERT_TRUE(result) << result.error().description;

    auto exported = Asset::open(file("out.mov"));
    const auto colour = loadVideoExportColorMetadata(*exported);
    EXPECT_EQ(colour.transferFunction, TransferFunction::ITU_R_2100_HLG);
    EXPECT_EQ(colour.colorPrimaries, ColorPrimaries::ITU_R_2020);
    EXPECT_NEAR(exported->duration().seconds(), 4.0 / 30, 1.0 / 30);
    EXPECT_EQ(exported->tracks(MediaType::video).front().formatDescriptions.front().mediaSubType, "hvc1");
}

TEST_F(StandardExportTest, AStopRequestEndsWithACancellationError) {
    test::ClipSpec recipe;
    recipe.width = 128;
    recipe.height = 72;
    recipe.frameCount = 30;
    ASSERT_TRUE(test::writeClip(file("source.mov"), recipe));
    auto source = Asset::open(file("source.mov"));

    std::stop_source stop;
    std::atomic<int> appended{0};
    ProExportEnvironment environment = test::fastEncoders();
    environment.wrapVideoAppend = [&](ProExportVideoAppend append) {
        // append is a parameter of the outer function and gone once that returns, so the inner one
        // copies it. stop and appended belong to the test and are captured by reference, so the
        // wrapped function must not be called after the test ends.
        return [&, append](const MediaPixelBuffer& p, const MediaTime& t) {
            // The third frame asks for the stop but is still appended. One more may follow before
            // the export notices, hence the limit of four below.
            if (++appended == 3) stop.request_stop();
            return append(p, t);
        };
    };
    auto result = run(*source, StandardExportRequest{.quality = VideoQuality::p540}, stop.get_token(), environment);
    ASSERT_FALSE(result);
    EXPECT_TRUE(isCancellationError(result.error()));
    EXPECT_LE(appended, 4);
    EXPECT_FALSE(std::filesystem::exists(file("out.mov")));

    // An ordinary failure and a missing track must not pass for a cancellation, or callers
    // couldn't tell a real error from a requested stop.
    const StandardExportError failure{StandardExportError::Kind::failed, "Tintwell.Export", 5, "writer failed"};
    EXPECT_FALSE(isCancellationError(failure));
    EXPECT_FALSE(isCancellationError(StandardExportError::noVideoTrack()));
}

TEST_F(StandardExportTest, EveryEndStopsAndClearsTheLoadersExportSlots) {
    test::ClipSpec recipe;
    recipe.width = 128;
    recipe.height = 72;
    recipe.frameCount = 12;
    ASSERT_TRUE(test::writeClip(file("source.mov"), recipe));
    auto source = Asset::open(file("source.mov"));

    for (const bool stopped : {false, true}) {
        SCOPED_TRACE(stopped ? "stopped" : "finished");
        // Copies of a stop_source share one state, so the test keeps this one and can see a stop
        // made through the loader's slot even after the slot is cleared.
        const std::stop_source monitor;
        loader_->progressMonitorTask = monitor;
        loader_->currentExportTask = std::stop_source();
        std::stop_source stop;
        ProExportEnvironment environment = test::fastEncoders();
        environment.wrapVideoAppend = [&](ProExportVideoAppend append) {
            return [&, append](const MediaPixelBuffer& p, const MediaTime& t) {
                // Stops at the first frame, so the second round ends by cancellation and the first
                // by finishing; both must leave the slots empty.
                if (stopped) stop.request_stop();
                return append(p, t);
            };
        };
        auto result = run(*source, StandardExportRequest{.quality = VideoQuality::p540}, stop.get_token(), environment);
        EXPECT_EQ(result.has_value(), !stopped);
        EXPECT_TRUE(monitor.stop_requested()) << "the progress monitor keeps running";
        EXPECT_FALSE(loader_->progressMonitorTask);
        EXPECT_FALSE(loader_->currentExportTask);
    }
}

TEST_F(StandardExportTest, ALoaderGoneBeforeTheEndFailsWithoutTouchingIt) {
    test::ClipSpec recipe;
    recipe.width = 128;
    recipe.height = 72;
    recipe.frameCount = 4;
    ASSERT_TRUE(test::writeClip(file("source.mov"), recipe));
    auto source = Asset::open(file("source.mov"));

    // run now passes an empty loader, so the export has to end with an error of its own and leave
    // no file.
    loader_.reset();
    auto result = run(*source, StandardExportRequest{.quality = VideoQuality::p540});
    ASSERT_FALSE(result);
    EXPECT_EQ(result.error().description, "Export loader lost in composition");
    EXPECT_FALSE(std::filesystem::exists(file("out.mov")));
}

} // namespace
} // namespace tw
