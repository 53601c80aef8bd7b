#pragma once

#include "Platform/Image/Image.h"
#include "Rendering/Masks/LocalAdjustments.h"
#include "Rendering/Masks/MaskGeometry.h"

#include <optional>

namespace tw {

// Applies local adjustments inside a parametric shape; the kernel evaluates the
// shape's soft edge itself. Built afresh for every mask and every render.
struct LocalShapeAdjustFilter {
    PixelFormat outputPixelFormat = PixelFormat::unspecified;
    Image inputImage; // null: no input
    MaskGeometry geometry;
    float feather = 0.0f;
    bool invert = false;
    LocalAdjustments adjustments;
    TintRowsProvider tintRows; // the white-balance tint matrix; absent means no local tint

    // No input: nothing. Neutral adjustments: the input itself. Otherwise the
    // kernel's output at the input's size.
    std::optional<Image> outputImage() const;
};

} // namespace tw
