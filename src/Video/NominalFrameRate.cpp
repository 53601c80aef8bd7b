/*
 * Takes the frame rate from the first video track; a NaN rate fails the comparison and gives 30
 * too.
 */
#include "Video/NominalFrameRate.h"

namespace tw {

float nominalFrameRate(const Asset& asset) {
    const auto videos = asset.tracks(MediaType::video);
    if (videos.empty()) return 30;
    const float rate = videos.front().nominalFrameRate;
    return rate > 1 ? rate : 30;
}

} // namespace tw
