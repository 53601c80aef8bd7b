#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "Platform/Image/PixelBuffer.h"
#include "Platform/Image/IO/RawImage.h"

namespace tw {

struct LinearImage {
    PixelBuffer pixels;
    std::string sourceColorSpaceName;
};

// Converts codec samples to extended linear sRGB. An ICC profile wins over nclx
// colour information; neither means sRGB. Profiles that are sRGB in all but name
// take the exact sRGB path; any other RGB or grey profile goes through an unbounded
// floating-point Little CMS transform. A profile that cannot be used (damaged,
// CMYK on RGB samples) is ignored and the image read as sRGB rather than refused.
LinearImage convertToLinearSRGB(const RawImage& raw);

// The sRGB profile every encoder embeds.
const std::vector<std::uint8_t>& srgbICCProfile();

} // namespace tw
