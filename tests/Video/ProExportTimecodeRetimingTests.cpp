/*
 * Checks how a timecode sample is moved to the start of an export range. Each case goes through
 * retimeTimecodeSample with one fixed range, and the counter bytes, the time and, for moved
 * samples, the duration are compared. A sample that is of another subtype, too short or already at
 * the start must come back with the same bytes and time.
 */
#include "Video/ProExportTimecodeRetiming.h"

#include <gtest/gtest.h>

#include <memory>

namespace tw {
namespace {

// The 100 s duration reaches far past the 9 s range end, so a moved sample must be cut as well as
// shifted. With quanta 25 one frame lasts 1/25 s.
MediaSample timecodeSample(std::string subType, std::vector<std::uint8_t> data, MediaTime time, std::uint32_t flags = 0,
                           int quanta = 25) {
    auto format = std::make_shared<FormatDescription>();
    format->mediaType = MediaType::timecode;
    format->mediaSubType = std::move(subType);
    format->timecode = TimecodeFormat{flags, quanta, 1, quanta};
    MediaSample sample;
    sample.presentationTime = time;
    sample.duration = MediaTime::make(100, 1);
    sample.data = std::move(data);
    sample.format = format;
    return sample;
}

const MediaTimeRange kRange = MediaTimeRange::fromStartEnd(MediaTime::make(5, 1), MediaTime::make(9, 1));

TEST(ProExportTimecodeRetimingTest, AdvancesTheCounterByTheSkippedFrames) {
    struct Case {
        const char* name;
        MediaSample sample;
        std::vector<std::uint8_t> expected;
        bool moved;
    };
    // Counters are big-endian: {0, 0, 0, 10} is 10, and 10 + 2 s x 25 = 60. In the tc64 case 256 +
    // 1 s x 25 = 281, written as 1, 25.
    const std::vector<Case> cases = {
        {"tmcd 2 s before the start at 25 fps gains 50",
         timecodeSample("tmcd", {0, 0, 0, 10}, MediaTime::make(3, 1)), {0, 0, 0, 60}, true},
        {"tc64 counters are 8 bytes", timecodeSample("tc64", {0, 0, 0, 0, 0, 0, 1, 0}, MediaTime::make(4, 1)),
         {0, 0, 0, 0, 0, 0, 1, 25}, true},
        {"a day's end wraps with the 24-hour flag",
         // 2,159,998 + 50 frames is one day (2,160,000 at 25 fps) and 48 frames.
         timecodeSample("tmcd", {0, 0x20, 0xf5, 0x7e}, MediaTime::make(3, 1), TimecodeFormat::twentyFourHourMax),
         {0, 0, 0, 48}, true},
        {"other subtypes pass", timecodeSample("abcd", {0, 0, 0, 10}, MediaTime::make(3, 1)), {0, 0, 0, 10}, false},
        {"a short buffer passes", timecodeSample("tmcd", {0, 10}, MediaTime::make(3, 1)), {0, 10}, false},
        {"a sample at the start passes", timecodeSample("tmcd", {0, 0, 0, 10}, MediaTime::make(5, 1)), {0, 0, 0, 10},
         false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        MediaSample retimed = retimeTimecodeSample(c.sample, kRange);
        EXPECT_EQ(retimed.data, c.expected);
        EXPECT_EQ(retimed.presentationTime, c.moved ? kRange.start : c.sample.presentationTime);
        if (c.moved) {
            EXPECT_EQ(retimed.duration, kRange.duration) << "ends at the range end";
            EXPECT_FALSE(retimed.decodeTime.isValid());
        }
    }
}

} // namespace
} // namespace tw
