#pragma once

#include "Platform/Image/Image.h"

#include <string>

namespace tw {

// The framework's unary image-rendering filter base: one input image, one
// kernel by fragment-function name with the parameters the subclass gives, the
// output at the input's size in `outputPixelFormat` (the context's default
// unless set). The subclass registers its kernel before the first outputImage.
class UnaryImageRenderingFilter {
public:
    virtual ~UnaryImageRenderingFilter() = default;

    Image inputImage;
    PixelFormat outputPixelFormat = PixelFormat::unspecified;

    // None without an input. A parameter that is not finite would only spread
    // NaNs through the picture, so the input comes back as it is instead.
    Image outputImage() const;

    virtual std::string fragmentFunctionName() const = 0;
    virtual KernelParams parameters() const = 0;
};

} // namespace tw
