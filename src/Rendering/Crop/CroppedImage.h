#pragma once

#include "Platform/Image/PixelBuffer.h"
#include "Platform/Image/RenderContext.h"
#include "Rendering/Crop/CropState.h"

#include <optional>

namespace tw {

// The photo editor's cropped still: the stored pixels turned upright by their
// EXIF orientation (1...8; anything else counts as 1), cropped within
// kCroppedImagePixelBudget pixels and rendered. Pass the pixels as stored in the
// file (decoded without applying the orientation), or upright pixels with 1.
// None when there is nothing to render.
std::optional<PixelBuffer> renderCroppedImage(const PixelBuffer& storedPixels, int exifOrientation,
                                              const CropState& crop, RenderContext& context);

} // namespace tw
