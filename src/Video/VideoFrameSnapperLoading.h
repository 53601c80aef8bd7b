#pragma once

#include "Platform/Media/Asset.h"
#include "Video/Trim/VideoFrameSnapper.h"

#include <memory>

namespace tw {

// A snapper for the asset's first video track over a clip of `duration`; none
// for an asset without video, whose trim controls then move by a fixed step.
// Reads the track's sample table once when the track gives sample cursors and
// its edit list maps them plainly onto the clip.
std::shared_ptr<const VideoFrameSnapper> makeVideoFrameSnapper(const Asset& asset, const MediaTime& duration);

} // namespace tw
