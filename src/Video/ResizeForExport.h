#pragma once

#include "Platform/Image/Image.h"

namespace tw {

// The export's downscale: an image already at the target size comes back as it
// is. When the source is more than 1.2 times the target along either side, a
// Lanczos scale to the target height goes first (sharper than one bilinear
// step over a large ratio) and a plain resize then lands on the exact size;
// otherwise the plain resize alone. A target side of at most 1 counts as 1.
Image resizeForExport(const Image& image, ImageSize target);

} // namespace tw
