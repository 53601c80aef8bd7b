#pragma once

#include "Platform/Foundation/MediaTimeRange.h"

namespace tw {

// One entry of a track's edit list: `target` is where it plays on the track's
// timeline, `source` the span of the media (sample) timeline it plays. An empty
// edit has an invalid source and only delays what follows.
struct EditSegment {
    MediaTimeRange source = MediaTimeRange::invalid;
    MediaTimeRange target;
    bool isEmpty = false;
};

} // namespace tw
