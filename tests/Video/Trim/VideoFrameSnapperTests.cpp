/*
 * Pins how times are moved onto the frame starts of a clip. A snapper works in one of two ways: it
 * follows the track's sample times, shifted by the offset of a plain edit, or it falls back to an
 * even grid of frame durations counted from zero. Small factories build one snapper for each
 * situation, and a table runs snap, next and previous against them. Further tests cover how the
 * frame duration is chosen and when the sample times are used at all.
 */
#include "Video/Trim/VideoFrameSnapper.h"

#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <ostream>
#include <string>

namespace tw {
namespace {

MediaTime at(std::int64_t value, std::int32_t timescale) { return MediaTime::make(value, timescale); }
MediaTime frames30(std::int64_t count) { return at(count, 30); }

// No sample cursors: a plain 30 fps grid over a 10 s clip.
std::shared_ptr<const VideoFrameSnapper> grid30() {
    // Without sampleTimes the snapper has only the rate to go by. Ten seconds hold 300 frames, so
    // the last one starts at 299/30 and 10 s is itself a grid boundary, which is why snapping past
    // the end gives 10 s here.
    VideoFrameSnapper::Track track;
    track.nominalFrameRate = 30;
    return VideoFrameSnapper::make(track, at(10, 1));
}

// The grid over a clip that ends between two frame boundaries.
std::shared_ptr<const VideoFrameSnapper> grid30EndingMidFrame() {
    // The clip lasts 10.01 s, so frame 300 starts at 10 s and is cut off after a hundredth of a
    // second. Snapping the end goes back to 10 s, while the next start after 10 s would be 10.033
    // s and is held to the end of the clip.
    VideoFrameSnapper::Track track;
    track.nominalFrameRate = 30;
    return VideoFrameSnapper::make(track, at(1001, 100));
}

// The table is shared and const, so copies of a Track point to the same samples.
std::shared_ptr<const std::vector<MediaTime>> times(std::vector<MediaTime> values) {
    return std::make_shared<const std::vector<MediaTime>>(std::move(values));
}

// 25 fps samples stored from 0.08 s on, with an edit that shows them from 0:
// what reordered frames leave behind. The clip holds 10 frames.
std::shared_ptr<const VideoFrameSnapper> delayedMedia25() {
    std::vector<MediaTime> samples;
    // Samples are 512/12800 = 0.04 s apart, the first at 1024/12800 = 0.08 s.
    for (int i = 0; i < 10; ++i) samples.push_back(at(1024 + 512 * i, 12800));
    VideoFrameSnapper::Track track;
    track.sampleTimes = times(std::move(samples));
    // The offset is added to a sample's time to get its time on the clip: 0.08 s - 0.08 s = 0, so
    // sample i is shown from i/25.
    track.simpleMediaOffset = at(-1024, 12800);
    track.nominalFrameRate = 25;
    return VideoFrameSnapper::make(track, at(10, 25));
}

// Irregular samples that no grid describes, shown from 0.5 s on the clip.
std::shared_ptr<const VideoFrameSnapper> irregularFromHalfSecond() {
    VideoFrameSnapper::Track track;
    // With the half-second offset these are shown from 0.50, 0.54, 0.60 and 0.68 s, and the last
    // one lasts until the clip ends at 0.80 s. None of the gaps is 1/30 s, so an answer taken from
    // the nominal rate would stand out.
    track.sampleTimes = times({at(0, 100), at(4, 100), at(10, 100), at(18, 100)});
    track.simpleMediaOffset = at(1, 2);
    track.nominalFrameRate = 30;
    return VideoFrameSnapper::make(track, at(80, 100));
}

// The first sample sits before the start of the edit that shows the media.
std::shared_ptr<const VideoFrameSnapper> sampleBeforeTheEdit() {
    VideoFrameSnapper::Track track;
    // On the clip these fall at -2/30, 0 and 1/30. Snapping zero must give zero, never the
    // negative start, and the next frame after zero is 1/30.
    track.sampleTimes = times({at(0, 30), at(2, 30), at(3, 30)});
    track.simpleMediaOffset = at(-2, 30);
    track.nominalFrameRate = 30;
    return VideoFrameSnapper::make(track, at(2, 30));
}

enum class Op { snap, next, previous };

struct SnapCase {
    const char* name;
    // A factory and not a finished snapper, so each snapper is built inside its own test and not
    // while the table is set up.
    std::function<std::shared_ptr<const VideoFrameSnapper>()> snapper;
    Op op;
    MediaTime time;
    MediaTime expected;
};

void PrintTo(const SnapCase& c, std::ostream* out) { *out << c.name; }

class VideoFrameSnapping : public testing::TestWithParam<SnapCase> {};

TEST_P(VideoFrameSnapping, LandsOnFrameStarts) {
    const SnapCase& c = GetParam();
    const auto snapper = c.snapper();
    // Snap gives the start of the frame that holds the time. Previous depends on where the time
    // lies: from a boundary it goes to the frame before (2 s gives frame 59), from inside a frame
    // to that frame's own start (2.05 s gives frame 61).
    const MediaTime result = c.op == Op::snap   ? snapper->snap(c.time)
                             : c.op == Op::next ? snapper->nextFrameStart(c.time)
                                                : snapper->previousFrameStart(c.time);
    // The result is streamed so that a failure also shows the time through its own printer.
    EXPECT_EQ(result, c.expected) << result;
}

// On the grid 2.05 s is frame 61.5 and snaps to 61. A frame lasts about 33333 µs, so the boundary
// tolerance is about 3.3 µs: 1 µs before 2 s counts as 2 s, 10 µs before is still frame 59. The
// two modes differ past the end: the grid gives the duration when that is a boundary, the samples
// give the last frame's start, 9/25. Next gives the end of the clip in both modes once no later
// frame exists.
INSTANTIATE_TEST_SUITE_P(
    Cases, VideoFrameSnapping,
    testing::Values(
        SnapCase{"GridBoundaryStays", grid30, Op::snap, at(2, 1), at(2, 1)},
        SnapCase{"GridMidFrame", grid30, Op::snap, at(2050, 1000), frames30(61)},
        // Within a ten-thousandth of a frame counts as on the boundary...
        SnapCase{"GridHairBeforeBoundary", grid30, Op::snap, at(2, 1) - at(1, 1000000), at(2, 1)},
        // ...but further off still belongs to the frame before.
        SnapCase{"GridJustBeforeBoundary", grid30, Op::snap, at(2, 1) - at(1, 100000), frames30(59)},
        SnapCase{"GridBeforeZero", grid30, Op::snap, at(-3, 1), MediaTime::zero},
        SnapCase{"GridPastTheEnd", grid30, Op::snap, at(11, 1), at(10, 1)},
        SnapCase{"GridNegativeInfinity", grid30, Op::snap, MediaTime::negativeInfinity, MediaTime::zero},
        SnapCase{"GridNext", grid30, Op::next, at(2, 1), frames30(61)},
        SnapCase{"GridNextAtLastFrame", grid30, Op::next, at(9990, 1000), at(10, 1)},
        SnapCase{"GridNextPastTheEnd", grid30, Op::next, at(20, 1), at(10, 1)},
        SnapCase{"GridPreviousOfBoundary", grid30, Op::previous, at(2, 1), frames30(59)},
        SnapCase{"GridPreviousMidFrame", grid30, Op::previous, at(2050, 1000), frames30(61)},
        SnapCase{"GridPreviousOfZero", grid30, Op::previous, MediaTime::zero, MediaTime::zero},
        SnapCase{"GridPreviousOfFirstBoundary", grid30, Op::previous, frames30(1), MediaTime::zero},
        // A boundary that reads a hair off (a rounded player time) still steps back one frame.
        SnapCase{"GridPreviousHairBeforeBoundary", grid30, Op::previous, at(2, 1) - at(1, 1000000), frames30(59)},
        SnapCase{"GridPreviousHairAfterBoundary", grid30, Op::previous, at(2, 1) + at(1, 1000000), frames30(59)},
        SnapCase{"GridPreviousPastTheEnd", grid30, Op::previous, at(12, 1), frames30(299)},
        SnapCase{"GridEndMidFrameSnapsBack", grid30EndingMidFrame, Op::snap, at(1001, 100), at(10, 1)},
        SnapCase{"GridEndMidFrameNextStopsAtEnd", grid30EndingMidFrame, Op::next, at(10, 1), at(1001, 100)},

        SnapCase{"CursorMidFrame", delayedMedia25, Op::snap, at(130, 1000), at(3, 25)},
        SnapCase{"CursorBoundary", delayedMedia25, Op::snap, at(3, 25), at(3, 25)},
        SnapCase{"CursorBeforeZero", delayedMedia25, Op::snap, at(-1, 1), MediaTime::zero},
        SnapCase{"CursorPastTheEnd", delayedMedia25, Op::snap, at(5, 1), at(9, 25)},
        SnapCase{"CursorNext", delayedMedia25, Op::next, at(3, 25), at(4, 25)},
        SnapCase{"CursorNextFromLastFrame", delayedMedia25, Op::next, at(9, 25), at(10, 25)},
        SnapCase{"CursorPrevious", delayedMedia25, Op::previous, at(3, 25), at(2, 25)},
        SnapCase{"CursorPreviousOfZero", delayedMedia25, Op::previous, MediaTime::zero, MediaTime::zero},

        SnapCase{"IrregularFollowsSamples", irregularFromHalfSecond, Op::snap, at(63, 100), at(60, 100)},
        SnapCase{"IrregularNext", irregularFromHalfSecond, Op::next, at(55, 100), at(60, 100)},
        SnapCase{"IrregularPrevious", irregularFromHalfSecond, Op::previous, at(60, 100), at(54, 100)},
        SnapCase{"IrregularNextOfLastIsTheEnd", irregularFromHalfSecond, Op::next, at(70, 100), at(80, 100)},
        // Before the first shown frame the first sample's start is the answer,
        // however far it lies ahead.
        SnapCase{"IrregularBeforeFirstFrame", irregularFromHalfSecond, Op::snap, at(20, 100), at(50, 100)},
        SnapCase{"EarlySampleClampedToZero", sampleBeforeTheEdit, Op::snap, MediaTime::zero, MediaTime::zero},
        SnapCase{"EarlySampleNext", sampleBeforeTheEdit, Op::next, MediaTime::zero, at(1, 30)}),
    [](const auto& testCase) { return std::string(testCase.param.name); });

// The timescale of expected matters as well as its instant, since the test compares both.
struct FrameDurationCase {
    const char* name;
    float rate;
    MediaTime minFrameDuration;
    MediaTime expected;
};

void PrintTo(const FrameDurationCase& c, std::ostream* out) { *out << c.name; }

class VideoFrameSnapperFrameDuration : public testing::TestWithParam<FrameDurationCase> {};

TEST_P(VideoFrameSnapperFrameDuration, ComesFromRateThenMinimumThenThirtyFps) {
    const FrameDurationCase& c = GetParam();
    VideoFrameSnapper::Track track;
    // Both sources are set in every row, so a row shows which one wins: Rate30 also offers 1/25
    // and must ignore it.
    track.nominalFrameRate = c.rate;
    track.minFrameDuration = c.minFrameDuration;
    const auto snapper = VideoFrameSnapper::make(track, at(10, 1));
    EXPECT_EQ(snapper->frameDuration(), c.expected);
    // Equality compares instants, so 1/30 would pass for 20000/600000 without this check.
    EXPECT_EQ(snapper->frameDuration().timescale, c.expected.timescale);
    // A frame past zero lands on the grid, so no frame duration stalls it.
    EXPECT_EQ(snapper->nextFrameStart(MediaTime::zero), c.expected);
}

// A usable rate becomes whole ticks of 1/600000 s: 600000 / 30 = 20000, and 30000/1001 gives
// 20020. A rate of 1e30 would round to zero ticks, so like zero, negative and NaN rates it gives
// way to the minimum duration. That one is kept on its own timescale, as 512/12800 shows. If it is
// zero or invalid too, 1/30 is used.
INSTANTIATE_TEST_SUITE_P(
    Cases, VideoFrameSnapperFrameDuration,
    testing::Values(FrameDurationCase{"Rate30", 30, at(1, 25), at(20000, 600000)},
                    FrameDurationCase{"Rate2997", 30000.0f / 1001, MediaTime::invalid, at(20020, 600000)},
                    FrameDurationCase{"Rate24", 24, MediaTime::invalid, at(25000, 600000)},
                    FrameDurationCase{"NoRateUsesMinimum", 0, at(512, 12800), at(512, 12800)},
                    FrameDurationCase{"NaNRateUsesMinimum", std::nanf(""), at(1, 50), at(1, 50)},
                    FrameDurationCase{"HugeRateUsesMinimum", 1e30f, at(1, 50), at(1, 50)},
                    FrameDurationCase{"NothingKnown", 0, MediaTime::invalid, at(1, 30)},
                    FrameDurationCase{"ZeroMinimum", -5, at(0, 600), at(1, 30)}),
    [](const auto& testCase) { return std::string(testCase.param.name); });

TEST(VideoFrameSnapper, UsesTheCursorOnlyForAPlainEditWithSamples) {
    VideoFrameSnapper::Track plain;
    plain.trackID = 3;
    plain.sampleTimes = times({at(0, 30), at(1, 30)});
    plain.simpleMediaOffset = at(1, 10);
    // The baseline that has everything the cursor needs; the tracks below each take one condition
    // away from a copy of it.
    const auto cursor = VideoFrameSnapper::make(plain, at(5, 1));
    EXPECT_TRUE(cursor->usesCursor());
    EXPECT_EQ(cursor->mediaOffset(), at(1, 10));
    EXPECT_EQ(cursor->track().trackID, 3);
    EXPECT_EQ(cursor->fileDuration(), at(5, 1));

    VideoFrameSnapper::Track edited = plain;
    // No offset stands for an edit too complex to describe by a single shift.
    edited.simpleMediaOffset.reset();
    VideoFrameSnapper::Track noCursors = plain;
    noCursors.sampleTimes = nullptr;
    VideoFrameSnapper::Track unusableOffset = plain;
    // An offset that is present but not numeric must count as no offset.
    unusableOffset.simpleMediaOffset = MediaTime::indefinite;
    // Half a second tells the modes apart: it is frame 15 of the grid, whereas the samples, shown
    // from 3/30 and 4/30, would give 4/30.
    for (const auto& track : {edited, noCursors, unusableOffset}) {
        const auto snapper = VideoFrameSnapper::make(track, at(5, 1));
        EXPECT_FALSE(snapper->usesCursor());
        // On the 30 fps grid from zero, not on the samples.
        EXPECT_EQ(snapper->snap(at(1, 2)), at(1, 2));
    }
    // The offset of a plain edit is kept even without cursors to use it.
    EXPECT_EQ(VideoFrameSnapper::make(noCursors, at(5, 1))->mediaOffset(), at(1, 10));
    // Both a missing and an unusable offset are reported as zero, so callers get a time they can
    // add.
    EXPECT_EQ(VideoFrameSnapper::make(edited, at(5, 1))->mediaOffset(), MediaTime::zero);
    EXPECT_EQ(VideoFrameSnapper::make(unusableOffset, at(5, 1))->mediaOffset(), MediaTime::zero);
}

TEST(VideoFrameSnapper, EmptySampleTableFallsBackToTheGrid) {
    VideoFrameSnapper::Track track;
    // The table exists but is empty, unlike the null pointer above, so a null check alone would
    // not catch it.
    track.sampleTimes = times({});
    track.simpleMediaOffset = MediaTime::zero;
    track.nominalFrameRate = 25;
    const auto snapper = VideoFrameSnapper::make(track, at(4, 1));
    // 0.13 s is frame 3.25 at 25 fps, so it snaps to 3 and the next start is 4. The 30 fps default
    // would give 3/30 instead, so the track's own rate must be in use.
    EXPECT_EQ(snapper->snap(at(130, 1000)), at(3, 25));
    EXPECT_EQ(snapper->nextFrameStart(at(130, 1000)), at(4, 25));
}

} // namespace
} // namespace tw
