#pragma once

#include "Platform/Image/Image.h"

#include <memory>
#include <string>

namespace tw {

// Builds one graph node (checked size) and wraps it in an image.
struct NodeSpec {
    NodeKind kind = NodeKind::builtin;
    std::string name;
    KernelParams params;
    std::vector<Image> inputs;
    ImageSize size;
    PixelFormat format = PixelFormat::unspecified;
    std::shared_ptr<const void> payload;
    ColorSpace colorSpace = ColorSpace::extendedLinearSRGB;
    AlphaType alphaType = AlphaType::nonPremultiplied;
};

Image makeImage(NodeSpec recipe);

// True when any input is a null image (a filter then yields nothing, like a
// Core Image filter without an input image).
bool anyNull(const std::vector<Image>& inputs);

} // namespace tw
