/*
 * Checks how a video composition turns decoded frames into rendered ones, along three paths: a
 * MediaReader output, a frame composer called directly, and a PlayerItem shown by a MediaPlayer.
 * Small clips are written to disk and opened as assets, a composition is made from the asset, and
 * the default compositor or one of two stubs draws the frames. The stubs settle a request before
 * returning from it, so a test can choose the outcome and then look at pixels, reader status or
 * the pool of spent buffers. The tests set the custom compositor on the composition before handing
 * the composition over.
 */
#include "ClipFactory.h"
#include "MediaTestSupport.h"

#include "Platform/Dependencies/TestClock.h"
#include "Platform/Media/DefaultVideoCompositor.h"
#include "Platform/Media/MediaPixelConversion.h"
#include "Platform/Media/MediaPlayer.h"
#include "Platform/Media/MediaReaderVideoCompositionOutput.h"
#include "Platform/Media/VideoCompositionFrameComposer.h"

#include <atomic>
#include <chrono>
#include <cmath>

namespace tw::test {
namespace {

using namespace std::chrono_literals;

// Draws every frame as one solid colour and counts what it was given.
class SolidCompositor final : public VideoCompositing {
public:
    // Either format will do here because the stub never reads source pixels; the reader test below
    // expects nv12 to be the one that arrives.
    std::vector<MediaPixelFormat> sourcePixelFormats() const override { return {MediaPixelFormat::nv12, MediaPixelFormat::bgra8}; }
    MediaPixelFormat renderContextPixelFormat() const override { return MediaPixelFormat::bgra8; }
    void startVideoCompositionRequest(std::shared_ptr<AsynchronousVideoCompositionRequest> request) override {
        const auto ids = request->sourceTrackIDs();
        // Failing comes before any drawing, so frames and sourceFormat keep their initial values.
        if (fail) return request->finish(MediaError{MediaErrorCode::decodeFailed, {}, "compositor failed"});
        // The request must name at least one source track, since front() on an empty list is
        // undefined.
        sourceFormat = request->sourceFrame(ids.front())->format;
        MediaPixelBuffer out = request->renderContext().newPixelBuffer();
        // A bgra8 pixel takes four bytes with red at offset 2, so x = 3 writes byte 14 of the row.
        // The other channels stay as the render context delivered them.
        for (int y = 0; y < out.height; ++y)
            for (int x = 0; x < out.width; ++x) out.row(0, y)[4 * x + 2] = 200;  // red
        // Counted before finish, so whoever receives the frame finds it already counted.
        ++frames;
        request->finish(std::move(out));
    }
    // A plain bool, unlike the atomics below: set it before the compositor is given to a reader or
    // player.
    bool fail = false;
    std::atomic<int> frames = 0;
    std::atomic<MediaPixelFormat> sourceFormat = MediaPixelFormat::bgra8;  // a player draws on several threads
};

class VideoCompositionTest : public MediaTest {
protected:
    // The counter gives each clip its own file name, so a second clip in one test does not
    // overwrite the first. A failed write is recorded with EXPECT because ASSERT works only in
    // functions that return void.
    Asset clip(ClipSpec recipe = {}) {
        const auto path = file("clip" + std::to_string(clips_++) + ".mov");
        EXPECT_TRUE(writeClip(path, recipe));
        return *Asset::open(path);
    }
    int clips_ = 0;
};

TEST_F(VideoCompositionTest, TakesItsSizeAndTimingFromTheAsset) {
    ClipSpec portrait;
    // A quarter turn sends the 64x48 picture to x from -48 to 0 and y from 0 to 64; moving it by
    // 48 brings it back to the origin, hence the 48x64 render size expected below.
    portrait.transform = AffineTransform::rotation(M_PI / 2).concatenating(AffineTransform::translation(48, 0));
    const VideoComposition turned = VideoComposition::make(clip(portrait));
    EXPECT_EQ(turned.renderWidth, 48);
    EXPECT_EQ(turned.renderHeight, 64);
    EXPECT_NEAR(turned.frameDuration.seconds(), 1.0 / 30, 1e-6);
    ASSERT_EQ(turned.instructions.size(), 1u);
    EXPECT_EQ(turned.instructions.front()->timeRange().start, MediaTime::zero);
}

TEST_F(VideoCompositionTest, TheDefaultCompositorShowsTheFrameUprightAtTheRenderSize) {
    ClipSpec recipe;
    recipe.frameCount = 6;
    const Asset asset = clip(recipe);
    VideoComposition composition = VideoComposition::make(asset);
    composition.renderWidth = 128;
    composition.renderHeight = 96;
    auto reader = *MediaReader::make(asset);
    // The range starts at 2/30 s, lasts 3/30 s and excludes its end, so frames 2, 3 and 4 are read
    // and frame 5, at 5/30 s, is not.
    reader->setTimeRange(MediaTimeRange::make(MediaTime::make(2, 30), MediaTime::make(3, 30)));
    auto output = reader->addVideoCompositionOutput(composition);
    ASSERT_TRUE(output);
    ASSERT_TRUE(reader->startReading());
    std::vector<int> indices;
    while (auto frame = (*output)->copyNextFrame()) {
        EXPECT_EQ(frame->pixels.width, 128);
        EXPECT_EQ(frame->pixels.height, 96);
        // The render size is double the clip's 64x48, so the frame is shrunk back before its index
        // is read from the picture.
        auto small = convertPixelBuffer(frame->pixels, MediaPixelFormat::bgra8, 64, 48);
        indices.push_back(readFrameIndex(*small));
    }
    EXPECT_EQ(indices, (std::vector<int>{2, 3, 4}));
    // The loop above also ends when reading fails; the status tells a finished read from a broken
    // one.
    EXPECT_EQ(reader->status(), MediaReaderStatus::completed);
}

TEST(DefaultVideoCompositorTransform, AQuarterTurnMovesEachPixelOnce) {
    MediaPixelBuffer source = MediaPixelBuffer::make(MediaPixelFormat::bgra8, 4, 2);
    source.row(0, 0)[0] = 255;  // top-left pixel marked
    // Turning the 4x2 picture puts x between -2 and 0, so a shift of 2 makes it start at zero.
    const auto turn = AffineTransform::rotation(M_PI / 2).concatenating(AffineTransform::translation(2, 0));
    const MediaPixelBuffer turned = DefaultVideoCompositor::applyLayerTransform(source, turn);
    ASSERT_EQ(turned.width, 2);
    ASSERT_EQ(turned.height, 4);
    int marked = 0;
    // Counts exact matches instead of checking one position: 0 would mean the marked pixel was
    // lost or blended to a lower value, 2 or more that it was repeated.
    for (int y = 0; y < 4; ++y)
        for (int x = 0; x < 2; ++x) marked += turned.row(0, y)[4 * x] == 255;
    EXPECT_EQ(marked, 1);
}

TEST_F(VideoCompositionTest, ACustomCompositorDrawsEveryFrameAndItsFailureFailsTheReader) {
    ClipSpec recipe;
    recipe.frameCount = 4;
    const Asset asset = clip(recipe);
    // Each pass gets a new compositor and reader, so no count or status carries over from the
    // successful pass to the failing one.
    for (bool fail : {false, true}) {
        auto compositor = std::make_shared<SolidCompositor>();
        compositor->fail = fail;
        VideoComposition composition = VideoComposition::make(asset);
        composition.customVideoCompositor = compositor;
        auto reader = *MediaReader::make(asset);
        auto output = reader->addVideoCompositionOutput(composition);
        ASSERT_TRUE(output);
        ASSERT_TRUE(reader->startReading());
        int frames = 0;
        while (auto frame = (*output)->copyNextFrame()) {
            EXPECT_EQ(frame->pixels.row(0, 0)[2], 200);
            ++frames;
        }
        EXPECT_EQ(frames, fail ? 0 : 4);
        EXPECT_EQ(reader->status(), fail ? MediaReaderStatus::failed : MediaReaderStatus::completed);
        // sourceFormat starts as bgra8, so finding nv12 proves that the compositor really recorded
        // it; a failing one never does.
        if (!fail) {
            EXPECT_EQ(compositor->sourceFormat.load(), MediaPixelFormat::nv12);
        }
    }
}

// Ends every request one way, having read its source or not.
class EndingCompositor final : public VideoCompositing {
public:
    explicit EndingCompositor(AsynchronousVideoCompositionRequest::Outcome outcome) : outcome_(outcome) {}
    std::vector<MediaPixelFormat> sourcePixelFormats() const override { return {MediaPixelFormat::nv12}; }
    MediaPixelFormat renderContextPixelFormat() const override { return MediaPixelFormat::bgra8; }
    void startVideoCompositionRequest(std::shared_ptr<AsynchronousVideoCompositionRequest> request) override {
        using Outcome = AsynchronousVideoCompositionRequest::Outcome;
        // The buffer goes back undrawn, as the test asks only whether a frame came out, not what
        // it shows.
        if (outcome_ == Outcome::composed) return request->finish(request->renderContext().newPixelBuffer());
        if (outcome_ == Outcome::failed) return request->finish(MediaError{MediaErrorCode::decodeFailed, {}, "failed"});
        request->finishCancelledRequest();
    }

private:
    AsynchronousVideoCompositionRequest::Outcome outcome_;
};

// A source goes back for reuse only once its compositor says it has read it:
// a cancelled request may still be in a compositor's hands.
TEST_F(VideoCompositionTest, AComposedOrFailedFrameGivesItsSourceBackAndACancelledOneKeepsIt) {
    using Outcome = AsynchronousVideoCompositionRequest::Outcome;
    const Asset asset = clip();
    const struct {
        Outcome outcome;
        std::size_t spent;
    } cases[] = {{Outcome::composed, 1}, {Outcome::failed, 1}, {Outcome::cancelled, 0}};
    for (const auto& c : cases) {
        SCOPED_TRACE(static_cast<int>(c.outcome));
        VideoComposition composition = VideoComposition::make(asset);
        composition.customVideoCompositor = std::make_shared<EndingCompositor>(c.outcome);
        auto composer = VideoCompositionFrameComposer::make(asset, composition, true);
        ASSERT_TRUE(composer);
        // A new pool for each case, so the idle count can only come from this one compose call.
        MediaFramePool spent;
        const auto composed = (*composer)->compose(MediaPixelBuffer::make(MediaPixelFormat::nv12, 16, 16),
                                                   MediaTime::zero, &spent);
        EXPECT_EQ(composed.has_value(), c.outcome == Outcome::composed);
        EXPECT_EQ(spent.idleCount(), c.spent);
        if (c.spent) {
            // Plane 0 of nv12 holds one luma byte per pixel, 256 here. Asking for the same format
            // and size must take the idle buffer, which brings the count from 1 to 0.
            EXPECT_EQ(spent.acquire(MediaPixelFormat::nv12, 16, 16).planes[0].size(), 16u * 16u);
            EXPECT_EQ(spent.idleCount(), 0u) << "the spent source is the one handed out next";
        }
    }
}

TEST_F(VideoCompositionTest, APlayerItemPullsItsFramesThroughTheComposition) {
    ClipSpec recipe;
    recipe.frameCount = 5;
    const Asset asset = clip(recipe);
    auto item = std::make_shared<PlayerItem>(asset);
    auto output = std::make_shared<PlayerItemVideoOutput>();
    item->add(output);
    auto compositor = std::make_shared<SolidCompositor>();
    VideoComposition composition = VideoComposition::make(asset);
    composition.customVideoCompositor = compositor;
    // Half of the clip's 64x48 gives the 32x24 frame checked at the end.
    composition.renderScale = 0.5f;
    ASSERT_TRUE(item->setVideoComposition(composition));
    EXPECT_FALSE(item->setVideoComposition(VideoComposition{}));  // no render size: refused, the first stays
    ASSERT_TRUE(item->videoComposition());

    MediaPlayer player(std::make_shared<TestClock>());
    player.replaceCurrentItem(item);
    // Frames are drawn on other threads, so the test waits for the one at time zero before copying
    // it.
    ASSERT_TRUE(output->waitForPixelBuffer(MediaTime::zero, 10s));
    auto frame = output->copyPixelBuffer(MediaTime::zero);
    ASSERT_TRUE(frame);
    EXPECT_EQ(frame->pixels->row(0, 0)[2], 200);
    // A player draws at the render scale.
    EXPECT_EQ(frame->pixels->width, 32);
    EXPECT_EQ(frame->pixels->height, 24);
    // Only a lower bound, because how many frames have been drawn by now depends on thread timing.
    EXPECT_GE(compositor->frames.load(), 1);
}

} // namespace
} // namespace tw::test
