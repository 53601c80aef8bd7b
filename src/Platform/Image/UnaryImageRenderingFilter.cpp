/*
 * Asks the subclass for its kernel name and parameters, and hands them to applyKernel only once
 * input and parameters pass the checks.
 */
#include "Platform/Image/UnaryImageRenderingFilter.h"

#include "Platform/Image/Filters.h"
#include "Platform/Image/ToneMath.h"

namespace tw {

Image UnaryImageRenderingFilter::outputImage() const {
    if (!inputImage) return {};
    KernelParams params = parameters();
    if (!tone::allFinite(params)) return inputImage;
    return applyKernel(fragmentFunctionName(), {inputImage}, std::move(params), inputImage.size(), outputPixelFormat);
}

} // namespace tw
