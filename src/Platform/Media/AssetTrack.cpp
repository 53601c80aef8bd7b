#include "Platform/Media/AssetTrack.h"

#include <cmath>

namespace tw {

MediaSize AssetTrack::displaySize() const {
    const MediaSize s = preferredTransform.applyToSize(naturalSize);
    return {std::abs(s.width), std::abs(s.height)};
}

} // namespace tw
