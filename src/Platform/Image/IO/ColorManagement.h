#pragma once

#include <cstdint>
#include <memory>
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

// The same conversion a row at a time, the floats convertToLinearSRGB gives for
// that row, for a caller that resamples the picture as it goes and so never holds
// it whole in float. `raw` must outlive it; rows may be converted on several
// threads at once.
class LinearSRGBRows {
public:
    explicit LinearSRGBRows(const RawImage& raw);
    ~LinearSRGBRows();
    LinearSRGBRows(const LinearSRGBRows&) = delete;
    LinearSRGBRows& operator=(const LinearSRGBRows&) = delete;

    const std::string& sourceColorSpaceName() const;
    // Writes row `y`'s raw.width RGBA pixels to `out`.
    void convertRow(int y, float* out) const;
    // Every row, in bands on every core: convertToLinearSRGB's pixels.
    PixelBuffer whole() const;

private:
    struct Conversion;
    std::unique_ptr<Conversion> conversion_;
};

// The sRGB profile every encoder embeds.
const std::vector<std::uint8_t>& srgbICCProfile();

} // namespace tw
