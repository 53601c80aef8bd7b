/*
 * Checks that a video graded through a composition and read back by the media reader has the same
 * pixels as the grading stages called by hand on the same decoded frames. The comparison tests
 * write a small clip, wrap a renderer in a composition, read composed and plainly decoded frames
 * in step, and allow a small rounding difference per channel. Further tests cover which finished
 * render may install itself on a player item, output sizes, blank and repeated frames,
 * stabilisation warps, HLG values above one, and the life of a compositor request. Timers run on a
 * test clock, which may be advanced once the timer thread is asleep on it.
 */
#include "ClipFactory.h"
#include "MediaTestSupport.h"

#include "Platform/Dependencies/TestClock.h"
#include "Platform/Media/ColorTags.h"
#include "Platform/Media/HalfFloatPixels.h"
#include "Platform/Media/MediaReaderVideoCompositionOutput.h"
#include "Platform/Media/MediaPixelOrientation.h"
#include "Platform/Image/ColorSpaceMath.h"
#include "Platform/Image/YCbCrDecoder.h"
#include "Video/GradedVideoComposition.h"
#include "Video/MissingSourceFrameFallback.h"
#include "Video/WideColorVideoComposition.h"

#include <algorithm>
#include <atomic>
#include <cmath>
#include <thread>

namespace tw::test {
namespace {

using namespace std::chrono_literals;

std::string s(std::string_view v) { return std::string(v); }

// The renderer gets this list through gradeWith and gradeDirectly reads it by name, so both sides
// of a comparison stay equal when it changes. Grain makes the finishing pass take part, and with
// it the frame index.
const std::vector<EditCollection> kEdits{{.option = EditOption::exposure, .intensity = 40},
                                         {.option = EditOption::contrast, .intensity = 30},
                                         {.option = EditOption::grain, .intensity = 60, .size = 0.5f}};

VideoGrade gradeWith(CropState crop = {}) {
    VideoGrade grade;
    grade.edits = kEdits;
    grade.crop = crop;
    return grade;
}

// Cuts an eighth off the left and right and keeps the full height: 48 columns lose 6 on each side
// and 36 remain. The one-sided change lets a test tell width from height.
CropState insetCrop() {
    CropState crop;
    crop.rect = {0.125, 0.0, 0.75, 1.0};
    return crop;
}

// The frame callback holds the renderer by reference, so the renderer must outlive the composition
// and whatever still reads through it. The loader's context is shared with the composition, which
// draws the images that loader helps to build.
WideColorVideoComposition gradedComposition(
    const Asset& asset, const std::shared_ptr<LutLoader>& loader, const GradedFrameRenderer& renderer, bool wide,
    WideColorVideoComposition::SourceFrames sources = WideColorVideoComposition::SourceFrames::whole) {
    WideColorVideoComposition composition(
        asset, loader->sharedContext(), nullptr, wide,
        [&renderer](const WideColorVideoComposition::FrameRequest& r) -> std::expected<Image, MediaError> {
            return renderer.render(r.sourceImage, r.compositionTime, {r.renderWidth, r.renderHeight});
        },
        sources);
    // The composition first has the size it took from the asset. Crop and pixel budget can shrink
    // that, so the graded size is worked out from it and set before a copy is taken; otherwise the
    // buffers would not fit the graded image.
    const ImageSize size = renderer.gradedSize({composition.renderWidth(), composition.renderHeight()});
    composition.setRenderSize(size.width, size.height);
    return composition;
}

// Reads until no frame comes back. A refused output records a failure and gives an empty list, so
// callers check the count before they index.
std::vector<DecodedVideoFrame> readAll(const Asset& asset, const VideoComposition& composition) {
    auto reader = MediaReader::make(asset);
    auto output = (*reader)->addVideoCompositionOutput(composition);
    // An ASSERT macro returns without a value and so cannot be used in a function that returns
    // one; an EXPECT with an early return does its work.
    EXPECT_TRUE(output) << (output ? "" : output.error().description());
    if (!output) return {};
    EXPECT_TRUE((*reader)->startReading());
    std::vector<DecodedVideoFrame> frames;
    while (auto frame = (*output)->copyNextFrame()) frames.push_back(std::move(*frame));
    // The loop ends on an empty result, which does not say why reading stopped. The status tells a
    // full read from one that was cut short.
    EXPECT_EQ((*reader)->status(), MediaReaderStatus::completed);
    return frames;
}

// Reads the first video track without a composition, so the frames are ungraded and still lie as
// they were stored. A test with a turned clip has to orient them itself.
std::vector<DecodedVideoFrame> readDecoded(const Asset& asset, MediaPixelFormat format) {
    auto reader = MediaReader::make(asset);
    auto output = (*reader)->addVideoOutput(asset.tracks(MediaType::video).front().trackID, {format, 0, 0});
    EXPECT_TRUE((*reader)->startReading());
    std::vector<DecodedVideoFrame> frames;
    while (auto frame = (*output)->copyNextFrame()) frames.push_back(std::move(*frame));
    return frames;
}

// The layout is fixed to 8-bit 4:2:0 with interleaved chroma, so pass NV12 buffers here. The
// planes point into the given buffer, which must live until decode returns, and the third plane is
// null because both chroma channels share the second.
PixelBuffer decodeDirectly(const MediaPixelBuffer& nv12) {
    YCbCrLayout layout{nv12.width, nv12.height, 8, false, ChromaSampling::yuv420, PlaneArrangement::semiPlanar};
    YCbCrPlanes planes{layout, {nv12.planes[0].data(), nv12.planes[1].data(), nullptr},
                       {nv12.strides[0], nv12.strides[1], 0}};
    VideoColorEncoding encoding;
    // A frame without a range tag counts as video range, where 8-bit black sits at code 16 and not
    // at 0.
    encoding.range = nv12.colorTags.fullRange.value_or(false) ? VideoRange::full : VideoRange::video;
    return *YCbCrDecoder(encoding, 8).decode(planes);
}

// The stages run by hand in the render chain's order, with the video flags.
PixelBuffer gradeDirectly(LutLoader& loader, const PixelBuffer& source, const MediaTime& time, double fps,
                          const CropState& crop) {
    // Cropping comes before the grade and is held to the preview pixel budget, so the result is
    // comparable with a renderer built with Budget::preview.
    const CroppedFrame cropped = LutLoader::applyCrop(crop, Image::fromPixels(source, true), {},
                                                      GradedFrameRenderer::kPreviewPixelBudget, false);
    // Each stage takes the image the one before it returned. Exposure, contrast and the rest do
    // not commute, so a changed order would give other pixels even with the same edits.
    Image image = loader.applyExposureComp(cropped.image, kEdits, CurrentBaseLog::regular);
    image = loader.applyLUT(image, kEdits, CurrentBaseLog::regular);
    image = LutLoader::applyCoreImageLUT(image, std::nullopt, loader.intensity.load());
    image = loader.applyBasicAdjustments(image, kEdits);
    image = loader.applyHalation(image, kEdits);
    // The finishing pass gets an index derived from time and rate. Time must be the composed
    // frame's own presentation time and fps the renderer's 30, or the two sides could be given
    // different indices.
    const auto index = LutLoader::decimatedFrameIndex(time, fps);
    // When the pass returns no image, the picture goes on as it was before it.
    image = loader.applyFinishingPass(image, kEdits, std::nullopt, std::nullopt, false, std::nullopt, index, false)
                .value_or(image);
    // The stages describe a graph, and this call computes the pixels, in the same context the
    // composition draws with.
    return loader.sharedContext()->render(image);
}

// Bytes lie blue, green, red, alpha, so p[2] becomes the first output channel. Dividing by 255
// maps code 255 to 1.0 but leaves the values coded, so the expected picture must go through
// bt709Coded before the two are compared. Rows are fetched through row(), which makes the result
// independent of padding at a row's end.
PixelBuffer codedBGRA(const MediaPixelBuffer& bgra) {
    PixelBuffer out(bgra.width, bgra.height);
    for (int y = 0; y < bgra.height; ++y)
        for (int x = 0; x < bgra.width; ++x) {
            const std::uint8_t* p = bgra.row(0, y) + 4 * x;
            float* q = out.pixel(x, y);
            q[0] = p[2] / 255.0f, q[1] = p[1] / 255.0f, q[2] = p[0] / 255.0f, q[3] = p[3] / 255.0f;
        }
    return out;
}

// Works on its own copy, since the argument comes by value. Every fourth value is alpha and stays
// linear. The clamp copies what an 8-bit target does: a graded value that encodes to 1.2 is stored
// as 1.0 and has to be expected as 1.0.
PixelBuffer bt709Coded(PixelBuffer linear) {
    for (std::size_t i = 0; i < linear.rgba.size(); ++i)
        if (i % 4 != 3) linear.rgba[i] = std::clamp(color::bt709Encode(linear.rgba[i]), 0.0f, 1.0f);
    return linear;
}

// Gives the worst single channel and not an average, so one wrong pixel is enough to fail a test.
// Alpha is left out. The index runs over a and is used on b too, so b must hold at least as many
// values.
float largestDifference(const PixelBuffer& a, const PixelBuffer& b) {
    float worst = 0;
    for (std::size_t i = 0; i < a.rgba.size(); ++i)
        if (i % 4 != 3) worst = std::max(worst, std::abs(a.rgba[i] - b.rgba[i]));
    return worst;
}

class GradedComposition : public MediaTest {};

// Runs four combinations: wide and standard output, each with the whole picture and with the inset
// crop. The wide path may be off by 1/255, about 0.0039, and the standard path by 1.5/255, about
// 0.0059.
TEST_F(GradedComposition, EachFrameMatchesTheStagesRunDirectlyOnTheSameDecodedFrame) {
    const auto path = file("clip.mov");
    ClipSpec recipe;
    recipe.frameCount = 6;
    // The last tag is the full range flag. False leads decodeDirectly to video range, the range
    // this clip is written in.
    recipe.colorTags = {s(ColorPrimaries::ITU_R_709_2), s(TransferFunction::ITU_R_709_2), s(YCbCrMatrix::ITU_R_709_2), false};
    ASSERT_TRUE(writeClip(path, recipe));
    const Asset asset = *Asset::open(path);
    auto loader = std::make_shared<LutLoader>();
    for (const bool wide : {true, false})
    for (const CropState& crop : {CropState{}, insetCrop()}) {
        SCOPED_TRACE(wide ? "wide" : "standard");
        const GradedFrameRenderer renderer({loader, gradeWith(crop), nullptr, 30, false, false},
                                           GradedFrameRenderer::Budget::preview);
        const auto composed = readAll(asset, gradedComposition(asset, loader, renderer, wide).immutableCopy());
        const auto decoded = readDecoded(asset, MediaPixelFormat::nv12);
        // Frames are paired by index below, so equal counts have to be certain first. The second
        // check keeps two equally short reads from passing.
        ASSERT_EQ(composed.size(), decoded.size());
        ASSERT_EQ(composed.size(), 6u);
        for (std::size_t i = 0; i < composed.size(); ++i) {
            SCOPED_TRACE(i);
            EXPECT_EQ(composed[i].presentationTime, decoded[i].presentationTime);
            const PixelBuffer expected = gradeDirectly(*loader, decodeDirectly(decoded[i].pixels),
                                                       decoded[i].presentationTime, 30, crop);
            // The wide path returns a float buffer with linear values, the standard one coded
            // bytes, hence the two conversions and the matching choice for the expected picture
            // below.
            const PixelBuffer actual = wide ? floatPixels(composed[i].pixels) : codedBGRA(composed[i].pixels);
            ASSERT_EQ(actual.width, expected.width);
            ASSERT_EQ(actual.height, expected.height);
            // The standard compositor hands back 8-bit BT.709 codes: half a step of rounding on top.
            EXPECT_LE(largestDifference(actual, wide ? expected : bt709Coded(expected)), wide ? 1.0f / 255 : 1.5f / 255);
        }
    }
}

// Each stored frame is 64 by 48 and is shown as 48 by 64. The expected picture is made by turning
// the decoded frame and then cropping and grading it.
TEST_F(GradedComposition, APortraitClipIsGradedAndCroppedUpright) {
    const auto path = file("portrait.mov");
    ClipSpec recipe;
    recipe.frameCount = 3;
    // A stored point (x, y) goes to (48 - y, x): the top left corner lands at the top right, and
    // (64, 0) lands at (48, 64). The 48 moves the turned picture back into positive columns.
    recipe.transform = AffineTransform{0, 1, -1, 0, 48, 0}; // a phone held upright: a quarter turn clockwise
    ASSERT_TRUE(writeClip(path, recipe));
    const Asset asset = *Asset::open(path);
    auto loader = std::make_shared<LutLoader>();
    // Read by rows (the player's way), the turned frame is read while the
    // frame is drawn, so it must still be there then.
    using Sources = WideColorVideoComposition::SourceFrames;
    for (const Sources sources : {Sources::whole, Sources::byRows})
    for (const CropState& crop : {CropState{}, insetCrop()}) {
        SCOPED_TRACE(sources == Sources::byRows ? "by rows" : "whole");
        const GradedFrameRenderer renderer({loader, gradeWith(crop), nullptr, 30, false, false},
                                           GradedFrameRenderer::Budget::preview);
        const auto composition = gradedComposition(asset, loader, renderer, true, sources);
        const auto composed = readAll(asset, composition.immutableCopy());
        const auto decoded = readDecoded(asset, MediaPixelFormat::nv12);
        ASSERT_EQ(composed.size(), 3u);
        for (std::size_t i = 0; i < composed.size(); ++i) {
            // The crop's rectangle is the shown picture's: the stored frame turned first.
            const PixelBuffer expected = gradeDirectly(
                *loader, decodeDirectly(orientedPixelBuffer(decoded[i].pixels, recipe.transform)),
                decoded[i].presentationTime, 30, crop);
            const PixelBuffer actual = floatPixels(composed[i].pixels);
            // The crop keeps 0.75 of the 48 shown columns, which is 36, and the full height of 64.
            // Cropping the stored frame before turning it would give 48 by 48 and fail here.
            ASSERT_EQ(actual.width, crop.isIdentity() ? 48 : 36);
            ASSERT_EQ(actual.height, 64);
            ASSERT_EQ(actual.width, expected.width);
            EXPECT_LE(largestDifference(actual, expected), 1.0f / 255);
        }
    }
}

// Two renders of one item finish out of order: the one asked for first comes
// last and leaves the later grade in place.
TEST_F(GradedComposition, ASupersededRenderThatFinishesLastKeepsTheNewerComposition) {
    const auto path = file("late.mov");
    ClipSpec recipe;
    recipe.frameCount = 2;
    ASSERT_TRUE(writeClip(path, recipe));
    auto loader = std::make_shared<LutLoader>();
    auto item = std::make_shared<PlayerItem>(*Asset::open(path));
    CompositionInstallOrder order;
    // An input carries a pointer to the shared order and its own ticket, and these decide whether
    // the finished build may install. The order must outlive the inputs that point to it.
    const auto input = [&](CropState crop, std::uint64_t ticket) {
        GradedCompositionInput in{loader, nullptr, item, gradeWith(crop), false, {}, nullptr};
        in.order = &order;
        in.ticket = ticket;
        return in;
    };
    // Declarators in one declaration are evaluated from left to right, so older holds the ticket
    // handed out first.
    const std::uint64_t older = order.ticket(), newer = order.ticket();
    const auto cropped = buildGradedComposition(input(insetCrop(), newer));
    ASSERT_TRUE(cropped);
    // The newer ticket has already installed, so this build returns nothing and the item still
    // shows the cropped width.
    EXPECT_FALSE(buildGradedComposition(input({}, older)));
    ASSERT_TRUE(item->videoComposition());
    EXPECT_EQ(item->videoComposition()->renderWidth, cropped->renderWidth);
    // A render asked for afterwards installs as usual.
    const auto whole = buildGradedComposition(input({}, order.ticket()));
    ASSERT_TRUE(whole);
    // The crop keeps three quarters of the columns, so a wider composition proves that the
    // uncropped one took its place.
    EXPECT_GT(item->videoComposition()->renderWidth, cropped->renderWidth);

    // Held for compare, the item keeps what it shows; letting go hands back the
    // newest render that finished meanwhile, and an older one is still refused.
    const std::uint64_t asked = order.ticket();
    order.hold(item);
    // The build succeeds and returns its composition, yet the item keeps the whole picture until
    // release, as the width check below shows.
    const auto duringHold = buildGradedComposition(input(insetCrop(), order.ticket()));
    ASSERT_TRUE(duringHold);
    EXPECT_FALSE(buildGradedComposition(input({}, asked)));
    EXPECT_EQ(item->videoComposition()->renderWidth, whole->renderWidth);
    const auto keptBack = order.release(item);
    ASSERT_TRUE(keptBack);
    EXPECT_EQ(keptBack->renderWidth, cropped->renderWidth);
    // The kept-back composition is handed out once; a second release has nothing left to give.
    EXPECT_FALSE(order.release(item));
}

struct BudgetCase {
    const char* name;
    ImageSize source;
    CropState crop;
    GradedFrameRenderer::Budget budget;
    ImageSize expected;
};

CropState quarterTurned() {
    CropState crop;
    crop.quarterTurns = 1;
    return crop;
}

TEST(GradedFrameRendererSize, FollowsThePreviewBudget) {
    using B = GradedFrameRenderer::Budget;
    // The budget is 1280 x 720 = 921,600 pixels. A 3840 x 2160 frame holds nine times that, so
    // each side shrinks to a third. 1281 x 720 is 922,320 pixels, which scales by about 0.9996 to
    // 1280.5 x 719.7, and rounding down to even numbers gives 1280 x 718. A turned 1920 x 1080
    // becomes 1080 x 1920 and then shrinks by two thirds to 720 x 1280.
    const BudgetCase cases[] = {
        {"4K is a third", {3840, 2160}, {}, B::preview, {1280, 720}},
        {"exactly the budget stays", {1280, 720}, {}, B::preview, {1280, 720}},
        {"one column over is scaled", {1281, 720}, {}, B::preview, {1280, 718}},
        {"export keeps the full size", {3840, 2160}, {}, B::fullSize, {3840, 2160}},
        {"quarter turn swaps first", {1920, 1080}, quarterTurned(), B::preview, {720, 1280}},
        {"quarter turn at full size", {1920, 1080}, quarterTurned(), B::fullSize, {1080, 1920}},
    };
    for (const BudgetCase& c : cases) {
        SCOPED_TRACE(c.name);
        const GradedFrameRenderer renderer({GradedFrameRenderer::sharedLoader(), gradeWith(c.crop), nullptr, 30, false, false}, c.budget);
        // The size announced in advance and the size of the image that render returns must agree,
        // because a composition sets up its render size from the first and is filled with the
        // second.
        EXPECT_EQ(renderer.gradedSize(c.source), c.expected);
        // The lazy graph has the size the table says, without rendering.
        const Image source = Image::fromPixels(PixelBuffer(c.source.width, c.source.height), true);
        EXPECT_EQ(renderer.render(source, MediaTime::zero, c.source).size(), c.expected);
    }
}

TEST(GradedFrameRendererBlank, MissingSourceOrReleasedLoaderGivesTransparentBlackOfTheRenderSize) {
    auto loader = std::make_shared<LutLoader>();
    GradedFrameRenderer renderer({loader, gradeWith(), nullptr, 30, false, false}, GradedFrameRenderer::Budget::preview);
    const Image source = Image::fromPixels(PixelBuffer(8, 6), true);
    EXPECT_EQ(renderer.render(std::nullopt, MediaTime::zero, {40, 30}).size(), (ImageSize{40, 30}));
    // The renderer does not keep the loader alive, so this drops the last owner and the next
    // render finds none. A valid source is passed to it, which leaves the loader as the sole
    // reason for a blank frame.
    loader.reset();
    const Image blank = renderer.render(source, MediaTime::zero, {40, 30});
    ASSERT_EQ(blank.size(), (ImageSize{40, 30}));
    // The test's own loader is gone, so the shared one lends its context to draw the blank image.
    // Alpha is checked with the colours: opaque black would fail.
    const PixelBuffer pixels = LutLoader::shared().sharedContext()->render(blank);
    EXPECT_TRUE(std::ranges::all_of(pixels.rgba, [](float v) { return v == 0.0f; }));
}

TEST(GradedFrameRendererWarp, StabilisedFramesAlwaysWarpButNotOutsideThePlan) {
    auto plan = std::make_shared<const StabilizationPlan>(std::vector<double>{0, 1.0 / 30},
                                                          std::vector<Matrix3x3>{Matrix3x3::identity(), Matrix3x3::identity()},
                                                          1.0, 0.0, 4.0 / 3);
    // Without edits or crop nothing but the warp can replace the source image, so comparing image
    // identity shows whether a warp was added.
    VideoGrade neutral;
    const GradedFrameRenderer renderer({GradedFrameRenderer::sharedLoader(), neutral, plan, 30, false, false},
                                       GradedFrameRenderer::Budget::fullSize);
    const Image source = Image::fromPixels(PixelBuffer(8, 6), true);
    // The matrices are identity, yet a time the plan covers still goes through the warp. Ten
    // seconds lies far past the last entry at 1/30 s, and there the source comes back untouched.
    EXPECT_FALSE(renderer.render(source, MediaTime::make(1, 30), {8, 6}).isSameImage(source));
    EXPECT_TRUE(renderer.render(source, MediaTime::make(10, 1), {8, 6}).isSameImage(source));
}

// The first node of the graph named like the crop warp, searched from the output down.
const ImageNode* cropWarpIn(const Image& image) {
    // Goes depth first and returns null when no node matches. The result points into the image's
    // own graph, so the image must stay alive while the node is used.
    if (image.isNull()) return nullptr;
    if (image.node().name.starts_with("crop_warp")) return &image.node();
    for (const Image& input : image.node().inputs)
        if (const ImageNode* found = cropWarpIn(input)) return found;
    return nullptr;
}

// An export crops through the crop stage plan: a stabilised frame is warped
// with the sharp kernel, straight to the export size when the crop is at most
// 1.2 times larger, and at the crop's full size (then scaled) when it is more.
TEST(GradedFrameRendererExport, CropsStabilisedFramesThroughTheCropPlan) {
    auto plan = std::make_shared<const StabilizationPlan>(std::vector<double>{0}, std::vector<Matrix3x3>{Matrix3x3::identity()},
                                                          1.0, 0.0, 2.0);
    // A flip changes no dimension, so the warped sizes below follow from source and export size
    // alone.
    CropState flipped;
    flipped.flipH = true;
    // 2000 / 1920 is about 1.04, under the limit of 1.2, so the warp writes 1920 x 960 directly.
    // 3840 / 1920 is 2, so the warp keeps 3840 x 1920 and a later step scales it down.
    const struct {
        ImageSize source;
        ImageSize warped;
    } cases[] = {{{2000, 1000}, {1920, 960}}, {{3840, 1920}, {3840, 1920}}};
    for (const auto& c : cases) {
        GradedFrameRenderer::Input input{GradedFrameRenderer::sharedLoader(), gradeWith(flipped), plan, 30, false, false,
                                         ImageSize{1920, 960}};
        const GradedFrameRenderer renderer(std::move(input), GradedFrameRenderer::Budget::fullSize);
        const Image source = Image::fromPixels(PixelBuffer(c.source.width, c.source.height), true);
        const Image graded = renderer.render(source, MediaTime::zero, {1920, 960});
        EXPECT_EQ(graded.size(), (ImageSize{1920, 960}));
        const ImageNode* warp = cropWarpIn(graded);
        ASSERT_NE(warp, nullptr);
        EXPECT_EQ(warp->name, "crop_warp_sharp_fragment");
        EXPECT_EQ(warp->size, c.warped);
    }
}

TEST(MissingSourceFrames, RepeatTheLastRenderedFrameOrBlankBeforeTheFirst) {
    MissingSourceFrameFallback fallback;
    EXPECT_EQ(fallback.frame({16, 8}).size(), (ImageSize{16, 8}));
    const Image rendered = Image::fromPixels(PixelBuffer(4, 2), true);
    fallback.remember(rendered);
    // The remembered image comes back as it is, at 4 by 2; the requested size matters only for the
    // blank frame.
    EXPECT_TRUE(fallback.frame({16, 8}).isSameImage(rendered));
}

// The timer thread has reached the clock (a test clock only wakes waiting sleepers).
void awaitSleeper(const TestClock& clock) {
    while (clock.sleeperCount() == 0) std::this_thread::yield();
}

// A P010 frame of BT.2020 HLG codes: grey at 0.5 signal, a highlight at 0.9.
MediaPixelBuffer hlgFrame(int width, int height, float highlight) {
    MediaPixelBuffer frame = MediaPixelBuffer::make(MediaPixelFormat::p010, width, height);
    frame.colorTags = {s(ColorPrimaries::ITU_R_2020), s(TransferFunction::ITU_R_2100_HLG), s(YCbCrMatrix::ITU_R_2020), false};
    // Ten-bit video range puts black at 64 and white at 940, and P010 keeps the code in the upper
    // ten bits of each word. A signal of 0.5 gives 502 and 0.9 gives 852, both then shifted up by
    // six.
    const auto code = [](float signal) { return static_cast<std::uint16_t>(std::lround(64 + signal * 876)) << 6; };
    for (int y = 0; y < height; ++y) {
        auto* luma = reinterpret_cast<std::uint16_t*>(frame.row(0, y));
        for (int x = 0; x < width; ++x) luma[x] = code(x < width / 2 ? 0.5f : highlight);
    }
    // Chroma has half the rows, and its pairs of two values per two columns again fill width
    // words. 512 is the neutral middle, so the picture is grey and differs in brightness alone.
    for (int y = 0; y < height / 2; ++y) {
        auto* chroma = reinterpret_cast<std::uint16_t*>(frame.row(1, y));
        for (int x = 0; x < width; ++x) chroma[x] = 512 << 6;
    }
    return frame;
}

// Drives a compositor without a reader: the single source frame is filed under key 1, and size and
// colour tags are taken from the composition. The composition needs at least one instruction,
// because the first one is used.
std::shared_ptr<AsynchronousVideoCompositionRequest> requestFor(const VideoComposition& composition,
                                                                MediaPixelBuffer source, MediaPixelFormat format) {
    std::map<int, MediaPixelBuffer> frames;
    frames.emplace(1, std::move(source));
    VideoCompositionRenderContext context{composition.renderWidth, composition.renderHeight, format,
                                          {composition.colorPrimaries, composition.colorTransferFunction,
                                           composition.colorYCbCrMatrix, std::nullopt}};
    return std::make_shared<AsynchronousVideoCompositionRequest>(std::move(frames), MediaTime::make(1, 30), context,
                                                                 composition.instructions.front());
}

class WideColor : public MediaTest {
protected:
    Asset hlgClip() {
        const auto path = file("hlg.mov");
        ClipSpec recipe;
        recipe.codec = VideoCodec::hevc;
        recipe.bitDepth = 10;
        recipe.frameCount = 3;
        recipe.colorTags = {s(ColorPrimaries::ITU_R_2020), s(TransferFunction::ITU_R_2100_HLG), s(YCbCrMatrix::ITU_R_2020), false};
        EXPECT_TRUE(writeClip(path, recipe));
        return *Asset::open(path);
    }
};

TEST_F(WideColor, AnHLGHighlightArrivesAboveOneInTheFloatBuffer) {
    const Asset asset = hlgClip();
    auto loader = std::make_shared<LutLoader>();
    // An empty grade adds no edits, so a value above one in the output stems from the HLG signal.
    const GradedFrameRenderer renderer({loader, VideoGrade{}, nullptr, 30, true, false}, GradedFrameRenderer::Budget::preview);
    WideColorVideoComposition composition = gradedComposition(asset, loader, renderer, true);
    const VideoComposition copy = composition.immutableCopy();
    // Half floats can hold values above 1.0, which an 8-bit target would cut off, and a P010
    // source keeps ten bits on the way in.
    EXPECT_EQ(composition.compositor()->renderContextPixelFormat(), MediaPixelFormat::rgbaHalf);
    EXPECT_EQ(composition.compositor()->sourcePixelFormats().front(), MediaPixelFormat::p010);

    auto request = requestFor(copy, hlgFrame(copy.renderWidth, copy.renderHeight, 0.9f), MediaPixelFormat::rgbaHalf);
    composition.compositor()->startVideoCompositionRequest(request);
    ASSERT_EQ(request->wait(), AsynchronousVideoCompositionRequest::Outcome::composed);
    const PixelBuffer out = floatPixels(request->takeComposedFrame());
    EXPECT_GT(out.pixel(out.width - 1, 0)[1], 1.0f);  // 0.9 signal is above reference white (0.75)
    // The left half carries the 0.5 signal, below reference white, so the frame has not simply
    // been brightened as a whole.
    EXPECT_LT(out.pixel(0, 0)[1], 1.0f);

    // Through the reader too: the clip's white square (signal 1.0) decodes far above 1.
    const auto frames = readAll(asset, copy);
    ASSERT_FALSE(frames.empty());
    ASSERT_EQ(frames.front().pixels.format, MediaPixelFormat::rgbaHalf);
    const PixelBuffer first = floatPixels(frames.front().pixels);
    // Alpha is part of the search, but an alpha of exactly one cannot meet a strict comparison, so
    // a colour channel has to.
    EXPECT_GT(*std::ranges::max_element(first.rgba), 1.0f);
}

TEST_F(WideColor, TheInstalledCompositionKeepsTheSourceTags) {
    const Asset asset = hlgClip();
    auto loader = std::make_shared<LutLoader>();
    auto item = std::make_shared<PlayerItem>(asset);
    std::atomic<int> released = 0;
    // Counts how often the editor is released. The first composed frame and the timeout both aim
    // at this signal, and the count must end at one.
    auto signal = std::make_shared<OnceSignal>([&] { ++released; });
    auto clock = std::make_shared<TestClock>();
    GradedCompositionInput input{loader, signal, item, VideoGrade{}, false, {}, clock};
    const auto installed = buildGradedComposition(input);
    ASSERT_TRUE(installed);
    EXPECT_EQ(installed->colorPrimaries, s(ColorPrimaries::ITU_R_2020));
    EXPECT_EQ(installed->colorTransferFunction, s(TransferFunction::ITU_R_2100_HLG));
    EXPECT_EQ(installed->colorYCbCrMatrix, s(YCbCrMatrix::ITU_R_2020));
    ASSERT_TRUE(item->videoComposition());
    EXPECT_EQ(item->videoComposition()->colorTransferFunction, s(TransferFunction::ITU_R_2100_HLG));
    EXPECT_EQ(dynamic_cast<WideColorCompositor*>(installed->customVideoCompositor.get()) != nullptr, true);
    // Installed within the preview budget; the first graded frame releases the editor before the timer.
    EXPECT_LE(installed->renderWidth * installed->renderScale * installed->renderHeight * installed->renderScale, 921'600.5);
    // Installing alone must not release anything; the signal waits for a frame to be composed.
    EXPECT_EQ(released, 0);
    auto request = requestFor(*installed, hlgFrame(installed->renderWidth, installed->renderHeight, 0.5f),
                              MediaPixelFormat::rgbaHalf);
    installed->customVideoCompositor->startVideoCompositionRequest(request);
    ASSERT_EQ(request->wait(), AsynchronousVideoCompositionRequest::Outcome::composed);
    EXPECT_EQ(released, 1);
    awaitSleeper(*clock);
    clock->advance(kFirstFrameTimeout);
    // The timeout has now passed as well, but the signal is already spent and the count does not
    // move.
    EXPECT_EQ(released, 1);
}

TEST(CompositorRequests, FinishingAfterCancelAllDoesNothing) {
    std::shared_ptr<Compositor::VideoCompositionRequest> held;
    // The instruction just stores the request and does not finish it, so it stays pending until
    // the test decides what happens.
    auto instruction = std::make_shared<const Compositor::Instruction>([&](auto request) { held = std::move(request); });
    auto compositor = std::make_shared<Compositor>();
    auto request = std::make_shared<AsynchronousVideoCompositionRequest>(
        std::map<int, MediaPixelBuffer>{}, MediaTime::zero, VideoCompositionRenderContext{4, 4}, instruction);
    compositor->startVideoCompositionRequest(request);
    ASSERT_TRUE(held);
    EXPECT_EQ(compositor->pendingRequestCount(), 1u);
    compositor->cancelAllPendingVideoCompositionRequests();
    EXPECT_EQ(compositor->pendingRequestCount(), 0u);
    EXPECT_TRUE(held->isCancelled());
    // A late result must not turn a cancelled request into a composed one, nor may it fail: a
    // render already under way can end after the cancel.
    held->finish(MediaPixelBuffer::make(MediaPixelFormat::bgra8, 4, 4));
    EXPECT_EQ(request->outcome(), AsynchronousVideoCompositionRequest::Outcome::cancelled);
}

TEST(CompositorRequests, FinishingRemovesThePendingRequestAndAForeignInstructionFails) {
    // This instruction finishes inside its own callback, so the request is composed and off the
    // pending list by the time the start call returns.
    auto instruction = std::make_shared<const Compositor::Instruction>(
        [](auto request) { request->finish(MediaPixelBuffer::make(MediaPixelFormat::bgra8, 2, 2)); });
    auto compositor = std::make_shared<Compositor>();
    auto ok = std::make_shared<AsynchronousVideoCompositionRequest>(std::map<int, MediaPixelBuffer>{}, MediaTime::zero,
                                                                    VideoCompositionRenderContext{2, 2}, instruction);
    compositor->startVideoCompositionRequest(ok);
    EXPECT_EQ(ok->outcome(), AsynchronousVideoCompositionRequest::Outcome::composed);
    EXPECT_EQ(compositor->pendingRequestCount(), 0u);

    // The whole-clip instruction is not of the compositor's own type. The request must end with an
    // error, since a caller waiting on it would otherwise hang.
    auto foreign = std::make_shared<AsynchronousVideoCompositionRequest>(
        std::map<int, MediaPixelBuffer>{}, MediaTime::zero, VideoCompositionRenderContext{2, 2},
        VideoComposition::wholeClipInstruction());
    compositor->startVideoCompositionRequest(foreign);
    ASSERT_EQ(foreign->outcome(), AsynchronousVideoCompositionRequest::Outcome::failed);
    EXPECT_EQ(foreign->error()->detail, "unsupportedInstruction");
}

TEST(OnceSignalFiring, RunsItsActionOnceWhoeverFiresFirst) {
    // Atomic because the timer thread can run the action while the test thread reads the count.
    std::atomic<int> runs = 0;
    auto clock = std::make_shared<TestClock>();
    {
        OnceSignal signal([&] { ++runs; });
        signal.fireAfter(clock, kFirstFrameTimeout);
        awaitSleeper(*clock);
        // One millisecond short of the timeout nothing may run. Two manual calls then give one
        // run, and the last millisecond, which completes the 500, adds none.
        clock->advance(499ms);
        EXPECT_EQ(runs, 0);
        signal.fire();
        signal.fire();
        EXPECT_EQ(runs, 1);
        clock->advance(1ms);
        EXPECT_EQ(runs, 1);
    }
    // The count already stands at 1, so the timer's own firing has to bring it to 2. The timeout
    // runs from the moment of arming, not from the clock's zero.
    OnceSignal timed([&] { ++runs; });
    timed.fireAfter(clock, kFirstFrameTimeout);
    awaitSleeper(*clock);
    // Advancing wakes the timer thread but does not wait for its action. The loop below is capped
    // so that a timer that does not fire ends in a failed check and not in a hang.
    clock->advance(500ms);
    // The woken timer thread fires on its own; give it the processor until it has.
    for (int spins = 0; runs < 2 && spins < 50'000'000; ++spins) std::this_thread::yield();
    EXPECT_TRUE(timed.isSpent());
    EXPECT_EQ(runs, 2);
}

} // namespace
} // namespace tw::test
