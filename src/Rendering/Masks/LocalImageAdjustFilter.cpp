/*
 * Adjusts a picture through a coverage image by building a kernel node, or hands the input back
 * when there is nothing to apply.
 */
#include "Rendering/Masks/LocalImageAdjustFilter.h"

#include "Platform/Image/Filters.h"
#include "Rendering/Masks/LocalAdjustParams.h"
#include "Rendering/Masks/MaskKernels.h"

namespace tw {

std::optional<Image> LocalImageAdjustFilter::outputImage() const {
    if (!inputImage) return std::nullopt;
    // Without a mask image, `invert` has no effect either.
    if (!maskImage || adjustments.isNeutral()) return inputImage;
    registerMaskKernels();
    KernelParams params = localAdjustParams(adjustments.kernelUniforms(tintRows));
    // The kernel reads only the fourth lane and takes 0.5 or more as inverted.
    params["mods"] = Float4{0.0f, 0.0f, 0.0f, invert ? 1.0f : 0.0f};
    Image result =
        applyKernel(kMaskedImageKernel, {inputImage, maskImage}, std::move(params), inputImage.size(), outputPixelFormat);
    if (!result) return std::nullopt;
    return result;
}

} // namespace tw
