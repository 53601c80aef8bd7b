/*
 * Finds the frame boundary at, after or before a clip time. Each request is clamped to the file
 * and then takes one of two paths: a binary search in the track's sample times, or arithmetic on a
 * grid of equal frames starting at zero. The factory settles the offset, the frame duration and
 * whether samples may be used, and the lookups only read that state. sampleAt returning nothing is
 * what sends a lookup to the grid.
 */
#include "Video/Trim/VideoFrameSnapper.h"

#include <algorithm>
#include <cmath>
#include <limits>
#include <utility>

namespace tw {

namespace {

// Fine enough to hold uneven rates closely: at 29.97 frames per second a frame is 20020 ticks.
constexpr std::int32_t kFrameDurationTimescale = 600000;
// Absorbs the rounding of a time that sits on a boundary but reads a hair short of it.
constexpr double kBoundarySlack = 0.0001;
constexpr MediaTime kJustBefore = MediaTime::make(1, kFrameDurationTimescale);
constexpr MediaTime kFallbackFrameDuration = MediaTime::make(1, 30);

bool isPositive(const MediaTime& time) { return time.isNumeric() && time > MediaTime::zero; }

// Prefers the nominal rate, then the track's minimum duration, then 1/30 second, so the result is
// positive and framePosition can divide by it.
MediaTime frameDurationOf(const VideoFrameSnapper::Track& track) {
    if (track.nominalFrameRate > 0) {
        const MediaTime fromRate =
            MediaTime::makeWithSeconds(1.0 / static_cast<double>(track.nominalFrameRate), kFrameDurationTimescale);
        if (isPositive(fromRate)) return fromRate;
    }
    // A zero or missing minimum would leave the frame grid without a step.
    return isPositive(track.minFrameDuration) ? track.minFrameDuration : kFallbackFrameDuration;
}

} // namespace

VideoFrameSnapper::VideoFrameSnapper(Track track, bool usesCursor, MediaTime mediaOffset, MediaTime frameDuration,
                                     MediaTime fileDuration)
    : track_(std::move(track)),
      usesCursor_(usesCursor),
      mediaOffset_(mediaOffset),
      frameDuration_(frameDuration),
      fileDuration_(fileDuration) {}

std::shared_ptr<const VideoFrameSnapper> VideoFrameSnapper::make(Track track, const MediaTime& duration) {
    const bool offsetIsNumeric = track.simpleMediaOffset && track.simpleMediaOffset->isNumeric();
    // Samples are on the media timeline, so without a numeric offset they cannot be placed on the
    // clip and the grid is used.
    const bool usesCursor = track.sampleTimes != nullptr && offsetIsNumeric;
    const MediaTime offset = offsetIsNumeric ? *track.simpleMediaOffset : MediaTime::zero;
    // Offset and frame duration are taken out of the track before it is moved into the snapper
    // below.
    const MediaTime frameDuration = frameDurationOf(track);
    return std::shared_ptr<const VideoFrameSnapper>(
        new VideoFrameSnapper(std::move(track), usesCursor, offset, frameDuration, duration));
}

MediaTime VideoFrameSnapper::clampedToFile(const MediaTime& time) const {
    return MediaTime::minimum(MediaTime::maximum(time, MediaTime::zero), fileDuration_);
}

std::optional<std::size_t> VideoFrameSnapper::sampleAt(const MediaTime& clipTime) const {
    if (!usesCursor_ || track_.sampleTimes->empty()) return std::nullopt;
    const MediaTime mediaTime = clipTime - mediaOffset_;
    if (!mediaTime.isNumeric()) return std::nullopt;
    const auto& times = *track_.sampleTimes;
    // Finds the first sample later than the time; the one before it is showing. With samples at 0,
    // 1/30 and 2/30, a time of 0.05 finds index 2 and returns 1. The times must be in ascending
    // order.
    const auto after = std::upper_bound(times.begin(), times.end(), mediaTime);
    return after == times.begin() ? 0 : static_cast<std::size_t>(after - times.begin()) - 1;
}

double VideoFrameSnapper::framePosition(const MediaTime& clampedTime) const {
    return clampedTime.seconds() / frameDuration_.seconds();
}

// Turns a frame index into a time. The index is clamped before the cast because converting a
// double outside the int32 range is undefined; this also turns -1, the step back from frame zero,
// into 0.
MediaTime VideoFrameSnapper::gridTime(double index, const MediaTime& clampedTime) const {
    if (!std::isfinite(index)) return clampedTime;
    constexpr double kLastIndex = std::numeric_limits<std::int32_t>::max();
    return frameDuration_ * static_cast<std::int32_t>(std::clamp(index, 0.0, kLastIndex));
}

// With 1/30 second frames, 0.033333 reads as position 0.99999, and the slack lifts it to frame 1
// instead of leaving it in frame 0.
MediaTime VideoFrameSnapper::gridFrameStart(const MediaTime& clampedTime) const {
    return gridTime(std::floor(framePosition(clampedTime) + kBoundarySlack), clampedTime);
}

// Position 3.00001 counts as standing on boundary 3 and gives 2, while 3.5 lies inside frame 3 and
// gives 3.
MediaTime VideoFrameSnapper::gridFrameStartBefore(const MediaTime& clampedTime) const {
    const double position = framePosition(clampedTime);
    const double index = std::floor(position + kBoundarySlack);
    // A time that snaps onto a boundary (or lies a hair past it) stands at that
    // boundary, so the frame before it is the previous one. Stepping back by a
    // fixed tiny time instead would land inside the slack and stay put.
    return gridTime(position - index < kBoundarySlack ? index - 1 : index, clampedTime);
}

MediaTime VideoFrameSnapper::snap(const MediaTime& time) const {
    const MediaTime clamped = clampedToFile(time);
    // A negative offset can put the first sample before the clip's start, so the result is held at
    // zero.
    if (const auto sample = sampleAt(clamped))
        return MediaTime::maximum((*track_.sampleTimes)[*sample] + mediaOffset_, MediaTime::zero);
    return gridFrameStart(clamped);
}

MediaTime VideoFrameSnapper::nextFrameStart(const MediaTime& time) const {
    const MediaTime clamped = clampedToFile(time);
    if (const auto sample = sampleAt(clamped)) {
        const auto& times = *track_.sampleTimes;
        const std::size_t next = *sample + 1;
        // Samples sharing a time stamp give no later frame to move to.
        if (next < times.size() && times[next] > times[*sample])
            return MediaTime::minimum(times[next] + mediaOffset_, fileDuration_);
        // After the last sample there is no further frame, so the move ends at the end of the
        // file.
        return fileDuration_;
    }
    return MediaTime::minimum(gridFrameStart(clamped) + frameDuration_, fileDuration_);
}

// With samples, one tick back from a boundary falls in the preceding frame, and snapping finds its
// start. The grid starts from the original time instead, since one tick is smaller than its slack.
MediaTime VideoFrameSnapper::previousFrameStart(const MediaTime& time) const {
    const MediaTime justBefore = time - kJustBefore;
    if (sampleAt(clampedToFile(justBefore))) return snap(justBefore);
    return gridFrameStartBefore(clampedToFile(time));
}

} // namespace tw
