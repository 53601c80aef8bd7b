#pragma once

#include "Platform/Image/CoreImageFilter.h"
#include "Platform/Image/Image.h"

namespace tw {

// The framework's Core Image unary filter: runs a Core Image filter over one
// input as a Core Image step in the working colour space, at the input's size.
class CoreImageUnaryFilter {
public:
    explicit CoreImageUnaryFilter(CoreImageFilter filter) : filter(std::move(filter)) {}

    CoreImageFilter filter;
    Image inputImage;
    PixelFormat outputPixelFormat = PixelFormat::unspecified;

    // None without an input or when the Core Image filter yields nothing, so the
    // caller keeps its image (rather than a pass-through step).
    Image outputImage() const;
};

} // namespace tw
