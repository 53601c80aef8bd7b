#pragma once

#include "Video/ExportOptions/VideoQuality.h"
#include "Video/ExportOptions/VideoSize.h"

#include <optional>
#include <span>

namespace tw {

// Fits a size into a quality's box (long side along the source's long side),
// never upscaling; then, when `cap` is below the larger side, sets that side
// to the cap keeping the source aspect; then rounds each side down to an even
// number of at least 2. `original` keeps the source before the cap. A size
// with a side that is not positive comes back unchanged, unrounded.
VideoSize fittedSize(VideoQuality quality, std::optional<double> cap, VideoSize size);

// `original` when listed, else the last entry; none for an empty list.
std::optional<VideoQuality> bestAvailable(std::span<const VideoQuality> qualities);

} // namespace tw
