#include "ClipFactory.h"
#include "MediaTestSupport.h"

#include "Platform/Media/ImageGenerator.h"

#include <vector>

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

// Several times read in one pass give, time for time, the frames single
// copies give: decoding on from the last time (close ones) or seeking again
// (far ones, or any frame allowed, which is the key frame a seek finds).
TEST_F(ImageGeneratorTest, SeveralTimesInOnePassGiveWhatSingleCopiesGive) {
    ClipSpec recipe;
    recipe.frameCount = 90;
    recipe.keyframeInterval = 45;
    ImageGenerator generator(clip(recipe));
    const std::vector<MediaTime> times{MediaTime::make(3, 30),  MediaTime::make(10, 30), MediaTime::make(11, 30),
                                       MediaTime::make(40, 30), MediaTime::make(88, 30), MediaTime::make(5, 1)};
    for (const MediaTime tolerance : {MediaTime::zero, MediaTime::make(4, 30), MediaTime::positiveInfinity}) {
        SCOPED_TRACE(tolerance);
        generator.requestedTimeToleranceBefore = tolerance;
        generator.requestedTimeToleranceAfter = tolerance;
        std::vector<int> together;
        generator.copyImages(times, [&](std::size_t index, std::expected<GeneratedImage, MediaError> image) {
            EXPECT_EQ(index, together.size());
            EXPECT_TRUE(image) << (image ? "" : image.error().description());
            together.push_back(image ? readFrameIndex(image->image) : -1);
            return true;
        });
        std::vector<int> single;
        for (const MediaTime& time : times) {
            auto image = generator.copyImage(time);
            single.push_back(image ? readFrameIndex(image->image) : -1);
        }
        EXPECT_EQ(together, single);
    }
    // Asked to stop, it stops.
    int delivered = 0;
    generator.copyImages(times, [&](std::size_t, std::expected<GeneratedImage, MediaError>) { return ++delivered < 2; });
    EXPECT_EQ(delivered, 2);
}

TEST_F(ImageGeneratorTest, NonNumericTimeIsAnError) {
    ImageGenerator generator(clip(ClipSpec{}));
    EXPECT_FALSE(generator.copyImage(MediaTime::invalid));
}

} // namespace
} // namespace tw::test
