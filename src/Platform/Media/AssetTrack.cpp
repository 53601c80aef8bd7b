#include "Platform/Media/AssetTrack.h"

#include "Platform/Media/MediaPixelOrientation.h"

#include <cmath>

namespace tw {

MediaSize AssetTrack::displaySize() const {
    const MediaSize s = preferredTransform.applyToSize(naturalSize);
    return {std::abs(s.width), std::abs(s.height)};
}

MediaSize AssetTrack::uprightSize() const { return movesWholePixels(preferredTransform) ? displaySize() : naturalSize; }

} // namespace tw
