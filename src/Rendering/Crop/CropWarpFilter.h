#pragma once

#include "Platform/Image/Image.h"
#include "Rendering/Crop/Matrix3x3.h"
#include "Rendering/Crop/StabilizationWarp.h"

#include <optional>

namespace tw {

// Renders a crop (and a frame's stabilisation) as one warp: every output pixel
// samples the input where `matrix` (display to source) and then the
// stabilisation matrix send it. Built afresh for each render.
struct CropWarpFilter {
    PixelFormat outputPixelFormat = PixelFormat::unspecified;
    Image inputImage;
    Matrix3x3 matrix;
    std::optional<StabilizationWarp> stabilization;
    bool sharpResample = false;
    Size2D outputSize{0, 0};

    // No input: nothing. An output size under one pixel (or not a number): the
    // input itself, unwarped. Otherwise the warp at outputSize, sides cut toward zero.
    std::optional<Image> outputImage() const;
};

} // namespace tw
