/*
 * Runs the whole analyzer on an encoded clip whose camera motion is known, then checks the result,
 * its progress, cancellation, failures and time ranges. The clips are written once for the suite
 * and shared by its tests, which only read them. To judge the stabilization, the main test renders
 * the same scene and poses again, applies the planned warps, and measures the shake left by
 * registering neighbouring frames. The small helpers convert between the frame, image and
 * registration formats for that measurement.
 */
#include "ShakyClip.h"

#include "Platform/Image/RenderContext.h"
#include "Platform/Media/Asset.h"
#include "Platform/Vision/ImageRegistration.h"
#include "Rendering/Crop/CropStage.h"
#include "Stabilization/StabilizationAnalyzer.h"
#include "Stabilization/StabilizationPlan.h"
#include "Support/TemporaryDirectory.h"

#include <gtest/gtest.h>

#include <cmath>
#include <stop_token>

namespace tw {
namespace {

constexpr int kWidth = 640, kHeight = 360;
constexpr std::size_t kFrames = 120; // under 240: calibrated after the last frame

// The shared members are static because the framework builds a new fixture object for each test,
// while encoding the clips should happen once.
class StabilizationAnalyzerTest : public ::testing::Test {
protected:
    static void SetUpTestSuite() {
        directory = new test::TemporaryDirectory("tintwell-analyzer");
        // Kept after the clip is written, because the strength test draws the same frames from it
        // again. Size and seed must therefore stay the same for both uses.
        scene = new test::BlobScene(kWidth, kHeight);
        ASSERT_TRUE(test::writeShakyClip(shakyPath(), *scene, kWidth, kHeight, kFrames,
                                         [](std::size_t j) { return test::shakyPose(j, kHeight); }));
        // One still frame has no neighbour to be compared with, which gives the failure test its
        // input.
        ASSERT_TRUE(test::writeShakyClip(*directory / "single.mp4", *scene, kWidth, kHeight, 1,
                                         [](std::size_t) { return test::CameraPose{}; }));
    }
    // Deleting a null pointer does nothing, so this also works when setup stopped before the scene
    // was made.
    static void TearDownTestSuite() {
        delete scene;
        delete directory;
    }
    // Valid only between suite setup and teardown, since it reads the shared directory pointer.
    static std::filesystem::path shakyPath() { return *directory / "shaky.mp4"; }
    static Asset open(const std::filesystem::path& file) {
        auto asset = Asset::open(file);
        EXPECT_TRUE(asset);
        return *asset;
    }

    static test::TemporaryDirectory* directory;
    static test::BlobScene* scene;
};

test::TemporaryDirectory* StabilizationAnalyzerTest::directory = nullptr;
test::BlobScene* StabilizationAnalyzerTest::scene = nullptr;

Image greyImage(const MediaPixelBuffer& nv12) {
    PixelBuffer pixels(nv12.width, nv12.height);
    for (int y = 0; y < nv12.height; ++y)
        for (int x = 0; x < nv12.width; ++x) {
            float* p = pixels.pixel(x, y);
            // Only the luma plane is read and copied to three channels, scaled to 0 to 1. Shake is
            // measured on brightness, so chroma is not needed.
            p[0] = p[1] = p[2] = nv12.row(0, y)[x] / 255.0f;
            p[3] = 1;
        }
    return Image::fromPixels(std::move(pixels), true);
}

// The way back from greyImage: one channel is enough because the three are equal. Rounding returns
// 200 / 255 to 200, and the clamp catches values that resampling pushes outside the byte range.
VisionImage greyBytes(const PixelBuffer& pixels) {
    VisionImage image{pixels.width, pixels.height,
                      std::vector<std::uint8_t>(static_cast<std::size_t>(pixels.width * pixels.height))};
    for (int y = 0; y < pixels.height; ++y)
        for (int x = 0; x < pixels.width; ++x)
            image.pixels[static_cast<std::size_t>(y * pixels.width + x)] =
                static_cast<std::uint8_t>(std::clamp(std::lround(pixels.pixel(x, y)[0] * 255.0f), 0L, 255L));
    return image;
}

// Frame-to-frame shake: how much each frame's displacement differs from the
// one before (a steady pan has none), RMS over the frames in [from, to).
double shake(const std::vector<VisionImage>& frames, std::size_t from, std::size_t to) {
    // Entry j holds the displacement from frame j - 1 to j. Entry 0 has no predecessor and stays
    // zero, so from should be at least 2 for a comparison of two measured steps.
    std::vector<std::array<double, 2>> steps(frames.size());
    for (std::size_t j = 1; j < frames.size(); ++j) {
        const auto t = ImageRegistration::translate(frames[j - 1].view(), frames[j].view());
        EXPECT_TRUE(t) << j;
        // A failed registration fails the test but leaves a zero step, so the remaining frames are
        // still measured.
        if (t) steps[j] = {t->x, t->y};
    }
    double sum = 0;
    // Steps of 3 px and 3 px add nothing, as in a steady pan; 3 px followed by 5 px adds 2
    // squared. The range must not be empty, because the sum is divided by its length.
    for (std::size_t j = from; j < to; ++j)
        sum += std::pow(steps[j][0] - steps[j - 1][0], 2) + std::pow(steps[j][1] - steps[j - 1][1], 2);
    return std::sqrt(sum / static_cast<double>(to - from));
}

// The analysis of a generated shaky clip, applied at `recommended`, leaves at
// most a quarter of the input's frame-to-frame shake in the rendered output
// (measured in source pixels, away from the smoothing window at the ends).
// Its progress only rises, by whole percents, and stays at or below 0.99.
TEST_F(StabilizationAnalyzerTest, RecommendedStrengthRemovesMostOfTheShake) {
    std::vector<double> progress;
    std::int64_t scanned = 0;
    const auto result = StabilizationAnalyzer::analyze(
        open(shakyPath()), std::nullopt, [&](double p) { progress.push_back(p); },
        [&](StabilizationScanFrame frame) {
            // The counter rises with each call, so this proves that frames arrive from 0 upwards
            // with no gap or repeat.
            EXPECT_EQ(frame.frameIndex, scanned++);
            EXPECT_EQ(frame.size, (MediaSize{kWidth, kHeight}));
        });
    ASSERT_TRUE(result) << result.error().description();
    const StabilizationAnalysis& analysis = **result;
    ASSERT_EQ(analysis.times().size(), kFrames);
    EXPECT_EQ(scanned, static_cast<std::int64_t>(kFrames));
    EXPECT_NEAR(analysis.aspect(), 16.0 / 9.0, 1e-9);
    // The shake must not be mistaken for scene changes, since a cut would split the path.
    EXPECT_TRUE(analysis.fields().cuts.empty());

    ASSERT_FALSE(progress.empty());
    for (std::size_t i = 0; i < progress.size(); ++i) {
        EXPECT_LE(progress[i], 0.99);
        if (i > 0) {
            // Comparing whole percents is stricter than comparing values: 0.101 followed by 0.109
            // would fail, as both are 10 percent.
            EXPECT_GT(std::floor(progress[i] * 100), std::floor(progress[i - 1] * 100));
        }
    }

    const auto plan = StabilizationPlan::buildWarps(StabilizationStrength::recommended, *result, false);
    ASSERT_TRUE(plan);
    // Float pixels keep 8-bit rounding out of the warp; it happens once, in greyBytes, for input
    // and output alike.
    const auto context = RenderContext::create({PixelFormat::rgba32Float, 0});
    std::vector<VisionImage> input, output;
    for (std::size_t j = 0; j < kFrames; ++j) {
        const MediaPixelBuffer frame = scene->frame(test::shakyPose(j, kHeight));
        const Image source = greyImage(frame);
        // The warp is looked up by the time the analysis stored for the frame, which ties drawn
        // frame j to analysed frame j.
        const auto warp = plan->warp(analysis.times()[j]);
        ASSERT_TRUE(warp) << j;
        const CroppedFrame cropped = applyCrop(CropState{}, source, {}, kPreviewPixelBudget, true, warp);
        input.push_back(greyBytes(context->render(source)));
        output.push_back(greyBytes(context->render(cropped.image)));
    }
    // The base window in frames at 30 fps. This many frames are left out at each end, where
    // smoothing has neighbours on one side only.
    const auto h = static_cast<std::size_t>(std::lround(StabilizationPlan::kBaseWindowSeconds * 30));
    const double before = shake(input, h + 1, kFrames - h);
    // The crop enlarges the picture and the remaining shake with it. At a scale of 1.1, a 1 px
    // source shake would measure 1.1 px, so dividing returns to source pixels.
    const double after = shake(output, h + 1, kFrames - h) / plan->cropScale();
    RecordProperty("shakeBefore", std::to_string(before));
    RecordProperty("shakeAfter", std::to_string(after));
    // Guards the ratio below: if the input hardly shook, a quarter of it would prove nothing.
    EXPECT_GT(before, 1.0);
    EXPECT_LE(after, before / 4) << "before " << before << " px, after " << after << " px";
}

// A stop request from the scan closure: at most one more frame, then the
// cancellation error, not a failure. The clip is under 240 frames, so a late
// calibration must not run either.
TEST_F(StabilizationAnalyzerTest, CancellationEndsAfterTheCurrentFrame) {
    std::stop_source stop;
    int afterCancel = 0;
    const auto result = StabilizationAnalyzer::analyze(
        open(shakyPath()), std::nullopt, {},
        [&](StabilizationScanFrame frame) {
            // Checked before the request is made, so frame 5 itself is not counted, only frames
            // delivered after it.
            if (stop.stop_requested()) ++afterCancel;
            if (frame.frameIndex == 5) stop.request_stop();
        },
        stop.get_token());
    ASSERT_FALSE(result);
    EXPECT_TRUE(result.error().isCancellation());
    EXPECT_LE(afterCancel, 1);
}

TEST_F(StabilizationAnalyzerTest, FailuresAreTold) {
    const auto single = StabilizationAnalyzer::analyze(open(*directory / "single.mp4"), std::nullopt, {}, {});
    ASSERT_FALSE(single);
    EXPECT_EQ(single.error().failure, StabilizationAnalyzer::Failure::tooShort);
    EXPECT_FALSE(single.error().isCancellation());
}

// A range outside the clip analyses the whole clip; one inside reads only it.
TEST_F(StabilizationAnalyzerTest, TimeRangesOutsideTheClipAnalyseTheWhole) {
    // The clip lasts 120 / 30 = 4 s, so a range starting at 100 s does not touch it.
    const auto outside = StabilizationAnalyzer::analyze(
        open(shakyPath()), MediaTimeRange::make(MediaTime::make(100, 1), MediaTime::make(1, 1)), {}, {});
    ASSERT_TRUE(outside) << outside.error().description();
    EXPECT_EQ((*outside)->times().size(), kFrames);
    const auto inside = StabilizationAnalyzer::analyze(
        open(shakyPath()), MediaTimeRange::make(MediaTime::make(1, 1), MediaTime::make(1, 1)), {}, {});
    ASSERT_TRUE(inside) << inside.error().description();
    // One second from 1 s covers frames 30 to 59. Their times stay on the clip's own clock and
    // start at 1.0, not at zero.
    EXPECT_EQ((*inside)->times().size(), 30u);
    EXPECT_NEAR((*inside)->times().front(), 1.0, 1e-9);
}

} // namespace
} // namespace tw
