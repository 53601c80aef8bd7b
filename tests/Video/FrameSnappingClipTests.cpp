/*
 * Writes short clips at several frame rates and checks that times snap to frame starts, step from
 * frame to frame and make valid trims. The parameterized tests build a fresh clip for each case,
 * open it and make a snapper from its track and duration. Expected times come from the exact frame
 * duration, not from floating-point seconds, and decoded pictures confirm them. Two separate tests
 * cover a track that starts late and a file without video.
 */
#include "ClipFactory.h"
#include "MediaTestSupport.h"

#include "Platform/Media/ImageGenerator.h"
#include "Platform/Media/MediaWriter.h"
#include "Video/FirstMediaSegmentStart.h"
#include "Video/Trim/TrimRange.h"
#include "Video/VideoFrameSnapperLoading.h"

#include <cmath>
#include <ostream>
#include <string>

namespace tw::test {
namespace {

struct FrameRateCase {
    // Also the clip's file name and the test's suffix, so it must be unique and hold only
    // characters GoogleTest allows in test names.
    const char* name;
    VideoCodec codec;
    MediaTime frameDuration;
    // The same duration as the snapper derives it from the nominal rate.
    MediaTime gridFrameDuration;
    // Reordered (B-) frames leave an edit that starts the media later than zero.
    bool editOffset;
};

void PrintTo(const FrameRateCase& c, std::ostream* out) { *out << c.name; }

class FrameSnappingOnClips : public MediaTest, public testing::WithParamInterface<FrameRateCase> {
protected:
    // About one and a half seconds, so a one-second trim fits with room on both sides.
    int frameCount() const { return static_cast<int>(std::ceil(1.5 / GetParam().frameDuration.seconds())); }
    // Multiplies the exact fraction, so no rounding error builds up: frame 30 at 29.97 fps starts
    // at 30030/30000 s.
    MediaTime frameStart(int index) const { return GetParam().frameDuration * index; }

    // The checks are EXPECT because the ASSERT macros return without a value and so cannot be used
    // in a function that returns an Asset.
    Asset clip() {
        ClipSpec recipe;
        recipe.codec = GetParam().codec;
        recipe.frameDuration = GetParam().frameDuration;
        recipe.frameCount = frameCount();
        const auto path = file(std::string(GetParam().name) + ".mov");
        EXPECT_TRUE(writeClip(path, recipe));
        auto asset = Asset::open(path);
        EXPECT_TRUE(asset) << asset.error().description();
        return *asset;
    }
};

TEST_P(FrameSnappingOnClips, ReadsTheTracksTiming) {
    const FrameRateCase& c = GetParam();
    const Asset asset = clip();
    const auto snapper = makeVideoFrameSnapper(asset, asset.duration());
    ASSERT_TRUE(snapper);
    EXPECT_TRUE(snapper->usesCursor());
    EXPECT_EQ(snapper->frameDuration(), c.gridFrameDuration);
    EXPECT_EQ(snapper->fileDuration(), asset.duration());
    // The clip must end where a frame after the last would start: 45 frames at 29.97 fps last
    // 45045/30000 = 1.5015 s.
    EXPECT_EQ(asset.duration(), frameStart(frameCount()));
    const AssetTrack track = asset.tracks(MediaType::video).at(0);
    EXPECT_EQ(snapper->track().trackID, track.trackID);
    // Fatal, because the next check indexes the first segment.
    ASSERT_EQ(track.segments.size(), 1u);
    // The offset carries media time to clip time. An edit that shows the media from 1/12 s on at
    // clip time zero gives -1/12 s, hence the negative offset expected of the reordered clips.
    EXPECT_EQ(snapper->mediaOffset(), track.segments[0].target.start - track.segments[0].source.start);
    EXPECT_EQ(snapper->mediaOffset() < MediaTime::zero, c.editOffset) << snapper->mediaOffset();
    EXPECT_EQ(firstMediaSegmentStart(track), MediaTime::zero);
}

TEST_P(FrameSnappingOnClips, EveryFrameSnapsStepsAndDecodesAtItsStart) {
    const Asset asset = clip();
    const auto snapper = makeVideoFrameSnapper(asset, asset.duration());
    ASSERT_TRUE(snapper);
    const MediaTime& frame = GetParam().frameDuration;
    // Doubling the timescale halves the duration exactly, even for an odd value: 1001/30000
    // becomes 1001/60000.
    const MediaTime half = MediaTime::make(frame.value, frame.timescale * 2);
    const int last = frameCount() - 1;
    for (int k = 0; k <= last; ++k) {
        const MediaTime start = frameStart(k);
        EXPECT_EQ(snapper->snap(start), start) << "frame " << k;
        // Snapping goes back to the start of the frame being shown, not to the nearest start.
        EXPECT_EQ(snapper->snap(start + half), start) << "frame " << k;
        // The last frame has no successor, so stepping on from it lands on the clip's end.
        const MediaTime next = k == last ? asset.duration() : frameStart(k + 1);
        EXPECT_EQ(snapper->nextFrameStart(start + half), next) << "frame " << k;
        EXPECT_EQ(snapper->previousFrameStart(start), k == 0 ? MediaTime::zero : frameStart(k - 1)) << "frame " << k;
    }
    // The end is a valid handle position although no frame starts there: stepping forward stays
    // put, stepping back reaches the last frame.
    EXPECT_EQ(snapper->nextFrameStart(asset.duration()), asset.duration());
    EXPECT_EQ(snapper->previousFrameStart(asset.duration()), frameStart(last));

    // The snapped time is where the clip really shows that frame.
    ImageGenerator generator(asset);
    // With any tolerance the generator could return a neighbouring frame and hide a snap that is
    // off by one.
    generator.requestedTimeToleranceBefore = MediaTime::zero;
    generator.requestedTimeToleranceAfter = MediaTime::zero;
    for (const int k : {0, 1, last / 2, last}) {
        const auto image = generator.copyImage(snapper->snap(frameStart(k) + half));
        ASSERT_TRUE(image) << image.error().description();
        // The index is read from the decoded picture itself, so this check does not rest on the
        // snapper's own arithmetic.
        EXPECT_EQ(readFrameIndex(image->image), k);
    }
}

TEST_P(FrameSnappingOnClips, TrimsBetweenSnappedHandlesNeedAFullSecond) {
    const Asset asset = clip();
    const auto snapper = makeVideoFrameSnapper(asset, asset.duration());
    ASSERT_TRUE(snapper);
    // At 24 fps, 0.1 s is 2.4 frames in and snaps to frame 2, at 1/12 s.
    const MediaTime start = snapper->snap(MediaTime::make(1, 10));
    auto endAfter = [&](int frames) {
        MediaTime end = start;
        // Each step begins on a frame start, so nextFrameStart must move strictly past its
        // argument or the end would never advance.
        for (int i = 0; i < frames; ++i) end = snapper->nextFrameStart(end);
        return end;
    };
    // Whole frames of at least one second: 30 at 29.97 fps, where 29 fall short.
    const auto minimumFrames = static_cast<int>(std::ceil(1.0 / GetParam().frameDuration.seconds()));
    const TrimRange shortest{start, endAfter(minimumFrames)};
    EXPECT_EQ(shortest.normalized(asset.duration()), shortest);
    // One frame less at 29.97 fps is 29 * 1001/30000 = 0.968 s, and the trim is rejected, not
    // lengthened.
    EXPECT_EQ((TrimRange{start, endAfter(minimumFrames - 1)}.normalized(asset.duration())), std::nullopt);

    const MediaTime past = asset.duration() + MediaTime::make(1, 1);
    // An end beyond the clip is pulled back to the duration; what remains is still longer than a
    // second, so the trim stands.
    EXPECT_EQ((TrimRange{start, past}.normalized(asset.duration())), (TrimRange{start, asset.duration()}));
    // Both handles come from times outside the clip, and the expected answer is nullopt, not a
    // range from zero to the duration.
    EXPECT_EQ((TrimRange{snapper->snap(-past), snapper->nextFrameStart(past)}.normalized(asset.duration())),
              std::nullopt);
}

const MediaTime k2997 = MediaTime::make(1001, 30000);

// The grid durations share a timescale of 600000: 1001/30000 is 20020/600000. The HEVC cases are
// the ones expected to have an edit offset, so both kinds of track run through the same tests.
INSTANTIATE_TEST_SUITE_P(
    Clips, FrameSnappingOnClips,
    testing::Values(
        FrameRateCase{"fps24", VideoCodec::h264, MediaTime::make(1, 24), MediaTime::make(25000, 600000), false},
        FrameRateCase{"fps25", VideoCodec::h264, MediaTime::make(1, 25), MediaTime::make(24000, 600000), false},
        FrameRateCase{"fps2997", VideoCodec::h264, k2997, MediaTime::make(20020, 600000), false},
        FrameRateCase{"fps30", VideoCodec::h264, MediaTime::make(1, 30), MediaTime::make(20000, 600000), false},
        FrameRateCase{"fps60", VideoCodec::h264, MediaTime::make(1, 60), MediaTime::make(10000, 600000), false},
        FrameRateCase{"fps24EditOffset", VideoCodec::hevc, MediaTime::make(1, 24), MediaTime::make(25000, 600000),
                      true},
        FrameRateCase{"fps2997EditOffset", VideoCodec::hevc, k2997, MediaTime::make(20020, 600000), true}),
    [](const auto& testCase) { return std::string(testCase.param.name); });

// A fixture of its own, since TEST_F cannot share a suite with the parameterized TEST_P tests.
class FrameSnapperLoading : public MediaTest {};

TEST_F(FrameSnapperLoading, DelayedStartFallsBackToTheFrameGrid) {
    ClipSpec recipe;
    recipe.frameDuration = MediaTime::make(1, 25);
    recipe.frameCount = 10;
    recipe.firstFrameTime = MediaTime::make(1, 2);  // an empty edit, then the media
    const auto path = file("delayed.mov");
    ASSERT_TRUE(writeClip(path, recipe));
    const auto asset = Asset::open(path);
    ASSERT_TRUE(asset);
    const AssetTrack track = asset->tracks(MediaType::video).at(0);
    EXPECT_EQ(firstMediaSegmentStart(track), MediaTime::make(1, 2));

    const auto snapper = makeVideoFrameSnapper(*asset, asset->duration());
    ASSERT_TRUE(snapper);
    EXPECT_FALSE(snapper->usesCursor());
    EXPECT_EQ(snapper->mediaOffset(), MediaTime::zero);
    // The grid counts from zero, not from the delayed first frame: 0.27 * 25 = 6.75, so the time
    // snaps to frame 6, at 6/25 s.
    EXPECT_EQ(snapper->snap(MediaTime::make(27, 100)), MediaTime::make(6, 25));
    EXPECT_EQ(snapper->previousFrameStart(MediaTime::make(6, 25)), MediaTime::make(5, 25));
}

TEST_F(FrameSnapperLoading, NoVideoTrackGivesNoSnapper) {
    const auto path = file("sound.mov");
    auto writer = MediaWriter::make(path);
    ASSERT_TRUE(writer);
    auto audio = (*writer)->addAudioInput(AudioEncoderSettings{});
    ASSERT_TRUE(audio);
    // Inputs are added before writing starts, the session is opened before samples are appended,
    // and the file is finished before it is opened for reading.
    ASSERT_TRUE((*writer)->startWriting());
    (*writer)->startSession(MediaTime::zero);
    AudioSampleBuffer silence;
    silence.presentationTime = MediaTime::zero;
    silence.sampleRate = 48000;
    silence.channelCount = 2;
    // One second of silence: 48000 frames at 48000 per second, all bytes zero.
    silence.data.assign(48000 * silence.bytesPerFrame(), 0);
    ASSERT_TRUE((*audio)->append(silence));
    ASSERT_TRUE((*writer)->finishWriting());

    const auto asset = Asset::open(path);
    ASSERT_TRUE(asset) << asset.error().description();
    // Shows that the file really holds a track, so the null snapper comes from the lack of video
    // and not from an empty file.
    ASSERT_FALSE(asset->tracks(MediaType::audio).empty());
    EXPECT_EQ(makeVideoFrameSnapper(*asset, asset->duration()), nullptr);
}

} // namespace
} // namespace tw::test
