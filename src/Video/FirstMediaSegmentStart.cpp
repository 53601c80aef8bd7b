/*
 * Takes the first non-empty segment in list order, without comparing times, and turns a
 * non-numeric or negative start into zero.
 */
#include "Video/FirstMediaSegmentStart.h"

#include <algorithm>

namespace tw {

MediaTime firstMediaSegmentStart(const AssetTrack& track) {
    const auto media = std::ranges::find_if(track.segments, [](const EditSegment& s) { return !s.isEmpty; });
    if (media == track.segments.end()) return MediaTime::zero;
    const MediaTime& start = media->target.start;
    return start.isNumeric() && start > MediaTime::zero ? start : MediaTime::zero;
}

} // namespace tw
