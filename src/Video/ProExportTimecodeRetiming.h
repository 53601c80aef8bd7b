#pragma once

#include "Platform/Foundation/MediaTimeRange.h"
#include "Platform/Media/MediaSample.h"

namespace tw {

// A timecode sample that starts before the exported range is moved to the
// range start, its counter advanced by the frames skipped, so the new movie's
// timecode names the same frames as the source's. Anything it cannot read
// passes through unchanged.
MediaSample retimeTimecodeSample(MediaSample sample, const MediaTimeRange& range);

} // namespace tw
