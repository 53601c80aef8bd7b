#include "Platform/Image/CoreImageUnaryFilter.h"

#include "Platform/Image/Filters.h"

namespace tw {

Image CoreImageUnaryFilter::outputImage() const {
    if (!inputImage) return {};
    const Image filtered = filter.outputImage(inputImage);
    if (!filtered) return {};
    const Image inputs[] = {inputImage};
    return coreImageStep(inputs, inputImage.size(), outputPixelFormat, ColorSpace::extendedLinearSRGB,
                         AlphaType::nonPremultiplied,
                         [&filtered](std::span<const Image>) -> std::optional<Image> { return filtered; });
}

} // namespace tw
