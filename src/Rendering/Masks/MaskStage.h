#pragma once

#include "Platform/Image/Image.h"
#include "Rendering/Masks/BrushRasterCache.h"
#include "Rendering/Masks/LocalAdjustments.h"
#include "Rendering/Masks/Mask.h"

#include <span>

namespace tw {

// The masks stage of the render chain: every enabled, non-neutral mask in list
// order, each on the previous one's output (shapes by the shape kernel, brushes
// by their cached coverage image). Masks must already be in this image's frame
// (the crop stage maps them). Feather is capped at 0.7. A mask whose filter
// yields nothing leaves the picture as it was; with nothing to apply the
// incoming image itself comes back. `tintRows` is the white-balance filter's
// tint matrix (see TintRowsProvider).
Image applyMasks(const Image& image, std::span<const Mask> masks, const TintRowsProvider& tintRows,
                 BrushRasterCache& brushCache = BrushRasterCache::shared());

} // namespace tw
