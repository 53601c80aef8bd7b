#pragma once

#include "Platform/Image/Image.h"
#include "Rendering/Crop/CropState.h"
#include "Rendering/Crop/StabilizationWarp.h"
#include "Rendering/Masks/Mask.h"

#include <cstdint>
#include <optional>
#include <span>
#include <vector>

namespace tw {

// Pixel budgets of the crop stage's callers.
inline constexpr std::int64_t kPreviewPixelBudget = 921'600;
inline constexpr std::int64_t kCroppedImagePixelBudget = 2'000'000;

struct CroppedFrame {
    Image image;
    std::vector<Mask> masks; // in the cropped frame
};

// The first stage of the render chain: warps the image by the crop (and a video
// frame's stabilisation) and carries the masks into the cropped frame. The
// output is the crop's even pixel size, scaled down to `pixelBudget` pixels
// unless `unlimited`. An identity crop without a warp returns the image and
// masks as they are; an identity crop with a warp still warps.
CroppedFrame applyCrop(const CropState& crop, const Image& image, std::span<const Mask> masks,
                       std::int64_t pixelBudget, bool unlimited,
                       const std::optional<StabilizationWarp>& stabilization = std::nullopt);

} // namespace tw
