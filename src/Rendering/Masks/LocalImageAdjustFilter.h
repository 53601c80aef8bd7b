#pragma once

#include "Platform/Image/Image.h"
#include "Rendering/Masks/LocalAdjustments.h"

#include <optional>

namespace tw {

// Applies local adjustments by a coverage image (grey, 1 fully inside), which
// may have any size: the kernel samples it over the whole picture.
struct LocalImageAdjustFilter {
    PixelFormat outputPixelFormat = PixelFormat::unspecified;
    Image inputImage;
    Image maskImage;
    bool invert = false;
    LocalAdjustments adjustments;
    TintRowsProvider tintRows;

    // No input: nothing. No mask image or neutral adjustments: the input itself.
    std::optional<Image> outputImage() const;
};

} // namespace tw
