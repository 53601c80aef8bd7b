#pragma once

#include "Platform/Media/Asset.h"

namespace tw {

// The first video track's nominal frame rate; 30 for an asset without video
// or with a rate of 1 or less, which no usable clip has.
float nominalFrameRate(const Asset& asset);

} // namespace tw
