#pragma once

#include "Platform/Image/Image.h"

namespace tw {

// The scratch overlay stretched over a picture of `size`, as the Screen blend
// samples both images in normalised coordinates. The overlay itself when the
// sizes match. Otherwise the bilinear resample, rendered once per overlay and
// size (the two most recent sizes are kept: a preview and an export), behind a
// copy node "fittedOverlay" whose output, like the resample node it replaces,
// is rounded to the render's working format.
Image fittedScratchOverlay(const Image& overlay, ImageSize size);

} // namespace tw
