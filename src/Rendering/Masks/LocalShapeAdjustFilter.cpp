/*
 * Adjusts a picture inside a parametric shape by packing the geometry, feather and adjustments
 * into the parameters of the shape kernel.
 */
#include "Rendering/Masks/LocalShapeAdjustFilter.h"

#include "Platform/Image/Filters.h"
#include "Rendering/Masks/LocalAdjustParams.h"
#include "Rendering/Masks/MaskKernels.h"

#include <algorithm>

namespace tw {

std::optional<Image> LocalShapeAdjustFilter::outputImage() const {
    if (!inputImage) return std::nullopt;
    if (adjustments.isNeutral()) return inputImage;
    registerMaskKernels();
    const ImageSize size = inputImage.size();
    KernelParams params = localAdjustParams(adjustments.kernelUniforms(tintRows));
    params["shape"] = Float4{geometry.centre[0], geometry.centre[1], geometry.halfSize[0], geometry.halfSize[1]};
    // The shape travels as its raw value in a float lane; shapeRegion rounds it back to an
    // integer.
    params["mods"] = Float4{geometry.rotation, feather, static_cast<float>(static_cast<std::uint32_t>(geometry.shape)),
                            invert ? 1.0f : 0.0f};
    // A 1500 x 1000 picture gives 1.5; the lower bound of 1 avoids dividing by zero.
    params["aspect"] = static_cast<float>(static_cast<double>(size.width) / std::max(size.height, 1));
    Image result = applyKernel(kMaskedShapeKernel, {inputImage}, std::move(params), size, outputPixelFormat);
    if (!result) return std::nullopt;
    return result;
}

} // namespace tw
