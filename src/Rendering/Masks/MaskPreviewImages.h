#pragma once

#include "Platform/Image/ImageTypes.h"
#include "Rendering/Masks/GreyImage.h"
#include "Rendering/Masks/MaskShape.h"

#include <optional>

namespace tw {

// The editor overlay's CPU coverage of a shape mask: 255 fully covered, 0 not,
// each pixel ⌊k · 255 + 0.5⌋ of the same coverage the shape kernel uses. Lengths
// in picture heights, aspect = picture width / height. None for a zero size.
std::optional<GreyImage> shapeMaskPreviewImage(MaskShape shape, bool invert, int width, int height, Float2 centre,
                                               Float2 halfSize, float rotation, float feather, float aspect);

// 255 - v in every pixel; none for an empty image.
std::optional<GreyImage> invertedMaskImage(const GreyImage& image);

} // namespace tw
