#pragma once

#include "Platform/Media/AssetTrack.h"

namespace tw {

// The clip time at which the track's first non-empty edit segment begins; zero
// when there is none or it begins at zero or earlier.
MediaTime firstMediaSegmentStart(const AssetTrack& track);

} // namespace tw
