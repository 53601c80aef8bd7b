#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "Platform/Image/PixelBuffer.h"

namespace tw {

struct DecodedImage {
    PixelBuffer pixels; // extended linear sRGB; values outside 0...1 where the source gamut is wider
    // EXIF orientation 1...8 as stored in the file (1 when absent). With
    // `ImageDecodeOptions::applyOrientation` the pixels are already upright and this
    // value is informational only; never apply it a second time. HEIC always reports 1:
    // libheif applies the container's rotation and mirror (irot/imir) itself, and the
    // EXIF orientation inside a HEIC describes the same rotation, so it is ignored.
    int orientation = 1;
    bool hasAlpha = false;
    std::optional<std::vector<std::uint8_t>> iccProfile; // the embedded profile, verbatim
    // "sRGB" for untagged images, the profile's description for ICC-tagged ones,
    // the named space for HEIC colour information (e.g. "Display P3").
    std::string sourceColorSpaceName;
};

} // namespace tw
