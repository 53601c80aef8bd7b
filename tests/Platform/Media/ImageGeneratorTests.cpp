#include "ClipFactory.h"
#include "MediaTestSupport.h"

#include "Platform/Media/ImageGenerator.h"

#include <cstdlib>

namespace tw::test {
namespace {

class ImageGeneratorTest : public MediaTest {
protected:
    Asset clip(ClipSpec recipe) {
        const auto path = file("clip.mov");
        EXPECT_TRUE(writeClip(path, recipe));
        return *Asset::open(path);
    }
};

TEST_F(ImageGeneratorTest, ZeroToleranceGivesTheFrameShowingAtTheTime) {
    ClipSpec recipe;
    recipe.frameCount = 30;
    recipe.keyframeInterval = 10;
    ImageGenerator generator(clip(recipe));
    generator.requestedTimeToleranceBefore = MediaTime::zero;
    generator.requestedTimeToleranceAfter = MediaTime::zero;
    struct Case {
        MediaTime time;
        int index;
    };
    for (const Case& c : {Case{MediaTime::zero, 0}, Case{MediaTime::make(17, 30), 17}, Case{MediaTime::make(1, 2), 15},
                          Case{MediaTime::make(599, 600), 29}, Case{MediaTime::make(5, 1), 29}}) {
        auto image = generator.copyImage(c.time);
        ASSERT_TRUE(image) << image.error().description();
        EXPECT_EQ(readFrameIndex(image->image), c.index) << c.time;
        EXPECT_EQ(image->actualTime, MediaTime::make(c.index, 30)) << c.time;
    }
}

TEST_F(ImageGeneratorTest, ToleranceTakesTheKeyframeWhenItIsCloseEnough) {
    ClipSpec recipe;
    recipe.frameCount = 30;
    recipe.keyframeInterval = 10;
    ImageGenerator generator(clip(recipe));
    generator.requestedTimeToleranceBefore = MediaTime::make(1, 5);
    generator.requestedTimeToleranceAfter = MediaTime::zero;
    auto nearKey = generator.copyImage(MediaTime::make(12, 30));  // keyframe 10 is 2 frames before
    ASSERT_TRUE(nearKey);
    EXPECT_EQ(readFrameIndex(nearKey->image), 10);
    EXPECT_EQ(nearKey->actualTime, MediaTime::make(10, 30));
    auto farFromKey = generator.copyImage(MediaTime::make(18, 30));  // keyframe 10 is too far back
    ASSERT_TRUE(farFromKey);
    EXPECT_GE(farFromKey->actualTime, MediaTime::make(18, 30) - MediaTime::make(1, 5));
    EXPECT_LE(farFromKey->actualTime, MediaTime::make(18, 30));
}

TEST_F(ImageGeneratorTest, MaximumSizeKeepsAspectAndTransformStandsThePictureUp) {
    ClipSpec recipe;
    recipe.width = 128;
    recipe.height = 64;
    recipe.transform = AffineTransform{0, 1, -1, 0, 64, 0};
    ImageGenerator generator(clip(recipe));
    generator.maximumSize = {40, 40};
    auto flat = generator.copyImage(MediaTime::zero);
    ASSERT_TRUE(flat);
    EXPECT_EQ(flat->image.width, 40);
    EXPECT_EQ(flat->image.height, 20);

    generator.appliesPreferredTrackTransform = true;
    generator.maximumSize = {};
    generator.pixelFormat = MediaPixelFormat::rgba16;
    auto upright = generator.copyImage(MediaTime::zero);
    ASSERT_TRUE(upright);
    EXPECT_EQ(upright->image.width, 64);
    EXPECT_EQ(upright->image.height, 128);
    // A clockwise quarter turn moves the top-left block (bit 0 of index 0: dark)
    // to the top-right corner; the frame's background is mid grey.
    const auto* topRight = reinterpret_cast<const std::uint16_t*>(upright->image.row(0, 4)) + (64 - 4) * 4;
    const auto* topLeft = reinterpret_cast<const std::uint16_t*>(upright->image.row(0, 4));
    EXPECT_LT(topRight[1], 0x3000);
    EXPECT_GT(topLeft[1], 0x4000);
}

TEST_F(ImageGeneratorTest, NonNumericTimeIsAnError) {
    ImageGenerator generator(clip(ClipSpec{}));
    EXPECT_FALSE(generator.copyImage(MediaTime::invalid));
}

// A filmstrip's times, left to right: the same frames as one generator per
// time would give, from one opening of the file, seeking only for a far jump
// or a step back.
TEST_F(ImageGeneratorTest, SequentialFramesMatchSingleOnesFromOneOpeningWithFewSeeks) {
    ClipSpec recipe;
    recipe.frameCount = 120;
    recipe.keyframeInterval = 90;
    const Asset asset = clip(recipe);
    const MediaTime tolerance = MediaTime::make(1, 30);
    SequentialImageGenerator sequential(asset);
    sequential.requestedTimeToleranceBefore = tolerance;
    sequential.requestedTimeToleranceAfter = tolerance;
    ImageGenerator single(asset);
    single.requestedTimeToleranceBefore = tolerance;
    single.requestedTimeToleranceAfter = tolerance;
    for (const int frame : {5, 20, 35, 50, 65, 80, 95, 110, 15}) {
        const MediaTime time = MediaTime::make(frame, 30);
        auto a = sequential.copyImage(time);
        auto b = single.copyImage(time);
        ASSERT_TRUE(a && b) << frame;
        EXPECT_LE(std::abs(readFrameIndex(a->image) - frame), 1) << frame;
        EXPECT_EQ(readFrameIndex(a->image), readFrameIndex(b->image)) << frame;
    }
    EXPECT_EQ(sequential.openings(), 1);
    EXPECT_EQ(sequential.seeks(), 2) << "the first time and the step back";
    // Unbounded, each time wants its nearest keyframe, so each one seeks.
    SequentialImageGenerator keyframes(asset);
    for (const int frame : {10, 95, 100}) {
        auto image = keyframes.copyImage(MediaTime::make(frame, 30));
        ASSERT_TRUE(image);
        EXPECT_EQ(readFrameIndex(image->image), frame < 90 ? 0 : 90) << frame;
    }
    EXPECT_EQ(keyframes.seeks(), 3);
}

// Exact times, the end of the clip among them, then back to the start: the
// frame that shows then, as a single generator gives it, though a frame passed
// on the way is not kept.
TEST_F(ImageGeneratorTest, SequentialExactFramesAreTheOnesShowingUpToTheLastOne) {
    ClipSpec recipe;
    recipe.frameCount = 40;
    recipe.keyframeInterval = 30;
    const Asset asset = clip(recipe);
    SequentialImageGenerator sequential(asset);
    sequential.requestedTimeToleranceBefore = MediaTime::zero;
    sequential.requestedTimeToleranceAfter = MediaTime::zero;
    struct Case {
        MediaTime time;
        int frame;
    };
    const MediaTime halfFrame = MediaTime::make(1, 60);
    for (const Case c : {Case{MediaTime::make(7, 30) + halfFrame, 7}, Case{MediaTime::make(12, 30), 12},
                         Case{MediaTime::make(39, 30) + halfFrame, 39}, Case{MediaTime::make(40, 30), 39},
                         Case{MediaTime::make(3, 1), 39}, Case{MediaTime::zero, 0}, Case{MediaTime::make(1, 30), 1}}) {
        auto image = sequential.copyImage(c.time);
        ASSERT_TRUE(image) << c.time.seconds();
        EXPECT_EQ(readFrameIndex(image->image), c.frame) << c.time.seconds();
    }
    EXPECT_EQ(sequential.openings(), 1);
}

// An HEVC stream with B frames nothing refers to, read as a filmstrip reads
// it: each frame inside its window, from fewer pictures decoded than a reading
// of every one; then exact times, the unreferenced frames among them, which
// only a reading of every picture gives.
TEST_F(ImageGeneratorTest, SkippingUnreferencedPicturesKeepsEachFrameInsideItsWindow) {
    ClipSpec recipe;
    recipe.codec = VideoCodec::hevc;
    recipe.width = 128;
    recipe.height = 64;
    recipe.frameCount = 60;
    recipe.keyframeInterval = 60;
    const Asset asset = clip(recipe);
    const MediaTime tolerance = MediaTime::make(1, 10);
    SequentialImageGenerator skipping(asset);
    skipping.skipsUnreferencedPictures = true;
    SequentialImageGenerator every(asset);
    for (SequentialImageGenerator* generator : {&skipping, &every}) {
        generator->requestedTimeToleranceBefore = tolerance;
        generator->requestedTimeToleranceAfter = tolerance;
        for (const int frame : {4, 12, 20, 28, 36, 44, 52}) {
            auto image = generator->copyImage(MediaTime::make(frame, 30));
            ASSERT_TRUE(image) << frame;
            EXPECT_LE(std::abs(readFrameIndex(image->image) - frame), 3) << frame;
            EXPECT_EQ(image->actualTime, MediaTime::make(readFrameIndex(image->image), 30)) << frame;
        }
    }
    EXPECT_LT(skipping.decodedPictures(), every.decodedPictures() * 3 / 4);
    EXPECT_EQ(skipping.openings(), 1);

    skipping.requestedTimeToleranceBefore = MediaTime::zero;
    skipping.requestedTimeToleranceAfter = MediaTime::zero;
    for (const int frame : {5, 6, 7, 8, 9, 57, 58, 59}) {
        auto image = skipping.copyImage(MediaTime::make(frame, 30));
        ASSERT_TRUE(image) << frame;
        EXPECT_EQ(readFrameIndex(image->image), frame) << frame;
    }
}

// A reading asked to stop decodes nothing more, however far its frame is.
TEST_F(ImageGeneratorTest, AStoppedSequentialReadingDecodesNoFurther) {
    ClipSpec recipe;
    recipe.frameCount = 30;
    recipe.keyframeInterval = 30;
    SequentialImageGenerator sequential(clip(recipe));
    std::stop_source stop;
    sequential.stop = stop.get_token();
    sequential.requestedTimeToleranceBefore = MediaTime::zero;
    sequential.requestedTimeToleranceAfter = MediaTime::zero;
    ASSERT_TRUE(sequential.copyImage(MediaTime::make(3, 30)));
    const int decoded = sequential.decodedPictures();
    stop.request_stop();
    auto stopped = sequential.copyImage(MediaTime::make(25, 30));
    ASSERT_FALSE(stopped);
    EXPECT_EQ(stopped.error().code, MediaErrorCode::cancelled);
    EXPECT_EQ(sequential.decodedPictures(), decoded);
}

} // namespace
} // namespace tw::test
