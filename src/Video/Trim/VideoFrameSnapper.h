#pragma once

#include "Platform/Foundation/MediaTime.h"

#include <cstddef>
#include <memory>
#include <optional>
#include <vector>

namespace tw {

// Moves trim handles and the trim playhead onto the frame boundaries of a
// clip's video track. Frame times come from the track's own samples when its
// edit list maps them plainly onto the clip, else from a fixed frame duration.
// Immutable once made, so any thread may use a shared one.
//
// Times are clip times of epoch 0 (drop a looping player's pass count first).
// Every result lies within 0...fileDuration, except that a time taken from the
// samples is bounded below only.
class VideoFrameSnapper {
public:
    // What the snapper needs of the clip's first video track; the media layer
    // reads it from the asset.
    struct Track {
        int trackID = 0;
        // The presentation times of the track's samples on its media timeline,
        // in presentation order; none when the track gives no sample cursors.
        std::shared_ptr<const std::vector<MediaTime>> sampleTimes;
        // Clip time minus media time, when the edit list is a single non-empty
        // segment played at its own speed; none for any other edit list.
        std::optional<MediaTime> simpleMediaOffset;
        float nominalFrameRate = 0;
        // Stands in for one frame when the nominal rate gives none.
        MediaTime minFrameDuration = MediaTime::invalid;
    };

    static std::shared_ptr<const VideoFrameSnapper> make(Track track, const MediaTime& duration);

    const Track& track() const { return track_; }
    bool usesCursor() const { return usesCursor_; }
    const MediaTime& mediaOffset() const { return mediaOffset_; }
    const MediaTime& frameDuration() const { return frameDuration_; }
    const MediaTime& fileDuration() const { return fileDuration_; }

    // The start of the frame that shows at `time`.
    MediaTime snap(const MediaTime& time) const;
    // The start of the frame after the one that shows at `time`.
    MediaTime nextFrameStart(const MediaTime& time) const;
    // The start of the frame that shows just before `time`.
    MediaTime previousFrameStart(const MediaTime& time) const;

private:
    VideoFrameSnapper(Track track, bool usesCursor, MediaTime mediaOffset, MediaTime frameDuration,
                      MediaTime fileDuration);

    MediaTime clampedToFile(const MediaTime& time) const;
    // The sample that shows at a clip time, as a sample cursor would find it:
    // the first for times before it, the last for times after it.
    std::optional<std::size_t> sampleAt(const MediaTime& clipTime) const;
    // Without samples: frames as multiples of frameDuration from zero.
    double framePosition(const MediaTime& clampedTime) const;
    MediaTime gridTime(double index, const MediaTime& clampedTime) const;
    MediaTime gridFrameStart(const MediaTime& clampedTime) const;
    MediaTime gridFrameStartBefore(const MediaTime& clampedTime) const;

    Track track_;
    bool usesCursor_;
    MediaTime mediaOffset_;
    MediaTime frameDuration_;
    MediaTime fileDuration_;
};

} // namespace tw
