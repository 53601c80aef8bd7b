#pragma once

#include "Platform/Foundation/MediaTime.h"

#include <cstdint>
#include <memory>
#include <vector>

namespace tw {

struct SampleTiming {
    MediaTime presentationTime;
    MediaTime decodeTime;
    MediaTime duration;
    bool isSync = false;
};

// A position in a track's samples, stepping in presentation order. Times are
// on the media (sample) timeline, before the edit list applies; the track's
// edit segments map them onto the track's timeline.
class SampleCursor {
public:
    // `samples` sorted by presentation time, not empty.
    SampleCursor(std::shared_ptr<const std::vector<SampleTiming>> samples, std::size_t index);

    const MediaTime& presentationTimeStamp() const { return current().presentationTime; }
    const MediaTime& decodeTimeStamp() const { return current().decodeTime; }
    const MediaTime& currentSampleDuration() const { return current().duration; }
    bool isSync() const { return current().isSync; }
    std::size_t index() const { return index_; }

    // Moves by up to `count` samples (negative: backwards) and returns how many
    // it moved; it stops at either end.
    std::int64_t stepInPresentationOrder(std::int64_t count);

private:
    const SampleTiming& current() const { return (*samples_)[index_]; }

    std::shared_ptr<const std::vector<SampleTiming>> samples_;
    std::size_t index_;
};

} // namespace tw
