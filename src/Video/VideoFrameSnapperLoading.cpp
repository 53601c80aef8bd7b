/*
 * Gathers what the frame snapper needs from an asset's first video track: the edit list offset,
 * the sample times and the frame rate figures. The sample table is walked only if the offset
 * exists, because the snapper ignores samples without one.
 */
#include "Video/VideoFrameSnapperLoading.h"

#include <limits>

namespace tw {

namespace {

std::optional<MediaTime> simpleMediaOffset(const std::vector<EditSegment>& segments) {
    if (segments.size() != 1) return std::nullopt;
    const EditSegment& only = segments.front();
    // A segment whose source and target lengths differ plays at another speed.
    if (only.isEmpty || only.source.duration != only.target.duration) return std::nullopt;
    // A segment playing media from 2 seconds at clip time 0 gives -2, so a sample at 2.5 shows at
    // 0.5.
    return only.target.start - only.source.start;
}

std::shared_ptr<const std::vector<MediaTime>> presentationTimes(const Asset& asset, int trackID) {
    constexpr MediaTime kBeforeEverySample = MediaTime::make(std::numeric_limits<std::int64_t>::min(), 1);
    auto cursor = asset.makeSampleCursor(trackID, kBeforeEverySample);
    if (!cursor) return nullptr;
    auto times = std::make_shared<std::vector<MediaTime>>();
    // The cursor already stands on a sample, so its time is stored before stepping. A step that
    // does not move exactly one sample ends the walk.
    do {
        times->push_back(cursor->presentationTimeStamp());
    } while (cursor->stepInPresentationOrder(1) == 1);
    return times;
}

} // namespace

std::shared_ptr<const VideoFrameSnapper> makeVideoFrameSnapper(const Asset& asset, const MediaTime& duration) {
    const auto videos = asset.tracks(MediaType::video);
    if (videos.empty()) return nullptr;
    const AssetTrack& first = videos.front();
    VideoFrameSnapper::Track track;
    track.trackID = first.trackID;
    track.simpleMediaOffset = simpleMediaOffset(first.segments);
    if (first.canProvideSampleCursors && track.simpleMediaOffset)
        track.sampleTimes = presentationTimes(asset, first.trackID);
    track.nominalFrameRate = first.nominalFrameRate;
    track.minFrameDuration = first.minFrameDuration;
    return VideoFrameSnapper::make(std::move(track), duration);
}

} // namespace tw
