#pragma once

#include "Platform/Image/Image.h"
#include "Rendering/Masks/GreyImage.h"

#include <memory>

namespace tw {

// Fragment names of the local-adjustment kernels.
inline constexpr const char* kMaskedShapeKernel = "masked_local_adjust_shape_fragment";
inline constexpr const char* kMaskedImageKernel = "masked_local_adjust_image_fragment";
// Our own source node that turns a cached 8-bit brush raster into a grey image.
inline constexpr const char* kBrushBitmapKernel = "brush_mask_bitmap_source";

// Registers the three kernels in the shared registry, once per process.
void registerMaskKernels();

// A lazy grey image (r8Unorm, opaque) over an 8-bit raster. The node holds the
// raster itself (one byte a pixel), so a cached mask stays small; it is widened
// to working pixels only while a render reads it.
Image greyBitmapImage(std::shared_ptr<const GreyImage> bitmap);

} // namespace tw
